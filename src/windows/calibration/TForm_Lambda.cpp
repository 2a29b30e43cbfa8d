/*
 * Shows the live lambda traces and edits the corrector's mode and settings, which the
 * configuration holds packed in three words. Showing, activating or closing the window starts
 * Timer_Active; a moment later an open window decodes the words into its controls, while a closed
 * one just names the configured mode again. Edits stay in the controls until Encode_Lambda_Words
 * packs what Setting reads from them. Code that fills controls often blocks their signals and then
 * calls the wanted handlers by hand. Samples enter the traces whether or not the window is
 * visible, but pictures are drawn only when it is.
 */
#include "windows/calibration/TForm_Lambda.h"
#include "tools/Tools_Events.h"

#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Window_Placement.h"
#include "windows/widgets/Widget_Factory.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

namespace calibration {

using widgets::Set_Checked;

namespace {

const QColor Aqua(0x00, 0xFF, 0xFF);
const QColor Purple(0x80, 0x00, 0x80);

QString Text_Of(const std::string& key) { return shell::Decode_Text(shell::Translate(key)); }

// The Configuration page's corrector button names the mode; the page is not this window's.
void Name_Lambda_Mode(uint16_t mode_bits) { Q_EMIT tools::tools_events().Lambda_Mode_Named(mode_bits); }

// A zone limit counted in tenths of a millisecond, shown in milliseconds.
class Tenths_Box : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QString::fromStdString(Lambda_Tenths_Text(value)); }
    // The added 0.5 makes the cast round to the nearest tenth: "4.6" gives about 46.5 and so 46,
    // even if the product falls a hair short of 46.
    int valueFromText(const QString& text) const override { return int(text.toDouble() * 10 + 0.5); }
    QValidator::State validate(QString& text, int&) const override
    {
        bool ok = false;
        text.toDouble(&ok);
        return ok || text.isEmpty() ? QValidator::Intermediate : QValidator::Invalid;
    }
};

// A correction value: "0", "+320" or "-320".
class Value_Box : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override { return QString::fromStdString(Lambda_Value_Text(value)); }
};

// The parent owns the new widget and deletes it, so the pointers kept in the form need no cleanup.
// The position is relative to that parent.
template <class W>
W* Place(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* c = new W(parent);
    c->setObjectName(name);
    c->setGeometry(x, y, w, h);
    return c;
}

QLineEdit* Zone_Text(QWidget* parent, const char* name, int x, int y, const char* text)
{
    auto* e = Place<QLineEdit>(parent, name, x, y, 48, 24);
    e->setReadOnly(true);
    e->setText(text);
    e->setAlignment(Qt::AlignRight);
    return e;
}

} // namespace

// Build must come before FormCreate, which writes starting values into the widgets Build makes.
TForm_Lambda::TForm_Lambda(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Lambda");
    connect(&tools::tools_events(), &tools::Tools_Events::Lambda_Corrector_Unavailable, this, [this] {
        if (!Taken_Down_)
            close();
    });
    // The translation button is checked even while the window is closed; Lambda_Apply_Mode then
    // returns early, so neither the panels nor the mode name change.
    connect(&tools::tools_events(), &tools::Tools_Events::Lambda_Type_Gated, this,
            [this] {
        if (!Taken_Down_)
            Label_Lambda_TranslationClick();
    });
    Build();
    FormCreate();
    // The main window's captions have given the page's button the bare mode word; from the start
    // it names the configuration's mode as the corrector's.
    Name_Lambda_Mode(uint16_t(configuration::state().Configuration.Lambda_Corr_U & 0xC000));
}

TForm_Lambda::~TForm_Lambda()
{
    // The two event connections are dropped only later, by the QObject base destructor, so this
    // flag turns their handlers into no-ops from here on.
    Taken_Down_ = true;
}

