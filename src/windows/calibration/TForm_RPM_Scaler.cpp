/*
 * Shows the state of the wizard returned by rpm_scaler() and passes the user's start and stop
 * clicks to it; the window keeps no measuring state of its own beyond the wheel's spoke index.
 * Showing the window centres it, disables the main window, activates the wizard and then has it
 * show its values; closing runs the reverse. In between, Scaler_Changed events lead to Refresh,
 * which copies the wizard's View onto the controls, and Scaler_Wheel_Step events redraw the wait
 * wheel. Activation has to be matched by FormClose, because that is where the main window is
 * enabled again.
 */
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Window_Placement.h"

#include "tools/monitoring/Busy_Wheel.h"
#include "tools/Tools_Events.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "platform/Win_Color.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>

namespace calibration {

namespace {

// The wait wheel: 25 steps of a full turn, thin spokes; black and white under a skin.
constexpr int32_t Wheel_Steps = 25;
constexpr int32_t Wheel_Pen = 2;
constexpr uint32_t Wheel_Spokes_Skin = 0x00000000;
constexpr uint32_t Wheel_Highlight_Skin = 0x00FFFFFF;

// Builds a caption over a large value and hands both labels back through the reference parameters;
// Qt's parent chain owns and deletes them. The labels are sized from the given rectangle: at 138
// by 96 the caption is 130 wide and ends at y 26, and the value starts at 28 with height 64,
// leaving 4 pixels below it.
QWidget* Make_Panel(QWidget* parent, const char* name, const char* caption_name, QLabel*& caption,
                    const char* data_name, QLabel*& data, QRect place)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    panel->setGeometry(place);
    // A child widget does not fill its own background by default, so without this the colour set
    // by Paint would not show.
    panel->setAutoFillBackground(true);
    caption = new QLabel(panel);
    caption->setObjectName(caption_name);
    caption->setGeometry(4, 4, place.width() - 8, 22);
    caption->setAlignment(Qt::AlignCenter);
    data = new QLabel(panel);
    data->setObjectName(data_name);
    data->setGeometry(4, 28, place.width() - 8, place.height() - 32);
    data->setAlignment(Qt::AlignCenter);
    QFont big = data->font();
    big.setPointSize(18);
    big.setBold(true);
    data->setFont(big);
    return panel;
}

// Changes just the Window role on a copy of the panel's palette, so its other colours stay.
// Panel_Color reads the same role back.
void Paint(QWidget* panel, uint32_t color)
{
    QPalette pal = panel->palette();
    pal.setColor(QPalette::Window, platform::Win_Color(color));
    panel->setPalette(pal);
}

QString Text(const std::string& key) { return shell::Decode_Text(shell::Translate(key)); }

} // namespace

