/*
 * Builds and runs the autocalibration page: sub-page 0 chooses or edits a script order with its
 * step times, sub-page 1 edits the adjustment's pause and stabilisation. User input goes from a
 * widget to its handler, which writes the shared settings and then has the progress worked out
 * again; the Show methods go the other way, from the settings to the widgets. Page_View sets the
 * page up for the current sub-page and must run after the sub-page changes, as the same pause and
 * stabilisation editors serve both. A run reports through the Tools_Events signals, which
 * Take_Run_Views connects to whichever page exists at that moment.
 */
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include "core/Color_Slots.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "tools/calibration/ADJ_Run.h"
#include "tools/calibration/ACB_Gauge.h"
#include "core/ACB_Orders.h"
#include "tools/calibration/ACB_Script.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Widget_Factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>

#include <algorithm>

namespace calibration {

using widgets::Button;
using widgets::Buddy;
using widgets::Group;
using widgets::Label;
using widgets::Set_Position;
using widgets::Up_Down;
using widgets::Value;

namespace {

// Colour slots of the prompt: background, then text.
constexpr int Color_MSG_Error_BG = 55;
// Each background slot is followed by its text colour: Set_Prompt_Colors reads the slot and the
// slot plus one, so 57 goes with 58 and 59 with 60. A background moved elsewhere has to take its
// text slot along.
constexpr int Color_MSG_Complete_BG = 57;
constexpr int Color_MSG_Info_BG = 59;

// The lambda pictures: a sensor swinging about its middle, or one that stays flat.
QPixmap Lambda_Picture(bool working, QSize size)
{
    QPixmap p(size);
    p.fill(Qt::black);
    QPainter g(&p);
    g.setPen(QColor(0, 96, 0));
    // The grid step is a quarter of the height, so the picture must be at least 4 pixels high for
    // the loop to advance. The 46-pixel pictures of this page get a step of 11 and lines at y =
    // 11, 22, 33 and 44.
    for (int y = size.height() / 4; y < size.height(); y += size.height() / 4)
        g.drawLine(0, y, size.width(), y);
    g.setPen(QPen(working ? QColor(0, 255, 0) : QColor(255, 64, 64), 2));
    const int mid = size.height() / 2;
    if (working) {
        QPoint last(0, mid);
        for (int x = 0; x < size.width(); x += 2) {
            // The phase flips every 12 pixels, which gives a full swing every 24. At a height of
            // 46 the middle is 23 and the swing 15: x from 0 to 10 lies at y = 38, x from 12 to 22
            // at y = 8, and the line from one level to the other forms the edge.
            const int phase = (x / 12) % 2;
            const QPoint next(x, phase ? mid - size.height() / 3 : mid + size.height() / 3);
            g.drawLine(last, next);
            last = next;
        }
    } else {
        // The flat trace lies on the low level of the swinging one, y = 38 at a height of 46, so
        // the two pictures can be compared directly.
        g.drawLine(0, mid + size.height() / 3, size.width(), mid + size.height() / 3);
    }
    return p;
}

// A label whose text is drawn smaller when it would not fit its box: the prompt keeps the
// program's font, yet a long text stays whole in the page's bottom row.
class Fit_Label : public QLabel {
public:
    // Says so to whoever measures its text against its font.
    explicit Fit_Label(QWidget* parent) : QLabel(parent) { setProperty("drovan_fits_text", true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        // With paintEvent replaced, the style sheet's background is no longer drawn by the base
        // class; the PE_Widget primitive draws it here.
        QStyleOption option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_Widget, &option, &g, this);
        if (autoFillBackground())
            g.fillRect(rect(), palette().color(QPalette::Window));
        const QRect box = contentsRect().adjusted(2, 0, -2, 0);
        const int flags = int(alignment()) | Qt::TextWordWrap;
        QFont f = font();
        // Tries the label's own size first and goes down one point at a time, stopping at the
        // first size whose wrapped text is no higher than the box. An 8-point font is tried at 8,
        // 7 and 6; if even 6 is too high, the text is drawn at 6 regardless. A font set in pixels
        // reports a point size of -1, so the loop is skipped and that font is used as it is.
        for (int size = std::max(f.pointSize(), 1); size > 5; --size) {
            f.setPointSize(size);
            if (QFontMetrics(f).boundingRect(box, flags, text()).height() <= box.height())
                break;
        }
        g.setFont(f);
        g.setPen(palette().color(QPalette::WindowText));
        g.drawText(box, flags, text());
    }
};

// An accepted order reaches the settings through this, so what is kept there is the form
// ACB_Stored_Order gives the text, not necessarily the label's own characters.
std::string Trimmed_Order(const std::string& text)
{
    return ACB_Stored_Order(text);
}

// Steps are numbered from 1 to 6 while the array starts at 0; a number outside the range is
// clamped, so 0 gives the first step and 9 the sixth. The result is a reference into the shared
// settings: assigning to it changes them at once.
shell::ACB_Step& Step(int s) { return shell::Settings().ACB_Steps[size_t(std::clamp(s, 1, 6) - 1)]; }

} // namespace

// Builds the page in an order that matters: the two sub-sheets first, then the controls on them,
// then the editors and run controls that lie on the page itself and so are shared by both
// sub-pages.
TabSheet_AutoCalibration::TabSheet_AutoCalibration(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_AutoCalibration");
    // The newest page registers itself as the current one. The destructor clears the entry only
    // when it still points to the page being destroyed, so a replacement built earlier stays
    // registered.
    acb_page() = this;

    PageControl_ACB = new QTabWidget(this);
    PageControl_ACB->setObjectName("PageControl_ACB");
    PageControl_ACB->setTabPosition(QTabWidget::West);
    PageControl_ACB->setGeometry(2, 2, 773, 458);
    TabSheet_ACB_AutoCalibr = new QWidget;
    TabSheet_ACB_AutoCalibr->setObjectName("TabSheet_ACB_AutoCalibr");
    TabSheet_ACB_Adjustment = new QWidget;
    TabSheet_ACB_Adjustment->setObjectName("TabSheet_ACB_Adjustment");
    PageControl_ACB->addTab(TabSheet_ACB_AutoCalibr, shell::Ui_Text_Or("TabSheet_ACB_AutoCalibration", "Autocalibration"));
    PageControl_ACB->addTab(TabSheet_ACB_Adjustment, shell::Ui_Text_Or("TabSheet_ACB_Adjustment", "Adjustment"));
    // Connected only after both tabs are added. Adding the first tab already makes it current, and
    // PageControl_ACBChange would then reach through Page_View for controls that have not been
    // built yet.
    connect(PageControl_ACB, &QTabWidget::currentChanged, this, [this](int index) {
        Q_EMIT Sub_Page_Changed(index);
        PageControl_ACBChange();
    });

    Build_Options(TabSheet_ACB_AutoCalibr);
    Build_Script_Editor(TabSheet_ACB_AutoCalibr);
    Build_Live_Panels(TabSheet_ACB_AutoCalibr);
    // The editor covers the gas, speed and lambda boxes while it is open.
    Panel_ACB_Script->setAutoFillBackground(true);
    // Siblings created later are stacked above earlier ones, and the live panels were created
    // after the editor, so it has to be raised to lie over them.
    Panel_ACB_Script->raise();
    Build_Step_Editors();
    Build_Run_Controls();
    // Needs the widgets of Build_Step_Editors. Called here, with sub-page 0 current, it gives the
    // settings box its full three-row layout.
    Place_Step_Editors();

    // A cover for the whole page, hidden until Show_Panel gives it the page's size and raises it.
    Panel_ACB = new QLabel(this);
    Panel_ACB->setObjectName("Panel_ACB");
    Panel_ACB->setAlignment(Qt::AlignCenter);
    Panel_ACB->setWordWrap(true);
    Panel_ACB->setFrameShape(QFrame::Panel);
    Panel_ACB->setFrameShadow(QFrame::Raised);
    Panel_ACB->setAutoFillBackground(true);
    QFont big = Panel_ACB->font();
    big.setPointSize(16);
    big.setBold(true);
    Panel_ACB->setFont(big);
    Panel_ACB->setText(shell::Ui_Text_Or("ACB_TabSheet_Panel", "Only for sequential or non-sequential injection."));
    Panel_ACB->hide();

    // Started by a run's ACB_View_Timer_Started event. Two seconds later it fires once, and
    // Timer_ACB_ViewTimer turns the main window back to the page stored in ACB_Page_Return.
    Timer_ACB_View.setObjectName("Timer_ACB_View");
    Timer_ACB_View.setInterval(2000);
    Timer_ACB_View.setSingleShot(true);
    connect(&Timer_ACB_View, &QTimer::timeout, this, [this] { Timer_ACB_ViewTimer(); });
}

// Connects the run's events to the page and hands the connections to the caller. They have no
// context object, so destroying a page does not end them; they last until the caller disconnects
// them or the sender goes. The same connections can therefore serve a page that is destroyed and
// built again.
std::vector<QMetaObject::Connection> TabSheet_AutoCalibration::Take_Run_Views(std::function<TabSheet_AutoCalibration*()> page)
{
    using tools::Tools_Events;
    Tools_Events& e = tools::tools_events();
    // Each receiver runs on the page found when it runs.
    const auto on_page = [page = std::move(page)](auto show) {
        // Each receiver holds its own copy of the lookup. An empty function or a null page drops
        // the event, so a run can go on reporting while no page exists.
        return [page, show](auto&&... args) {
            if (TabSheet_AutoCalibration* p = page ? page() : nullptr)
                show(*p, args...);
        };
    };
    return {
        QObject::connect(&e, &Tools_Events::ACB_Gauge_Changed, on_page([](TabSheet_AutoCalibration& p) { p.Show_Gauge(); })),
        QObject::connect(&e, &Tools_Events::ACB_Prompt_Shown,
                         on_page([](TabSheet_AutoCalibration& p, const std::string& text) { p.Show_Prompt(text); })),
        QObject::connect(&e, &Tools_Events::ACB_Prompt_Colors_Set,
                         on_page([](TabSheet_AutoCalibration& p, ACB_Prompt_Colors c) { p.Set_Prompt_Colors(c); })),
        QObject::connect(&e, &Tools_Events::ACB_Start_Button_Set, on_page([](TabSheet_AutoCalibration& p, bool down) {
                             // The button only mirrors the run's state here, so its toggled signal
                             // is held back. The click handler hangs on clicked, which setChecked
                             // does not send in any case.
                             const QSignalBlocker block(p.Button_ACB_StartStop);
                             p.Button_ACB_StartStop->setChecked(down);
                         })),
        QObject::connect(&e, &Tools_Events::ACB_Start_Caption_Set,
                         on_page([](TabSheet_AutoCalibration& p, const std::string& key) {
                             p.Button_ACB_StartStop->setText(shell::Decode_Text(shell::Translate(key)));
                         })),
        QObject::connect(&e, &Tools_Events::ACB_Controls_Enabled,
                         on_page([](TabSheet_AutoCalibration& p, bool on) { p.ACB_Enable_Controls(on); })),
        QObject::connect(&e, &Tools_Events::ACB_Script_Editor_Enabled,
                         on_page([](TabSheet_AutoCalibration& p, bool on) { p.ACB_Enable_Script_Editor(on); })),
        QObject::connect(&e, &Tools_Events::ACB_View_Timer_Started,
                         on_page([](TabSheet_AutoCalibration& p) { p.Timer_ACB_View.start(); })),
        QObject::connect(&e, &Tools_Events::ACB_Sample_Texts_Shown,
                         on_page([](TabSheet_AutoCalibration& p, const std::string& petrol, const std::string& gas) {
                             // Both averages arrive as finished texts and are shown unchanged;
                             // Prepare_Progress puts them back to 0.0.
                             p.Panel_ACB_Pet_Pet->setText(QString::fromStdString(petrol));
                             p.Panel_ACB_Pet_Gas->setText(QString::fromStdString(gas));
                         })),
    };
}

TabSheet_AutoCalibration::~TabSheet_AutoCalibration()
{
    if (acb_page() == this)
        acb_page() = nullptr;
}

// The check boxes and radio buttons are made 20 pixels wide without text, and each caption is a
// label of its own beside them. A click on a caption therefore does not reach the button by
// itself; the event filter installed at the end passes it on.
void TabSheet_AutoCalibration::Build_Options(QWidget* sheet)
{
    Label_ACB_Script_Mode = Label(sheet, "Label_ACB_Script_Mode", "Label_ACB_Script_Mode", "Script mode", {8, 10, 120, 22});
    ComboBox_ACB_Script = new QComboBox(sheet);
    ComboBox_ACB_Script->setObjectName("ComboBox_ACB_Script");
    ComboBox_ACB_Script->setGeometry(132, 8, 240, 26);
    ComboBox_ACB_Script->setFocusPolicy(Qt::NoFocus);
    // The activated signal comes from a user's choice only, so filling the list or selecting an
    // item from code does not start ComboBox_ACB_ScriptClick.
    connect(ComboBox_ACB_Script, &QComboBox::activated, this, [this](int item) { ComboBox_ACB_ScriptClick(item); });

    CheckBox_ACB_Animate = new QCheckBox(sheet);
    CheckBox_ACB_Animate->setObjectName("CheckBox_ACB_Animate");
    CheckBox_ACB_Animate->setGeometry(8, 42, 20, 22);
    connect(CheckBox_ACB_Animate, &QCheckBox::clicked, this, [this] { CheckBox_ACB_AnimateClick(); });
    Label_ACB_Animate = Label(sheet, "Label_ACB_Animate", "CheckBox_ACB_Animate", "Animate", {30, 42, 220, 22});
    CheckBox_ACB_Default_CLB = new QCheckBox(sheet);
    CheckBox_ACB_Default_CLB->setObjectName("CheckBox_ACB_Default_CLB");
    CheckBox_ACB_Default_CLB->setGeometry(8, 66, 20, 22);
    connect(CheckBox_ACB_Default_CLB, &QCheckBox::clicked, this, [this] { CheckBox_ACB_Default_CLBClick(); });
    Label_ACB_Default_CLB =
        Label(sheet, "Label_ACB_Default_CLB", "CheckBox_ACB_Default_CLB", "Default calibration", {30, 66, 260, 22});

    GroupBox_Lambda_function =
        Group(sheet, "GroupBox_Lambda_function", "GroupBox_Lambda_function", "Lambda sensor function", {8, 94, 496, 92});
    RadioButton_ACB_Lambda = new QRadioButton(GroupBox_Lambda_function);
    RadioButton_ACB_Lambda->setObjectName("RadioButton_ACB_Lambda");
    RadioButton_ACB_Lambda->setGeometry(10, 26, 20, 22);
    connect(RadioButton_ACB_Lambda, &QRadioButton::clicked, this, [this] { RadioButton_ACB_LambdaClick(); });
    Label_ACB_with_Lambda = Label(GroupBox_Lambda_function, "Label_ACB_with_Lambda", "Label_ACB_with_Lambda",
                                  "with lambda sensor", {32, 26, 200, 22});
    RadioButton_ACB_not_Lambda = new QRadioButton(GroupBox_Lambda_function);
    RadioButton_ACB_not_Lambda->setObjectName("RadioButton_ACB_not_Lambda");
    RadioButton_ACB_not_Lambda->setGeometry(10, 54, 20, 22);
    connect(RadioButton_ACB_not_Lambda, &QRadioButton::clicked, this, [this] { RadioButton_ACB_not_LambdaClick(); });
    Label_ACB_not_Lambda = Label(GroupBox_Lambda_function, "Label_ACB_not_Lambda", "Label_ACB_not_Lambda",
                                 "without lambda sensor", {32, 54, 200, 22});
    Label_ACB_Lambda_Diagram = Label(GroupBox_Lambda_function, "Label_ACB_Lambda_Diagram", "Label_ACB_Lambda_Diagram",
                                     "Lambda diagram", {250, 18, 236, 18});
    Label_ACB_Lambda_Diagram->setAlignment(Qt::AlignCenter);
    Image_ACB_Lambda_Normal = new QLabel(GroupBox_Lambda_function);
    Image_ACB_Lambda_Normal->setObjectName("Image_ACB_Lambda_Normal");
    Image_ACB_Lambda_Normal->setGeometry(250, 38, 236, 46);
    Image_ACB_Lambda_Normal->setPixmap(Lambda_Picture(true, Image_ACB_Lambda_Normal->size()));
    // Lies in exactly the same place as the normal picture. One of the two has to be hidden at a
    // time, which Set_Lambda and Show_Settings see to.
    Image_ACB_not_Lambda = new QLabel(GroupBox_Lambda_function);
    Image_ACB_not_Lambda->setObjectName("Image_ACB_not_Lambda");
    Image_ACB_not_Lambda->setGeometry(250, 38, 236, 46);
    Image_ACB_not_Lambda->setPixmap(Lambda_Picture(false, Image_ACB_not_Lambda->size()));
    Image_ACB_not_Lambda->hide();

    for (QLabel* l : {Label_ACB_Animate, Label_ACB_Default_CLB, Label_ACB_with_Lambda, Label_ACB_not_Lambda})
        l->installEventFilter(this);
}

// Everything here is a child of Panel_ACB_Script, so showing or hiding that panel opens or closes
// the whole editor. It starts hidden and Button_ACB_ScriptClick shows it.
void TabSheet_AutoCalibration::Build_Script_Editor(QWidget* sheet)
{
    Panel_ACB_Script = new QFrame(sheet);
    Panel_ACB_Script->setObjectName("Panel_ACB_Script");
    Panel_ACB_Script->setGeometry(8, 192, 496, 160);
    Panel_ACB_Script->setFrameShape(QFrame::Panel);
    Panel_ACB_Script->setFrameShadow(QFrame::Raised);
    QWidget* p = Panel_ACB_Script;
    Label_ACB_SCR_Type_Name = Label(p, "Label_ACB_SCR_Type_Name", "Label_ACB_Script_Mode", "Script mode :", {6, 4, 136, 24});
    Label_ACB_SCR_Type = Label(p, "Label_ACB_SCR_Type", "", "", {144, 4, 150, 24});
    Label_ACB_SCR_Order_Name = Label(p, "Label_ACB_SCR_Order_Name", "Label_ACB_Script", "Script :", {298, 4, 80, 24});
    Label_ACB_SCR_Order = Label(p, "Label_ACB_SCR_Order", "", "", {380, 4, 112, 24});

    Label_ACB_SCR = new QLabel(p);
    Label_ACB_SCR->setObjectName("Label_ACB_SCR");
    Label_ACB_SCR->setGeometry(6, 30, 140, 28);
    Label_ACB_SCR->setFrameShape(QFrame::Panel);
    Label_ACB_SCR->setFrameShadow(QFrame::Sunken);
    Label_ACB_SCR->setAlignment(Qt::AlignCenter);
    QFont bold = Label_ACB_SCR->font();
    bold.setPointSize(12);
    bold.setBold(true);
    Label_ACB_SCR->setFont(bold);
    Button_ACB_SCR_Default = Button(p, "Button_ACB_SCR_Default", "Button_ACB_SCR_Default", "Default", {6, 60, 140, 24});
    connect(Button_ACB_SCR_Default, &QPushButton::clicked, this, [this] { Button_ACB_SCR_DefaultClick(); });

    GroupBox_ACB_SCR_Inject = Group(p, "GroupBox_ACB_SCR_Inject", "GroupBox_ACB_SCR_Inject", "Injectors", {152, 26, 92, 58});
    Edit_ACB_SCR_Inject = Buddy(GroupBox_ACB_SCR_Inject, "Edit_ACB_SCR_Inject", {8, 24, 40, 24});
    UpDown_ACB_SCR_Inject = Up_Down(GroupBox_ACB_SCR_Inject, "UpDown_ACB_SCR_Inject", {48, 24, 20, 24}, 1, 6, 1, 1);
    // The spin box gets its starting value before its signal is connected, so the first text has
    // to be set by hand. Later changes write the text in the handler below.
    Edit_ACB_SCR_Inject->setText(QStringLiteral("1"));
    connect(UpDown_ACB_SCR_Inject, &QSpinBox::valueChanged, this, [this](int v) {
        Edit_ACB_SCR_Inject->setText(QString::number(v));
        Edit_ACB_SCR_InjectChange();
    });

    GroupBox_ACB_SCR_Add = Group(p, "GroupBox_ACB_SCR_Add", "GroupBox_ACB_SCR_Add", "Add", {250, 26, 116, 58});
    Button_ACB_SCR_Add_Symbol =
        Button(GroupBox_ACB_SCR_Add, "Button_ACB_SCR_Add_Symbol", "Button_ACB_SCR_Add_Symbol", "Add", {6, 24, 64, 26});
    Button_ACB_SCR_Add_plius =
        Button(GroupBox_ACB_SCR_Add, "Button_ACB_SCR_Add_plius", "Button_ACB_SCR_Add_Plius", "+", {74, 24, 36, 26});
    connect(Button_ACB_SCR_Add_Symbol, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Add_SymbolClick(); });
    connect(Button_ACB_SCR_Add_plius, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Add_pliusClick(); });

    GroupBox_ACB_SCR_Clear = Group(p, "GroupBox_ACB_SCR_Clear", "GroupBox_ACB_SCR_Clear", "Clear", {372, 26, 118, 58});
    Button_ACB_SCR_Clear_Symbol = Button(GroupBox_ACB_SCR_Clear, "Button_ACB_SCR_Clear_Symbol",
                                         "Button_ACB_SCR_Clear_Symbol", "Last", {6, 24, 52, 26});
    Button_ACB_SCR_Clear_All =
        Button(GroupBox_ACB_SCR_Clear, "Button_ACB_SCR_Clear_All", "Button_ACB_SCR_Clear_All", "All", {60, 24, 52, 26});
    connect(Button_ACB_SCR_Clear_Symbol, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Clear_SymbolClick(); });
    connect(Button_ACB_SCR_Clear_All, &QPushButton::clicked, this, [this] { Button_ACB_SCR_Clear_AllClick(); });

    for (int s = 0; s < 6; ++s) {
        const std::string n = std::to_string(s + 1);
        // Six columns, 81 pixels apart and 78 wide: step 1 starts at x = 6 and step 6 at 411,
        // ending at 489 inside the 496-pixel panel. Object names count from 1, the arrays from 0.
        const int x = 6 + 81 * s;
        auto* l = new QLabel(QStringLiteral("%1 %2").arg(s + 1).arg(shell::Ui_Text_Or("Label_ACB_SCR_Step", "Step")), p);
        l->setObjectName(QString::fromStdString("Label_ACB_SCR_Step" + n));
        l->setGeometry(x, 94, 78, 18);
        l->setAlignment(Qt::AlignCenter);
        Label_ACB_SCR_Step[size_t(s)] = l;
        auto* b = new QPushButton(p);
        b->setObjectName(QString::fromStdString("Button_ACB_SCR_Step" + n));
        b->setGeometry(x, 114, 78, 30);
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        // The step buttons start disabled and hidden. ACB_Check_Script_Edit shows as many as the
        // order has stages and writes each stage's group on its button.
        b->setEnabled(false);
        b->hide();
        // Passes the step number counted from 1, as Step and ACB_Select_Step expect it.
        connect(b, &QPushButton::clicked, this, [this, s] { Button_ACB_SCR_StepClick(s + 1); });
        Button_ACB_SCR_Step[size_t(s)] = b;
    }
    Panel_ACB_Script->hide();
}

