// The new-car wizard's step editors offscreen, inside plain step boxes: what filling shows and
// leaves alone, what each editor writes into the model and the Configuration page, the rules of
// the sensitivity's step and the switch-over temperatures, the car file's state, and the keys.
#include "Cfg_Test_Fixture.h"

#include "core/Shell_State.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Handlers.h"
#include "core/Param_File.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/OG_Input_Rules.h"
#include "windows/configuration/OG_Input_Steps.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "model/Car_Config_File.h"
#include "model/Parameter_Table.h"
#include "platform/Win_Color.h"
#include "core/Color_Slots.h"
#include "core/Translate.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

#include <memory>

using namespace configuration;

namespace {

// SetUp makes one empty QGroupBox per name as a child of the test form, and only then calls Build
// with that form. A box the steps come to need has to be added here too.
constexpr const char* Step_Boxes[] = {
    "GroupBox_IN_Connect",       "GroupBox_IN_Car",          "GroupBox_IN_Information", "GroupBox_IN_Config",
    "GroupBox_IN_RPM",           "GroupBox_IN_GasType",      "RadioGroup_IN_Inject_Gas", "GroupBox_IN_Inject_Petrol",
    "GroupBox_IN_Switch_Gas",    "GroupBox_IN_Switch_Petrol", "RadioGroup_IN_Lambda",    "RadioGroup_IN_MAP",
    "GroupBox_IN_ACB",           "RadioGroup_IN_Level",
};

// A key as the keyboard gives it, with its text for letters.
void Key(QWidget* w, int key, const QString& text = QString())
{
    // sendEvent runs the handlers before it returns, so a test can check the result on the next
    // line without an event loop. The release goes to the same widget even when the press has
    // moved the focus elsewhere.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &release);
}

// A left click close to the widget's top left corner, so it lands inside small labels and pictures
// as well. The release reports no button held, because by then the only one is up.
void Press(QWidget* w)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

// Qt's key codes for letters are the upper-case characters, so 'g' is sent as key 'G' while its
// text stays "g" and the editor receives the case as typed. A line break becomes the Return key,
// which a one-line editor and a memo each treat in their own way.
void Type(QWidget* w, const QString& text)
{
    for (QChar ch : text) {
        if (ch == '\n')
            Key(w, Qt::Key_Return, "\r");
        else
            Key(w, ch.toUpper().unicode(), QString(ch));
    }
}

// Runs the step editors on a bare QWidget instead of the real wizard window. Each test works on
// three sides that must agree: the model (Cfg), the Configuration page's controls (Ctl) and the
// wizard's own widgets (W). Shell and configuration state outlives a test, so what SetUp changes
// there on its own account is put back in TearDown.
class OG_Input_Steps_Test : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        // Car files are looked up in the test's own temporary folder, and the name is cleared so
        // that a number typed in an earlier test does not count as the chosen file.
        shell::Settings().CFG_File_Path = folder.Path("Config");
        shell::Settings().CFG_File_Name.clear();
        // The wizard holds the main window disabled: no parameter is written by itself.
        shell::state().Main_Window_Enabled = false;
        // The page is created and filled before the steps are built, because Input_Sync_Enabled
        // takes enabled states over from the page's controls.
        Create_MAP_Sensor_Boxes();
        Show_CFG();
        form = std::make_unique<QWidget>();
        form->resize(1000, 700);
        for (const char* name : Step_Boxes) {
            auto* box = new QGroupBox(form.get());
            box->setObjectName(name);
        }
        // The three navigation buttons belong to the form, not to the steps, so the fixture makes
        // them and records their clicks. The lambda may keep the bare name pointer because it
        // points to a string literal.
        for (const char* name : {"Button_IN_Back", "Button_IN_Next", "Button_IN_Cancel"}) {
            auto* b = new QPushButton(form.get());
            b->setObjectName(name);
            QObject::connect(b, &QPushButton::clicked, [this, name] { pressed.push_back(name); });
        }
        steps = std::make_unique<OG_Input_Steps>();
        steps->Build(form.get());
        // Input_Step is shared state that decides the focus order of the arrow keys. The earlier
        // value is kept for TearDown, and the tests start from step 2.
        earlier_step = configuration::state().Input_Step;
        configuration::state().Input_Step = 2;
        // This button does not exist until Build has run, so it cannot be connected together with
        // the three above. It is recorded as "Load", not under its object name.
        QObject::connect(W<QPushButton>("Button_IN_CFG_Load"), &QPushButton::clicked, [this] { pressed.push_back("Load"); });
        steps->Input_Sync_Enabled();
        steps->Input_Show_Configuration();
    }
    void TearDown() override
    {
        // The steps work on widgets that the form owns, so they are released before the form
        // deletes its children.
        steps.reset();
        form.reset();
        shell::state().Main_Window_Enabled = true;
        configuration::state().Input_Step = earlier_step;
        Cfg_Test::TearDown();
    }
    template <typename T>
    T* W(const char* name)
    {
        // A missing control and a control of another type both give null here. The expectation
        // names the control but does not stop the test, so a name passed in has to exist with
        // exactly the asked type or a base of it.
        auto* w = qobject_cast<T*>(steps->Control(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QList<QAbstractButton*> Items(const char* group)
    {
        // Looks first for a button group named after the box, anywhere in the form, then for any
        // group inside the box itself. Tests address the buttons by their index in this list, so
        // the order in which they join the group matters.
        auto* g = form->findChild<QButtonGroup*>(QString(group) + "_Buttons");
        if (!g)
            g = W<QWidget>(group)->findChild<QButtonGroup*>();
        return g ? g->buttons() : QList<QAbstractButton*>{};
    }
    int Selected(const char* group)
    {
        const QList<QAbstractButton*> items = Items(group);
        for (int i = 0; i < items.size(); ++i)
            if (items[i]->isChecked())
                return i;
        // No button checked is a valid state: an injector type without an item of its own leaves
        // its group like this.
        return -1;
    }
    void Activate()
    {
        // Qt gives a widget the keyboard focus only while its window is active, so tests that read
        // QApplication::focusWidget() must call this first. The activation arrives through events,
        // hence the wait of up to three seconds.
        form->show();
        form->activateWindow();
        ASSERT_TRUE(test_support::Wait_Until([&] { return form->isActiveWindow(); }, 3000));
    }

    Temp_Folder folder;
    std::unique_ptr<QWidget> form;
    std::unique_ptr<OG_Input_Steps> steps;
    int earlier_step = 1;
    // What was clicked, in order. Comparing the whole list also catches a key that triggers two
    // buttons.
    std::vector<std::string> pressed;
};

// Names the fields that differ, so a failure says which one a fill or an edit touched.
std::vector<std::string> Differences(const Configuration_Class& a, const Configuration_Class& b)
{
    std::vector<std::string> out;
    // Fields of the parameter table are compared through their integer value and reported under
    // their table name, so a new row is covered without a change here.
    for (const Param_Desc& row : Parameter_Table())
        if (row.field.Get_Int(a) != row.field.Get_Int(b))
            out.push_back(row.name);
    // These texts are compared one by one in addition to the table's integers, so that a
    // difference in one is reported by name.
    if (a.RPM_Source != b.RPM_Source) out.push_back("RPM_Source");
    if (a.Inject_Type != b.Inject_Type) out.push_back("Inject_Type");
    if (a.Liambda_Type != b.Liambda_Type) out.push_back("Liambda_Type");
    if (a.Level_Type != b.Level_Type) out.push_back("Level_Type");
    if (a.Car_Model != b.Car_Model) out.push_back("Car_Model");
    if (a.Car_Comments != b.Car_Comments) out.push_back("Car_Comments");
    // The fallback uses the model's own equality, so a difference in a field not listed above
    // still gives a non-empty result. It is added only when nothing has been named yet.
    if (out.empty() && !(a == b))
        out.push_back("(a field outside the parameter table)");
    return out;
}

} // namespace

// ---- Filling ----

TEST_F(OG_Input_Steps_Test, Filling_Shows_The_Model_And_Changes_Nothing_In_It)
{
    struct Case {
        const char* what;
        void (*setup)(Configuration_Class&);
    };
    const Case cases[] = {
        {"factory defaults", [](Configuration_Class&) {}},
        {"free-timing injector, PG_RPM 600, unlisted lambda type",
         [](Configuration_Class& c) {
             c.Inject_Type = "ANOTHER";
             c.PG_RPM = 600;
             c.Liambda_Sensor = 1;
             c.Liambda_Type = "2 - 3 V";
             c.PG_Delay = 0;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Each case starts from a fresh model, so its setup alone decides how it differs from the
        // defaults. The copy to compare with is taken after Show_CFG, which keeps changes made by
        // filling the page out of the result.
        test_support::Build_Configuration_Model();
        k.setup(Cfg());
        Show_CFG();
        const Configuration_Class before = Cfg();
        steps->Input_Sync_Enabled();
        steps->Input_Show_Configuration();
        // The second fill starts from editors that already show the values, so it also catches a
        // change signal that fires only when a shown value is replaced.
        steps->Input_Show_Configuration();
        EXPECT_EQ(Differences(before, Cfg()), std::vector<std::string>{});
    }
    // The last case as shown: the values beyond the wizard's ranges as the model holds them, no
    // injector item for the free-timing type, the unlisted lambda type on the first item.
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_RPM")->text(), "600");
    EXPECT_EQ(W<QSpinBox>("UpDown_CFG_PG_RPM")->value(), 700);
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_Delay")->text(), "0");
    EXPECT_EQ(Items("RadioGroup_IN_Inject_Gas").size(), 23);
    EXPECT_EQ(Selected("RadioGroup_IN_Inject_Gas"), -1);
    EXPECT_EQ(Selected("RadioGroup_IN_Lambda"), 0);
    // The radio items are offset by one from the page's list: item 0 stands for list index 1. The
    // same offset appears below, where a click on item n writes List_Name_At(n + 1).
    EXPECT_EQ(Selected("RadioGroup_IN_RPM_Source"), List_Index_Of(Cfg().RPM_Source, state().RPM_Source_List) - 1);
    // The defaults' colours: PG_RPM 600 is the factory value, whatever the up-down shows.
    EXPECT_FALSE(W<QLineEdit>("Edit_CFG_PG_RPM")->property("input_marked").toBool());
    EXPECT_TRUE(W<QLineEdit>("Edit_CFG_PG_Delay")->property("input_marked").toBool());
}

TEST_F(OG_Input_Steps_Test, Caption_Labels_Toggle_Their_Box_Once)
{
    auto* box = W<QCheckBox>("CheckBox_CFG_RPM_AutoFilter");
    const bool before = box->isChecked();
    // If both the label and the box reacted to one press, the box would toggle twice and end where
    // it began, so a changed state proves a single toggle.
    Press(W<QLabel>("Label_CFG_RPM_AutoFilter"));
    EXPECT_NE(box->isChecked(), before);
    EXPECT_EQ(Cfg().RPM_AutoFilter, !before);
    EXPECT_EQ(Ctl("CheckBox_CFG_RPM_AutoFilter").Checked, !before);
    // The manual filter is the opposite of the automatic one. If the box was checked before, the
    // press clears it and the up-down becomes enabled, which is the old state of the box.
    EXPECT_EQ(W<QSpinBox>("UpDown_CFG_RPM_Filter")->isEnabled(), before);
    // A chosen radio button stays chosen when its label is pressed.
    Press(W<QLabel>("Label_IN_LPG"));
    EXPECT_TRUE(W<QRadioButton>("RadioButton_IN_LPG")->isChecked());
    Press(W<QLabel>("Label_IN_CNG"));
    // One field holds both choices: LPG_on is 1 for the first button and 0 for the second, so
    // choosing CNG shows as a cleared LPG_on.
    EXPECT_EQ(Cfg().LPG_on, 0);
}

TEST_F(OG_Input_Steps_Test, Filled_Check_Boxes_Refresh_What_Depends_On_Them)
{
    // The values go from the model to the page and then to the wizard, with no click involved. The
    // dependent editors must therefore be refreshed by the fill itself: the automatic filter turns
    // the manual one off, and LPG turns the variator off.
    Cfg().RPM_AutoFilter = 1;
    Cfg().LPG_on = 1;
    Show_CFG();
    steps->Input_Show_Configuration();
    EXPECT_TRUE(W<QCheckBox>("CheckBox_CFG_RPM_AutoFilter")->isChecked());
    EXPECT_FALSE(W<QSpinBox>("UpDown_CFG_RPM_Filter")->isEnabled());
    EXPECT_FALSE(W<QCheckBox>("CheckBox_IN_CNG_Variator")->isEnabled());
    EXPECT_TRUE(W<QRadioButton>("RadioButton_IN_LPG")->isChecked());
}

// ---- Editors ----

TEST_F(OG_Input_Steps_Test, An_Edit_Changes_Exactly_Its_Field_And_The_Page_Control)
{
    struct Case {
        const char* what;
        // std::function is needed because these lambdas capture the fixture. A plain function
        // pointer, as in the filling test, accepts only lambdas without captures.
        std::function<void()> act;
        std::function<void(Configuration_Class&)> expect;
        const char* page_control;
        std::string page_text;
    };
    const Case cases[] = {
        {"petrol->gas pressure up", [this] { W<QSpinBox>("UpDown_CFG_PG_Pressure")->stepUp(); },
         [](Configuration_Class& c) { c.PG_Pressure = 7; }, "Edit_CFG_PG_Pressure", "0.7"},
        {"gas->petrol time down", [this] { W<QSpinBox>("UpDown_CFG_GP_Time")->stepDown(); },
         [](Configuration_Class& c) { c.GP_Time = 9; }, "Edit_CFG_GP_Time", "0.9"},
        // 600 is shown at the up-down's 700: the first arrow up gives 800.
        {"switch-over engine speed up from the factory 600", [this] { W<QSpinBox>("UpDown_CFG_PG_RPM")->stepUp(); },
         [](Configuration_Class& c) { c.PG_RPM = 800; }, "Edit_CFG_PG_RPM", "800"},
        {"delay down", [this] { W<QSpinBox>("UpDown_CFG_PG_Delay")->stepDown(); },
         [](Configuration_Class& c) { c.PG_Delay = 4; }, "Edit_CFG_PG_Delay", "4"},
        {"RPM filter up", [this] { W<QSpinBox>("UpDown_CFG_RPM_Filter")->stepUp(); },
         [](Configuration_Class& c) { c.RPM_Filter = 11; }, "Edit_CFG_RPM_Filter", "1.1"},
        {"car model typed", [this] { Type(W<QLineEdit>("Edit_Car_Model"), "Golf"); },
         [](Configuration_Class& c) { c.Car_Model = "Golf"; }, "Edit_Car_Model", "Golf"},
    };
    // The car model editor stays disabled until a car number is given, and a disabled widget
    // ignores keys, so the last case depends on this line.
    Type(W<QLineEdit>("Edit_Car_Num"), "W1");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test_support::Build_Configuration_Model();
        Show_CFG();
        steps->Input_Show_Configuration();
        // The expected model is a copy with one field changed by hand, so the comparison finds
        // both a missing write and a write to some other field. Several fields hold tenths: a
        // pressure of 7 reads "0.7" and a filter of 11 reads "1.1".
        Configuration_Class expected = Cfg();
        k.expect(expected);
        k.act();
        EXPECT_EQ(Differences(expected, Cfg()), std::vector<std::string>{});
        EXPECT_EQ(Ctl(k.page_control).Text, k.page_text);
    }
    // None of the edits above leaves a letter pending while the main window is held disabled.
    EXPECT_TRUE(Pending_Letters().empty());
}

TEST_F(OG_Input_Steps_Test, Switch_Over_Editors_Away_From_Their_Defaults_Are_Marked)
{
    const QColor marked = platform::Win_Color(shell::Scheme_Color(52));
    const QColor window = qApp->palette().color(QPalette::Base);
    // If the scheme's mark were the same colour as a normal editor, the comparisons below would
    // pass whatever the code did, so the test stops here in that case.
    ASSERT_NE(marked, window);
    auto base = [this](const char* n) { return W<QWidget>(n)->palette().color(QPalette::Base); };
    EXPECT_EQ(base("Edit_CFG_PG_Pressure"), window);
    W<QSpinBox>("UpDown_CFG_PG_Pressure")->stepUp();
    EXPECT_EQ(base("Edit_CFG_PG_Pressure"), marked);
    // Stepping back to the default must remove the mark: it follows the value, not the fact that
    // the editor was used.
    W<QSpinBox>("UpDown_CFG_PG_Pressure")->stepDown();
    EXPECT_EQ(base("Edit_CFG_PG_Pressure"), window);
    // The preheating time is not marked while its editor is off.
    Cfg().PG_Preheating_ms = 20;
    Ctl("Edit_CFG_PG_Preheating").Enabled = false;
    // The page's enabled state has to reach the wizard before the fill, because the colouring
    // skips an editor that is off even when its value differs from the default.
    steps->Input_Sync_Enabled();
    steps->Input_Show_Configuration();
    EXPECT_EQ(base("Edit_CFG_PG_Preheating"), window);
    Ctl("Edit_CFG_PG_Preheating").Enabled = true;
    steps->Input_Sync_Enabled();
    // Colouring alone is enough here: the value is already shown, and only the enabled state has
    // changed since the last fill.
    steps->Input_Color_Defaults();
    EXPECT_EQ(base("Edit_CFG_PG_Preheating"), marked);
}

TEST_F(OG_Input_Steps_Test, Polarity_Keeps_One_Box_Checked_In_The_Wizard_And_On_The_Page)
{
    // The polarity controls are enabled from firmware 200 on. Without this and the sync that
    // follows, the presses below would go to disabled widgets and be ignored.
    comm::state().Firmware_Version = 250;
    steps->Input_Sync_Enabled();
    ASSERT_EQ(Cfg().Polarity_Pulse, 0);
    // A press on the plus picture acts like its check box. The model holds one number, 1 for plus
    // and 0 for minus, while the wizard and the page each show two boxes that must stay opposite.
    Press(W<QLabel>("Image_CFG_Plius"));
    EXPECT_EQ(Cfg().Polarity_Pulse, 1);
    EXPECT_TRUE(Ctl("CheckBox_CFG_Polarity_Plius").Checked);
    EXPECT_FALSE(Ctl("CheckBox_CFG_Polarity_Minus").Checked);
    EXPECT_FALSE(W<QCheckBox>("CheckBox_CFG_Polarity_Minus")->isChecked());
    // Clearing the only checked box checks it again.
    W<QCheckBox>("CheckBox_CFG_Polarity_Plius")->click();
    EXPECT_TRUE(W<QCheckBox>("CheckBox_CFG_Polarity_Plius")->isChecked());
    EXPECT_EQ(Cfg().Polarity_Pulse, 1);
    // The pulse picture swaps the polarity.
    Press(W<QLabel>("Image_CFG_Polarity"));
    EXPECT_EQ(Cfg().Polarity_Pulse, 0);
    EXPECT_TRUE(W<QCheckBox>("CheckBox_CFG_Polarity_Minus")->isChecked());
    EXPECT_FALSE(W<QCheckBox>("CheckBox_CFG_Polarity_Plius")->isChecked());
    EXPECT_TRUE(Ctl("CheckBox_CFG_Polarity_Minus").Checked);
    EXPECT_FALSE(Ctl("CheckBox_CFG_Polarity_Plius").Checked);
}

TEST_F(OG_Input_Steps_Test, The_Engine_Speed_Source_Is_Written_At_Once_Only_When_Linked)
{
    const std::string before = Cfg().RPM_Source;
    const QList<QAbstractButton*> items = Items("RadioGroup_IN_RPM_Source");
    ASSERT_EQ(items.size(), 7);
    // Picks an item that is not selected now, so that a write would really change the model: item
    // 2, or item 3 when 2 is the current one.
    const int other = Selected("RadioGroup_IN_RPM_Source") == 2 ? 3 : 2;
    items[other]->click();
    EXPECT_EQ(Cfg().RPM_Source, before);
    EXPECT_TRUE(Pending_Letters().empty());

    // With the link up the same click writes the model, updates the page's list and queues the
    // letters of parameter 69. Without the link none of this may happen, as the lines above check.
    comm::state().Link_Up_Flag = 1;
    items[other]->click();
    EXPECT_EQ(Cfg().RPM_Source, List_Name_At(other + 1, state().RPM_Source_List));
    EXPECT_EQ(Ctl("ComboBox_CFG_RPM_Source").Text, Cfg().RPM_Source);
    EXPECT_EQ(Pending_Letters(), Letters_Of(69));
}

TEST_F(OG_Input_Steps_Test, Sensitivity_Step_Changes_When_A_Click_Lands_On_10_Or_300)
{
    struct Case {
        int from;
        int step;
        bool up;
        int landed;
        int next_step;
    };
    // The step depends on where the click lands and from which side. Going down from 20 by 10
    // reaches 10, and below it the step is 1; going up from 9 by 1 reaches 10, and above it the
    // step is 10. At 300 the steps are 10 below and 50 above. Landing on 30 leaves the step alone.
    const Case cases[] = {
        {20, 10, false, 10, 1}, {9, 1, true, 10, 10}, {350, 50, false, 300, 10},
        {290, 10, true, 300, 50}, {20, 10, true, 30, 10},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.from << (k.up ? " up" : " down"));
        // The starting value goes into both the model and the page's up-down, and the step only
        // into the page's, from where the fill takes it over. The assertion below confirms that
        // before the click is made.
        Cfg().RPM_Sensitiv = k.from;
        Set_Position("UpDown_CFG_RPM_Sensitiv", k.from);
        Ctl("UpDown_CFG_RPM_Sensitiv").Increment = k.step;
        steps->Input_Show_Configuration();
        auto* sb = W<QSpinBox>("UpDown_CFG_RPM_Sensitiv");
        ASSERT_EQ(sb->singleStep(), k.step);
        k.up ? sb->stepUp() : sb->stepDown();
        EXPECT_EQ(Cfg().RPM_Sensitiv, k.landed);
        EXPECT_EQ(sb->singleStep(), k.next_step);
        EXPECT_EQ(Ctl("UpDown_CFG_RPM_Sensitiv").Position, k.landed);
    }
    // The last case ended on 30, which reads "0.3": the model holds hundredths.
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_RPM_Sensitiv")->text(), "0.3");
    EXPECT_EQ(Ctl("Edit_CFG_RPM_Sensitiv").Text, "0.3");
}

TEST_F(OG_Input_Steps_Test, Switch_Over_Temperatures_Never_Meet)
{
    struct Case {
        const char* what;
        int pg;
        int gp;
        const char* clicked;
        bool up;
        int pg_after;
        int gp_after;
    };
    // When a click makes the two equal, the other one moves by 5 so that petrol->gas ends above
    // gas->petrol. Petrol->gas from 15 up to 20 meets 20, so gas->petrol drops to 15; gas->petrol
    // from 25 up to 30 meets 30, so petrol->gas rises to 35. The direction of the click does not
    // matter, as the third case shows.
    const Case cases[] = {
        {"petrol->gas up onto the other", 15, 20, "UpDown_CFG_PG_Temper", true, 20, 15},
        {"gas->petrol up onto the other", 30, 25, "UpDown_CFG_GP_TempVap", true, 35, 30},
        {"gas->petrol down onto the other", 30, 35, "UpDown_CFG_GP_TempVap", false, 35, 30},
        {"apart: nothing else moves", 30, 20, "UpDown_CFG_PG_Temper", true, 35, 20},
        // At the top the other cannot step away: the click is refused.
        {"gas->petrol up to 110 under petrol->gas 110", 110, 105, "UpDown_CFG_GP_TempVap", true, 110, 105},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Cfg().PG_Temper = k.pg;
        Cfg().GP_TempVap = k.gp;
        Show_CFG();
        steps->Input_Show_Configuration();
        auto* sb = W<QSpinBox>(k.clicked);
        k.up ? sb->stepUp() : sb->stepDown();
        EXPECT_EQ(Cfg().PG_Temper, k.pg_after);
        EXPECT_EQ(Cfg().GP_TempVap, k.gp_after);
        // Both editors are checked, not just the clicked one: the value moved as a consequence
        // must also reach the wizard's other editor and the page's up-downs.
        EXPECT_EQ(W<QSpinBox>("UpDown_CFG_PG_Temper")->value(), k.pg_after);
        EXPECT_EQ(W<QSpinBox>("UpDown_CFG_GP_TempVap")->value(), k.gp_after);
        EXPECT_EQ(W<QLineEdit>("Edit_CFG_GP_TempVap")->text(), QString::number(k.gp_after));
        EXPECT_EQ(Ctl("UpDown_CFG_PG_Temper").Position, k.pg_after);
        EXPECT_EQ(Ctl("UpDown_CFG_GP_TempVap").Position, k.gp_after);
    }
}

TEST_F(OG_Input_Steps_Test, Firmware_Gates_And_Page_States_Give_The_Enabled_States)
{
    struct Case {
        int firmware;
        bool non_sequential;
        bool delay;
        bool preheating;
    };
    // The versions lie on both sides of each threshold: 199 and 200 for the non-sequential kind
    // and the polarity, 204 and 205 for the delay, 223 and 224 for the preheating.
    for (const Case& k : {Case{199, false, false, false}, Case{200, true, false, false}, Case{204, true, false, false},
                          Case{205, true, true, false}, Case{223, true, true, false}, Case{224, true, true, true}}) {
        SCOPED_TRACE(k.firmware);
        comm::state().Firmware_Version = k.firmware;
        steps->Input_Sync_Enabled();
        for (const char* n : {"RadioButton_CFG_NoSequentInjection", "Label_CFG_NoSequentInjection",
                              "CheckBox_CFG_Polarity_Plius", "Image_CFG_Plius", "Image_CFG_Polarity"})
            EXPECT_EQ(W<QWidget>(n)->isEnabled(), k.non_sequential) << n;
        for (const char* n : {"Label_CFG_PG_Delay", "Edit_CFG_PG_Delay", "UpDown_CFG_PG_Delay"})
            EXPECT_EQ(W<QWidget>(n)->isEnabled(), k.delay) << n;
        for (const char* n : {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating"})
            EXPECT_EQ(W<QWidget>(n)->isEnabled(), k.preheating) << n;
    }
    // The page's control of the same meaning, and the transmit button after the RPM window's.
    for (bool on : {false, true}) {
        // Both values are tried in turn, so a wizard control that simply keeps its earlier state
        // fails in one of the passes.
        Ctl("UpDown_CFG_PG_RPM").Enabled = on;
        Ctl("Button_CFG_RPM_set").Enabled = on;
        steps->Input_Sync_Enabled();
        EXPECT_EQ(W<QWidget>("UpDown_CFG_PG_RPM")->isEnabled(), on);
        EXPECT_EQ(W<QWidget>("Button_CFG_Transmitt")->isEnabled(), on);
    }
}

TEST_F(OG_Input_Steps_Test, Radio_Groups_Choose_Through_The_Page)
{
    // The MAP sensor the page shows is selected; a click gives the page's editor the other value.
    EXPECT_EQ(Selected("RadioGroup_IN_MAP"), 0);
    // The size is checked with an assertion because the next line indexes the second button.
    ASSERT_EQ(Items("RadioGroup_IN_MAP").size(), 2);
    Items("RadioGroup_IN_MAP")[1]->click();
    EXPECT_EQ(Cfg().Pressure_1_Bar, 1735);
    EXPECT_EQ(Ctl("UpDown_CFG_Pressure_1_Bar").Position, 1735);

    Items("RadioGroup_IN_Lambda")[0]->click();
    EXPECT_EQ(Cfg().Liambda_Sensor, 0);
    EXPECT_FALSE(Ctl("CheckBox_CFG_Liambda_Sensor").Checked);
    // Item 0 of this group means no sensor. The others switch the sensor on and take the list
    // entry of the same index, so here, unlike in the injector group, item 2 is entry 2 without an
    // offset.
    Items("RadioGroup_IN_Lambda")[2]->click();
    EXPECT_EQ(Cfg().Liambda_Sensor, 1);
    EXPECT_EQ(Cfg().Liambda_Type, List_Name_At(2, state().Lambda_Type_List));
    EXPECT_EQ(Ctl("ComboBox_CFG_Liambda_Type").Text, Cfg().Liambda_Type);

    Items("RadioGroup_IN_Inject_Gas")[4]->click();
    // Item 4 is list entry 5, and likewise item 2 of the level group below is level type 3: these
    // two groups count from the entry after index 0.
    EXPECT_EQ(Cfg().Inject_Type, List_Name_At(5, state().Inject_Type_List));
    EXPECT_EQ(Ctl("ComboBox_CFG_Inject_Type").Text, Cfg().Inject_Type);

    Items("RadioGroup_IN_Level")[2]->click();
    EXPECT_EQ(Cfg().Level_Type, Level_Type_Name(3));
    EXPECT_EQ(Ctl("ComboBox_CFG_Level_Type").Text, Cfg().Level_Type);
    EXPECT_TRUE(Pending_Letters().empty());
}

TEST_F(OG_Input_Steps_Test, Gas_Type_And_Variator_Follow_The_Page_Handlers)
{
    // LPG must be chosen at the start, otherwise the click on CNG would not be a change and the
    // rest would prove little.
    ASSERT_TRUE(W<QRadioButton>("RadioButton_IN_LPG")->isChecked());
    W<QRadioButton>("RadioButton_IN_CNG")->click();
    EXPECT_EQ(Cfg().LPG_on, 0);
    EXPECT_TRUE(Ctl("RadioButton_CFG_CNG").Checked);
    EXPECT_FALSE(Ctl("RadioButton_CFG_LPG").Checked);
    auto* variator = W<QCheckBox>("CheckBox_IN_CNG_Variator");
    EXPECT_TRUE(variator->isEnabled());
    variator->click();
    EXPECT_EQ(Cfg().CNG_Variator, 1);
    EXPECT_TRUE(Ctl("CheckBox_CFG_CNG_Variator").Checked);
    // The variator switches at once: the page's handler sets the time, and the wizard shows it.
    EXPECT_EQ(Cfg().PG_Time, 0);
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_Time")->text(), "0");
    // Going back to LPG undoes the chain: the page's handler clears the variator, and the wizard
    // has to show it cleared and disabled, together with the switch-over time that is no longer 0.
    W<QRadioButton>("RadioButton_IN_LPG")->click();
    EXPECT_EQ(Cfg().LPG_on, 1);
    EXPECT_EQ(Cfg().CNG_Variator, 0);
    EXPECT_FALSE(variator->isChecked());
    EXPECT_FALSE(variator->isEnabled());
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_Time")->text(), "2");
}

TEST_F(OG_Input_Steps_Test, Injection_Kind_Waits_While_The_Configuration_Is_Written)
{
    // The non-sequential button is enabled from firmware 200 on, so the version has to be above
    // that for the second click to count.
    comm::state().Firmware_Version = 250;
    steps->Input_Sync_Enabled();
    // Timer_Wait_Save running (never reaching its time: no events run here).
    QTimer wait_save;
    wait_save.start(60000);
    steps->Watch_Wait_Save(&wait_save);
    // While the watched timer is active the click is turned down: the model keeps its value, and
    // the page keeps the sequential kind. Once the timer is stopped, a click of the same sort goes
    // through.
    W<QRadioButton>("RadioButton_CFG_MonoInjection")->click();
    EXPECT_EQ(Cfg().MonoInject, 0);
    EXPECT_TRUE(Ctl("RadioButton_CFG_SequentInjection").Checked);
    wait_save.stop();
    W<QRadioButton>("RadioButton_CFG_NoSequentInjection")->click();
    EXPECT_EQ(Cfg().NoSequentInject, 1);
    EXPECT_TRUE(Ctl("RadioButton_CFG_NoSequentInjection").Checked);
    // The petrol options follow the page's: the pass goes with the non-sequential kind.
    EXPECT_EQ(W<QCheckBox>("CheckBox_IN_Petrol_Pass_ON")->isEnabled(), Ctl("CheckBox_CFG_Petrol_Pass_ON").Enabled);
    EXPECT_EQ(W<QCheckBox>("CheckBox_IN_Petrol_Filter_ON")->isEnabled(), Ctl("CheckBox_CFG_Petrol_Filter_ON").Enabled);
    EXPECT_EQ(W<QCheckBox>("CheckBox_IN_Petrol_Filter_ON")->isChecked(), Ctl("CheckBox_CFG_Petrol_Filter_ON").Checked);
    // A detection's result on the page reaches the wizard's buttons.
    Set_Checked("RadioButton_CFG_SequentInjection", true);
    // Here the data flows the other way than in a click: the page already holds the new kind, and
    // this call brings the wizard's buttons in line with it.
    steps->Inject_Detect_Closed();
    EXPECT_TRUE(W<QRadioButton>("RadioButton_CFG_SequentInjection")->isChecked());
    EXPECT_FALSE(W<QRadioButton>("RadioButton_CFG_NoSequentInjection")->isChecked());
}

TEST_F(OG_Input_Steps_Test, Translate_Gives_Captions_Hints_And_Help_Cursors)
{
    auto* back = W<QPushButton>("Button_IN_Back");
    for (bool hints : {true, false}) {
        SCOPED_TRACE(hints);
        // Hints are switched on first and then off, so the second pass proves that the tool tips
        // and help cursors set by the first are taken away again.
        shell::Settings().Show_Hint = hints;
        steps->Input_Translate();
        EXPECT_EQ(back->text(), "<&" + shell::Decode_Text(shell::English_Text("Button_IN_Back")));
        // The arrow gives the direction of the switch-over: " >" on labels for petrol to gas and "
        // <" on those for gas to petrol. The ampersand in button captions is Qt's mark for the
        // shortcut letter.
        EXPECT_EQ(W<QLabel>("Label_CFG_PG_RPM")->text(), shell::Decode_Text(shell::English_Text("Label_CFG_PG_RPM")) + " >");
        EXPECT_EQ(W<QLabel>("Label_CFG_GP_Pressure")->text(), shell::Decode_Text(shell::English_Text("Label_CFG_GP_Pressure")) + " <");
        EXPECT_EQ(W<QPushButton>("Button_IN_CFG_Load")->text(), "&" + shell::Decode_Text(shell::English_Text("Button_IN_CFG_Load")));
        EXPECT_EQ(form->windowTitle(), shell::Decode_Text(shell::English_Text("Form_OG_Input")));
        const QString hint = shell::Decode_Text(shell::Wrap_Hint(shell::English_Text("PG_RPM_Hint"), shell::Settings().Hint_Length));
        EXPECT_EQ(W<QWidget>("UpDown_CFG_PG_RPM")->toolTip(), hints ? hint : QString());
        EXPECT_EQ(W<QWidget>("Label_CFG_PG_Temper")->cursor().shape(), hints ? Qt::WhatsThisCursor : Qt::ArrowCursor);
    }
}

// ---- Car record ----

TEST_F(OG_Input_Steps_Test, Car_File_State_Follows_The_Number)
{
    // This file on disk is what makes OLD7 an existing car. CUR1 below matches the current base
    // name Cur1 although the case differs, and NEW9 matches neither.
    folder.Write("Config/OLD7.cfg", "CAR_MODEL                    X {}\r\n");
    Cfg().Car_File_Base = "Cur1";
    struct Case {
        const char* number;
        const char* key;
        uint32_t color;
    };
    const Case cases[] = {
        {"CUR1", "Error_CurrentWrite", 0x008000},
        {"OLD7", "Error_ExistWrite", 0x0000FF},
        {"NEW9", "Error_NewWrite", 0xFF0000},
        {"", "", 0},
    };
    auto* number = W<QLineEdit>("Edit_Car_Num");
    auto* label = W<QLabel>("Label_Car_File");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.number);
        // The earlier number is removed by keyboard, so the editor's own change handling runs. For
        // the last case this leaves the field empty, which must hide the label and disable the car
        // fields again.
        number->selectAll();
        Key(number, Qt::Key_Backspace);
        Type(number, k.number);
        EXPECT_EQ(steps->Input_Car_File_State(), k.key);
        // The form is never shown in this test, so isVisible() would be false throughout.
        // isVisibleTo() tells whether the label would be visible if the form were.
        EXPECT_EQ(label->isVisibleTo(form.get()), *k.number != 0);
        EXPECT_EQ(state().Car_File_Named_Flag, *k.number != 0);
        EXPECT_EQ(W<QLineEdit>("Edit_Car_Model")->isEnabled(), *k.number != 0);
        EXPECT_EQ(W<QPlainTextEdit>("Memo_Car_Comments")->isEnabled(), *k.number != 0);
        EXPECT_EQ(Ctl("Edit_Car_Num").Text, k.number);
        if (*k.key) {
            EXPECT_EQ(label->text(), shell::Decode_Text(shell::Translate_Once(k.key)));
            EXPECT_EQ(label->palette().color(QPalette::WindowText), platform::Win_Color(k.color));
        }
    }
    // A character no file name may hold is refused, as on the page.
    Type(number, "A/");
    EXPECT_EQ(number->text(), "A");
    EXPECT_EQ(shell::Settings().CFG_File_Name, "A.cfg");
    number->selectAll();
    Key(number, Qt::Key_Backspace);
    // The current file's number does not count as changed.
    Type(number, "cur1");
    // The comparison with the current file ignores case, yet the file name is formed from the
    // number as it was typed, with ".cfg" added.
    EXPECT_EQ(state().Car_Number_Changed_Flag, 0);
    EXPECT_EQ(shell::Settings().CFG_File_Name, "cur1.cfg");
}

TEST_F(OG_Input_Steps_Test, Comments_Keep_Their_Line_Breaks_On_One_Line)
{
    // The memo is disabled until a car number exists, so the number comes first.
    Type(W<QLineEdit>("Edit_Car_Num"), "C1");
    auto* memo = W<QPlainTextEdit>("Memo_Car_Comments");
    memo->setFocus();
    Type(memo, "a\nb");
    // The car file keeps a comment on one line, so a line break is held as the two characters 0x1D
    // and 0x1A. The literal is split because "\x1Ab" would be read as one longer hexadecimal
    // escape.
    EXPECT_EQ(Cfg().Car_Comments, "a\x1D\x1A" "b");
    Cfg().Car_Comments = "x\x1D\x1A" "y";
    // Filling turns the two characters back into a line break for the memo. Setting the memo's
    // text must not write the model again, which the last check confirms.
    steps->Input_Show_Configuration();
    EXPECT_EQ(memo->toPlainText(), "x\ny");
    EXPECT_EQ(Cfg().Car_Comments, "x\x1D\x1A" "y");
}

// ---- Keys ----

TEST_F(OG_Input_Steps_Test, Letters_Act_Only_Outside_The_Car_Fields_And_Arrows_Always)
{
    Activate();
    // The model editor and the memo must be enabled to take the focus, and they are so only once a
    // car number has been typed.
    Type(W<QLineEdit>("Edit_Car_Num"), "K1");
    struct Case {
        int key;
        const char* focus;
        const char* pressed;  // nullptr: none
    };
    // Four letters work as shortcuts while the focus is on a button, but inside a text field they
    // are ordinary input and press nothing. The left and right arrows turn the step even from
    // within a text field.
    const Case cases[] = {
        {Qt::Key_G, "Edit_Car_Model", nullptr},           {Qt::Key_J, "Edit_Car_Model", nullptr},
        {Qt::Key_L, "Edit_User_Name", nullptr},           {Qt::Key_Y, "Memo_Car_Comments", nullptr},
        {Qt::Key_G, "Button_CFG_RPM_Scaler", "Load"},     {Qt::Key_J, "Button_CFG_RPM_Scaler", "Button_IN_Cancel"},
        {Qt::Key_L, "Button_CFG_RPM_Scaler", "Button_IN_Next"}, {Qt::Key_Y, "Button_CFG_RPM_Scaler", "Button_IN_Back"},
        {Qt::Key_Left, "Edit_Car_Model", "Button_IN_Back"}, {Qt::Key_Right, "Edit_Car_Model", "Button_IN_Next"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << QKeySequence(k.key).toString().toStdString() << " in " << k.focus);
        pressed.clear();
        QWidget* focus = W<QWidget>(k.focus);
        focus->setFocus();
        const std::string model = Cfg().Car_Model;
        // Letters carry their lower-case text so that an editor can insert them. Arrow keys have
        // no text, as on a real keyboard.
        Key(focus, k.key, k.key >= Qt::Key_A && k.key <= Qt::Key_Z ? QString(QChar(k.key)).toLower() : QString());
        EXPECT_EQ(pressed, k.pressed ? std::vector<std::string>{k.pressed} : std::vector<std::string>{});
        // A letter typed into the car model goes into the model.
        if (!k.pressed && std::string(k.focus) == "Edit_Car_Model") {
            EXPECT_EQ(Cfg().Car_Model.size(), model.size() + 1);
        }
    }
}

TEST_F(OG_Input_Steps_Test, Arrows_And_Enter_Step_Through_The_Focus_Order)
{
    Activate();
    Type(W<QLineEdit>("Edit_Car_Num"), "F1");
    configuration::state().Input_Step = 2;
    // In step 2 the mounting date and the car number are neighbours: Down and Enter go forward
    // from one to the other, and Up goes back.
    W<QWidget>("Edit_Date_Mounting_set")->setFocus();
    Key(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), W<QWidget>("Edit_Car_Num"));
    Key(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), W<QWidget>("Edit_Date_Mounting_set"));
    Key(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), W<QWidget>("Edit_Car_Num"));
    // The step number changes while the focus is still on the car number. Down then moves into the
    // fields of step 3, so the order follows Input_Step and not the widget that has the focus.
    configuration::state().Input_Step = 3;
    Key(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), W<QWidget>("Edit_User_Name"));
    Key(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), W<QWidget>("Edit_User_eMail"));
    configuration::state().Input_Step = 5;
    Key(QApplication::focusWidget(), Qt::Key_Down);
    // In step 5 the focus lands on one of the radio buttons, not on the box, so the box is checked
    // as the parent. The assertion keeps a missing focus from being dereferenced.
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), W<QWidget>("RadioGroup_IN_RPM_Source"));
    configuration::state().Input_Step = 9;
    W<QWidget>("Edit_CFG_PG_Pressure")->setFocus();
    // In an editor with an up-down the Up key changes the value and the focus stays where it is,
    // unlike in the plain fields of the steps above.
    Key(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), W<QWidget>("Edit_CFG_PG_Pressure"));
    EXPECT_EQ(Cfg().PG_Pressure, 7);
    EXPECT_EQ(W<QLineEdit>("Edit_CFG_PG_Pressure")->text(), "0.7");
}

