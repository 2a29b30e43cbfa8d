// Editor enabling by option and by controller feature, and the displays that go with it: the
// percent code, the blow-off timing, the gas-forcing buttons of an injector count, the yellow-wire
// modes, the service time, and bad values from a file or a controller.
#include "Cfg_Test_Fixture.h"

#include "program/Served_Windows.h"
#include "support/Temp_Folder.h"
#include "support/Test_Pictures.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/Tools_Events.h"
#include "model/Code_Words.h"
#include "model/Configuration_Services.h"
#include "model/Model_Events.h"
#include "link/Identification.h"
#include "link/Link_Events.h"
#include "link/List_Letters.h"
#include "link/List_Test_Env.h"
#include "link/Value_Codecs.h"
#include "core/OstrelMSG_Class.h"
#include "platform/File_System.h"

#include "windows/configuration/TabSheet_Configuration.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <memory>

using namespace configuration;

namespace {

class Cfg_Enabling : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::Status_Messages = std::make_unique<shell::OstrelMSG_Class>();
        // The feature set-up switches the page's controls, as the wired program does with its page.
        QObject::disconnect(&comm::link_events(), &comm::Link_Events::Enable_Feature_Controls, nullptr, nullptr);
        QObject::connect(&comm::link_events(), &comm::Link_Events::Enable_Feature_Controls, &receiver,
                         comm::Enable_Feature_Controls);
    }
    void TearDown() override
    {
        shell::Status_Messages.reset();
        Cfg_Test::TearDown();
    }
    QObject receiver;
    bool Status_Listed(const std::string& text)
    {
        const auto& m = *shell::Status_Messages;
        for (int i = 0; i < m.Msg_Count; ++i)
            if (m.Msg_Text[static_cast<size_t>(i)] == text)
                return true;
        return false;
    }
};