// Makes every control at a fixed place and wires it up. The sliders and the emulation and limit
// boxes get their ranges before their valueChanged is connected, so no handler runs while widgets
// it needs are still missing. Starting values for most controls are left to FormCreate.
void TForm_Lambda::Build()
{
    setFixedSize(Designed_Client_Width, Designed_Client_Height);
    Timer_Active = new QTimer(this);
    // One shot after 1 ms puts the work off until control is back in the event loop. Starting it
    // again while it is pending just restarts it, so a show followed at once by an activation
    // gives one decode, not two.
    Timer_Active->setSingleShot(true);
    Timer_Active->setInterval(1);
    connect(Timer_Active, &QTimer::timeout, this, [this] { Timer_ActiveTimer(); });
    Timer_Lambda_Period = new QTimer(this);
    // One tick is a tenth of a second, which makes the tick count of a period its length in
    // tenths: 12 ticks are 1.2 s. The timer is not started here; Lambda_Add_Input_Sample does
    // that.
    Timer_Lambda_Period->setInterval(100);
    connect(Timer_Lambda_Period, &QTimer::timeout, this, [this] { Timer_Lambda_PeriodTimer(); });

    // The traces, the scan length and the button that shows or hides the settings below.
    Panel_Lambda_Trace = Place<QWidget>(this, "Panel_Lambda_Trace", 0, 0, Designed_Client_Width, Trace_Panel_Height);
    QWidget* t = Panel_Lambda_Trace;
    Label_Lambda_Input = Place<QLabel>(t, "Label_Lambda_Input", 8, 4, 285, 16);
    Image_Lambda_Input = Place<QLabel>(t, "Image_Lambda_Input", 8, 22, 285, 110);
    Label_Lambda_Output = Place<QLabel>(t, "Label_Lambda_Output", 307, 4, 285, 16);
    Image_Lambda_Output = Place<QLabel>(t, "Image_Lambda_Output", 307, 22, 285, 110);
    TrackBar_Lambda_Scan = Place<QSlider>(t, "TrackBar_Lambda_Scan", 8, 140, 285, 22);
    TrackBar_Lambda_Scan->setOrientation(Qt::Horizontal);
    TrackBar_Lambda_Scan->setRange(10, 500);
    TrackBar_Lambda_Scan->setValue(300);
    Label_Lambda_Input_Period = Place<QLabel>(t, "Label_Lambda_Input_Period", 307, 142, 285, 18);
    Button_Lambda_Correct_CFG = Place<QPushButton>(t, "Button_Lambda_Correct_CFG", 8, 168, 584, 26);
    Button_Lambda_Correct_CFG->setCheckable(true);
    connect(TrackBar_Lambda_Scan, &QSlider::valueChanged, this, [this] { TrackBar_Lambda_ScanChange(); });
    connect(Button_Lambda_Correct_CFG, &QPushButton::clicked, this, [this] { Button_Lambda_Correct_CFGClick(); });

    // Mode and work.
    GroupBox_Lambda_Mode = Place<QGroupBox>(this, "GroupBox_Lambda_Mode", 8, 204, 180, 100);
    // The table holds the addresses of the member pointers, so the loop below can fill the members
    // themselves. Its rows must stay in step with mode_names.
    const std::pair<QRadioButton**, QLabel**> modes[] = {
        {&RadioButton_Lambda_Translation, &Label_Lambda_Translation},
        {&RadioButton_Lambda_Emulation, &Label_Lambda_Emulation},
        {&RadioButton_Lambda_Correction, &Label_Lambda_Correction},
    };
    const char* mode_names[3][2] = {{"RadioButton_Lambda_Translation", "Label_Lambda_Translation"},
                                    {"RadioButton_Lambda_Emulation", "Label_Lambda_Emulation"},
                                    {"RadioButton_Lambda_Correction", "Label_Lambda_Correction"}};
    // Rows are 24 pixels apart, so the buttons sit at y 24, 48 and 72. The text is a separate
    // label, which is why a click on it has to come through eventFilter.
    for (int i = 0; i < 3; ++i) {
        *modes[i].first = Place<QRadioButton>(GroupBox_Lambda_Mode, mode_names[i][0], 10, 24 + 24 * i, 18, 18);
        *modes[i].second = Place<QLabel>(GroupBox_Lambda_Mode, mode_names[i][1], 32, 23 + 24 * i, 140, 20);
        (*modes[i].second)->installEventFilter(this);
    }
    // clicked comes from the user's click and not from setChecked, so code that checks a button
    // calls the handler itself.
    connect(RadioButton_Lambda_Translation, &QRadioButton::clicked, this, [this] { RadioButton_Lambda_TranslationClick(); });
    connect(RadioButton_Lambda_Emulation, &QRadioButton::clicked, this, [this] { RadioButton_Lambda_EmulationClick(); });
    connect(RadioButton_Lambda_Correction, &QRadioButton::clicked, this, [this] { RadioButton_Lambda_CorrectionClick(); });

    GroupBox_Lambda_Work = Place<QGroupBox>(this, "GroupBox_Lambda_Work", 8, 310, 180, 76);
    CheckBox_Lambda_Gas = Place<QCheckBox>(GroupBox_Lambda_Work, "CheckBox_Lambda_Gas", 10, 24, 18, 18);
    Label_Lambda_Gas = Place<QLabel>(GroupBox_Lambda_Work, "Label_Lambda_Gas", 32, 23, 140, 20);
    CheckBox_Lambda_Petrol = Place<QCheckBox>(GroupBox_Lambda_Work, "CheckBox_Lambda_Petrol", 10, 48, 18, 18);
    Label_Lambda_Petrol = Place<QLabel>(GroupBox_Lambda_Work, "Label_Lambda_Petrol", 32, 47, 140, 20);
    Label_Lambda_Gas->installEventFilter(this);
    Label_Lambda_Petrol->installEventFilter(this);
    connect(CheckBox_Lambda_Gas, &QCheckBox::clicked, this, [this] { CheckBox_Lambda_GasClick(); });
    connect(CheckBox_Lambda_Petrol, &QCheckBox::clicked, this, [this] { CheckBox_Lambda_PetrolClick(); });

    // The service view: encode now, and the three words in hex.
    Button_Preview_Calc_CFG = Place<QPushButton>(this, "Button_Preview_Calc_CFG", 8, 396, 24, 24);
    Button_Preview_Calc_CFG->setText("S");
    Edit_Liambda_Corr_U = Place<QLineEdit>(this, "Edit_Liambda_Corr_U", 36, 396, 48, 24);
    Edit_Liambda_Corr_H = Place<QLineEdit>(this, "Edit_Liambda_Corr_H", 88, 396, 48, 24);
    Edit_Liambda_Corr_L = Place<QLineEdit>(this, "Edit_Liambda_Corr_L", 140, 396, 48, 24);
    for (QLineEdit* e : {Edit_Liambda_Corr_U, Edit_Liambda_Corr_H, Edit_Liambda_Corr_L})
        e->setReadOnly(true);
    connect(Button_Preview_Calc_CFG, &QPushButton::clicked, this, [this] { Button_Preview_Calc_CFGClick(); });

    // Both settings boxes are children of this panel and overlap at its corner; Lambda_Apply_Mode
    // shows one of them at most.
    Panel_Lambda_Setting = Place<QWidget>(this, "Panel_Lambda_Setting", 196, 204, 396, 222);
    QWidget* p = Panel_Lambda_Setting;

    // Emulation: period and duty cycle, each an editor with its track bar, and the wave they make.
    GroupBox_Lambda_Set_Emulation = Place<QGroupBox>(p, "GroupBox_Lambda_Set_Emulation", 0, 0, 300, 196);
    QWidget* e = GroupBox_Lambda_Set_Emulation;
    Label_Lambda_Set_Emul_Period = Place<QLabel>(e, "Label_Lambda_Set_Emul_Period", 10, 24, 180, 20);
    UpDown_Lambda_Period = Place<QSpinBox>(e, "UpDown_Lambda_Period", 200, 22, 90, 24);
    UpDown_Lambda_Period->setRange(Lambda_Period_Min, Lambda_Period_Max);
    UpDown_Lambda_Period->setSingleStep(Lambda_Period_Step);
    TrackBar_Lambda_Period = Place<QSlider>(e, "TrackBar_Lambda_Period", 10, 50, 280, 22);
    TrackBar_Lambda_Period->setOrientation(Qt::Horizontal);
    // The bar counts in tens of the box's units, so position 50 stands for 500 in the box.
    TrackBar_Lambda_Period->setRange(Lambda_Period_Min / 10, Lambda_Period_Max / 10);
    Label_Lambda_Set_Emul_DutyCycle = Place<QLabel>(e, "Label_Lambda_Set_Emul_DutyCycle", 10, 80, 180, 20);
    UpDown_Lambda_DutyCycle = Place<QSpinBox>(e, "UpDown_Lambda_DutyCycle", 200, 78, 90, 24);
    UpDown_Lambda_DutyCycle->setRange(Lambda_Duty_Min, Lambda_Duty_Max);
    TrackBar_Lambda_DutyCycle = Place<QSlider>(e, "TrackBar_Lambda_DutyCycle", 10, 106, 280, 22);
    TrackBar_Lambda_DutyCycle->setOrientation(Qt::Horizontal);
    TrackBar_Lambda_DutyCycle->setRange(Lambda_Duty_Min, Lambda_Duty_Max);
    Image_Lambda_Emul = Place<QLabel>(e, "Image_Lambda_Emul", 10, 136, 280, 50);
    connect(TrackBar_Lambda_Period, &QSlider::valueChanged, this, [this] { TrackBar_Lambda_PeriodChange(); });
    connect(UpDown_Lambda_Period, &QSpinBox::valueChanged, this, [this] { Edit_Lambda_PeriodChange(); });
    connect(TrackBar_Lambda_DutyCycle, &QSlider::valueChanged, this, [this] { TrackBar_Lambda_DutyCycleChange(); });
    connect(UpDown_Lambda_DutyCycle, &QSpinBox::valueChanged, this, [this] { Edit_Lambda_DutyCycleChange(); });

    // Correction: three zones of petrol time with a value each, or one value for all.
    GroupBox_Lambda_Set_Correction = Place<QGroupBox>(p, "GroupBox_Lambda_Set_Correction", 0, 0, 390, 218);
    QWidget* c = GroupBox_Lambda_Set_Correction;
    Label_Lambda_Set_Corr_Range = Place<QLabel>(c, "Label_Lambda_Set_Corr_Range", 10, 22, 120, 18);
    Label_Lambda_Set_Corr_Factor = Place<QLabel>(c, "Label_Lambda_Set_Corr_Factor", 140, 22, 100, 18);
    Edit_Lambda_Range_10 = Zone_Text(c, "Edit_Lambda_Range_10", 10, 44, "0");
    UpDown_Lambda_Range_1 = Place<Tenths_Box>(c, "UpDown_Lambda_Range_1", 62, 44, 64, 24);
    // The two limits use different units: this box counts tenths of a millisecond, while
    // UpDown_Lambda_Range_2 counts whole ones. Code comparing them has to divide or multiply by
    // 10.
    UpDown_Lambda_Range_1->setRange(Lambda_Limit_1_Min, Lambda_Limit_1_Max);
    Edit_Lambda_Range_20 = Zone_Text(c, "Edit_Lambda_Range_20", 10, 72, "");
    UpDown_Lambda_Range_2 = Place<QSpinBox>(c, "UpDown_Lambda_Range_2", 62, 72, 64, 24);
    UpDown_Lambda_Range_2->setRange(Lambda_Limit_2_Min, Lambda_Limit_2_Max);
    Edit_Lambda_Range_30 = Zone_Text(c, "Edit_Lambda_Range_30", 10, 100, "");
    Edit_Lambda_Range_33 = Zone_Text(c, "Edit_Lambda_Range_33", 62, 100, "");
    Edit_Lambda_Range_33->resize(64, 24);
    // These texts can take the focus by a click but not by Tab, and eventFilter then passes it on.
    for (QLineEdit* z : {Edit_Lambda_Range_10, Edit_Lambda_Range_20, Edit_Lambda_Range_30, Edit_Lambda_Range_33}) {
        z->setFocusPolicy(Qt::ClickFocus);
        z->installEventFilter(this);
    }
    const char* value_names[3] = {"UpDown_Lambda_Range_ms_1", "UpDown_Lambda_Range_ms_2", "UpDown_Lambda_Range_ms_3"};
    for (int k = 0; k < 3; ++k) {
        QSpinBox* v = Place<Value_Box>(c, value_names[k], 140, 44 + 28 * k, 90, 24);
        UpDown_Lambda_Range_ms[k] = v;
        v->installEventFilter(this);
        // k is captured by value because the loop variable is gone when the signal comes.
        // Set_Value blocks this signal, so values written through it do not select a zone.
        connect(v, &QSpinBox::valueChanged, this, [this, k] {
            // The arrows or typing: the step follows the magnitude, then the zone is chosen.
            UpDown_Lambda_Range_ms[k]->setSingleStep(Lambda_Value_Step(UpDown_Lambda_Range_ms[k]->value()));
            Edit_Lambda_Range_ms_Click(k + 1);
        });
    }
    Button_Lambda_MAX = Place<QPushButton>(c, "Button_Lambda_MAX", 240, 44, 60, 24);
    Button_Lambda_MAX->setText("MAX");
    connect(UpDown_Lambda_Range_1, &QSpinBox::valueChanged, this, [this] { UpDown_Lambda_Range_1Click(); });
    connect(UpDown_Lambda_Range_2, &QSpinBox::valueChanged, this, [this] { UpDown_Lambda_Range_2Click(); });
    connect(Button_Lambda_MAX, &QPushButton::clicked, this, [this] { Button_Lambda_MAXClick(); });

    CheckBox_Factor_ALL = Place<QCheckBox>(c, "CheckBox_Factor_ALL", 10, 134, 18, 18);
    Label_Lambda_Set_Corr_Same = Place<QLabel>(c, "Label_Lambda_Set_Corr_Same", 32, 133, 160, 20);
    Label_Lambda_Set_Corr_Same->installEventFilter(this);
    connect(CheckBox_Factor_ALL, &QCheckBox::clicked, this, [this] { CheckBox_Factor_ALLClick(); });
    const std::tuple<QRadioButton**, QLabel**, const char*, const char*> signs[] = {
        {&RadioButton_Lambda_Make_Rich, &Label_Lambda_Set_Corr_Rich, "RadioButton_Lambda_Make_Rich", "Label_Lambda_Set_Corr_Rich"},
        {&RadioButton_Lambda_Make_Poor, &Label_Lambda_Set_Corr_Poor, "RadioButton_Lambda_Make_Poor", "Label_Lambda_Set_Corr_Poor"},
        {&RadioButton_Lambda_Make_Without, &Label_Lambda_Set_Corr_Without, "RadioButton_Lambda_Make_Without",
         "Label_Lambda_Set_Corr_Without"},
    };
    for (int i = 0; i < 3; ++i) {
        auto [radio, label, rn, ln] = signs[i];
        *radio = Place<QRadioButton>(c, rn, 10, 162 + 18 * i, 18, 18);
        *label = Place<QLabel>(c, ln, 32, 161 + 18 * i, 350, 18);
    }
    connect(RadioButton_Lambda_Make_Rich, &QRadioButton::clicked, this, [this] { RadioButton_Lambda_Make_RichClick(); });
    connect(RadioButton_Lambda_Make_Poor, &QRadioButton::clicked, this, [this] { RadioButton_Lambda_Make_PoorClick(); });
    connect(RadioButton_Lambda_Make_Without, &QRadioButton::clicked, this,
            [this] { RadioButton_Lambda_Make_WithoutClick(); });
}

