// The parameter table against its consumers: every List_Protocol letter carries its row's field to
// the bytes and back, every editor of the page shows its row's field, and every car-file key of a row
// is written under that key and read back. A few rows are pinned with bytes and lines worked out by
// hand, since a round trip alone passes with a symmetric fault.
#include "Cfg_Test_Fixture.h"
#include "core/Clock.h"

#include "link/List_Letters.h"
#include "link/List_Test_Env.h"
#include "model/Calibration_Map.h"
#include "model/Car_Config_File.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Parameter_Table.h"
#include "core/Param_File.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>

using namespace configuration;
using comm::Letter_Kind;
using list_test::Map_Env;

namespace {

const char* Key_Of(const Param_Desc& row) { return row.cfg_key ? row.cfg_key : row.name; }

// The codec of the letter a row travels in (flags-only letters are Flags).
Letter_Kind Codec_Of(const Param_Desc& row) { return comm::Find_List_Letter(row.list.letter).Kind; }

// The env the letter is coded with: version 3.00 (words high byte first in both directions), service
// time and the power input as the row's place needs them.
void Prepare(const Param_Desc& row, Map_Env& env)
{
    env.Version = 300;
    const Letter_Kind k = Codec_Of(row);
    env.Service_Time = (k == Letter_Kind::Yellow_Or_RPM || k == Letter_Kind::YW_Or_RPM) && row.list.role != List_Role::Alternative;
    env.Power = row.power_cfg_key != nullptr;
    env.Fields["Inject_Period"] = 1000;
    env.Fields["Inject_Num"] = 6;
}

// The key the row's value goes under in the env (the power key while the power input is on).
std::string Env_Key(const Param_Desc& row, const Map_Env& env)
{
    return env.Power && row.power_cfg_key ? row.power_cfg_key : Key_Of(row);
}

// A value the row's place carries exactly, or nothing where the coding loses precision (then only
// the field's being written is checked).
std::optional<int32_t> Sample(const Param_Desc& row, Map_Env& env)
{
    const std::string key = Env_Key(row, env);
    const bool second = row.list.role == List_Role::Second;
    switch (Codec_Of(row)) {
    case Letter_Kind::Byte_Name:
    case Letter_Kind::Name_Inject_Num:
    case Letter_Kind::Level_Type_Byte:
        if (row.field.is_text()) {
            env.Names[key] = 3;
            return std::nullopt;
        }
        return second && Codec_Of(row) == Letter_Kind::Name_Inject_Num ? 6 : 17;
    case Letter_Kind::Word:
    case Letter_Kind::Car_ID: return 1234;
    case Letter_Kind::Word_Scaled: return 7;
    case Letter_Kind::Temperature: return 45;
    case Letter_Kind::Pressure_10: return 25;
    case Letter_Kind::Pressure_1: return 150;
    case Letter_Kind::RPM: return 1500;
    case Letter_Kind::Period_Percent: return 50;
    case Letter_Kind::Time_Flags: return 20;
    case Letter_Kind::Level1_Flags: return 700;
    case Letter_Kind::RPM_Filter: return 10;
    case Letter_Kind::Yellow_Or_RPM:
    case Letter_Kind::YW_Or_RPM: return row.list.role == List_Role::Alternative ? 1500 : second ? 50 : 100;
    case Letter_Kind::Influence_Pressure:
    case Letter_Kind::Influence_Temp:
        env.Fields[row.list.support] = 40;
        return 40;
    case Letter_Kind::Supp_Power_Lambda: return 1400;
    case Letter_Kind::Lambda_Word: return 1234;
    case Letter_Kind::Byte_Percent: return second ? 100 : 5;
    case Letter_Kind::Blow_Off_High: return 35;
    case Letter_Kind::Blow_Off_Pulse: return second ? 120 : 100;
    default: return std::nullopt;
    }
}

// A row is found by its name as written, by its editor, and by either car file key in any case;
// rows without a key are not found by one.
TEST(Parameter_Table_Walk, Rows_Are_Found_By_Name_Editor_And_Key)
{
    enum class By { Name, Editor, Key };
    const struct {
        By by;
        const char* text;
        const char* row;  // nullptr: none
    } cases[] = {
        {By::Name, "PG_Temper", "PG_Temper"},
        {By::Name, "Inject_Period", "Inject_Period"},
        {By::Name, "pg_temper", nullptr},
        {By::Name, "Lambda_Divisor", "Lambda_Divisor"},
        {By::Name, "", nullptr},
        {By::Editor, "Inject_PWM_Freq", "Inject_Period"},
        {By::Editor, "Support_Lambda", "Sup_Lambda"},
        {By::Editor, "Supp_Lambda", "Supp_Lambda"},
        {By::Editor, "Inject_Period", nullptr},
        {By::Key, "PG_TEMPER", "PG_Temper"},
        {By::Key, "pg_Temper", "PG_Temper"},
        {By::Key, "supp_power", "Supp_Lambda"},
        {By::Key, "Supp_Lambda", "Supp_Lambda"},
        {By::Key, "INF_LAMBDA", "Inf_Lambda"},
        {By::Key, "Lambda_Divisor", nullptr},
        {By::Key, "PG_Temper ", nullptr},
        {By::Key, "Car_Model_X", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Param_Desc* row = c.by == By::Name     ? Find_Param(c.text)
                                : c.by == By::Editor ? Find_Param_By_Editor(c.text)
                                                     : Find_Param_By_Key(c.text);
        if (!c.row) {
            EXPECT_EQ(row, nullptr);
            continue;
        }
        ASSERT_NE(row, nullptr);
        EXPECT_STREQ(row->name, c.row);
    }
}

TEST(Parameter_Table_Walk, Every_List_Letter_Carries_Its_Field_To_The_Bytes_And_Back)
{
    int walked = 0;
    for (const Param_Desc& row : Parameter_Table()) {
        if (row.list.role == List_Role::None)
            continue;
        SCOPED_TRACE(row.name);
        ++walked;
        const uint8_t letter = row.list.letter;
        Map_Env env;
        Prepare(row, env);
        const std::string key = Env_Key(row, env);
        const bool flag = row.list.role == List_Role::P1_Bit || row.list.role == List_Role::P2_Bit;
        std::optional<int32_t> value = flag ? std::optional<int32_t>(row.list.inverted ? 0 : 1) : Sample(row, env);
        if (value)
            env.Fields[key] = *value;
        if (flag) {
            // Every other flag of the letter clear: the pair holds the row's bit alone.
            for (const Param_Desc& other : Parameter_Table())
                if (&other != &row && other.list.letter == letter &&
                    (other.list.role == List_Role::P1_Bit || other.list.role == List_Role::P2_Bit))
                    env.Fields[Key_Of(other)] = other.list.inverted ? 1 : 0;
        }

        const std::optional<comm::Byte_Pair> pair = comm::Encode_List_Letter(letter, env);
        ASSERT_TRUE(pair.has_value());
        if (flag) {
            const uint8_t bits = row.list.role == List_Role::P1_Bit ? pair->p1 : pair->p2;
            const uint8_t mask = uint8_t(1u << row.list.bit);
            EXPECT_EQ(bits & mask, mask);
            if (Codec_Of(row) == Letter_Kind::Flags) {
                EXPECT_EQ(uint16_t(pair->p1 << 8 | pair->p2), row.list.role == List_Role::P1_Bit ? mask << 8 : mask);
            }
        }

        Map_Env back;
        Prepare(row, back);
        const bool low_first = Codec_Of(row) == Letter_Kind::Lambda_Word;
        if (Codec_Of(row) == Letter_Kind::Car_ID) {
            // The controller's car identity is kept apart from the configuration's.
            ASSERT_TRUE(comm::Decode_List_Letter(letter, pair->p1, pair->p2, back));
            EXPECT_EQ(back.Controller_Car_ID, 1234);
            continue;
        }
        ASSERT_TRUE(comm::Decode_List_Letter(letter, low_first ? pair->p2 : pair->p1, low_first ? pair->p1 : pair->p2, back));
        EXPECT_TRUE(back.Written.count(key)) << key;
        if (value && !row.field.is_text()) {
            EXPECT_EQ(back.Field(key), *value) << key;
        }
        if (!value && env.Names.count(key)) {
            EXPECT_EQ(back.Name_Index(key), 3) << key;
        }
    }
    EXPECT_GT(walked, 100);
}

// A flag that both protocols carry in the same letter sits at the same bit in both.
TEST(Parameter_Table_Walk, Flags_In_Both_Protocols_Sit_At_The_Same_Bit)
{
    int both = 0;
    for (const Param_Desc& row : Parameter_Table()) {
        const bool list_bit = row.list.role == List_Role::P1_Bit || row.list.role == List_Role::P2_Bit;
        for (const Block_Place& b : row.block) {
            if (!list_bit || b.letter != row.list.letter ||
                (b.codec != Block_Codec::Flag && b.codec != Block_Codec::Flag_Inverted))
                continue;
            SCOPED_TRACE(row.name);
            ++both;
            EXPECT_EQ(b.slot, row.list.role == List_Role::P1_Bit ? Block_Slot::P1 : Block_Slot::P2);
            EXPECT_EQ(b.mask, 1u << row.list.bit);
            EXPECT_EQ(b.codec == Block_Codec::Flag_Inverted, row.list.inverted);
        }
    }
    // The eight options beside the switching time, the eight beside the ignition delay, five of level 1.
    EXPECT_EQ(both, 21);
}

// Bytes worked out by hand with the stand-in codecs of Map_Env (temperature code = degrees x 2 + 100,
// pressure code = hundredths x scale / 5).
TEST(Parameter_Table_Walk, Letters_Of_Some_Rows_Give_The_Bytes_Worked_Out_By_Hand)
{
    struct Case {
        uint8_t letter;
        std::map<std::string, int32_t> fields;
        comm::Byte_Pair expected;
    };
    const Case cases[] = {
        // 45 degrees: code 190 = 00 BE.
        {'A', {{"PG_Temper", 45}}, {0x00, 0xBE}},
        // 1500 rpm: period 30000000 / 1500 = 20000 = 4E 20.
        {'C', {{"PG_RPM", 1500}}, {0x4E, 0x20}},
        // 32 x 1000 = 32000 = 7D 00.
        {'G', {{"Inject_Range", 32}}, {0x7D, 0x00}},
        // 2.5 bar in tenths: 25 x 10 / 5 = 50 = 00 32.
        {'B', {{"PG_Pressure", 25}}, {0x00, 0x32}},
        // Time 20 in p1; preheating bit 7 and lambda sensor bit 0 in p2.
        {'R', {{"PG_Time", 20}, {"PG_Preheating", 1}, {"Liambda_Sensor", 1}}, {0x14, 0x81}},
        // Methane (LPG_on 0) sets bit 2, stored inverted; the filter bit 4.
        {'\\', {{"PG_Delay", 5}, {"LPG_on", 0}, {"Petrol_Filter_ON", 1}}, {0x05, 0x14}},
        // Level 700 = 02 BC; the buzzer bit 7 and the inverted-sensor bit 4 in the high byte.
        {'T', {{"Level1", 700}, {"GP_Buzzer", 1}, {"Level_Invert", 1}}, {0x92, 0xBC}},
        // Injector link bit 0 of p1, the high-pressure switch bit 7 of p2.
        {159, {{"GP_Link", 1}, {"GP_Pressure_High_ON", 1}}, {0x01, 0x80}},
        // Count 5; a factor of 100 % is 128.
        {163, {{"Inject_Corr_Count", 5}, {"Inject_Corr_Factor", 100}}, {0x05, 0x80}},
        // Pulse 100 / 2 = 50; period 120 over 6 injectors = 20.
        {172, {{"Blow_Off_Gas_Pulse", 100}, {"Blow_Off_Gas_Period", 120}, {"Inject_Num", 6}}, {0x32, 0x14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.letter));
        Map_Env env;
        env.Version = 300;
        env.Fields["LPG_on"] = 1;
        for (const auto& [k, v] : c.fields)
            env.Fields[k] = v;
        const auto pair = comm::Encode_List_Letter(c.letter, env);
        ASSERT_TRUE(pair.has_value());
        EXPECT_EQ(*pair, c.expected);
    }
}

class Table_Page : public Cfg_Test {};

// Each editor, given a value of its row inside its limits and unlike the default, shows exactly that
// value after the configuration is shown.
TEST_F(Table_Page, Every_Editor_Shows_Its_Rows_Field)
{
    comm::state().Firmware_Version = 450;
    // Editors whose position is not the raw field: the duty cycle shows percent, the map period only
    // in the service view.
    const std::set<std::string> derived = {"Inject_PWM_DutyCycle", "Period_Save_Map"};
    int walked = 0;
    for (const Param_Desc& row : Parameter_Table()) {
        if (!row.editor || derived.count(row.editor))
            continue;
        SCOPED_TRACE(row.editor);
        ++walked;
        Set_CFG_Default();
        Default_Type_Fields();
        Cfg().Inject_Type = "ANOTHER";
        const Control_State& u = Ctl(std::string("UpDown_CFG_") + row.editor);
        const int32_t def = row.field.Get_Int(Cfg());
        // One step below the default (above it at the minimum): inside what supports and
        // neighbours allow for a default configuration.
        const int32_t value = def - u.Increment >= u.Min ? def - u.Increment : def + u.Increment;
        row.field.Set_Int(Cfg(), value);
        Show_CFG();
        EXPECT_EQ(u.Position, value);
        EXPECT_EQ(row.field.Get_Int(Cfg()), value);
    }
    EXPECT_GT(walked, 60);
}

// The edits marked whatever the page shows are marked exactly while their field differs from the
// row's mark reference; for methane the reference of some influences is not the factory default.
TEST_F(Table_Page, Always_Marked_Edits_Follow_The_Rows_Reference)
{
    comm::state().Firmware_Version = 450;
    for (bool lpg : {true, false}) {
        int walked = 0;
        for (const Param_Desc& row : Parameter_Table()) {
            if (!row.mark_always)
                continue;
            SCOPED_TRACE(std::string(row.name) + (lpg ? " LPG" : " CNG"));
            ++walked;
            Set_CFG_Default();
            Cfg().LPG_on = lpg;
            const Control_State& edit = Ctl(std::string("Edit_CFG_") + row.editor);
            row.field.Set_Int(Cfg(), Param_Mark_Reference(row, Cfg()));
            Mark_CFG_Changes();
            EXPECT_EQ(edit.Color, Mark_Color::Normal);
            row.field.Set_Int(Cfg(), Param_Mark_Reference(row, Cfg()) + 5);
            Mark_CFG_Changes();
            EXPECT_EQ(edit.Color, Mark_Color::Not_Default);
        }
        EXPECT_EQ(walked, 28);
    }
    // Worked out by hand: with methane the small-support collector factors are compared with 0 and
    // the gas-temperature factors with 20.
    Set_CFG_Default();
    Cfg().LPG_on = 0;
    Cfg().Infl_CollPress_S0 = 0;
    Cfg().Infl_TempGas_B = 20;
    Cfg().Infl_TempGas_S = 10;
    Mark_CFG_Changes();
    EXPECT_EQ(Ctl("Edit_CFG_Infl_CollPress_S0").Color, Mark_Color::Normal);
    EXPECT_EQ(Ctl("Edit_CFG_Infl_TempGas_B").Color, Mark_Color::Normal);
    EXPECT_EQ(Ctl("Edit_CFG_Infl_TempGas_S").Color, Mark_Color::Not_Default);
}

class Table_Car_File : public Cfg_Test {
protected:
    Temp_Folder tmp;
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::state().Start_Folder = tmp.Root();
        shell::state().Settings_File_Name = "Drovan.ini";
        shell::Settings().CFG_File_Path = tmp.Path("Config");
        shell::Settings().CFG_File_Name = "AB123.cfg";
        std::filesystem::create_directories(tmp.Path("Config"));
        state().CFG_Load_Path = tmp.Path("Config/AB123.cfg");
        shell::Clock() = [] { return QDateTime(QDate(2026, 3, 7), QTime(11, 24, 30)); };
    }
    void TearDown() override
    {
        shell::Clock() = nullptr;
        Cfg_Test::TearDown();
    }
    // Key and value of every line of the saved file, keys upper-cased.
    std::map<std::string, std::string> Saved_Lines()
    {
        std::map<std::string, std::string> out;
        std::istringstream in(tmp.Read("Config/AB123.cfg"));
        std::string line, key, value, remark;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            if (shell::Parse_Param_Line(line, key, value, remark))
                out[shell::Upper_Ascii(key)] = value;
        }
        return out;
    }
};

