// Parameter editors of the Configuration page: what an edit stores and shows, the dependent rules,
// bad input, and the immediate write of one letter with its debounce and editor locking.
#include "Cfg_Page_Sight.h"
#include "Cfg_Test_Fixture.h"

#include "core/Shell_State.h"
#include "model/CFG_Limits.h"
#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "model/Configuration_Services.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QSpinBox>

#include <functional>
#include <memory>

using namespace configuration;

// Drives the Configuration page's parameter editors and checks the stored value, what the controls
// show and which letter waits to be written to the controller. Some tests work on the control
// states behind Ctl without a widget; others build a TabSheet_Configuration, register it in
// program::Served() and act on its Qt widgets. Set_Position followed by an apply call imitates an
// edit, while a field written straight into the model needs Show_CFG before the controls follow.
// Model, shell and link state are reached through free functions and shared, so several
// table-driven tests call SetUp again for each row. Timer handlers are called directly instead of
// waiting for the clock.
class Cfg_Page_Editors : public Cfg_Test {
protected:
    // The base fixture must run before Show_CFG, which fills the controls from the model that the
    // fixture prepares. Tests that call SetUp again in a loop rely on it to undo the edits of the
    // previous row.
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Show_CFG();
    }
    // Sets the two flags that an ordinary edit needs before its letter becomes pending. SetUp has
    // already filled the page by then, so what is pending afterwards comes from the edit under
    // test.
    void Link_With_Transmit_Now()
    {
        shell::Settings().Transmit_Now = 1;
        comm::state().Link_Up_Flag = 1;
    }
};

TEST_F(Cfg_Page_Editors, Edit_Stores_Shows_And_Marks)
{
    // GP_Time starts at 10 and is held in tenths, so one click gives 11 and the text "1.1". The
    // click back to 10 must also clear the mark, which shows that the colour follows the value and
    // not the fact that something was edited.
    Click_UpDown("GP_Time", true);
    EXPECT_EQ(Cfg().GP_Time, 11);
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Text, "1.1");
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Color, Mark_Color::Not_Default);
    Click_UpDown("GP_Time", false);
    EXPECT_EQ(Ctl("Edit_CFG_GP_Time").Color, Mark_Color::Normal);
    // Without a link nothing is pending and nothing is locked.
    EXPECT_EQ(Pending_Letters(), Letters_Of(0));
    // PG_Temper is written with another letter than GP_Time, so it is one of the editors that
    // would lock if the edit had become pending.
    EXPECT_TRUE(Ctl("UpDown_CFG_PG_Temper").Enabled);
}

TEST_F(Cfg_Page_Editors, Dependent_Rules_Keep_Their_Relations)
{
    // Gas-to-petrol pressure raised to the petrol-to-gas one pushes that one up by a tenth.
    Cfg().PG_Pressure = 6;
    // PG_Pressure was written straight into the model, so the controls must be filled again before
    // an edit starts from them.
    Show_CFG();
    Set_Position("UpDown_CFG_GP_Pressure", 6);
    Apply_Param_Editor("GP_Pressure");
    EXPECT_EQ(Cfg().GP_Pressure, 6);
    EXPECT_EQ(Cfg().PG_Pressure, 7);
    // And the other way round.
    Set_Position("UpDown_CFG_PG_Pressure", 3);
    // PG_Pressure 3 now lies below GP_Pressure 6. The value just edited stays and the other one
    // gives way, to 3 - 1 = 2, so the gap of a tenth is kept whichever side moves.
    Apply_Param_Editor("PG_Pressure");
    EXPECT_EQ(Cfg().PG_Pressure, 3);
    EXPECT_EQ(Cfg().GP_Pressure, 2);

    // Seven injectors are skipped both ways.
    comm::state().Firmware_Version = 410;
    Cfg().Inject_Num = 6;
    Show_CFG();
    // Enabled by hand, so the steps below do not depend on the state in which Show_CFG left the
    // editor.
    Ctl("UpDown_CFG_Inject_Num").Enabled = true;
    // One step up from 6 would be 7 and lands on 8; one step down from 8 would again be 7 and
    // lands on 6. The rule therefore has to know the direction of the step, not just the forbidden
    // value.
    Click_UpDown("Inject_Num", true);
    EXPECT_EQ(Cfg().Inject_Num, 8);
    Click_UpDown("Inject_Num", false);
    EXPECT_EQ(Cfg().Inject_Num, 6);

    // The collector-pressure breakpoints stay strictly increasing.
    Set_Position("UpDown_CFG_RPM_CollPress_1", Cfg().RPM_CollPress_2);
    // The first breakpoint is set equal to the second, the smallest change that breaks a strict
    // order. The checks ask for the order alone and leave open which of the values moved.
    Apply_Param_Editor("RPM_CollPress_1");
    EXPECT_LT(Cfg().RPM_CollPress_1, Cfg().RPM_CollPress_2);
    EXPECT_LT(Cfg().RPM_CollPress_2, Cfg().RPM_CollPress_3);

    // Lowering the support lowers the collector-pressure influences until the byte bound holds.
    Cfg().Infl_CollPress_S0 = 95;
    // The influence of 95 was put into the model beforehand; the edit here touches the support
    // alone. The influence has to come down as a side effect of applying Supp_CollPress.
    Set_Position("UpDown_CFG_Supp_CollPress", 5);
    Apply_Param_Editor("Supp_CollPress");
    EXPECT_LT(Cfg().Infl_CollPress_S0, 95);
    // The S0 and B0 editors must end with the same upper limit after the support changed.
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_CollPress_S0").Max, Ctl("UpDown_CFG_Infl_CollPress_B0").Max);
}

