/*
 * Builds the General page and runs it from the live values: value boxes, a row of petrol and gas
 * times per injector, the gas injector buttons, the averaging and the idle-run correction.
 * Show_Live_Displays takes the values of a reply, rewrites the texts that changed and hands on to
 * Show_Inject_Values for the rows that Build_Inject_Panels made; Inject_Row_Count bounds the
 * access to those rows. Button states are copied into the shared block state, and orders to the
 * controller leave as job requests. Averaging restarts the sample stores and blinks until they
 * fill; the means then stand in the row labels, from which the idle-run correction reads them back
 * to move the map's points.
 */
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Own_Sheet.h"
#include "windows/widgets/Widget_Factory.h"

#include "core/Color_Slots.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Color_Slots.h"
#include "core/Shell_Services.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/List_Status.h"
#include "tools/monitoring/Sound_Events.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/Idle_Correction.h"
#include "platform/Win_Color.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/monitoring/Live_Page_Displays.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/Tools_Events.h"
#include "windows/widgets/Backdrop_Label.h"
#include "windows/widgets/Picture_View.h"
#include "windows/monitoring/Monitoring_Window_Events.h"
#include "tools/monitoring/Work_Mode_Display.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

namespace monitoring {

namespace {

// Colour slots of the rows.
constexpr int Color_Pet_Pet = 20;
constexpr int Color_Pet_Gas = 21;
constexpr int Color_Gas_Gas = 22;
constexpr int Color_Pet_ProgressBar = 23;
constexpr int Color_Gas_ProgressBar = 24;
constexpr int Color_Gas_PreHeating = 25;

QColor Slot(int slot) { return platform::Win_Color(shell::Scheme_Color(slot)); }

// Qt accepts only a point size above zero, so a computed size of 0 or less becomes 1.
QFont User_Font(int points, bool bold)
{
    QFont f(QString::fromStdString(shell::Settings().Language_Font_Name));
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    return f;
}

QFrame* Row_Panel(QWidget* parent, int points)
{
    auto* p = new QFrame(parent);
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setLineWidth(1);
    p->setFont(User_Font(points, true));
    // A child added to a parent already on screen stays hidden until it is shown, and the rows are
    // built again while the page stands.
    p->show();
    return p;
}

// A row's label in its slot's colour; named first, as a skin's sheet would otherwise win over it.
QLabel* Row_Label(QFrame* panel, const QString& name, int slot)
{
    auto* l = new widgets::Backdrop_Label(panel);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    l->setGeometry(panel->contentsRect());
    QPalette pal = l->palette();
    // White is the fill that the averaging blink shows. The fill itself is switched off below, and
    // the blink turns it on and off without touching this colour.
    pal.setColor(QPalette::Window, Qt::white);
    l->setPalette(pal);
    widgets::Paint_Text_Color(l, shell::Scheme_Color(slot));
    l->setAutoFillBackground(false);
    l->show();
    return l;
}

// The tabs the injector-set mode locks: every page but the General one.
QTabWidget* Main_Tabs(QWidget* page)
{
    // Looks for the tab widget by object name from the top window down. The result is null when
    // the page stands in a window without it, so callers test it.
    QWidget* top = page->window();
    return top ? top->findChild<QTabWidget*>(QStringLiteral("PageControl_OstrelGAS")) : nullptr;
}

// Moves a button for the program, with its signals blocked so that the move is not taken for the
// user's. A null button, or one already in the wanted state, is left alone.
void Set_Down(QPushButton* b, bool down)
{
    if (b && b->isChecked() != down) {
        const QSignalBlocker block(b);
        b->setChecked(down);
    }
}

} // namespace

// ---- Inject_Gauge ----

// It paints every pixel of itself: a new position repaints only the gauge, not the panel under it.
Inject_Gauge::Inject_Gauge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

// Pixels of the bar inside the one-pixel frame. A gauge 102 wide has 100 inside: with a maximum of
// 20000, position 5000 gives 25, and a position past the maximum gives the full 100. The product
// is taken in 64 bits since two 32-bit factors could overflow, and a maximum of 0 or less returns
// before the division.
int Inject_Gauge::Bar_Width(int32_t position) const
{
    if (max_ <= 0 || position <= 0)
        return 0;
    const int inner = width() - 2;
    return static_cast<int>(std::min<int64_t>(inner, int64_t(inner) * std::min(position, max_) / max_));
}

void Inject_Gauge::Set_Max(int32_t max)
{
    if (max_ != max) {
        max_ = max;
        update();
    }
}

// With the gauge of 102 pixels and a maximum of 20000, going from 5000 to 8000 moves the end from
// 25 to 40, so 15 columns from x = 26 are repainted. The position is kept even when both ends fall
// on the same pixel, as the next step is measured from it.
void Inject_Gauge::Set_Position(int32_t position)
{
    if (position_ == position)
        return;
    // Only the strip between the old and the new end of the bar changes.
    const int from = Bar_Width(position_), to = Bar_Width(position);
    position_ = position;
    if (from != to)
        update(1 + std::min(from, to), 1, std::abs(to - from), height() - 2);
}

void Inject_Gauge::Set_Bar_Color(const QColor& color)
{
    if (bar_ != color) {
        bar_ = color;
        update();
    }
}

void Inject_Gauge::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, Qt::white);
    p.setPen(Qt::gray);
    // A one-pixel pen draws the right and bottom edges one pixel outside the rectangle given, so
    // the rectangle is made smaller by one to keep them inside the gauge.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    if (const int w = Bar_Width(position_); w > 0)
        p.fillRect(1, 1, w, r.height() - 2, bar_);
}

// ---- layout ----

int TabSheet_General::Row_Count_For(int inject_num) { return std::clamp(inject_num, 1, 8); }

// The count is first brought into 1 to 8, so a configured 0 gets the size for one row, 20, and the
// default branch serves 7 and 8 alone.
int Row_Font_Size(int inject_num)
{
    // 7 lies between 6 and 8; the smaller size keeps the text inside the lower rows.
    switch (TabSheet_General::Row_Count_For(inject_num)) {
    case 1: case 2: case 3: case 4: return 20;
    case 5: return 18;
    case 6: return 16;
    default: return 14;
    }
}

// The fallback serves a Panel_WorkMode that is itself a label. The plain frame built by the
// constructor fails the cast and gives null, which Show_Work_Label tests for.
QLabel* TabSheet_General::Work_Mode_Label() const
{
    return Label_WorkMode ? Label_WorkMode : qobject_cast<QLabel*>(Panel_WorkMode);
}

// A page outside a tab widget counts as current, as there is no other page that could cover it.
bool TabSheet_General::Is_Current_Page() const
{
    // A page of a tab widget sits in its stack.
    const QWidget* stack = parentWidget();
    const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    return !tabs || tabs->currentWidget() == this;
}

