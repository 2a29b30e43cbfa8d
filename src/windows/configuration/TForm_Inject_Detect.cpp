/*
 * Shows the detection of the injection type from its start to the result and then closes itself.
 * Opening runs FormActivate, which either requests the detection at once or shows a prompt and
 * polls the engine speed until it idles. While it runs, reply turns drive Inject_Detect_Tick,
 * which turns the wheel and blinks the panels; Show_Inject_Detect_Result marks the panel found and
 * starts a countdown. One timer serves the idle wait, the countdown and the closing delay, told
 * apart by Idle_Wait_Flag and the timer's interval. FormClose ends every path and releases the
 * button of whoever opened the window.
 */
#include "windows/configuration/TForm_Inject_Detect.h"
#include "tools/monitoring/Reply_Turns.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/widgets/Window_Placement.h"

#include "tools/monitoring/Busy_Wheel.h"
#include "tools/configuration/CFG_Editors.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "platform/Win_Color.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QShowEvent>

namespace configuration {

namespace {

// Windows colour values.
using platform::cl::Button_Face;
constexpr uint32_t Blink_All = 0x00FFFF;      // yellow
constexpr uint32_t Blink_One = 0x0000FF;      // red
constexpr uint32_t Detected = 0x00FF00;       // lime
constexpr uint32_t Wheel_Spoke = 0x008000;    // green
constexpr uint32_t Wheel_Current = 0x00FF00;
constexpr uint32_t Wheel_Spoke_Skin = 0xFFFFFF;
constexpr uint32_t Wheel_Current_Skin = 0x000000;
constexpr int32_t Wheel_Steps = 20;
constexpr int32_t Wheel_Pen = 4;
constexpr int Tick_Ms = 1000;
// Also a state mark: the timer handler knows the closing phase by this interval, so it must differ
// from Tick_Ms.
constexpr int Close_Ms = 500;
constexpr int32_t Countdown_Seconds = 3;

int32_t Live_RPM() { return comm::live_values().Live_RPM; }

QWidget* Make_Panel(QWidget* parent, const char* name, const char* label_name, QLabel*& label, int x)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(x, 30, 72, 40);
    // Without this the panel would not paint its palette's Window colour, which is how the
    // blinking and the result are shown.
    panel->setAutoFillBackground(true);
    label = new QLabel(panel);
    label->setObjectName(label_name);
    label->setGeometry(2, 2, 68, 36);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return panel;
}

} // namespace

// Both limits count as idling; the prompt shows the same two constants to the user.
bool Engine_Idles(int32_t rpm) { return rpm >= Idle_RPM_From && rpm <= Idle_RPM_To; }

// Runs -1, 1, 2, 3, 1 and so on. -1 means that no panel has blinked since opening; the values are
// panel numbers counted from 1.
int32_t Next_Blink_Index(int32_t index) { return index == 3 || index == -1 ? 1 : index + 1; }

void Show_Inject_Detect_Form(TForm_Inject_Detect* w, uint8_t caller, bool open)
{
    if (!w)
        return;
    if (!open) {
        w->close();
        return;
    }
    // Must be set before show(), because the show event runs FormActivate, which places the window
    // by its caller.
    w->Inject_Detect_Caller = caller;
    // The wizard stays on top of other windows: the detection it opens must show above it.
    const bool on_top = caller == Caller_Wizard;
    // Changing a window flag hides a visible window in Qt, so it is done only while hidden and
    // only when the flag really differs.
    if (!w->isVisible() && bool(w->windowFlags() & Qt::WindowStaysOnTopHint) != on_top)
        w->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    w->show();
}