// Puts the controls into their starting state before the window is first shown. The handlers are
// mostly kept from running, so whatever they would have refreshed is set here directly.
void TForm_Lambda::FormCreate()
{
    state().Lambda_Form_Shown = 0;
    Set_Checked(RadioButton_Lambda_Translation, true);
    Set_Checked(CheckBox_Lambda_Gas, true);
    {
        // The box and the bar of each pair write to each other when they change, and each change
        // redraws the wave. Blocking all four lets the pairs be set as they are, with one drawing
        // at the end.
        const QSignalBlocker b1(UpDown_Lambda_Period), b2(TrackBar_Lambda_Period);
        const QSignalBlocker b3(UpDown_Lambda_DutyCycle), b4(TrackBar_Lambda_DutyCycle);
        UpDown_Lambda_Period->setValue(500);
        TrackBar_Lambda_Period->setValue(50);
        UpDown_Lambda_DutyCycle->setValue(50);
        TrackBar_Lambda_DutyCycle->setValue(50);
    }
    {
        const QSignalBlocker b1(UpDown_Lambda_Range_1), b2(UpDown_Lambda_Range_2);
        // 40 tenths are 4 ms, so together with the 8 below the zones start as 0 to 4, 4 to 8 and 8
        // to 25 ms. The zone texts are filled by hand afterwards because the limits' handlers are
        // blocked.
        UpDown_Lambda_Range_1->setValue(40);
        UpDown_Lambda_Range_2->setMaximum(Lambda_Limit_2_Max);
        UpDown_Lambda_Range_2->setValue(8);
    }
    Edit_Lambda_Range_20->setText(Edit_Lambda_Range_11());
    Edit_Lambda_Range_30->setText(Edit_Lambda_Range_22());
    Edit_Lambda_Range_33->setText("25");
    for (int k = 1; k <= 3; ++k) {
        UpDown_Lambda_Range_ms[k - 1]->setRange(-Lambda_Value_Max, Lambda_Value_Max);
        Set_Value(k, 0);
    }
    // The scan bar got its value before its signal was connected, so the trace has not yet been
    // told its length and picture size.
    Lambda_Set_Scan();
    const bool service = shell::Settings().Service_View != 0;
    for (QWidget* w : std::initializer_list<QWidget*>{Button_Preview_Calc_CFG, Edit_Liambda_Corr_U, Edit_Liambda_Corr_H,
                                                       Edit_Liambda_Corr_L})
        w->setVisible(service);
    Button_Lambda_Correct_CFG->setChecked(false);
    // With the window still hidden this draws nothing and only marks the pictures stale, for
    // showEvent to make up.
    Lambda_Draw_Emulation();
    // Shown or not, the settings panel starts as translation leaves it.
    GroupBox_Lambda_Set_Emulation->hide();
    GroupBox_Lambda_Set_Correction->hide();
    Panel_Lambda_Setting->hide();
    GroupBox_Lambda_Work->setEnabled(false);
}