// Every keyed row is written under the key the table gives it and read back from it; some lines are
// pinned as worked out by hand.
TEST_F(Table_Car_File, Every_Row_Is_Written_Under_Its_Key_And_Read_Back)
{
    for (bool power : {true, false}) {
        SCOPED_TRACE(power ? "power input" : "lambda");
        comm::state().Power_Input_Flag = power;
        Set_CFG_Default();
        Cfg().PG_Temper = 35;
        Cfg().GP_Buzzer = 0;
        Cfg().Supp_Lambda = power ? 1200 : 300;
        Cfg().Inject_Type = "KEIHIN";
        ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;
        const auto lines = Saved_Lines();

        EXPECT_EQ(lines.at("PG_TEMPER"), "35");
        EXPECT_EQ(lines.at("GP_BUZZER"), "False");
        EXPECT_EQ(lines.at("PG_PRESSURE"), "6");
        EXPECT_EQ(lines.at("INJECT_TYPE"), "KEIHIN");
        EXPECT_EQ(lines.at(power ? "SUPP_POWER" : "SUPP_LAMBDA"), power ? "1200" : "300");

        const Configuration_Class saved = Cfg();
        for (const Param_Desc& row : Parameter_Table()) {
            if (row.group == Key_Group::None || row.rule == Key_Rule::Car_ID)
                continue;
            SCOPED_TRACE(row.name);
            const std::string key = shell::Upper_Ascii(Param_Cfg_Key(row));
            ASSERT_TRUE(lines.count(key)) << key;
            if (row.field.is_flag()) {
                EXPECT_EQ(lines.at(key), row.field.Get_Int(saved) ? "True" : "False");
            } else if (row.field.is_number()) {
                EXPECT_EQ(lines.at(key), std::to_string(row.field.Get_Int(saved)));
            }
        }

        Set_CFG_Default();
        Cfg().PG_Temper = 60;
        ASSERT_TRUE(Load_Car_Config_File());
        EXPECT_EQ(Cfg().PG_Temper, 35);
        EXPECT_EQ(Cfg().GP_Buzzer, 0);
        EXPECT_EQ(Cfg().Supp_Lambda, power ? 1200 : 300);
        EXPECT_EQ(Cfg().Inject_Type, "KEIHIN");
    }
}