TForm_Inject_Detect::TForm_Inject_Detect(TForm_OG_Input* wizard, QWidget* parent) : QDialog(parent), Wizard_(wizard)
{
    setObjectName("Form_Inject_Detect");
    setWindowTitle(QStringLiteral("Definition of type of injection"));
    setFixedSize(330, 100);

    Image_Wait_Inject_Detect = new QLabel(this);
    Image_Wait_Inject_Detect->setObjectName("Image_Wait_Inject_Detect");
    Image_Wait_Inject_Detect->setGeometry(10, 18, 64, 64);
    // The countdown digits stand over the wheel.
    Label_Wait_Inject_Detect = new QLabel(this);
    Label_Wait_Inject_Detect->setObjectName("Label_Wait_Inject_Detect");
    Label_Wait_Inject_Detect->setGeometry(10, 18, 64, 64);
    Label_Wait_Inject_Detect->setAlignment(Qt::AlignCenter);
    QFont digits = Label_Wait_Inject_Detect->font();
    digits.setPointSize(20);
    digits.setBold(true);
    Label_Wait_Inject_Detect->setFont(digits);
    Label_Wait_Inject_Detect->hide();

    Panel_WID_Sequent = Make_Panel(this, "Panel_WID_Sequent", "Label_WID_Sequent", Label_WID_Sequent, 88);
    Panel_WID_NoSequent = Make_Panel(this, "Panel_WID_NoSequent", "Label_WID_NoSequent", Label_WID_NoSequent, 166);
    Panel_WID_Mono = Make_Panel(this, "Panel_WID_Mono", "Label_WID_Mono", Label_WID_Mono, 244);

    // The idle prompt takes the whole window while it waits.
    Label_Inject_Detect = new QLabel(this);
    Label_Inject_Detect->setObjectName("Label_Inject_Detect");
    Label_Inject_Detect->setGeometry(8, 8, 314, 84);
    Label_Inject_Detect->setAlignment(Qt::AlignCenter);
    Label_Inject_Detect->setWordWrap(true);
    Label_Inject_Detect->hide();

    Timer_Inject_Detect.setInterval(Tick_Ms);
    connect(&Timer_Inject_Detect, &QTimer::timeout, this, [this] { Timer_Inject_DetectTimer(); });
}

// The window is asked for at each turn instead of being held, so a null answer just skips the
// turn. The running flag keeps the tick out of the idle wait and of a closed window.
void TForm_Inject_Detect::Take_Reply_Turn(std::function<TForm_Inject_Detect*()> window)
{
    monitoring::Take_Reply_Turn(monitoring::Reply_Turn::Inject_Detect_Tick, [window = std::move(window)] {
        if (TForm_Inject_Detect* w = window(); w && w->Inject_Detect_Running)
            w->Inject_Detect_Tick();
    });
}

QColor TForm_Inject_Detect::Panel_Color(const QWidget* panel) { return panel->palette().color(QPalette::Window); }

// Once per opening: a return to the window from another one does not ask the controller again.
void TForm_Inject_Detect::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormActivate();
}

// The close box, the timer's close() and Escape, through reject(), all arrive here. QDialog's own
// reject() would only hide the window and leave FormClose undone.
void TForm_Inject_Detect::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

// Escape closes as the close box does.
void TForm_Inject_Detect::reject() { close(); }

void TForm_Inject_Detect::FormActivate()
{
    // Rearms FormClose for this opening and lets a result be shown again; it stays true from the
    // last close.
    Closing_ = false;
    Inject_Detect_Running = 0;
    QWidget* caller = Inject_Detect_Caller == Caller_Wizard ? static_cast<QWidget*>(Wizard_.data())
                                                            : widgets::Main_Window_Widget();
    if (caller) {
        // Centres the window on its caller, frames included: a caller at x 100 and 800 wide with a
        // 330 wide window gives 100 + 470 / 2 = 335. Without a caller the position is kept.
        const QRect c = caller->frameGeometry();
        const QRect w = frameGeometry();
        widgets::Place_Window(this, {c.x() + (c.width() - w.width()) / 2, c.y() + (c.height() - w.height()) / 2});
    }
    comm::list_state().Save_Report_Flag = 0;
    Wheel_Spoke_Index = -1;
    Detect_Blink_Index = -1;
    // The last countdown left the interval at Close_Ms. Kept so, the first tick after the next
    // result would close the window instead of counting down.
    Timer_Inject_Detect.setInterval(Tick_Ms);
    Color_Inject_Detect_Panels(Button_Face);
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Label_Inject_Detect),
                       static_cast<QWidget*>(Label_Wait_Inject_Detect), Panel_WID_Sequent, Panel_WID_NoSequent,
                       Panel_WID_Mono})
        widgets::Apply_User_Font(w, true, true, true, true, true);
    const shell::Settings_Class& s = shell::Settings();
    if (s.Language == "English") {
        Inject_Detect_Texts();
    } else {
        shell::Load_Language_File();
        Inject_Detect_Texts();
        shell::Release_Language_File();
        const std::string english = shell::Form_Caption_English("Form_Inject_Detect");
        if (!english.empty())
            setWindowTitle(shell::Decode_Text(english));
    }
    // Comes last because the prompt it may show is built by Inject_Detect_Texts. A set
    // Extended_Feature_Flag starts the detection whatever the engine speed.
    Start_Inject_Detect(comm::view().Extended_Feature_Flag != 0 || Engine_Idles(Live_RPM()));
}