void TabSheet_AutoCalibration::Build_Live_Panels(QWidget* sheet)
{
    // The two averages on the right; gas, speed and lambda under the options, where the script
    // editor covers them while it is open. The boxes take the program's value fonts (55 and
    // 40 points at most).
    const int x = 508;
    Label_ACB_Pet_Pet = Label(sheet, "Label_ACB_Pet_Pet", "Label_ACB_Petrol_Petrol", "Petrol on petrol", {x, 2, 224, 30});
    Panel_ACB_Pet_Pet = Value(sheet, "Panel_ACB_Pet_Pet", {x, 32, 224, 80}, 14, QStringLiteral("0.0"));
    Label_ACB_Pet_Gas = Label(sheet, "Label_ACB_Pet_Gas", "Label_ACB_Petrol_Gas", "Petrol on gas", {x, 116, 224, 30});
    Panel_ACB_Pet_Gas = Value(sheet, "Panel_ACB_Pet_Gas", {x, 146, 224, 80}, 14, QStringLiteral("0.0"));
    Label_ACB_Gas = Label(sheet, "Label_ACB_Gas", "Label_ACB_Simple_Gas", "Gas", {8, 194, 200, 30});
    Panel_ACB_Gas = Value(sheet, "Panel_ACB_Gas", {8, 224, 200, 80}, 14, QStringLiteral("0.0"));
    Label_ACB_RPM = Label(sheet, "Label_ACB_RPM", "Label_ACB_RPM", "R.P.M.", {216, 194, 150, 20});
    Panel_ACB_RPM = Value(sheet, "Panel_ACB_RPM", {216, 214, 150, 62}, 14, QStringLiteral("0.0"));
    // The speed is shown as a whole number by Show_Live_Values, so its box starts with 0 instead
    // of the 0.0 of the others.
    Panel_ACB_RPM->setText(QStringLiteral("0"));
    Label_ACB_Lambda = Label(sheet, "Label_ACB_Lambda", "Lambda_Sensor", "Lambda sensor", {374, 194, 130, 20});
    Panel_ACB_Lambda = Value(sheet, "Panel_ACB_Lambda", {374, 214, 130, 48}, 14, QStringLiteral("0.0"));
    Image_ACB_Lambda = new QLabel(sheet);
    Image_ACB_Lambda->setObjectName("Image_ACB_Lambda");
    Image_ACB_Lambda->setGeometry(216, 280, 288, 60);
    Image_ACB_Lambda->setFrameShape(QFrame::Panel);
    Image_ACB_Lambda->setFrameShadow(QFrame::Sunken);
}

