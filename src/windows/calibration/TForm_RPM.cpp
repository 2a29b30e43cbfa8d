/*
 * Plots the engine speed held for each threshold level and lets the user start the sweep that
 * fills that curve, read levels off it and edit the speed input's settings. The window keeps
 * little itself: the sweep's progress is in rpm_sweep(), the curve in state(), the settings in
 * Config(). Clicks change those, and the displays are then filled from them again; notifications
 * of Tools_Events lead to the same refresh and drawing methods. RPM_Form_Init has to run before a
 * plot is drawn, as it works out the margins and the level step that drawing and mouse handling
 * share.
 */
#include "windows/calibration/TForm_RPM.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/RPM_Sweep.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace calibration {

namespace {

// An up-down without a number of its own: its arrows call the handler.
class Arrows : public QAbstractSpinBox {
public:
    // Told the direction only, true for up. It may be left empty, in which case a step does
    // nothing.
    std::function<void(bool up)> Click;
    explicit Arrows(QWidget* parent) : QAbstractSpinBox(parent)
    {
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        // The arrows have no number to type in, so the built-in edit takes no keys; the value
        // appears in a separate edit beside them.
        lineEdit()->setReadOnly(true);
    }
    // The size of the step is dropped, so a page key or a wheel turn worth several steps counts as
    // one click.
    void stepBy(int steps) override
    {
        if (Click && steps != 0)
            Click(steps > 0);
    }

protected:
    // The base class offers no steps without a value type of its own, so both arrows would stay
    // dead without this. There is no end stop here; the click handlers keep the limits.
    StepEnabled stepEnabled() const override { return isEnabled() ? StepUpEnabled | StepDownEnabled : StepNone; }
};

// The parent owns the arrows, so a handler that captures the window is destroyed along with the
// window's widgets.
Arrows* Make_Arrows(QWidget* parent, const char* name, QRect place, std::function<void(bool)> click)
{
    auto* a = new Arrows(parent);
    a->setObjectName(name);
    a->setGeometry(place);
    a->Click = std::move(click);
    return a;
}

QLineEdit* Make_Edit(QWidget* parent, const char* name, QRect place)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setGeometry(place);
    e->setReadOnly(true);
    return e;
}

// The user's own decimal sign, for volts in texts and on the axis; a point where the system names
// none.
char Decimal_Point()
{
    const QString p = QLocale::system().decimalPoint();
    return p.isEmpty() ? '.' : char(p.at(0).toLatin1());
}

std::string Volts(int32_t level) { return RPM_Volts_Text(RPM_Level_Hundredths(level), Decimal_Point()); }

// The one shared configuration, not a copy: an assignment through it is seen at once by the rest
// of the program.
configuration::Configuration_Class& Config() { return configuration::state().Configuration; }

QString Text(const char* key) { return shell::Decode_Text(shell::Translate(key)); }

// Both the pen of the curve and the key of the hit test: a left click counts as on the curve only
// if the pixel under it has exactly this value, opaque alpha included.
constexpr QRgb Curve_Blue = 0xFF0000FF;

} // namespace

// The object name doubles as the translation key, since RPM_Form_Translate finds the labels by it.
// A label renamed here must be renamed in that list too.
QLabel* TForm_RPM::Caption(const char* name, int x, int y, int w, int h)
{
    auto* l = new QLabel(Panel_RPM);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    return l;
}