void TForm_Lambda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Catches up on the drawings that Out_Of_Sight refused while the window was hidden. The window
    // already counts as visible here, so the three calls really draw.
    if (Pictures_Stale_) {
        Pictures_Stale_ = false;
        Draw_Trace(Image_Lambda_Input, Trace_.Input_Rows());
        Draw_Trace(Image_Lambda_Output, Trace_.Output_Rows());
        Lambda_Draw_Emulation();
    }
    // A spontaneous show comes from the window system, as when a minimised window is restored. It
    // is no new opening, so the shown flag and the period count are left alone.
    if (!event->spontaneous()) {
        FormShow();
        FormActivate();
    }
}

void TForm_Lambda::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm_Lambda::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // Each return to the window refreshes its font and captions and then decodes the words again,
    // so the configuration's mode and that mode's settings replace what the controls held.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

// Stands in for click handlers on the plain labels and for focus handlers on the zone boxes. It
// only listens: the result comes from the base class, so the watched widget still gets the event.
bool TForm_Lambda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label_Lambda_Translation)
            Label_Lambda_TranslationClick();
        else if (watched == Label_Lambda_Emulation)
            Label_Lambda_EmulationClick();
        else if (watched == Label_Lambda_Correction)
            Label_Lambda_CorrectionClick();
        else if (watched == Label_Lambda_Gas)
            Label_Lambda_GasClick();
        else if (watched == Label_Lambda_Petrol)
            Label_Lambda_PetrolClick();
        else if (watched == Label_Lambda_Set_Corr_Same) {
            // toggle changes the box without emitting clicked, so the handler is run by hand.
            CheckBox_Factor_ALL->toggle();
            CheckBox_Factor_ALLClick();
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Entering a value box by mouse, Tab or setFocus selects its zone; boxes are indexed from
        // 0, zones from 1.
        for (int k = 0; k < 3; ++k)
            if (watched == UpDown_Lambda_Range_ms[k])
                Edit_Lambda_Range_ms_Click(k + 1);
        // The zone texts only show; the focus goes where it harms nothing.
        for (QLineEdit* z : {Edit_Lambda_Range_10, Edit_Lambda_Range_20, Edit_Lambda_Range_30, Edit_Lambda_Range_33})
            if (watched == z)
                TrackBar_Lambda_Scan->setFocus();
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Lambda::FormShow()
{
    state().Lambda_Form_Shown = 1;
    // The period count starts over with each opening. It advances only while Timer_Lambda_Period
    // runs.
    Period_.Ticks = 1;
}

void TForm_Lambda::FormClose()
{
    state().Lambda_Form_Shown = 0;
    Timer_Lambda_Period->stop();
    // With the flag already 0, the timer's handler names the mode held in the configuration. A
    // mode that was clicked but not encoded therefore does not stay on the page's button: after a
    // click on emulation over a word with top bits 0x8000, the name goes back to 0x8000.
    Timer_Active->start();
}

// Runs on each showing and each activation. For a language other than English the captions must be
// set between loading and releasing the language file, since they are looked up through Translate.
void TForm_Lambda::FormActivate()
{
    widgets::Apply_User_Font(this, true, true, true, true, true);
    if (shell::Settings().Language == "English") {
        Lambda_Captions();
    } else {
        shell::Load_Language_File();
        Lambda_Captions();
        shell::Release_Language_File();
        // Replaces the title that Lambda_Captions has just set, unless the lookup gives an empty
        // text.
        const std::string english = shell::Form_Caption_English("Form_Lambda");
        if (!english.empty())
            setWindowTitle(shell::Decode_Text(english));
    }
    Timer_Active->start();
}

void TForm_Lambda::Lambda_Captions()
{
    setWindowTitle(Text_Of("Form_Lambda"));
    // These five texts are kept in members because Lambda_Add_Input_Sample joins them to the
    // numbers on every sample, when no language file is loaded by this window.
    Text_Input_ = shell::Translate("Label_Lambda_Input");
    Text_Output_ = shell::Translate("Label_Lambda_Output");
    Text_Period_ = shell::Translate("Label_Lambda_Period");
    Text_Volt_ = shell::Translate("Dim_Volt_Short");
    Text_Sec_ = shell::Translate("Dim_Sec_Long");
    Label_Lambda_Input->setText(shell::Decode_Text(Text_Input_));
    Label_Lambda_Output->setText(shell::Decode_Text(Text_Output_));
    Label_Lambda_Input_Period->setText(shell::Decode_Text(Text_Period_ + " (" + Text_Sec_ + ")"));
    Button_Lambda_Correct_CFG->setText(Text_Of("Lambda_Settings_Off"));
    GroupBox_Lambda_Mode->setTitle(Text_Of("GroupBox_Lambda_Mode"));
    Label_Lambda_Translation->setText(Text_Of("Button_CFG_Lambda_Translation"));
    Label_Lambda_Emulation->setText(Text_Of("Button_CFG_Lambda_Emulation"));
    Label_Lambda_Correction->setText(Text_Of("Button_CFG_Lambda_Correction"));
    GroupBox_Lambda_Work->setTitle(Text_Of("GroupBox_Lambda_Work"));
    Label_Lambda_Gas->setText(Text_Of("Label_Lambda_Gas"));
    Label_Lambda_Petrol->setText(Text_Of("Label_Lambda_Petrol"));
    GroupBox_Lambda_Set_Emulation->setTitle(Text_Of("GroupBox_Lambda_Set_Emulation"));
    Label_Lambda_Set_Emul_Period->setText(
        shell::Decode_Text(Text_Period_ + " (" + shell::Translate("Dim_MS_Short") + ")"));
    Label_Lambda_Set_Emul_DutyCycle->setText(shell::Decode_Text(shell::Translate("Label_Lambda_Set_Emul_DutyCycle") + " (%)"));
    GroupBox_Lambda_Set_Correction->setTitle(Text_Of("GroupBox_Lambda_Set_Correction"));
    Label_Lambda_Set_Corr_Range->setText(Text_Of("Label_CFG_Inject_Range"));
    Label_Lambda_Set_Corr_Factor->setText(Text_Of("Label_Lambda_Set_Corr_Factor"));
    Label_Lambda_Set_Corr_Same->setText(Text_Of("Label_Lambda_Set_Corr_Same"));
    Label_Lambda_Set_Corr_Rich->setText(shell::Decode_Text("\"+\" - " + shell::Translate("Label_Lambda_Set_Corr_Rich")));
    Label_Lambda_Set_Corr_Poor->setText(shell::Decode_Text("\"-\" - " + shell::Translate("Label_Lambda_Set_Corr_Poor")));
    Label_Lambda_Set_Corr_Without->setText(
        shell::Decode_Text("\"0\" - " + shell::Translate("Label_Lambda_Set_Corr_Without")));
}

// The shared end of showing, activating and closing; the shown flag tells which. An open window
// loads its controls from the words, and that also names the mode. A closed one leaves its
// controls alone and names the mode from the top two bits.
void TForm_Lambda::Timer_ActiveTimer()
{
    Timer_Active->stop();
    if (state().Lambda_Form_Shown)
        Decode_Lambda_Words();
    else
        Name_Lambda_Mode(uint16_t(configuration::state().Configuration.Lambda_Corr_U & 0xC000));
}

void TForm_Lambda::Timer_Lambda_PeriodTimer() { ++Period_.Ticks; }

// ---- Mode and work ----

void TForm_Lambda::RadioButton_Lambda_TranslationClick()
{
    // The test matters because the label handler calls this too: the mode is applied only if the
    // button really ended up checked.
    if (RadioButton_Lambda_Translation->isChecked())
        Lambda_Apply_Mode();
}

void TForm_Lambda::RadioButton_Lambda_EmulationClick()
{
    if (RadioButton_Lambda_Emulation->isChecked())
        Lambda_Apply_Mode();
}

void TForm_Lambda::RadioButton_Lambda_CorrectionClick()
{
    if (RadioButton_Lambda_Correction->isChecked())
        Lambda_Apply_Mode();
}

// Checking a button from code emits no clicked, so the button's handler is called here, and
// likewise in the two label handlers below.
void TForm_Lambda::Label_Lambda_TranslationClick()
{
    Set_Checked(RadioButton_Lambda_Translation, true);
    RadioButton_Lambda_TranslationClick();
}

void TForm_Lambda::Label_Lambda_EmulationClick()
{
    Set_Checked(RadioButton_Lambda_Emulation, true);
    RadioButton_Lambda_EmulationClick();
}

void TForm_Lambda::Label_Lambda_CorrectionClick()
{
    Set_Checked(RadioButton_Lambda_Correction, true);
    RadioButton_Lambda_CorrectionClick();
}

// Called after either box has changed, with the box that changed. If both are now clear, that one
// is checked again: with gas on and petrol off, clearing gas puts gas back and leaves petrol off.
void TForm_Lambda::Work_Box_Cleared(QCheckBox* cleared)
{
    // The corrector works on one fuel at least.
    if (!CheckBox_Lambda_Gas->isChecked() && !CheckBox_Lambda_Petrol->isChecked())
        Set_Checked(cleared, true);
}

void TForm_Lambda::CheckBox_Lambda_GasClick() { Work_Box_Cleared(CheckBox_Lambda_Gas); }
void TForm_Lambda::CheckBox_Lambda_PetrolClick() { Work_Box_Cleared(CheckBox_Lambda_Petrol); }

void TForm_Lambda::Label_Lambda_GasClick()
{
    // An event filter sees a mouse release even when the label is disabled, so the group's state
    // has to be tested here. In translation mode the group is disabled and the click does nothing.
    if (!GroupBox_Lambda_Work->isEnabled())
        return;
    Set_Checked(CheckBox_Lambda_Gas, !CheckBox_Lambda_Gas->isChecked());
    CheckBox_Lambda_GasClick();
}

void TForm_Lambda::Label_Lambda_PetrolClick()
{
    if (!GroupBox_Lambda_Work->isEnabled())
        return;
    Set_Checked(CheckBox_Lambda_Petrol, !CheckBox_Lambda_Petrol->isChecked());
    CheckBox_Lambda_PetrolClick();
}

void TForm_Lambda::Centre_In_Setting_Panel(QWidget* box)
{
    // The 300 by 196 emulation box in the 396 by 222 panel lands at 48, 13, and the 390 by 218
    // correction box at 3, 2.
    box->move((Panel_Lambda_Setting->width() - box->width()) / 2, (Panel_Lambda_Setting->height() - box->height()) / 2);
    box->show();
}

// Makes the panels and the page's mode name follow the checked mode button. The configuration's
// words are not touched; that is left to Encode_Lambda_Words.
void TForm_Lambda::Lambda_Apply_Mode()
{
    // The flag is tested instead of isVisible, so a mode button checked while the window is closed
    // changes no name on the page.
    if (!state().Lambda_Form_Shown)
        return;
    Panel_Lambda_Setting->show();
    // Both boxes are hidden first because they share the panel; the chosen one is shown again
    // below.
    GroupBox_Lambda_Set_Emulation->hide();
    GroupBox_Lambda_Set_Correction->hide();
    bool panel = true;
    if (RadioButton_Lambda_Translation->isChecked()) {
        Name_Lambda_Mode(0);
        Panel_Lambda_Setting->hide();
        panel = false;
    } else if (RadioButton_Lambda_Emulation->isChecked()) {
        // The value uses the same two top bits that are masked with 0xC000 when the mode is named
        // from the configuration: 0 is translation, 0x4000 emulation, 0x8000 correction.
        Name_Lambda_Mode(0x4000);
        Centre_In_Setting_Panel(GroupBox_Lambda_Set_Emulation);
    } else if (RadioButton_Lambda_Correction->isChecked()) {
        Name_Lambda_Mode(0x8000);
        Centre_In_Setting_Panel(GroupBox_Lambda_Set_Correction);
    }
    // Decode_Lambda_Words tests this state afterwards to decide whether the fuel boxes are loaded,
    // so it has to be set on every path.
    GroupBox_Lambda_Work->setEnabled(panel);
}

// ---- Emulation ----

void TForm_Lambda::TrackBar_Lambda_PeriodChange()
{
    // The bar and the box set each other, and this comes to rest because setValue emits only on a
    // real change. Bar 60 sets the box to 600, whose handler sets the bar to 60 again, and nothing
    // more fires.
    UpDown_Lambda_Period->setValue(TrackBar_Lambda_Period->value() * 10);
    Lambda_Draw_Emulation();
}

void TForm_Lambda::Edit_Lambda_PeriodChange()
{
    TrackBar_Lambda_Period->setValue(UpDown_Lambda_Period->value() / 10);
    Lambda_Draw_Emulation();
}

void TForm_Lambda::TrackBar_Lambda_DutyCycleChange()
{
    UpDown_Lambda_DutyCycle->setValue(TrackBar_Lambda_DutyCycle->value());
    Lambda_Draw_Emulation();
}

void TForm_Lambda::Edit_Lambda_DutyCycleChange()
{
    TrackBar_Lambda_DutyCycle->setValue(UpDown_Lambda_DutyCycle->value());
    Lambda_Draw_Emulation();
}

void TForm_Lambda::Lambda_Draw_Emulation()
{
    // Also reached through the handlers before the first showing; the stale mark makes showEvent
    // draw the wave then.
    if (Out_Of_Sight())
        return;
    const QSize size = Image_Lambda_Emul->size();
    QPixmap pix(size);
    pix.fill(Aqua);
    // The wave is asked for in the picture's own width and height, so its points are used as
    // pixels without scaling.
    const std::vector<Lambda_Point> wave =
        Lambda_Emulation_Wave(size.width(), size.height(), UpDown_Lambda_Period->value(), UpDown_Lambda_DutyCycle->value());
    // A line needs two points; with fewer the plain background is shown. The painter lives only in
    // this block, so it has let go of the pixmap before the label takes it.
    if (wave.size() > 1) {
        QPainter painter(&pix);
        painter.setPen(QPen(Purple, 2));
        QPolygon line;
        for (const Lambda_Point& pt : wave)
            line << QPoint(pt.X, pt.Y);
        painter.drawPolyline(line);
    }
    Image_Lambda_Emul->setPixmap(pix);
}

// ---- Correction ----

QString TForm_Lambda::Edit_Lambda_Range_11() const { return UpDown_Lambda_Range_1->text(); }
QString TForm_Lambda::Edit_Lambda_Range_22() const { return UpDown_Lambda_Range_2->text(); }

void TForm_Lambda::UpDown_Lambda_Range_1Click()
{
    // Edit_Lambda_Range_11's change: the next zone starts where this one ends.
    Edit_Lambda_Range_20->setText(Edit_Lambda_Range_11());
    Lambda_Setting s = Setting();
    // Limit_1 is in tenths and Limit_2 in whole milliseconds, and the integer division drops the
    // fraction. With Limit_2 at 8, 79 gives 7 and passes, while 80 or 85 gives 8 and pushes the
    // second limit to 9.
    if (s.Limit_1 / 10 >= s.Limit_2) {
        UpDown_Lambda_Range_2->setValue(s.Limit_1 / 10 + 1); // runs its handler
    }
}

void TForm_Lambda::UpDown_Lambda_Range_2Click()
{
    Edit_Lambda_Range_30->setText(Edit_Lambda_Range_22());
    Lambda_Setting s = Setting();
    // Keeps the same order from the other side, by moving the first limit down. With Limit_1 at 45
    // and Limit_2 lowered to 4, 4 is not below 4, so the first becomes 30, that is 3 ms; its
    // handler then finds 3 below 4 and stops.
    if (s.Limit_1 / 10 >= s.Limit_2) {
        UpDown_Lambda_Range_1->setValue(s.Limit_2 * 10 - 10); // runs its handler
    }
}

// Writes a zone's value without the effects of a user's edit. The zone counts from 1 and must be 1
// to 3, as it is not checked here.
void TForm_Lambda::Set_Value(int zone, int value)
{
    QSpinBox* v = UpDown_Lambda_Range_ms[zone - 1];
    // Unblocked, the change would run Edit_Lambda_Range_ms_Click, which leads through the sign
    // buttons back to Lambda_Make and to this method. The step, normally set by the blocked
    // handler, is set here instead.
    const QSignalBlocker block(v);
    v->setValue(value);
    v->setSingleStep(Lambda_Value_Step(value));
}

// Makes a zone the current one, from its box's focus or a change of its value. With one value for
// all, the sign handler reached through Lambda_Show_Sign also copies the value to the other two
// zones, so an edit of the first box reaches them.
void TForm_Lambda::Edit_Lambda_Range_ms_Click(int zone)
{
    if (zone < 1 || zone > 3)
        return;
    // The zone has to be stored before the sign is shown, because Lambda_Make reads it to know
    // which value to change.
    Zone_Selected_ = zone;
    Lambda_Mark_Zone();
    Lambda_Show_Sign(UpDown_Lambda_Range_ms[zone - 1]->value());
    // Setting the focus brings a FocusIn, which calls this method again through eventFilter. The
    // focus test ends that second round.
    if (!UpDown_Lambda_Range_ms[zone - 1]->hasFocus() && isVisible())
        UpDown_Lambda_Range_ms[zone - 1]->setFocus();
}

void TForm_Lambda::Lambda_Mark_Zone()
{
    // With Zone_Selected_ at 0 no zone matches, so all three marks are cleared.
    for (int k = 1; k <= 3; ++k)
        UpDown_Lambda_Range_ms[k - 1]->setStyleSheet(k == Zone_Selected_ ? "QSpinBox { background: #FFFF80; }" : "");
}

// Checks the button that fits the value's sign and runs its handler, so the button's rule is also
// applied to the current zone's value. Callers must have set Zone_Selected_ first.
void TForm_Lambda::Lambda_Show_Sign(int value)
{
    // Zero returns early because its handler disables the rich and poor buttons, and enabling them
    // below would undo that.
    if (value == 0) {
        Set_Checked(RadioButton_Lambda_Make_Without, true);
        RadioButton_Lambda_Make_WithoutClick();
        return;
    }
    for (QRadioButton* r : {RadioButton_Lambda_Make_Rich, RadioButton_Lambda_Make_Poor, RadioButton_Lambda_Make_Without})
        r->setEnabled(true);
    if (value > 0) {
        Set_Checked(RadioButton_Lambda_Make_Rich, true);
        RadioButton_Lambda_Make_RichClick();
    } else {
        Set_Checked(RadioButton_Lambda_Make_Poor, true);
        RadioButton_Lambda_Make_PoorClick();
    }
}

// Leaves no zone selected and no sign checked. Until a zone is chosen again, Lambda_Make and the
// MAX button change nothing, unless one value serves for all.
void TForm_Lambda::Lambda_Clear_Sign()
{
    Zone_Selected_ = 0;
    Lambda_Mark_Zone();
    for (QRadioButton* r : {RadioButton_Lambda_Make_Rich, RadioButton_Lambda_Make_Poor, RadioButton_Lambda_Make_Without}) {
        // Qt refuses to uncheck the checked button of an exclusive set, so exclusiveness is
        // switched off for the moment of clearing and then put back.
        r->setAutoExclusive(false);
        Set_Checked(r, false);
        r->setAutoExclusive(true);
        r->setEnabled(true);
    }
}

void TForm_Lambda::Lambda_Show_Zones()
{
    const bool zones = !CheckBox_Factor_ALL->isChecked();
    // With one value for all, the first value box is the only one of the three left in view; the
    // limits and the other two mean nothing to the user then.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_Lambda_Set_Corr_Range, Edit_Lambda_Range_10, UpDown_Lambda_Range_1,
                                                       Edit_Lambda_Range_20, UpDown_Lambda_Range_2, Edit_Lambda_Range_30,
                                                       Edit_Lambda_Range_33, UpDown_Lambda_Range_ms[1], UpDown_Lambda_Range_ms[2]})
        w->setVisible(zones);
}

