// The Configuration page's handlers on the page's control states and the model, without a window,
// and the queue of parameter letters an action asks to write.
#include "Cfg_Test_Fixture.h"

#include "link/Link_State.h"

#include <algorithm>
#include <vector>

using namespace configuration;

namespace {

using Letters = std::vector<uint8_t>;

class Cfg_Pending_Letters : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::Settings().Transmit_Now = 1;
        comm::state().Link_Up_Flag = 1;
    }
};

// Several letters asked at once are all kept, each once, in the order asked; an editor changed three
// times asks for its letter once.
TEST_F(Cfg_Pending_Letters, Distinct_Letters_Kept_In_Order)
{
    struct Case {
        const char* what;
        Letters asked;
        Letters kept;
    } cases[] = {
        {"one editor three times", {69, 69, 69}, {69}},
        {"the withdrawals of mono injection", {82, 92, 159, 84}, {82, 92, 159, 84}},
        {"a letter asked again keeps its place", {82, 92, 82, 159, 92, 84}, {82, 92, 159, 84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        comm::state().Pending_Param_Letters.Clear();
        for (uint8_t l : c.asked)
            CFG_Request_Transmit(l);
        EXPECT_EQ(Pending_Letters(), c.kept);
        EXPECT_TRUE(comm::Timer_Transmit_Now().isActive());
    }
}

// The debounce's end hands the first letter to the link; the others follow one per reply, only
// while no other job is asked and no single write is under way.
TEST_F(Cfg_Pending_Letters, Letters_Leave_One_Per_Reply_After_The_Debounce)
{
    for (uint8_t l : {82, 92, 159})
        CFG_Request_Transmit(l);
    comm::State& s = comm::state();
    // Before the debounce ends, a reply hands nothing over.
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(false));
    EXPECT_EQ(s.Request_Code, 0);

    comm::Timer_Transmit_NowTimer();
    EXPECT_EQ(s.Request_Code, 82);
    EXPECT_EQ(Pending_Letters(), (Letters{92, 159}));
    // The link has not taken 82 yet.
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(false));
    s.Request_Code = 0;
    // 82's frames are still going out.
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(true));
    EXPECT_EQ(s.Request_Code, 0);
    EXPECT_TRUE(comm::Next_Pending_Param_Letter(false));
    EXPECT_EQ(s.Request_Code, 92);
    s.Request_Code = 0;
    EXPECT_TRUE(comm::Next_Pending_Param_Letter(false));
    EXPECT_EQ(s.Request_Code, 159);
    s.Request_Code = 0;
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(false));
    EXPECT_TRUE(Pending_Letters().empty());
    EXPECT_FALSE(s.Pending_Param_Letters.Released);
}

// Without a link, or with immediate transmit off, nothing waits.
TEST_F(Cfg_Pending_Letters, Nothing_Waits_Without_Link_Or_Transmit_Now)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        comm::state().Link_Up_Flag = variant == 0 ? 0 : 1;
        shell::Settings().Transmit_Now = variant == 0 ? 1 : 0;
        CFG_Request_Transmit(82);
        EXPECT_TRUE(Pending_Letters().empty());
    }
}

} // namespace

// ---- The handlers on the page's control states ----

#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/Tools_Events.h"
#include "model/Calibration_Run_State.h"
#include "link/Comm_Request.h"
#include "link/List_Link.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <map>
#include <string>

namespace {

using Letters = std::vector<uint8_t>;

class Cfg_Handlers : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        // Marks are drawn only without a skin; a link up with immediate transmit records every letter asked.
        shell::Settings().Skin_On = 0;
        shell::Settings().Transmit_Now = 1;
        comm::state().Link_Up_Flag = 1;
    }
    // A write asked locks the other letters' controls until it is done: each case starts unlocked.
    void Clear_Pending()
    {
        comm::state().Pending_Param_Letters.Clear();
        comm::Enable_All_Param_Controls(true);
    }
    bool Box(const std::string& name) { return Ctl(name).Checked; }
    bool On(const std::string& name) { return Ctl(name).Enabled; }
    // A stale colour on a control the marks always repaint shows whether they ran.
    void Stale_Mark() { Ctl("CheckBox_CFG_GP_Buzzer").Color = Mark_Color::Without_Default; }
    bool Marks_Ran() { return Ctl("CheckBox_CFG_GP_Buzzer").Color != Mark_Color::Without_Default; }
};

