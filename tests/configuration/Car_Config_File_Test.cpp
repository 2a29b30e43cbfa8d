// Car configuration files: every key through a save and a load, the keys of other parts kept,
// history copies, the overwrite question and bad files and names.
#include "program/Program_State.h"
#include "core/Clock.h"
#include "core/File_Chooser.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "model/RPM_Depend_Map.h"
#include "link/Link_State.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/link/Param_Controls.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

using namespace configuration;
using C = Configuration_Class;

namespace {

class Car_File : public ::testing::Test {
protected:
    Temp_Folder tmp;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::state().Start_Folder = tmp.Root();
        shell::state().Settings_File_Name = "Drovan.ini";
        shell::Settings().CFG_File_Path = tmp.Path("Config");
        shell::Settings().CFG_File_Name = "AB123.cfg";
        std::filesystem::create_directories(tmp.Path("Config"));
        Clock_At(11, 24, 30);
        Init_Configuration();
        state().CFG_Load_Path = tmp.Path("Config/AB123.cfg");
    }
    void TearDown() override
    {
        shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return false; };
        shell::Clock() = nullptr;
        shell::File_Chooser_Handler() = chooser_before;
    }
    const shell::File_Chooser chooser_before = shell::File_Chooser_Handler();

    void Clock_At(int h, int m, int s)
    {
        QDateTime t(QDate(2026, 3, 7), QTime(h, m, s));
        shell::Clock() = [t] { return t; };
    }
    C& cfg() { return state().Configuration; }
    std::string Cfg_Text() { return tmp.Read("Config/AB123.cfg"); }
    std::string History(const std::string& name) { return "Config/History/AB123/2026.03/" + name; }
};

// Every keyed field gets a value unlike its default (within its limits), chosen from the row so new
// rows are covered.
void Change_Every_Field(C& c)
{
    int32_t n = 0;
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.group == Key_Group::None)
            continue;
        ++n;
        if (row.field.is_flag()) {
            row.field.Set_Int(c, row.field.Get_Int(c) ? 0 : 1);
            continue;
        }
        switch (row.rule) {
        case Key_Rule::List_Name:
            row.field.Set_Text(c, row.type_list == Type_List::RPM_Source    ? "1:3"
                                  : row.type_list == Type_List::Inject_Type ? "KEIHIN"
                                                                            : "0,8 - 1,6 V");
            break;
        case Key_Rule::Level_Name: row.field.Set_Text(c, "HANA"); break;
        case Key_Rule::Inject_Num: row.field.Set_Int(c, 8); break;
        case Key_Rule::Comment: row.field.Set_Text(c, "first line\r\nsecond line"); break;
        default:
            if (row.field.is_text())
                row.field.Set_Text(c, std::string("Text of ") + row.name);
            else if (row.has_limits)
                // A number outside its editor's limits is refused on load: use the other end.
                row.field.Set_Int(c, row.field.Get_Int(c) == Param_Max(row, c) ? Param_Min(row, c)
                                                                                : Param_Max(row, c));
            else if (const auto held = Param_Held_Range(row); held && row.field.Get_Int(c) + 1000 + n > held->Max)
                // A number no controller can hold is refused on load too: the end of what it can.
                row.field.Set_Int(c, row.field.Get_Int(c) == held->Max ? held->Min : held->Max);
            else
                row.field.Set_Int(c, row.field.Get_Int(c) + 1000 + n);
        }
    }
    // The identity decides what the load keeps: a firmware with every feature, and a yellow-wire
    // mode it offers.
    c.Program_Name = "Clv 8";
    c.Program_Version = "4.56";
    c.PG_Yellow_Wire = 4;
}

// The names of the fields that differ, for a readable failure.
std::string Differences(const C& got, const C& want)
{
    std::string out;
    for (const Param_Desc& row : Parameter_Table()) {
        bool same = row.field.is_text() ? row.field.Get_Text(got) == row.field.Get_Text(want)
                                        : row.field.Get_Int(got) == row.field.Get_Int(want);
        if (!same)
            out += std::string(" ") + row.name;
    }
    return out;
}

void Expect_Keyed_Fields_Equal(const C& got, const C& want)
{
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.group == Key_Group::None)
            continue;
        SCOPED_TRACE(row.name);
        if (row.field.is_text())
            EXPECT_EQ(row.field.Get_Text(got), row.field.Get_Text(want));
        else
            EXPECT_EQ(row.field.Get_Int(got), row.field.Get_Int(want));
    }
}

TEST_F(Car_File, Every_Key_Round_Trips_For_Defaults_And_For_A_Changed_Configuration)
{
    comm::state().Firmware_Version = 410;  // keeps Car_ID and any injector count
    state().Car_File_Named_Flag = 1;
    cfg().Car_ID = 0x1234;
    const C defaults = cfg();
    C changed = defaults;
    Change_Every_Field(changed);

    for (bool power : {true, false}) {
        comm::state().Power_Input_Flag = power;
        for (const C* source : std::initializer_list<const C*>{&defaults, &changed}) {
            SCOPED_TRACE(std::string(source == &defaults ? "defaults" : "changed") + (power ? ", power" : ""));
            // A loaded configuration is shown, and showing limits influences by their supports and
            // takes the injector timing from the type: compare with the source as the page shows it.
            cfg() = *source;
            comm::state().Firmware_Version = 410;  // a load sets it from the file's version
            Show_CFG();
            const C shown = cfg();
            ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
            cfg() = source == &defaults ? changed : defaults;
            // What the program wrote reads back without a word.
            state().Last_File_Error.clear();
            ASSERT_TRUE(Load_Car_Config_File());
            EXPECT_EQ(state().Last_File_Error, "");
            Expect_Keyed_Fields_Equal(cfg(), shown);
        }
    }
    std::string text = Cfg_Text();
    // Keys read back from the file are written upper-cased; both fifth-support keys stand.
    EXPECT_NE(shell::Upper_Ascii(text).find("SUPP_LAMBDA "), std::string::npos);
    EXPECT_NE(shell::Upper_Ascii(text).find("SUPP_POWER "), std::string::npos);
    // Flags in their words, comments on one line, every line ended by CR LF.
    EXPECT_NE(text.find("False {"), std::string::npos) << text;
    EXPECT_NE(text.find("first line\x1D\x1Asecond line {"), std::string::npos);
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
}

