/*
 * Lets the user set up and watch a timed run; the rules of the run stay in Drive and only the
 * display is handled here. Button, radio and spin box handlers pass the input to Drive and then
 * call Refresh, which copies Drive's state to the controls and starts or stops the timer. Live
 * engine speeds take the same path through Test_Drive_Update, while a timer tick goes to Drive
 * alone and shows at the next Refresh. Refresh writes to the editors and radio buttons with their
 * signals blocked, so showing a state is not taken as new input.
 */
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Window_Placement.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

namespace monitoring {

namespace {

using platform::cl::Blue;

QLabel* Make_Label(QWidget* parent, const char* name, const QString& text, QRect place,
                   Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setAlignment(align);
    return l;
}

QSpinBox* Make_Spin(QWidget* parent, const char* name, const Drive_Editor& e, QRect place)
{
    auto* s = new QSpinBox(parent);
    s->setObjectName(name);
    s->setGeometry(place);
    // The range goes in before the value: a new QSpinBox covers 0 to 99 and clamps, so 3000 set
    // first would become 99 and stay 99 after the range is widened.
    s->setRange(e.Min, e.Max);
    s->setSingleStep(e.Step);
    s->setValue(e.Value);
    s->setEnabled(e.Enabled);
    return s;
}

void Set_Drive_Back(QWidget* w, uint32_t color)
{
    // A child widget paints this colour only with autoFillBackground on, which the constructor
    // sets for Panel_Drive_Time.
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::Win_Color(color));
    w->setPalette(pal);
}

void Set_Drive_Text_Color(QWidget* w, uint32_t color)
{
    // Disabled text stays grey.
    QPalette pal = w->palette();
    // The two groups are set one by one because setColor without a group would overwrite the
    // Disabled colour as well.
    pal.setColor(QPalette::Active, QPalette::WindowText, platform::Win_Color(color));
    pal.setColor(QPalette::Inactive, QPalette::WindowText, platform::Win_Color(color));
    w->setPalette(pal);
}

void Big(QLabel* l)
{
    QFont f = l->font();
    f.setPointSize(24);
    f.setBold(true);
    l->setFont(f);
}

QString Text(const std::string& key) { return shell::Decode_Text(shell::Translate(key)); }

} // namespace