// Every option row, clicked on its box and then on its caption: the field follows the box, the
// row's letter is asked (letters as the page's table gives them), and the marks run where the row
// says so.
TEST_F(Cfg_Handlers, Option_Rows_Store_Ask_And_Mark)
{
    struct Case {
        const char* box;
        const char* caption;
        const char* field;
        Letters on_letters;  // asked when the box goes on
        Letters off_letters; // asked when its caption turns it off again
        bool marks;
    } cases[] = {
        {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "PG_Preheating", {82}, {82}, true},
        {"CheckBox_CFG_PG_GAS_Accident", "Label_CFG_PG_GAS_Accident", "PG_GAS_Accident", {159}, {159}, true},
        {"CheckBox_CFG_PG_GAS_Hot_Engine", "Label_CFG_PG_GAS_Hot_Engine", "PG_GAS_Hot_Engine", {159}, {159}, true},
        {"CheckBox_CFG_GP_Buzzer", "Label_CFG_GP_Buzzer", "GP_Buzzer", {84}, {84}, true},
        {"CheckBox_CFG_GP_Link", "Label_CFG_GP_Link", "GP_Link", {159}, {159}, true},
        {"CheckBox_CFG_GP_Pressure_High", "Label_CFG_GP_Pressure_High", "GP_Pressure_High_ON", {159}, {159}, true},
        {"CheckBox_CFG_GP_RPM_Temp", "Label_CFG_GP_RPM_Petrol", "GP_RPM_Temp", {92}, {92}, true},
        // The petrol-to-gas speed's own rule asks: 159 while the idle option is on, else 67.
        {"CheckBox_CFG_GP_RPM_Petrol_Idle", "Label_CFG_GP_RPM_Petrol_Idle", "GP_RPM_Petrol_Idle_ON", {159}, {67}, true},
        {"CheckBox_CFG_GP_Cut_Off_Mode_Time", "Label_CFG_GP_Cut_Off_Mode_Time", "GP_Cut_Off_Mode_Time_ON", {159}, {159}, true},
        {"CheckBox_CFG_BO_On", "Label_CFG_BO_On", "Blow_Off_Mode_ON", {170}, {170}, true},
        {"CheckBox_CFG_BO_Full_Group", "Label_CFG_BO_Full_Group", "Blow_Off_Full_Group_ON", {170}, {170}, true},
        {"CheckBox_CFG_BO_Valve_ON", "Label_CFG_BO_Valve", "Blow_Off_Valve_ON", {170}, {170}, true},
        {"CheckBox_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter", "RPM_AutoFilter", {92}, {92}, true},
        {"CheckBox_CFG_Petrol_Filter_ON", "Label_CFG_Petrol_Filter_ON", "Petrol_Filter_ON", {92}, {92}, true},
        {"CheckBox_CFG_Enrichment_Petrol", "Label_CFG_Enrichment_Petrol", "Enrichment_Petrol_ON", {159}, {159}, true},
        {"CheckBox_CFG_Save_Map", "Label_CFG_Save_Map", "Save_Map", {82}, {82}, true},
        // The automatic correction checks the map saving first, whose own handler asks for 82.
        {"CheckBox_CFG_Auto_Corr_Map", "Label_CFG_Auto_Corr_Map", "Auto_Corr_MAP", {82, 92}, {92}, true},
        {"CheckBox_CFG_Inject_PMC", "Label_CFG_Inject_PMC", "Inject_PMC", {159}, {159}, true},
        {"CheckBox_CFG_Inject_SC", "Label_CFG_Inject_SC", "Inject_SC", {159}, {159}, true},
        {"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "Inject_Auto", {92}, {92}, true},
        {"CheckBox_CFG_Inject_Corr", "Label_CFG_Inject_Corr", "Inject_Corr", {159}, {159}, true},
        {"CheckBox_CFG_Level_Invert", "Label_CFG_Level_Invert", "Level_Invert", {84}, {84}, false},
        {"CheckBox_CFG_Level_Low", "Label_CFG_Level_Low", "Level_Low", {84}, {84}, false},
        {"CheckBox_CFG_Level_90", "LabelCFG_Level_90", "Level_90", {84}, {84}, false},
        {"CheckBox_CFG_Level_DIN1", "Label_CFG_Level_DIN1", "Level_DIN1", {}, {}, false},
        {"CheckBox_CFG_Liambda_Sensor", "Label_CFG_Liambda_Sensor", "Liambda_Sensor", {82}, {82}, false},
        {"CheckBox_CFG_Sensor_OFF", "Label_CFG_Sensor_OFF", "Sensor_OFF", {82}, {82}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const Param_Desc* field = Find_Param(c.field);
        ASSERT_TRUE(field);
        // Offered, as the rows before may have withdrawn it (the blow-off boxes follow its switch).
        Ctl(c.box).Enabled = true;
        Ctl(c.box).Checked = false;
        Ctl("CheckBox_CFG_Save_Map").Checked = false;
        field->field.Set_Int(Cfg(), 0);
        Clear_Pending();
        Stale_Mark();
        Click_Control(c.box);
        EXPECT_TRUE(Box(c.box));
        EXPECT_EQ(field->field.Get_Int(Cfg()), 1);
        EXPECT_EQ(Pending_Letters(), c.on_letters);
        EXPECT_EQ(Marks_Ran(), c.marks);

        Clear_Pending();
        Stale_Mark();
        Caption_Click(c.caption);
        EXPECT_FALSE(Box(c.box));
        EXPECT_EQ(field->field.Get_Int(Cfg()), 0);
        EXPECT_EQ(Pending_Letters(), c.off_letters);
        EXPECT_EQ(Marks_Ran(), c.marks);
    }
}

// The sensor-check radios: the second stores the negation; their captions select them.
TEST_F(Cfg_Handlers, Sensor_Check_Radios_And_Their_Captions)
{
    Ctl("RadioButton_CFG_Check_Sensors1").Checked = true;
    Cfg().Check_Sensors = 1;
    Clear_Pending();
    Caption_Click("RadioGroup_CFG_Check_Sensors2");
    EXPECT_TRUE(Box("RadioButton_CFG_Check_Sensors2"));
    EXPECT_FALSE(Box("RadioButton_CFG_Check_Sensors1"));
    EXPECT_EQ(Cfg().Check_Sensors, 0);
    EXPECT_EQ(Pending_Letters(), Letters{82});
    // Clicking the selected one changes nothing and asks for nothing.
    Clear_Pending();
    Click_Control("RadioButton_CFG_Check_Sensors2");
    EXPECT_TRUE(Pending_Letters().empty());
    Click_Control("RadioButton_CFG_Check_Sensors1");
    EXPECT_EQ(Cfg().Check_Sensors, 1);
    EXPECT_FALSE(Box("RadioButton_CFG_Check_Sensors2"));
}

// A caption toggles its box even while the box is disabled, except the high-pressure one.
TEST_F(Cfg_Handlers, Captions_Toggle_Disabled_Boxes_But_High_Pressure)
{
    Ctl("CheckBox_CFG_GP_Buzzer").Enabled = false;
    Ctl("CheckBox_CFG_GP_Buzzer").Checked = false;
    Caption_Click("Label_CFG_GP_Buzzer");
    EXPECT_TRUE(Box("CheckBox_CFG_GP_Buzzer"));
    EXPECT_EQ(Cfg().GP_Buzzer, 1);

    Ctl("CheckBox_CFG_GP_Pressure_High").Enabled = false;
    Ctl("CheckBox_CFG_GP_Pressure_High").Checked = false;
    Cfg().GP_Pressure_High_ON = 0;
    Caption_Click("Label_CFG_GP_Pressure_High");
    EXPECT_FALSE(Box("CheckBox_CFG_GP_Pressure_High"));
    EXPECT_EQ(Cfg().GP_Pressure_High_ON, 0);
    // The polarity boxes have no caption of their own.
    EXPECT_EQ(Caption_Twin("Label_CFG_Polarity_Plius"), "");
}

// Injection kind: (start, choice) gives the fields, the boxes and the letters asked.
TEST_F(Cfg_Handlers, Injection_Kind_Withdraws_The_Sequential_Only_Options)
{
    struct Case {
        const char* what;
        const char* choice;
        bool mono, no_seq;
        bool save_map, save_map_enabled;
        bool options_enabled;  // auto-correction, Mazda and Lanos offered
        Letters letters;
    } cases[] = {
        {"mono", "RadioButton_CFG_MonoInjection", true, false, false, false, false, {82, 92, 159, 84}},
        {"not sequential", "RadioButton_CFG_NoSequentInjection", false, true, true, true, false, {82, 92, 159, 84}},
        {"sequential", "RadioButton_CFG_SequentInjection", false, false, true, true, true, {82, 92}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // From the other kinds, with every sequential option on (a file may hold Mazda and Lanos).
        for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"})
            Ctl(r).Checked = false;
        Ctl(std::string(c.choice) == "RadioButton_CFG_SequentInjection" ? "RadioButton_CFG_MonoInjection"
                                                                         : "RadioButton_CFG_SequentInjection")
            .Checked = true;
        for (const char* b : {"CheckBox_CFG_Save_Map", "CheckBox_CFG_Auto_Corr_Map", "CheckBox_CFG_MAZDA_ON_Inject", "CheckBox_CFG_LANOS_ON_Inject"}) {
            Ctl(b).Checked = true;
            Ctl(b).Enabled = true;
        }
        for (const char* l : {"Label_CFG_Auto_Corr_Map", "Label_CFG_MAZDA_ON_Inject", "Label_CFG_LANOS_ON_Inject"})
            Ctl(l).Enabled = std::string(c.choice) != "RadioButton_CFG_SequentInjection";
        Ctl("CheckBox_CFG_Petrol_Filter_ON").Checked = false;
        Cfg().Save_Map = Cfg().Auto_Corr_MAP = Cfg().MAZDA_ON_Inject = Cfg().LANOS_ON_Inject = 1;
        Cfg().Petrol_Filter_ON = 0;
        comm::state().Inject_Mode_Changed_Flag = 0;
        Clear_Pending();

        Click_Control(c.choice);
        EXPECT_EQ(comm::state().Inject_Mode_Changed_Flag, 1);
        EXPECT_EQ(Cfg().MonoInject, c.mono);
        EXPECT_EQ(Cfg().NoSequentInject, c.no_seq);
        EXPECT_EQ(Cfg().Save_Map, c.save_map);
        EXPECT_EQ(Box("CheckBox_CFG_Save_Map"), c.save_map);
        EXPECT_EQ(On("CheckBox_CFG_Save_Map"), c.save_map_enabled);
        // The captions say what is offered: a box may also be locked while another letter waits.
        for (const char* o : {"Auto_Corr_Map", "MAZDA_ON_Inject", "LANOS_ON_Inject"}) {
            SCOPED_TRACE(o);
            // Sequential injection leaves the correction to the controller's version.
            if (c.options_enabled && std::string(o) == "Auto_Corr_Map")
                continue;
            EXPECT_EQ(On(std::string("Label_CFG_") + o), c.options_enabled);
            if (!c.options_enabled) {
                EXPECT_FALSE(On(std::string("CheckBox_CFG_") + o));
                EXPECT_FALSE(Box(std::string("CheckBox_CFG_") + o));
            }
        }
        if (!c.options_enabled) {
            EXPECT_EQ(Cfg().Auto_Corr_MAP, 0);
            EXPECT_EQ(Cfg().MAZDA_ON_Inject, 0);
            EXPECT_EQ(Cfg().LANOS_ON_Inject, 0);
        } else {
            // Sequential injection checks the petrol filter, whose handler stores it and asks for 92.
            EXPECT_TRUE(Box("CheckBox_CFG_Petrol_Filter_ON"));
            EXPECT_EQ(Cfg().Petrol_Filter_ON, 1);
        }
        EXPECT_EQ(Pending_Letters(), c.letters);
        // Only one of the three stays selected.
        int selected = 0;
        for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"})
            selected += Box(r);
        EXPECT_EQ(selected, 1);
    }
}

// A box the injection kind takes away is unchecked through its own handler: the model and the
// controller lose the flag as the page does.
TEST_F(Cfg_Handlers, Withdrawn_Petrol_Pass_And_Filter_Leave_The_Model_Too)
{
    struct Case {
        const char* from;
        const char* choice;
        const char* box;
        uint8_t Configuration_Class::*field;
    } cases[] = {
        {"RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection", "CheckBox_CFG_Petrol_Pass_ON", &Configuration_Class::Petrol_Pass_ON},
        {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "CheckBox_CFG_Petrol_Filter_ON", &Configuration_Class::Petrol_Filter_ON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.choice);
        for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"})
            Ctl(r).Checked = std::string(r) == c.from;
        Ctl(c.box).Enabled = true;
        Ctl(c.box).Checked = true;
        Cfg().*c.field = 1;
        Clear_Pending();
        Click_Control(c.choice);
        EXPECT_FALSE(Box(c.box));
        EXPECT_FALSE(On(c.box));
        EXPECT_EQ(Cfg().*c.field, 0);
        const Letters pending = Pending_Letters();
        EXPECT_NE(std::find(pending.begin(), pending.end(), 92), pending.end());
    }
}

// Showing a configuration changes boxes as a click would: their handlers run (the sensors-off
// cascade, the polarity picture), but nothing is asked of the link.
TEST_F(Cfg_Handlers, Showing_A_Configuration_Runs_The_Handlers_Of_Changed_Boxes)
{
    std::vector<std::string> drawn;
    QObject context;  // the drawing's connection ends with the test
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::Option_Picture_Drawn, &context,
                     [&](const std::string& image, const Picture_Lines&) { drawn.push_back(image); });
    Show_CFG();
    Clear_Pending();
    drawn.clear();
    ASSERT_TRUE(On("Edit_CFG_Infl_DiffPress_S"));
    Cfg().Sensor_OFF = 1;
    Cfg().Polarity_Pulse = !Cfg().Polarity_Pulse;
    Show_CFG();
    EXPECT_TRUE(Box("CheckBox_CFG_Sensor_OFF"));
    EXPECT_FALSE(On("Edit_CFG_Infl_DiffPress_S"));
    EXPECT_FALSE(On("Edit_CFG_PG_Pressure"));
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Image_CFG_Polarity"), drawn.end());
    EXPECT_TRUE(Pending_Letters().empty());
    EXPECT_EQ(shell::state().UI_Ready_Flag, 1);
    // Shown again unchanged: nothing runs.
    drawn.clear();
    Show_CFG();
    EXPECT_TRUE(drawn.empty());
}

// Polarity: one of the pair is always checked, and the pictures swap or check.
TEST_F(Cfg_Handlers, Polarity_Pair_Always_Has_One_Checked)
{
    enum Action { Click_Plius, Click_Minus, Press_Pulse, Press_Plus_Sign, Press_Minus_Sign };
    struct Case {
        const char* what;
        bool start_plus;
        Action action;
        bool plus, minus;
        Letters letters;
    } cases[] = {
        {"unchecking plus keeps it", true, Click_Plius, true, false, {82}},
        {"minus takes over", true, Click_Minus, false, true, {82}},
        {"plus takes over", false, Click_Plius, true, false, {82}},
        {"unchecking minus keeps it", false, Click_Minus, false, true, {82}},
        {"the pulse swaps plus to minus", true, Press_Pulse, false, true, {82}},
        {"the pulse swaps minus to plus", false, Press_Pulse, true, false, {82}},
        {"the plus sign checks plus", false, Press_Plus_Sign, true, false, {82}},
        {"the minus sign on minus does nothing", false, Press_Minus_Sign, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctl("CheckBox_CFG_Polarity_Plius").Checked = c.start_plus;
        Ctl("CheckBox_CFG_Polarity_Minus").Checked = !c.start_plus;
        Cfg().Polarity_Pulse = c.start_plus;
        Clear_Pending();
        switch (c.action) {
        case Click_Plius: Click_Control("CheckBox_CFG_Polarity_Plius"); break;
        case Click_Minus: Click_Control("CheckBox_CFG_Polarity_Minus"); break;
        case Press_Pulse: Image_CFG_PolarityMouseDown(); break;
        case Press_Plus_Sign: Image_CFG_PliusMouseDown(); break;
        case Press_Minus_Sign: Image_CFG_MinusMouseDown(); break;
        }
        EXPECT_EQ(Box("CheckBox_CFG_Polarity_Plius"), c.plus);
        EXPECT_EQ(Box("CheckBox_CFG_Polarity_Minus"), c.minus);
        EXPECT_EQ(Cfg().Polarity_Pulse, c.plus);
        EXPECT_EQ(Pending_Letters(), c.letters);
    }
}

// Mazda and Lanos exclude each other and the automatic correction.
TEST_F(Cfg_Handlers, Mazda_And_Lanos_Exclude_Each_Other)
{
    struct Case {
        const char* what;
        bool mazda, lanos, auto_corr;  // start
        const char* click;
        bool mazda_after, lanos_after;
        bool auto_corr_offered, factor_offered;
        Letters letters;
    } cases[] = {
        {"Mazda on clears the correction", false, false, true, "CheckBox_CFG_MAZDA_ON_Inject", true, false, false, true, {92, 159}},
        {"Lanos on clears Mazda", true, false, false, "CheckBox_CFG_LANOS_ON_Inject", false, true, false, true, {159, 84}},
        {"Mazda on clears Lanos", false, true, false, "CheckBox_CFG_MAZDA_ON_Inject", true, false, false, true, {84, 159}},
        {"Lanos off offers the correction again", false, true, false, "CheckBox_CFG_LANOS_ON_Inject", false, false, true, false, {84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctl("CheckBox_CFG_MAZDA_ON_Inject").Checked = c.mazda;
        Ctl("CheckBox_CFG_LANOS_ON_Inject").Checked = c.lanos;
        Ctl("CheckBox_CFG_Auto_Corr_Map").Checked = c.auto_corr;
        Ctl("CheckBox_CFG_Auto_Corr_Map").Enabled = true;
        Cfg().MAZDA_ON_Inject = c.mazda;
        Cfg().LANOS_ON_Inject = c.lanos;
        Cfg().Auto_Corr_MAP = c.auto_corr;
        Clear_Pending();
        Click_Control(c.click);
        EXPECT_EQ(Cfg().MAZDA_ON_Inject, c.mazda_after);
        EXPECT_EQ(Cfg().LANOS_ON_Inject, c.lanos_after);
        EXPECT_EQ(Box("CheckBox_CFG_MAZDA_ON_Inject"), c.mazda_after);
        EXPECT_EQ(Box("CheckBox_CFG_LANOS_ON_Inject"), c.lanos_after);
        EXPECT_EQ(Cfg().Auto_Corr_MAP, 0);
        EXPECT_FALSE(Box("CheckBox_CFG_Auto_Corr_Map"));
        EXPECT_EQ(On("Label_CFG_Auto_Corr_Map"), c.auto_corr_offered);
        if (!c.auto_corr_offered) {
            EXPECT_FALSE(On("CheckBox_CFG_Auto_Corr_Map"));
        }
        for (const char* e : {"Label_CFG_MAZDA_Factor_Inject", "Edit_CFG_MAZDA_Factor_Inject", "UpDown_CFG_MAZDA_Factor_Inject"})
            EXPECT_EQ(On(e), c.factor_offered) << e;
        EXPECT_EQ(Pending_Letters(), c.letters);
    }
}

// Gas type: the resets run only while the page is ready; the marks always.
TEST_F(Cfg_Handlers, Gas_Type_Resets_Influences_Only_While_Ready)
{
    const char* const coll[] = {"Infl_CollPress_S0", "Infl_CollPress_S1", "Infl_CollPress_S2", "Infl_CollPress_S3",
                                "Infl_CollPress_B0", "Infl_CollPress_B1", "Infl_CollPress_B2", "Infl_CollPress_B3"};
    struct Case {
        const char* what;
        bool ready;
        const char* choice;
        uint8_t lpg_after;
        int32_t coll_after, temp_s_after, temp_b_after;
        bool variator_offered;
        int32_t sound_low, sound_high;
    } cases[] = {
        // Start: the other kind, every influence at 35, the variator on.
        {"CNG", true, "RadioButton_CFG_CNG", 0, 0, 20, 20, true, 100, 300},
        {"LPG", true, "RadioButton_CFG_LPG", 1, 20, 10, 5, false, 70, 200},
        {"CNG while a configuration is shown", false, "RadioButton_CFG_CNG", 1, 35, 35, 35, false, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool to_cng = std::string(c.choice) == "RadioButton_CFG_CNG";
        Ctl("RadioButton_CFG_LPG").Checked = to_cng;
        Ctl("RadioButton_CFG_CNG").Checked = !to_cng;
        Cfg().LPG_on = to_cng;
        for (const char* e : coll) {
            Set_Position(std::string("UpDown_CFG_") + e, 35);
            Apply_Param_Editor(e);
        }
        Set_Position("UpDown_CFG_Infl_TempGas_S", 35);
        Apply_Param_Editor("Infl_TempGas_S");
        Set_Position("UpDown_CFG_Infl_TempGas_B", 35);
        Apply_Param_Editor("Infl_TempGas_B");
        Ctl("CheckBox_CFG_CNG_Variator").Checked = true;
        Ctl("CheckBox_CFG_CNG_Variator").Enabled = !to_cng;
        Cfg().CNG_Variator = 1;
        monitoring::Sound_Event_Param(8) = -1;
        monitoring::Sound_Event_Param(9) = -1;
        shell::state().UI_Ready_Flag = c.ready;
        Stale_Mark();

        Click_Control(c.choice);
        EXPECT_TRUE(Marks_Ran());
        EXPECT_EQ(Cfg().LPG_on, c.lpg_after);
        EXPECT_EQ(Cfg().Infl_CollPress_S0, c.coll_after);
        EXPECT_EQ(Cfg().Infl_CollPress_B3, c.coll_after);
        EXPECT_EQ(Cfg().Infl_TempGas_S, c.temp_s_after);
        EXPECT_EQ(Cfg().Infl_TempGas_B, c.temp_b_after);
        EXPECT_EQ(On("CheckBox_CFG_CNG_Variator"), c.variator_offered);
        if (c.ready && !to_cng) {
            EXPECT_EQ(Cfg().CNG_Variator, 0);
            EXPECT_FALSE(Box("CheckBox_CFG_CNG_Variator"));
        }
        EXPECT_EQ(monitoring::Sound_Event_Param(8), c.sound_low);
        EXPECT_EQ(monitoring::Sound_Event_Param(9), c.sound_high);
        shell::state().UI_Ready_Flag = 1;
    }
}

// The variator switches at once (PG_Time 0) and without it after 2 s.
TEST_F(Cfg_Handlers, Variator_Sets_The_Petrol_To_Gas_Time)
{
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Ctl("CheckBox_CFG_CNG_Variator").Checked = !on;
        Clear_Pending();
        Click_Control("CheckBox_CFG_CNG_Variator");
        EXPECT_EQ(Cfg().CNG_Variator, on);
        EXPECT_EQ(Cfg().PG_Time, on ? 0 : 20);
        EXPECT_EQ(Ctl("UpDown_CFG_PG_Time").Position, on ? 0 : 20);
        EXPECT_EQ(Ctl("Edit_CFG_PG_Time").Text, on ? "0" : "2");
        EXPECT_EQ(Pending_Letters(), Letters{92});
    }
}

// With the petrol pass the injector count steps by two.
TEST_F(Cfg_Handlers, Petrol_Pass_Steps_The_Count_By_Two)
{
    Ctl("UpDown_CFG_Inject_Num").Max = 8;
    Cfg().Inject_Num = 4;
    Show_Editor("Inject_Num", 4);
    Click_Control("CheckBox_CFG_Petrol_Pass_ON");
    EXPECT_EQ(Cfg().Petrol_Pass_ON, 1);
    EXPECT_EQ(Pending_Letters(), Letters{92});
    Clear_Pending();
    Click_UpDown("Inject_Num", true);
    EXPECT_EQ(Cfg().Inject_Num, 6);
    Click_UpDown("Inject_Num", true);
    EXPECT_EQ(Cfg().Inject_Num, 8);
    Clear_Pending();
    Click_Control("CheckBox_CFG_Petrol_Pass_ON");
    EXPECT_EQ(Ctl("UpDown_CFG_Inject_Num").Increment, 1);
}

// The type combos take only names of their lists; the speed source is written at once when linked.
TEST_F(Cfg_Handlers, Type_Combos_Refuse_Other_Names)
{
    const std::string source = Cfg().RPM_Source;
    shell::Settings().Transmit_Now = 0;
    struct Case {
        const char* what;
        std::string text;
        bool linked;
        std::string stored;
        Letters letters;
    } cases[] = {
        {"a name outside the list", "Error", true, source, {69}},
        {"a name of the list", state().RPM_Source_List[1], true, state().RPM_Source_List[1], {69}},
        {"without a link nothing is written", state().RPM_Source_List[2], false, state().RPM_Source_List[2], {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        comm::state().Link_Up_Flag = c.linked;
        Clear_Pending();
        Ctl("ComboBox_CFG_RPM_Source").Text = c.text;
        ComboBox_CFG_RPM_SourceChange();
        EXPECT_EQ(Cfg().RPM_Source, c.stored);
        EXPECT_EQ(Ctl("ComboBox_CFG_RPM_Source").Text, c.stored);
        EXPECT_EQ(Pending_Letters(), c.letters);
    }

    // The injector type: an unknown name keeps the type; another type asks for the calibration again.
    comm::state().Link_Up_Flag = 1;
    shell::Settings().Transmit_Now = 1;
    shell::state().Form_Shown_Flag = 1;
    const std::string type = Cfg().Inject_Type;
    shell::message_state() = {};
    Ctl("ComboBox_CFG_Inject_Type").Text = "Error";
    ComboBox_CFG_Inject_TypeChange();
    EXPECT_EQ(Cfg().Inject_Type, type);
    EXPECT_EQ(Ctl("ComboBox_CFG_Inject_Type").Text, type);
    EXPECT_NE(shell::message_state().Message_Text, "Error_MSG_Run_ACB");
    const std::string other = state().Inject_Type_List[2] == type ? state().Inject_Type_List[3] : state().Inject_Type_List[2];
    Clear_Pending();
    Ctl("ComboBox_CFG_Inject_Type").Text = other;
    ComboBox_CFG_Inject_TypeChange();
    EXPECT_EQ(Cfg().Inject_Type, other);
    EXPECT_EQ(shell::message_state().Message_Text, "Error_MSG_Run_ACB");
    EXPECT_EQ(shell::message_state().Message_Color, 0x0000FFu);
    EXPECT_EQ(Pending_Letters(), Letters{70});

    // The software level sensor sets the live level mode to 255.
    comm::live_decoder().Values.Level_Mode[0] = 3;
    Ctl("ComboBox_CFG_Level_Type").Text = "SOFTWARE";
    ComboBox_CFG_Level_TypeChange();
    if (Level_Type_Index("SOFTWARE") > 0) {
        EXPECT_EQ(Cfg().Level_Type, "SOFTWARE");
        EXPECT_EQ(comm::live_decoder().Values.Level_Mode[0], 255);
    }
}

// The etalon in tenths: the smallest value that shows the position again.
TEST_F(Cfg_Handlers, Level_Etalon_Is_The_Smallest_Value_Showing_The_Position)
{
    struct Case {
        int32_t position;
        uint16_t etalon;
        bool set_enabled;
        const char* shown;
    } cases[] = {
        {35, 188, true, "3.5"},  // 187 x 0.1864135 = 34.86, 188 gives 35.05
        {0, 0, false, "0"},
        {1200, 6438, true, "120"},  // 6437 gives 1199.94
        {1, 6, true, "0.1"},         // 5 gives 0.93
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Set_Position("UpDown_CFG_Level_Etalon", c.position);
        UpDown_CFG_Level_EtalonClick();
        EXPECT_EQ(Cfg().Level_Etalon, c.etalon);
        EXPECT_EQ(On("Button_CFG_LevelSensor_Set"), c.set_enabled);
        EXPECT_EQ(Ctl("Edit_CFG_Level_Etalon").Text, c.shown);
    }
    Set_Position("UpDown_CFG_Level_Etalon", 35);
    UpDown_CFG_Level_EtalonClick();
    Clear_Pending();
    Button_CFG_LevelSensor_ClrClick();
    EXPECT_EQ(Cfg().Level_Etalon, 0);
    EXPECT_EQ(Ctl("UpDown_CFG_Level_Etalon").Position, 0);
    EXPECT_EQ(Pending_Letters(), Letters{83});
}

// Service time: a mileage becomes hours at the speed; a speed of 0 leaves the hours alone.
TEST_F(Cfg_Handlers, Service_Mileage_By_Zero_Speed_Keeps_The_Hours)
{
    struct Case {
        const char* what;
        int32_t hours, mileage, speed;
        int32_t hours_after;
    } cases[] = {
        {"1000 km at 50 km/h", 7, 1000, 50, 20},
        {"1010 km at 50 km/h", 7, 1010, 50, 20},
        {"speed 0", 7, 1000, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ctl("UpDown_CFG_ST_Speed").Min = 0;
        Set_Position("UpDown_CFG_ST_Set", c.hours);
        Cfg().Service_Time = c.hours;
        Set_Position("UpDown_CFG_ST_Mileage", c.mileage);
        Set_Position("UpDown_CFG_ST_Speed", c.speed);
        UpDown_CFG_ST_MileageClick();
        EXPECT_EQ(Cfg().Service_Time, c.hours_after);
        EXPECT_EQ(Ctl("UpDown_CFG_ST_Set").Position, c.hours_after);
        EXPECT_EQ(Cfg().Service_Time_Speed, c.speed);
    }
    // Hours set: the mileage follows at the speed; Set and Clear ask the link at once, linked or not.
    comm::state().Link_Up_Flag = 0;
    Cfg().Service_Time_Speed = 40;
    Set_Position("UpDown_CFG_ST_Set", 30);
    UpDown_CFG_ST_SetClick();
    EXPECT_EQ(Cfg().Service_Time, 30);
    EXPECT_EQ(Ctl("UpDown_CFG_ST_Mileage").Position, 1200);
    Button_CFG_ST_SetClick();
    EXPECT_EQ(Cfg().Service_Time_Cnt, 1800);
    EXPECT_EQ(comm::state().Request_Code, 29);
    Cfg().Service_Time_Block = 1;
    Button_CFG_ST_ClrClick();
    EXPECT_EQ(Cfg().Service_Time, 0);
    EXPECT_EQ(Cfg().Service_Time_Cnt, 0);
    EXPECT_EQ(Cfg().Service_Time_Block, 0);
    EXPECT_EQ(comm::state().Request_Code, 29);
    Button_CFG_ST_RefreshClick();
    EXPECT_EQ(comm::state().Request_Code, 30);
}

// The counter clear goes only over a link: bit 1 of the control word and its job.
TEST_F(Cfg_Handlers, Gas_Accident_Clear_Needs_The_Link)
{
    for (bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        comm::state().Link_Up_Flag = linked;
        comm::state().Request_Code = 0;
        comm::list_state().Control_Word = 1;
        Ctl("Edit_CFG_GAS_Accident_Current").Text = "7";
        Button_CFG_GAS_Accident_CurrentClick();
        EXPECT_EQ(comm::list_state().Control_Word, linked ? 3u : 1u);
        EXPECT_EQ(comm::state().Request_Code, linked ? comm::Comm_Request_Control_Word : 0);
        EXPECT_EQ(Ctl("Edit_CFG_GAS_Accident_Current").Text, linked ? "0" : "7");
    }
}

// The influence buttons act on the group shown.
TEST_F(Cfg_Handlers, Influence_Buttons_Act_On_The_Group_Shown)
{
    uint8_t& group = cfg_options().Current;
    struct Case {
        int group;
        bool first_generation_cleared, collector_cleared;
    } cases[] = {{5, false, false}, {13, true, false}, {15, true, false}, {14, false, true}, {18, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        group = c.group;
        Set_CFG_Default();
        Show_CFG();
        ASSERT_NE(Cfg().Infl_DiffPress_S, 0);
        ASSERT_NE(Cfg().Infl_CollPress_S0, 0);
        Button_CFG_Infl_ClearClick();
        EXPECT_EQ(Cfg().Infl_DiffPress_S == 0, c.first_generation_cleared);
        EXPECT_EQ(Cfg().Infl_CollPress_S0 == 0, c.collector_cleared);
    }
    // Default on group 15 with methane: the gas-temperature influences at 0.20.
    group = 15;
    Cfg().LPG_on = 0;
    Button_CFG_Infl_DefaultClick();
    EXPECT_EQ(Cfg().Infl_TempGas_S, 20);
    EXPECT_EQ(Cfg().Infl_TempGas_B, 20);
    EXPECT_EQ(Cfg().Infl_DiffPress_S, 50);
}

// The first-generation influences (letters 76..78 and 81) have no frame on the newer generation's
// link: with its 17-group order no group the buttons can act on asks for them, nor does any row.
TEST_F(Cfg_Handlers, No_Letter_Without_A_List_Frame_From_The_Newer_Order)
{
    const Letters without_frame = {76, 77, 78, 81, 93, 94};
    auto none_without_frame = [&] {
        for (uint8_t l : Pending_Letters())
            if (std::find(without_frame.begin(), without_frame.end(), l) != without_frame.end())
                return false;
        return true;
    };
    // Linked to a controller of the newer generation.
    comm::state().Sending_Buf[0] = comm::List_Protocol;
    Set_CFG_Option_Order_Extended();
    const CFG_Option_List& list = cfg_options();
    ASSERT_EQ(list.Count, 17);
    for (int k = 0; k < list.Count; ++k) {
        SCOPED_TRACE(int(list.Order[size_t(k)]));
        cfg_options().Current = list.Order[size_t(k)];
        Clear_Pending();
        Button_CFG_Infl_ClearClick();
        EXPECT_TRUE(none_without_frame());
        Clear_Pending();
        Button_CFG_Infl_DefaultClick();
        EXPECT_TRUE(none_without_frame());
    }
    for (const Option_Row& row : Option_Rows())
        EXPECT_TRUE(std::find(without_frame.begin(), without_frame.end(), Option_Row_Letter(row)) == without_frame.end())
            << row.Control;
}

// The RPM window follows its toggle button; virtual engine speed closes it and renames the scaler.
TEST_F(Cfg_Handlers, Rpm_Window_Toggle_And_Virtual_Speed)
{
    std::vector<bool> shown;
    QObject context;
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::RPM_Form_Asked, &context,
                     [&](bool open) { shown.push_back(open); });
    Ctl("Button_CFG_RPM_set").Checked = true;
    Button_CFG_RPM_setClick();
    EXPECT_EQ(calibration::state().Form_RPM_Open, 1);
    EXPECT_EQ(shown, std::vector<bool>{true});

    comm::state().RPM_Sensitiv_Enabled = 1;
    Cfg().LPG_on = 0;
    Clear_Pending();
    Click_Control("CheckBox_CFG_RPM_Virtual");
    EXPECT_EQ(Cfg().RPM_Virtual, 1);
    EXPECT_EQ(calibration::state().Form_RPM_Open, 0);
    EXPECT_FALSE(Box("Button_CFG_RPM_set"));
    EXPECT_EQ(shown, (std::vector<bool>{true, false}));
    // Methane: the collector-pressure influences to 0.
    EXPECT_EQ(Cfg().Infl_CollPress_S2, 0);
    EXPECT_EQ(Ctl("Button_CFG_RPM_Scaler").Text, shell::Translate_Once("Button_CFG_RPM_Scaler_V"));
    const Letters pending = Pending_Letters();
    EXPECT_NE(std::find(pending.begin(), pending.end(), 159), pending.end());

    Click_Control("CheckBox_CFG_RPM_Virtual");
    EXPECT_EQ(Cfg().RPM_Virtual, 0);
    EXPECT_TRUE(On("Label_CFG_RPM_Sensitiv"));
    EXPECT_EQ(Ctl("Button_CFG_RPM_Scaler").Text, shell::Translate_Once("Button_CFG_RPM_Scaler"));
    EXPECT_EQ(Timer_CFG_RPM_Tail().interval(), 500);
}

// The map grid: function keys reach the main window's pages, cells take their colours.
TEST_F(Cfg_Handlers, Grid_Keys_And_Cell_Colours)
{
    std::vector<int> pages;
    int shutdowns = 0;
    {
        QObject context;
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Main_Page_Asked, &context,
                         [&](int p) { pages.push_back(p); });
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Main_Shutdown_Asked, &context,
                         [&] { ++shutdowns; });
        for (int key : {112, 114, 119, 121, 120})
            Grid_RPMKeyDown(key);
    }
    EXPECT_EQ(pages, (std::vector<int>{0, 2, 7}));
    EXPECT_EQ(shutdowns, 1);

    struct Case {
        const char* text;
        bool selected, point;
        uint8_t work;
        Grid_Cell_Color color;
    } cases[] = {
        {"1.00", false, false, 2, Grid_Cell_Color::Default_Edit},
        {"1,00", false, false, 2, Grid_Cell_Color::Default_Edit},
        {"1.05", false, false, 2, Grid_Cell_Color::Not_Default},
        {"1.00", true, false, 2, Grid_Cell_Color::Selected},
        {"0.90", true, true, 4, Grid_Cell_Color::Gas_Point},
        {"0.90", false, true, 2, Grid_Cell_Color::Petrol_Point},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Grid_RPM_Cell_Color(c.text, c.selected, c.point, c.work), c.color) << c.text << c.selected << c.point;
}

} // namespace

// ---- The page offscreen ----

#include "windows/configuration/TabSheet_Configuration.h"
#include "support/Temp_Folder.h"
#include "support/Test_Pictures.h"

#include <QAbstractItemView>
#include <QComboBox>

#include <memory>

namespace {

// The injector list followed while it is open: over an entry with a picture the picture replaces
// the timing editors, over one without they come back, and after the list closes they stay back.
TEST_F(Cfg_Handlers, Injector_Picture_While_Hovering_The_Open_List)
{
    Temp_Folder dir;
    shell::state().Start_Folder = dir.Root();
    const QByteArray jpeg = test_support::Jpeg_Picture(Qt::blue);
    ASSERT_FALSE(jpeg.isEmpty());
    const auto& types = state().Inject_Type_List;
    ASSERT_GE(types.size(), 4u);
    // Entry 1 of the box (type 2 of the list) has a picture, entry 2 has none.
    dir.Write("Injectors/" + types[2] + ".jpg", jpeg.toStdString());
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    page->resize(800, 480);
    page->show();
    auto* combo = qobject_cast<QComboBox*>(page->Control("ComboBox_CFG_Inject_Type"));
    ASSERT_TRUE(combo);
    QWidget* picture = page->Control("Image_CFG_Inject_Type");
    QWidget* start = page->Control("Edit_CFG_Inject_Start");
    QWidget* freq = page->Control("UpDown_CFG_Inject_PWM_Freq");
    ASSERT_TRUE(picture && start && freq);
    const QString type_before = combo->currentText();

    combo->showPopup();
    QAbstractItemView* view = combo->view();
    ASSERT_TRUE(view->hasMouseTracking());
    struct Step {
        int entry;
        bool picture;
    } steps[] = {{1, true}, {2, false}, {1, true}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.entry);
        view->setCurrentIndex(view->model()->index(s.entry, 0));
        EXPECT_EQ(!picture->isHidden(), s.picture);
        EXPECT_EQ(start->isHidden(), s.picture);
        EXPECT_EQ(freq->isHidden(), s.picture);
    }
    // Closed over the entry with the picture: the editors come back and stay.
    combo->hidePopup();
    EXPECT_TRUE(picture->isHidden());
    EXPECT_FALSE(start->isHidden());
    EXPECT_FALSE(freq->isHidden());
    page->Sync_Controls();
    EXPECT_FALSE(start->isHidden());
    // Hovering chose nothing.
    EXPECT_EQ(combo->currentText(), type_before);
}

} // namespace