// The settings box and the Save, Load and Default buttons are children of the page, not of a
// sub-sheet, so they stay visible on both sub-pages. The handlers ask Sub_Page which settings they
// are to work on.
void TabSheet_AutoCalibration::Build_Step_Editors()
{
    GroupBox_ACB_Settings = Group(this, "GroupBox_ACB_Settings", "GroupBox_ACB_Settings", "Settings", {546, 236, 224, 104});
    QWidget* g = GroupBox_ACB_Settings;
    // The positions given here for the pause and stabilisation widgets are repeated as the full
    // layout in Place_Step_Editors, which places them again; a change has to be made in both.
    Label_ACB_Pause = Label(g, "Label_ACB_Pause", "Label_ACB_Pause", "Pause", {8, 22, 112, 22});
    Edit_ACB_Pause = Buddy(g, "Edit_ACB_Pause", {122, 22, 52, 22});
    UpDown_ACB_Pause = Up_Down(g, "UpDown_ACB_Pause", {174, 22, 18, 22}, 1, 600, 1, 5);
    Label_ACB_Pause_Dim = Label(g, "Label_ACB_Pause_Dim", "Label_ACB_Pause_Dim", "sec", {196, 22, 30, 22});
    Label_ACB_StabilizationTime =
        Label(g, "Label_ACB_StabilizationTime", "Label_ACB_StabilizationTime", "Stabilization time", {8, 48, 112, 22});
    Edit_ACB_Stabil_Time = Buddy(g, "Edit_ACB_Stabil_Time", {122, 48, 52, 22});
    UpDown_ACB_Stabil_Time = Up_Down(g, "UpDown_ACB_Stabil_Time", {174, 48, 18, 22}, 1, 600, 1, 5);
    Label_ACB_Stabil_Time_Dim = Label(g, "Label_ACB_Stabil_Time_Dim", "Label_ACB_Stabil_Time_Dim", "sec", {196, 48, 30, 22});
    Label_ACB_CompareRange = Label(g, "Label_ACB_CompareRange", "Label_ACB_CompareRange", "Compare range", {8, 74, 112, 22});
    Edit_ACB_Compar_Range = Buddy(g, "Edit_ACB_Compar_Range", {122, 74, 52, 22});
    UpDown_ACB_Compar_Range = Up_Down(g, "UpDown_ACB_Compar_Range", {174, 74, 18, 22}, 5, 1000, 5, 50);
    Label_ACB_Compar_Range_Dim =
        Label(g, "Label_ACB_Compar_Range_Dim", "Label_ACB_Compar_Range_Dim", "mks", {196, 74, 30, 22});
    // The signals are connected below, after the spin boxes have their starting values, so these
    // first texts are written directly.
    Edit_ACB_Pause->setText(QStringLiteral("5"));
    Edit_ACB_Stabil_Time->setText(QStringLiteral("5"));
    Edit_ACB_Compar_Range->setText(QStringLiteral("50"));
    // The visible number is a separate edit box, so the text is renewed first and then the handler
    // stores the value. The other two editors work in the same way.
    connect(UpDown_ACB_Pause, &QSpinBox::valueChanged, this, [this](int v) {
        Edit_ACB_Pause->setText(QString::number(v));
        UpDown_ACB_PauseClick();
    });
    connect(UpDown_ACB_Stabil_Time, &QSpinBox::valueChanged, this, [this](int v) {
        Edit_ACB_Stabil_Time->setText(QString::number(v));
        UpDown_ACB_Stabil_TimeClick();
    });
    connect(UpDown_ACB_Compar_Range, &QSpinBox::valueChanged, this, [this](int v) {
        Edit_ACB_Compar_Range->setText(QString::number(v));
        UpDown_ACB_Compar_RangeClick();
    });
    Button_ACB_Save = Button(this, "Button_ACB_Save", "Button_ACB_Save", "Save", {148, 428, 52, 30});
    Button_ACB_Load = Button(this, "Button_ACB_Load", "Button_ACB_Load", "Load", {202, 428, 52, 30});
    Button_ACB_Default = Button(this, "Button_ACB_Default", "Button_ACB_Default", "Default", {256, 428, 56, 30});
    connect(Button_ACB_Save, &QPushButton::clicked, this, [this] { Button_ACB_SaveClick(); });
    connect(Button_ACB_Load, &QPushButton::clicked, this, [this] { Button_ACB_LoadClick(); });
    connect(Button_ACB_Default, &QPushButton::clicked, this, [this] { Button_ACB_DefaultClick(); });
}

