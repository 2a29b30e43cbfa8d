// Editor enabling against controllers identified at the fake controller over a pseudo-terminal:
// the emergency gas-start counter of the identification reply, the sensors-off cascade by firmware
// version and on the SL model, and the service-time group after a read.
#include "Cfg_Link_Rig.h"

#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Enabling.h"
#include "link/Firmware_Features.h"
#include "link/Identity_Reply.h"
#include "link/Value_Codecs.h"

#include <QLabel>
#include <QLineEdit>

#include <set>

using namespace configuration;
using namespace test_support;

namespace {

class Cfg_Enabling_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Use_Test_Folder(10);
        page = std::make_unique<TabSheet_Configuration>();
        program::Served().Configuration = page.get();
    }

    void TearDown() override
    {
        Disconnect();
        Cfg_Link_Rig::TearDown();
    }

    // A List_Protocol controller of that name and version, identified and polled. The announced
    // identification length carries bytes 44 and 45.
    void Connect(const std::string& name, const std::string& version, uint16_t accident_count = 0)
    {
        Disconnect();
        Fake_Identity id = List_Identity(version, name);
        id.List_Id_Length = 44;
        ASSERT_NO_FATAL_FAILURE(Connect_List_Page(id, [&](Fake_List& l) {
            l.Set_Gas_Accident_Count(accident_count);
            // Its service-time frames carry the speed and blocking byte where the firmware has them.
            l.Block_Option = comm::Has_Feature(comm::Feature::Gas_Accident_Current, comm::Version_From_Text(version));
        }));
        ASSERT_EQ(comm::state().Firmware_Version, comm::Version_From_Text(version));
    }

    void Disconnect()
    {
        link.reset();
        fake.reset();
        list.reset();
    }

    QString Widget_Text(const char* name)
    {
        if (auto* e = qobject_cast<QLineEdit*>(page->Control(name)))
            return e->text();
        if (auto* l = qobject_cast<QLabel*>(page->Control(name)))
            return l->text();
        return "?";
    }
    bool Widget_Enabled(const std::string& name)
    {
        QWidget* w = page->Control(name);
        return w && w->isEnabled();
    }

};