TEST_F(Car_File, Keys_Of_Other_Parts_And_Older_Versions_Survive_A_Save)
{
    // The calibration map's own keys are rewritten by the map (its tests say how).
    const std::string foreign[][2] = {
        {"ACB_INJECT_FACTOR1", "1.05"}, {"LAMBDA_CORR_U", "16384"}, {"DEPEND_COLS", "5"},
        {"SOME_OLD_KEY", "kept as it was"}, {"TOTAL ERROR 3", "Old sensor fault"},
    };
    std::string file = "PG_Temper                    45 {first}\r\n";
    for (const auto& kv : foreign)
        file += shell::Pad_Key(kv[0]) + kv[1] + " {remark of " + kv[0] + "}\r\n";
    tmp.Write("Config/AB123.cfg", file);

    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().PG_Temper, 45);
    ASSERT_TRUE(Save_Car_Config_File());

    shell::Param_File_Class saved;
    ASSERT_TRUE(saved.Load(tmp.Path("Config/AB123.cfg")));
    EXPECT_EQ(saved.Key(0), "PG_TEMPER");  // kept its line
    EXPECT_EQ(tmp.Read("Config/AB123.cfg").rfind("PG_Temper ", 0), 0u);
    for (size_t i = 0; i < std::size(foreign); ++i) {
        SCOPED_TRACE(foreign[i][0]);
        ASSERT_TRUE(saved.Find(foreign[i][0]));
        EXPECT_EQ(saved.Param_Value, foreign[i][1]);
        EXPECT_EQ(saved.Param_Remark, std::string("remark of ") + foreign[i][0]);
        EXPECT_EQ(saved.Param_Index, static_cast<int32_t>(i + 1));
    }
}

TEST_F(Car_File, Start_Up_Loads_The_Last_File_And_Missing_Keys_Keep_The_Defaults)
{
    reset_state();
    Init_Configuration();
    const C defaults = cfg();

    tmp.Write("Config/AB123.cfg", "PG_TEMPER 45\r\nliambda_type=0 - 5 V +\nLevel_Low false {x}\r\n"
                                  "Car_Model Golf {m}\r\n");
    reset_state();
    Init_Configuration();
    C want = defaults;
    want.PG_Temper = 45;
    want.Liambda_Type = "0 - 5 V +";
    want.Lambda_Divisor = 1;  // derived when the loaded configuration is shown
    want.Level_Low = 0;
    want.Car_Model = "Golf";
    want.Car_ID = 0xFFFF;  // absent
    want.Program_Name = "";  // absent: the identity of no controller
    EXPECT_EQ(Differences(cfg(), want), "");

    // "Default" loads nothing.
    shell::Settings().CFG_File_Name = "Default";
    reset_state();
    Init_Configuration();
    EXPECT_EQ(Differences(cfg(), defaults), "");
}

TEST_F(Car_File, Malformed_Values_Are_Skipped_Key_By_Key_And_The_Model_Stays_Valid)
{
    const C before = cfg();
    struct Case {
        const char* line;
    };
    const char* lines[] = {
        "PG_Temper",                            // key alone
        "PG_Pressure abc {x}",                  // not a number
        "PG_RPM 99999999999 {x}",               // beyond 32 bits
        "PG_Time 12abc",                        // digits then text
        "PG_Delay 3.5",                         // not an integer
        "GP_Buzzer yes {x}",                    // not True/False
        "Save_Map 1",                           // not True/False
        "Inject_Type Error {x}",                // not in the list
        "RPM_Source 7 {x}",                     // the count text
        "Liambda_Type 0 - 2 V {x}",             // unknown
        "Level_Type Nonsense {x}",              // unknown record
        "Inject_Num 0 {x}",                     // no injectors
        "Inject_Num 300 {x}",                   // low byte 44
        "GP_Time",                              // truncated last line
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        tmp.Write("Config/AB123.cfg", std::string(line) + "\r\n");
        cfg() = before;
        EXPECT_TRUE(Load_Car_Config_File());
        // Absent program keys clear the identity; an absent Car_ID means none.
        C want = before;
        want.Program_Name = "";
        want.Car_ID = 0xFFFF;
        EXPECT_EQ(Differences(cfg(), want), "");
    }
    // A line cut short: "PG_Temper 1" (from "PG_Temper 105") is not taken; the field keeps its value.
    tmp.Write("Config/AB123.cfg", "PG_Temper 1");
    cfg() = before;
    cfg().PG_Temper = 77;
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(List_Index_Of(cfg().Inject_Type, state().Inject_Type_List), 1);
    EXPECT_EQ(Level_Type_Index(cfg().Level_Type), 1);
    EXPECT_EQ(cfg().PG_Temper, 77);
}