TabSheet_General::TabSheet_General(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_General");
    // The injector rows follow the configuration's count; the averaging follows the petrol pass.
    // Each only while the page stands, not while it is taken down.
    connect(&tools::tools_events(), &tools::Tools_Events::Inject_Panels_Changed, this, [this] {
        if (!Taken_Down_)
            Build_Inject_Panels();
    });
    connect(&tools::tools_events(), &tools::Tools_Events::Petrol_Pass_Changed, this,
            [this](bool petrol_pass) {
        if (!Taken_Down_)
            Petrol_Pass_Averaging(petrol_pass);
    });
    // A new work state starts the averaging over and, off gas, lets the gas buttons up.
    connect(&tools::tools_events(), &tools::Tools_Events::Averaging_Restarted, this, [this] {
        if (!Taken_Down_)
            Restart_Averaging();
    });
    connect(&tools::tools_events(), &tools::Tools_Events::Gas_Fors_Buttons_Changed, this,
            [this](bool down) {
        if (!Taken_Down_)
            Set_Gas_Fors_Buttons(down);
    });

    auto button = [this](const char* name, const QString& text, QRect g, bool checkable) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setGeometry(g);
        b->setCheckable(checkable);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };

    Button_WorkMode = button("Button_WorkMode", shell::Ui_Text_Or("Button_WorkMode", "&Mode"), {8, 6, 90, 25}, false);
    Button_WorkMode->setToolTip(shell::Ui_Text("Button_WorkMode_Hint"));
    Button_WorkMode->setEnabled(false);
    connect(Button_WorkMode, &QPushButton::clicked, this, [this] { Button_WorkModeClick(); });
    Panel_WorkMode = new QFrame(this);
    Panel_WorkMode->setObjectName("Panel_WorkMode");
    Panel_WorkMode->setGeometry(102, 6, 130, 25);
    Panel_WorkMode->setFrameShape(QFrame::Panel);
    Panel_WorkMode->setFrameShadow(QFrame::Sunken);
    Label_WorkMode = new QLabel(Panel_WorkMode);
    Label_WorkMode->setObjectName("Label_WorkMode");
    Label_WorkMode->setGeometry(Panel_WorkMode->contentsRect());
    Label_WorkMode->setAlignment(Qt::AlignCenter);
    Label_WorkMode->setAutoFillBackground(true);
    Watch(Panel_WorkMode);
    Watch(Label_WorkMode);

    Button_Gas_Fors_All = button("Button_Gas_Fors_All", "*", {470, 6, 32, 25}, true);
    Button_Gas_Fors_All->setToolTip(shell::Ui_Text("Button_Gas_Fors_All_Hint"));
    connect(Button_Gas_Fors_All, &QPushButton::clicked, this, [this] { Button_Gas_Fors_AllClick(); });
    // Watched for the right button, which the mouse map gives type 7. A left press finds slot 0
    // there, does nothing, and goes on to the button as usual.
    Watch(Button_Gas_Fors_All);
    for (int k = 0; k < 8; ++k) {
        const std::string name = "Button_Gas_Fors" + std::to_string(k + 1);
        Button_Gas_Fors[k] = button(name.c_str(), QString::number(k + 1), {506 + 33 * k, 6, 30, 25}, true);
        Button_Gas_Fors[k]->setToolTip(shell::Ui_Text(name + "_Hint"));
        // The handler is not told which button was clicked: it reads the checked states of the
        // buttons in use, so one handler serves all eight.
        connect(Button_Gas_Fors[k], &QPushButton::clicked, this, [this] { Button_Gas_Fors1Click(); });
    }

    Label_GEN_PETROL = new QLabel(shell::Ui_Text_Or("Label_GEN_PETROL", "Petrol"), this);
    Label_GEN_PETROL->setObjectName("Label_GEN_PETROL");
    Label_GEN_PETROL->setGeometry(8, 204, 120, 18);
    Label_GEN_GAS = new QLabel(shell::Ui_Text_Or("Label_GEN_GAS", "Gas"), this);
    Label_GEN_GAS->setObjectName("Label_GEN_GAS");
    Label_GEN_GAS->setGeometry(392, 204, 120, 18);
    Watch(Label_GEN_PETROL);
    Watch(Label_GEN_GAS);

    Button_GEN_Injection_Diagram = button("Button_GEN_Injection_Diagram", "D", {136, 201, 24, 22}, true);
    connect(Button_GEN_Injection_Diagram, &QPushButton::clicked, this, [this] { Button_GEN_Injection_DiagramClick(); });
    // Its caption blinks while the means fill: each blink repaints the button alone.
    Button_GEN_Averaging_Petrol_Gas = new widgets::Backdrop_Button("A", this);
    Button_GEN_Averaging_Petrol_Gas->setObjectName("Button_GEN_Averaging_Petrol_Gas");
    Button_GEN_Averaging_Petrol_Gas->setGeometry(164, 201, 24, 22);
    Button_GEN_Averaging_Petrol_Gas->setCheckable(true);
    Button_GEN_Averaging_Petrol_Gas->setFocusPolicy(Qt::NoFocus);
    connect(Button_GEN_Averaging_Petrol_Gas, &QPushButton::clicked, this,
            [this] { Button_GEN_Averaging_Petrol_GasClick(); });
    Button_GEN_Idle_Run_Correction = button("Button_GEN_Idle_Run_Correction", "=", {192, 201, 24, 22}, false);
    Button_GEN_Idle_Run_Correction->setEnabled(false);
    connect(Button_GEN_Idle_Run_Correction, &QPushButton::clicked, this,
            [this] { Button_GEN_Idle_Run_CorrectionClick(); });

    CheckBox_GEN_Averaging = new QCheckBox(this);
    CheckBox_GEN_Averaging->setObjectName("CheckBox_GEN_Averaging");
    CheckBox_GEN_Averaging->setGeometry(226, 203, 18, 18);
    connect(CheckBox_GEN_Averaging, &QCheckBox::clicked, this, [this] { CheckBox_GEN_AveragingClick(); });
    Label_GEN_Averaging = new QLabel(shell::Ui_Text_Or("Label_GEN_Averaging", "Averaging"), this);
    Label_GEN_Averaging->setObjectName("Label_GEN_Averaging");
    Label_GEN_Averaging->setGeometry(246, 204, 70, 18);
    Watch(Label_GEN_Averaging);
    Edit_GEN_Averaging = new QLineEdit("20", this);
    Edit_GEN_Averaging->setObjectName("Edit_GEN_Averaging");
    Edit_GEN_Averaging->setReadOnly(true);
    Edit_GEN_Averaging->setGeometry(318, 201, 36, 22);
    Edit_GEN_Averaging->installEventFilter(this);
    UpDown_GEN_Averaging = new QSpinBox(this);
    UpDown_GEN_Averaging->setObjectName("UpDown_GEN_Averaging");
    UpDown_GEN_Averaging->setRange(1, 100);
    UpDown_GEN_Averaging->setValue(20);
    UpDown_GEN_Averaging->setGeometry(354, 201, 18, 22);
    widgets::Arrows_Only(UpDown_GEN_Averaging);
    connect(UpDown_GEN_Averaging, &QSpinBox::valueChanged, this, [this] { UpDown_GEN_AveragingClick(); });
    // Averaging starts as the settings left it.
    {
        const shell::Settings_Class& s = shell::Settings();
        // The spin box is already connected, so setting its value unblocked would run
        // UpDown_GEN_AveragingClick and write the clamped number back. A stored 250 is thus shown
        // as 100 while the settings keep 250. As the handler does not run, the text box is filled
        // by hand below.
        const QSignalBlocker b1(CheckBox_GEN_Averaging), b2(UpDown_GEN_Averaging);
        CheckBox_GEN_Averaging->setChecked(s.GEN_Averaging != 0);
        UpDown_GEN_Averaging->setValue(std::clamp(s.GEN_Averaging_Num, 1, 100));
        Edit_GEN_Averaging->setText(QString::number(UpDown_GEN_Averaging->value()));
        Edit_GEN_Averaging->setEnabled(s.GEN_Averaging != 0);
        UpDown_GEN_Averaging->setEnabled(s.GEN_Averaging != 0);
        Set_Down(Button_GEN_Averaging_Petrol_Gas, s.GEN_Averaging != 0);
    }

    // Wide enough for the caption the texts give it ("Injection adjustment").
    Button_GEN_Inject_Set =
        button("Button_GEN_Inject_Set", shell::Ui_Text_Or("Button_GEN_Inject_Set", "Inject manual"), {610, 201, 160, 22}, true);
    connect(Button_GEN_Inject_Set, &QPushButton::clicked, this, [this] { Button_GEN_Inject_SetClick(); });

    Panel_GEN_Petrol_Injectors = new QFrame(this);
    Panel_GEN_Petrol_Injectors->setObjectName("Panel_GEN_Petrol_Injectors");
    Panel_GEN_Petrol_Injectors->setGeometry(4, 226, 380, 233);
    Panel_GEN_Gas_Injectors = new QFrame(this);
    Panel_GEN_Gas_Injectors->setObjectName("Panel_GEN_Gas_Injectors");
    Panel_GEN_Gas_Injectors->setGeometry(388, 226, 382, 233);
    for (QFrame* p : {Panel_GEN_Petrol_Injectors, Panel_GEN_Gas_Injectors}) {
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        p->setAutoFillBackground(true);
    }

    // The lambda trend and the jets bar beside the value panels, above the averaging row. The
    // trend's frame shows only with a lambda sensor; the jets bar shows once a reply has drawn it
    // (below 1200 rpm, for an injector type with a range).
    Panel_GEN_Lambda_OSC = new QFrame(this);
    Panel_GEN_Lambda_OSC->setObjectName("Panel_GEN_Lambda_OSC");
    Panel_GEN_Lambda_OSC->setGeometry(560, 36, 210, 100);
    Panel_GEN_Lambda_OSC->setFrameShape(QFrame::Box);
    Panel_GEN_Lambda_OSC->setFrameShadow(QFrame::Raised);
    Image_GEN_Lambda = new widgets::Picture_View("Image_GEN_Lambda", Panel_GEN_Lambda_OSC);
    Image_GEN_Lambda->setGeometry(2, 2, 206, 96);
    Watch(Image_GEN_Lambda);
    Panel_GEN_Lambda_OSC->setVisible(configuration::state().Configuration.Liambda_Sensor != 0);

    Panel_GEN_Jets = new QFrame(this);
    Panel_GEN_Jets->setObjectName("Panel_GEN_Jets");
    Panel_GEN_Jets->setGeometry(560, 140, 210, 56);
    Panel_GEN_Jets->setFrameShape(QFrame::Box);
    Panel_GEN_Jets->setFrameShadow(QFrame::Raised);
    // Its caption along the top, the picture under it filling the rest (as the font reset lays it).
    Label_GEN_Jets = new QLabel(shell::Ui_Text_Or("Label_GEN_Jets", "Jets"), Panel_GEN_Jets);
    Label_GEN_Jets->setObjectName("Label_GEN_Jets");
    Label_GEN_Jets->setAlignment(Qt::AlignCenter);
    Label_GEN_Jets->setGeometry(1, 1, Panel_GEN_Jets->width() - 2, 16);
    Image_GEN_Jets = new widgets::Picture_View("Image_GEN_Jets", Panel_GEN_Jets);
    // The panel is 56 high and its caption 16, so the picture starts at 17 and is 56 - 16 - 2 = 38
    // high. That leaves one pixel free at the bottom for the frame.
    Image_GEN_Jets->setGeometry(1, Label_GEN_Jets->height() + 1, Label_GEN_Jets->width(),
                                Panel_GEN_Jets->height() - Label_GEN_Jets->height() - 2);
    Panel_GEN_Jets->hide();
    Build_Value_Panels();

    // The timers are children of the page, so the main window finds them by name.
    for (QTimer* t : {&Timer_Cut_Off, &Timer_Short_Pulse, &Timer_Led_Automat, &Timer_AVR_Blink})
        t->setParent(this);
    // The four timers are members as well as children. Members are destroyed before the QWidget
    // base deletes its children, and a QTimer leaves its parent's list as it goes, so none of them
    // is deleted twice.
    Timer_Cut_Off.setObjectName("Timer_Cut_Off");
    Timer_Cut_Off.setSingleShot(true);
    Timer_Cut_Off.setInterval(2000);
    connect(&Timer_Cut_Off, &QTimer::timeout, this, [this] { Timer_Cut_OffTimer(); });
    Timer_Cut_Off.start();
    // The live pass times fuel cut-off on firmware without the cut-off bit by this timer.
    comm::live_pass_settings().Timer_Cut_Off = &cut_off_view_;
    Timer_Short_Pulse.setObjectName("Timer_Short_Pulse");
    Timer_Short_Pulse.setInterval(10000);
    connect(&Timer_Short_Pulse, &QTimer::timeout, this, [this] { Timer_Short_PulseTimer(); });
    Timer_Led_Automat.setObjectName("Timer_Led_Automat");
    Timer_Led_Automat.setInterval(500);
    connect(&Timer_Led_Automat, &QTimer::timeout, this, [this] { Timer_Led_AutomatTimer(); });
    Timer_AVR_Blink.setObjectName("Timer_AVR_Blink");
    Timer_AVR_Blink.setInterval(250);
    connect(&Timer_AVR_Blink, &QTimer::timeout, this, [this] { Timer_AVR_BlinkTimer(); });

    // Comes last because it asks Button_GEN_Inject_Set for its state and goes through the gas
    // buttons, all of which must exist by then. With Sim_Checked set it returns at once, and the
    // buttons stay enabled as Qt made them.
    Enable_Gas_Fors_Buttons(false);
}