// The counter shows byte 44 below 4.00 and bytes 44 and 45 (low first) from 4.00; firmware without
// the counter leaves its edit empty and disabled.
TEST_F(Cfg_Enabling_E2E, Emergency_Counter_Comes_From_The_Identification_Reply)
{
    const struct {
        const char* version;
        uint16_t count;
        const char* shown;
        bool enabled;
    } cases[] = {
        {"3.50", 37, "37", true},
        {"4.48", 0x0102, "258", true},
        {"4.53", 0x1234, "4660", true},
        {"2.50", 37, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Connect("Kelvor 4", c.version, c.count);
        EXPECT_EQ(Ctl("Edit_CFG_GAS_Accident_Current").Text, c.shown);
        EXPECT_EQ(Widget_Text("Edit_CFG_GAS_Accident_Current").toStdString(), c.shown);
        EXPECT_EQ(Widget_Enabled("Button_CFG_GAS_Accident_Current"), c.enabled);
        // The features applied again later (a car file loaded while polling) keep the count that
        // identification read, whatever reply the receive buffer holds by then.
        comm::Apply_Capabilities();
        EXPECT_EQ(Ctl("Edit_CFG_GAS_Accident_Current").Text, c.shown);
    }
}

// A control word with bit 1 clears the fake controller's counter.
TEST_F(Cfg_Enabling_E2E, Control_Word_Bit_One_Clears_The_Fake_Counter)
{
    Connect("Kelvor 4", "4.53", 9);
    ASSERT_EQ(list->Gas_Accident_Count(), 9);
    comm::list_state().Control_Word |= 0x02;
    comm::state().Request_Code = 28;
    ASSERT_TRUE(Wait_Until([&] { return list->Gas_Accident_Count() == 0; }, 3000));
    EXPECT_TRUE(list->Control_Word() & 0x02);
}

// Sensors off disables everything that needs them; on again, the version-dependent editors come
// back only where the firmware has them, and the SL model keeps its pressure editors off.
TEST_F(Cfg_Enabling_E2E, Sensors_Off_Cascade_By_Firmware_And_Model)
{
    const struct {
        const char* what;
        const char* name;
        const char* version;
        bool preheating_on;  // PG_Preheating set before sensors come back
        // After sensors on:
        bool pressure, vaporizer_switch, inject_auto, blow_off, preheating_box, preheating_pulse;
    } cases[] = {
        {"4.20: no vaporizer switch, no automatic injector", "Kelvor 4", "4.20", true, true, false, false, false, true, true},
        {"4.56: every gate open", "Kelvor 4", "4.56", true, true, true, true, true, true, true},
        {"4.56 without preheating: pulse editor off", "Kelvor 4", "4.56", false, true, true, true, true, true, false},
        {"SL model 1.59: no pressure sensing", "Kelvor SL", "1.59", true, false, true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Connect(c.name, c.version);
        EXPECT_EQ(comm::state().SL_Model_Flag, std::string(c.version) == "1.59");

        Enable_Influence_Editors(false);
        for (const char* n : {"UpDown_CFG_PG_Pressure", "UpDown_CFG_GP_Pressure", "UpDown_CFG_Infl_DiffPress_S",
                              "UpDown_CFG_Supp_TempGas", "UpDown_CFG_Influence_CollectorPressure", "UpDown_CFG_PG_Temper",
                              "UpDown_CFG_GP_TempVap", "CheckBox_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating",
                              "CheckBox_CFG_Inject_Auto", "CheckBox_CFG_BO_On", "CheckBox_CFG_GP_Pressure_High",
                              "UpDown_CFG_BO_Gas_Pulse", "UpDown_CFG_Infl_CollPress_B2"})
            EXPECT_FALSE(Widget_Enabled(n)) << n << " with the sensors off";

        Cfg().PG_Preheating = c.preheating_on;
        Enable_Influence_Editors(true);
        // Always back: the first-generation influences and the collector-pressure bands.
        EXPECT_TRUE(Widget_Enabled("UpDown_CFG_Influence_CollectorPressure"));
        EXPECT_TRUE(Widget_Enabled("UpDown_CFG_Infl_CollPress_B2"));
        EXPECT_TRUE(Widget_Enabled("UpDown_CFG_PG_Temper"));
        EXPECT_EQ(Widget_Enabled("UpDown_CFG_PG_Pressure"), c.pressure);
        EXPECT_EQ(Widget_Enabled("UpDown_CFG_GP_Pressure"), c.pressure);
        EXPECT_EQ(Widget_Enabled("UpDown_CFG_Infl_DiffPress_S"), c.pressure);
        EXPECT_EQ(Widget_Enabled("UpDown_CFG_SaveMap_TempVap"), c.pressure);
        EXPECT_EQ(Widget_Enabled("UpDown_CFG_GP_TempVap"), c.vaporizer_switch);
        EXPECT_EQ(Widget_Enabled("CheckBox_CFG_Inject_Auto"), c.inject_auto);
        EXPECT_EQ(Widget_Enabled("CheckBox_CFG_BO_On"), c.blow_off);
        EXPECT_EQ(Widget_Enabled("CheckBox_CFG_GP_Pressure_High"), c.blow_off);
        EXPECT_EQ(Widget_Enabled("CheckBox_CFG_PG_Preheating"), c.preheating_box);
        EXPECT_EQ(Widget_Enabled("UpDown_CFG_PG_Preheating"), c.preheating_pulse);
    }
}

// Letters 76-78, 81, 93 and 94 have no List_Protocol frame: on a List_Protocol link no group the
// option list offers holds an editor that asks for one of them.
TEST_F(Cfg_Enabling_E2E, No_Editor_Offered_On_A_List_Link_Asks_For_A_Letter_Without_A_Frame)
{
    Connect("Kelvor 4", "4.50");
    const std::set<int> without_frame = {76, 77, 78, 81, 93, 94};
    int checked = 0;
    for (const Editor_Desc& e : CFG_Editors()) {
        if (!without_frame.count(e.Letter))
            continue;
        ++checked;
        ASSERT_GE(e.Option_Group, 1);
        EXPECT_TRUE(page->Option_Labels[e.Option_Group]->isHidden()) << e.Name << " is offered in group " << int(e.Option_Group);
    }
    EXPECT_GE(checked, 5);
    // Without a controller the older order offers them again.
    Disconnect();
    comm::state().Firmware_Version = 0;
    comm::Apply_Basic_Features();
    EXPECT_FALSE(page->Option_Labels[13]->isHidden());
}

// A service-time read fills the group: hours, what remains, speed and the mileage they make.
TEST_F(Cfg_Enabling_E2E, Service_Time_Read_Shows_The_Group)
{
    Connect("Kelvor 4", "4.56");
    // The fake holds 100 h, 3000 min left, 20 km/h.
    comm::state().Request_Code = 30;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Cfg().Service_Time, 100);
    EXPECT_EQ(Widget_Text("Edit_CFG_ST_Set"), "100");
    EXPECT_EQ(Widget_Text("Label_CFG_ST_Remains"), "Remains, h 50.00");
    EXPECT_EQ(Widget_Text("Edit_CFG_ST_Speed"), "20");
    EXPECT_EQ(Widget_Text("Edit_CFG_ST_Mileage"), "2000");
    EXPECT_TRUE(Widget_Enabled("GroupBox_CFG_Service_Time"));
    EXPECT_TRUE(Widget_Enabled("UpDown_CFG_ST_Mileage"));
}

} // namespace