// Builds every control before the first call of RPM_Form_Translate and RPM_Form_Init, which set
// texts, measure the plot label and fill the editors without checking for null.
TForm_RPM::TForm_RPM(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_RPM");
    setWindowTitle(QStringLiteral("R.P.M. Diagnostics"));
    setFixedSize(800, 474);

    Panel_RPM = new QWidget(this);
    Panel_RPM->setObjectName("Panel_RPM");
    Panel_RPM->setGeometry(0, 0, 800, 474);
    Panel_RPM->setFocusPolicy(Qt::ClickFocus);

    // The editors, left.
    Caption("Label_RPM_Current", 8, 10, 118);
    Edit_RPM_Current = Make_Edit(Panel_RPM, "Edit_RPM_Current", QRect(130, 8, 100, 22));
    Caption("Label_RPM_Selected", 8, 38, 118);
    Edit_RPM_Cursor = Make_Edit(Panel_RPM, "Edit_RPM_Cursor", QRect(130, 36, 100, 22));
    Caption("Label_RPM_RPM", 130, 60, 100, 16)->setAlignment(Qt::AlignCenter);
    Caption("Label_RPM_Sensitiv", 8, 82, 120, 34)->setWordWrap(true);
    Edit_RPM_Sensitiv = Make_Edit(Panel_RPM, "Edit_RPM_Sensitiv", QRect(130, 86, 80, 22));
    UpDown_RPM_Sensitiv = Make_Arrows(Panel_RPM, "UpDown_RPM_Sensitiv", QRect(210, 86, 20, 22),
                                      [this](bool up) { UpDown_RPM_SensitivClick(up); });
    Caption("Label_RPM_Level_From", 8, 120, 60);
    Label_RPM_New_Sensitiv_Min = Caption("Label_RPM_New_Sensitiv_Min", 70, 120, 56);
    Edit_RPM_Sensitiv_Cursor = Make_Edit(Panel_RPM, "Edit_RPM_Sensitiv_Cursor", QRect(130, 118, 100, 22));
    Caption("Label_RPM_Level_To", 8, 144, 60);
    Label_RPM_New_Sensitiv_Max = Caption("Label_RPM_New_Sensitiv_Max", 70, 144, 56);

    Caption("Label_RPM_Prescaler", 8, 178, 118);
    ComboBox_RPM_Source = new QComboBox(Panel_RPM);
    ComboBox_RPM_Source->setObjectName("ComboBox_RPM_Source");
    ComboBox_RPM_Source->setGeometry(130, 176, 100, 24);
    // This signal also comes when the program changes the list or its selection, so code that
    // fills the box has to block it first.
    connect(ComboBox_RPM_Source, &QComboBox::currentTextChanged, this, [this] { ComboBox_RPM_SourceChange(); });
    Label_RPM_Filter = Caption("Label_RPM_Filter", 8, 208, 118);
    Edit_RPM_Filter = Make_Edit(Panel_RPM, "Edit_RPM_Filter", QRect(130, 206, 80, 22));
    UpDown_RPM_Filter = Make_Arrows(Panel_RPM, "UpDown_RPM_Filter", QRect(210, 206, 20, 22),
                                    [this](bool up) { UpDown_RPM_FilterClick(up); });
    CheckBox_RPM_AutoFilter = new QCheckBox(Panel_RPM);
    CheckBox_RPM_AutoFilter->setObjectName("CheckBox_RPM_AutoFilter");
    CheckBox_RPM_AutoFilter->setGeometry(130, 234, 20, 20);
    // clicked comes from the user and not from setChecked, so refreshing the box from the
    // configuration asks for no transmission.
    connect(CheckBox_RPM_AutoFilter, &QCheckBox::clicked, this, [this] { CheckBox_RPM_AutoFilterClick(); });
    Label_RPM_AutoFilter = Caption("Label_RPM_AutoFilter", 8, 236, 118);
    // A label has no click signal; eventFilter turns a mouse release on it into a click on the
    // checkbox.
    Label_RPM_AutoFilter->installEventFilter(this);
    Caption("Label_RPM_Time", 8, 262, 222);
    Edit_RPM_Timer = Make_Edit(Panel_RPM, "Edit_RPM_Timer", QRect(130, 284, 80, 22));
    UpDown_RPM_Timer = Make_Arrows(Panel_RPM, "UpDown_RPM_Timer", QRect(210, 284, 20, 22),
                                   [this](bool up) { UpDown_RPM_TimerClick(up); });
    Caption("Label_RPM_Time_ms", 100, 286, 26)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The range search's options.
    Caption("Label_RPM_Optimize", 8, 316, 222)->setText(QStringLiteral("To optimize on a"));
    RadioButton_RPM_Min_Diff = new QRadioButton(QStringLiteral("min difference"), Panel_RPM);
    RadioButton_RPM_Min_Diff->setObjectName("RadioButton_RPM_Min_Diff");
    RadioButton_RPM_Min_Diff->setGeometry(8, 338, 140, 20);
    RadioButton_RPM_Min_Point = new QRadioButton(QStringLiteral("max point"), Panel_RPM);
    RadioButton_RPM_Min_Point->setObjectName("RadioButton_RPM_Min_Point");
    RadioButton_RPM_Min_Point->setGeometry(8, 360, 140, 20);
    RadioButton_RPM_Min_Point->setChecked(true);
    UpDown_RPM_Proc = new QSpinBox(Panel_RPM);
    UpDown_RPM_Proc->setObjectName("UpDown_RPM_Proc");
    UpDown_RPM_Proc->setGeometry(150, 348, 60, 24);
    UpDown_RPM_Proc->setRange(1, 100);
    // The percentage goes to the range search together with the choice of the two radio buttons,
    // read anew at each search.
    UpDown_RPM_Proc->setValue(5);
    Caption("Label_RPM_Proc", 214, 350, 16)->setText(QStringLiteral("%"));

    Button_RPM_Transmitt = new QPushButton(Panel_RPM);
    Button_RPM_Transmitt->setObjectName("Button_RPM_Transmitt");
    Button_RPM_Transmitt->setGeometry(8, 400, 108, 30);
    connect(Button_RPM_Transmitt, &QPushButton::clicked, this, [this] { Button_RPM_TransmittClick(); });
    Button_RPM_Scaler = new QPushButton(Panel_RPM);
    Button_RPM_Scaler->setObjectName("Button_RPM_Scaler");
    Button_RPM_Scaler->setGeometry(122, 400, 108, 30);
    connect(Button_RPM_Scaler, &QPushButton::clicked, this, [this] { Button_RPM_ScalerClick(); });

    // The plot and the sweep, right.
    Image_RPM = new QLabel(Panel_RPM);
    Image_RPM->setObjectName("Image_RPM");
    Image_RPM->setGeometry(244, 8, 548, 372);
    Image_RPM->installEventFilter(this);
    Image_RPM->setMouseTracking(true);
    Label_RPM_Prompt = new QLabel(Panel_RPM);
    Label_RPM_Prompt->setObjectName("Label_RPM_Prompt");
    Label_RPM_Prompt->setGeometry(244, 384, 548, 20);
    Label_RPM_Prompt->setText(QStringLiteral("Push button \"Start\""));
    Gauge_RPM_Diagnistics = new QProgressBar(Panel_RPM);
    Gauge_RPM_Diagnistics->setObjectName("Gauge_RPM_Diagnistics");
    Gauge_RPM_Diagnistics->setGeometry(244, 408, 470, 20);
    Gauge_RPM_Diagnistics->setTextVisible(false);
    Edit_RPM_Gauge_Cnt = Make_Edit(Panel_RPM, "Edit_RPM_Gauge_Cnt", QRect(720, 407, 72, 22));
    Button_RPM_StartStop = new QPushButton(Panel_RPM);
    Button_RPM_StartStop->setObjectName("Button_RPM_StartStop");
    Button_RPM_StartStop->setGeometry(244, 436, 150, 30);
    // By the time clicked arrives a checkable button has already changed, so the handler reads
    // isChecked as what the user now wants: down to start, up to stop.
    Button_RPM_StartStop->setCheckable(true);
    connect(Button_RPM_StartStop, &QPushButton::clicked, this, [this] { Button_RPM_StartStopClick(); });
    Button_RPM_Clear = new QPushButton(QStringLiteral("Clear"), Panel_RPM);
    Button_RPM_Clear->setObjectName("Button_RPM_Clear");
    Button_RPM_Clear->setGeometry(402, 436, 110, 30);
    connect(Button_RPM_Clear, &QPushButton::clicked, this, [this] { Button_RPM_ClearClick(); });
    Button_RPM_AutoSelect = new QPushButton(QStringLiteral("Select"), Panel_RPM);
    Button_RPM_AutoSelect->setObjectName("Button_RPM_AutoSelect");
    Button_RPM_AutoSelect->setGeometry(520, 436, 110, 30);
    connect(Button_RPM_AutoSelect, &QPushButton::clicked, this, [this] { Button_RPM_AutoSelectClick(); });

    // The display edits give the focus away.
    for (QLineEdit* e : {Edit_RPM_Current, Edit_RPM_Cursor, Edit_RPM_Sensitiv, Edit_RPM_Sensitiv_Cursor, Edit_RPM_Filter,
                         Edit_RPM_Timer, Edit_RPM_Gauge_Cnt})
        e->setFocusPolicy(Qt::NoFocus);

    // With this window as the context object, the connections end with it and no notification
    // reaches a destroyed window.
    tools::Tools_Events& e = tools::tools_events();
    connect(&e, &tools::Tools_Events::Sweep_Changed, this, [this] { Refresh_Sweep(); });
    connect(&e, &tools::Tools_Events::Sweep_Controls_Enabled, this, [this](bool on) { Enable_Sweep_Controls(on); });
    connect(&e, &tools::Tools_Events::Speed_Shown, this,
            [this](int32_t rpm) { Edit_RPM_Current->setText(QString::number(rpm)); });
    connect(&e, &tools::Tools_Events::Speed_Kept, this, [this] { RPM_Draw_Plot(); });
    connect(&e, &tools::Tools_Events::Speed_Level_Beyond, this,
            [this] { Label_RPM_Prompt->setText(shell::Decode_Text(shell::Translate_Once("RPM_Level_Beyond"))); });
    connect(&e, &tools::Tools_Events::RPM_Form_Translate, this, [this] { RPM_Form_Translate(); });
    connect(&e, &tools::Tools_Events::RPM_Form_Init, this, [this] { RPM_Form_Init(); });

    RPM_Form_Translate();
    RPM_Form_Init();
}