// A file without a single key of a car file is not one: the model, the car number and the file
// stay as they are, and the user is told in the program's words, on a load and at start-up.
TEST_F(Car_File, A_File_Without_Car_Keys_Is_Refused_With_A_Message)
{
    cfg().PG_Temper = 77;
    cfg().Program_Name = "Clv 8";
    const C before = cfg();
    static const char png_head[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10";
    static const char garbage[] = "\0\0\xFF\x1A garbage";
    const std::string png(png_head, sizeof png_head - 1);
    for (const std::string& bytes : {std::string(), std::string(garbage, sizeof garbage - 1), png,
                                     std::string("Dear customer,\r\nyour car is ready.\r\n"),
                                     std::string("{ a comment line\r\n[Section]\r\n")}) {
        SCOPED_TRACE(bytes.substr(0, 8));
        tmp.Write("Config/AB123.cfg", bytes);
        for (bool at_start : {false, true}) {
            shell::reset_message_state();
            state().Last_File_Error.clear();
            if (at_start)
                Load_Last_Car_File();
            else
                EXPECT_FALSE(Load_Car_Config_File());
            EXPECT_EQ(Differences(cfg(), before), "");
            EXPECT_EQ(shell::Settings().CFG_File_Name, "AB123.cfg");
            EXPECT_EQ(shell::message_state().Message_Kind, 4);
            EXPECT_NE(shell::message_state().Message_Text.find("configuration data in this file do not exist"),
                      std::string::npos)
                << shell::message_state().Message_Text;
            EXPECT_NE(shell::message_state().Message_Text.find("AB123.cfg"), std::string::npos);
            EXPECT_EQ(Cfg_Text(), bytes);
        }
    }
    // Keys of the car file's other families alone make a car file (a save on another page).
    for (const char* text : {"ACB_Inject_Factor1 130 {f}\r\n", "Gas_Point_0 1200 {g}\r\n", "Car_Model Golf\r\n"}) {
        SCOPED_TRACE(text);
        tmp.Write("Config/AB123.cfg", text);
        shell::reset_message_state();
        EXPECT_TRUE(Is_Car_Config_File(tmp.Path("Config/AB123.cfg")));
        EXPECT_TRUE(Load_Car_Config_File());
        EXPECT_EQ(shell::message_state().Message_Kind, 0);
    }
    // A file that is not there is no error: there is nothing to refuse.
    EXPECT_TRUE(Is_Car_Config_File(tmp.Path("Config/None.cfg")));
}

// A number no controller can hold is not taken from a car file, whatever controller the file
// names: the field keeps its value and the key and value are named in one message. One a
// controller holds is taken even outside its editor's range (the fitter was told when it was
// read). The older generation's range check still sets such values to their defaults, as it does
// when they come from its controller, and puts back an injector type's fixed timing. The file
// itself stays as it was, at start-up and on a load.
TEST_F(Car_File, Numbers_No_Controller_Can_Hold_Are_Refused_And_Named)
{
    const char* refused = "Values outside their limits were not taken from the car file: ";
    const char* repaired = "Values outside their limits in the car file were set to their defaults: ";
    struct Case {
        const char* version;  // "" names no controller
        const char* lines;
        std::vector<std::pair<int32_t C::*, int32_t>> taken;
        std::vector<int32_t C::*> kept;
        std::string message;  // "" for no message
    };
    const Case cases[] = {
        // A pressure is a sensor code, never below 0; a gas-to-petrol time one byte; an influence
        // one byte of magnitude up to 0.99; the sensor's calibration a word. A temperature is what
        // the temperature table (16-bit tenths) reads, a pressure above 1.5 bar is a code.
        {"4.56",
         "Pressure_1_Bar 65536\r\nPG_Pressure -5\r\nInfl_TempGas_S -300\r\nGP_Time 256\r\nPG_Temper -33\r\n"
         "GP_Pressure_High 14\r\nBlow_Off_Press_High 0\r\nPG_Yellow_Wire 146\r\n",
         {{&C::PG_Temper, -33}, {&C::GP_Pressure_High, 14}, {&C::Blow_Off_Press_High, 0}, {&C::PG_Yellow_Wire, 146}},
         {&C::Pressure_1_Bar, &C::PG_Pressure, &C::Infl_TempGas_S, &C::GP_Time},
         std::string(refused) + "PG_Pressure -5, GP_Time 256, Pressure_1_Bar 65536, Infl_TempGas_S -300"},
        // Values the page's editors do not reach, as a controller of this generation sends them.
        {"2.20", "PG_Delay 0\r\nGP_Time 3\r\nInject_Period 0\r\nPG_Temper 111\r\nSaveMap_TempVap -3277\r\n",
         {{&C::PG_Delay, 0}, {&C::GP_Time, 3}, {&C::Inject_Period, 0}, {&C::PG_Temper, 111}},
         {&C::SaveMap_TempVap}, std::string(refused) + "SaveMap_TempVap -3277"},
        {"4.10", "GP_Time 3\r\nInf_Coll_Press -100\r\nPressure_1_Bar 65535\r\nPG_Yellow_Wire 256\r\n",
         {{&C::GP_Time, 3}, {&C::Pressure_1_Bar, 65535}},
         {&C::Inf_Coll_Press, &C::PG_Yellow_Wire}, std::string(refused) + "Inf_Coll_Press -100, PG_Yellow_Wire 256"},
        // The older generation: its range check sets them to their defaults, also under its gate.
        {"2.05", "PG_Delay 0\r\nGP_Time 3\r\nPG_Temper 111\r\nSup_Lambda 255\r\n",
         {{&C::Sup_Lambda, 255}, {&C::PG_Temper, 30}, {&C::PG_Delay, 5}, {&C::GP_Time, 10}}, {},
         std::string(repaired) + "PG_Temper 111, PG_Delay 0, GP_Time 3"},
        {"2.00", "PG_Delay 70\r\nPressure_1_Bar 65535\r\n", {{&C::PG_Delay, 70}, {&C::Pressure_1_Bar, 1315}}, {},
         std::string(repaired) + "Pressure_1_Bar 65535"},
        // PLANIjet has a fixed timing.
        {"2.05", "Inject_Type PLANIjet\r\nInject_Start 3000\r\nInject_Duty 170\r\nInject_Period 140\r\n",
         {{&C::Inject_Duty, 168}, {&C::Inject_Start, 3000}, {&C::Inject_Period, 140}}, {},
         std::string(repaired) + "Inject_Duty 170"},
        {"", "Inf_Coll_Press -100\r\nLevel3 65536\r\nLevel2 1023\r\n", {{&C::Level2, 1023}},
         {&C::Inf_Coll_Press, &C::Level3}, std::string(refused) + "Inf_Coll_Press -100, Level3 65536"},
    };
    C before = cfg();
    before.GP_Time = 25;
    before.Level3 = 300;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.version) + ": " + k.lines);
        std::string text = k.lines;
        if (*k.version)
            text = std::string("Program_Name Clv 8\r\nProgram_Version ") + k.version + "\r\n" + text;
        tmp.Write("Config/AB123.cfg", text);
        for (bool at_start : {false, true}) {
            cfg() = before;
            shell::reset_message_state();
            state().Last_File_Error.clear();
            if (at_start)
                Load_Last_Car_File();
            else
                EXPECT_TRUE(Load_Car_Config_File());
            for (auto [field, value] : k.taken)
                EXPECT_EQ(cfg().*field, value);
            for (int32_t C::*field : k.kept)
                EXPECT_EQ(cfg().*field, before.*field);
            if (!k.message.empty()) {
                EXPECT_EQ(shell::message_state().Message_Kind, 4);
                EXPECT_EQ(state().Last_File_Error, k.message);
            } else {
                EXPECT_EQ(shell::message_state().Message_Kind, 0) << shell::message_state().Message_Text;
            }
            EXPECT_EQ(Cfg_Text(), text);
        }
    }
    // A load writes nothing to the controller by itself.
    EXPECT_EQ(state().CFG_Errors_Flag, 0);

    // Injector factors the adjustment editor cannot show (80..120 %: the bytes 102..154) neither:
    // 0 would leave a cylinder without gas, 255 shows 1.99.
    calibration::adj_data().ADJ_Row_Count = 6;
    calibration::map_state().ADJ_Factors.fill(128);
    tmp.Write("Config/AB123.cfg", "ACB_Inject_Factor1 0\r\nACB_Inject_Factor2 255\r\nACB_Inject_Factor3 102\r\n"
                                  "ACB_Inject_Factor4 154\r\nACB_Inject_Factor5 101\r\nACB_Inject_Factor6 155\r\n");
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(std::vector<int>(calibration::map_state().ADJ_Factors.begin(), calibration::map_state().ADJ_Factors.begin() + 6),
              (std::vector<int>{128, 128, 102, 154, 128, 128}));
    EXPECT_EQ(state().Last_File_Error, std::string(refused) + "ACB_Inject_Factor1 0, ACB_Inject_Factor2 255, "
                                                              "ACB_Inject_Factor5 101, ACB_Inject_Factor6 155");

    // An injector count the panels cannot show is still not taken, and the user is told.
    tmp.Write("Config/AB123.cfg", "Inject_Num 3 {r}\r\nGP_Time 40 {r}\r\n");
    cfg() = before;
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Inject_Num, before.Inject_Num);
    EXPECT_EQ(cfg().GP_Time, 40);
    EXPECT_NE(state().Last_File_Error.find("Inject_Num 3"), std::string::npos) << state().Last_File_Error;

    // Values at the limits and a stored map-saving period with its count are taken without a word.
    tmp.Write("Config/AB123.cfg", "PG_Temper 110\r\nSup_Temp_Gas 10\r\nPeriod_Save_Map 242\r\n");
    shell::reset_message_state();
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().PG_Temper, 110);
    EXPECT_EQ(cfg().Sup_Temp_Gas, 10);
    EXPECT_EQ(cfg().Period_Save_Map, 242);
    EXPECT_EQ(shell::message_state().Message_Kind, 0);
}