// Ticking selects zone 1 and shows its sign, and this also overwrites the values of zones 2 and 3
// with the first one. Clearing the tick does not bring the old values back; the three stay equal
// until edited.
void TForm_Lambda::CheckBox_Factor_ALLClick()
{
    if (CheckBox_Factor_ALL->isChecked()) {
        Zone_Selected_ = 1;
        Lambda_Mark_Zone();
        Lambda_Show_Sign(UpDown_Lambda_Range_ms[0]->value());
    } else {
        Lambda_Clear_Sign();
    }
    Lambda_Show_Zones();
}

// Goes through Set_Value so that the hidden boxes change without selecting their zones, and their
// steps follow the new value.
void TForm_Lambda::Lambda_Copy_Factor_1()
{
    for (int k = 2; k <= 3; ++k)
        Set_Value(k, UpDown_Lambda_Range_ms[0]->value());
}

// The common path of the three sign buttons: the rule turns the zone's present value into the new
// one. The tick for one value takes precedence over the selected zone, and with neither in force
// the call does nothing.
void TForm_Lambda::Lambda_Make(int (*rule)(int))
{
    const int zone = CheckBox_Factor_ALL->isChecked() ? 1 : Zone_Selected_;
    if (zone < 1)
        return;
    Set_Value(zone, rule(UpDown_Lambda_Range_ms[zone - 1]->value()));
    if (CheckBox_Factor_ALL->isChecked())
        Lambda_Copy_Factor_1();
}