TForm_RPM_Scaler::TForm_RPM_Scaler(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_RPM_Scaler");
    setWindowTitle(QStringLiteral("Threshold of sensitivity and prescaler"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(444, 262);

    Panel_RPM_Scaler_GEN = new QWidget(this);
    Panel_RPM_Scaler_GEN->setObjectName("Panel_RPM_Scaler_GEN");
    Panel_RPM_Scaler_GEN->setGeometry(8, 8, 428, 96);
    Panel_RPM_RPM = Make_Panel(Panel_RPM_Scaler_GEN, "Panel_RPM_RPM", "Label_RPM_RPM", Label_RPM_RPM,
                               "Label_RPM_RPM_Data", Label_RPM_RPM_Data, QRect(0, 0, 138, 96));
    Panel_RPM_Scaler = Make_Panel(Panel_RPM_Scaler_GEN, "Panel_RPM_Scaler", "Label_RPM_Scaler", Label_RPM_Scaler,
                                  "Label_RPM_Scaler_Data", Label_RPM_Scaler_Data, QRect(145, 0, 138, 96));
    Panel_RPM_Sensitiv = Make_Panel(Panel_RPM_Scaler_GEN, "Panel_RPM_Sensitiv", "Label_RPM_Sensitiv", Label_RPM_Sensitiv,
                                    "Label_RPM_Sensitiv_Data", Label_RPM_Sensitiv_Data, QRect(290, 0, 138, 96));

    Panel_RPM_Comments = new QWidget(this);
    Panel_RPM_Comments->setObjectName("Panel_RPM_Comments");
    Panel_RPM_Comments->setGeometry(8, 112, 428, 78);
    Panel_RPM_Comments->setAutoFillBackground(true);
    Label_RPM_Comments = new QLabel(Panel_RPM_Comments);
    Label_RPM_Comments->setObjectName("Label_RPM_Comments");
    Label_RPM_Comments->setGeometry(6, 4, 416, 70);
    Label_RPM_Comments->setAlignment(Qt::AlignCenter);
    Label_RPM_Comments->setWordWrap(true);

    Button_RPM_StartStop = new QPushButton(this);
    Button_RPM_StartStop->setObjectName("Button_RPM_StartStop");
    Button_RPM_StartStop->setGeometry(8, 204, 150, 48);
    // A checkable button has already toggled when clicked is emitted, so the handler reads
    // isChecked() as the state the user asks for.
    Button_RPM_StartStop->setCheckable(true);
    connect(Button_RPM_StartStop, &QPushButton::clicked, this, [this] { Button_RPM_StartStopClick(); });

    Label_RPM_Timer_Interval = new QLabel(this);
    Label_RPM_Timer_Interval->setObjectName("Label_RPM_Timer_Interval");
    Label_RPM_Timer_Interval->setGeometry(300, 216, 70, 24);
    Label_RPM_Timer_Interval->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Image_RPM_Scaler_Time = new QLabel(this);
    Image_RPM_Scaler_Time->setObjectName("Image_RPM_Scaler_Time");
    Image_RPM_Scaler_Time->setGeometry(384, 204, 48, 48);
    // The wheel and its count stay hidden until Refresh finds Wait_Shown set in the view.
    Label_RPM_Timer_Interval->hide();
    Image_RPM_Scaler_Time->hide();

    // Passing this as the context object ends both connections when the window is destroyed, so a
    // later event cannot reach a dead window.
    tools::Tools_Events& e = tools::tools_events();
    connect(&e, &tools::Tools_Events::Scaler_Changed, this, [this] { Refresh(); });
    connect(&e, &tools::Tools_Events::Scaler_Wheel_Step, this, [this] { Wheel_Step(); });
    // The waits in replies at start-up, with the sensitivity window closed.
    RPM_Tick_Setup(4000);
    // Has to follow the creation of the controls, since it sets their texts and ends in Refresh,
    // which writes to nearly all of them.
    Texts();
}

QColor TForm_RPM_Scaler::Panel_Color(const QWidget* panel) { return panel->palette().color(QPalette::Window); }

void TForm_RPM_Scaler::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example on restoring a minimised
    // window. Skipping them keeps the wizard from being activated again in the middle of a run.
    if (!event->spontaneous()) {
        FormActivate();
        FormShow();
    }
}

void TForm_RPM_Scaler::closeEvent(QCloseEvent* event)
{
    // The base handler is not called: it would call reject(), which here is close() again.
    FormClose();
    event->accept();
}

// Escape reaches a dialog as reject(). Sending it through close() brings it to closeEvent, so
// FormClose runs for it as well.
void TForm_RPM_Scaler::reject() { close(); }

void TForm_RPM_Scaler::FormActivate()
{
    QWidget* main = widgets::Main_Window_Widget();
    if (main) {
        const QRect m = main->frameGeometry();
        const QRect f = frameGeometry();
        // Centres frame on frame, title bars included: with the main window at x 100 and 1000
        // wide, a dialog frame of 460 goes to 100 + (1000 - 460) / 2 = 370. Without a main window
        // the dialog is neither placed here nor is anything disabled.
        widgets::Place_Window(this, {m.x() + (m.width() - f.width()) / 2, m.y() + (m.height() - f.height()) / 2});
        // A top-level window of its own: the disabled main window leaves it usable.
        main->setEnabled(false);
    }
    RPM_Scaler_Wizard& w = rpm_scaler();
    // Runs before Full_Mode and the view are read further down, and before FormShow asks for the
    // values.
    w.Activate(configuration::Ctl("CheckBox_CFG_RPM_Virtual").Checked, comm::view().RPM_Sensitiv_Enabled != 0);
    for (QWidget* c : {static_cast<QWidget*>(this), Panel_RPM_RPM, Panel_RPM_Scaler, Panel_RPM_Sensitiv,
                       Panel_RPM_Comments, static_cast<QWidget*>(Button_RPM_StartStop)})
        widgets::Apply_User_Font(c, true, true, true, true, true);
    // The data and the comment keep their own sizes and colours.
    for (QWidget* c : {Panel_RPM_Scaler_GEN, static_cast<QWidget*>(Label_RPM_RPM_Data), static_cast<QWidget*>(Label_RPM_Scaler_Data),
                       static_cast<QWidget*>(Label_RPM_Sensitiv_Data), static_cast<QWidget*>(Label_RPM_Comments)})
        widgets::Apply_User_Font(c, true, true, false, true, false);
    // English texts are set without a language file. For another language the file is loaded just
    // around Texts and released straight after.
    if (shell::Settings().Language == "English") {
        Texts();
    } else {
        shell::Load_Language_File();
        Texts();
        shell::Release_Language_File();
        // Comes after Texts, which sets the title too and would overwrite this one. An empty
        // caption leaves the title from Texts in place.
        const std::string english = shell::Form_Caption_English("Form_RPM_Scaler");
        if (!english.empty())
            setWindowTitle(shell::Decode_Text(english));
    }
    // The labels are set along with their panel on every activation: a child disabled explicitly
    // stays disabled when its parent is enabled, so setting the panel alone would not bring them
    // back.
    for (QWidget* c : {Panel_RPM_Sensitiv, static_cast<QWidget*>(Label_RPM_Sensitiv), static_cast<QWidget*>(Label_RPM_Sensitiv_Data)})
        c->setEnabled(w.Full_Mode);
    Refresh();
}

void TForm_RPM_Scaler::FormShow() { rpm_scaler().Show_Values(); }

// Undoes the setEnabled(false) of FormActivate. A way of hiding the window that bypassed this
// would leave the main window disabled.
void TForm_RPM_Scaler::FormClose()
{
    rpm_scaler().Close();
    QWidget* main = widgets::Main_Window_Widget();
    // The new-car wizard keeps the main window disabled while it is open.
    if (main && !configuration::state().Input_Open_Flag)
        main->setEnabled(true);
}

void TForm_RPM_Scaler::Button_RPM_StartStopClick()
{
    RPM_Scaler_Wizard& w = rpm_scaler();
    if (Button_RPM_StartStop->isChecked()) {
        // Forgets the spoke of the previous run, so the first Wheel_Step of this one passes -1 to
        // the drawing.
        Wheel_Spoke_Index = -1;
        w.Start();
    } else if (w.Running()) {
        w.Stop();
    }
    // Puts the button back in line with the wizard's view, whatever state the click left it in.
    Refresh();
}

void TForm_RPM_Scaler::Texts()
{
    setWindowTitle(Text("Form_RPM_Scaler"));
    Label_RPM_RPM->setText(Text("Label_RPM_RPM"));
    Label_RPM_Scaler->setText(Text("Label_RPM_Scaler"));
    Label_RPM_Sensitiv->setText(Text("Label_RPM_Sensitiv"));
    Refresh();
}

// Copies in one direction, from view to controls, and can be called at any time after
// construction. setChecked does not emit clicked, so setting the button here does not start or
// stop the wizard.
void TForm_RPM_Scaler::Refresh()
{
    const RPM_Scaler_View& v = rpm_scaler().View;
    Paint(Panel_RPM_RPM, v.Panel_Color[Panel_RPM]);
    Paint(Panel_RPM_Scaler, v.Panel_Color[Panel_Scaler]);
    Paint(Panel_RPM_Sensitiv, v.Panel_Color[Panel_Sensitiv]);
    Paint(Panel_RPM_Comments, v.Panel_Color[Panel_Comments]);
    Label_RPM_RPM_Data->setText(QString::fromStdString(v.RPM_Data));
    Label_RPM_Scaler_Data->setText(QString::fromStdString(v.Scaler_Data));
    Label_RPM_Sensitiv_Data->setText(QString::fromStdString(v.Sensitiv_Data));
    // An empty key clears the comment and skips the translation.
    Label_RPM_Comments->setText(v.Comment_Key.empty() ? QString() : shell::Decode_Text(shell::Translate_Once(v.Comment_Key)));
    Button_RPM_StartStop->setChecked(v.Button_Down);
    Button_RPM_StartStop->setEnabled(v.Button_Enabled);
    Button_RPM_StartStop->setText(Text(v.Button_Key));
    Image_RPM_Scaler_Time->setVisible(v.Wait_Shown);
    Label_RPM_Timer_Interval->setVisible(v.Wait_Shown);
    Label_RPM_Timer_Interval->setText(QString::number(v.Count));
}

// Each call passes in the spoke index the previous one returned, which is what moves the wheel on;
// 25 steps over 360 degrees make 14.4 degrees a step. The skin setting is read on each step, so a
// change shows at the next one.
void TForm_RPM_Scaler::Wheel_Step()
{
    const bool skin = shell::Settings().Skin_On != 0;
    QImage wheel;
    Wheel_Spoke_Index = monitoring::Draw_Busy_Wheel(0, 0, 360, Wheel_Steps, Wheel_Pen, Image_RPM_Scaler_Time->width(),
                                                    Image_RPM_Scaler_Time->height(), Wheel_Spoke_Index,
                                                    skin ? Wheel_Spokes_Skin : RPM_Wheel_Spokes,
                                                    skin ? Wheel_Highlight_Skin : RPM_Wheel_Highlight, wheel);
    Image_RPM_Scaler_Time->setPixmap(QPixmap::fromImage(wheel));
}

} // namespace calibration