// Safe to repeat when the language changes: the start button's text is chosen by its present
// position, so a sweep under way keeps its stop caption.
void TForm_RPM::RPM_Form_Translate()
{
    for (QWidget* w : {static_cast<QWidget*>(this), Panel_RPM})
        widgets::Apply_User_Font(w, true, true, true, true, true);
    const bool english = shell::Settings().Language == "English";
    // The language file is held only while the texts are looked up, and the release below pairs
    // with this load. English needs neither.
    if (!english)
        shell::Load_Language_File();
    setWindowTitle(Text("Form_RPM"));
    for (const char* key : {"Label_RPM_Current", "Label_RPM_Selected", "Label_RPM_RPM", "Label_RPM_Sensitiv",
                            "Label_RPM_Level_From", "Label_RPM_Level_To", "Label_RPM_Prescaler", "Label_RPM_Filter",
                            "Label_RPM_AutoFilter", "Label_RPM_Time", "Label_RPM_Time_ms"})
        if (auto* l = Panel_RPM->findChild<QLabel*>(key))
            l->setText(Text(key));
    Button_RPM_Transmitt->setText(Text("Button_RPM_Transmitt"));
    Button_RPM_Scaler->setText(Text("Button_RPM_Scaler"));
    Button_RPM_StartStop->setText(Text(Button_RPM_StartStop->isChecked() ? "Button_RPM_Stop" : "Button_RPM_Start"));
    if (!english) {
        shell::Release_Language_File();
        // Replaces the title set above, unless this lookup gives an empty text, in which case the
        // translated title stays.
        const std::string caption = shell::Form_Caption_English("Form_RPM");
        if (!caption.empty())
            setWindowTitle(shell::Decode_Text(caption));
    }
}