TabSheet_General::~TabSheet_General()
{
    // Set before anything else, so that an event arriving while the page is taken down finds the
    // flag and does not touch rows or buttons.
    Taken_Down_ = true;
    // The pointer is withdrawn only if it is still this page's own: another page may have put its
    // view there meanwhile, and that one must stay. Left in place, it would point into a destroyed
    // page.
    if (comm::live_pass_settings().Timer_Cut_Off == &cut_off_view_)
        comm::live_pass_settings().Timer_Cut_Off = nullptr;
}

// Sends the widget's events through eventFilter, which finds a press in the mouse map by object
// name. A widget watched without a name from that map gets no action.
void TabSheet_General::Watch(QWidget* w) { w->installEventFilter(this); }

// ---- value panels ----

void TabSheet_General::Build_Value_Panels()
{
    // A frame holding a caption and value boxes; each box is a sunken panel with its text centred.
    auto frame = [this](const char* name, QRect g) {
        auto* f = new QFrame(this);
        f->setObjectName(name);
        f->setGeometry(g);
        f->setFrameShape(QFrame::Panel);
        f->setFrameShadow(QFrame::Raised);
        return f;
    };
    auto caption = [this](QWidget* parent, const char* name, QRect g) {
        auto* l = new QLabel(shell::Ui_Text_Or(name, ""), parent);
        l->setObjectName(name);
        l->setGeometry(g);
        l->setAlignment(Qt::AlignCenter);
        Watch(l);
        return l;
    };
    auto value = [this](QWidget* parent, const char* name, QRect g) {
        auto* l = new widgets::Backdrop_Label(parent);
        l->setObjectName(name);
        l->setGeometry(g);
        l->setAlignment(Qt::AlignCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setProperty(widgets::Fit_Font_Property, true);
        Watch(l);
        Value_Panels.push_back(l);
        // Show_Live_Displays finds the box by this name, so the name must match the one in the
        // panel texts exactly. A text whose name has no box is passed over.
        Value_Panel_Keys[name] = l;
        return l;
    };
    // The engine speed, large, with the voltage and lambda under it.
    QFrame* rpm = frame("Panel_GEN_RPM_Panel", {4, 34, 232, 116});
    caption(rpm, "Label_GEN_RPM", {2, 1, 228, 20});
    value(rpm, "Panel_GEN_RPM", {2, 21, 228, 93});
    QFrame* voltage = frame("Panel_GEN_Voltage_Panel", {4, 152, 114, 46});
    caption(voltage, "Label_GEN_Voltage", {2, 1, 110, 14});
    value(voltage, "Panel_GEN_Power", {2, 15, 110, 30});
    Lambda_Frame = frame("Panel_GEN_Lambda_Panel", {122, 152, 114, 46});
    caption(Lambda_Frame, "Label_GEN_Lambda", {2, 1, 110, 14});
    value(Lambda_Frame, "Panel_GEN_Lambda", {2, 15, 110, 30});
    // Three pressures and three temperatures in two columns, a caption over each value.
    struct Column {
        const char* Frame;
        // Where the new frame's pointer is stored: the member that Show_Live_Displays later uses
        // to show or hide the column.
        QFrame** Kept;
        const char* Caption;
        int Left;
        // Three pairs from top to bottom: the caption's name first, the value box's name second.
        std::array<std::pair<const char*, const char*>, 3> Rows;
    };
    const Column columns[] = {
        {"Panel_GEN_Pressure_Panel", &Pressure_Frame, "Label_GEN_Pressure", 240,
         {{{"Label_GEN_PressVap", "Panel_GEN_PressVap"},
           {"Label_GEN_PressColl", "Panel_GEN_PressColl"},
           {"Label_GEN_PressDiff", "Panel_GEN_PressDiff"}}}},
        {"Panel_GEN_Temp_Panel", &Temp_Frame, "Label_GEN_Temp", 400,
         {{{"Label_GEN_TempVap", "Panel_GEN_TempVap"},
           {"Label_GEN_TempGas", "Panel_GEN_TempGas"},
           {"Label_GEN_TempInside", "Panel_GEN_TempInside"}}}},
    };
    for (const Column& c : columns) {
        QFrame* f = *c.Kept = frame(c.Frame, {c.Left, 34, 156, 164});
        caption(f, c.Caption, {2, 1, 152, 15});
        // The rows are 49 apart. The last one has its caption at 16 + 98 = 114 and its box from
        // 128 to 162, just inside the frame's height of 164, so a fourth row would not fit.
        for (int i = 0; i < 3; ++i) {
            caption(f, c.Rows[static_cast<size_t>(i)].first, {2, 16 + 49 * i, 152, 14});
            value(f, c.Rows[static_cast<size_t>(i)].second, {2, 30 + 49 * i, 152, 34});
        }
    }
    // The SL controller has only the vaporizer temperature: one large value over both columns.
    Temp_SL_Frame = frame("Panel_GEN_Temp_SL_Panel", {240, 34, 316, 164});
    caption(Temp_SL_Frame, "Label_GEN_Temp_SL", {2, 1, 312, 15});
    caption(Temp_SL_Frame, "Label_GEN_TempVap_SL", {2, 16, 312, 14});
    value(Temp_SL_Frame, "Panel_GEN_TempVap_SL", {2, 30, 312, 132});
    Temp_SL_Frame->hide();
    Lambda_Frame->setVisible(configuration::state().Configuration.Liambda_Sensor != 0);
}

QLabel* TabSheet_General::Value_Panel(const std::string& name) const
{
    const auto it = Value_Panel_Keys.find(name);
    return it == Value_Panel_Keys.end() ? nullptr : it->second;
}

// Works from one set of live values: texts first, then the frames that fit the controller model,
// then the injector rows. Texts and visibility are compared before they are set, so a reply that
// changes nothing leaves those widgets alone.
void TabSheet_General::Show_Live_Displays(const comm::Live_Values& v)
{
    const auto& cfg = configuration::state().Configuration;
    for (const Panel_Text& t : General_Panel_Texts(v, cfg.Liambda_Sensor != 0)) {
        const auto it = Value_Panel_Keys.find(std::string_view(t.Panel));
        if (it == Value_Panel_Keys.end())
            continue;
        const QString text = QString::fromStdString(t.Text);
        if (it->second->text() != text)
            it->second->setText(text);
    }
    // The SL controller's single temperature in place of the two columns.
    const bool sl = comm::view().SL_Model_Flag != 0;
    // The configuration can hide the temperature column. If it has no such control, the column
    // counts as shown.
    const bool temp_shown = !configuration::Has_Ctl("Panel_GEN_Temp_Panel") || configuration::Ctl("Panel_GEN_Temp_Panel").Visible;
    const std::pair<QFrame*, bool> frames[] = {{Pressure_Frame, !sl},
                                               {Temp_Frame, !sl && temp_shown},
                                               {Temp_SL_Frame, sl},
                                               {Lambda_Frame, cfg.Liambda_Sensor != 0}};
    // isVisibleTo is asked against the page, so the comparison also holds while the page is hidden
    // behind another tab.
    for (const auto& [f, shown] : frames)
        if (f->isVisibleTo(this) != shown)
            f->setVisible(shown);
    // The last argument is the answer from the call before, and the new answer is stored for the
    // next one. The decision so carries over from reply to reply, and storing must follow the
    // call.
    const bool preheating = Preheating_For(cfg.Inject_Num, comm::view().Work_State, v.Live_Gas_Time,
                                           v.Live_Gas_Times, comm::live_preheating());
    comm::set_live_preheating(preheating);
    Show_Inject_Values(v, preheating);
}

// Entry k belongs to button k + 1. An empty entry leaves its button as it is, while true or false
// puts it down or up. The states are copied to the block state once, after all the moves.
void TabSheet_General::Move_Gas_Buttons(const std::array<std::optional<bool>, 8>& moves)
{
    for (size_t k = 0; k < 8; ++k)
        if (moves[k])
            Set_Down(Button_Gas_Fors[k], *moves[k]);
    Sync_Button_States();
}

// Work_Gas alone counts as gas. In Work_Automat the rows therefore show petrol times in the same
// label as in Work_Petrol.
bool TabSheet_General::Gas_Work_State() const { return comm::view().Work_State == comm::Work_Gas; }

// Deletes the panels and gauges; the labels inside the panels are their children and go with them.
// Each row is then reset, so no pointer to a deleted widget remains, and rows that were never
// built hold nulls, which delete accepts.
void TabSheet_General::Free_Inject_Rows()
{
    for (Inject_Row& r : Rows) {
        for (QWidget* w : std::initializer_list<QWidget*>{r.Gas_Row_Panel, r.Gas_Row_Gauge, r.Preheat_Label,
                                                           r.Petrol_Row_Panel, r.Petrol_Gas_Row_Panel,
                                                           r.Petrol_Row_Gauge})
            delete w;
        r = Inject_Row{};
    }
    Inject_Row_Count = 0;
}

// Throws the rows away and makes new ones for the configured number of injectors. While the
// injector-set button is down it returns at once, because the panels are hidden then, and the old
// rows stay. Sizes are worked out from the petrol panel and used for both panels.
void TabSheet_General::Build_Inject_Panels()
{
    if (Button_GEN_Inject_Set->isChecked())
        return;
    QPalette pal = Panel_GEN_Gas_Injectors->palette();
    pal.setColor(QPalette::Window, QColor(0x00, 0xFF, 0x00));
    Panel_GEN_Gas_Injectors->setPalette(pal);
    pal = Panel_GEN_Petrol_Injectors->palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0x00));
    Panel_GEN_Petrol_Injectors->setPalette(pal);
    // The means shown outlive the rows (a resize builds them again): the petrol label of the fuel
    // not running keeps its last text, and the idle-run correction reads it.
    std::array<std::array<QString, 3>, 8> texts;
    for (size_t n = 0; n < Rows.size(); ++n)
        if (const Inject_Row& r = Rows[n]; r.Gas_Row_Label)
            texts[n] = {r.Gas_Row_Label->text(), r.Petrol_Row_Label->text(), r.Petrol_Gas_Row_Label->text()};
    Free_Inject_Rows();

    const int n_rows = Row_Count_For(configuration::state().Configuration.Inject_Num);
    int size = Row_Font_Size(n_rows);
    QWidget* top = window();
    // In a maximized window the size grows with the height: 20 becomes 40 in a window 853 high and
    // 49 in one 1066 high. Multiplying before dividing keeps the integer division from losing more
    // than the last fraction.
    if (top && top->isMaximized())
        size = size * 2 * top->height() / 853;
    const int width = Panel_GEN_Petrol_Injectors->width();
    Inject_Col_Width = width * 25 / 100;
    const int h = Panel_GEN_Petrol_Injectors->height();
    // Rows are 3 apart with about 5 kept free above and below. A panel 233 high with 4 rows gives
    // (233 - 10 - 9) / 4 = 53 per row, and the first top is (233 - 212 - 9) / 2 = 6, so what the
    // division leaves over is shared between top and bottom. The lower bound of 0 stops a very low
    // panel from giving negative heights.
    const int f = std::max(0, (h - 10 - 3 * (n_rows - 1)) / n_rows);
    const int t0 = (h - n_rows * f - 3 * (n_rows - 1)) / 2;
    Row_Height = f;
    Row_First_Top = t0;
    // The same width that Place_Inject_Row gives a petrol gauge: for a panel of 380 and columns of
    // 95 it is 380 - 32 - 190 = 158. Draw_Injection_Diagram spreads its whole time span over it.
    if (Button_GEN_Injection_Diagram->isChecked())
        Diagram_Width = width - 32 - 2 * Inject_Col_Width;
    // The size by the window's height alone may not leave room across a narrower window (4:3,
    // 5:4): the widest mean a row shows, "88.88", stays inside its box (the panel's frame is 1).
    QFont row_font = User_Font(size, true);
    const int room = Inject_Col_Width - 2;
    // Shrinks by 5 percent a step until the text fits; a column of 95 leaves room for 93. The
    // limit of 4 points ends the loop when the column is too narrow for any size to fit.
    while (row_font.pointSizeF() > 4 && QFontMetrics(row_font).horizontalAdvance(QStringLiteral("88.88")) > room)
        row_font.setPointSizeF(row_font.pointSizeF() * 0.95);
    for (int n = 1; n <= n_rows; ++n) {
        // Raised before the row is made, because Create_Inject_Row takes its font size from this
        // count. That font is provisional: row_font replaces it on the panels and labels below.
        ++Inject_Row_Count;
        Create_Inject_Row(n);
        // The labels get the row font of their own: a skin's style sheet stops them inheriting it.
        const Inject_Row& r = Rows[n - 1];
        const std::array<QString, 3>& kept = texts[size_t(n - 1)];
        // A row that had no forerunner gets empty texts here, and they stay so until values are
        // shown.
        r.Gas_Row_Label->setText(kept[0]);
        r.Petrol_Row_Label->setText(kept[1]);
        r.Petrol_Gas_Row_Label->setText(kept[2]);
        for (QWidget* w : std::initializer_list<QWidget*>{r.Gas_Row_Panel, r.Gas_Row_Label, r.Petrol_Row_Panel,
                                                           r.Petrol_Row_Label, r.Petrol_Gas_Row_Panel,
                                                           r.Petrol_Gas_Row_Label})
            w->setFont(row_font);
        Place_Inject_Row(n, t0 + (f + 3) * (n - 1), 8, Inject_Col_Width, f);
    }
    // Sent after the last row is placed, so a listener finds the new rows complete.
    Q_EMIT tools::tools_events().ADJ_Panel_Build_Asked();
}