// A car file loaded whole goes onto the page: its values shown in the editors, and the edits whose
// value differs from the reference marked (the loaded values, not those of before the load).
TEST_F(Table_Car_File, A_Loaded_File_Is_Shown_And_Marked)
{
    comm::state().Firmware_Version = 450;
    shell::Settings().Skin_On = 0;
    Set_CFG_Default();
    Cfg().PG_Temper = 35;
    // Methane: the gas-temperature factors are compared with 20 (worked out by hand above).
    Cfg().LPG_on = 0;
    Cfg().Infl_TempGas_B = 20;
    Cfg().Infl_TempGas_S = 10;
    ASSERT_TRUE(Save_Car_Config_File()) << state().Last_File_Error;

    Set_CFG_Default();
    Cfg().LPG_on = 0;
    Cfg().Infl_TempGas_B = 10;
    Cfg().Infl_TempGas_S = 20;
    Show_CFG();
    ASSERT_EQ(Ctl("Edit_CFG_Infl_TempGas_B").Color, Mark_Color::Not_Default);
    ASSERT_EQ(Ctl("Edit_CFG_Infl_TempGas_S").Color, Mark_Color::Normal);

    ASSERT_TRUE(Load_Car_Config_File());
    EXPECT_EQ(Ctl("UpDown_CFG_PG_Temper").Position, 35);
    EXPECT_EQ(Ctl("Edit_CFG_PG_Temper").Text, "35");
    EXPECT_EQ(Ctl("UpDown_CFG_Infl_TempGas_S").Position, 10);
    EXPECT_EQ(Ctl("Edit_CFG_Infl_TempGas_B").Color, Mark_Color::Normal);
    EXPECT_EQ(Ctl("Edit_CFG_Infl_TempGas_S").Color, Mark_Color::Not_Default);
}