// Back to the starting state, both at construction and before each sweep. The margins come first
// because drawing depends on them, and Follow_Configuration comes after the sweep's reset so that
// the threshold arrows end up at the configuration's value.
void TForm_RPM::RPM_Form_Init()
{
    RPM_Sweep& sweep = rpm_sweep();
    // The change time back to 960 ms in whole reply periods; the threshold's up-down as the page's.
    sweep.Form_Init();
    const int w = Image_RPM->width(), h = Image_RPM->height();
    // Whole-number shares of the label's size. For 548 by 372 pixels the left margin is 38, the
    // right edge 532, the top 26 and the bottom 346, which leaves 494 pixels to divide among the
    // levels and 320 for the speed.
    Plot_Left = w * 7 / 100;
    Plot_Right = w - w * 3 / 100;
    Plot_Top = h * 7 / 100;
    Plot_Bottom = h - h * 7 / 100;
    Horizontal_Step = double(Plot_Right - Plot_Left) / RPM_Levels;
    // The selection is stored in pixels, so it would not fit if the margins changed; it is dropped
    // along with any drag and the cursor.
    Selection_Shown = Dragging = Cursor_Shown = false;
    RPM_Draw_Plot();
    Follow_Configuration();
    Refresh_Sweep();
}

// Brings the editors in line with the configuration without writing to it. Values beyond an
// editor's range are limited in the arrows' position only.
void TForm_RPM::Follow_Configuration()
{
    const configuration::Configuration_Class& c = Config();
    rpm_sweep().Sensitiv_UpDown.Position = std::clamp(c.RPM_Sensitiv, RPM_Sensitiv_Min, RPM_Sensitiv_Max);
    Show_Sensitiv();
    // Filling the box changes its current text: the first item added becomes current, and
    // unblocked it would run ComboBox_RPM_SourceChange, overwrite the configured source and ask
    // for a transmission before the right item is selected.
    const QSignalBlocker b1(CheckBox_RPM_AutoFilter), b2(ComboBox_RPM_Source);
    CheckBox_RPM_AutoFilter->setChecked(c.RPM_AutoFilter != 0);
    // Tenths, so the range 1 to 100 is shown as 0.1 to 10. The checkbox is set before Show_Filter
    // because that method reads it.
    Filter_Position = std::clamp(c.RPM_Filter, 1, 100);
    Show_Filter();
    const auto& list = configuration::state().RPM_Source_List;
    ComboBox_RPM_Source->clear();
    // Entry 0 is left out: index 0 is what ComboBox_RPM_SourceChange takes as not in the list.
    for (size_t i = 1; i < list.size(); ++i)
        ComboBox_RPM_Source->addItem(QString::fromStdString(list[i]));
    ComboBox_RPM_Source->setCurrentText(QString::fromStdString(c.RPM_Source));
}

// Shows the configuration's value in hundredths, not the arrows' position: 250 is divided to 2.5.
void TForm_RPM::Show_Sensitiv()
{
    Edit_RPM_Sensitiv->setText(QString::fromStdString(configuration::Format_General(Config().RPM_Sensitiv / 100.0)));
}

// The manual filter can be edited only while the automatic one is off, and its arrows are also
// locked in sweep state 4. Call it after any change of the checkbox or of Filter_Position.
void TForm_RPM::Show_Filter()
{
    Edit_RPM_Filter->setText(QString::fromStdString(configuration::Format_General(Filter_Position / 10.0)));
    const bool manual = !CheckBox_RPM_AutoFilter->isChecked();
    Label_RPM_Filter->setEnabled(manual);
    Edit_RPM_Filter->setEnabled(manual);
    UpDown_RPM_Filter->setEnabled(manual && rpm_sweep().Sweep_State != 4);
}

// Copies the sweep's state into the controls. Since it sets the start button from Start_Down, code
// that changes the sweep calls this last and needs no button handling of its own.
void TForm_RPM::Refresh_Sweep()
{
    const RPM_Sweep& s = rpm_sweep();
    // The upper end is at least 1 because a progress bar with the range 0 to 0 shows a moving busy
    // bar; the value is held to the same limit.
    Gauge_RPM_Diagnistics->setRange(0, std::max(1, s.Gauge_Max));
    Gauge_RPM_Diagnistics->setValue(std::clamp(s.Gauge_Progress, 0, std::max(1, s.Gauge_Max)));
    Edit_RPM_Gauge_Cnt->setText(QString::number(s.Gauge_Left()));
    Button_RPM_StartStop->setChecked(s.Start_Down);
    Button_RPM_StartStop->setEnabled(s.Start_Enabled);
    Button_RPM_StartStop->setText(Text(s.Start_Down ? "Button_RPM_Stop" : "Button_RPM_Start"));
    Edit_RPM_Timer->setText(QString::number(s.Timer_Position));
    Show_Sensitiv();
    const QSignalBlocker b(CheckBox_RPM_AutoFilter);
    CheckBox_RPM_AutoFilter->setChecked(Config().RPM_AutoFilter != 0);
}

