/*
 * Builds the calibration page from code and runs its controls: the chart with its row of point
 * edits and buttons, the live values on the right, and the map and trace panels. Clicks go through
 * thin handlers to functions of the calibration namespace, or switch the panels here. The Map and
 * Trace buttons, the top-layer choice and the idling box copy their state into chart_state(), and
 * the map button also into comm::block_state(), so drawing and link need not ask the widgets.
 * Incoming live values take the other direction, through Show_CLB_Live_Values, which redraws the
 * chart and fills the value boxes. The map, trace and gas temperature panels lie on the same spot,
 * so a change to the Map or Trace switching must keep the others hidden.
 */
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/widgets/Window_Placement.h"

#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Page_Handlers.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/CLB_Chart_Edit.h"
#include "windows/widgets/Picture_View.h"
#include "windows/widgets/Widget_Factory.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace calibration {

using widgets::Bold;
using widgets::Button;
using widgets::Check;
using widgets::Label;
using widgets::Live_Value;
using widgets::Panel;
using widgets::Position_Edit;
using widgets::Set_Checked;

TabSheet_Calibration::TabSheet_Calibration(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Calibration");
    setFocusPolicy(Qt::StrongFocus);
    Edit_View_ = Show_Chart_Edit_On(*this);

    Image_CLB = new CLB_Chart(this);
    Image_CLB->setGeometry(4, 4, 500, 400);
    // The build calls must come before the state set-up below, which reads and sets widgets that
    // they create. Build_Chart_Row makes the grid and diagram boxes, Build_Map_Panel the radio
    // buttons.
    Build_Chart_Row();
    Build_Value_Panels();
    Build_Map_Panel();
    Build_Trace_Panel();

    // The page starts in the times view without trace or map view.
    Panel_Map->hide();
    // With both panels hidden, the gas temperature panel made in Build_Value_Panels is the one
    // left visible at their common place.
    Panel_Trace->hide();
    // The grid and diagram boxes have handlers on clicked, which Qt does not emit for a change
    // made by code. Loading the saved choices therefore does not write the settings back or redraw
    // the chart.
    Set_Checked(CheckBox_CLB_Grid, shell::Settings().CLB_View_Grid != 0);
    Set_Checked(CheckBox_CLB_Diagram, shell::Settings().CLB_Diagram != 0);
    // chart_state() lives outside the page, so it may still hold values from before. The toggled
    // connections do not fire for a button that simply starts in its default state, so the
    // starting values are written by hand.
    Chart_State& s = chart_state();
    s.Trace_Down = false;
    s.Map_View = false;
    // The first radio button was ticked before its toggled connection was made, so the choice has
    // not reached chart_state() yet and is read from the widget here.
    s.Top_Layer0 = RadioButton_MAP_TopLayer0->isChecked();
    s.Idling_Ticked = false;
    // The chart is drawn at the size of its place here.
    chart_place() = Image_CLB;
}

TabSheet_Calibration::~TabSheet_Calibration()
{
    // This runs in the destructor's body, while Edit_View_ still holds its object and the child
    // widgets still exist. Later, during member or base destruction, the pointer passed here would
    // no longer be valid.
    Chart_Edit_Page_Gone(Edit_View_.get());
}

// Layer 0 selects petrol and any other number selects gas, unlike Top_Layer_Button, which gives
// null for unknown layers. The change reaches chart_state() through toggled, but the chart is not
// redrawn, because that hangs on clicked.
void TabSheet_Calibration::Show_Top_Layer(int layer)
{
    (layer == 0 ? RadioButton_MAP_TopLayer0 : RadioButton_MAP_TopLayer1)->setChecked(true);
}

void TabSheet_Calibration::Show_Idling_Box(bool on)
{
    const QSignalBlocker block(CheckBox_CLB_Idling);
    CheckBox_CLB_Idling->setChecked(on);
}

// Switches the map view off from code along the same path as a click. If the view is already off,
// the whole off branch of CLB_Map_Toggle still runs, including the grid drawing.
void TabSheet_Calibration::Map_View_Off()
{
    {
        // The blocker silences the toggled connection. Nothing is lost, because CLB_Map_Toggle
        // writes the same two state flags itself. The inner braces end the block before that call.
        const QSignalBlocker block(Button_CLB_Mapa);
        Button_CLB_Mapa->setChecked(false);
    }
    CLB_Map_Toggle();
}