// Makes the widgets of row n, counted from 1 to 8, without placing them. The row's earlier widgets
// must have been freed, as their pointers are overwritten. The number at the end of the label
// names matters: the mouse map recognises a row label by it.
void TabSheet_General::Create_Inject_Row(int n)
{
    Inject_Row& r = Rows[n - 1];
    const int points = Row_Font_Size(Inject_Row_Count);
    const calibration::CLB_Map& map = calibration::map_state().Map;
    const QString tag = QString::number(n);

    r.Gas_Row_Panel = Row_Panel(Panel_GEN_Gas_Injectors, points);
    r.Gas_Row_Panel->setObjectName("Gas_Row_Panel" + tag);
    r.Gas_Row_Label = Row_Label(r.Gas_Row_Panel, "Gas_Row_Label" + tag, Color_Gas_Gas);
    Watch(r.Gas_Row_Label);
    r.Gas_Row_Gauge = new Inject_Gauge(Panel_GEN_Gas_Injectors);
    r.Gas_Row_Gauge->setObjectName("Gas_Row_Gauge" + tag);
    r.Gas_Row_Gauge->Set_Max(map.CLB_Gas_Max);
    r.Gas_Row_Gauge->Set_Bar_Color(Slot(Color_Gas_ProgressBar));
    r.Gas_Row_Gauge->show();
    r.Preheat_Label = new QLabel(shell::Ui_Text_Or("Label_GEN_Preheating", "Pre-heating"), Panel_GEN_Gas_Injectors);
    r.Preheat_Label->setObjectName("Preheat_Label" + tag);
    r.Preheat_Label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    r.Preheat_Label->setFont(User_Font(8, false));
    // The label lies over the gas gauge, so without this it would catch the mouse presses meant
    // for the gauge.
    r.Preheat_Label->setAttribute(Qt::WA_TransparentForMouseEvents);
    r.Preheat_Label->hide();

    r.Petrol_Row_Panel = Row_Panel(Panel_GEN_Petrol_Injectors, points);
    r.Petrol_Row_Panel->setObjectName("Petrol_Row_Panel" + tag);
    r.Petrol_Row_Label = Row_Label(r.Petrol_Row_Panel, "Petrol_Row_Label" + tag, Color_Pet_Pet);
    Watch(r.Petrol_Row_Label);
    r.Petrol_Gas_Row_Panel = Row_Panel(Panel_GEN_Petrol_Injectors, points);
    r.Petrol_Gas_Row_Panel->setObjectName("Petrol_Gas_Row_Panel" + tag);
    r.Petrol_Gas_Row_Label = Row_Label(r.Petrol_Gas_Row_Panel, "Petrol_Gas_Row_Label" + tag, Color_Pet_Gas);
    r.Petrol_Row_Gauge = new Inject_Gauge(Panel_GEN_Petrol_Injectors);
    r.Petrol_Row_Gauge->setObjectName("Petrol_Row_Gauge" + tag);
    r.Petrol_Row_Gauge->Set_Max(map.CLB_Petrol_Max);
    r.Petrol_Row_Gauge->Set_Bar_Color(Slot(Color_Pet_ProgressBar));
    r.Petrol_Row_Gauge->show();
}