// The spin boxes take range and step from Drive here and nowhere else; Refresh later updates only
// value and enabled state. Create runs after the controls are built and connected, so the closing
// Refresh is what brings its result into them.
TForm_OG_Drive::TForm_OG_Drive(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_OG_Drive");
    setWindowTitle(QStringLiteral("Test Drive"));
    // Fixed border, system menu only, above other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setFixedSize(456, 166);

    Panel_OG_Drive = new QWidget(this);
    Panel_OG_Drive->setObjectName("Panel_OG_Drive");
    Panel_OG_Drive->setGeometry(0, 0, 456, 166);

    // Left: the time over the current engine speed.
    Panel_Drive_Time = new QWidget(Panel_OG_Drive);
    Panel_Drive_Time->setObjectName("Panel_Drive_Time");
    Panel_Drive_Time->setGeometry(8, 8, 170, 94);
    Panel_Drive_Time->setAutoFillBackground(true);
    Label_Drive_Time = Make_Label(Panel_Drive_Time, "Label_Drive_Time", QString(), {4, 4, 162, 20}, Qt::AlignCenter);
    Label_Drive_Current_Time = Make_Label(Panel_Drive_Time, "Label_Drive_Current_Time", QStringLiteral("0"),
                                          {4, 28, 162, 60}, Qt::AlignCenter);
    Big(Label_Drive_Current_Time);

    Panel_Drive_RPM = new QWidget(Panel_OG_Drive);
    Panel_Drive_RPM->setObjectName("Panel_Drive_RPM");
    Panel_Drive_RPM->setGeometry(8, 108, 170, 50);
    Label_Drive_RPM_Current = Make_Label(Panel_Drive_RPM, "Label_Drive_RPM_Current", QStringLiteral("0"),
                                         {4, 2, 162, 46}, Qt::AlignCenter);
    Big(Label_Drive_RPM_Current);
    Set_Drive_Text_Color(Label_Drive_RPM_Current, Blue);

    // Right: the two rows of From and To, and Set under the From column.
    constexpr int From_X = 310, To_X = 382, Column_W = 66;
    // The From column spans x 310 to 376 and To 382 to 448, which leaves 8 pixels at the right
    // edge of the 456 wide panel.
    Label_Drive_From = Make_Label(Panel_OG_Drive, "Label_Drive_From", QString(), {From_X, 8, Column_W, 18}, Qt::AlignCenter);
    Label_Drive_To = Make_Label(Panel_OG_Drive, "Label_Drive_To", QString(), {To_X, 8, Column_W, 18}, Qt::AlignCenter);
    RadioButton_Drive_Speed = new QRadioButton(Panel_OG_Drive);
    RadioButton_Drive_Speed->setObjectName("RadioButton_Drive_Speed");
    RadioButton_Drive_Speed->setGeometry(188, 32, 18, 24);
    Label_Drive_Speed = Make_Label(Panel_OG_Drive, "Label_Drive_Speed", QString(), {208, 32, 100, 24});
    RadioButton_Drive_RPM = new QRadioButton(Panel_OG_Drive);
    RadioButton_Drive_RPM->setObjectName("RadioButton_Drive_RPM");
    RadioButton_Drive_RPM->setGeometry(188, 62, 18, 24);
    // Checked before the toggled signals are connected, so this starting state does not reach
    // Drive as a click.
    RadioButton_Drive_RPM->setChecked(true);
    Label_Drive_RPM = Make_Label(Panel_OG_Drive, "Label_Drive_RPM", QString(), {208, 62, 100, 24});
    SpinEdit_Drive_Speed_From = Make_Spin(Panel_OG_Drive, "SpinEdit_Drive_Speed_From", Drive.Editors[Drive_Speed_From],
                                          {From_X, 32, Column_W, 24});
    SpinEdit_Drive_Speed_To = Make_Spin(Panel_OG_Drive, "SpinEdit_Drive_Speed_To", Drive.Editors[Drive_Speed_To],
                                        {To_X, 32, Column_W, 24});
    SpinEdit_Drive_RPM_From = Make_Spin(Panel_OG_Drive, "SpinEdit_Drive_RPM_From", Drive.Editors[Drive_RPM_From],
                                        {From_X, 62, Column_W, 24});
    SpinEdit_Drive_RPM_To = Make_Spin(Panel_OG_Drive, "SpinEdit_Drive_RPM_To", Drive.Editors[Drive_RPM_To],
                                      {To_X, 62, Column_W, 24});

    // The arrow from the current engine speed to Set and up to the From column.
    Label_Drive_Set_Up2 = Make_Label(Panel_OG_Drive, "Label_Drive_Set_Up2", QStringLiteral("^"), {From_X, 86, Column_W, 14},
                                     Qt::AlignHCenter | Qt::AlignTop);
    Label_Drive_Set_Up1 = Make_Label(Panel_OG_Drive, "Label_Drive_Set_Up1", QStringLiteral("|"), {From_X, 100, Column_W, 16},
                                     Qt::AlignCenter);
    // The width is 310 - 182 = 128, so the arrow runs from 180 to 308 and stops 2 pixels short of
    // the Set button.
    Label_Drive_Set_Right = Make_Label(Panel_OG_Drive, "Label_Drive_Set_Right", QStringLiteral("-------------------->"),
                                       {180, 124, From_X - 182, 18}, Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* l : {Label_Drive_Set_Up2, Label_Drive_Set_Up1, Label_Drive_Set_Right})
        Set_Drive_Text_Color(l, Blue);
    Button_Drive_Set = new QPushButton(Panel_OG_Drive);
    Button_Drive_Set->setObjectName("Button_Drive_Set");
    Button_Drive_Set->setGeometry(From_X, 118, Column_W, 30);

    // Only the interval is set here, in milliseconds; Refresh starts the timer once Drive asks for
    // it.
    Timer_OG_Drive.setInterval(100);

    connect(&Timer_OG_Drive, &QTimer::timeout, this, [this] { Timer_OG_DriveTimer(); });
    connect(Button_Drive_Set, &QPushButton::clicked, this, [this] { Button_Drive_SetClick(); });
    // Both radio buttons raise the same handler when they become checked.
    for (QRadioButton* r : {RadioButton_Drive_Speed, RadioButton_Drive_RPM})
        connect(r, &QRadioButton::toggled, this, [this](bool on) {
            // One switch toggles two buttons, the old one off and the new one on; reacting only to
            // the one going on gives a single call.
            if (on)
                RadioButton_Drive_SpeedClick();
        });
    for (Drive_Editor_Id id : {Drive_Speed_From, Drive_Speed_To, Drive_RPM_From, Drive_RPM_To})
        connect(Editor(id), &QSpinBox::valueChanged, this, [this, id](int value) {
            Drive.Set_Value(id, value);
            Refresh();
        });
    // A QLabel has no clicked signal; the filter lets the captions beside the textless radio
    // buttons work as part of them.
    Label_Drive_Speed->installEventFilter(this);
    Label_Drive_RPM->installEventFilter(this);

    Decimal_Separator = QLocale::system().decimalPoint();
    Drive.Create();
    Drive_Captions();
    Refresh();
}