TEST(Min_Code_For_Percent, Smallest_Code_That_Shows_The_Percentage_Again)
{
    const struct {
        int32_t percent;
        int32_t code;
    } cases[] = {
        {0, 0}, {1, 2}, {50, 64}, {100, 128}, {101, 130}, {199, 255},
        // Outside the factors' range: clamped, never a wrapped byte.
        {200, 255}, {1000, 255}, {INT32_MAX, 255}, {-1, 0}, {INT32_MIN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(comm::Min_Code_For_Percent(c.percent), c.code) << c.percent;
}

// The link's encoders of the three percentage factors write the same code, as golden bytes.
TEST(Min_Code_For_Percent, Factor_Letters_Carry_The_Code_On_The_Wire)
{
    const struct {
        uint8_t letter;
        std::map<std::string, int32_t> fields;
        comm::Byte_Pair expected;
    } cases[] = {
        // 101 % is 130 = 82h, not 129.
        {163, {{"Inject_Corr_Count", 5}, {"Inject_Corr_Factor", 101}}, {0x05, 0x82}},
        {164, {{"GAS_Accident_Count", 3}, {"MAZDA_Factor_Inject", 50}}, {0x03, 0x40}},
        {167, {{"GP_Cut_Off_Mode_Time", 20}, {"Petrol_Filter_Factor", 199}}, {0x14, 0xFF}},
        // A factor from a file beyond the range: FFh, not a wrapped byte.
        {164, {{"GAS_Accident_Count", 3}, {"MAZDA_Factor_Inject", 250}}, {0x03, 0xFF}},
        {167, {{"GP_Cut_Off_Mode_Time", 20}, {"Petrol_Filter_Factor", -3}}, {0x14, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.letter));
        list_test::Map_Env env;
        env.Version = 450;
        for (const auto& [k, v] : c.fields)
            env.Fields[k] = v;
        const auto pair = comm::Encode_List_Letter(c.letter, env);
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(*pair, c.expected);
    }
}

TEST_F(Cfg_Enabling, Blow_Off_Period_Covers_The_Pulse_And_Two_Rounds_Of_The_Injectors)
{
    const struct {
        int32_t pulse, injectors, period_before;
        int32_t min, step, period;
    } cases[] = {
        // 100 / 10 + 2 x 6 = 22, rounded up to 24.
        {100, 6, 20, 24, 6, 24},
        {100, 6, 120, 24, 6, 120},
        // 320 / 10 + 2 x 4 = 40, already whole rounds.
        {320, 4, 20, 40, 4, 40},
        // A huge pulse from a file ends at the period's maximum.
        {INT32_MAX, 6, 20, 255, 6, 255},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pulse);
        Cfg().Blow_Off_Gas_Pulse = c.pulse;
        Cfg().Inject_Num = c.injectors;
        Control_State& period = Ctl("UpDown_CFG_BO_Gas_Period");
        period.Min = 1;
        period.Position = c.period_before;
        Apply_Blow_Off_Timing();
        EXPECT_EQ(period.Min, c.min);
        EXPECT_EQ(period.Increment, c.step);
        EXPECT_EQ(period.Position, c.period);
        EXPECT_EQ(Cfg().Blow_Off_Gas_Period, c.period);
        EXPECT_EQ(Ctl("Edit_CFG_BO_Gas_Period").Text, std::to_string(c.period));
    }
    // Without injectors the period keeps its limits.
    Cfg().Inject_Num = 0;
    Ctl("UpDown_CFG_BO_Gas_Period").Min = 1;
    Ctl("UpDown_CFG_BO_Gas_Period").Position = 7;
    Apply_Blow_Off_Timing();
    EXPECT_EQ(Ctl("UpDown_CFG_BO_Gas_Period").Min, 1);
    EXPECT_EQ(Cfg().Blow_Off_Gas_Period, 7);
}

TEST_F(Cfg_Enabling, Gas_Forcing_Buttons_Follow_The_Injector_Count)
{
    enum P { Off, On };
    const struct {
        const char* what;
        int32_t count;
        bool mono, link, normal;
        P prior;
        P b5, b6, b7, b8;
    } cases[] = {
        {"four cylinders", 4, false, true, true, On, Off, Off, Off, Off},
        {"five, mono", 5, true, true, true, On, Off, Off, Off, Off},
        {"five", 5, false, true, true, Off, On, Off, Off, Off},
        {"six", 6, false, true, true, Off, On, On, Off, Off},
        {"eight", 8, false, true, true, Off, On, On, On, On},
        {"eight, no normal pressure: left as they were (off)", 8, false, true, false, Off, Off, Off, Off, Off},
        {"eight, no normal pressure: left as they were (on)", 8, false, true, false, On, On, On, On, On},
        {"eight, no link: left as they were", 8, false, false, true, On, On, On, On, On},
        {"eight, mono without link", 8, true, false, false, On, Off, Off, Off, Off},
        {"six, mono: seven and eight off too", 6, true, true, true, On, Off, Off, Off, Off},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg().Inject_Num = c.count;
        Cfg().MonoInject = c.mono;
        comm::state().Link_Up_Flag = c.link;
        shell::Status_Messages->Status_Flags = c.normal ? 0x40 : 0x00;
        for (int b = 5; b <= 8; ++b)
            Ctl("Button_Gas_Fors" + std::to_string(b)).Enabled = c.prior == On;
        Apply_Inject_Num();
        EXPECT_EQ(Ctl("Button_Gas_Fors5").Enabled, c.b5 == On);
        EXPECT_EQ(Ctl("Button_Gas_Fors6").Enabled, c.b6 == On);
        EXPECT_EQ(Ctl("Button_Gas_Fors7").Enabled, c.b7 == On);
        EXPECT_EQ(Ctl("Button_Gas_Fors8").Enabled, c.b8 == On);
        // Buttons 1..4 while linked: off exactly with mono injection.
        if (c.link) {
            EXPECT_EQ(Ctl("Button_Gas_Fors1").Enabled, !c.mono);
        }
    }
}

TEST_F(Cfg_Enabling, Injector_Count_Sets_The_Script_Order_And_Rebuilds_The_Panels_Once)
{
    Temp_Folder dir;
    shell::state().Start_Folder = dir.Root();
    shell::state().Settings_File_Name = "Drovan.ini";
    int builds = 0;
    const QMetaObject::Connection counted = QObject::connect(
        &tools::tools_events(), &tools::Tools_Events::Inject_Panels_Changed, [&builds] { ++builds; });

    // No settings file: the default order for six cylinders.
    Cfg().Inject_Num = 6;
    Apply_Inject_Num();
    EXPECT_EQ(shell::state().Settings_File_Exists, 0);
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "14+25+36");
    EXPECT_EQ(Ctl("Label_ACB_SCR").Text, "14+25+36");
    EXPECT_EQ(Ctl("UpDown_ACB_SCR_Inject").Max, 6);
    EXPECT_EQ(builds, 1);
    // The same count again builds nothing.
    Apply_Inject_Num();
    EXPECT_EQ(builds, 1);

    // The file's own order for the count, read again at each change.
    dir.Write("Drovan.ini", "ACB_Script_8                  12+34+56+78 {}\r\n");
    Cfg().Inject_Num = 8;
    Apply_Inject_Num();
    EXPECT_EQ(shell::state().Settings_File_Exists, 1);
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "12+34+56+78");
    EXPECT_EQ(builds, 2);

    // Counts outside 4, 5, 6 and 8 from a file or a controller: no crash, the order stays.
    for (int32_t n : {0, 7, 9}) {
        Cfg().Inject_Num = n;
        Apply_Inject_Num();
        EXPECT_EQ(shell::Settings().ACB_Script_Order, "12+34+56+78") << n;
    }

    // The file rewritten in place with as many bytes, and then removed: each change is read.
    Cfg().Inject_Num = 8;
    Apply_Inject_Num();
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "12+34+56+78");
    dir.Write("Drovan.ini", "ACB_Script_8                  18+27+36+45 {}\r\n");
    Apply_Inject_Num();
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "18+27+36+45");
    std::filesystem::remove(dir.Path("Drovan.ini"));
    Apply_Inject_Num();
    EXPECT_EQ(shell::state().Settings_File_Exists, 0);
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "15+26+37+48");

    // A file that had settled when it was read is not read again while its stamp stays. Another
    // file put in its place, with as many bytes and the same modification time, is read.
    dir.Write("Drovan.ini", "ACB_Script_8                  12+34+56+78 {}\r\n");
    Apply_Inject_Num();
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "12+34+56+78");
    platform::File_Stamp& read = page_state().Settings.Stamp;
    read.Taken_Ns = std::max(read.Modified_Ns, read.Changed_Ns) + 60'000'000'000;  // read a minute later
    ASSERT_TRUE(read.Settled());
    const auto modified = std::filesystem::last_write_time(dir.Path("Drovan.ini"));
    dir.Write("Drovan.new", "ACB_Script_8                  18+27+36+45 {}\r\n");
    std::filesystem::last_write_time(dir.Path("Drovan.new"), modified);
    std::filesystem::rename(dir.Path("Drovan.new"), dir.Path("Drovan.ini"));
    Apply_Inject_Num();
    EXPECT_EQ(shell::Settings().ACB_Script_Order, "18+27+36+45");
    QObject::disconnect(counted);
}