// Locks what could disturb a sweep, here and in the main window, and releases it afterwards. The
// window's own controls come first, so they are switched even when there is no main window.
void TForm_RPM::Enable_Sweep_Controls(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(UpDown_RPM_Timer), static_cast<QWidget*>(UpDown_RPM_Sensitiv),
                       static_cast<QWidget*>(Label_RPM_AutoFilter), static_cast<QWidget*>(CheckBox_RPM_AutoFilter),
                       static_cast<QWidget*>(UpDown_RPM_Filter), static_cast<QWidget*>(Button_RPM_Transmitt)})
        w->setEnabled(on);
    QWidget* main = widgets::Main_Window_Widget();
    if (!main)
        return;
    std::vector<std::string> names = {"Button_CFG_Transmitt", "Button_CFG_Receiv", "Button_CFG_Save", "Button_CFG_Load",
                                      "Button_CFG_Default",   "Button_CLB_Transmitt", "Button_CLB_Receiv", "Button_CLB_Save",
                                      "Button_CLB_Load",     "Button_CLB_Default",  "Button_ACB_StartStop", "Button_Input",
                                      "Button_WorkMode",     "Button_Gas_Fors_All", "Button_Gas_Fors1", "Button_Gas_Fors2",
                                      "Button_Gas_Fors3",    "Button_Gas_Fors4"};
    // The list holds four injector buttons; five cylinders add the fifth, and six add both the
    // fifth and the sixth.
    const int32_t cylinders = Config().Inject_Num;
    if (cylinders > 4)
        names.push_back("Button_Gas_Fors5");
    if (cylinders == 6)
        names.push_back("Button_Gas_Fors6");
    for (const std::string& n : names)
        for (QWidget* w : main->findChildren<QWidget*>(QString::fromStdString(n)))
            w->setEnabled(on);
}

// ---- Handlers ----

void TForm_RPM::Button_RPM_StartStopClick()
{
    RPM_Sweep& s = rpm_sweep();
    if (Button_RPM_StartStop->isChecked()) {
        // The reset must come before Start, or it would undo what Start sets up. Its own refresh
        // may also let the button up, which the refresh at the end of this handler puts right from
        // Start_Down.
        RPM_Form_Init();
        if (!s.Start())
            Button_RPM_StartStop->setChecked(false);
        // Empties the curve of the previous sweep, so old and new speeds do not mix in one plot.
        Button_RPM_ClearClick();
        Label_RPM_Prompt->clear();
    } else if (s.Running()) {
        s.Stop();
    } else {
        // The button came up with no sweep running, so there is nothing to stop; only the flag is
        // cleared, for the refresh below to show.
        s.Start_Down = false;
    }
    Refresh_Sweep();
}

void TForm_RPM::Button_RPM_ClearClick()
{
    Selection_Shown = Dragging = Cursor_Shown = false;
    std::fill(std::begin(state().RPM_Per_Level), std::end(state().RPM_Per_Level), uint16_t(0));
    // All levels count as present again, so the empty plot is a line along the axis rather than a
    // curve cut short at the last measured level.
    state().RPM_Level_Count = RPM_Levels;
    RPM_Draw_Plot();
}

// The same search as after a mouse drag, over the whole level range.
void TForm_RPM::Button_RPM_AutoSelectClick() { RPM_Analyse_Range(1, RPM_Levels); }

void TForm_RPM::Button_RPM_TransmittClick() { configuration::Button_CFG_TransmittClick(); }

void TForm_RPM::Button_RPM_ScalerClick()
{
    Q_EMIT tools::tools_events().RPM_Scaler_Form_Asked();
    close();
}

void TForm_RPM::UpDown_RPM_SensitivClick(bool up)
{
    // The sweep object handles the click, and the edit is then filled from the configuration.
    rpm_sweep().Sensitiv_Click(up);
    Show_Sensitiv();
}

void TForm_RPM::UpDown_RPM_TimerClick(bool up)
{
    RPM_Sweep& s = rpm_sweep();
    // Passes the wanted position, one increment away from the present one. The edit then shows the
    // position the sweep has kept, which need not be the one asked for.
    s.UpDown_RPM_TimerClick(s.Timer_Position + (up ? s.Timer_Increment : -s.Timer_Increment));
    Refresh_Sweep();
}

void TForm_RPM::UpDown_RPM_FilterClick(bool up)
{
    // One click is 0.1 in the display: from 9, shown as 0.9, up to 10, shown as 1. At either end
    // the position stays where it is.
    Filter_Position = std::clamp(Filter_Position + (up ? 1 : -1), 1, 100);
    Config().RPM_Filter = Filter_Position;
    // The page's editor follows; no write is asked.
    configuration::Show_Editor("RPM_Filter", Filter_Position);
    configuration::Controls_Changed();
    Show_Filter();
}

void TForm_RPM::CheckBox_RPM_AutoFilterClick()
{
    const bool on = CheckBox_RPM_AutoFilter->isChecked();
    Config().RPM_AutoFilter = on;
    configuration::CFG_Request_Transmit(92);
    // The Configuration page has its own model of this checkbox; it is set directly and announced
    // below, so both windows show the same state.
    configuration::Ctl("CheckBox_CFG_RPM_AutoFilter").Checked = on;
    configuration::Controls_Changed();
    Show_Filter();
}