// ---- Rules alone ----

TEST(OG_Input_Rules, Keys_Of_The_Window)
{
    struct Case {
        int key;
        bool in_field;
        Input_Key_Action action;
    };
    // The rule is checked without widgets, so the key is a plain number. Codes 37 to 40 give back,
    // previous field, next and next field whether or not a text field has the focus, while the
    // letters give nothing inside one.
    const Case cases[] = {
        {'G', false, Input_Key_Action::Load_File}, {'J', false, Input_Key_Action::Cancel},
        {'L', false, Input_Key_Action::Next},      {'Y', false, Input_Key_Action::Back},
        {'G', true, Input_Key_Action::None},       {'J', true, Input_Key_Action::None},
        {'L', true, Input_Key_Action::None},       {'Y', true, Input_Key_Action::None},
        {37, true, Input_Key_Action::Back},        {39, true, Input_Key_Action::Next},
        {38, true, Input_Key_Action::Focus_Prev},  {40, false, Input_Key_Action::Focus_Next},
        {'A', false, Input_Key_Action::None},
    };
    for (const Case& k : cases)
        EXPECT_EQ(Input_Key_Action_For(k.key, k.in_field), k.action) << k.key << " " << k.in_field;
}

TEST(OG_Input_Rules, Temperature_Pair_And_Captions)
{
    // The clicked value 20 has met the other, which steps by 5 in the given direction to 15. It is
    // refused when that step would leave the range: 110 + 5 is above 110, and 0 - 5 is below 0.
    // With 25 against 20 they have not met, so the other stays at 20.
    EXPECT_EQ(Temper_Pair_Click(20, 20, 5, -1, 0, 110).Other, 15);
    EXPECT_FALSE(Temper_Pair_Click(20, 20, 5, -1, 0, 110).Refused);
    EXPECT_TRUE(Temper_Pair_Click(110, 110, 5, +1, 5, 110).Refused);
    EXPECT_TRUE(Temper_Pair_Click(0, 0, 5, -1, 0, 110).Refused);
    EXPECT_EQ(Temper_Pair_Click(25, 20, 5, -1, 0, 110).Other, 20);
    EXPECT_EQ(Input_Caption("Button_IN_Back", "Back"), "<&Back");
    EXPECT_EQ(Input_Caption("Button_IN_Next", "Next"), "&Next>");
    EXPECT_EQ(Input_Caption("Label_CFG_PG_RPM", "Engine speed"), "Engine speed >");
    EXPECT_EQ(Input_Caption("Label_CFG_GP_TempVap", "Vaporizer"), "Vaporizer <");
    EXPECT_EQ(Input_Caption_Key("Button_CFG_RPM_Scaler", true), "Button_CFG_RPM_Scaler_V");
}