TEST_F(Cfg_Enabling, Yellow_Wire_Modes_Of_Each_Feature_Set)
{
    std::vector<std::string> filled;
    QObject listener;
    QObject::connect(&model_events(), &Model_Events::Type_List_Filled, &listener,
                     [&filled](const std::string& combo, const std::vector<std::string>& items) {
                         if (combo == "ComboBox_CFG_PG_Yellow_Wire")
                             filled = items;
                     });
    const std::string valve_off = "Turn off petrol pump after switching to gas";
    const std::string dublication = "Dublication of the gas valve petrol valve";
    const std::string sensor = "Resetting the petrol fuel level sensor";
    const struct {
        const char* what;
        int32_t firmware;
        bool by_version;
        std::vector<std::string> items;
        std::vector<int32_t> modes;
    } cases[] = {
        {"no controller", 0, false, {valve_off}, {1}},
        // The service-time feature follows its own predicate in either set: item 1 is mode 4.
        {"basic set of 4.53", 453, false, {valve_off, sensor}, {1, 4}},
        {"2.58: emergency start", 258, true, {valve_off, dublication}, {1, 2}},
        {"4.53: emergency start and service time", 453, true, {valve_off, dublication, sensor}, {1, 2, 4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        comm::state().Firmware_Version = c.firmware;
        if (c.by_version)
            comm::Apply_Version_Features();
        else
            comm::Apply_Basic_Features();
        Fill_Yellow_Wire_Modes();
        EXPECT_EQ(filled, c.items);
        // Item i writes byte i + 1 of the modes: the mode it names.
        for (size_t i = 0; i < c.items.size(); ++i) {
            Ctl("ComboBox_CFG_PG_Yellow_Wire").Text = c.items[i];
            Apply_Yellow_Wire_Mode();
            EXPECT_EQ(Cfg().PG_Yellow_Wire, c.modes[i]);
            EXPECT_EQ(Cfg().PG_Petrol_Valve, c.modes[i] == 2);
            EXPECT_EQ(Ctl("Edit_CFG_PG_YW_Delay").Visible, c.modes[i] == 4);
            EXPECT_EQ(Ctl("ComboBox_CFG_PG_Yellow_Wire").Text, c.items[i]);
            // The help line explains the chosen mode (the hints repeat the mode's text).
            EXPECT_EQ(cfg_options().Help_Text, c.items[i]);
        }
    }
    // A mode outside 1, 2 and 4 (a file's 3) shows "Error" and hides the timing; a text that is no
    // item changes nothing.
    Cfg().PG_Yellow_Wire = 3;
    Show_Yellow_Wire_Mode();
    EXPECT_EQ(Ctl("ComboBox_CFG_PG_Yellow_Wire").Text, "Error");
    EXPECT_FALSE(Ctl("UpDown_CFG_PG_YW_Impulse").Visible);
    Apply_Yellow_Wire_Mode();
    EXPECT_EQ(Cfg().PG_Yellow_Wire, 3);
    EXPECT_EQ(Get_Yellow_Wire_Hint(), "");
}

TEST_F(Cfg_Enabling, Service_Time_Shows_What_The_Editors_Can_Hold)
{
    const struct {
        const char* what;
        int32_t hours, minutes, speed;
        int32_t mileage;
        const char* remains;
    } cases[] = {
        {"100 h at 20 km/h", 100, 3000, 20, 2000, "Remains, h 50.00"},
        {"a speed of 0 (older firmware)", 100, 90, 0, 0, "Remains, h 1.50"},
        {"beyond the mileage editor", 1000, 0, 255, ST_Mileage_Max, "Remains, h 0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Cfg().Service_Time = c.hours;
        Cfg().Service_Time_Cnt = c.minutes;
        Cfg().Service_Time_Speed = c.speed;
        Ctl("UpDown_CFG_ST_Speed").Min = 0;
        Show_Service_Time();
        EXPECT_EQ(Ctl("UpDown_CFG_ST_Mileage").Position, c.mileage);
        EXPECT_EQ(Ctl("UpDown_CFG_ST_Set").Position, c.hours);
        EXPECT_EQ(Ctl("Label_CFG_ST_Remains").Text, c.remains);
        // The model keeps its values whatever the editors can show.
        EXPECT_EQ(Cfg().Service_Time, c.hours);
        EXPECT_EQ(Cfg().Service_Time_Speed, c.speed);
    }
}

TEST_F(Cfg_Enabling, Blocked_Gas_Message_Only_When_The_Service_Is_Due_And_Blocking_Offered)
{
    const std::string blocked = "Blocked gas";
    Cfg().Service_Time = 100;
    Cfg().Service_Time_Cnt = 0;
    Cfg().Service_Time_Block = 1;
    // Blocking not offered: the list stays as it is.
    Ctl("CheckBox_CFG_ST_Block_Gas").Enabled = false;
    Check_Service_Block_Message();
    EXPECT_FALSE(Status_Listed(blocked));
    // Offered and due: added; switched off: removed.
    Ctl("CheckBox_CFG_ST_Block_Gas").Enabled = true;
    Check_Service_Block_Message();
    EXPECT_TRUE(Status_Listed(blocked));
    EXPECT_EQ(shell::Status_Messages->Msg_Slot[0], 63);
    Cfg().Service_Time_Block = 0;
    Check_Service_Block_Message();
    EXPECT_FALSE(Status_Listed(blocked));
    // Not due yet: nothing added.
    Cfg().Service_Time_Block = 1;
    Cfg().Service_Time_Cnt = 60;
    Check_Service_Block_Message();
    EXPECT_FALSE(Status_Listed(blocked));
}

TEST_F(Cfg_Enabling, Polarity_Pictures_Are_Drawn_At_Their_Coordinates)
{
    std::map<std::string, Picture_Lines> drawn;
    QObject context;
    QObject::connect(&tools::tools_events(), &tools::Tools_Events::Option_Picture_Drawn, &context,
                     [&drawn](const std::string& image, const Picture_Lines& l) { drawn[image] = l; });
    using Line = std::vector<std::pair<int, int>>;
    Draw_Polarity_Plus();
    EXPECT_EQ(drawn["Image_CFG_Polarity"].Lines,
              (std::vector<Line>{{{0, 40}, {30, 40}, {30, 10}, {50, 10}, {50, 40}, {Polarity_Image_Width, 40}}}));
    EXPECT_EQ(drawn["Image_CFG_Polarity"].Pen, 0x0000FFu);
    EXPECT_EQ(drawn["Image_CFG_Polarity"].Pen_Width, 3);
    Draw_Polarity_Minus();
    EXPECT_EQ(drawn["Image_CFG_Polarity"].Lines,
              (std::vector<Line>{{{0, 10}, {30, 10}, {30, 40}, {50, 40}, {50, 10}, {Polarity_Image_Width, 10}}}));
    Draw_Plus_Sign(0x808080);
    EXPECT_EQ(drawn["Image_CFG_Plius"].Lines, (std::vector<Line>{{{0, 7}, {14, 7}}, {{7, 0}, {7, 14}}}));
    EXPECT_EQ(drawn["Image_CFG_Plius"].Pen, 0x808080u);
    Draw_Minus_Sign(0);
    EXPECT_EQ(drawn["Image_CFG_Minus"].Lines, (std::vector<Line>{{{0, 7}, {14, 7}}}));
    // The feature set-up greys the "+" while positive pulses cannot be chosen.
    comm::Enable_Feature_Controls(comm::Feature::Polarity, false);
    EXPECT_EQ(drawn["Image_CFG_Plius"].Pen, 0x808080u);
    comm::Enable_Feature_Controls(comm::Feature::Polarity, true);
    EXPECT_EQ(drawn["Image_CFG_Plius"].Pen, 0x000000u);
}

} // namespace

namespace {

// The SL-style firmware (the SL model and 3.50-3.99) trades the virtual RPM, the yellow-wire choice
// and the DIN1 input for the service time, the hot-engine start and the petrol enrichment.
TEST_F(Cfg_Enabling, Sl_Style_Options_By_Firmware)
{
    const struct {
        int32_t firmware;
        bool sl_style;
    } cases[] = {{350, true}, {399, true}, {159, true}, {456, false}, {349, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.firmware);
        comm::state().Firmware_Version = c.firmware;
        comm::Apply_Version_Features();
        EXPECT_EQ(Ctl("CheckBox_CFG_Enrichment_Petrol").Enabled, c.sl_style);
        EXPECT_EQ(Ctl("UpDown_CFG_Enrichment_Petrol_RPM").Enabled, c.sl_style);
        EXPECT_EQ(Ctl("CheckBox_CFG_Level_DIN1").Visible, !c.sl_style);
        EXPECT_EQ(Ctl("ComboBox_CFG_PG_Yellow_Wire").Enabled, !c.sl_style);
        if (c.sl_style) {
            EXPECT_FALSE(Ctl("CheckBox_CFG_RPM_Virtual").Enabled);
            // 3.50 is older than the service time itself, yet offers it in this style.
            EXPECT_TRUE(Ctl("GroupBox_CFG_Service_Time").Enabled);
            EXPECT_TRUE(Ctl("Button_CFG_ST_Set").Enabled);
            EXPECT_TRUE(Ctl("CheckBox_CFG_PG_GAS_Hot_Engine").Enabled);
        }
    }
}

// The temperature table's file decides the vaporizer-temperature editor and panels.
TEST_F(Cfg_Enabling, Missing_Temperature_Table_Turns_The_Vaporizer_Editor_Off)
{
    Temp_Folder dir;
    comm::temperature_source().File_Path = dir.Path("missing.tbl");
    EXPECT_FALSE(comm::Ensure_Temperature_Table());
    EXPECT_FALSE(Ctl("UpDown_CFG_PG_Temper").Enabled);
    EXPECT_FALSE(Ctl("Panel_GEN_Temp_Panel").Visible);
    Enable_Vaporizer_Temp(true);
    EXPECT_TRUE(Ctl("UpDown_CFG_PG_Temper").Enabled);
    EXPECT_TRUE(Ctl("Panel_CLB_TempGas_Panel").Visible);
    // The SL model shows its own temperature panels.
    comm::state().SL_Model_Flag = 1;
    Enable_Vaporizer_Temp(true);
    EXPECT_FALSE(Ctl("Panel_GEN_Temp_Panel").Visible);
}

} // namespace

namespace {

// The injector picture in place of the timing editors: shown only when its file holds a whole
// picture, found without regard to case; anything else leaves the editors in place.
TEST_F(Cfg_Enabling, Injector_Picture_Only_From_A_Whole_Picture)
{
    Temp_Folder dir;
    shell::state().Start_Folder = dir.Root();
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    const QByteArray jpeg = test_support::Jpeg_Picture(Qt::red);
    ASSERT_FALSE(jpeg.isEmpty());
    const auto& types = state().Inject_Type_List;
    ASSERT_GE(types.size(), 5u);
    // Entry i of the list box is type i + 1 of the list.
    dir.Write("Injectors/" + types[1] + ".jpg", jpeg.toStdString());
    std::string upper = types[2];
    for (char& ch : upper)
        ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    dir.Write("Injectors/" + upper + ".JPG", jpeg.toStdString());
    dir.Write("Injectors/" + types[3] + ".jpg", jpeg.toStdString().substr(0, jpeg.size() / 2));
    dir.Write("Injectors/" + types[4] + ".jpg", "not a picture at all");
    const struct {
        const char* what;
        int index;
        bool shown;
    } cases[] = {
        {"whole picture", 0, true}, {"name in other case", 1, true}, {"truncated", 2, false},
        {"corrupt", 3, false},      {"missing", 4, false},          {"no entry", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show_Injector_Picture(c.index);
        EXPECT_EQ(!page->Control("Image_CFG_Inject_Type")->isHidden(), c.shown);
        EXPECT_EQ(page->Control("UpDown_CFG_Inject_Start")->isHidden(), c.shown);
        EXPECT_EQ(page->Control("Edit_CFG_Inject_PWM_Freq")->isHidden(), c.shown);
        // The labels stay.
        EXPECT_FALSE(page->Control("Label_CFG_Inject_Start")->isHidden());
    }
    Show_Injector_Picture(0);
    Show_Injector_Image(false);
    EXPECT_TRUE(page->Control("Image_CFG_Inject_Type")->isHidden());
    EXPECT_FALSE(page->Control("UpDown_CFG_Inject_Start")->isHidden());
}

} // namespace

namespace {

// Unusual values from a file or a controller show on the real page without a crash, and showing
// them leaves the model as it was.
TEST_F(Cfg_Enabling, Unusual_Values_Show_On_The_Page)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    comm::Apply_Capabilities();
    const struct {
        const char* what;
        void (*set)(Configuration_Class&);
        const char* widget;
        const char* text;  // nullptr: only that it shows
    } cases[] = {
        {"no injectors", [](Configuration_Class& c) { c.Inject_Num = 0; }, "Edit_CFG_Inject_Num", nullptr},
        {"seven injectors", [](Configuration_Class& c) { c.Inject_Num = 7; }, "Edit_CFG_Inject_Num", nullptr},
        {"nine injectors", [](Configuration_Class& c) { c.Inject_Num = 9; }, "Edit_CFG_Inject_Num", nullptr},
        {"yellow wire 3", [](Configuration_Class& c) { c.PG_Yellow_Wire = 3; }, "ComboBox_CFG_PG_Yellow_Wire", "Error"},
        {"service speed 0",
         [](Configuration_Class& c) {
             c.Service_Time = 100;
             c.Service_Time_Speed = 0;
         },
         "Edit_CFG_ST_Speed", "0"},
        {"huge blow-off pulse",
         [](Configuration_Class& c) {
             c.Blow_Off_Gas_Pulse = INT32_MAX;
             c.Blow_Off_Mode_ON = 1;
         },
         "UpDown_CFG_BO_Gas_Period", "255"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Set_CFG_Default();
        Default_Type_Fields();
        c.set(Cfg());
        const Configuration_Class before = Cfg();
        Show_CFG();
        page->Sync_Controls();
        QWidget* w = page->Control(c.widget);
        ASSERT_TRUE(w);
        if (c.text) {
            QString shown;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                shown = e->text();
            else if (auto* combo = qobject_cast<QComboBox*>(w))
                shown = combo->currentText();
            else if (auto* spin = qobject_cast<QSpinBox*>(w))
                shown = QString::number(spin->value());
            EXPECT_EQ(shown.toStdString(), c.text);
        }
        EXPECT_EQ(Cfg().Inject_Num, before.Inject_Num);
        EXPECT_EQ(Cfg().PG_Yellow_Wire, before.PG_Yellow_Wire);
        EXPECT_EQ(Cfg().Service_Time, before.Service_Time);
        EXPECT_EQ(Cfg().Service_Time_Speed, before.Service_Time_Speed);
        EXPECT_EQ(Cfg().Blow_Off_Gas_Pulse, before.Blow_Off_Gas_Pulse);
    }
}

} // namespace

namespace {

// The change marks take the scheme's slot 52: the own colour B0B0FF (00BBGGRR, a light red), or the
// quiet grey C0C0C0 with colours off.
TEST_F(Cfg_Enabling, Change_Marks_Take_The_Schemes_Colour)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    shell::Settings().Skin_On = 0;
    Show_CFG();
    Click_UpDown("GP_Time", true);
    ASSERT_EQ(Ctl("Edit_CFG_GP_Time").Color, Mark_Color::Not_Default);
    for (const auto& [colors_on, expected] : {std::pair{1, QColor(0xFF, 0xB0, 0xB0)}, std::pair{0, QColor(0xC0, 0xC0, 0xC0)}}) {
        shell::Settings().Colors_ON = colors_on;
        page->Sync_Controls();
        EXPECT_EQ(page->Control("Edit_CFG_GP_Time")->palette().color(QPalette::Base), expected) << colors_on;
    }
}

} // namespace

namespace {

// The feature enablers switch their groups through the named routines: what a routine does besides
// enabling (unchecking a box the controller lacks, the editors following their box) happens too.
TEST_F(Cfg_Enabling, Feature_Enablers_Run_The_Named_Routines)
{
    using comm::Feature;
    const struct {
        const char* what;
        Feature feature;
        bool on;
        const char* control;
        bool enabled;
        bool checked;  // checked after, for a box checked before
    } cases[] = {
        {"no petrol filter: box unchecked", Feature::Petrol_Filter, false, "CheckBox_CFG_Petrol_Filter_ON", false, false},
        {"no petrol filter: its editors off", Feature::Petrol_Filter, false, "UpDown_CFG_Petrol_Filter", false, false},
        {"no petrol pass: box unchecked", Feature::Petrol_Filter, false, "CheckBox_CFG_Petrol_Pass_ON", false, false},
        {"petrol filter: checked box keeps its editors", Feature::Petrol_Filter, true, "UpDown_CFG_Petrol_Filter", true, true},
        {"no current count: mileage editor off", Feature::Gas_Accident_Current, false, "UpDown_CFG_ST_Mileage", false, true},
        {"current count: speed editor on", Feature::Gas_Accident_Current, true, "UpDown_CFG_ST_Speed", true, true},
        {"no service time: its buttons off", Feature::Service_Time, false, "Button_CFG_ST_Set", false, true},
        {"no service time: yellow wire still offered", Feature::Service_Time, false, "ComboBox_CFG_PG_Yellow_Wire", true, true},
        {"no blow-off: mode box unchecked", Feature::Blow_Off, false, "CheckBox_CFG_BO_On", false, false},
        {"no blow-off: valve box off", Feature::Blow_Off, false, "CheckBox_CFG_BO_Valve_ON", false, true},
        {"counter: clear button on", Feature::Gas_Accident_Counter, true, "Button_CFG_GAS_Accident_Current", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Build_CFG_Controls();
        Control_State& box = Ctl(c.control);
        box.Checked = true;
        if (std::string(c.control) == "UpDown_CFG_Petrol_Filter")
            Ctl("CheckBox_CFG_Petrol_Filter_ON").Checked = true;
        comm::Enable_Feature_Controls(c.feature, c.on);
        EXPECT_EQ(Ctl(c.control).Enabled, c.enabled);
        if (Ctl(c.control).Kind == Control_Kind::CheckBox) {
            EXPECT_EQ(Ctl(c.control).Checked, c.checked);
        }
    }
    // The counter's edit: emptied without the feature, the count identification read with it.
    comm::state().Gas_Accident_Current = 260;
    comm::Enable_Feature_Controls(Feature::Gas_Accident_Counter, true);
    EXPECT_EQ(Ctl("Edit_CFG_GAS_Accident_Current").Text, "260");
    comm::Enable_Feature_Controls(Feature::Gas_Accident_Counter, false);
    EXPECT_EQ(Ctl("Edit_CFG_GAS_Accident_Current").Text, "");
    // Without the current count the speed may still show 0.
    comm::Enable_Feature_Controls(Feature::Gas_Accident_Current, false);
    EXPECT_EQ(Ctl("UpDown_CFG_ST_Speed").Min, 0);
}

} // namespace