void TForm_RPM::Label_RPM_AutoFilterClick()
{
    // The label follows the checkbox's lock, so a sweep cannot be disturbed by way of the caption.
    if (!CheckBox_RPM_AutoFilter->isEnabled())
        return;
    CheckBox_RPM_AutoFilter->setChecked(!CheckBox_RPM_AutoFilter->isChecked());
    // setChecked sends no clicked signal, so the handler has to be called by hand to store and
    // transmit the change.
    CheckBox_RPM_AutoFilterClick();
}

void TForm_RPM::ComboBox_RPM_SourceChange()
{
    const std::string text = ComboBox_RPM_Source->currentText().toStdString();
    const auto& list = configuration::state().RPM_Source_List;
    if (configuration::List_Index_Of(text, list) != 0) {
        Config().RPM_Source = text;
    } else {
        // A text the list doesn't know is put back to the configured one. The blocker keeps this
        // from calling the handler again from within itself.
        const QSignalBlocker b(ComboBox_RPM_Source);
        ComboBox_RPM_Source->setCurrentText(QString::fromStdString(Config().RPM_Source));
    }
    configuration::CFG_Request_Transmit_Now(69);
    // Taken from the configuration rather than from the box, so the page gets the accepted source
    // in both branches.
    configuration::Ctl("ComboBox_CFG_RPM_Source").Text = Config().RPM_Source;
    configuration::Controls_Changed();
}

// ---- The plot ----

int32_t TForm_RPM::Level_X(int32_t level) const { return Plot_Left + int32_t(std::trunc(level * Horizontal_Step)); }

// The inverse of Level_X, to the nearest level. The half makes up for the pixel part cut off
// there: with a left margin of 38 and a step of 6.5, level 11 is drawn at 38 + 71 = 109, and 71 /
// 6.5 + 0.5 = 11.4 gives 11 again. The result can lie outside the levels, so callers check it.
int32_t TForm_RPM::Level_At(int x) const
{
    return int32_t(std::trunc((x - Plot_Left) / Horizontal_Step + 0.5));
}

// Works out the measured range, which limits mouse selection, and the vertical scale. The count is
// limited so that the search stays inside the array.
void TForm_RPM::Take_Curve_Extent()
{
    const uint16_t* per = state().RPM_Per_Level;
    const RPM_Curve_Extent e = RPM_Curve_Of(per, std::clamp(state().RPM_Level_Count, 0, RPM_Levels));
    First_Data = e.First;
    Last_Data = e.Last;
    Min_Level = e.Min_Level;
    Max_Level = e.Max_Level;
    // The scale of the highest speed, used from the next drawing on for the curve.
    const int32_t highest = per[Max_Level - 1];
    // With no speed at all the former scale stays, which avoids a division by zero. A highest
    // speed of 4000 over 320 pixels gives 0.08 pixels per unit and an axis step of 400.
    if (highest != 0) {
        Vertical_Scale = double(Plot_Bottom - Plot_Top) / highest;
        Vertical_Step = highest / 10.0;
    }
}

void TForm_RPM::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Makes up for the drawing that was put off while the window was hidden.
    if (Plot_Stale_)
        RPM_Draw_Plot();
}