// A file cut short (a copy broken off) holds its first keys and part of a line: the keys before
// the cut are taken, the cut line is not (its value may be cut too), and the fitter is told which
// groups of the page kept their earlier values. A cut after the configuration keys says nothing.
TEST_F(Car_File, A_File_Cut_Short_Is_Named_With_The_Groups_That_Kept_Their_Values)
{
    state().Car_File_Named_Flag = 1;
    cfg().PG_Temper = 45;
    cfg().Inject_Accelerator = 55;
    cfg().Pressure_1_Bar = 1500;
    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
    const std::string whole = Cfg_Text();
    const size_t start = whole.find("55", whole.find("Inject_Accelerator"));
    ASSERT_NE(start, std::string::npos);
    const size_t points = whole.find("Gas_Point_3");
    ASSERT_NE(points, std::string::npos);

    struct Case {
        std::string text;
        bool tail_kept;
        std::string message;
    };
    const Case cases[] = {
        // "Inject_Accelerator 5" of 55: not taken.
        {whole.substr(0, start + 1), true,
         "The car file is incomplete. These groups kept their earlier values: Gas injectors, Pressure sensor, "
         "Lambda sensor, Gas level sensor, Car, Owner, R.P.M. source, "},
        {whole.substr(0, points + 8), false, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text.substr(k.text.size() - 20));
        tmp.Write("Config/AB123.cfg", k.text);
        for (bool at_start : {false, true}) {
            cfg().PG_Temper = 30;
            cfg().Inject_Accelerator = 10;
            cfg().Pressure_1_Bar = 1315;
            state().Last_File_Error.clear();
            if (at_start)
                Load_Last_Car_File();
            else
                EXPECT_TRUE(Load_Car_Config_File());
            EXPECT_EQ(cfg().PG_Temper, 45);
            EXPECT_EQ(cfg().Inject_Accelerator, k.tail_kept ? 10 : 55);
            EXPECT_EQ(cfg().Pressure_1_Bar, k.tail_kept ? 1315 : 1500);
            EXPECT_EQ(state().Last_File_Error.substr(0, k.message.size()), k.message);
            if (k.message.empty()) {
                EXPECT_EQ(state().Last_File_Error, "");
            }
        }
    }
    // Cut between the CR and the LF of a line end: the file ends at a line end, so it reads as a
    // whole file that lacks the later keys (they keep their values, and nothing is said).
    const size_t line_end = whole.find("\r\n", start);
    ASSERT_NE(line_end, std::string::npos);
    tmp.Write("Config/AB123.cfg", whole.substr(0, line_end + 1));
    cfg().Inject_Accelerator = 10;
    cfg().Pressure_1_Bar = 1315;
    state().Last_File_Error.clear();
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Inject_Accelerator, 55);
    EXPECT_EQ(cfg().Pressure_1_Bar, 1315);
    EXPECT_EQ(state().Last_File_Error, "");
}