void TForm_Lambda::RadioButton_Lambda_Make_RichClick() { Lambda_Make(Lambda_Make_Rich); }
void TForm_Lambda::RadioButton_Lambda_Make_PoorClick() { Lambda_Make(Lambda_Make_Lean); }

void TForm_Lambda::RadioButton_Lambda_Make_WithoutClick()
{
    // A lambda without captures converts to the plain function pointer Lambda_Make takes. Here the
    // present value is ignored and becomes 0.
    Lambda_Make([](int) { return 0; });
    // Rich and poor stay disabled until Lambda_Show_Sign meets a value other than zero or
    // Lambda_Clear_Sign resets the buttons.
    RadioButton_Lambda_Make_Rich->setEnabled(false);
    RadioButton_Lambda_Make_Poor->setEnabled(false);
}

void TForm_Lambda::Button_Lambda_MAXClick()
{
    const int zone = CheckBox_Factor_ALL->isChecked() ? 1 : Zone_Selected_;
    if (zone < 1)
        return;
    Set_Value(zone, Lambda_Max(UpDown_Lambda_Range_ms[zone - 1]->value()));
    // Set_Value has blocked the box's signal, so the sign is refreshed by hand. With one value for
    // all, this call is also what carries the new value to zones 2 and 3.
    Lambda_Show_Sign(UpDown_Lambda_Range_ms[zone - 1]->value());
}