// Moves the shared settings box and its contents between the two layouts. It can be called again
// at will, as it sets each position outright and moves nothing by a difference.
void TabSheet_AutoCalibration::Place_Step_Editors()
{
    struct Place {
        QWidget* w;
        QRect full, row;
    };
    // Sub-page 0: three rows under the title; sub-page 1: pause and stabilisation in one row.
    const Place places[] = {
        {Label_ACB_Pause, {8, 22, 112, 22}, {2, 6, 112, 22}},
        {Edit_ACB_Pause, {122, 22, 52, 22}, {116, 6, 52, 22}},
        {UpDown_ACB_Pause, {174, 22, 18, 22}, {168, 6, 18, 22}},
        {Label_ACB_Pause_Dim, {196, 22, 30, 22}, {190, 6, 30, 22}},
        {Label_ACB_StabilizationTime, {8, 48, 112, 22}, {2, 32, 112, 22}},
        {Edit_ACB_Stabil_Time, {122, 48, 52, 22}, {116, 32, 52, 22}},
        {UpDown_ACB_Stabil_Time, {174, 48, 18, 22}, {168, 32, 18, 22}},
        {Label_ACB_Stabil_Time_Dim, {196, 48, 30, 22}, {190, 32, 30, 22}},
    };
    // Without a caption the row layout needs less height: each widget moves 6 pixels left and 16
    // up, for example the pause editor from (122, 22) to (116, 6). The second row then ends at y =
    // 54, inside a box 60 high.
    const bool adjustment = Sub_Page() == 1;
    // In the adjustment the two settings stand one under the other, their captions whole.
    // At the main window's scale in force: the sub-page changes after a rescale too.
    widgets::Place_Designed(GroupBox_ACB_Settings, adjustment ? QRect(516, 364, 256, 60) : QRect(546, 236, 224, 104));
    // The row has no room for the caption: the box shows none there, nor does a skin's label
    // over it (the captions are set again with the property in force).
    const bool was_hidden = GroupBox_ACB_Settings->property(widgets::Caption_Hidden_Property).toBool();
    // The property must be set before the captions are renewed, because Caption_Group_Boxes is to
    // find the new value.
    GroupBox_ACB_Settings->setProperty(widgets::Caption_Hidden_Property, adjustment);
    // Once the main form has been shown, the captions are renewed only when the hidden state
    // really changed, which spares the work on repeated calls. Before that the title is set
    // directly, and is empty in the adjustment.
    if (shell::state().Form_Shown_Flag) {
        if (was_hidden != adjustment)
            shell::Caption_Group_Boxes();
    } else
        GroupBox_ACB_Settings->setTitle(adjustment ? QString() : shell::Ui_Text_Or("GroupBox_ACB_Settings", "Settings"));
    for (const Place& p : places)
        widgets::Place_Designed(p.w, adjustment ? p.row : p.full);
    // The compare range belongs to the script steps; the adjustment's row has no place for it.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_ACB_CompareRange, Edit_ACB_Compar_Range,
                                                      UpDown_ACB_Compar_Range, Label_ACB_Compar_Range_Dim})
        w->setVisible(!adjustment);
    // PageControl_ACB is a sibling that fills the same area, so the box has to stay above it.
    GroupBox_ACB_Settings->raise();
}

// These controls lie on the page, outside PageControl_ACB. When a run disables the page control,
// the Start button stays usable, so the run can still be stopped with it.
void TabSheet_AutoCalibration::Build_Run_Controls()
{
    Button_ACB_StartStop = Button(this, "Button_ACB_StartStop", "Button_ACB_Start", "Start", {4, 428, 70, 30}, true);
    QFont f = Button_ACB_StartStop->font();
    f.setPointSize(10);
    f.setBold(true);
    Button_ACB_StartStop->setFont(f);
    Button_ACB_Script = Button(this, "Button_ACB_Script", "Button_ACB_Script", "Script", {76, 428, 70, 30}, true);
    connect(Button_ACB_StartStop, &QPushButton::clicked, this, [this] { Button_ACB_StartStopClick(); });
    connect(Button_ACB_Script, &QPushButton::clicked, this, [this] { Button_ACB_ScriptClick(); });
    Gauge_ACB_Process = new QProgressBar(this);
    Gauge_ACB_Process->setObjectName("Gauge_ACB_Process");
    Gauge_ACB_Process->setGeometry(316, 428, 110, 14);
    // A range from 0 to 0 would turn the bar into Qt's endless busy indicator, so it starts with 0
    // to 1.
    Gauge_ACB_Process->setRange(0, 1);
    Gauge_ACB_Process->setValue(0);
    Gauge_ACB_Process->setFormat(QStringLiteral("%p%"));
    Gauge_ACB_Process->setTextVisible(true);
    Label_ACB_Process = new QLabel(QStringLiteral("0"), this);
    Label_ACB_Process->setObjectName("Label_ACB_Process");
    Label_ACB_Process->setGeometry(316, 442, 110, 18);
    Label_ACB_Process->setAlignment(Qt::AlignCenter);
    Label_ACB_Prompt = new Fit_Label(this);
    Label_ACB_Prompt->setObjectName("Label_ACB_Prompt");
    Label_ACB_Prompt->setGeometry(430, 424, 344, 36);
    Label_ACB_Prompt->setAlignment(Qt::AlignCenter);
    Label_ACB_Prompt->setWordWrap(true);
    Label_ACB_Prompt->setAutoFillBackground(true);
    QFont pf = Label_ACB_Prompt->font();
    // This is the largest size the prompt is drawn at; Fit_Label goes below it, to 7 or 6 points,
    // only for a text that needs it.
    pf.setPointSize(8);
    pf.setBold(true);
    Label_ACB_Prompt->setFont(pf);
}