void TForm_Inject_Detect::Inject_Detect_Texts()
{
    setWindowTitle(shell::Decode_Text(shell::Translate("Form_Inject_Detect")));
    Label_WID_Sequent->setText(shell::Decode_Text(shell::Translate("Label_CFG_SequentInjection")));
    Label_WID_NoSequent->setText(shell::Decode_Text(shell::Translate("Label_CFG_NoSequentInjection")));
    Label_WID_Mono->setText(shell::Decode_Text(shell::Translate("Label_CFG_MonoInjection")));
    // One line break: the label breaks the line at "\n".
    Idle_Prompt = shell::Translate("Dim_RPM_Short") + "\n" + shell::Translate("Error_Engine_Idling") + " " +
                  shell::Translate("Label_CFG_SaveMap_RPM_From") + " " + std::to_string(Idle_RPM_From) + " " +
                  shell::Translate("Label_CFG_SaveMap_RPM_To") + " " + std::to_string(Idle_RPM_To);
}

void TForm_Inject_Detect::Show_Idle_Prompt()
{
    // Only the leading speed changes from second to second; the rest was translated once at
    // opening, so the refresh needs no language file.
    Label_Inject_Detect->setText(shell::Decode_Text(std::to_string(Live_RPM()) + " " + Idle_Prompt));
}

// Switches between the two exclusive states: detection running with wheel and panels shown, or
// waiting for idle with only the prompt shown and the timer polling.
void TForm_Inject_Detect::Start_Inject_Detect(bool go)
{
    Idle_Wait_Flag = go ? 0 : 1;
    Inject_Detect_Running = go ? 1 : 0;
    // The timer has to be stopped here: Inject_Detect_Tick takes an active timer for the countdown
    // and would show digits instead of blinking the panels.
    if (go)
        Timer_Inject_Detect.stop();
    else
        Timer_Inject_Detect.start();
    for (QWidget* w : {static_cast<QWidget*>(Image_Wait_Inject_Detect), Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono})
        w->setVisible(go);
    Label_Inject_Detect->setVisible(!go);
    if (go) {
        // Only bit 0 is set, the others being kept, and it is set before the job is requested.
        comm::list_state().Control_Word |= 1u;
        comm::Request_Job(24);
    } else {
        Show_Idle_Prompt();
    }
}

void TForm_Inject_Detect::Timer_Inject_DetectTimer()
{
    // Each second the prompt takes the new speed, until the speed is within the limits; the start
    // then stops this timer. Only the speed is looked at here, not the feature flag tested at
    // opening.
    if (Idle_Wait_Flag) {
        if (!Engine_Idles(Live_RPM()))
            Show_Idle_Prompt();
        else
            Start_Inject_Detect(true);
        return;
    }
    if (Timer_Inject_Detect.interval() == Close_Ms) {
        close();
        return;
    }
    // From 3 the ticks give 2, 1 and 0; at 0 the interval drops to Close_Ms, and the next tick
    // closes the window, about 3.5 seconds after the result.
    --Detect_Countdown;
    if (Detect_Countdown < 1)
        Timer_Inject_Detect.setInterval(Close_Ms);
}