// ---- Traces and the settings button ----

void TForm_Lambda::Button_Lambda_Correct_CFGClick()
{
    // Down means the settings are out of view: the fixed height shrinks to that of the trace panel
    // and cuts off everything below it. The controls are not hidden, so they keep their state and
    // Setting can still read them.
    if (Button_Lambda_Correct_CFG->isChecked()) {
        Button_Lambda_Correct_CFG->setText(Text_Of("Lambda_Settings_On"));
        setFixedSize(Designed_Client_Width, Trace_Panel_Height);
    } else {
        Button_Lambda_Correct_CFG->setText(Text_Of("Lambda_Settings_Off"));
        setFixedSize(Designed_Client_Width, Designed_Client_Height);
    }
}

void TForm_Lambda::TrackBar_Lambda_ScanChange() { Lambda_Set_Scan(); }

void TForm_Lambda::Lambda_Set_Scan()
{
    // The pictures are redrawn only if the trace reports true. The divisor is read from the
    // configuration at this call and is not passed with the samples.
    if (Trace_.Set_Scan(TrackBar_Lambda_Scan->value(), Image_Lambda_Input->width(), Image_Lambda_Input->height(),
                        configuration::state().Configuration.Lambda_Divisor)) {
        Draw_Trace(Image_Lambda_Input, Trace_.Input_Rows());
        Draw_Trace(Image_Lambda_Output, Trace_.Output_Rows());
    }
}

// The guard at the head of both drawing methods. Besides answering, it records the missed drawing,
// so it should be asked only when a picture was really due.
bool TForm_Lambda::Out_Of_Sight()
{
    // The window's pictures are drawn as it shows: hidden since start-up, it kept three.
    if (isVisible())
        return false;
    Pictures_Stale_ = true;
    return true;
}

// Draws one trace into its label at the label's present size. The rows are the heights in pixels,
// and Trace_.X gives the place across for each index.
void TForm_Lambda::Draw_Trace(QLabel* image, const std::vector<int>& rows)
{
    if (Out_Of_Sight())
        return;
    QPixmap pix(image->size());
    pix.fill(Aqua);
    // One row makes no line, so a trace that has just begun shows the bare background.
    if (rows.size() > 1) {
        QPainter painter(&pix);
        painter.setPen(QPen(Purple, 2));
        QPolygonF line;
        for (size_t n = 0; n < rows.size(); ++n)
            line << QPointF(Trace_.X(int(n)), rows[n]);
        painter.drawPolyline(line);
    }
    image->setPixmap(pix);
}