TForm_OG_Drive::~TForm_OG_Drive()
{
    Timer_OG_Drive.stop();
}

// Callers use the result unchecked, so a new id needs a case here before it joins their loops;
// null is only for values outside the four.
QSpinBox* TForm_OG_Drive::Editor(Drive_Editor_Id id) const
{
    switch (id) {
    case Drive_Speed_From: return SpinEdit_Drive_Speed_From;
    case Drive_Speed_To: return SpinEdit_Drive_Speed_To;
    case Drive_RPM_From: return SpinEdit_Drive_RPM_From;
    case Drive_RPM_To: return SpinEdit_Drive_RPM_To;
    }
    return nullptr;
}

void TForm_OG_Drive::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, such as a restore from minimised; they must
    // not pull the window back from where the user put it.
    if (event->spontaneous())
        return;
    if (QWidget* main = widgets::Main_Window_Widget()) {
        // Both rectangles include the window frame. A main window at x 100 and 1000 wide with a
        // frame 460 wide here gives 100 + 540 / 2 = 370.
        const QRect m = main->frameGeometry();
        const QRect f = frameGeometry();
        widgets::Place_Window(this, {m.x() + (m.width() - f.width()) / 2, m.y() + (m.height() - f.height()) / 2});
    }
    // An activation change can follow the show and run FormActivate again, so its steps have to
    // bear repeating.
    FormActivate();
}

// ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow picks out
// the gain.
void TForm_OG_Drive::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Coming back to the window from another one blocks a start until the next re-arm.
    if (event->type() == QEvent::ActivationChange && isVisible() && isActiveWindow())
        FormActivate();
}

void TForm_OG_Drive::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TForm_OG_Drive::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast holds only for mouse events. The return value is
    // left to the base, so a click is acted on without being consumed here.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == Label_Drive_Speed)
            Label_Drive_SpeedClick();
        else if (watched == Label_Drive_RPM)
            Label_Drive_RPMClick();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_OG_Drive::FormActivate()
{
    Drive.Activate();
    Drive_Translate();
    Refresh();
}

void TForm_OG_Drive::FormClose()
{
    // Close changes Drive only; the Refresh after it makes the controls and the running timer
    // follow.
    Drive.Close();
    Refresh();
}

void TForm_OG_Drive::Drive_Translate()
{
    for (QWidget* c : {static_cast<QWidget*>(this), Panel_OG_Drive, static_cast<QWidget*>(Label_Drive_Set_Right)})
        widgets::Apply_User_Font(c, true, true, true, true, true);
    // The two big numbers keep their size and colour.
    for (QLabel* c : {Label_Drive_Current_Time, Label_Drive_RPM_Current})
        widgets::Apply_User_Font(c, true, true, false, true, false);
    // English needs no language file, so the captions are set at once and the title lookup at the
    // end is skipped.
    if (shell::Settings().Language == "English") {
        Drive_Captions();
        return;
    }
    // The captions must be looked up between load and release, while the file's texts are
    // available.
    shell::Load_Language_File();
    Drive_Captions();
    shell::Release_Language_File();
    // When this lookup gives a text, it replaces the translated title that Drive_Captions has just
    // set; an empty result leaves that title.
    const std::string english = shell::Form_Caption_English("Form_Drive");
    if (!english.empty())
        setWindowTitle(shell::Decode_Text(english));
}