void TabSheet_Calibration::Build_Chart_Row()
{
    Label_CLB_Point_Num = new QLabel(this);
    Label_CLB_Point_Num->setObjectName("Label_CLB_Point_Num");
    Label_CLB_Point_Num->setGeometry(4, 410, 20, 20);
    Label_CLB_Point_Num->setAlignment(Qt::AlignCenter);
    Label_CLB_Point_Num->setFont(Bold(10));
    Edit_x_pos = Position_Edit(this, "Edit_x_pos", {26, 410, 46, 20});
    Edit_y_pos = Position_Edit(this, "Edit_y_pos", {74, 410, 46, 20});
    Label_CLB_Petrol_Point = Label(this, "Label_CLB_Petrol_Point", "Label_CLB_Petrol_Point", "Petrol", {124, 412, 40, 16});
    Edit_CLB_Petrol = Position_Edit(this, "Edit_CLB_Petrol", {166, 410, 46, 20});
    Label_CLB_Gas_Point = Label(this, "Label_CLB_Gas_Point", "Label_CLB_Gas_Point", "Gas", {216, 412, 30, 16});
    Edit_CLB_Gas = Position_Edit(this, "Edit_CLB_Gas", {248, 410, 46, 20});
    // The page filters the mouse presses of these edits: eventFilter swallows them and takes the
    // focus back.
    for (QLineEdit* e : {Edit_x_pos, Edit_y_pos, Edit_CLB_Petrol, Edit_CLB_Gas})
        e->installEventFilter(this);

    CheckBox_CLB_Grid = Check(this, "CheckBox_CLB_Grid", {300, 412, 16, 16});
    Label_CLB_Grid = Label(this, "Label_CLB_Grid", "Label_CLB_Grid", "Grid", {318, 412, 34, 16});
    CheckBox_CLB_Idling = Check(this, "CheckBox_CLB_Idling", {352, 412, 16, 16});
    Label_CLB_Idling = Label(this, "Label_CLB_Idling", "Label_CLB_Idling", "Idling", {370, 412, 44, 16});
    // Idling needs the controller: enabled with the link.
    CheckBox_CLB_Idling->setEnabled(false);
    // The label is disabled together with its box, because eventFilter asks the label, not the
    // box, whether a press may toggle idling. Code that enables one must enable the other.
    Label_CLB_Idling->setEnabled(false);
    Panel_CLB_Diagram = new QFrame(this);
    Panel_CLB_Diagram->setObjectName("Panel_CLB_Diagram");
    Panel_CLB_Diagram->setGeometry(414, 408, 92, 24);
    CheckBox_CLB_Diagram = Check(Panel_CLB_Diagram, "CheckBox_CLB_Diagram", {2, 4, 16, 16});
    Label_CLB_Diagram = Label(Panel_CLB_Diagram, "Label_CLB_Diagram", "CheckBox_CLB_Diagram", "Alternative", {20, 4, 72, 16});
    // These captions are widgets separate from their check boxes, so Qt does not pass a click on.
    // The event filter turns a press on the text into a toggle of the box.
    for (QLabel* l : {Label_CLB_Grid, Label_CLB_Idling, Label_CLB_Diagram})
        l->installEventFilter(this);
    // These three handlers use clicked, so they run for the user's action and not when code sets a
    // box. Code that wants the effect must call the handler too, as the Label_..._Click methods
    // do.
    connect(CheckBox_CLB_Grid, &QCheckBox::clicked, this, [this] { CheckBox_CLB_GridClick(); });
    connect(CheckBox_CLB_Diagram, &QCheckBox::clicked, this, [this] { CheckBox_CLB_DiagramClick(); });
    connect(CheckBox_CLB_Idling, &QCheckBox::clicked, this, [this] { CheckBox_CLB_IdlingClick(); });
    // The drawing follows the box however it is set.
    connect(CheckBox_CLB_Idling, &QCheckBox::toggled, this, [](bool on) { chart_state().Idling_Ticked = on; });

    Button_CLB_Default = Button(this, "Button_CLB_Default", "Button_CLB_Default", "Default", {4, 434, 69, 24});
    Button_CLB_Save = Button(this, "Button_CLB_Save", "Button_CLB_Save", "Save", {75, 434, 69, 24});
    Button_CLB_Load = Button(this, "Button_CLB_Load", "Button_CLB_Load", "Load", {146, 434, 69, 24});
    Button_CLB_Receiv = Button(this, "Button_CLB_Receiv", "Button_CLB_Receiv", "Receive", {217, 434, 69, 24});
    Button_CLB_Transmitt = Button(this, "Button_CLB_Transmitt", "Button_CLB_Transmitt", "Transmit", {288, 434, 69, 24});
    Button_CLB_Trace = Button(this, "Button_CLB_Trace", "Button_CLB_Trace", "Trace", {359, 434, 69, 24});
    Button_CLB_Mapa = Button(this, "Button_CLB_Mapa", "Button_CLB_Map", "Map", {430, 434, 74, 24});
    // Checkable buttons keep the on/off state of the two views. On a click Qt flips the state and
    // emits toggled before clicked, so the handlers already find the new value in isChecked() and
    // in chart_state().
    Button_CLB_Trace->setCheckable(true);
    Button_CLB_Mapa->setCheckable(true);
    Button_CLB_Receiv->setEnabled(false);
    Button_CLB_Transmitt->setEnabled(false);
    // QPushButton's clicked reports the left button. The filter is there to catch a right press,
    // which eventFilter passes to Button_CLB_MapaMouseDown.
    Button_CLB_Mapa->installEventFilter(this);
    connect(Button_CLB_Default, &QPushButton::clicked, this, [this] { Button_CLB_DefaultClick(); });
    connect(Button_CLB_Save, &QPushButton::clicked, this, [this] { Button_CLB_SaveClick(); });
    connect(Button_CLB_Load, &QPushButton::clicked, this, [this] { Button_CLB_LoadClick(); });
    connect(Button_CLB_Receiv, &QPushButton::clicked, this, [this] { Button_CLB_ReceivClick(); });
    connect(Button_CLB_Transmitt, &QPushButton::clicked, this, [this] { Button_CLB_TransmittClick(); });
    connect(Button_CLB_Trace, &QPushButton::clicked, this, [this] { Button_CLB_TraceClick(); });
    connect(Button_CLB_Mapa, &QPushButton::clicked, this, [this] { Button_CLB_MapaClick(); });
    // The link reads the map view from the button whoever sets it.
    connect(Button_CLB_Mapa, &QPushButton::toggled, this, [](bool on) {
        chart_state().Map_View = on;
        comm::block_state().Map_Button_Down = on;
    });
    connect(Button_CLB_Trace, &QPushButton::toggled, this, [](bool on) { chart_state().Trace_Down = on; });
}