// Called for each live pass once the window exists, open or not. The trace and the texts therefore
// stay up to date while it is closed, and only the drawing waits.
void TForm_Lambda::Lambda_Add_Input_Sample(int32_t live_lambda, int32_t live_output)
{
    Trace_.Add(live_lambda, live_output);
    Label_Lambda_Input->setText(
        shell::Decode_Text(Text_Input_ + " " + Lambda_Scaled_Text(live_lambda, 2) + " " + Text_Volt_));
    Label_Lambda_Output->setText(
        shell::Decode_Text(Text_Output_ + " " + Lambda_Scaled_Text(live_output, 2) + " " + Text_Volt_));
    Draw_Trace(Image_Lambda_Input, Trace_.Input_Rows());
    Draw_Trace(Image_Lambda_Output, Trace_.Output_Rows());
    // An empty result means that this sample ended no period, and the label keeps its last text.
    if (auto ticks = Period_.Sample(live_lambda)) {
        Label_Lambda_Input_Period->setText(
            shell::Decode_Text(Text_Period_ + " " + Lambda_Scaled_Text(*ticks, 1) + " " + Text_Sec_));
        // start on a running timer would begin its 100 ms anew and lose part of a tick, so it is
        // called only when the timer is stopped, as after FormClose.
        if (!Timer_Lambda_Period->isActive())
            Timer_Lambda_Period->start();
    }
}

// ---- The words ----

Lambda_Setting TForm_Lambda::Setting() const
{
    Lambda_Setting s;
    // Translation is the fallback, so it is also the answer if no mode button is checked.
    s.Mode = RadioButton_Lambda_Emulation->isChecked()    ? Lambda_Mode::Emulation
             : RadioButton_Lambda_Correction->isChecked() ? Lambda_Mode::Correction
                                                          : Lambda_Mode::Translation;
    s.Gas = CheckBox_Lambda_Gas->isChecked();
    s.Petrol = CheckBox_Lambda_Petrol->isChecked();
    s.Period = UpDown_Lambda_Period->value();
    s.Duty = UpDown_Lambda_DutyCycle->value();
    s.Same = CheckBox_Factor_ALL->isChecked();
    s.Limit_1 = UpDown_Lambda_Range_1->value();
    s.Limit_2 = UpDown_Lambda_Range_2->value();
    for (int k = 0; k < 3; ++k)
        s.Value[size_t(k)] = UpDown_Lambda_Range_ms[k]->value();
    return s;
}

void TForm_Lambda::Show_Words_Hex()
{
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    // The mask keeps the low 16 bits, so a negative number does not print as eight digits: -1
    // gives FFFF, and 66 gives 0042.
    const auto hex = [](int32_t w) { return QString("%1").arg(uint32_t(w) & 0xFFFF, 4, 16, QChar('0')).toUpper(); };
    Edit_Liambda_Corr_U->setText(hex(c.Lambda_Corr_U));
    Edit_Liambda_Corr_H->setText(hex(c.Lambda_Corr_H));
    Edit_Liambda_Corr_L->setText(hex(c.Lambda_Corr_L));
}

void TForm_Lambda::Encode_Lambda_Words()
{
    // The calibration:: prefix is needed because the method of the same name hides the free
    // function that does the packing.
    const Lambda_Words w = calibration::Encode_Lambda_Words(Setting());
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c.Lambda_Corr_U = w.U;
    c.Lambda_Corr_H = w.H;
    c.Lambda_Corr_L = w.L;
    Show_Words_Hex();
}

void TForm_Lambda::Button_Preview_Calc_CFGClick() { Encode_Lambda_Words(); }

// Loads the controls from the configuration's words. Only the settings of the decoded mode are
// written; those of the other modes keep what their controls held.
void TForm_Lambda::Decode_Lambda_Words()
{
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    const Lambda_Words w{uint16_t(c.Lambda_Corr_U), uint16_t(c.Lambda_Corr_H), uint16_t(c.Lambda_Corr_L)};
    // Done before the test for a closed window, so the page's button gets the right mode even when
    // the controls are left alone.
    Name_Lambda_Mode(uint16_t(w.U & 0xC000));
    if (!state().Lambda_Form_Shown)
        return;
    // The decoder gets the controls' present values, so any field it leaves untouched is written
    // back unchanged.
    Lambda_Setting s = Setting();
    calibration::Decode_Lambda_Words(w, s);
    QRadioButton* mode = s.Mode == Lambda_Mode::Emulation    ? RadioButton_Lambda_Emulation
                         : s.Mode == Lambda_Mode::Correction ? RadioButton_Lambda_Correction
                                                             : RadioButton_Lambda_Translation;
    Set_Checked(mode, true);
    // Has to precede the fuel boxes below, because it enables or disables the group they are
    // tested by.
    Lambda_Apply_Mode();
    if (s.Mode == Lambda_Mode::Emulation) {
        {
            // Unblocked, the bar's handler would write its own position times 10 into the box, so
            // a period of 505 could be pulled to 500. The wave is drawn once, after all four are
            // set.
            const QSignalBlocker b1(UpDown_Lambda_Period), b2(TrackBar_Lambda_Period);
            const QSignalBlocker b3(UpDown_Lambda_DutyCycle), b4(TrackBar_Lambda_DutyCycle);
            UpDown_Lambda_Period->setValue(s.Period);
            TrackBar_Lambda_Period->setValue(s.Period / 10);
            UpDown_Lambda_DutyCycle->setValue(s.Duty);
            TrackBar_Lambda_DutyCycle->setValue(s.Duty);
        }
        Lambda_Draw_Emulation();
    } else if (s.Mode == Lambda_Mode::Correction) {
        Set_Checked(CheckBox_Factor_ALL, s.Same);
        if (!s.Same) {
            // Unblocked, the handlers would compare a new limit with an old one: a first limit of
            // 90 against an old second one of 8 would move the second to 10 before its own value
            // is set.
            const QSignalBlocker b1(UpDown_Lambda_Range_1), b2(UpDown_Lambda_Range_2);
            UpDown_Lambda_Range_1->setValue(s.Limit_1);
            UpDown_Lambda_Range_2->setValue(s.Limit_2);
        }
        // The limits' handlers, which normally carry these texts along, were blocked.
        Edit_Lambda_Range_20->setText(Edit_Lambda_Range_11());
        Edit_Lambda_Range_30->setText(Edit_Lambda_Range_22());
        for (int k = 1; k <= 3; ++k)
            Set_Value(k, s.Value[size_t(k - 1)]);
        // Comes after the values because it reads the first one: with one value for all it shows
        // its sign and copies it, otherwise it clears the selection. It also shows or hides the
        // zone controls.
        CheckBox_Factor_ALLClick();
    }
    // In translation the group is disabled and the fuel boxes keep their last state.
    if (GroupBox_Lambda_Work->isEnabled()) {
        Set_Checked(CheckBox_Lambda_Gas, s.Gas);
        Set_Checked(CheckBox_Lambda_Petrol, s.Petrol);
    }
    Show_Words_Hex();
}

void TForm_Lambda::Show_Beside(QWidget* options_panel)
{
    show();
    QWidget* main = options_panel->window();
    const QPoint at = options_panel->mapTo(main, QPoint(0, 0));
    // The main window's position and the panel's offset inside it add up to a screen position.
    // With the main window at 100, 50 and the panel at 20, 30 in it, the dialog is sent to 121,
    // 135.
    widgets::Place_Window(this, {main->x() + at.x() + 1, main->y() + at.y() + 55});
}
} // namespace calibration