TEST_F(Cfg_Page_Editors, Bad_Input_Leaves_A_Valid_Value)
{
    // Text that is no whole number, and the negative number, leave the 5 stored before. Numbers
    // above the limit are clipped to 60, and that includes 99999999999, which does not fit into 32
    // bits and so must neither wrap round nor count as unreadable.
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {{"", 5}, {"abc", 5}, {"12x", 5}, {"30", 30}, {"99", 60}, {"-4", 5}, {"99999999999", 60}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.text);
        // Each row starts again from 5, so an expected 5 means that the old value was kept and not
        // that an earlier row left it there.
        Cfg().PG_Delay = 5;
        Show_CFG();
        EXPECT_EQ(Apply_Edit_Text("PG_Delay", t.text), t.expected);
        EXPECT_EQ(Cfg().PG_Delay, t.expected);
        // The edit must show the stored value, not the text that was typed: after "99" it reads
        // "60".
        EXPECT_EQ(Ctl("Edit_CFG_PG_Delay").Text, std::to_string(t.expected));
    }
    // A step editor: Up at Max keeps Max and still applies; other keys do nothing.
    Set_Position("UpDown_CFG_GP_Time", 50);
    Apply_Param_Editor("GP_Time");
    // The result says that the key was taken, not that the value changed: Up at the maximum of 50
    // returns true and leaves 50, while 'A' returns false.
    EXPECT_TRUE(UpDown_Arrow_Key(VK_Up, "GP_Time"));
    EXPECT_EQ(Cfg().GP_Time, 50);
    EXPECT_FALSE(UpDown_Arrow_Key('A', "GP_Time"));
    EXPECT_EQ(Cfg().GP_Time, 50);
}

TEST_F(Cfg_Page_Editors, Showing_The_Configuration_Stores_And_Requests_Nothing)
{
    Link_With_Transmit_Now();
    // With UI_Ready_Flag at 0 a control change counts as the page being filled and not as an edit,
    // so the 40 applied below never reaches the model and GP_Time stays 10.
    shell::state().UI_Ready_Flag = 0;
    Set_Position("UpDown_CFG_GP_Time", 40);
    Apply_Param_Editor("GP_Time");
    EXPECT_EQ(Cfg().GP_Time, 10);
    // Show_CFG sets the flag again when it is done. Link and Transmit_Now are both on here, so an
    // edit let through during the filling would show up as a pending letter or a running debounce
    // timer.
    Show_CFG();
    EXPECT_EQ(shell::state().UI_Ready_Flag, 1);
    EXPECT_EQ(Pending_Letters(), Letters_Of(0));
    EXPECT_FALSE(comm::Timer_Transmit_Now().isActive());
}

TEST_F(Cfg_Page_Editors, Immediate_Write_Debounces_And_Locks_The_Other_Letters)
{
    Link_With_Transmit_Now();
    // Three quick clicks take GP_Time from 10 to 13 but leave a single pending letter, 69. No
    // request goes out yet; Request_Code stays 0 until the debounce ends.
    Click_UpDown("GP_Time", true);
    Click_UpDown("GP_Time", true);
    Click_UpDown("GP_Time", true);
    EXPECT_EQ(Pending_Letters(), Letters_Of(69));
    EXPECT_TRUE(comm::Timer_Transmit_Now().isActive());
    EXPECT_EQ(comm::state().Request_Code, 0);
    // Editors of the pending letter stay open so that further clicks can join the same write.
    // Those of other letters lock at once.
    EXPECT_TRUE(Ctl("UpDown_CFG_GP_Time").Enabled);
    EXPECT_FALSE(Ctl("UpDown_CFG_PG_Temper").Enabled);
    EXPECT_FALSE(Ctl("UpDown_CFG_Supp_CollPress").Enabled);

    // The end of the debounce turns the pending letter into a request. From here GP_Time is locked
    // as well, so its value cannot change while it is being written, and the save timer takes
    // over.
    comm::Timer_Transmit_NowTimer();
    EXPECT_EQ(comm::state().Request_Code, 69);
    EXPECT_EQ(Cfg().GP_Time, 13);
    EXPECT_FALSE(Ctl("UpDown_CFG_GP_Time").Enabled);
    EXPECT_TRUE(comm::Timer_Transmit_Save().isActive());

    // The end of the save timer releases both groups: the letter that was written and the letters
    // locked because of it.
    comm::Timer_Transmit_SaveTimer();
    EXPECT_TRUE(Ctl("UpDown_CFG_GP_Time").Enabled);
    EXPECT_TRUE(Ctl("UpDown_CFG_PG_Temper").Enabled);
}