void TabSheet_Calibration::Build_Value_Panels()
{
    // The values carry large fonts (the graphic font table): each box is as high as its number.
    constexpr int x = 508;
    constexpr int w = 264;
    constexpr int half = 130;
    Panel_CLB_RPM_Panel = Panel(this, "Panel_CLB_RPM_Panel", {x, 4, w, 56});
    Label_CLB_RPM = Label(Panel_CLB_RPM_Panel, "Label_CLB_RPM", "Label_CLB_RPM", "R.P.M.", {4, 4, 70, 48});
    Panel_CLB_RPM = Live_Value(Panel_CLB_RPM_Panel, "Panel_CLB_RPM", {76, 2, 184, 52}, 40);

    Panel_CLB_Gas_Panel = Panel(this, "Panel_CLB_Gas_Panel", {x, 62, half, 70});
    Label_CLB_Gas = Label(Panel_CLB_Gas_Panel, "Label_CLB_Gas", "Label_CLB_Gas", "Gas", {4, 2, 122, 16});
    Panel_CLB_Gas = Live_Value(Panel_CLB_Gas_Panel, "Panel_CLB_Gas", {2, 18, 126, 50}, 35);
    // The petrol box is aligned to the right edge of the column: it starts at 508 + 264 - 130 =
    // 642, while the gas box ends at 508 + 130 = 638. This leaves a gap of 4 between them.
    Panel_CLB_Petrol_Panel = Panel(this, "Panel_CLB_Petrol_Panel", {x + w - half, 62, half, 70});
    Label_CLB_Petrol = Label(Panel_CLB_Petrol_Panel, "Label_CLB_Petrol", "Label_CLB_Petrol", "Petrol", {4, 2, 122, 16});
    Panel_CLB_Petrol = Live_Value(Panel_CLB_Petrol_Panel, "Panel_CLB_Petrol", {2, 18, 126, 50}, 35);

    Panel_CLB_Lambda_Panel = Panel(this, "Panel_CLB_Lambda_Panel", {x, 136, w, 64});
    Label_CLB_Lambda = Label(Panel_CLB_Lambda_Panel, "Label_CLB_Lambda", "Label_CLB_Liambda", "Lambda sensor", {4, 2, 100, 16});
    Panel_CLB_Lambda = Live_Value(Panel_CLB_Lambda_Panel, "Panel_CLB_Lambda", {2, 18, 104, 44}, 30);
    Image_CLB_Lambda = new widgets::Picture_View("Image_CLB_Lambda", Panel_CLB_Lambda_Panel);
    Image_CLB_Lambda->setGeometry(110, 4, 150, 42);
    Label_CLB_Lean = Label(Panel_CLB_Lambda_Panel, "Label_CLB_Lean", "Label_CLB_Lean", "Lean", {110, 47, 75, 14});
    Label_CLB_Rich = Label(Panel_CLB_Lambda_Panel, "Label_CLB_Rich", "Label_CLB_Rich", "Rich", {185, 47, 75, 14});
    Label_CLB_Rich->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Shown only with a lambda sensor in the configuration.
    Panel_CLB_Lambda_Panel->setVisible(configuration::state().Configuration.Liambda_Sensor != 0);

    Panel_CLB_Pressure_Panel = Panel(this, "Panel_CLB_Pressure_Panel", {x, 204, w, 74});
    Label_CLB_Pressure = Label(Panel_CLB_Pressure_Panel, "Label_CLB_Pressure", "Label_CLB_Pressure", "Pressure", {4, 1, 256, 14});
    Label_CLB_Pressure->setAlignment(Qt::AlignCenter);
    Label_CLB_PressDiff = Label(Panel_CLB_Pressure_Panel, "Label_CLB_PressDiff", "Label_CLB_PressureDifferent",
                                "Differential pressure", {4, 15, 128, 14});
    Panel_CLB_PressDiff = Live_Value(Panel_CLB_Pressure_Panel, "Panel_CLB_PressDiff", {2, 29, 126, 43}, 30);
    Label_CLB_PressColl = Label(Panel_CLB_Pressure_Panel, "Label_CLB_PressColl", "Label_CLB_PressureCollector",
                                "Manifold pressure", {136, 15, 124, 14});
    Panel_CLB_PressColl = Live_Value(Panel_CLB_Pressure_Panel, "Panel_CLB_PressColl", {134, 29, 128, 43}, 30);

    Panel_CLB_TempVap_Panel = Panel(this, "Panel_CLB_TempVap_Panel", {x, 282, w, 58});
    Label_CLB_Temp = Label(Panel_CLB_TempVap_Panel, "Label_CLB_Temp", "Label_GEN_Temp", "Temperature", {4, 2, 126, 16});
    Label_CLB_TempVap = Label(Panel_CLB_TempVap_Panel, "Label_CLB_TempVap", "Label_GEN_TempVap", "Reducer", {4, 18, 126, 38});
    Label_CLB_TempVap->setWordWrap(true);
    Panel_CLB_TempVap = Live_Value(Panel_CLB_TempVap_Panel, "Panel_CLB_TempVap", {134, 6, 128, 46}, 30);

    // The gas temperature shares its place with the map view's and the trace's panels.
    Panel_CLB_TempGas_Panel = Panel(this, "Panel_CLB_TempGas_Panel", {x, 344, w, 58});
    Label_CLB_TempGas = Label(Panel_CLB_TempGas_Panel, "Label_CLB_TempGas", "Label_CLB_TempGas", "Gas temperature", {4, 4, 126, 48});
    Label_CLB_TempGas->setWordWrap(true);
    Panel_CLB_TempGas = Live_Value(Panel_CLB_TempGas_Panel, "Panel_CLB_TempGas", {134, 6, 128, 46}, 30);
}