// Paints the whole plot anew from the stored speeds and flags, so callers change those first and
// then call this. Later parts cover earlier ones: selection, curve, guides, axes.
void TForm_RPM::RPM_Draw_Plot()
{
    // Out of sight only what the drawing works out is kept; the plot (two pictures of 0.8 MB) is
    // drawn as the window shows.
    if (!isVisible()) {
        Take_Curve_Extent();
        Plot_Stale_ = true;
        return;
    }
    Plot_Stale_ = false;
    const int w = Image_RPM->width(), h = Image_RPM->height();
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    QFont font = p.font();
    font.setPointSize(7);
    font.setBold(true);
    p.setFont(font);
    const auto text_at = [&](int x, int y, const QString& t) {
        p.drawText(QRect(x, y, 60, 14), Qt::AlignLeft | Qt::AlignTop, t);
    };
    const uint16_t* per = state().RPM_Per_Level;
    const int32_t count = std::clamp(state().RPM_Level_Count, 0, RPM_Levels);

    if (Selection_Shown) {
        p.setPen(QPen(Qt::red, 1));
        p.setBrush(Qt::NoBrush);
        // A drag may run leftwards, so the edges are sorted here. The frame is moved up by 6
        // pixels, which keeps its lower edge clear of the axis.
        p.drawRect(QRect(QPoint(std::min(Selection_Left, Selection_Right), Plot_Top - 6),
                         QPoint(std::max(Selection_Left, Selection_Right), Plot_Bottom - 6)));
    }
    QPoint previous;
    // Levels count from 1 and the array from 0, hence the d - 1; level 0 is the origin of the
    // axis.
    for (int32_t d = 1; d <= count; ++d) {
        const int32_t speed = per[d - 1];
        const QPoint pt(Level_X(d), Plot_Bottom - int32_t(std::trunc(speed * Vertical_Scale)));
        if (d > 1) {
            p.setPen(QPen(QColor(Curve_Blue), 2));
            p.drawLine(previous, pt);
        }
        // The wide pen turns each small circle into a solid dot, a larger target for the left
        // click than the line alone.
        p.setPen(QPen(QColor(Curve_Blue), 4));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(pt, 2, 2);
        previous = pt;
    }
    // Dotted guides from the current level and the cursor to both axes.
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // 0 stands for no cursor and is skipped by the range check, as is an empty curve's count.
    for (int32_t level : {count, Cursor_Shown ? Cursor_Level : 0}) {
        if (level < 1 || level > RPM_Levels)
            continue;
        const QPoint pt(Level_X(level), Plot_Bottom - int32_t(std::trunc(per[level - 1] * Vertical_Scale)));
        p.drawLine(pt, QPoint(pt.x(), Plot_Bottom));
        p.drawLine(pt, QPoint(Plot_Left, pt.y()));
    }
    // Has to follow the curve and the guides, which use the scale held so far, and come before the
    // speed axis, which takes its step and scale from here.
    Take_Curve_Extent();
    p.setPen(QPen(Qt::black, 1));
    if (Vertical_Step > 0) {
        for (int i = 1; i <= 10; ++i) {
            const int y = Plot_Bottom - int(std::trunc(i * Vertical_Step * Vertical_Scale));
            p.drawLine(Plot_Left - 3, y, Plot_Left + 3, y);
            const QString label = QString::number(int64_t(std::trunc(i * Vertical_Step)));
            // Moves a label left by its number of digits so that it ends just before the axis:
            // 4000 has four digits and starts 34 pixels to the left of it. Longer numbers use the
            // last offset.
            static constexpr int Offsets[] = {13, 20, 27, 34, 41};
            text_at(Plot_Left - Offsets[std::clamp(int(label.size()), 1, 5) - 1], y - 6, label);
        }
    }
    text_at(Plot_Left - 41, Plot_Top - 20, QStringLiteral("R.P.M."));
    text_at(Plot_Left - 4, Plot_Bottom + 6, QStringLiteral("0"));
    struct Mark { int32_t level; const char* text; };
    // Volts by level, for the levels that get a long tick and a number. The axis is even in levels
    // but not in volts: 0.1 to 1 takes nine levels, while 5 to 10 takes ten.
    static constexpr Mark Marks[] = {{10, "0.1"}, {19, "1"}, {29, "2"}, {39, "3"}, {43, "5"}, {53, "10"}, {63, "15"}, {73, "20"}};
    for (int32_t level = 1; level <= RPM_Levels; ++level) {
        const int x = Level_X(level);
        const Mark* mark = nullptr;
        for (const Mark& m : Marks)
            if (m.level == level)
                mark = &m;
        const int half = mark ? 6 : 3;
        p.drawLine(x, Plot_Bottom - half, x, Plot_Bottom + half);
        if (mark) {
            QString t = QString::fromLatin1(mark->text);
            t.replace('.', QChar::fromLatin1(Decimal_Point()));
            // Half the text's rough width, to centre it under the tick: 8 pixels for the three
            // characters at level 10, 4 for one digit, 6 for two.
            const int back = level == 10 ? 8 : t.size() == 1 ? 4 : 6;
            text_at(x - back, Plot_Bottom + 7, t);
        }
    }
    text_at(Plot_Right + 6, Plot_Bottom - 6, QStringLiteral("V"));
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(Plot_Left, Plot_Top, Plot_Left, Plot_Bottom);
    p.drawLine(Plot_Left, Plot_Bottom, Plot_Right, Plot_Bottom);
    p.end();
    // Kept beside the pixmap because the left click reads the colour of single pixels from it.
    Plot = img;
    Image_RPM->setPixmap(QPixmap::fromImage(Plot));
}

// A level outside the curve shows speed 0 instead of reading past the array.
void TForm_RPM::Show_Cursor_Displays(int32_t level)
{
    Edit_RPM_Cursor->setText(QString::number(level >= 1 && level <= RPM_Levels ? state().RPM_Per_Level[level - 1] : 0));
    Edit_RPM_Sensitiv_Cursor->setText(QString::fromStdString(Volts(level)));
}

// Runs the search over levels a to b and shows its result as cursor, threshold limits and
// selection frame. It serves the Select button and the end of a drag alike.
void TForm_RPM::RPM_Analyse_Range(int32_t a, int32_t b)
{
    Cursor_Shown = false;
    // The namespace is needed: the method of the same name hides the free function that does the
    // search.
    const RPM_Range_Result r = calibration::RPM_Analyse_Range(state().RPM_Per_Level, a, b, UpDown_RPM_Proc->value(),
                                                              RadioButton_RPM_Min_Point->isChecked(), Decimal_Point());
    Label_RPM_Prompt->setText(QString::fromStdString(r.Prompt));
    // A 0 at either end means that no range was found; the displays then go to 0 and the prompt
    // tells the result.
    if (r.From != 0 && r.To != 0) {
        Cursor_Shown = true;
        Cursor_Level = r.Middle;
        Show_Cursor_Displays(r.Middle);
        Label_RPM_New_Sensitiv_Min->setText(QString::fromStdString(Volts(r.From)));
        Label_RPM_New_Sensitiv_Max->setText(QString::fromStdString(Volts(r.To)));
        // Two pixels more on each side, so that the frame surrounds the dots of the outer levels
        // instead of cutting through them.
        Selection_Left = Level_X(r.From) - 2;
        Selection_Right = Level_X(r.To) + 2;
        Selection_Shown = true;
        RPM_Draw_Plot();
    } else {
        for (QLineEdit* e : {Edit_RPM_Cursor, Edit_RPM_Sensitiv_Cursor})
            e->setText(QStringLiteral("0"));
        for (QLabel* l : {Label_RPM_New_Sensitiv_Min, Label_RPM_New_Sensitiv_Max})
            l->setText(QStringLiteral("0"));
    }
}