TEST_F(Cfg_Page_Editors, Request_Conditions)
{
    // An ordinary edit needs Transmit_Now, the link and an enabled main window together; each of
    // the three rows after the first takes one of them away. With the help pop-up open the link
    // alone decides: its first row has Transmit_Now and the window off and still requests letter
    // 69.
    const struct {
        const char* name;
        bool transmit_now, link, window, minicfg;
        uint8_t pending;
    } cases[] = {
        {"all set", true, true, true, false, 69},
        {"Transmit_Now off", false, true, true, false, 0},
        {"no link", true, false, true, false, 0},
        {"window disabled", true, true, false, false, 0},
        {"help pop-up open", false, true, false, true, 69},
        {"help pop-up without link", false, false, true, true, 0},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        SetUp();
        shell::Settings().Transmit_Now = t.transmit_now;
        comm::state().Link_Up_Flag = t.link;
        state().MiniCFG_Open_Flag = t.minicfg;
        state().Car_File_Named_Flag = 1;
        comm::state().Firmware_Version = 410;
        // A recognisable number, so that a car identity stamped by the write shows as any other
        // value.
        Cfg().Car_ID = 1234;
        shell::state().Main_Window_Enabled = t.window;
        Click_UpDown("GP_Time", true);
        EXPECT_EQ(Pending_Letters(), Letters_Of(t.pending));
        // The edit is stored in every row, 10 to 11, also where no write is requested: the
        // conditions govern the transfer and not the model.
        EXPECT_EQ(Cfg().GP_Time, 11);
        // The help pop-up writes without stamping the car identity.
        if (t.pending && !t.minicfg)
            EXPECT_NE(Cfg().Car_ID, 1234);
        else
            EXPECT_EQ(Cfg().Car_ID, 1234);
    }
}

TEST_F(Cfg_Page_Editors, Letter_Locks_Follow_Their_Conditions)
{
    // Free timing only for "ANOTHER": letter 72 locks nothing for another type.
    Cfg().Inject_Type = "KEIHIN";
    // Enabled beforehand, so that finding it still enabled after the call proves that letter 72
    // left it alone for this injector type.
    Ctl("UpDown_CFG_Inject_Start").Enabled = true;
    comm::Enable_Param_Controls(72, false);
    EXPECT_TRUE(Ctl("UpDown_CFG_Inject_Start").Enabled);
    Cfg().Inject_Type = "ANOTHER";
    comm::Enable_Param_Controls(72, false);
    EXPECT_FALSE(Ctl("UpDown_CFG_Inject_Start").Enabled);
    // With the automatic filter the manual filter stays locked.
    Cfg().RPM_AutoFilter = 1;
    // Unlocking a letter is not the same as enabling its editors: the call passes true, yet the
    // filter editor stays off while RPM_AutoFilter is 1.
    comm::Enable_Param_Controls(129, true);
    EXPECT_FALSE(Ctl("UpDown_CFG_RPM_Filter").Enabled);
    Cfg().RPM_AutoFilter = 0;
    Ctl("Edit_CFG_RPM_Filter").Enabled = true;
    comm::Enable_Param_Controls(129, true);
    EXPECT_TRUE(Ctl("UpDown_CFG_RPM_Filter").Enabled);
}

TEST_F(Cfg_Page_Editors, Factory_Configuration_Marks_Only_The_Fifth_Influence)
{
    // LPG, the lambda input (not engine power) and firmware from 4.00.
    comm::state().Firmware_Version = 410;
    comm::state().Power_Input_Flag = 0;
    Set_CFG_Default();
    Cfg().LPG_on = 1;
    Show_CFG();
    std::vector<std::string> marked;
    // Collects the name of every marked control, so the comparison below fails for an extra mark
    // as well as for a missing one.
    for (const auto& [name, s] : All_Controls())
        if (s.Color == Mark_Color::Not_Default)
            marked.push_back(name);
    EXPECT_EQ(marked, std::vector<std::string>{"Edit_CFG_Infl_Lambda"});

    // With CNG the collector-pressure and gas-temperature influences differ from their references.
    Cfg().LPG_on = 0;
    Mark_CFG_Changes();
    int count = 0;
    for (const auto& [name, s] : All_Controls())
        if (s.Color == Mark_Color::Not_Default)
            ++count;
    // The 1 is the lambda influence marked before; the other ten are the collector-pressure and
    // gas-temperature influences that CNG adds, 11 marks in all.
    EXPECT_EQ(count, 1 + 8 + 2);

    // Skins supply their own colours: nothing is recoloured.
    shell::Settings().Skin_On = 1;
    // Back to LPG, where the first part of the test found this influence unmarked. If marking
    // still ran with a skin on, the colour would return to normal, so the old mark staying proves
    // that the pass was skipped.
    Cfg().LPG_on = 1;
    Mark_CFG_Changes();
    EXPECT_EQ(Ctl("Edit_CFG_Infl_CollPress_S0").Color, Mark_Color::Not_Default);
}