// Makes the four option captions act like their buttons. The event is passed on to the base class
// and not swallowed, so the label still receives it. Each handler checks for itself whether its
// option is enabled.
bool TabSheet_AutoCalibration::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == Label_ACB_Animate)
            Label_ACB_AnimateClick();
        else if (watched == Label_ACB_Default_CLB)
            Label_ACB_Default_CLBClick();
        else if (watched == Label_ACB_with_Lambda)
            Label_ACB_with_LambdaClick();
        else if (watched == Label_ACB_not_Lambda)
            Label_ACB_not_LambdaClick();
    }
    return QWidget::eventFilter(watched, event);
}

// The numbers follow the order of the addTab calls in the constructor: 0 is the autocalibration, 1
// the adjustment. Other methods compare against them, so the tabs cannot be swapped without
// changing those tests.
int TabSheet_AutoCalibration::Sub_Page() const { return PageControl_ACB->currentIndex(); }

// ---- control groups ----

void TabSheet_AutoCalibration::ACB_Enable_Controls(bool on)
{
    // Reaches controls outside this page by their object names, through the top-level window. A
    // name that is not found is skipped in silence, so renaming one of those widgets elsewhere
    // takes it out of this lock without an error.
    QWidget* main = window();
    for (const char* name : {"Button_WorkMode", "Button_Input"})
        if (auto* w = main->findChild<QWidget*>(name))
            w->setEnabled(on);
    Button_ACB_Script->setEnabled(on);
    PageControl_ACB->setEnabled(on);
    // The Configuration and Calibration pages' controls; their tabs stay, so the run can show the
    // map it sends on the Calibration page.
    for (const char* name : {"TabSheet_Configuration", "TabSheet_Calibration"})
        if (auto* sheet = main->findChild<QWidget*>(name))
            sheet->setEnabled(on);
    // Switched one by one besides PageControl_ACB: a widget disabled by its own call stays
    // disabled when its parent is enabled again, so it needs its own call to come back.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox_ACB_Animate, Label_ACB_Animate, CheckBox_ACB_Default_CLB,
                                                      Label_ACB_Default_CLB})
        w->setEnabled(on);
    ACB_Enable_Lambda_Options(on);
}

// Opens or closes the script controls as a group, including all six step buttons. This is only a
// coarse setting: ACB_Select_Script calls ACB_Check_Script_Edit afterwards, which narrows buttons
// and steps down to what the order allows.
void TabSheet_AutoCalibration::ACB_Enable_Script_Editor(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{
             GroupBox_ACB_SCR_Inject, Label_ACB_SCR, Edit_ACB_SCR_Inject, UpDown_ACB_SCR_Inject, GroupBox_ACB_SCR_Add,
             Button_ACB_SCR_Add_Symbol, Button_ACB_SCR_Add_plius, GroupBox_ACB_SCR_Clear, Button_ACB_SCR_Clear_Symbol,
             Button_ACB_SCR_Clear_All, Button_ACB_SCR_Default, ComboBox_ACB_Script})
        w->setEnabled(on);
    Enable_Options(on);
    ACB_Enable_Step_Buttons(on);
    ACB_Show_Step_Buttons(on);
}

// Switches Script and Start together, while Enable_Start_Button below touches Start alone.
void TabSheet_AutoCalibration::Enable_Start(bool on)
{
    Button_ACB_Script->setEnabled(on);
    Button_ACB_StartStop->setEnabled(on);
}

void TabSheet_AutoCalibration::Enable_Start_Button(bool on) { Button_ACB_StartStop->setEnabled(on); }

// Covers the animation and default calibration options with their captions; the lambda choice is
// switched separately by ACB_Enable_Lambda_Options.
void TabSheet_AutoCalibration::Enable_Options(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox_ACB_Animate, Label_ACB_Animate, CheckBox_ACB_Default_CLB,
                                                      Label_ACB_Default_CLB})
        w->setEnabled(on);
}

void TabSheet_AutoCalibration::Enable_Script_Buttons(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Button_ACB_SCR_Clear_All, Button_ACB_SCR_Clear_Symbol,
                                                      Button_ACB_SCR_Default})
        w->setEnabled(on);
}

void TabSheet_AutoCalibration::ACB_Enable_Lambda_Options(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox_Lambda_function, RadioButton_ACB_Lambda,
                                                      Label_ACB_with_Lambda, RadioButton_ACB_not_Lambda,
                                                      Label_ACB_not_Lambda, Label_ACB_Lambda_Diagram})
        w->setEnabled(on);
}

// Hides what has a meaning only for scripts. Page_View shows these controls on sub-page 0 and
// hides them in the adjustment.
void TabSheet_AutoCalibration::ACB_Show_Script_Controls(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{GroupBox_ACB_SCR_Inject, GroupBox_Lambda_function,
                                                      Label_ACB_Script_Mode, ComboBox_ACB_Script})
        w->setVisible(on);
}

void TabSheet_AutoCalibration::ACB_Enable_Pause_Editor(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label_ACB_Pause, Label_ACB_Pause_Dim, Edit_ACB_Pause,
                                                      UpDown_ACB_Pause})
        w->setEnabled(on);
}

void TabSheet_AutoCalibration::ACB_Enable_Stabil_Editor(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label_ACB_StabilizationTime, Label_ACB_Stabil_Time_Dim,
                                                      Edit_ACB_Stabil_Time, UpDown_ACB_Stabil_Time})
        w->setEnabled(on);
}

void TabSheet_AutoCalibration::ACB_Enable_Compare_Editor(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label_ACB_CompareRange, Label_ACB_Compar_Range_Dim,
                                                      Edit_ACB_Compar_Range, UpDown_ACB_Compar_Range})
        w->setEnabled(on);
}

void TabSheet_AutoCalibration::ACB_Enable_Step_Buttons(bool on)
{
    for (QPushButton* b : Button_ACB_SCR_Step)
        b->setEnabled(on);
}

void TabSheet_AutoCalibration::ACB_Show_Step_Buttons(bool on)
{
    for (QPushButton* b : Button_ACB_SCR_Step)
        b->setVisible(on);
}

// Only the look of the buttons changes, with their signals held back. ACB_Edit_Step and the values
// in the editors stay as they were.
void TabSheet_AutoCalibration::ACB_Release_Step_Buttons()
{
    for (QPushButton* b : Button_ACB_SCR_Step) {
        const QSignalBlocker block(b);
        b->setChecked(false);
    }
}

void TabSheet_AutoCalibration::Show_Panel(bool on)
{
    // The cover takes the size the page has at this moment and goes above all its siblings, so the
    // controls beneath cannot be clicked.
    if (on) {
        Panel_ACB->setGeometry(rect());
        Panel_ACB->raise();
    }
    Panel_ACB->setVisible(on);
}

// ---- prompt, gauge, averages ----

void TabSheet_AutoCalibration::Set_Prompt_Colors(ACB_Prompt_Colors colors)
{
    // Anything that is neither Error nor Complete gets the Info colours.
    const int slot = colors == ACB_Prompt_Colors::Error      ? Color_MSG_Error_BG
                     : colors == ACB_Prompt_Colors::Complete ? Color_MSG_Complete_BG
                                                             : Color_MSG_Info_BG;
    const QColor back = platform::Win_Color(shell::Scheme_Color(slot));
    const QColor text = platform::Win_Color(shell::Scheme_Color(slot + 1));
    // The colours go into the palette as well as the style sheet below, because Fit_Label's
    // paintEvent takes its fill and text colour from the palette.
    QPalette p = Label_ACB_Prompt->palette();
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::WindowText, text);
    Label_ACB_Prompt->setPalette(p);
    // A sheet of its own, so a skin's style sheet does not paint over the prompt's colours.
    Label_ACB_Prompt->setStyleSheet(QStringLiteral("QLabel#Label_ACB_Prompt { background-color: %1; color: %2; }")
                                        .arg(back.name(), text.name()));
    // Keeps which of the three colour sets is in force as a number, so it can be read without
    // comparing colours that depend on the scheme.
    Label_ACB_Prompt->setProperty("Prompt_Colors", int(colors));
}

void TabSheet_AutoCalibration::ACB_Prompt_Error_Colors() { Set_Prompt_Colors(ACB_Prompt_Colors::Error); }
void TabSheet_AutoCalibration::ACB_Prompt_Complete_Colors() { Set_Prompt_Colors(ACB_Prompt_Colors::Complete); }
void TabSheet_AutoCalibration::ACB_Prompt_Info_Colors() { Set_Prompt_Colors(ACB_Prompt_Colors::Info); }

// Changes the text only; the colours stay as last set, so a caller that wants others has to set
// them too.
void TabSheet_AutoCalibration::Show_Prompt(const std::string& text) { Label_ACB_Prompt->setText(shell::Decode_Text(text)); }

void TabSheet_AutoCalibration::Show_Gauge()
{
    const ACB_Gauge_State& g = acb_gauge();
    // The bar's range never empty, and its value always inside it.
    Gauge_ACB_Process->setRange(0, std::max(g.Maximum, 1));
    // The range has to be set first, since QProgressBar ignores a value that lies outside the
    // range in force.
    Gauge_ACB_Process->setValue(ACB_Gauge_Shown());
    Label_ACB_Process->setText(QString::number(ACB_Gauge_Left()));
}