// With left 8 and w 95 the two petrol boxes start at 8 and 111, and the petrol gauge at 214 with a
// width of 380 - 214 - 8 = 158. On the gas side the gauge starts at 111 and is 382 - 111 - 8 = 263
// wide. The gauge offsets have the left margin of 8 worked into them, so another left value would
// need them changed too. The labels are fitted last, once their panels have their size.
void TabSheet_General::Place_Inject_Row(int n, int top, int left, int w, int f)
{
    Inject_Row& r = Rows[n - 1];
    r.Petrol_Row_Panel->setGeometry(left, top, w, f);
    r.Petrol_Gas_Row_Panel->setGeometry(left + w + 8, top, w, f);
    const int pg_left = 2 * w + 24;
    r.Petrol_Row_Gauge->setGeometry(pg_left, top, Panel_GEN_Petrol_Injectors->width() - pg_left - 8, f);
    r.Gas_Row_Panel->setGeometry(left, top, w, f);
    const int gg_left = w + 16;
    r.Gas_Row_Gauge->setGeometry(gg_left, top, Panel_GEN_Gas_Injectors->width() - gg_left - 8, f);
    r.Preheat_Label->setGeometry(gg_left, top, r.Gas_Row_Gauge->width() - 5, f);
    for (QFrame* p : {r.Petrol_Row_Panel, r.Petrol_Gas_Row_Panel, r.Gas_Row_Panel})
        if (auto* l = p->findChild<QLabel*>())
            l->setGeometry(p->contentsRect());
}

void TabSheet_General::Button_GEN_Injection_DiagramClick()
{
    // The flag goes to the live pass first, then the rows are built again. Going down, that sets
    // Diagram_Width; going up, it puts the gauges that the diagram had moved back in their column.
    comm::live_pass_settings().Injection_Diagram_Down = Button_GEN_Injection_Diagram->isChecked();
    Build_Inject_Panels();
}

// ---- live values ----

void TabSheet_General::Show_Inject_Values(const comm::Live_Values& v, bool preheating)
{
    const bool gas = Gas_Work_State();
    const int32_t gas_max = calibration::map_state().Map.CLB_Gas_Max;
    const bool diagram = Button_GEN_Injection_Diagram->isChecked();
    const QColor bar = Slot(preheating ? Color_Gas_PreHeating : Color_Gas_ProgressBar);
    for (int n = 0; n < Inject_Row_Count; ++n) {
        Inject_Row& r = Rows[n];
        r.Gas_Row_Gauge->Set_Bar_Color(bar);
        r.Preheat_Label->setVisible(preheating);
        const QString gas_text = QString::fromStdString(shell::Thousandths_To_Str(v.Avg_Gas_Times[n]));
        if (r.Gas_Row_Label->text() != gas_text)
            r.Gas_Row_Label->setText(gas_text);
        // The gauge follows the live time, while the label beside it shows the mean. Both come
        // from the same set of values.
        r.Gas_Row_Gauge->Set_Position(v.Live_Gas_Times[n]);
        const QString petrol_text = QString::fromStdString(shell::Thousandths_To_Str(v.Avg_Petrol_Times[n]));
        // On gas the petrol time goes to the second box, so the first keeps the last mean measured
        // off gas. The idle-run correction compares exactly these two texts; writing both boxes in
        // either state would destroy the pair.
        QLabel* petrol = gas ? r.Petrol_Gas_Row_Label : r.Petrol_Row_Label;
        if (petrol->text() != petrol_text)
            petrol->setText(petrol_text);
        // In the diagram the time is shown by the gauge's place and width, set in
        // Draw_Injection_Diagram, so its position no longer follows the petrol time.
        r.Petrol_Row_Gauge->Set_Position(diagram ? gas_max : v.Live_Petrol_Times[n]);
    }
}

void TabSheet_General::Draw_Injection_Diagram(const comm::Live_Values& v)
{
    // There is nothing to place without rows, and in the injector-set mode the panels are hidden.
    if (Button_GEN_Inject_Set->isChecked() || Inject_Row_Count == 0)
        return;
    const auto& t = v.Diagram_Timings;
    const auto& p = v.Diagram_Petrol_Times;
    // Entry 0 is the length of the whole span, not a start time. With 158 pixels and a span of
    // 31600 the scale is 0.005, so a petrol time of 4000 becomes 20 pixels. A span of 0 or less
    // gives scale 0, and the bars shrink to nothing instead of dividing by zero.
    Diagram_Scale = t[0] > 0 ? double(Diagram_Width) / double(t[0]) : 0.0;
    // Widths and places stay inside the petrol panel whatever the frame says.
    const int panel_w = Panel_GEN_Petrol_Injectors->width();
    auto span = [&](int32_t us) {
        // Clamped while still a double, because converting a value outside the range of int would
        // be undefined.
        const double x = std::trunc(double(us) * Diagram_Scale);
        return static_cast<int>(std::clamp(x, 0.0, double(panel_w)));
    };
    const int left1 = 2 * Inject_Col_Width + 24;
    for (int k = 0; k < Inject_Row_Count; ++k) {
        Inject_Gauge* g = Rows[k].Petrol_Row_Gauge;
        // The first bar starts at the gauge column, the others at their own time after it. With a
        // scale of 0.005 and a column at 214, a start of 7900 gives 39 pixels and a left edge of
        // 253; in a panel of 380 the bar may then be at most 127 wide.
        const int left = k == 0 ? left1 : std::min(panel_w, span(t[k]) + left1);
        const int width = std::min(span(p[k]), std::max(0, panel_w - left));
        g->setGeometry(left, g->y(), width, g->height());
    }
}