TEST_F(Cfg_Page_Editors, Display_Formats)
{
    // The value is in hundredths: 250 is 2.50, and 2.50 / 5 gives "0.5". For the 0,8 - 1,6 V type
    // 2.50 / 3 is 0.8333, and the text lies 0.4 above that. Show_CFG sets the divisor from the
    // type, so the test writes nothing but the type.
    Cfg().Sup_Lambda = 250;
    const struct {
        const char* type;
        int32_t divisor;
        const char* text;
    } cases[] = {{"0 - 1 V", 5, "0.5"}, {"0 - 5 V +", 1, "2.5"}, {"0,8 - 1,6 V", 3, "1.23333333333333"}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.type);
        Cfg().Liambda_Type = t.type;
        Show_CFG();
        EXPECT_EQ(Cfg().Lambda_Divisor, t.divisor);
        EXPECT_EQ(Ctl("Edit_CFG_Support_Lambda").Text, t.text);
    }
    shell::Settings().Service_View = 1;
    comm::state().Cap_Map_Save = 1;
    // With Cap_Map_Save on, one number carries both fields: 242 = 15 * 16 + 2, where 15 appears as
    // the number of maps and 2 as a period of 200. With it off, 100 is shown as it stands.
    Cfg().Period_Save_Map = 242;
    Show_CFG();
    EXPECT_EQ(Ctl("Edit_CFG_Period_Save_Map").Text, "200");
    EXPECT_EQ(Ctl("Edit_CFG_Num_Save_Map").Text, "15");
    comm::state().Cap_Map_Save = 0;
    Cfg().Period_Save_Map = 100;
    Show_CFG();
    EXPECT_EQ(Ctl("Edit_CFG_Period_Save_Map").Text, "100");

    // The system's decimal separator.
    const QLocale system;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Cfg().Liambda_Type = "0 - 1 V";
    Show_CFG();
    EXPECT_EQ(Ctl("Edit_CFG_Support_Lambda").Text, "0,5");
    EXPECT_EQ(Format_General(-0.25), "-0,25");
    // The default locale belongs to the whole process. Without this the number texts checked
    // below, and those of later tests, would come out with a comma.
    QLocale::setDefault(system);

    // Fifteen significant digits without trailing zeros; below 0.0001 six decimals.
    const struct {
        double value;
        const char* text;
    } numbers[] = {
        {0, "0"},          {2, "2"},           {-2.5, "-2.5"},   {123456.7, "123456.7"},
        {0.1 + 0.2, "0.3"}, {1.0 / 3, "0.333333333333333"}, {2.0 / 3, "0.666666666666667"},
        {0.0001, "0.0001"}, {0.00005, "0.000050"}, {-0.00005, "-0.000050"},
    };
    // 0.1 + 0.2 is slightly more than 0.3 in binary, and rounding to fifteen digits hides that.
    // 0.0001 itself still takes the general form; 0.00005 takes the six-decimal form, which keeps
    // its last zero.
    for (const auto& n : numbers)
        EXPECT_EQ(Format_General(n.value), n.text) << n.value;

    // Work counters in minutes show as hours with two decimals.
    Cfg().Work_Gas = 150;
    Cfg().Work_Petrol = 1;
    // 150 / 60 is 2.50 hours, and 1 / 60 is 0.0167, rounded to 0.02.
    Show_CFG();
    EXPECT_EQ(Ctl("Edit_About_Work_Gas").Text, "2.50");
    EXPECT_EQ(Ctl("Edit_About_Work_Petrol").Text, "0.02");
}

// The sync keeps what it found right last time, but a control changed behind the page's back is
// put right at the next one, as at every live reply.