// QTabWidget keeps its pages in an inner stack, so the tab widget is the parent of the page's
// parent. A page standing outside a tab widget counts as current.
bool TabSheet_AutoCalibration::Is_Current_Page() const
{
    const QWidget* stack = parentWidget();
    const auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
    return !tabs || tabs->currentWidget() == this;
}

void TabSheet_AutoCalibration::Show_Live_Values(const comm::Live_Values& v)
{
    // Live values are dropped while another main page is in front; the boxes catch up with the
    // next values after the page returns.
    if (!Is_Current_Page())
        return;
    Panel_ACB_Gas->setText(QString::fromStdString(shell::Thousandths_To_Str(v.Live_Gas_Time)));
    Panel_ACB_RPM->setText(QString::number(v.Live_RPM));
    // Without a configured lambda sensor the box keeps its former text.
    if (configuration::state().Configuration.Liambda_Sensor)
        Panel_ACB_Lambda->setText(QString::fromStdString(shell::Hundredths_To_Str3(v.Live_Lambda)));
}

// ---- settings ----

void TabSheet_AutoCalibration::Fill_Script_List()
{
    {
        // Clearing and refilling move the current index, so the signals are held back until the
        // list is complete. The rows must keep the order of ACB_Script_Table, because the row
        // number is later used as an index into it, and the additional entry comes last.
        const QSignalBlocker block(ComboBox_ACB_Script);
        ComboBox_ACB_Script->clear();
        for (const ACB_SCR_Class& script : ACB_Script_Table())
            ComboBox_ACB_Script->addItem(shell::Decode_Text(ACB_Script_Caption(script.Script_Name)));
        ComboBox_ACB_Script->addItem(shell::Decode_Text(ACB_Script_Caption(ACB_Another)));
    }
    Label_ACB_SCR_Type->setText(shell::Decode_Text(ACB_Script_Caption(shell::Settings().ACB_SCR_Type)));
    ACB_Select_Script_Item();
}

void TabSheet_AutoCalibration::ACB_Select_Script_Item()
{
    // Looks for the first script whose name equals the stored type. The choice is made with
    // signals held back, so showing a type does not count as choosing it.
    const std::string& type = shell::Settings().ACB_SCR_Type;
    int item = -1;
    for (int i = 0; i < ACB_Script_Count; ++i)
        if (ACB_Script_Table()[size_t(i)].Script_Name == type) {
            item = i;
            break;
        }
    if (item < 0 && type == ACB_Another)
        item = ACB_Another_Item;
    const QSignalBlocker block(ComboBox_ACB_Script);
    // A name that is no item (the "Default" of a fresh settings file) shows as the box's text.
    if (item >= 0 && item < ComboBox_ACB_Script->count())
        ComboBox_ACB_Script->setCurrentIndex(item);
    else {
        // With no current item, ACB_Select_Script finds an index of -1 and leaves the script
        // settings alone.
        ComboBox_ACB_Script->setCurrentIndex(-1);
        ComboBox_ACB_Script->setPlaceholderText(shell::Decode_Text(ACB_Script_Caption(type)));
    }
}

// The flag decides only whether the editors can be used; the step's values are loaded in either
// case, so a released step can still be read.
void TabSheet_AutoCalibration::ACB_Select_Step(bool on, int step)
{
    const int s = std::clamp(step, 1, 6);
    // Set before the values are loaded: the editors' handlers write into the step named here, and
    // a change they report must land in this step, not in the one edited before.
    ACB_Edit_Step = s;
    ACB_Enable_Pause_Editor(on);
    ACB_Enable_Stabil_Editor(on);
    ACB_Enable_Compare_Editor(on);
    // The settings hold milliseconds and the editors whole seconds, so 5000 shows as 5, and a
    // remainder is cut off: 5500 shows as 5 too. The compare range is shown as stored.
    Set_Position(UpDown_ACB_Pause, Edit_ACB_Pause, Step(s).Pause / 1000);
    Set_Position(UpDown_ACB_Stabil_Time, Edit_ACB_Stabil_Time, Step(s).Stabil / 1000);
    Set_Position(UpDown_ACB_Compar_Range, Edit_ACB_Compar_Range, Step(s).Compar);
}

// Stores the choice as 1 or 0 and shows the matching picture in its place.
void TabSheet_AutoCalibration::Set_Lambda(bool on)
{
    shell::Settings().ACB_Lambda = on ? 1 : 0;
    Image_ACB_Lambda_Normal->setVisible(on);
    Image_ACB_not_Lambda->setVisible(!on);
}

// Fills the widgets from the settings and puts the prompt back to its start text. The step buttons
// are released and step 1 is shown with its editors locked, since no step is selected.
void TabSheet_AutoCalibration::Show_Settings()
{
    const shell::Settings_Class& s = shell::Settings();
    ACB_Select_Script_Item();
    ACB_Release_Step_Buttons();
    ACB_Select_Step(false, 1);
    UpDown_ACB_SCR_Inject->setMaximum(std::max(1, s.ACB_Script_Cylinders));
    Label_ACB_SCR->setText(QString::fromStdString(s.ACB_Script_Order));
    {
        const QSignalBlocker a(CheckBox_ACB_Animate), d(CheckBox_ACB_Default_CLB), l(RadioButton_ACB_Lambda),
            n(RadioButton_ACB_not_Lambda);
        CheckBox_ACB_Animate->setChecked(s.ACB_Animate != 0);
        CheckBox_ACB_Default_CLB->setChecked(s.ACB_Default_CLB != 0);
        RadioButton_ACB_Lambda->setChecked(s.ACB_Lambda != 0);
        // Both radio buttons have to be set. The checked button of an exclusive pair cannot be
        // unchecked directly, so when the setting is 0 it is this second call that moves the mark.
        RadioButton_ACB_not_Lambda->setChecked(s.ACB_Lambda == 0);
    }
    // Set directly and not through Set_Lambda, which would write the setting back. Any value other
    // than 0 counts as working with the sensor.
    Image_ACB_Lambda_Normal->setVisible(s.ACB_Lambda != 0);
    Image_ACB_not_Lambda->setVisible(s.ACB_Lambda == 0);
    Show_Prompt(shell::Translate_Once("ACB_Prompt_Start"));
    ACB_Prompt_Info_Colors();
    Label_ACB_SCR_Type->setText(shell::Decode_Text(ACB_Script_Caption(s.ACB_SCR_Type)));
    Label_ACB_SCR_Order->setText(QString::fromStdString(s.ACB_Script_Order));
}

// Loads the adjustment's own times into the editors that sub-page 0 uses for the script steps,
// again turned from milliseconds into seconds.
void TabSheet_AutoCalibration::ADJ_Show_Settings()
{
    const shell::Settings_Class& s = shell::Settings();
    Set_Position(UpDown_ACB_Pause, Edit_ACB_Pause, s.ADJ_Pause / 1000);
    Set_Position(UpDown_ACB_Stabil_Time, Edit_ACB_Stabil_Time, s.ADJ_Stabil_Time / 1000);
    Show_Prompt(shell::Translate_Once("ACB_Prompt_Test_Start"));
    ACB_Prompt_Info_Colors();
}

// Resets the two averages and the gas time to 0.0 and takes the gauge from its shared state. Speed
// and lambda keep their last values.
void TabSheet_AutoCalibration::Prepare_Progress()
{
    Panel_ACB_Pet_Pet->setText(QStringLiteral("0.0"));
    Panel_ACB_Pet_Gas->setText(QStringLiteral("0.0"));
    Panel_ACB_Gas->setText(QStringLiteral("0.0"));
    Show_Gauge();
    ACB_Prompt_Info_Colors();
}

// ---- scripts ----

void TabSheet_AutoCalibration::ACB_Select_Script()
{
    // Applies the item current in the script box. The additional entry takes its order from the
    // settings file and opens the editor, while a table script is copied into the settings and its
    // editor is locked. With no item selected, nothing but the animation setting changes.
    shell::Settings_Class& s = shell::Settings();
    s.ACB_Animate = 1;
    const int item = ComboBox_ACB_Script->currentIndex();
    if (item < 0)
        return;
    if (item == ACB_Another_Item) {
        shell::State& st = shell::state();
        // If the file cannot be loaded, the method ends here: the stored type and the widgets stay
        // as they were, and the flag keeps the failure.
        st.Settings_File_Exists = shell::Param_Load(shell::Settings_File_Path()) ? 1 : 0;
        if (!st.Settings_File_Exists)
            return;
        shell::Load_ACB_Settings();
        shell::Param_Release();
        // Set after loading, so that a type coming from the file cannot replace the choice just
        // made.
        s.ACB_SCR_Type = ACB_Another;
        Show_Settings();
        ACB_Enable_Script_Editor(true);
        ACB_Check_Script_Edit();
        return;
    }
    s.ACB_SCR_Type = ACB_Script_Table()[size_t(item)].Script_Name;
    // The copy has to come before Show_Settings, which fills the widgets from the settings.
    ACB_Copy_Script(item);
    Show_Settings();
    ACB_Enable_Script_Editor(false);
    // This may switch the add buttons and the injector spin box on again, but their group boxes
    // were disabled by the call before, so they stay out of use.
    ACB_Check_Script_Edit();
    // The check has just shown and enabled a button for each stage. For a table script they stay
    // visible, so the order can be seen, but cannot be pressed.
    ACB_Enable_Step_Buttons(false);
    ACB_Enable_Lambda_Options(true);
    // Gives back what closing the editor took away with it, above all the script box: left
    // disabled, it would not allow another script to be chosen.
    for (QWidget* w : std::initializer_list<QWidget*>{Label_ACB_Default_CLB, CheckBox_ACB_Default_CLB, Label_ACB_Animate,
                                                      CheckBox_ACB_Animate, ComboBox_ACB_Script, Label_ACB_SCR,
                                                      Button_ACB_Script})
        w->setEnabled(true);
}