// ---- injector-set mode and gas buttons ----

void TabSheet_General::Sync_Button_States()
{
    // Copies the checked states of all eight buttons and of the injector-set button into the
    // shared block state. Move_Gas_Buttons, Set_Gas_Fors_Buttons, Update_Gas_Fors_All and
    // Apply_Inject_Set_Mode call it after their moves; without that the block state would keep the
    // old positions.
    comm::Block_State& b = comm::block_state();
    for (int k = 0; k < 8; ++k)
        b.Gas_Fors_Down[k] = Button_Gas_Fors[k]->isChecked() ? 1 : 0;
    b.Inject_Set_Down = Button_GEN_Inject_Set->isChecked() ? 1 : 0;
}

void TabSheet_General::Apply_Inject_Set_Mode()
{
    // Brings the page into line with the injector-set button and can be called again in the same
    // state. Down, it frees the gas buttons and lays a red panel over the place of the rows; up,
    // it lifts the gas buttons and removes that panel. The other pages, the mode button and the
    // averaging controls are open exactly while the button is up.
    const bool down = Button_GEN_Inject_Set->isChecked();
    if (down) {
        Enable_Gas_Fors_Buttons(true);
        // Made once per stay in the mode; a second call while the button is down finds it and
        // keeps it.
        if (!Inject_Set_Overlay) {
            const QRect pet = Panel_GEN_Petrol_Injectors->geometry();
            const QRect gas = Panel_GEN_Gas_Injectors->geometry();
            Inject_Set_Overlay = new QFrame(this);
            Inject_Set_Overlay->setObjectName("Inject_Set_Overlay");
            // Reaches from the petrol panel's left edge to the gas panel's right edge.
            // QRect::right is the last column inside, hence the + 1: 769 - 4 + 1 = 766 in the
            // designed layout.
            Inject_Set_Overlay->setGeometry(pet.left(), pet.top(), gas.right() - pet.left() + 1, pet.height());
            Inject_Set_Overlay->setAutoFillBackground(true);
            QPalette pal = Inject_Set_Overlay->palette();
            pal.setColor(QPalette::Window, Qt::red);
            Inject_Set_Overlay->setPalette(pal);
            auto* label = new QLabel(shell::Ui_Text_Or("Panel_GEN_Inject_Set", "Injection adjustment"), Inject_Set_Overlay);
            label->setObjectName("Label_GEN_Inject_Set");
            label->setAlignment(Qt::AlignCenter);
            label->setGeometry(Inject_Set_Overlay->rect());
            label->setFont(User_Font(18, true));
            if (!shell::Settings().Skin_On) {
                QPalette lp = label->palette();
                lp.setColor(QPalette::WindowText, Qt::white);
                label->setPalette(lp);
            }
            Inject_Set_Overlay->show();
        }
    } else {
        Set_Gas_Fors_Buttons(false);
        const bool running = shell::Status_Messages && (shell::Status_Messages->Status_Flags & 0x80);
        // The gas buttons stay enabled while the status flag 0x80 is set. Otherwise this call can
        // disable them, because the injector-set button is already up; Enable_Gas_Fors_Buttons
        // refuses to while it is down.
        if (!running)
            Enable_Gas_Fors_Buttons(false);
        delete Inject_Set_Overlay;
        Inject_Set_Overlay = nullptr;
    }
    const bool up = !down;
    // Starts at 1, so the page at index 0 is never locked. The General page must therefore stay
    // the first tab, or the user could not get back to the button that ends the mode.
    if (QTabWidget* tabs = Main_Tabs(this))
        for (int i = 1; i < tabs->count(); ++i)
            tabs->setTabEnabled(i, up);
    Button_WorkMode->setEnabled(up);
    if (QWidget* top = window())
        if (auto* input = top->findChild<QWidget*>(QStringLiteral("Button_Input")))
            input->setEnabled(up);
    for (QWidget* w : std::initializer_list<QWidget*>{Label_GEN_PETROL, Label_GEN_GAS, CheckBox_GEN_Averaging,
                                                      Label_GEN_Averaging, Edit_GEN_Averaging, UpDown_GEN_Averaging,
                                                      Button_GEN_Injection_Diagram, Panel_GEN_Gas_Injectors,
                                                      Panel_GEN_Petrol_Injectors, Button_GEN_Averaging_Petrol_Gas})
        w->setVisible(up);
    Sync_Button_States();
}

void TabSheet_General::Button_GEN_Inject_SetClick()
{
    // The mode is applied first, so the block state already holds the new button positions when
    // the job is requested. The release is asked for both on entering and on leaving the mode.
    Apply_Inject_Set_Mode();
    comm::Request_Job(comm::Comm_Request_Release_Injectors);
}

// Puts the common button down if at least one button in use is down, and returns that state. A
// button not in use does not count, even if it is checked. The common button moves without a
// signal, so its own handler, which would move all the others, does not run.
bool TabSheet_General::Update_Gas_Fors_All()
{
    const int n = configuration::state().Configuration.Inject_Num;
    bool down = false;
    for (int k = 0; k < 8; ++k)
        if (Gas_Button_In_Use(k, n) && Button_Gas_Fors[k]->isChecked())
            down = true;
    Set_Down(Button_Gas_Fors_All, down);
    Sync_Button_States();
    return down;
}

// Moves the common button and the buttons in use together, then copies the states once. It
// requests nothing from the controller: Button_Gas_Fors_AllClick does that itself, while the calls
// that merely reset the page need no job.
void TabSheet_General::Set_Gas_Fors_Buttons(bool down)
{
    const int n = configuration::state().Configuration.Inject_Num;
    Set_Down(Button_Gas_Fors_All, down);
    for (int k = 0; k < 8; ++k)
        if (Gas_Button_In_Use(k, n))
            Set_Down(Button_Gas_Fors[k], down);
    Sync_Button_States();
}

// Enabling opens only the buttons in use for the configured number of injectors. Disabling is
// refused while the injector-set button is down, since that mode works through these buttons. With
// Sim_Checked set neither direction changes anything.
void TabSheet_General::Enable_Gas_Fors_Buttons(bool on)
{
    if (comm::live_pass_settings().Sim_Checked)
        return;
    const int n = configuration::state().Configuration.Inject_Num;
    if (on) {
        Button_Gas_Fors_All->setEnabled(true);
        for (int k = 0; k < 8; ++k)
            Button_Gas_Fors[k]->setEnabled(Gas_Button_In_Use(k, n));
    } else if (!Button_GEN_Inject_Set->isChecked()) {
        Button_Gas_Fors_All->setEnabled(false);
        for (QPushButton* b : Button_Gas_Fors)
            b->setEnabled(false);
    }
}

void TabSheet_General::Button_Gas_Fors_AllClick()
{
    const comm::State& s = comm::view();
    if (!s.Link_Up_Flag)
        return;
    const bool down = Button_Gas_Fors_All->isChecked();
    // Before the request, so that the individual buttons and the block state already agree with
    // the common button when the job is asked for.
    Set_Gas_Fors_Buttons(down);
    comm::Request_Job(down ? comm::Comm_Request_Force_Injectors : comm::Comm_Request_Release_Injectors);
}

void TabSheet_General::Button_Gas_Fors1Click()
{
    const comm::State& s = comm::view();
    // Qt has toggled the clicked button by now. The call brings the common button and the block
    // state up to date first, and its answer decides the job: one button still down means force,
    // none means release.
    if (Update_Gas_Fors_All()) {
        if (s.Link_Up_Flag)
            comm::Request_Job(comm::Comm_Request_Force_Injectors);
    } else {
        comm::Request_Job(comm::Comm_Request_Release_Injectors);
    }
}

void TabSheet_General::Button_WorkModeClick()
{
    const comm::State& s = comm::view();
    if (s.Link_Up_Flag)
        comm::Request_Job(comm::Comm_Request_Work_Mode);
    // Steps the state within the program itself: petrol to automat, automat to gas, gas back to
    // petrol. Any other state stays as it is, but the signal is sent all the same. This does not
    // depend on the link flag tested above.
    if (comm::live_pass_settings().Sim_Checked) {
        work_mode_state().Work_State_Shown = 0;
        const uint8_t w = s.Work_State;
        if (w == comm::Work_Petrol)
            comm::Set_Work_State(comm::Work_Automat);
        else if (w == comm::Work_Automat)
            comm::Set_Work_State(comm::Work_Gas);
        else if (w == comm::Work_Gas)
            comm::Set_Work_State(comm::Work_Petrol);
        Q_EMIT monitoring_window_events().Work_State_Stepped();
    }
}