TEST_F(Cfg_Page_Editors, Sync_Puts_Right_A_Control_Changed_Behind_The_Page)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    // Show_CFG and Controls_Changed reach the page through this pointer. The unique_ptr keeps
    // ownership, so the page has to outlive each call made here.
    program::Served().Configuration = page.get();
    Show_CFG();
    page->show();
    auto* edit = qobject_cast<QLineEdit*>(page->Control("Edit_CFG_PG_Pressure"));
    auto* spin = qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_PG_Pressure"));
    auto* box = qobject_cast<QCheckBox*>(page->Control("CheckBox_CFG_Petrol_Pass_ON"));
    auto* combo = qobject_cast<QComboBox*>(page->Control("ComboBox_CFG_RPM_Source"));
    ASSERT_TRUE(edit && spin && box && combo);
    // Two syncs run before the expected values are read, so that the page has settled and the sync
    // already remembers these controls as right. That memory is what the rows below put to the
    // test.
    Controls_Changed();
    Controls_Changed();
    // The row that moves the combo box needs a second item to move to.
    ASSERT_GE(combo->count(), 2);
    const QString item = combo->currentText();
    const int index = combo->currentIndex();
    const QString text = edit->text();
    const QColor base = edit->palette().color(QPalette::Base);
    const QColor face = box->palette().color(QPalette::Window);
    const int position = spin->value();
    const int step = spin->singleStep();
    const int lowest = spin->minimum();
    const int highest = spin->maximum();
    const bool checked = box->isChecked();
    const bool enabled = spin->isEnabled();
    // isHidden reports a widget that was hidden itself, not one whose parent is out of sight, so
    // the same check holds in both passes below.
    ASSERT_FALSE(spin->isHidden());
    // Changes one colour role in a copy of the palette and leaves the others alone, unlike the row
    // that replaces the whole palette.
    auto recolour = [](QWidget* w, QPalette::ColorRole role) {
        QPalette p = w->palette();
        p.setColor(role, QColor(1, 2, 3));
        w->setPalette(p);
    };
    const struct {
        const char* what;
        QWidget* control;
        std::function<void()> change;
    } rows[] = {
        {"edit typed over", edit, [&] { edit->setText("9.9"); }},
        {"edit recoloured", edit, [&] { recolour(edit, QPalette::Base); }},
        {"edit given another palette", edit, [&] { edit->setPalette(QPalette(Qt::green)); }},
        {"box recoloured", box, [&] { recolour(box, QPalette::Window); }},
        {"up-down moved", spin, [&] { spin->setValue(position + 2); }},
        {"up-down stepped otherwise", spin, [&] { spin->setSingleStep(step + 5); }},
        // The value stays inside, so nothing but the range changes.
        {"up-down range widened", spin, [&] { spin->setRange(lowest - 1, highest + 1); }},
        {"up-down disabled", spin, [&] { spin->setEnabled(!enabled); }},
        {"up-down hidden", spin, [&] { spin->hide(); }},
        {"box clicked over", box, [&] { box->setChecked(!checked); }},
        {"combo box moved", combo, [&] { combo->setCurrentIndex(index == 0 ? 1 : 0); }},
        // The list no longer holds the text: it is added and shown.
        {"combo box item renamed", combo, [&] { combo->setItemText(index, "Other"); }},
    };
    // In sight, put right at the next sync (a live reply's); out of sight, by the sync that shows
    // its group.
    for (const bool in_sight : {true, false}) {
        SCOPED_TRACE(in_sight ? "in sight" : "out of sight");
        for (const auto& row : rows) {
            Bring_Into_Sight(*page, row.control);
            if (!in_sight)
                Put_Out_Of_Sight(*page, row.control);
            {
                // Blocked signals keep the page from taking the change for a user's edit, which
                // would store it in the model and make the wrong value the right one. The inner
                // block ends before the sync, so the signals are back on by then.
                const QSignalBlocker quiet_edit(edit), quiet_spin(spin), quiet_box(box), quiet_combo(combo);
                row.change();
            }
            if (in_sight)
                Controls_Changed();
            else
                Bring_Into_Sight(*page, row.control);
            // Each row checks all four controls, so a sync that repairs one and spoils another is
            // caught too.
            EXPECT_EQ(edit->text(), text) << row.what;
            EXPECT_EQ(edit->palette().color(QPalette::Base), base) << row.what;
            EXPECT_EQ(box->palette().color(QPalette::Window), face) << row.what;
            EXPECT_EQ(spin->value(), position) << row.what;
            EXPECT_EQ(spin->singleStep(), step) << row.what;
            EXPECT_EQ(spin->minimum(), lowest) << row.what;
            EXPECT_EQ(spin->maximum(), highest) << row.what;
            EXPECT_EQ(spin->isEnabled(), enabled) << row.what;
            EXPECT_FALSE(spin->isHidden()) << row.what;
            EXPECT_EQ(box->isChecked(), checked) << row.what;
            // The text is compared and not the index, because an item added again after the
            // renaming may stand at another place in the list.
            EXPECT_EQ(combo->currentText(), item) << row.what;
        }
    }
}