void TabSheet_AutoCalibration::ACB_Check_Script_Edit()
{
    // Derives the state of the whole editor from the order text in Label_ACB_SCR: which symbols
    // may be added, which step buttons show, whether the editor can be closed and whether the
    // order is stored. It has to run after each change of that text, as the buttons' handlers rely
    // on it instead of checking for themselves.
    const std::string text = Label_ACB_SCR->text().toStdString();
    const int inject_num = configuration::state().Configuration.Inject_Num;
    ACB_Run_State& run = acb_run();
    // A provisional count, capped at what a byte can hold; the parsed order replaces it below.
    run.ACB_Stage_Count = uint8_t(std::min<size_t>(text.size(), 255));
    // With an empty order only a cylinder can be added. The Script button is locked, so the editor
    // cannot be closed on it, and the order in the settings is left as it was.
    if (text.empty()) {
        Button_ACB_SCR_Add_Symbol->setEnabled(true);
        Button_ACB_SCR_Add_plius->setEnabled(false);
        Button_ACB_Script->setEnabled(false);
        ACB_Enable_Step_Buttons(false);
        ACB_Show_Step_Buttons(false);
        run.ACB_Stage_Count = 0;
        ACB_Prepare_Progress();
        return;
    }
    // A cylinder is used once; "+" needs a cylinder still free and never follows another "+".
    const char digit = char('0' + UpDown_ACB_SCR_Inject->value());
    // Looks for the cylinder's digit anywhere in the text: with "13" entered, 1 and 3 lock the Add
    // button and 2 leaves it open.
    Button_ACB_SCR_Add_Symbol->setEnabled(text.find(digit) == std::string::npos);
    bool free_cylinder = false;
    for (int c = 1; c <= std::min(inject_num, 8); ++c)
        if (text.find(char('0' + c)) == std::string::npos)
            free_cylinder = true;
    // With four injectors, "13" allows a plus because 2 and 4 are free, "13+" does not because it
    // already ends in one, and "1342" does not because no cylinder is left.
    Button_ACB_SCR_Add_plius->setEnabled(free_cylinder && text.back() != '+');

    const ACB_Order_Info order = ACB_Parse_Order(text, inject_num);
    run.ACB_Stage_Count = uint8_t(order.Stage_Count());
    // All buttons are released, locked and hidden first, so stages that a shortened order no
    // longer has do not stay on view.
    ACB_Release_Step_Buttons();
    ACB_Enable_Step_Buttons(false);
    ACB_Show_Step_Buttons(false);
    for (int s = 0; s < order.Stage_Count() && s < 6; ++s) {
        Label_ACB_SCR_Step[size_t(s)]->setEnabled(true);
        QPushButton* b = Button_ACB_SCR_Step[size_t(s)];
        b->show();
        b->setEnabled(true);
        b->setText(QString::fromStdString(order.Groups[size_t(s)]));
    }
    // An order the editor could not have made (a file's, or cylinders beyond the count) cannot
    // be kept: the editor stays open until it is mended.
    Button_ACB_Script->setEnabled(order.Ok());
    // Only an order that parsed without error reaches the settings; until then they keep the last
    // good one.
    if (order.Ok())
        shell::Settings().ACB_Script_Order = Trimmed_Order(text);
    // At the stage limit nothing more can be added, not even a cylinder still free. The clear
    // buttons are not touched, so the order can be shortened again.
    const bool full = order.Stage_Count() >= ACB_Max_Stages;
    UpDown_ACB_SCR_Inject->setEnabled(!full);
    if (full) {
        Button_ACB_SCR_Add_Symbol->setEnabled(false);
        Button_ACB_SCR_Add_plius->setEnabled(false);
    }
    // Comes last, when the stage count and the stored order are both up to date.
    ACB_Prepare_Progress();
}

// ---- handlers ----

void TabSheet_AutoCalibration::Button_ACB_StartStopClick()
{
    // The qualified name picks the free function that controls the run; the plain name would find
    // this method itself. The click has already flipped the button, so isChecked gives the state
    // being asked for: down to start, up to stop.
    calibration::Button_ACB_StartStopClick(Button_ACB_StartStop->isChecked());
}

void TabSheet_AutoCalibration::Button_ACB_ScriptClick()
{
    const bool down = Button_ACB_Script->isChecked();
    // Has to come before the lines below: it enables Start and Script on the way, and the Start
    // button is then locked again for as long as the editor is open.
    Page_View();
    Panel_ACB_Script->setVisible(down);
    if (comm::view().Link_Up_Flag)
        Button_ACB_StartStop->setEnabled(!down);
    if (Sub_Page() == 0)
        ACB_Check_Script_Edit();
    // The check above enables the steps of any order; for a table script they are locked again,
    // since its steps are not for editing.
    if (shell::Settings().ACB_SCR_Type != ACB_Another)
        ACB_Enable_Step_Buttons(false);
    if (!down) {
        Label_ACB_SCR_Type->setText(shell::Decode_Text(ACB_Script_Caption(shell::Settings().ACB_SCR_Type)));
        Label_ACB_SCR_Order->setText(QString::fromStdString(shell::Settings().ACB_Script_Order));
    }
}

// Saves the settings of the visible sub-page only, between the begin and end calls that frame a
// save.
void TabSheet_AutoCalibration::Button_ACB_SaveClick()
{
    shell::Begin_Settings_Save();
    if (Sub_Page() == 0)
        Save_ACB_Settings();
    else
        Save_ADJ_Settings();
    shell::End_Settings_Save();
}

void TabSheet_AutoCalibration::Button_ACB_LoadClick()
{
    shell::State& st = shell::state();
    st.Settings_File_Exists = shell::Param_Load(shell::Settings_File_Path()) ? 1 : 0;
    // When the file cannot be loaded, the settings and the widgets stay as they are; only the flag
    // records it.
    if (!st.Settings_File_Exists)
        return;
    if (Sub_Page() == 0) {
        shell::Load_ACB_Settings();
        // The loaded file is released as soon as the settings have been taken from it, before the
        // widgets are filled.
        shell::Param_Release();
        Show_Settings();
        ACB_Check_Script_Edit();
        ACB_Select_Script();
    } else {
        shell::Load_ADJ_Settings();
        shell::Param_Release();
        ADJ_Show_Settings();
        ADJ_Prepare_Progress();
    }
}

// Sets 10000 ms for both adjustment times, which the editors show as 10. The script steps are not
// touched; Page_View keeps the button locked on sub-page 0.
void TabSheet_AutoCalibration::Button_ACB_DefaultClick()
{
    shell::Settings().ADJ_Pause = 10000;
    shell::Settings().ADJ_Stabil_Time = 10000;
    ADJ_Show_Settings();
    ADJ_Prepare_Progress();
}

// One spin box serves two settings: on sub-page 1 the value goes to the adjustment, otherwise to
// the step last selected. Seconds become milliseconds, so 5 is stored as 5000 and the upper limit
// of 600 as 600000.
void TabSheet_AutoCalibration::UpDown_ACB_PauseClick()
{
    const int32_t ms = UpDown_ACB_Pause->value() * 1000;
    if (Sub_Page() == 1) {
        shell::Settings().ADJ_Pause = ms;
        ADJ_Prepare_Progress();
    } else {
        Step(ACB_Edit_Step).Pause = ms;
        ACB_Prepare_Progress();
    }
    shell::Mark_Settings_Changes();
}

// Stores the stabilisation time by the same rule as the pause above.
void TabSheet_AutoCalibration::UpDown_ACB_Stabil_TimeClick()
{
    const int32_t ms = UpDown_ACB_Stabil_Time->value() * 1000;
    if (Sub_Page() == 1) {
        shell::Settings().ADJ_Stabil_Time = ms;
        ADJ_Prepare_Progress();
    } else {
        Step(ACB_Edit_Step).Stabil = ms;
        ACB_Prepare_Progress();
    }
    shell::Mark_Settings_Changes();
}

// Needs no test of the sub-page, because Place_Step_Editors hides this editor in the adjustment.
// The value is stored without conversion.
void TabSheet_AutoCalibration::UpDown_ACB_Compar_RangeClick()
{
    Step(ACB_Edit_Step).Compar = UpDown_ACB_Compar_Range->value();
    shell::Mark_Settings_Changes();
}

void TabSheet_AutoCalibration::CheckBox_ACB_AnimateClick()
{
    shell::Settings().ACB_Animate = CheckBox_ACB_Animate->isChecked() ? 1 : 0;
}