// ---- averaging ----

void TabSheet_General::CheckBox_GEN_AveragingClick()
{
    // Writes the choice to the settings and opens or locks the number box. Switching on restarts
    // all 16 sample stores, so the means do not mix in older samples; switching off leaves the
    // stores alone.
    const bool on = CheckBox_GEN_Averaging->isChecked();
    shell::Settings().GEN_Averaging = on ? 1 : 0;
    Edit_GEN_Averaging->setEnabled(on);
    UpDown_GEN_Averaging->setEnabled(on);
    if (on)
        comm::restart_live_samples(0, 16);
}

void TabSheet_General::Label_GEN_AveragingClick()
{
    // setChecked does not send clicked, so the check box's handler has to be called by hand. The
    // averaging button is then set to match, as all of these controls stand for the same setting.
    CheckBox_GEN_Averaging->setChecked(!CheckBox_GEN_Averaging->isChecked());
    CheckBox_GEN_AveragingClick();
    Set_Down(Button_GEN_Averaging_Petrol_Gas, CheckBox_GEN_Averaging->isChecked());
}

// Gives the focus to the page instead of the read-only box. The event filter also keeps the press
// from reaching the box.
void TabSheet_General::Edit_GEN_AveragingClick() { setFocus(); }

void TabSheet_General::UpDown_GEN_AveragingClick()
{
    const int n = UpDown_GEN_Averaging->value();
    shell::Settings().GEN_Averaging_Num = n;
    Edit_GEN_Averaging->setText(QString::number(n));
}

void TabSheet_General::Button_GEN_Averaging_Petrol_GasClick()
{
    CheckBox_GEN_Averaging->setChecked(Button_GEN_Averaging_Petrol_Gas->isChecked());
    CheckBox_GEN_AveragingClick();
    if (!CheckBox_GEN_Averaging->isChecked())
        Stop_Averaging_View();
}

// Locks the check box for the length of the petrol pass and switches averaging off, in the
// settings too, since the check box's handler is run. The end of the pass only unlocks the box
// here; averaging is not switched on again.
void TabSheet_General::Petrol_Pass_Averaging(bool petrol_pass)
{
    CheckBox_GEN_Averaging->setEnabled(!petrol_pass);
    if (!petrol_pass)
        return;
    if (CheckBox_GEN_Averaging->isChecked()) {
        CheckBox_GEN_Averaging->setChecked(false);
        CheckBox_GEN_AveragingClick();
    }
    Set_Down(Button_GEN_Averaging_Petrol_Gas, false);
    // Averaging is off: nothing may go on blinking for it.
    Stop_Averaging_View();
}

void TabSheet_General::Restart_Averaging()
{
    if (!CheckBox_GEN_Averaging->isChecked())
        return;
    // Stores 0 to 7 start over in any state, and 8 to 15 only on gas, so off gas the samples
    // gathered earlier on gas survive for the idle-run correction, which needs both sets.
    comm::restart_live_samples(0, 8);
    if (Gas_Work_State())
        comm::restart_live_samples(8, 8);
    Timer_AVR_Blink.start();
}

void TabSheet_General::Set_Label_Transparent(QLabel* label, bool transparent, uint32_t font)
{
    widgets::Paint_Text_Color(label, font);
    label->setAutoFillBackground(!transparent);
}

// One step of the blink. The timer repeats by itself, so it is stopped first and started again
// only while samples are still missing.
void TabSheet_General::Timer_AVR_BlinkTimer()
{
    Timer_AVR_Blink.stop();
    const bool gas = Gas_Work_State();
    // The configured count can change before the rows are built again, so the smaller of the two
    // numbers keeps the loop on rows that exist.
    const int rows = std::min<int>(Inject_Row_Count, Row_Count_For(configuration::state().Configuration.Inject_Num));
    for (int n = 0; n < rows; ++n) {
        QLabel* l = gas ? Rows[n].Petrol_Gas_Row_Label : Rows[n].Petrol_Row_Label;
        // The current fill is passed as the wish for transparency, which turns it round: a filled
        // label becomes transparent, a transparent one is filled.
        Set_Label_Transparent(l, l->autoFillBackground(), shell::Scheme_Color(gas ? Color_Pet_Gas : Color_Pet_Pet));
    }
    Button_GEN_Averaging_Petrol_Gas->setText(Button_GEN_Averaging_Petrol_Gas->text().isEmpty() ? "A" : "");
    const int32_t wanted = shell::Settings().GEN_Averaging_Num;
    // Store 0 decides for all rows. With 20 samples wanted, 19 bring another step and 20 end the
    // blink.
    if (comm::live_sample_count(0) < wanted)
        Timer_AVR_Blink.start();
    else
        Stop_Averaging_View();
}

// Puts the resting look back whichever half of the blink was showing. Both petrol labels of a row
// are cleared, because the fuel may have changed during the blink and left the other one filled.
void TabSheet_General::Stop_Averaging_View()
{
    Timer_AVR_Blink.stop();
    Button_GEN_Averaging_Petrol_Gas->setText("A");
    for (int n = 0; n < Inject_Row_Count; ++n) {
        Rows[n].Petrol_Row_Label->setAutoFillBackground(false);
        Rows[n].Petrol_Gas_Row_Label->setAutoFillBackground(false);
    }
}

// ---- idle-run correction ----

std::vector<std::string> TabSheet_General::Petrol_On_Gas_Texts() const
{
    std::vector<std::string> texts;
    // The list ends at the smaller of the rows built and the injectors configured, so with none
    // configured it is empty. Its entries are the label texts themselves, which serve here as the
    // store of the means.
    const int rows = std::min<int>(Inject_Row_Count, configuration::state().Configuration.Inject_Num);
    for (int n = 0; n < rows; ++n)
        texts.push_back(Rows[n].Petrol_Gas_Row_Label->text().toStdString());
    return texts;
}

std::vector<std::string> TabSheet_General::Petrol_On_Petrol_Texts() const
{
    std::vector<std::string> texts;
    const int rows = std::min<int>(Inject_Row_Count, configuration::state().Configuration.Inject_Num);
    for (int n = 0; n < rows; ++n)
        texts.push_back(Rows[n].Petrol_Row_Label->text().toStdString());
    return texts;
}

int32_t TabSheet_General::Idle_Correction_Difference() const
{
    // Both lists are read from the same rows with the same limit, so equal places mean the same
    // cylinder. The petrol times measured on gas go first.
    return calibration::Idle_Correction_Difference(Petrol_On_Gas_Texts(), Petrol_On_Petrol_Texts());
}

void TabSheet_General::Enable_Idle_Correction(bool on) { Button_GEN_Idle_Run_Correction->setEnabled(on); }

// Works out whether the correction can be offered. A call judges only the fuel now running; the
// flag of the other one stays from its own run, so the offer needs a full set of samples from
// both. It is held back while the averaging still blinks, and the map has the last word on the
// difference.
void TabSheet_General::Check_Idle_Correction_Ready()
{
    const int n = configuration::state().Configuration.Inject_Num;
    if (n <= 0) {
        if (Timer_AVR_Blink.isActive())
            Enable_Idle_Correction(false);
        return;
    }
    const int32_t wanted = shell::Settings().GEN_Averaging_Num;
    const int used = std::min(n, 8);
    const bool gas = Gas_Work_State();
    // One short store is enough to fail: with 20 wanted and four injectors, counts of 20, 20, 19
    // and 20 are not ready. On gas stores 8 to 15 are counted, otherwise 0 to 7.
    bool full = true;
    for (int k = 0; k < used; ++k)
        if (comm::live_sample_count(size_t((gas ? 8 : 0) + k)) < wanted)
            full = false;
    (gas ? Gas_Avg_Ready : Petrol_Avg_Ready) = full;
    // An offer made stands until it is taken or withdrawn elsewhere: the labels are not read back
    // at every reply for it.
    if (Petrol_Avg_Ready && Gas_Avg_Ready && !Timer_AVR_Blink.isActive() &&
        !Button_GEN_Idle_Run_Correction->isEnabled())
        if (calibration::Idle_Correction_Offered(calibration::map_state().Map, Idle_Correction_Difference()))
            Enable_Idle_Correction(true);
}