void TForm_Inject_Detect::Inject_Detect_Tick()
{
    const int w = Image_Wait_Inject_Detect->width();
    const int h = Image_Wait_Inject_Detect->height();
    const bool skin = shell::Settings().Skin_On != 0;
    QImage wheel;
    // The returned spoke index is handed back at the next tick, which is what makes the wheel
    // turn; -1 from FormActivate begins it afresh.
    Wheel_Spoke_Index = monitoring::Draw_Busy_Wheel(0, 0, 360, Wheel_Steps, Wheel_Pen, w, h, Wheel_Spoke_Index,
                                                    skin ? Wheel_Spoke_Skin : Wheel_Spoke,
                                                    skin ? Wheel_Current_Skin : Wheel_Current, wheel);
    Image_Wait_Inject_Detect->setPixmap(QPixmap::fromImage(wheel));
    // The idle wait never gets here, as the running flag is 0 then, so an active timer means the
    // result is in. The early return keeps the blinking from painting over the panel marked as
    // found, while the wheel goes on turning.
    if (Timer_Inject_Detect.isActive()) {
        Label_Wait_Inject_Detect->setText(QString::number(Detect_Countdown));
        return;
    }
    Detect_Blink_Index = Next_Blink_Index(Detect_Blink_Index);
    // All three go yellow first, which also clears the last red one; then the current panel alone
    // turns red. Index 1 is panels[0].
    Color_Inject_Detect_Panels(Blink_All);
    QWidget* const panels[] = {Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono};
    if (Detect_Blink_Index >= 1 && Detect_Blink_Index <= 3) {
        QWidget* p = panels[Detect_Blink_Index - 1];
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, platform::Win_Color(Blink_One));
        p->setPalette(pal);
    }
}

void TForm_Inject_Detect::Color_Inject_Detect_Panels(uint32_t color)
{
    for (QWidget* p : {Panel_WID_Sequent, Panel_WID_NoSequent, Panel_WID_Mono}) {
        QPalette pal = p->palette();
        pal.setColor(QPalette::Window, platform::Win_Color(color));
        p->setPalette(pal);
    }
}

// Reads the outcome from the Configuration page's radio buttons, so they must already hold the
// detected kind when this is called.
void TForm_Inject_Detect::Show_Inject_Detect_Result()
{
    // A result that arrives after the window was closed changes nothing and starts no countdown.
    if (!isVisible() || Closing_)
        return;
    comm::list_state().Save_Report_Flag = 0;
    Color_Inject_Detect_Panels(Button_Face);
    // Mono is the fallback: its panel is marked whenever neither of the other two buttons is
    // checked.
    QWidget* kind = Ctl("RadioButton_CFG_SequentInjection").Checked     ? Panel_WID_Sequent
                    : Ctl("RadioButton_CFG_NoSequentInjection").Checked ? Panel_WID_NoSequent
                                                                        : Panel_WID_Mono;
    QPalette pal = kind->palette();
    pal.setColor(QPalette::Window, platform::Win_Color(Detected));
    kind->setPalette(pal);
    // From the wizard, its kind buttons take the page's.
    if (Inject_Detect_Caller == Caller_Wizard)
        if (TForm_OG_Input* wizard = Wizard_)
            wizard->Steps.Copy_Injection_Kind();
    Label_Wait_Inject_Detect->show();
    Detect_Countdown = Countdown_Seconds;
    // The interval is still Tick_Ms from FormActivate. Starting the timer is also what turns
    // Inject_Detect_Tick from blinking to showing the digits, so the count is set before it.
    Timer_Inject_Detect.start();
}

void TForm_Inject_Detect::FormClose()
{
    // Qt may deliver the close twice (close() on a window already closing); the callers hear once.
    if (Closing_)
        return;
    // Set before the callers are told, so that a second close arriving meanwhile returns at once;
    // FormActivate clears it at the next opening.
    Closing_ = true;
    shell::state().Read_CFG_On_Activate = 1;
    Inject_Detect_Running = 0;
    // Closing can come in any phase, so the timer is stopped here whether it was polling, counting
    // down or already idle.
    Timer_Inject_Detect.stop();
    Label_Wait_Inject_Detect->hide();
    if (Inject_Detect_Caller == Caller_Wizard) {
        // The wizard's button goes up, its refresh 100 ms later.
        if (TForm_OG_Input* wizard = Wizard_)
            wizard->Inject_Detect_Closed();
    } else {
        // Any caller other than the wizard is taken to be the Configuration page, whose button is
        // released here.
        Ctl("Button_Inject_Detect").Checked = false;
        Controls_Changed();
    }
}

} // namespace configuration