void TabSheet_AutoCalibration::CheckBox_ACB_Default_CLBClick()
{
    shell::Settings().ACB_Default_CLB = CheckBox_ACB_Default_CLB->isChecked() ? 1 : 0;
}

void TabSheet_AutoCalibration::Label_ACB_AnimateClick()
{
    // A caption can still be clicked while its box is disabled, so this is checked here.
    if (!CheckBox_ACB_Animate->isEnabled())
        return;
    CheckBox_ACB_Animate->setChecked(!CheckBox_ACB_Animate->isChecked());
    // Called by hand, since setChecked does not send the clicked signal that would store the
    // setting.
    CheckBox_ACB_AnimateClick();
}

void TabSheet_AutoCalibration::Label_ACB_Default_CLBClick()
{
    // Follows the same steps as the animation caption: check, flip, then store by calling the
    // handler.
    if (!CheckBox_ACB_Default_CLB->isEnabled())
        return;
    CheckBox_ACB_Default_CLB->setChecked(!CheckBox_ACB_Default_CLB->isChecked());
    CheckBox_ACB_Default_CLBClick();
}

void TabSheet_AutoCalibration::RadioButton_ACB_LambdaClick() { Set_Lambda(RadioButton_ACB_Lambda->isChecked()); }

// The meaning is reversed here: this button being checked means no sensor, so Set_Lambda receives
// false.
void TabSheet_AutoCalibration::RadioButton_ACB_not_LambdaClick() { Set_Lambda(!RadioButton_ACB_not_Lambda->isChecked()); }

void TabSheet_AutoCalibration::Label_ACB_with_LambdaClick()
{
    // Unlike a check box, a radio button is not flipped by a second click, so a caption whose
    // choice is already made does nothing.
    if (!RadioButton_ACB_Lambda->isEnabled() || RadioButton_ACB_Lambda->isChecked())
        return;
    RadioButton_ACB_Lambda->setChecked(true);
    RadioButton_ACB_LambdaClick();
}

void TabSheet_AutoCalibration::Label_ACB_not_LambdaClick()
{
    if (!RadioButton_ACB_not_Lambda->isEnabled() || RadioButton_ACB_not_Lambda->isChecked())
        return;
    RadioButton_ACB_not_Lambda->setChecked(true);
    RadioButton_ACB_not_LambdaClick();
}

void TabSheet_AutoCalibration::Timer_ACB_ViewTimer()
{
    Timer_ACB_View.stop();
    // The page the run came from, in the main window's page control.
    QWidget* stack = parentWidget();
    // Without a main tab widget around the page, the switch is left out and only the colours are
    // renewed.
    if (auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr)
        tabs->setCurrentIndex(acb_run().ACB_Page_Return);
    shell::Apply_Color_Scheme();
}

// Cancels a return to the run's page that is still waiting for its two seconds.
void TabSheet_AutoCalibration::Stop_View_Timer() { Timer_ACB_View.stop(); }

void TabSheet_AutoCalibration::PageControl_ACBChange()
{
    // Page_View comes first, since it can turn the sub-page back to 0 and sets the prompt's
    // colours; the scheme is then applied to the final state.
    Page_View();
    if (shell::Settings().Colors_ON)
        shell::Apply_Color_Scheme();
}

void TabSheet_AutoCalibration::ComboBox_ACB_ScriptClick(int item)
{
    shell::Settings_Class& s = shell::Settings();
    // Choosing a script puts the lambda choice back to working with the sensor.
    s.ACB_Lambda = 1;
    if (item == ACB_Another_Item)
        s.ACB_SCR_Type = ACB_Another;
    else if (item >= 0 && item < ACB_Script_Count)
        s.ACB_SCR_Type = ACB_Script_Table()[size_t(item)].Script_Name;
    // Reads the row from the script box and not from the argument, so the two have to agree; with
    // the activated signal the box already shows the chosen row.
    ACB_Select_Script();
}

// After an edit no step button is down, so the three step editors are locked until a step is
// chosen again.
void TabSheet_AutoCalibration::After_Symbol_Edit()
{
    ACB_Check_Script_Edit();
    ACB_Enable_Pause_Editor(false);
    ACB_Enable_Stabil_Editor(false);
    ACB_Enable_Compare_Editor(false);
}

void TabSheet_AutoCalibration::Button_ACB_SCR_Add_SymbolClick()
{
    // Appends without checking: ACB_Check_Script_Edit keeps the Add button locked when the
    // cylinder is already used or the stages are full.
    Label_ACB_SCR->setText(Label_ACB_SCR->text() + QString::number(UpDown_ACB_SCR_Inject->value()));
    After_Symbol_Edit();
}

void TabSheet_AutoCalibration::Button_ACB_SCR_Add_pliusClick()
{
    Label_ACB_SCR->setText(Label_ACB_SCR->text() + QStringLiteral("+"));
    After_Symbol_Edit();
}

void TabSheet_AutoCalibration::Button_ACB_SCR_Clear_SymbolClick()
{
    QString text = Label_ACB_SCR->text();
    // Removes one character, be it a digit or a plus: "1+3" becomes "1+", and the next click
    // leaves "1".
    if (!text.isEmpty())
        text.chop(1);
    Label_ACB_SCR->setText(text);
    After_Symbol_Edit();
}

void TabSheet_AutoCalibration::Button_ACB_SCR_Clear_AllClick()
{
    Label_ACB_SCR->clear();
    After_Symbol_Edit();
}

void TabSheet_AutoCalibration::Button_ACB_SCR_DefaultClick()
{
    // Works through the settings: the default order is written there first, then shown and checked
    // like an edited one.
    shell::Default_ACB_Script_Order();
    Label_ACB_SCR->setText(QString::fromStdString(shell::Settings().ACB_Script_Order));
    ACB_Check_Script_Edit();
}

// The text itself is unchanged, but whether a cylinder can be added depends on the number
// selected, so the buttons are worked out again.
void TabSheet_AutoCalibration::Edit_ACB_SCR_InjectChange() { ACB_Check_Script_Edit(); }

void TabSheet_AutoCalibration::Button_ACB_SCR_StepClick(int step)
{
    // One step at a time is down; all may be up.
    QPushButton* clicked = Button_ACB_SCR_Step[size_t(std::clamp(step, 1, 6) - 1)];
    for (QPushButton* b : Button_ACB_SCR_Step)
        if (b != clicked) {
            const QSignalBlocker block(b);
            b->setChecked(false);
        }
    // The click has already flipped the button. Pressing a button that was down lets it up, and
    // the step's editors are then locked while still showing its values.
    ACB_Select_Step(clicked->isChecked(), step);
}

// ---- the page's services ----

void TabSheet_AutoCalibration::Init_Page()
{
    // Works out the progress of the visible sub-page without otherwise changing the page.
    if (Sub_Page() == 0)
        ACB_Prepare_Progress();
    else
        ADJ_Prepare_Progress();
}

void TabSheet_AutoCalibration::Page_View()
{
    // Brings the page into the state its sub-page and the configuration ask for. Start and Script
    // are enabled first and locked again only in the case that excludes them, so the order of
    // these steps matters.
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    if (c.MonoInject && Sub_Page() != 0) {
        {
            // With MonoInject set the adjustment is not available, so the page goes back to
            // sub-page 0. The signals are held back so the switch does not enter Page_View a
            // second time; the change is then announced by hand.
            const QSignalBlocker block(PageControl_ACB);
            PageControl_ACB->setCurrentIndex(0);
        }
        Q_EMIT Sub_Page_Changed(0);
    }
    Place_Step_Editors();
    ACB_Prompt_Info_Colors();
    Enable_Start(true);
    if (Sub_Page() == 0) {
        // Comes first in this branch: it refills the widgets and may lock or open the script
        // controls, and the lines after it settle the options and the prompt.
        ACB_Select_Script();
        Enable_Options(true);
        Show_Prompt(shell::Translate_Once("ACB_Prompt_Start"));
        Button_ACB_Default->setEnabled(false);
        ACB_Show_Script_Controls(true);
        ACB_Prepare_Progress();
    } else if (c.Inject_Num == 8) {
        // With eight injectors the adjustment cannot be started: Start, Script and the options are
        // locked and the prompt shows a text of its own.
        Enable_Options(false);
        Enable_Start(false);
        Show_Prompt(shell::Translate_Once("ACB_Prompt_Test_Start_8"));
        ADJ_Prepare_Progress();
    } else {
        ADJ_Enable_Controls();
        Show_Prompt(shell::Translate_Once("ACB_Prompt_Test_Start"));
        Button_ACB_Default->setEnabled(true);
        ADJ_Show_Settings();
        // The script choice and the lambda group have no part in the adjustment.
        ACB_Show_Script_Controls(false);
        ADJ_Prepare_Progress();
    }
}

void TabSheet_AutoCalibration::Show_Lambda_Panels(bool on)
{
    // Concerns the live lambda box, its caption and its picture, not the two pictures in the
    // lambda options. A pointer that is still null is passed over.
    for (QWidget* w : std::initializer_list<QWidget*>{Image_ACB_Lambda, Label_ACB_Lambda, Panel_ACB_Lambda})
        if (w)
            w->setVisible(on);
}
} // namespace calibration