// Clears the means of the fuel not running: on gas, stores 0 to 7 and the first petrol label; off
// gas, stores 8 to 15 and the second. The labels must be reset along with the stores, since the
// next difference is read from them.
void TabSheet_General::Reset_Other_Averages()
{
    const bool gas = Gas_Work_State();
    comm::restart_live_samples(gas ? 0 : 8, 8);
    const int rows = std::min<int>(Inject_Row_Count, configuration::state().Configuration.Inject_Num);
    for (int n = 0; n < rows; ++n)
        (gas ? Rows[n].Petrol_Row_Label : Rows[n].Petrol_Gas_Row_Label)->setText("0.00");
}

void TabSheet_General::Apply_Idle_Correction()
{
    calibration::CLB_Map& map = calibration::map_state().Map;
    // Has to precede Reset_Other_Averages, which overwrites one half of the label texts from which
    // the difference is read.
    calibration::Move_Idle_Points(map, Idle_Correction_Difference());
    // With both flags down, a new offer needs full samples of each fuel again, taken with the
    // moved points.
    Petrol_Avg_Ready = false;
    Gas_Avg_Ready = false;
    Enable_Idle_Correction(false);
    Reset_Other_Averages();
    Restart_Averaging();
    // The slopes depend on the points moved above and must be ready before the map's write is
    // requested.
    calibration::Compute_Map_Slopes(map);
    comm::Request_Job(comm::Comm_Request_Write_Map);
}

void TabSheet_General::Button_GEN_Idle_Run_CorrectionClick()
{
    // A disabled button sends no click, but the handler can also be called directly. Without this
    // test such a call would move the map without an offer.
    if (!Button_GEN_Idle_Run_Correction->isEnabled())
        return;
    Apply_Idle_Correction();
    if (QTabWidget* tabs = Main_Tabs(this))
        tabs->setCurrentIndex(2);
    shell::Post_UI_Event(3, 3000);
}

// ---- timers ----

void TabSheet_General::Timer_Cut_OffTimer() { Timer_Cut_Off.stop(); }

void TabSheet_General::Timer_Short_PulseTimer()
{
    // The timer is not a single-shot one, so it is stopped here to run once per start. Ten seconds
    // after the start the message is taken off and, with sounds on, the latch of event 13 is
    // cleared.
    Timer_Short_Pulse.stop();
    shell::Remove_Status_Message(comm::Short_Pulse().Short_Pulse_Text);
    if (shell::Settings().Sound_ON)
        monitoring::Sound_Event_Table()[13].Latch = 0;
}

// The qualified name reaches the free function; without it the method would call itself.
void TabSheet_General::Timer_Led_AutomatTimer() { monitoring::Timer_Led_AutomatTimer(); }

// ---- the mouse map ----

TabSheet_General::Mouse_Target TabSheet_General::Value_Mouse_Target(const QString& control, Qt::MouseButton button)
{
    struct Entry {
        const char* prefix;
        int slot;  // 0: none
        int type;  // 0: none; -1: by the RPM rule; -2: by the work state
    };
    // A left press uses the slot, a right press the type, and 0 means that button does nothing.
    // Panel_GEN_TempVap gives slot 4 on the left and type 23 on the right, while
    // Panel_GEN_PressVap answers only to the left.
    static const Entry map[] = {
        {"Label_GEN_RPM", 1, -1},        {"Panel_GEN_RPM", 1, -1},         {"Petrol_Row_Label", 2, 5},
        {"Gas_Row_Label", 3, 27},        {"Label_GEN_PETROL", 2, 5},       {"Label_GEN_GAS", 3, 27},
        {"Label_GEN_TempVap", 4, 23},    {"Panel_GEN_TempVap", 4, 23},     {"Label_GEN_TempVap_SL", 4, 23},
        {"Panel_GEN_TempVap_SL", 4, 23}, {"Label_GEN_TempGas", 5, 22},
        {"Panel_GEN_TempGas", 5, 22},    {"Label_GEN_TempInside", 6, 0},   {"Panel_GEN_TempInside", 6, 0},
        {"Label_GEN_PressVap", 7, 0},    {"Panel_GEN_PressVap", 7, 0},     {"Label_GEN_PressColl", 8, 26},
        {"Panel_GEN_PressColl", 8, 26},  {"Label_GEN_PressDiff", 9, 21},   {"Panel_GEN_PressDiff", 9, 21},
        {"Label_GEN_Power", 10, 24},     {"Panel_GEN_Power", 10, 24},      {"Label_GEN_Lambda", 11, 10},
        {"Panel_GEN_Lambda", 11, 10},    {"Image_GEN_Lambda", 11, 10},     {"Label_GEN_Pressure", 0, 9},
        {"Panel_WorkMode", 0, -2},       {"Label_WorkMode", 0, -2},       {"Button_Gas_Fors_All", 0, 7},
    };
    const Entry* hit = nullptr;
    for (const Entry& e : map) {
        const QString p = QString::fromLatin1(e.prefix);
        // The row labels carry their cylinder after the name; the others match whole.
        const bool row = p.endsWith("Row_Label");
        // Petrol_Row_Label3 matches because the rest, "3", is a number above 0; the bare name
        // leaves an empty rest, which reads as 0 and fails. Whole matching keeps
        // Label_GEN_TempVap_SL from being taken for Label_GEN_TempVap.
        if (row ? control.startsWith(p) && control.mid(p.size()).toInt() > 0 : control == p) {
            hit = &e;
            break;
        }
    }
    if (!hit)
        return {};
    if (button == Qt::LeftButton)
        return {hit->slot, 0};
    if (button != Qt::RightButton)
        return {};
    int type = hit->type;
    if (type == -1) {
        const uint8_t last = configuration::state().MiniCFG_Type;
        // After 19 comes 20; after 20 comes 28 if the RPM map is enabled, otherwise 19; any other
        // last type gives 19. Repeated right presses can so walk through the views of the engine
        // speed.
        type = last == 19 ? 20 : (last == 20 && calibration::state().RPM_Map_Enabled ? 28 : 19);
    } else if (type == -2) {
        // On petrol and on gas these are the types that the petrol and the gas rows have in the
        // table above. An unlisted state gives 0, and nothing opens.
        switch (comm::view().Work_State) {
        case comm::Work_Petrol: type = 5; break;
        case comm::Work_Automat: type = 1; break;
        case comm::Work_Gas: type = 27; break;
        default: type = 0;
        }
    }
    return {0, std::max(type, 0)};
}

void TabSheet_General::Value_MouseDown(const QString& control, Qt::MouseButton button)
{
    // A target carries a slot or a type but not both, so one press leads to one action at most; a
    // control missing from the map gives neither.
    const Mouse_Target t = Value_Mouse_Target(control, button);
    if (t.Slot > 0)
        Show_Indicator(t.Slot);
    if (t.Type > 0)
        Q_EMIT tools::tools_events().MiniCFG_Asked(t.Type);
}

// Handles presses on the watched widgets. The averaging box and a left press on the averaging
// label are used up here; other presses are looked up in the mouse map and then passed on, so a
// button still gets its click.
bool TabSheet_General::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (watched == Edit_GEN_Averaging) {
            Edit_GEN_AveragingClick();
            return true;
        }
        if (watched == Label_GEN_Averaging && me->button() == Qt::LeftButton) {
            Label_GEN_AveragingClick();
            return true;
        }
        Value_MouseDown(watched->objectName(), me->button());
    }
    return QWidget::eventFilter(watched, event);
}

void TabSheet_General::Gas_Fors_Down(int cylinder)
{
    // The cylinder must be 1 to 8, as the index is not checked. The signals are blocked so that
    // the move is not taken for the user's.
    QPushButton* b = Button_Gas_Fors[size_t(cylinder - 1)];
    const QSignalBlocker block(b);
    b->setChecked(true);
}

void TabSheet_General::Show_Work_Label(const std::string& text, int back_slot, int font_slot)
{
    QLabel* label = Work_Mode_Label();
    // Work_Mode_Label can return null, and then there is nothing to paint.
    if (!label)
        return;
    label->setAutoFillBackground(true);
    label->setText(shell::Decode_Text(text));
    // Through the label's own sheet as well: under a skin the colour scheme put the last state's
    // colours there, and they would win over the palette until the next scheme.
    widgets::Paint_Status_Colors(label, shell::Scheme_Color(back_slot), shell::Scheme_Color(font_slot));
}

void TabSheet_General::Blink_Automat(bool on) { on ? Timer_Led_Automat.start() : Timer_Led_Automat.stop(); }

void TabSheet_General::Show_Lambda_Panels(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(Panel_GEN_Lambda_OSC), static_cast<QWidget*>(Lambda_Frame)})
        if (w)
            w->setVisible(on);
}
} // namespace monitoring