// ---- In the program ----

namespace {

// Uses the program's real windows instead of the bare form, to check the wizard as it is opened in
// practice. The working directory is declared after the temporary folder, so it is restored before
// that folder goes away.
class OG_Input_Steps_Program : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override { shell::Destroy_All_Windows(); }
};

} // namespace

TEST_F(OG_Input_Steps_Program, Opening_The_Wizard_Leaves_The_Configuration_As_It_Was)
{
    struct Case {
        const char* what;
        void (*setup)(Configuration_Class&);
    };
    const Case cases[] = {
        {"as the program starts", [](Configuration_Class&) {}},
        {"free-timing injector, PG_RPM 600, unlisted lambda type, sensor off",
         [](Configuration_Class& c) {
             c.Inject_Type = "ANOTHER";
             c.PG_RPM = 600;
             c.Liambda_Type = "2 - 3 V";
             c.Liambda_Sensor = 0;
             c.Pressure_1_Bar = 1500;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The model is not rebuilt between the cases. This works because the first case changes
        // nothing, so the second still starts from the program's own state; a case added after it
        // would inherit its values.
        k.setup(state().Configuration);
        Show_CFG();
        const Configuration_Class before = state().Configuration;
        test_support::OG_Input_Window()->Input_Open();
        // The comparison comes before the cancel, so a change made by opening cannot be hidden by
        // anything the cancel does. Afterwards the main window must be enabled again, as the
        // wizard holds it disabled while open.
        EXPECT_EQ(Differences(before, state().Configuration), std::vector<std::string>{});
        test_support::OG_Input_Window()->Button_IN_CancelClick();
        EXPECT_TRUE(test_support::Main_Window()->isEnabled());
    }
}