// Started without a controller, the last car file names a firmware with the lambda corrector:
// its words are kept in the model once the file's features are applied, so a save writes them
// back as they were.
TEST_F(Car_File, The_Corrector_Words_Of_The_Last_File_Survive_A_Start_And_A_Save)
{
    tmp.Write("Config/AB123.cfg", "Program_Name Clv 8\r\nProgram_Version 4.56\r\nLiambda_Type 0 - 1 V\r\n"
                                  "Lambda_Corr_U 450\r\nLambda_Corr_H 800\r\nLambda_Corr_L 100\r\n");
    reset_state();
    Init_Configuration();
    // The file's firmware offers the corrector, as its identification tells the page.
    comm::state().Firmware_Version = 456;
    comm::Enable_Feature_Controls(comm::Feature::Inject_Correction, true);
    ASSERT_EQ(state().Lambda_Button_Enabled, 1);
    EXPECT_EQ(cfg().Lambda_Corr_U, 450);
    EXPECT_EQ(cfg().Lambda_Corr_H, 800);
    EXPECT_EQ(cfg().Lambda_Corr_L, 100);

    state().Car_File_Named_Flag = 1;
    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
    shell::Param_File_Class saved;
    ASSERT_TRUE(saved.Load(tmp.Path("Config/AB123.cfg")));
    for (const auto& [key, value] : {std::pair{"Lambda_Corr_U", "450"}, {"Lambda_Corr_H", "800"}, {"Lambda_Corr_L", "100"}}) {
        ASSERT_TRUE(saved.Find(key)) << key;
        EXPECT_EQ(saved.Param_Value, value) << key;
    }
}

TEST_F(Car_File, Number_Rules_Of_Some_Keys)
{
    comm::state().Firmware_Version = 410;
    // The injector count takes the value's low byte: 262 is 6.
    tmp.Write("Config/AB123.cfg", "Program_Name Clv 8\r\nProgram_Version 4.10\r\n"
                                  "Inject_Num 262\r\nCar_ID 70000\r\nPG_Temper $3C\r\n");
    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Inject_Num, 6);
    EXPECT_EQ(cfg().PG_Temper, 60);
    EXPECT_EQ(cfg().Car_ID, 70000);

    // A file holding only the lambda key leaves the fifth support alone while it is power.
    comm::state().Power_Input_Flag = 1;
    cfg().Supp_Lambda = 1400;
    tmp.Write("Config/AB123.cfg", "Supp_Lambda 300\r\n");
    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Supp_Lambda, 1400);

    // Program keys: absent clears them, but only while no controller is linked.
    cfg().Program_Name = "Klv 4";
    cfg().Work_Gas = 90;
    tmp.Write("Config/AB123.cfg", "Program_Version 4.10\r\n");
    comm::state().Link_Up_Flag = 1;
    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Program_Name, "Klv 4");
    comm::state().Link_Up_Flag = 0;
    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Program_Name, "");
    EXPECT_EQ(cfg().Program_Version, "4.10");
    EXPECT_EQ(cfg().Work_Gas, 0);
}

TEST_F(Car_File, Texts_That_Would_Break_The_Line_Format_Are_Written_Safely)
{
    state().Car_File_Named_Flag = 1;
    cfg().Car_Model = "Golf {GTI}\r\nPG_TEMPER 99";
    cfg().User_Name = "  Smith  ";
    ASSERT_TRUE(Save_Car_Config_File());
    cfg().PG_Temper = 30;
    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(cfg().Car_Model, "Golf (GTI}  PG_TEMPER 99");
    EXPECT_EQ(cfg().PG_Temper, 30);
    EXPECT_EQ(cfg().User_Name, "Smith");
}

// A damaged line ahead of the sensor-check key: a key that only starts like it (cut at the 29th
// character, the tabs or NUL bytes left at the cut would make it that key) or a line without a key
// whose value starts with it. A save must not turn the line into the key.
TEST_F(Car_File, Damaged_Lines_Ahead_Of_A_Key_Give_The_Same_Value_After_A_Save)
{
    const std::string damaged[] = {
        "Check_Sensors" + std::string(16, '\t') + "X False {damaged}",
        "Check_Sensors" + std::string(16, '\0') + "X False {damaged}",
        "= Check_Sensors False",
    };
    for (const std::string& line : damaged) {
        SCOPED_TRACE(line);
        tmp.Write("Config/AB123.cfg", line + "\r\nPG_Temper 45 {t}\r\nCheck_Sensors True {check}\r\n");
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass == 0 ? "as written by hand" : "after a save");
            cfg().Check_Sensors = 0;
            cfg().PG_Temper = 30;
            ASSERT_TRUE(Load_Car_Config_File());
            EXPECT_EQ(cfg().Check_Sensors, 1);
            EXPECT_EQ(cfg().PG_Temper, 45);
            ASSERT_TRUE(Save_Car_Config_File());
        }
    }
}