void TabSheet_Calibration::Build_Map_Panel()
{
    // Same corner and width as the trace and gas temperature panels, but taller: it reaches down
    // to 344 + 114 = 458, level with the bottom of the button row at 434 + 24. CLB_Map_Toggle and
    // Button_CLB_TraceClick decide which of the three is seen.
    Panel_Map = Panel(this, "Panel_Map", {508, 344, 264, 114});
    GroupBox_MAP_Clear = new QGroupBox(Panel_Map);
    GroupBox_MAP_Clear->setObjectName("GroupBox_MAP_Clear");
    GroupBox_MAP_Clear->setGeometry(2, 2, 128, 50);
    Label_MAP_Clear = Label(GroupBox_MAP_Clear, "Label_MAP_Clear", "Label_MAP_Clear", "Clear", {6, 2, 116, 14});
    Button_MAP_Clear_Gas = Button(GroupBox_MAP_Clear, "Button_MAP_Clear_Gas", "Button_MAP_Clear_Gas", "Gas", {4, 20, 58, 24});
    Button_MAP_Clear_Petrol =
        Button(GroupBox_MAP_Clear, "Button_MAP_Clear_Petrol", "Button_MAP_Clear_Petrol", "Petrol", {66, 20, 58, 24});
    connect(Button_MAP_Clear_Gas, &QPushButton::clicked, this, [this] { Button_MAP_Clear_GasClick(); });
    connect(Button_MAP_Clear_Petrol, &QPushButton::clicked, this, [this] { Button_MAP_Clear_PetroClick(); });

    RadioGroup_MAP_TopLayer = new QGroupBox(Panel_Map);
    RadioGroup_MAP_TopLayer->setObjectName("RadioGroup_MAP_TopLayer");
    RadioGroup_MAP_TopLayer->setGeometry(134, 2, 128, 50);
    Label_MAP_Top = Label(RadioGroup_MAP_TopLayer, "Label_MAP_Top", "Label_MAP_Top", "Top layer", {6, 2, 116, 14});
    // Both radio buttons have the same parent, so Qt makes them exclude each other. That is why
    // one toggled connection, on button 0, is enough to follow the choice in both directions.
    RadioButton_MAP_TopLayer0 = new QRadioButton(shell::Ui_Text_Or("RadioGroup_MAP_TopLayer_Index0", "Petrol"), RadioGroup_MAP_TopLayer);
    RadioButton_MAP_TopLayer0->setObjectName("RadioButton_MAP_TopLayer0");
    RadioButton_MAP_TopLayer0->setGeometry(6, 22, 58, 20);
    RadioButton_MAP_TopLayer1 = new QRadioButton(shell::Ui_Text_Or("RadioGroup_MAP_TopLayer_Index1", "Gas"), RadioGroup_MAP_TopLayer);
    RadioButton_MAP_TopLayer1->setObjectName("RadioButton_MAP_TopLayer1");
    RadioButton_MAP_TopLayer1->setGeometry(66, 22, 58, 20);
    RadioButton_MAP_TopLayer0->setChecked(true);
    // Without a focus policy a click here leaves the keyboard focus where it was, so the page goes
    // on receiving the keys for the chart.
    for (QRadioButton* r : {RadioButton_MAP_TopLayer0, RadioButton_MAP_TopLayer1})
        r->setFocusPolicy(Qt::NoFocus);
    // The layers' order follows the choice however it is made; the user's choice shows at once.
    connect(RadioButton_MAP_TopLayer0, &QRadioButton::toggled, this, [](bool on) { chart_state().Top_Layer0 = on; });
    // Here both buttons need a connection, since clicked comes from the button that was pressed.
    // By then toggled has already updated Top_Layer0, so the chart is drawn with the new order.
    for (QRadioButton* r : {RadioButton_MAP_TopLayer0, RadioButton_MAP_TopLayer1})
        connect(r, &QRadioButton::clicked, this, [] { calibration::CLB_Draw_Chart(); });

    // The map control's two stages, ticked; enabled with its button while the map view shows.
    CheckBox_CLB_Map_Ctrl = Check(Panel_Map, "CheckBox_CLB_Map_Ctrl", {8, 60, 56, 18});
    CheckBox_CLB_Map_Ctrl->setText(QStringLiteral("1"));
    CheckBox_CLB_Map_Ctrl2 = Check(Panel_Map, "CheckBox_CLB_Map_Ctrl2", {68, 60, 56, 18});
    CheckBox_CLB_Map_Ctrl2->setText(QStringLiteral("2"));
    Button_CLB_Map_Ctrl = Button(Panel_Map, "Button_CLB_Map_Ctrl", "Button_CLB_Map_Ctrl", "To count", {134, 56, 128, 26});
    // The list type is spelled out because the pointers have different classes, check boxes and a
    // push button, and the compiler could not deduce a common type from the bare braces.
    for (QWidget* c : std::initializer_list<QWidget*>{CheckBox_CLB_Map_Ctrl, CheckBox_CLB_Map_Ctrl2, Button_CLB_Map_Ctrl})
        c->setEnabled(false);
    CheckBox_CLB_Map_Ctrl->setChecked(true);
    CheckBox_CLB_Map_Ctrl2->setChecked(true);
    connect(Button_CLB_Map_Ctrl, &QPushButton::clicked, this, [this] { Button_CLB_Map_CtrlClick(); });
}