// The right button starts a range by dragging; the left one picks a single point of the curve.
void TForm_RPM::Image_RPMMouseDown(Qt::MouseButton button, int x, int y)
{
    const int32_t level = Level_At(x);
    if (button == Qt::RightButton) {
        // A drag can begin only over measured levels and above the axis, so that a range does not
        // start where there is no data.
        if (level >= First_Data && level <= Last_Data && y > 0 && y < Plot_Bottom) {
            Selection_Shown = false;
            Dragging = true;
            Selection_Left = Selection_Right = x;
        }
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // The hit test below reads the picture, so it is first brought up to the present speeds and
    // scale; otherwise a click could be judged by an outdated curve.
    RPM_Draw_Plot();
    if (Plot.valid(x, y) && Plot.pixel(x, y) == Curve_Blue && level >= 1 && level <= RPM_Levels) {
        Cursor_Shown = true;
        Cursor_Level = level;
        Show_Cursor_Displays(level);
        // The levels on either side become the suggested limits: a click on level 20 shows the
        // volts of 19 and 21.
        Label_RPM_New_Sensitiv_Min->setText(QString::fromStdString(Volts(level - 1)));
        Label_RPM_New_Sensitiv_Max->setText(QString::fromStdString(Volts(level + 1)));
    } else {
        Cursor_Shown = false;
    }
    RPM_Draw_Plot();
}

void TForm_RPM::Image_RPMMouseMove(int x, int y)
{
    const int32_t level = Level_At(x);
    // Mouse tracking reports moves without a button too, hence the test of Dragging. Outside the
    // measured area the selection stays at its last valid edge.
    if (!Dragging || level < First_Data || level > Last_Data || y <= 0 || y >= Plot_Bottom)
        return;
    Selection_Right = x;
    Selection_Shown = true;
    RPM_Draw_Plot();
}

void TForm_RPM::Image_RPMMouseUp(int, int)
{
    if (!Dragging)
        return;
    // Ended before the search, which sets and draws a selection of its own. A release without a
    // move gives two equal edges and so a range of one level.
    Dragging = false;
    const int left = std::min(Selection_Left, Selection_Right), right = std::max(Selection_Left, Selection_Right);
    RPM_Analyse_Range(Level_At(left), Level_At(right));
}

// Positions are relative to the plot label and so match the picture's pixels directly. Events
// handled here go no further; the rest take the usual way.
bool TForm_RPM::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (watched == Image_RPM
        && (t == QEvent::MouseButtonPress || t == QEvent::MouseMove || t == QEvent::MouseButtonRelease)) {
        auto* m = static_cast<QMouseEvent*>(event);
        switch (t) {
        case QEvent::MouseButtonPress:
            Image_RPMMouseDown(m->button(), int(m->position().x()), int(m->position().y()));
            return true;
        case QEvent::MouseMove:
            Image_RPMMouseMove(int(m->position().x()), int(m->position().y()));
            return true;
        case QEvent::MouseButtonRelease:
            Image_RPMMouseUp(int(m->position().x()), int(m->position().y()));
            return true;
        default: break;
        }
    } else if (watched == Label_RPM_AutoFilter && event->type() == QEvent::MouseButtonRelease) {
        Label_RPM_AutoFilterClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Closing ----

void TForm_RPM::FormClose()
{
    // Stops only a nested call, such as one caused by the notifications below. Closing runs this
    // twice in a row, from closeEvent and then from hideEvent, which does no harm because the
    // steps set fixed values.
    if (Closing_)
        return;
    Closing_ = true;
    // A sweep under way goes on to its end with the window hidden.
    rpm_sweep().Start_Down = false;
    Button_RPM_StartStop->setChecked(false);
    state().Form_RPM_Open = 0;
    // The page's button stays down while this window is open, so it has to be let up here,
    // whichever way the window goes.
    configuration::Ctl("Button_CFG_RPM_set").Checked = false;
    configuration::Controls_Changed();
    // While the main window is disabled the new-car wizard opened this window: its button too.
    QWidget* main = widgets::Main_Window_Widget();
    if (main && !main->isEnabled())
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top != main && top != this)
                for (QAbstractButton* b : top->findChildren<QAbstractButton*>("Button_CFG_RPM_set")) {
                    // The button is only to show the new state; its signals would otherwise run
                    // the handlers tied to it while the window is closing.
                    const QSignalBlocker quiet(b);
                    b->setChecked(false);
                }
    Closing_ = false;
}

void TForm_RPM::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm_RPM::hideEvent(QHideEvent* event)
{
    // Covers a window that is hidden without being closed, so the open flag and the page's button
    // do not stay set.
    FormClose();
    QDialog::hideEvent(event);
}

// Closing goes through close() rather than hide(), so closeEvent does the clean-up.
void TForm_RPM::Show_Asked(bool open)
{
    if (open)
        show();
    else
        close();
}

} // namespace calibration