TEST_F(Car_File, Save_By_Page_Without_A_Named_Car)
{
    shell::Settings().Save_Load_Data = 0;
    struct Case {
        int page;
        bool has_config;
    };
    for (Case k : {Case{3, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(k.page);
        std::filesystem::remove(tmp.Path("Config/AB123.cfg"));
        shell::state().Active_Page = k.page;
        ASSERT_TRUE(Save_Car_Config_File());
        EXPECT_EQ(Cfg_Text().find("PG_Temper") != std::string::npos, k.has_config);
        EXPECT_TRUE(tmp.Exists(History("07_11.24.cfg")));
    }
}

// The link errors go into the file only from a controller that offers the link option.
TEST_F(Car_File, Link_Errors_Only_With_The_Link_Option)
{
    comm::state().Controller_Error_Bits[1] = 0x02;
    for (const bool offered : {false, true}) {
        SCOPED_TRACE(offered);
        comm::Enable_Feature_Controls(comm::Feature::RPM_Scaler, offered);
        ASSERT_TRUE(Save_Car_Config_File());
        EXPECT_EQ(Cfg_Text().find("ErrPress 02") != std::string::npos, offered);
    }
}

TEST_F(Car_File, Error_Keys_Replace_Their_Numbers_And_Leave_The_Rest)
{
    comm::State& l = comm::state();
    l.Corrector_Feature_Flag = 1;
    state().GP_Link_Label_Enabled = 1;
    l.Controller_Error_Bits[0] = 0x11;
    l.Controller_Error_Bits[1] = 0x00;
    ASSERT_TRUE(Save_Car_Config_File());
    l.Controller_Error_Bits[0] = 0x00;
    l.Controller_Error_Bits[1] = 0x82;  // link twice, then the calibration block
    ASSERT_TRUE(Save_Car_Config_File());
    l.Controller_Error_Bits[0] = 0x80;  // alone and with the corrector: no error
    l.Controller_Error_Bits[1] = 0x00;
    ASSERT_TRUE(Save_Car_Config_File());

    shell::Param_File_Class f;
    ASSERT_TRUE(f.Load(tmp.Path("Config/AB123.cfg")));
    const char* remarks[] = {"ErrPress 02", "ErrPress 02", "ErrPress 80"};
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(f.Find("Total error " + std::to_string(n)));
        EXPECT_EQ(f.Param_Remark, remarks[n - 1]);
    }
    EXPECT_FALSE(f.Find("Total error 4"));
    const std::vector<std::string> keys = f.Keys();
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "TOTAL ERROR 1"), 1);
    f.Release();

    // One error after three: number 1 is replaced, 2 and 3 of the earlier save stay.
    l.Controller_Error_Bits[0] = 0x01;
    ASSERT_TRUE(Save_Car_Config_File());
    ASSERT_TRUE(f.Load(tmp.Path("Config/AB123.cfg")));
    const char* after[] = {"ErrTemp 01", "ErrPress 02", "ErrPress 80"};
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(f.Find("Total error " + std::to_string(n)));
        EXPECT_EQ(f.Param_Remark, after[n - 1]);
    }
    const std::vector<std::string> saved_keys = f.Keys();
    EXPECT_EQ(saved_keys.size(), std::set<std::string>(saved_keys.begin(), saved_keys.end()).size());
}

TEST_F(Car_File, History_Copies_Are_Named_By_Date_And_Never_Overwritten)
{
    ASSERT_TRUE(Save_Car_Config_File());
    const std::string first = History("07_11.24.cfg");
    ASSERT_TRUE(tmp.Exists(first));
    EXPECT_EQ(tmp.Read(first), Cfg_Text());

    // The same contents in the same minute: nothing new.
    Clock_At(11, 24, 59);
    ASSERT_TRUE(Save_Car_Config_File());
    EXPECT_FALSE(tmp.Exists(History("07_11.24_2.cfg")));

    // Other contents in the same minute go beside the earlier copy, which stays as it was.
    const std::string first_text = tmp.Read(first);
    for (int n = 2; n <= 3; ++n) {
        cfg().PG_Temper = 40 + n;
        ASSERT_TRUE(Save_Car_Config_File());
        const std::string copy = History("07_11.24_" + std::to_string(n) + ".cfg");
        ASSERT_TRUE(tmp.Exists(copy));
        EXPECT_EQ(tmp.Read(copy), Cfg_Text());
    }
    EXPECT_EQ(tmp.Read(first), first_text);

    Clock_At(9, 5, 0);
    ASSERT_TRUE(Save_Car_Config_File());
    EXPECT_TRUE(tmp.Exists(History("07_09.05.cfg")));
    EXPECT_EQ(Save_CFG_History(tmp.Path("Config"), "../AB123.cfg"), "");
}

TEST_F(Car_File, Unsafe_Car_Numbers_Are_Refused_Without_Touching_A_File)
{
    const std::string long_name = std::string(200, 'A') + ".cfg";
    const char* names[] = {"", ".cfg", "../AB123.cfg", "..", "a/b.cfg", "a\\b.cfg", "AB\n12.cfg",
                           "AB\x01.cfg", "x..cfg", ".AB.cfg"};
    std::vector<std::string> all(std::begin(names), std::end(names));
    all.push_back(long_name);
    for (const std::string& name : all) {
        SCOPED_TRACE(name);
        state().Last_File_Error.clear();
        shell::Settings().CFG_File_Name = name;
        EXPECT_FALSE(Save_Car_Config_File());
        EXPECT_NE(state().Last_File_Error.find("cannot be used as a file name"), std::string::npos);
    }
    // Nothing was written anywhere below the start folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp.Root()))
        EXPECT_TRUE(entry.is_directory()) << entry.path();
    EXPECT_TRUE(Is_Safe_CFG_File_Name("AB123.cfg"));
    EXPECT_TRUE(Is_Safe_CFG_File_Name("Skoda Octavia 2015.cfg"));
}

TEST_F(Car_File, A_Folder_That_Cannot_Be_Made_Stops_The_Save_With_A_Message)
{
    // The configuration folder is missing and a plain file stands where it would be created.
    shell::Settings().CFG_File_Path = tmp.Path("gone");
    tmp.Write("Config.tmp", "x");
    std::filesystem::remove_all(tmp.Path("Config"));
    tmp.Write("Config", "not a folder");
    const C before = cfg();
    EXPECT_FALSE(Save_Car_Config_File());
    EXPECT_NE(state().Last_File_Error.find("cannot be created"), std::string::npos);
    EXPECT_EQ(tmp.Read("Config"), "not a folder");
    EXPECT_EQ(Differences(cfg(), before), "");
}