// The live pass runs at every reply: a box that already shows its line keeps its list as it is.
TEST_F(Cfg_Page_Editors, Syncs_Leave_Each_Combo_Box_Its_List)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    Show_CFG();
    Controls_Changed();
    struct Seen {
        QComboBox* box;
        int count, index;
    };
    std::vector<Seen> before;
    for (QComboBox* box : page->findChildren<QComboBox*>())
        before.push_back({box, box->count(), box->currentIndex()});
    // Without this a page that has no combo boxes would pass the loops below unchecked.
    ASSERT_FALSE(before.empty());
    // Several syncs in a row, so that a list growing by one item per reply, or a selection that
    // drifts, shows in the count or the index.
    for (int reply = 0; reply < 4; ++reply)
        Controls_Changed();
    for (const Seen& s : before) {
        EXPECT_EQ(s.box->count(), s.count) << s.box->objectName().toStdString();
        EXPECT_EQ(s.box->currentIndex(), s.index) << s.box->objectName().toStdString();
    }
}

// The page's widgets mirror the state and drive the same editors.
TEST_F(Cfg_Page_Editors, Offscreen_Page_Edits_And_Writes_One_Letter)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    Show_CFG();
    auto* edit = qobject_cast<QLineEdit*>(page->Control("Edit_CFG_PG_Pressure"));
    auto* spin = qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_PG_Pressure"));
    ASSERT_TRUE(edit && spin);
    EXPECT_EQ(edit->text(), "0.6");
    // The edit box is read-only, so the value is changed through the up-down beside it.
    EXPECT_TRUE(edit->isReadOnly());

    Link_With_Transmit_Now();
    // stepUp sends the widget's own signals, so this runs the whole path from widget to model and
    // back: 6 + 3 = 9, shown as "0.9", with letter 66 pending.
    spin->stepUp();
    spin->stepUp();
    spin->stepUp();
    EXPECT_EQ(Cfg().PG_Pressure, 9);
    EXPECT_EQ(edit->text(), "0.9");
    EXPECT_EQ(Pending_Letters(), Letters_Of(66));
    EXPECT_FALSE(page->Control("UpDown_CFG_GP_Time")->isEnabled());
    // 9 is no longer the default, so the edit's background must differ from the page's own.
    EXPECT_NE(edit->palette().color(QPalette::Base), page->palette().color(QPalette::Base));

    comm::Timer_Transmit_NowTimer();
    EXPECT_EQ(comm::state().Request_Code, 66);
    EXPECT_FALSE(spin->isEnabled());
    comm::Timer_Transmit_SaveTimer();
    EXPECT_TRUE(spin->isEnabled());
    EXPECT_TRUE(page->Control("UpDown_CFG_GP_Time")->isEnabled());

    // The option list offers the basic order at start and steps through it.
    EXPECT_EQ(page->CFG_Option_Current(), 4);
    // A step up from the first option stays there and does not wrap round to the end.
    page->Step_CFG_Option('U');
    EXPECT_EQ(page->CFG_Option_Current(), 4);
    // Option numbers are identifiers and not places in the list: the step down from 4 leads to 1,
    // and further on the one from 11 leads to 13.
    page->Step_CFG_Option('D');
    EXPECT_EQ(page->CFG_Option_Current(), 1);
    page->Select_CFG_Option(11);
    page->Step_CFG_Option('D');
    EXPECT_EQ(page->CFG_Option_Current(), 13);
}

namespace {
// Delivers press and release straight to the widget before returning, so the caller can check the
// result at once and the widget needs no focus. The text matters for keys that insert a character.
void Key(QWidget* w, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &release);
}
} // namespace

// Typing into an up-down of the page: text, nothing or a number beyond the range leaves the model
// with a valid value that the edit shows.
TEST_F(Cfg_Page_Editors, Typed_Input_Into_The_Page_Keeps_A_Valid_Value)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    Show_CFG();
    auto* spin = qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_PG_Delay"));
    auto* edit = qobject_cast<QLineEdit*>(page->Control("Edit_CFG_PG_Delay"));
    ASSERT_TRUE(spin && edit);
    // The rows build on each other: "-4" ends with the 30 of the row before. The spin box judges
    // each key as it comes, so in "99" the second 9 would pass the limit of 60 and is refused,
    // leaving 9, and "12x" loses its x and leaves 12.
    const struct {
        const char* typed;
        int32_t expected;
    } cases[] = {{"abc", 5}, {"", 5}, {"30", 30}, {"-4", 30}, {"99", 9}, {"12x", 12}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.typed);
        spin->selectAll();
        Key(spin, Qt::Key_Delete);
        // For letters and digits the Qt key code equals the upper-case character code, hence
        // toUpper; the text argument keeps the character as typed.
        for (const QChar c : QString(t.typed))
            Key(spin, c.toUpper().unicode(), c);
        // Return makes the spin box settle on a value; until then the field may be empty or hold
        // an unfinished number.
        Key(spin, Qt::Key_Return);
        EXPECT_EQ(Cfg().PG_Delay, t.expected);
        EXPECT_EQ(spin->value(), t.expected);
        EXPECT_EQ(edit->text().toStdString(), std::to_string(t.expected));
    }
}