void TabSheet_Calibration::Build_Trace_Panel()
{
    Panel_Trace = Panel(this, "Panel_Trace", {508, 344, 264, 64});
    Label_TRC_Inject = Label(Panel_Trace, "Label_TRC_Inject", "Label_TRC_Inject", "Injector", {8, 7, 90, 18});
    UpDown_TRC_Inject = new QSpinBox(Panel_Trace);
    UpDown_TRC_Inject->setObjectName("UpDown_TRC_Inject");
    UpDown_TRC_Inject->setGeometry(100, 4, 60, 24);
    // Injector numbers count from 1. The upper limit of 8 holds until Trace is clicked, when
    // Button_CLB_TraceClick replaces it with the configured number of injectors.
    UpDown_TRC_Inject->setRange(1, 8);
    UpDown_TRC_Inject->setValue(1);
    connect(UpDown_TRC_Inject, &QSpinBox::valueChanged, this, [](int n) { chart_state().Trace_Inject = n; });
    Button_TRC_Clear = Button(Panel_Trace, "Button_TRC_Clear", "Button_TRC_Clear", "Clear", {4, 34, 256, 26});
    connect(Button_TRC_Clear, &QPushButton::clicked, this, [this] { Button_TRC_ClearClick(); });
}

// Gives null for a layer other than 0 or 1, and the caller must check for it. Follow_Top_Layer
// uses this to ignore unknown layers.
QRadioButton* TabSheet_Calibration::Top_Layer_Button(int layer) const
{
    return layer == 0 ? RadioButton_MAP_TopLayer0 : layer == 1 ? RadioButton_MAP_TopLayer1 : nullptr;
}