TEST_F(Car_File, A_Failed_Write_Keeps_The_Old_File_And_Makes_No_Copy)
{
    tmp.Write("Config/AB123.cfg", "PG_Temper 45 {old}\r\n");
    // A folder where the save's temporary file would go makes the write fail, whoever runs it.
    std::filesystem::create_directories(tmp.Path("Config/AB123.cfg.tmp~/x"));
    cfg().PG_Temper = 50;
    EXPECT_FALSE(Save_Car_Config_File());
    EXPECT_NE(state().Last_File_Error.find("not saved"), std::string::npos) << state().Last_File_Error;
    EXPECT_EQ(Cfg_Text(), "PG_Temper 45 {old}\r\n");
    EXPECT_FALSE(tmp.Exists("Config/History"));
    EXPECT_EQ(cfg().PG_Temper, 50);

    // A history tree that cannot be made leaves the saved file and says so.
    std::filesystem::remove_all(tmp.Path("Config/AB123.cfg.tmp~"));
    tmp.Write("Config/History", "a file in the way");
    state().Last_File_Error.clear();
    EXPECT_TRUE(Save_Car_Config_File());
    EXPECT_NE(Cfg_Text().find("50"), std::string::npos);
    EXPECT_NE(state().Last_File_Error.find("cannot be created"), std::string::npos);
}

TEST_F(Car_File, Overwrite_Question_Answered_Yes_And_No)
{
    std::string asked;
    shell::Settings().Save_Dir = 1;
    state().Car_Number_Changed_Flag = 1;
    shell::Ask_Yes_No_Handler() = [&](const std::string&, const std::string& q) {
        asked = q;
        return true;
    };
    Ask_CFG_OverWrite();
    EXPECT_EQ(asked.rfind(Current_CFG_Path() + " ", 0), 0u) << asked;
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB123.cfg");
    EXPECT_EQ(state().Car_Number_Changed_Flag, 0);
    shell::Param_File_Class ini;
    ASSERT_TRUE(ini.Load(tmp.Path("Drovan.ini")));
    ASSERT_TRUE(ini.Find("CFG_File_Name"));
    EXPECT_EQ(ini.Param_Value, "AB123.cfg");

    // No, then the dialog picks another file; No, then the dialog is cancelled.
    shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return false; };
    shell::File_Chooser_Handler() = [&](const shell::File_Choice& c) {
        EXPECT_EQ(c.File_Name, "AB123.cfg");
        return tmp.Path("Other/CD456.cfg");
    };
    Ask_CFG_OverWrite();
    EXPECT_EQ(shell::Settings().CFG_File_Path, tmp.Path("Other"));
    EXPECT_EQ(shell::Settings().CFG_File_Name, "CD456.cfg");
    ASSERT_TRUE(ini.Load(tmp.Path("Drovan.ini")));
    ASSERT_TRUE(ini.Find("CFG_File_Name"));
    EXPECT_EQ(ini.Param_Value, "CD456.cfg");

    shell::File_Chooser_Handler() = [](const shell::File_Choice&) { return std::string(); };
    Ask_CFG_OverWrite();
    EXPECT_EQ(shell::Settings().CFG_File_Name, "CD456.cfg");
}

// No, then the dialog cancelled: the save that follows leaves the file the fitter would not
// overwrite as it was, until he answers otherwise, loads a file or saves by the button.
TEST_F(Car_File, No_And_Cancel_Keeps_The_File_From_The_Saves_That_Follow)
{
    ASSERT_TRUE(Save_Car_Config_File());
    const std::string client = Cfg_Text();
    cfg().PG_Temper = 77;
    shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return false; };
    shell::File_Chooser_Handler() = [](const shell::File_Choice&) { return std::string(); };
    Ask_CFG_OverWrite();
    EXPECT_FALSE(Save_Car_Config_File());
    EXPECT_EQ(Cfg_Text(), client);
    // Another file named: the mark is not on it.
    shell::Settings().CFG_File_Name = "Other.cfg";
    EXPECT_TRUE(Save_Car_Config_File());
    shell::Settings().CFG_File_Name = "AB123.cfg";
    EXPECT_FALSE(Save_Car_Config_File());
    // Yes to the next question: saved.
    shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return true; };
    Ask_CFG_OverWrite();
    EXPECT_TRUE(Save_Car_Config_File());
    EXPECT_NE(Cfg_Text(), client);
    // Declined again, then the file loaded: saves go to it again.
    shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return false; };
    Ask_CFG_OverWrite();
    EXPECT_FALSE(Save_Car_Config_File());
    Set_Current_CFG_File(shell::Settings().CFG_File_Path, "AB123.cfg");
    EXPECT_TRUE(Save_Car_Config_File());
}

TEST_F(Car_File, Current_File_From_The_History_Tree_And_File_State)
{
    const std::string cfg_folder = tmp.Path("Config");
    Set_Current_CFG_File(cfg_folder + "/History/AB123/2026.03", "07_11.24.cfg");
    EXPECT_EQ(shell::Settings().CFG_File_Path, cfg_folder);
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB123.cfg");
    EXPECT_EQ(state().CFG_Load_Path, cfg_folder + "/History/AB123/2026.03/07_11.24.cfg");

    // A folder merely named like the history tree is an ordinary folder.
    Set_Current_CFG_File(tmp.Path("HistoryOld"), "XY.cfg");
    EXPECT_EQ(shell::Settings().CFG_File_Path, tmp.Path("HistoryOld"));
    EXPECT_EQ(shell::Settings().CFG_File_Name, "XY.cfg");

    std::string key;
    bool visible = true;
    uint32_t color = 0;
    Car_File_State_Text("", key, visible, color);
    EXPECT_FALSE(visible);
    shell::Settings().CFG_File_Path = cfg_folder;
    shell::Settings().CFG_File_Name = "AB123.cfg";
    Car_File_State_Text("AB123", key, visible, color);
    EXPECT_EQ(key, "Error_NewWrite");
    tmp.Write("Config/AB123.cfg", "");
    Car_File_State_Text("AB123", key, visible, color);
    EXPECT_EQ(key, "Error_ExistWrite");
    cfg().Car_File_Base = "ab123";
    Car_File_State_Text("AB123", key, visible, color);
    EXPECT_EQ(key, "Error_CurrentWrite");
    EXPECT_EQ(color, 0x008000u);
}

