// The SL model's view of the main window: the view worked out by model and firmware, the program's
// windows offscreen after identifications of both generations (replies made by the fake's own
// builders), and the SL preheating texts in English and in a language file.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/monitoring/OSC_Class.h"
#include "tools/monitoring/Oscilloscope.h"
#include "tools/configuration/SL_Model_View.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace test_support;

namespace {

using configuration::SL_Change;
using configuration::SL_Page;

// What a view does to one control of a page (the last item for it decides).
std::map<std::string, bool> Outcome(const configuration::SL_View& v, SL_Page page, SL_Change change)
{
    std::map<std::string, bool> out;
    for (const auto& i : v.Items)
        if (i.Page == page && i.Change == change)
            out[i.Control] = i.On;
    return out;
}

// The panels of the General page and the preheating group, by model and firmware; the Calibration
// and Oscilloscope pages' items are checked on the windows below.
TEST(SL_View, Panels_And_Preheating_Group_By_Model_And_Firmware)
{
    struct Row {
        bool sl;
        int32_t firmware;
        bool pressure_panels, sl_panel, preheating_group, pressure_editors, unchecks, gas_caption;
    };
    const Row rows[] = {
        {true, 155, false, true, false, false, true, false},
        {true, 156, false, true, true, false, true, false},
        {true, 199, false, true, true, false, true, false},
        // Not the SL model: usable, for the feature enablers that follow to decide.
        {false, 200, true, false, true, true, false, true},
        {false, 350, true, false, true, true, false, true},
        {false, 230, true, false, true, true, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.firmware) + (r.sl ? " SL" : ""));
        const configuration::SL_View v = configuration::SL_Model_View(r.sl, r.firmware);
        const auto shown = Outcome(v, SL_Page::General, SL_Change::Visible);
        EXPECT_EQ(shown.at("Panel_GEN_Pressure_Panel"), r.pressure_panels);
        EXPECT_EQ(shown.at("Panel_GEN_Temp_Panel"), r.pressure_panels);
        EXPECT_EQ(shown.at("Panel_GEN_Temp_SL_Panel"), r.sl_panel);
        const auto enabled = Outcome(v, SL_Page::Configuration, SL_Change::Enabled);
        for (const char* c : {"Label_CFG_PG_Preheating", "CheckBox_CFG_PG_Preheating", "Edit_CFG_PG_Preheating",
                              "UpDown_CFG_PG_Preheating"})
            EXPECT_EQ(enabled.at(c), r.preheating_group) << c;
        for (const char* c : {"UpDown_CFG_PG_Pressure", "ComboBox_CFG_Map_Type", "GroupBox_CFG_Save_Map",
                              "UpDown_CFG_SaveMap_RPM_To", "Edit_CFG_PressureCol", "Label_CFG_Supp_TempGas_Dim"})
            EXPECT_EQ(enabled.at(c), r.pressure_editors) << c;
        EXPECT_EQ(Outcome(v, SL_Page::Configuration, SL_Change::Uncheck).size(), r.unchecks ? 4u : 0u);
        EXPECT_EQ(Outcome(v, SL_Page::Oscilloscope, SL_Change::Uncheck).size(), r.unchecks ? 3u : 0u);
        EXPECT_EQ(Outcome(v, SL_Page::Calibration, SL_Change::Button_Up).size(), r.unchecks ? 1u : 0u);
        EXPECT_EQ(v.Gas_Temperature_Caption, r.gas_caption);
    }
}

// The program's windows offscreen; identification replies go straight to the decoders the link
// calls, so the whole chain of hooks runs as wired.
class SL_View_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        dir.Write("Language/Test.lng", "Test language\r\n"
                                       "Label_CFG_PG_Preheating_TempVap Tgaruotuvo\r\n"
                                       "PG_Preheating_SL_Hint Pasildymas\r\n");
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }

    static configuration::TabSheet_Configuration& Cfg_Page() { return *test_support::Configuration_Page(); }
    static calibration::TabSheet_Calibration& Clb() { return *test_support::Calibration_Page(); }
    static monitoring::TabSheet_Oscilloscope& Osc() { return *test_support::Oscilloscope_Page(); }
    static configuration::Configuration_Class& Model() { return configuration::state().Configuration; }

    static bool Cfg_Enabled(const char* name)
    {
        QWidget* w = Cfg_Page().Control(name);
        EXPECT_TRUE(w) << name;
        return w && w->isEnabled();
    }
    static bool Cfg_Checked(const char* name) { return configuration::Ctl(name).Checked; }

    static void List_Identified(const std::string& version, const std::string& name = "KelvorSL")
    {
        comm::Parse_Identification(Fake_List_Identification_Frame(List_Identity(version, name)));
    }
    static void Block_Identified(const std::string& version)
    {
        Fake_Identity id = Block_Identity();
        id.Version = version;
        comm::Decode_Identification(Fake_Block_Identify_Reply(id));
    }

    // The four boxes and the map view on, the oscilloscope's pressure and gas temperature traces
    // chosen; a linked controller with immediate writes, so a box's write would be asked for.
    static void Choose_Everything()
    {
        for (const char* box : {"CheckBox_CFG_PG_Preheating", "CheckBox_CFG_Inject_Auto", "CheckBox_CFG_Save_Map",
                                "CheckBox_CFG_Auto_Corr_Map"})
            configuration::Set_Checked(box, true);
        configuration::Controls_Changed();
        for (int c : {monitoring::OSC_Channel_TempGas, monitoring::OSC_Channel_PressDiff, monitoring::OSC_Channel_PressColl}) {
            Osc().Channel_Box[size_t(c)]->setChecked(true);
            Osc().CheckBox_OSC_ChannelClick(c);
        }
        {
            const QSignalBlocker block(Clb().Button_CLB_Mapa);
            Clb().Button_CLB_Mapa->setChecked(true);
        }
        Clb().CLB_Map_Toggle();
        shell::Settings().Transmit_Now = 1;
        shell::state().UI_Ready_Flag = 1;
        comm::state().Link_Up_Flag = 1;
        comm::state().Pending_Param_Letters = {};
    }
};