// The editors behind an option follow its check box when the page is filled; a box the controller
// does not offer keeps them off.
TEST_F(Cfg_Page_Editors, Option_Editors_Follow_Their_Boxes)
{
    using Set = void (*)(Configuration_Class&);
    const struct {
        const char* what;
        Set set;
        const char* control;
        bool enabled;
    } cases[] = {
        {"blow-off on", [](Configuration_Class& c) { c.Blow_Off_Mode_ON = 1; }, "UpDown_CFG_BO_Gas_Pulse", true},
        {"blow-off off", [](Configuration_Class& c) { c.Blow_Off_Mode_ON = 0; }, "UpDown_CFG_BO_Press_High", false},
        {"correction on", [](Configuration_Class& c) { c.Inject_Corr = 1; }, "UpDown_CFG_Inject_Corr_Count", true},
        {"correction off", [](Configuration_Class& c) { c.Inject_Corr = 0; }, "UpDown_CFG_Inject_Corr_Factor", false},
        {"petrol idle off", [](Configuration_Class& c) { c.GP_RPM_Petrol_Idle_ON = 0; }, "UpDown_CFG_GP_RPM_Petrol_Idle", false},
        {"enrichment on", [](Configuration_Class& c) { c.Enrichment_Petrol_ON = 1; }, "UpDown_CFG_Enrichment_Petrol_RPM", true},
        {"filter with sequential injection", [](Configuration_Class& c) { c.Petrol_Filter_ON = 1; }, "UpDown_CFG_Petrol_Filter", true},
    };
    // The option is set in the model and Show_CFG alone has to carry it to the editors; no check
    // box is clicked.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        t.set(Cfg());
        Show_CFG();
        EXPECT_EQ(Ctl(t.control).Enabled, t.enabled);
    }
    SetUp();
    Cfg().Blow_Off_Mode_ON = 1;
    // The option is on in the model, but its box is disabled before the page is filled. The
    // editors must follow both, so they stay off.
    Ctl("CheckBox_CFG_BO_On").Enabled = false;
    Show_CFG();
    EXPECT_FALSE(Ctl("UpDown_CFG_BO_Gas_Pulse").Enabled);

    // The petrol filter goes with sequential injection only: shown with another kind it is off.
    SetUp();
    Cfg().Petrol_Filter_ON = 1;
    Cfg().NoSequentInject = 1;
    // Here filling the page also changes the model: the filter option that does not fit the
    // injection kind is cleared, so that model, box and editor agree.
    Show_CFG();
    EXPECT_EQ(Cfg().Petrol_Filter_ON, 0);
    EXPECT_FALSE(Ctl("UpDown_CFG_Petrol_Filter").Enabled);
    EXPECT_FALSE(Ctl("CheckBox_CFG_Petrol_Filter_ON").Checked);
}

TEST_F(Cfg_Page_Editors, Level_Bars_Store_Show_And_Write_Unless_The_Sensor_Is_Software)
{
    for (const char* type : {"AEB 1050", "SOFTWARE"}) {
        SCOPED_TRACE(type);
        SetUp();
        Link_With_Transmit_Now();
        Cfg().Level_Type = type;
        // The type is set in the model and in the combo box alike, so the two agree whichever of
        // them the level code reads.
        Ctl("ComboBox_CFG_Level_Type").Text = type;
        const int32_t before = Cfg().Level2;
        Set_Position("TrackBar_CFG_Level2", 512);
        Apply_Level_TrackBar(2);
        const bool software = std::string(type) == "SOFTWARE";
        // For "SOFTWARE" the bar's move is dropped altogether: neither stored nor pending. Any
        // other type here stores 512 as it is, shows it as "2.50" and requests letter 85.
        EXPECT_EQ(Cfg().Level2, software ? before : 512);
        EXPECT_EQ(Pending_Letters(), Letters_Of(software ? 0 : 85));
        if (!software) {
            EXPECT_EQ(Ctl("Edit_CFG_Level2").Text, "2.50");
        }
    }
}

// A collector-pressure factor raised by hand against a stale editor maximum still fits its support.
TEST_F(Cfg_Page_Editors, Collector_Factors_Fit_Their_Support_When_Edited)
{
    Cfg().Supp_CollPress = 5;
    // Forces the outdated limit: for a support of 5 the editor would otherwise have a limit of its
    // own, and the bound checked below would not be reached by the edit.
    Ctl("UpDown_CFG_Infl_CollPress_S1").Max = 95;
    Set_Position("UpDown_CFG_Infl_CollPress_S1", 95);
    Apply_Param_Editor("Infl_CollPress_S1");
    const int32_t code = Pressure_Support_Code(1, 5);
    // The scaled factor has to fit into one byte. With 95 stored the bound would need a code of at
    // least 123, since 95 * 32768 / 100 / 255 is about 122.1; for a smaller code the factor must
    // come down.
    EXPECT_LE(Cfg().Infl_CollPress_S1 * 32768.0 / (code * 100.0), 255.0);
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_CollPress_S1").Max, std::min(Influence_Max(code, 15), 95));
    // The control has to move with the corrected value, otherwise the next edit would start from
    // the rejected 95.
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_CollPress_S1").Position, Cfg().Infl_CollPress_S1);
}