TEST_F(Car_File, Comments_Keep_Their_Line_Breaks)
{
    EXPECT_EQ(Encode_Car_Comments("ab\r\ncd"), "ab\x1D\x1A" "cd");
    EXPECT_EQ(Decode_Car_Comments("ab\x1D\x1A" "cd"), "ab\r\ncd");
}

// Every key a car file's load refuses is named, the injector factors and the chart points too, on
// a load and at start-up, where their pages read them after the configuration.
TEST_F(Car_File, Refused_Injector_Factors_And_Chart_Points_Are_Named_With_The_Other_Keys)
{
    const std::string lines = "ACB_Inject_Factor1 0\r\nACB_Inject_Factor2 255\r\nGP_Time 256\r\n"
                              "Petrol_Point_0 1000\r\nPetrol_Point_1 2000\r\nPetrol_Point_2 3000\r\n"
                              "Petrol_Point_3 4000\r\nPetrol_Point_4 5000\r\nPetrol_Point_5 6000\r\n"
                              "Gas_Point_0 1100\r\nGas_Point_1 2200\r\nGas_Point_2 -100\r\nGas_Point_3 4400\r\n"
                              "Gas_Point_4 5500\r\nGas_Point_5 6600\r\n";
    tmp.Write("Config/AB123.cfg", lines);
    const std::string named = "Values outside their limits were not taken from the car file: ";

    // The Load button, configuration and calibration taken together.
    shell::Settings().Save_Load_Data = 1;
    calibration::adj_data().ADJ_Row_Count = 4;
    calibration::map_state().ADJ_Factors.fill(128);
    calibration::map_state().Map.CLB_Point_Count = 5;
    calibration::map_state().Map.CLB_Gas_Points[2] = 3300;
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(state().Last_File_Error,
              named + "ACB_Inject_Factor1 0, ACB_Inject_Factor2 255, GP_Time 256, Gas_Point_2 -100");
    EXPECT_EQ(calibration::map_state().ADJ_Factors[0], 128);
    EXPECT_EQ(calibration::map_state().ADJ_Factors[1], 128);
    EXPECT_EQ(calibration::map_state().Map.CLB_Gas_Points[2], 3300);
    EXPECT_EQ(calibration::map_state().Map.CLB_Gas_Points[3], 4400);

    // The next start: the configuration, then the chart and the injector factors from their pages.
    shell::reset_message_state();
    state().Last_File_Error.clear();
    Init_Configuration();
    EXPECT_EQ(state().Last_File_Error, named + "GP_Time 256");
    calibration::CLB_Init_Map();
    calibration::ACB_Init_Page();
    Report_Car_File_Read();
    EXPECT_EQ(state().Last_File_Error,
              named + "GP_Time 256, Gas_Point_2 -100, ACB_Inject_Factor1 0, ACB_Inject_Factor2 255");
    EXPECT_EQ(shell::message_state().Message_Text, state().Last_File_Error);
    // Nothing more read: nothing told again.
    shell::reset_message_state();
    Report_Car_File_Read();
    EXPECT_EQ(shell::message_state().Message_Kind, 0);
    EXPECT_EQ(Cfg_Text(), lines);
}

// A text of the RPM-dependence map is taken only as it loads back: a key alone on its line (a
// damaged line) reads as a blank, which is no number; it is refused and named at the first load,
// and the map keeps the factory text there. Saved, the file loads back the same without a word.
TEST_F(Car_File, A_Blank_RPM_Map_Text_Is_Refused_At_The_First_Load_And_The_Map_Saves_As_It_Loads)
{
    shell::Settings().Save_Load_Data = 0;
    shell::state().Active_Page = 1;
    tmp.Write("Config/AB123.cfg",
              "Program_Name Clv 8\r\nProgram_Version 4.56\r\nCols_Number 5\r\nRows_Number 6\r\nCols_2\r\nRows_5\r\n"
              "Rows_3 5.5\r\nCell_1_2\r\nCell_0_0 1.05\r\n");
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(state().Last_File_Error,
              "Values outside their limits were not taken from the car file: Cols_2 \"\", Rows_5 \"\", Cell_1_2 \"\"");
    const calibration::Depend_Map& m = calibration::depend_map();
    // The factory texts of 5 columns and 6 rows.
    EXPECT_EQ(m.Cols[1], "1000");
    EXPECT_EQ(m.Rows[4], "10.0");
    EXPECT_EQ(m.Rows[2], "5.5");
    EXPECT_EQ(m.Cells[1][2], "1,00");
    EXPECT_EQ(m.Cells[0][0], "1.05");

    state().Car_File_Named_Flag = 1;
    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
    const std::string saved = Cfg_Text();
    const calibration::Depend_Map before = m;
    shell::reset_message_state();
    state().Last_File_Error.clear();
    EXPECT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(state().Last_File_Error, "");
    EXPECT_EQ(shell::message_state().Message_Kind, 0) << shell::message_state().Message_Text;
    EXPECT_EQ(m.Cols, before.Cols);
    EXPECT_EQ(m.Rows, before.Rows);
    EXPECT_EQ(m.Cells, before.Cells);
    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
    EXPECT_EQ(Cfg_Text(), saved);
}

} // namespace