// Firmware to view, the SL view after the feature enablers and the normal view before them: the
// high-pressure editor, which the enablers switch on from 1.55 to 1.99 and from 3.50, shows the
// order. A Block_Protocol controller after an SL one gets the normal view and its flag cleared.
TEST_F(SL_View_Window, Identification_Switches_The_Pages_By_Firmware)
{
    struct Row {
        const char* what;
        bool block_after_sl;
        const char* version;
        bool sl;
        bool high_pressure, preheating_box, preheating_pulse;
        bool unchecked;    // the boxes, the traces and the map view were cleared
        bool gas_temp;     // the Calibration page's gas temperature panel (not while the map is shown)
    };
    const Row rows[] = {
        {"List 1.55", false, "1.55", true, false, false, false, true, false},
        {"List 1.56", false, "1.56", true, false, true, true, true, false},
        {"List 1.99", false, "1.99", true, false, true, true, true, false},
        {"List 2.00", false, "2.00", false, false, true, false, false, false},
        {"List 3.50", false, "3.50", false, true, true, true, false, false},
        {"Block 2.30 after List 1.58", true, "2.30", false, false, true, false, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        TearDown();
        SetUp();
        Choose_Everything();
        if (r.block_after_sl) {
            List_Identified("1.58");
            ASSERT_EQ(comm::state().SL_Model_Flag, 1);
            Block_Identified(r.version);
        } else {
            List_Identified(r.version, r.sl ? "KelvorSL" : "Celvaro4");
        }
        EXPECT_EQ(comm::state().SL_Model_Flag, r.sl);

        // Configuration page.
        for (const char* c : {"UpDown_CFG_PG_Pressure", "UpDown_CFG_GP_Pressure", "ComboBox_CFG_Map_Type",
                              "UpDown_CFG_Pressure_1_Bar", "UpDown_CFG_SaveMap_TempVap", "UpDown_CFG_Infl_DiffPress_S",
                              "UpDown_CFG_Supp_TempGas", "CheckBox_CFG_Save_Map"})
            EXPECT_EQ(Cfg_Enabled(c), !r.sl) << c;
        EXPECT_EQ(Cfg_Enabled("UpDown_CFG_GP_Pressure_High"), r.high_pressure);
        EXPECT_EQ(Cfg_Enabled("CheckBox_CFG_PG_Preheating"), r.preheating_box);
        EXPECT_EQ(Cfg_Enabled("Label_CFG_PG_Preheating"), r.preheating_box);
        EXPECT_EQ(Cfg_Enabled("UpDown_CFG_PG_Preheating"), r.preheating_pulse);
        for (const char* box : {"CheckBox_CFG_PG_Preheating", "CheckBox_CFG_Inject_Auto", "CheckBox_CFG_Save_Map",
                                "CheckBox_CFG_Auto_Corr_Map"})
            EXPECT_EQ(Cfg_Checked(box), !r.unchecked) << box;
        // The handlers ran: the model follows the boxes, and nothing was asked to be written.
        EXPECT_EQ(Model().PG_Preheating, !r.unchecked);
        EXPECT_EQ(Model().Save_Map, !r.unchecked);
        EXPECT_EQ(Model().Auto_Corr_MAP, !r.unchecked);
        EXPECT_TRUE(comm::state().Pending_Param_Letters.Empty());
        EXPECT_EQ(shell::state().UI_Ready_Flag, 1);

        // Calibration page.
        EXPECT_EQ(Clb().Button_CLB_Mapa->isEnabled(), !r.sl);
        EXPECT_EQ(Clb().Button_CLB_Map_Ctrl->isEnabled(), !r.sl);
        EXPECT_EQ(Clb().Button_CLB_Mapa->isChecked(), !r.unchecked);
        EXPECT_EQ(Clb().Panel_Map->isHidden(), r.unchecked);
        EXPECT_EQ(Clb().Panel_CLB_Pressure_Panel->isHidden(), r.sl);
        EXPECT_FALSE(Clb().Panel_CLB_TempVap_Panel->isHidden());
        EXPECT_EQ(Clb().Panel_CLB_TempGas_Panel->isHidden(), !r.gas_temp);

        // Oscilloscope page: the view flags follow the boxes.
        EXPECT_EQ(Osc().GroupBox_OSC_Pressure->isEnabled(), !r.sl);
        for (int c : {monitoring::OSC_Channel_TempGas, monitoring::OSC_Channel_PressDiff, monitoring::OSC_Channel_PressColl}) {
            EXPECT_EQ(Osc().Channel_Box[size_t(c)]->isEnabled(), !r.sl) << c;
            EXPECT_EQ(Osc().Channel_Edit[size_t(c)]->isEnabled(), !r.sl) << c;
            EXPECT_EQ(Osc().Channel_Box[size_t(c)]->isChecked(), !r.unchecked) << c;
            EXPECT_EQ(monitoring::osc_scope().View_1[size_t(c)], !r.unchecked) << c;
        }
        // The vaporizer temperature stays a trace on every model.
        EXPECT_TRUE(Osc().Channel_Box[monitoring::OSC_Channel_TempVap]->isEnabled());

        // General page: its panels where the page holds them.
        for (const auto& [panel, shown] : {std::pair{"Panel_GEN_Pressure_Panel", !r.sl}, std::pair{"Panel_GEN_Temp_Panel", !r.sl},
                                           std::pair{"Panel_GEN_Temp_SL_Panel", r.sl}})
            if (auto* w = test_support::General_Page()->findChild<QWidget*>(panel)) {
                EXPECT_EQ(w->isHidden(), !shown) << panel;
            }
    }
}

// The SL preheating texts and value: the preheating follows the switch-over temperature unless the
// firmware has its own; English needs no language file; a language file gives its texts; other
// models are left alone, and their identification gives the gas temperature caption back.
TEST_F(SL_View_Window, SL_Preheating_Texts_And_Temperature)
{
    auto* caption = qobject_cast<QLabel*>(Cfg_Page().Control("Label_CFG_PG_Preheating_Temp"));
    QWidget* preheating = Cfg_Page().Control("Label_CFG_PG_Preheating");
    ASSERT_TRUE(caption && preheating);
    const std::string sl_hint = "Pre-heating injectors pulses of predetermined duration (ms), if vaporizer temperature "
                                "(\xb0" "C) below setpoint and only in the \"AUTOMAT\" mode (On/Off)";
    struct Row {
        const char* version;
        const char* language;
        int32_t expected_temp;  // PG_Temper is 45, PG_Preheating_Temp 20 before
        const char* caption;
        std::string hint;
    };
    const Row rows[] = {
        {"1.58", "English", 45, "if vaporizer temper. (\xb0" "C)", sl_hint},
        {"1.59", "English", 20, "if vaporizer temper. (\xb0" "C)", sl_hint},
        {"1.58", "Test", 45, "Tgaruotuvo", "Pasildymas"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.version) + " " + r.language);
        List_Identified(r.version);
        shell::Settings().Language = r.language;
        Model().PG_Temper = 45;
        Model().PG_Preheating_Temp = 20;
        configuration::Show_SL_Preheating();
        EXPECT_EQ(Model().PG_Preheating_Temp, r.expected_temp);
        EXPECT_EQ(configuration::Ctl("UpDown_CFG_PG_Preheating_Temp").Position, r.expected_temp);
        EXPECT_EQ(caption->text(), shell::Decode_Text(r.caption));
        EXPECT_EQ(preheating->toolTip(), shell::Decode_Text(r.hint));
        EXPECT_FALSE(shell::translation_state().Lists_Loaded) << "no language lists left loaded";
    }

    // A controller of another model: nothing here, and its identification restores the gas caption.
    shell::Settings().Language = "English";
    List_Identified("4.50", "Celvaro4");
    EXPECT_EQ(caption->text(), shell::Decode_Text("if gas temper.(\xb0" "C)"));
    EXPECT_EQ(preheating->toolTip(), "Injectors pre-heating");
    Model().PG_Temper = 60;
    Model().PG_Preheating_Temp = 25;
    configuration::Show_SL_Preheating();
    EXPECT_EQ(Model().PG_Preheating_Temp, 25);
    EXPECT_EQ(caption->text(), shell::Decode_Text("if gas temper.(\xb0" "C)"));

    // The language change calls it on the SL model.
    List_Identified("1.58");
    shell::Settings().Language = "Test";
    shell::Apply_Language();
    EXPECT_EQ(caption->text(), "Tgaruotuvo");
    EXPECT_EQ(preheating->toolTip(), "Pasildymas");
}

} // namespace