void TForm_OG_Drive::Drive_Captions()
{
    setWindowTitle(Text("Form_Drive"));
    Label_Drive_Time->setText(Text("Label_Drive_Time"));
    Label_Drive_Speed->setText(Text("Label_Drive_Speed"));
    Label_Drive_RPM->setText(Text("Label_Drive_RPM"));
    Label_Drive_From->setText(Text("Label_Drive_From"));
    Label_Drive_To->setText(Text("Label_Drive_To"));
    Button_Drive_Set->setText(Text("Button_Drive_Set"));
    const shell::Settings_Class& s = shell::Settings();
    // The hint is wrapped before it is decoded, so Hint_Length applies to the undecoded text. With
    // hints off, the empty string also removes a hint set earlier.
    Button_Drive_Set->setToolTip(s.Show_Hint ? shell::Decode_Text(shell::Wrap_Hint(shell::Translate("Button_Drive_Set_Hint"), s.Hint_Length))
                                             : QString());
}

void TForm_OG_Drive::Refresh()
{
    for (Drive_Editor_Id id : {Drive_Speed_From, Drive_Speed_To, Drive_RPM_From, Drive_RPM_To}) {
        QSpinBox* box = Editor(id);
        // Unblocked, setValue would emit valueChanged, store the value in Drive again and enter
        // Refresh a second time with the other editors not yet updated.
        const QSignalBlocker quiet(box);
        box->setValue(Drive.Editors[id].Value);
        box->setEnabled(Drive.Editors[id].Enabled);
    }
    {
        // Checking one button unchecks the other and both emit toggled, so both are blocked;
        // otherwise showing the mode would count as a Mode_Click.
        const QSignalBlocker quiet_speed(RadioButton_Drive_Speed);
        const QSignalBlocker quiet_rpm(RadioButton_Drive_RPM);
        (Drive.Speed_Mode ? RadioButton_Drive_Speed : RadioButton_Drive_RPM)->setChecked(true);
    }
    // The arrow parts follow the Set button: disabled, they turn grey, because
    // Set_Drive_Text_Color leaves the disabled colour alone.
    for (QWidget* c : {static_cast<QWidget*>(Button_Drive_Set), static_cast<QWidget*>(Label_Drive_Set_Right),
                       static_cast<QWidget*>(Label_Drive_Set_Up1), static_cast<QWidget*>(Label_Drive_Set_Up2)})
        c->setEnabled(Drive.Set_Enabled);
    for (QWidget* c : {Panel_Drive_Time, static_cast<QWidget*>(Label_Drive_Time), static_cast<QWidget*>(Label_Drive_Current_Time)})
        c->setEnabled(Drive.Time_Enabled);
    Set_Drive_Back(Panel_Drive_Time, Drive.Panel_Color);
    Set_Drive_Text_Color(Label_Drive_Current_Time, Drive.Time_Color);
    Label_Drive_Current_Time->setText(QString::fromStdString(Drive.Time_Text));
    Label_Drive_RPM_Current->setText(QString::number(Drive.Current_RPM));
    // Starting a running QTimer restarts its interval. As Refresh runs at each live reply, replies
    // 50 ms apart would keep the 100 ms timer from ever firing without the isActive test.
    if (Drive.Timer_On && !Timer_OG_Drive.isActive())
        Timer_OG_Drive.start();
    else if (!Drive.Timer_On)
        Timer_OG_Drive.stop();
}

void TForm_OG_Drive::Test_Drive_Update(int32_t rpm)
{
    // The separator is passed with each reply, so a changed Decimal_Separator counts from the next
    // one.
    Drive.Update(rpm, Decimal_Separator.toStdString());
    Refresh();
}

// No Refresh here: what the tick changes in Drive is shown by the next reply or user action.
void TForm_OG_Drive::Timer_OG_DriveTimer() { Drive.Timer_Tick(); }

void TForm_OG_Drive::Button_Drive_SetClick()
{
    Drive.Set_Click();
    Refresh();
}

void TForm_OG_Drive::RadioButton_Drive_SpeedClick()
{
    // This serves both buttons: Qt unchecks the old one before the new one emits toggled, so a
    // checked engine speed button already reads as false here.
    Drive.Mode_Click(RadioButton_Drive_Speed->isChecked());
    Refresh();
}

void TForm_OG_Drive::Label_Drive_SpeedClick()
{
    // setChecked emits toggled, which leads to RadioButton_Drive_SpeedClick. A click on the mode
    // already chosen changes nothing and does not reach Drive.
    if (!RadioButton_Drive_Speed->isChecked())
        RadioButton_Drive_Speed->setChecked(true);
}

void TForm_OG_Drive::Label_Drive_RPMClick()
{
    if (!RadioButton_Drive_RPM->isChecked())
        RadioButton_Drive_RPM->setChecked(true);
}

} // namespace monitoring