// QTabWidget keeps its pages in an inner stack widget, so the tab widget is the page's grandparent
// and not its parent. A page that stands outside a tab widget counts as current.
bool TabSheet_Calibration::Is_Current_Page() const
{
    const QWidget* stack = parentWidget();
    const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    return !tabs || tabs->currentWidget() == this;
}

// Sees the mouse presses of the widgets that got the filter in Build_Chart_Row. Apart from the
// edits, a press is handled and then passed on, so the map button still works as a normal button.
bool TabSheet_Calibration::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A filter is called before the widget rejects input for being disabled, so a greyed-out
        // idling caption still delivers its press here. The isEnabled() test in its branch is what
        // stops it.
        if (watched == Label_CLB_Grid)
            Label_CLB_GridClick();
        else if (watched == Label_CLB_Idling && Label_CLB_Idling->isEnabled())
            Label_CLB_IdlingClick();
        else if (watched == Label_CLB_Diagram)
            Label_CLB_DiagramClick();
        else if (watched == Button_CLB_Mapa)
            Button_CLB_MapaMouseDown(mouse->button());
        else if (watched == Edit_x_pos || watched == Edit_y_pos || watched == Edit_CLB_Gas || watched == Edit_CLB_Petrol) {
            // Returning true ends the event here: the edit never sees the press and places no
            // cursor.
            Edit_x_posClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- handlers ----

void TabSheet_Calibration::Button_CLB_DefaultClick() { calibration::Button_CLB_DefaultClick(); }
// The calibration:: prefix is needed in these forwarders. Without it the name would find the
// member itself, and the call would recurse without end.
void TabSheet_Calibration::Button_CLB_SaveClick() { calibration::Button_CLB_SaveClick(); }
void TabSheet_Calibration::Button_CLB_LoadClick() { calibration::Button_CLB_LoadClick(); }
void TabSheet_Calibration::Button_CLB_ReceivClick() { calibration::Button_CLB_ReceivClick(); }
void TabSheet_Calibration::Button_CLB_TransmittClick() { calibration::Button_CLB_TransmittClick(); }

void TabSheet_Calibration::Button_CLB_MapaClick() { CLB_Map_Toggle(); }

// A right press leaves the map view as it is, since Qt buttons toggle on the left button. It just
// emits the request signal.
void TabSheet_Calibration::Button_CLB_MapaMouseDown(Qt::MouseButton button)
{
    if (button == Qt::RightButton)
        Q_EMIT tools::tools_events().MiniCFG_Asked(6);
}

// Brings panels, link and chart in line with the map button, whose state must be set before the
// call. It runs after a click and from Map_View_Off. The trace button is not touched, so the trace
// panel can come back when the map view ends.
void TabSheet_Calibration::CLB_Map_Toggle()
{
    const bool on = Button_CLB_Mapa->isChecked();
    const comm::State& link = comm::view();
    // For a click the toggled connection has already stored these flags. They are written again
    // for Map_View_Off, which blocks that signal.
    chart_state().Map_View = on;
    comm::block_state().Map_Button_Down = on;
    // Without this capability the three controls are left as they are, which is disabled from
    // Build_Map_Panel on.
    if (link.Cap_Map_Save)
        for (QWidget* c : std::initializer_list<QWidget*>{CheckBox_CLB_Map_Ctrl2, CheckBox_CLB_Map_Ctrl, Button_CLB_Map_Ctrl})
            c->setEnabled(on);
    comm::Set_Initial_Read(on);
    Panel_Map->setVisible(on);
    if (on) {
        Panel_Trace->hide();
        Panel_CLB_TempGas_Panel->hide();
        // The fuel in use goes on top: gas when the work state is Work_Gas, petrol in any other
        // state.
        const bool gas = link.Work_State == comm::Work_Gas;
        // Qt refuses to untick the checked button of an exclusive pair, so a setChecked(false) may
        // do nothing. The setChecked(true) of the pair makes the switch and unticks the other, so
        // the order of the two lines does not matter.
        RadioButton_MAP_TopLayer1->setChecked(gas);
        RadioButton_MAP_TopLayer0->setChecked(!gas);
        if (link.Link_Up_Flag)
            comm::Request_Job(comm::Comm_Request_Read_Map_Tables);
    } else {
        // Leaving the map view restores what it covered. With Trace still down its panel returns
        // and the gas temperature stays hidden; with Trace up the gas temperature returns.
        const bool trace = Button_CLB_Trace->isChecked();
        Panel_Trace->setVisible(trace);
        // The SL controller has no gas temperature to show.
        Panel_CLB_TempGas_Panel->setVisible(!trace && !link.SL_Model_Flag);
    }
    calibration::CLB_Draw_Grid();
    // With the link up the chart is redrawn by Show_CLB_Live_Values when values arrive. Without a
    // link no values come, so it must be drawn here.
    if (!link.Link_Up_Flag)
        calibration::CLB_Draw_Chart();
}

// Whichever of Map and Trace was clicked last owns the common place. Switching the trace on hides
// the map panel even though the map button stays down and the map view stays on; switching it off
// shows that panel again.
void TabSheet_Calibration::Button_CLB_TraceClick()
{
    const bool down = Button_CLB_Trace->isChecked();
    // An injector count of 0 would put the maximum below the minimum of 1, and QSpinBox would then
    // lower the minimum too. The floor keeps 1 selectable: a count of 4 gives 1 to 4, a count of 0
    // gives just 1.
    const int inject_num = std::max(1, configuration::state().Configuration.Inject_Num);
    UpDown_TRC_Inject->setMaximum(inject_num);
    // Each click on Trace, on or off, goes back to injector 1. If another one was selected,
    // valueChanged updates Trace_Inject before CLB_Trace_Switched is called.
    UpDown_TRC_Inject->setValue(1);
    Panel_Trace->setVisible(down);
    CLB_Trace_Switched(down);
    if (down) {
        Panel_CLB_TempGas_Panel->hide();
        Panel_Map->hide();
    } else {
        // With the map button down its panel returns. Otherwise the gas temperature does, except
        // on the SL controller, where the place stays empty.
        const bool map = Button_CLB_Mapa->isChecked();
        Panel_CLB_TempGas_Panel->setVisible(!map && !comm::view().SL_Model_Flag);
        Panel_Map->setVisible(map);
    }
}

void TabSheet_Calibration::Button_TRC_ClearClick() { CLB_Trace_Clear(); }

void TabSheet_Calibration::CheckBox_CLB_GridClick()
{
    shell::Settings().CLB_View_Grid = CheckBox_CLB_Grid->isChecked();
    calibration::CLB_Draw_Chart();
}

// setChecked does not emit clicked, so the handler is called by hand after the box is flipped. The
// diagram and idling captions work the same way.
void TabSheet_Calibration::Label_CLB_GridClick()
{
    CheckBox_CLB_Grid->setChecked(!CheckBox_CLB_Grid->isChecked());
    CheckBox_CLB_GridClick();
}

void TabSheet_Calibration::CheckBox_CLB_DiagramClick()
{
    shell::Settings().CLB_Diagram = CheckBox_CLB_Diagram->isChecked();
    CLB_Factor_View_Toggle();
}

void TabSheet_Calibration::Label_CLB_DiagramClick()
{
    CheckBox_CLB_Diagram->setChecked(!CheckBox_CLB_Diagram->isChecked());
    CheckBox_CLB_DiagramClick();
}

void TabSheet_Calibration::CheckBox_CLB_IdlingClick()
{
    calibration::CheckBox_CLB_IdlingClick();
}

void TabSheet_Calibration::Label_CLB_IdlingClick()
{
    // The flip emits toggled, so Idling_Ticked already has the new value when the handler below
    // runs.
    CheckBox_CLB_Idling->setChecked(!CheckBox_CLB_Idling->isChecked());
    CheckBox_CLB_IdlingClick();
}

// The edits only display: focus goes back to the page, where the keys act.
void TabSheet_Calibration::Edit_x_posClick() { setFocus(); }

void TabSheet_Calibration::Button_MAP_Clear_GasClick()
{
    calibration::Button_MAP_Clear_GasClick();
}

void TabSheet_Calibration::Button_MAP_Clear_PetroClick()
{
    calibration::Button_MAP_Clear_PetroClick();
}

void TabSheet_Calibration::Button_CLB_Map_CtrlClick() { CLB_Map_Control(); }

// Puts both stages back to their starting state. This also works while the boxes are disabled,
// since that blocks the user's input and not setChecked.
void TabSheet_Calibration::Tick_Map_Ctrl_Boxes()
{
    CheckBox_CLB_Map_Ctrl->setChecked(true);
    CheckBox_CLB_Map_Ctrl2->setChecked(true);
}

// Gives the measures from which MC_Box_Position places a message box. The label positions are
// relative to the top-level window. Within the page, the right edge of the R.P.M. caption is 508 +
// 4 + 70 = 582 and the petrol caption starts at 508 + 134 + 4 = 646.
MC_Page_Geometry TabSheet_Calibration::Map_Ctrl_Geometry() const
{
    MC_Page_Geometry g;
    const QWidget* form = window();
    const QPoint petrol = Label_CLB_Petrol->mapTo(form, QPoint(0, 0));
    const QPoint rpm = Label_CLB_RPM->mapTo(form, QPoint(Label_CLB_RPM->width(), 0));
    g.Petrol_Left = petrol.x();
    g.Petrol_Top = petrol.y();
    g.RPM_Right = rpm.x();
    // The screen position of the window's client area, without the title bar and frame. Added to
    // the positions above it gives screen coordinates.
    const QPoint origin = form->mapToGlobal(QPoint(0, 0));
    g.Window_X = origin.x();
    g.Window_Y = origin.y();
    return g;
}

// Shows the box and waits for the answer. The result is true for Yes alone: a warning has just an
// OK button and so returns false, and closing a question without an answer does too. A null page
// is allowed and gives the default geometry.
bool Run_Map_Control_Box(const TabSheet_Calibration* page, MC_Box box, const std::string& text)
{
    const MC_Point where = MC_Box_Position(page ? page->Map_Ctrl_Geometry() : MC_Page_Geometry{}, text);
    QMessageBox m(box == MC_Box::Warning ? QMessageBox::Warning : QMessageBox::Question, QApplication::applicationName(),
                  shell::Decode_Text(text),
                  box == MC_Box::Warning ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No);
    widgets::Place_Window(&m, {where.X, where.Y});
    // exec() runs its own event loop, so timers and link events go on while the box is open. The
    // page pointer is not used after this point.
    return m.exec() == QMessageBox::Yes;
}

// Called with a new set of values. It does not test whether the page is visible; Is_Current_Page
// answers that for a caller.
void TabSheet_Calibration::Show_CLB_Live_Values(const comm::Live_Values& v)
{
    calibration::CLB_Draw_Chart();
    auto show = [](QLabel* l, const std::string& text) { l->setText(QString::fromStdString(text)); };
    show(Panel_CLB_RPM, std::to_string(v.Live_RPM));
    show(Panel_CLB_Gas, shell::Thousandths_To_Str(v.Live_Gas_Time));
    show(Panel_CLB_Petrol, shell::Thousandths_To_Str(v.Live_Petrol_Time));
    show(Panel_CLB_TempGas, shell::Tenths_To_Str(v.Live_Temp_Gas));
    show(Panel_CLB_TempVap, shell::Tenths_To_Str(v.Live_Temp_Vap));
    show(Panel_CLB_PressDiff, shell::Hundredths_To_Str4(v.Live_Press_Diff));
    show(Panel_CLB_PressColl, shell::Hundredths_To_Str4(v.Live_Press_Coll));
    // Without a lambda sensor the panel is hidden, so its text is left alone.
    if (configuration::state().Configuration.Liambda_Sensor)
        show(Panel_CLB_Lambda, shell::Hundredths_To_Str3(v.Live_Lambda));
}

// Changes the top layer while the map view is on and is ignored otherwise, since switching the
// view on picks the layer from the work state anyway. It does not draw: toggled updates
// Top_Layer0, and the next drawing uses it.
void TabSheet_Calibration::Follow_Top_Layer(int layer)
{
    QAbstractButton* radio = Top_Layer_Button(layer);
    if (Button_CLB_Mapa && radio && Button_CLB_Mapa->isChecked())
        radio->setChecked(true);
}

// The constructor sets the visibility once from the configuration, so a later change of the sensor
// setting has to come through here. Show_CLB_Live_Values reads the configuration itself, so `on`
// should agree with it.
void TabSheet_Calibration::Show_Lambda_Panel(bool on)
{
    if (Panel_CLB_Lambda_Panel)
        Panel_CLB_Lambda_Panel->setVisible(on);
}
} // namespace calibration