TEST_F(Cfg_Page_Editors, Controller_Features_Switch_Their_Controls)
{
    using comm::Feature;
    // Firmware is held in hundredths, so 450 is 4.50. The two rows for 8.46 show that one feature
    // can switch its controls differently: the correction editors come on while the lambda button
    // stays off. The rows for 4.00 and 4.01 stand on both sides of a strict limit.
    const struct {
        const char* what;
        int32_t firmware;
        Feature feature;
        bool on;
        const char* control;
        bool enabled;
    } cases[] = {
        {"lambda corrector on 4.50", 450, Feature::Inject_Correction, true, "Button_CFG_Lambda", true},
        {"lambda corrector never on 8.46", 846, Feature::Inject_Correction, true, "Button_CFG_Lambda", false},
        {"correction editors on 8.46", 846, Feature::Inject_Correction, true, "UpDown_CFG_Inject_Corr_Count", true},
        {"PMC needs more than 4.00", 400, Feature::Gas_Accident, true, "CheckBox_CFG_Inject_PMC", false},
        {"PMC on 4.01", 401, Feature::Gas_Accident, true, "CheckBox_CFG_Inject_PMC", true},
        {"no blow-off: its editors off", 450, Feature::Blow_Off, false, "UpDown_CFG_BO_Gas_Pulse", false},
        {"no service time: gas blocking off", 450, Feature::Gas_Accident_Current, false, "CheckBox_CFG_ST_Block_Gas", false},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.what);
        SetUp();
        // The version has to be in place before the call, because the same feature leads to
        // different controls depending on it.
        comm::state().Firmware_Version = t.firmware;
        comm::Enable_Feature_Controls(t.feature, t.on);
        EXPECT_EQ(Ctl(t.control).Enabled, t.enabled);
    }
    // The basic feature set has no engine-speed switch-over and no map-saving speed range.
    SetUp();
    // Checked first, so that finding it unchecked afterwards is the work of the call. Switching
    // the set on again does not restore the check mark, and the editor behind it stays off.
    Ctl("CheckBox_CFG_GP_RPM_Temp").Checked = true;
    comm::Enable_Second_Generation_Controls(false);
    EXPECT_FALSE(Ctl("CheckBox_CFG_GP_RPM_Temp").Checked);
    EXPECT_FALSE(Ctl("UpDown_CFG_GP_RPM_Gas").Enabled);
    EXPECT_FALSE(Ctl("UpDown_CFG_SaveMap_RPM_From").Enabled);
    comm::Enable_Second_Generation_Controls(true);
    EXPECT_TRUE(Ctl("UpDown_CFG_SaveMap_RPM_To").Enabled);
    EXPECT_FALSE(Ctl("UpDown_CFG_GP_RPM_Gas").Enabled);  // its box is still unchecked
}

// The arrow keys in a step editor's edit box move it by exactly one, whatever its increment;
// other keys do nothing.
TEST_F(Cfg_Page_Editors, Arrow_Keys_In_An_Edit_Box_Step_By_One)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    Show_CFG();
    QWidget* edit = page->Control("Edit_CFG_Influence_DifferentPressure");
    ASSERT_TRUE(edit);
    const int32_t start = Cfg().Inf_Diff_Press;
    // The rows build on each other: up, up and down end at start + 1, and the letter key must
    // leave that as it is.
    const struct {
        int key;
        QString text;
        int32_t expected;
    } cases[] = {{Qt::Key_Up, {}, start + 1}, {Qt::Key_Up, {}, start + 2}, {Qt::Key_Down, {}, start + 1}, {Qt::Key_A, "a", start + 1}};
    for (const auto& t : cases) {
        SCOPED_TRACE(t.key);
        Key(edit, t.key, t.text);
        EXPECT_EQ(Cfg().Inf_Diff_Press, t.expected);
        EXPECT_EQ(qobject_cast<QLineEdit*>(edit)->text().toStdString(), Format_General(t.expected / 100.0));
    }
    // The up-down's own arrow moves by its increment.
    qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_Influence_DifferentPressure"))->stepUp();
    // The 1 is what the key rows left; the 5 is the up-down's own increment, which the arrow keys
    // in the edit box do not use.
    EXPECT_EQ(Cfg().Inf_Diff_Press, start + 1 + 5);
}