// Files loaded one after the other: the page, its marks and the calibration map each show the file
// loaded last, the map read from that file's lines after the page is shown (whether the configuration
// was read along or only the calibration page is open).
TEST_F(Table_Car_File, Files_Loaded_In_A_Row_Each_Show_Their_Own_Values)
{
    shell::Settings().Skin_On = 0;
    const std::string first = "PG_Temper                    35 {}\r\n"
                              "MAP_Gas_1                    4 {}\r\n"
                              "MAP_Gas_2                    7 {}\r\n";
    // PG_Temper at its reference of 30 and no second cell: that cell reads as empty.
    const std::string second = "PG_Temper                    30 {}\r\n"
                               "MAP_Gas_1                    5 {}\r\n";
    const auto& map = calibration::map_state().Map;
    for (const bool with_configuration : {true, false}) {
        SCOPED_TRACE(with_configuration ? "configuration and map" : "map only");
        shell::Settings().Save_Load_Data = with_configuration;
        shell::state().Active_Page = with_configuration ? 1 : 2;
        Set_CFG_Default();
        Show_CFG();
        const struct {
            const std::string& Text;
            int32_t Temper;
            Mark_Color Color;
            int32_t Cells[2];
        } files[] = {{first, 35, Mark_Color::Not_Default, {4, 7}}, {second, 30, Mark_Color::Normal, {5, 0}}};
        for (const auto& f : files) {
            tmp.Write("Config/AB123.cfg", f.Text);
            ASSERT_TRUE(Load_Car_Config_File());
            EXPECT_EQ(map.CLB_MAP_Gas_Layer[0], f.Cells[0]);
            EXPECT_EQ(map.CLB_MAP_Gas_Layer[1], f.Cells[1]);
            if (!with_configuration)
                continue;
            EXPECT_EQ(Cfg().PG_Temper, f.Temper);
            EXPECT_EQ(Ctl("Edit_CFG_PG_Temper").Text, std::to_string(f.Temper));
            EXPECT_EQ(Ctl("Edit_CFG_PG_Temper").Color, f.Color);
        }
        // Without the configuration the page keeps what it showed.
        if (!with_configuration) {
            EXPECT_EQ(Ctl("Edit_CFG_PG_Temper").Color, Mark_Color::Normal);
        }
    }
}

} // namespace
