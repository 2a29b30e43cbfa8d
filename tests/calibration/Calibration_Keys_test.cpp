// The car file's map keys: what a file gives the map (its points, a default grid when its point
// count is not the map's, its layers while no controller is linked) and what the map writes back.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "model/Calibration_Map.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using Key_Points = std::vector<int32_t>;

class Calibration_Keys_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved_ = configuration::Parameter_Table_Hooks();
        reset_map_state();
        configuration::reset_state();
        test_support::Build_Configuration_Model();
        configuration::state().Configuration.Inject_Type = "MATRIX";  // line 23 / M × g + 2 ms
        configuration::state().Configuration.LPG_on = 1;
        shell::Reset_Settings();
        shell::Param_File() = shell::Param_File_Class{};
        Controller(false, 32);
    }
    void TearDown() override
    {
        configuration::Parameter_Table_Hooks() = saved_;
        reset_map_state();
        configuration::reset_state();
        shell::Param_File() = shell::Param_File_Class{};
    }
    static void Controller(bool linked, int table_length)
    {
        configuration::Parameter_Table_Hooks().Controller = [=] {
            configuration::Controller_Facts f;
            f.Link_Up = linked;
            f.Table_Block_Length = table_length;
            return f;
        };
    }
    // A map of count + 1 points, gas 1000 + 100 i, petrol 500 i; layers with a mark in cell 0.
    static void Map_Of(int count)
    {
        CLB_Map& m = map_state().Map;
        m.CLB_Point_Count = count;
        m.CLB_Petrol_Max = count == 8 ? 25000 : 20000;
        for (int i = 0; i < 9; ++i) {
            m.CLB_Gas_Points[size_t(i)] = 1000 + 100 * i;
            m.CLB_Petrol_Points[size_t(i)] = 500 * i;
        }
        m.CLB_MAP_Gas_Layer.fill(0);
        m.CLB_MAP_Petrol_Layer.fill(0);
        m.CLB_MAP_Gas_Layer[0] = 77;
    }
    void Load(const std::string& text)
    {
        ASSERT_TRUE(shell::Param_File().Load(folder_.Write("car.cfg", text)));
    }
    static Key_Points Gas() { return Take(map_state().Map.CLB_Gas_Points); }
    static Key_Points Petrol() { return Take(map_state().Map.CLB_Petrol_Points); }
    static Key_Points Take(const std::array<int32_t, 9>& a)
    {
        return Key_Points(a.begin(), a.begin() + map_state().Map.CLB_Point_Count + 1);
    }
    static std::string Keys(int count, const char* gas_6 = nullptr)
    {
        std::string text;
        for (int n = 0; n < count; ++n) {
            text += "Gas_Point_" + std::to_string(n) + " " + (n == 6 && gas_6 ? gas_6 : std::to_string(2000 + n)) + "\r\n";
            text += "Petrol_Point_" + std::to_string(n) + " " + std::to_string(100 * n) + "\r\n";
        }
        return text;
    }

    configuration::Table_Hooks saved_;
    Temp_Folder folder_;
};

const Key_Points Default_8_Gas = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
const Key_Points Default_8_Petrol = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
const Key_Points Default_5_Gas = {2000, 4300, 7750, 13500, 19250, 25000};
const Key_Points Default_5_Petrol = {0, 2000, 5000, 10000, 15000, 20000};
const Key_Points Map_5_Gas = {1000, 1100, 1200, 1300, 1400, 1500};

struct Read_Row {
    const char* name;
    int count;          // the map's point count before the load
    std::string file;   // the car file's text
    Key_Points gas, petrol; // the map after CLB_Read_Points
};

TEST_F(Calibration_Keys_Test, Reading_Points_From_Files)
{
    const Read_Row rows[] = {
        {"six keys under 6 points", 5, Keys(6), {2000, 2001, 2002, 2003, 2004, 2005}, {0, 100, 200, 300, 400, 500}},
        {"nine keys under 9 points", 8, Keys(9), {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008},
         {0, 100, 200, 300, 400, 500, 600, 700, 800}},
        // A stored count other than the map's gives a default grid: 5 points for nine keys...
        {"nine keys under 5 points", 5, Keys(9), Default_5_Gas, Default_5_Petrol},
        {"nine keys while 8 points stay", 8, Keys(9, "abc"), {2000, 2001, 2002, 2003, 2004, 2005, 1600, 2007, 2008},
         {0, 100, 200, 300, 400, 500, 600, 700, 800}},
        // ... 8 points for anything else, also for no key at all.
        {"six keys under 8 points", 8, Keys(6), Default_8_Gas, Default_8_Petrol},
        {"no key under 5 points", 5, "Car_Name Test\r\n", Default_8_Gas, Default_8_Petrol},
        {"seven keys under 5 points", 5, Keys(7), Default_8_Gas, Default_8_Petrol},
        // A value that is no 16-bit word counts as missing, and one beyond the chart's gas axis
        // (32000) is refused: the point keeps its value...
        {"gas keys abc, -1, 70000, 65535, 32001", 5,
         "Gas_Point_0 abc\r\nGas_Point_1 -1\r\nGas_Point_2 70000\r\nGas_Point_3 65535\r\nGas_Point_4 0x10\r\n"
         "Gas_Point_5 32001\r\n" + Keys(6).substr(Keys(6).find("Petrol_Point_0")),
         {1000, 1100, 1200, 1300, 16, 1500}, {0, 100, 200, 300, 400, 500}},
        // ... and so is a petrol time beyond the petrol axis (20000 with 5 points); 32000 and 20000
        // are the axis ends and taken.
        {"petrol 20001 and gas 32000", 5, Keys(5) + "Gas_Point_5 32000\r\nPetrol_Point_5 20001\r\n",
         {2000, 2001, 2002, 2003, 2004, 32000}, {0, 100, 200, 300, 400, 2500}},
        {"petrol 20000", 5, Keys(5) + "Gas_Point_5 1\r\nPetrol_Point_5 20000\r\n",
         {2000, 2001, 2002, 2003, 2004, 1}, {0, 100, 200, 300, 400, 20000}},
        // ... and a missing petrol key makes the stored count short, so the grid is the default.
        {"petrol key 70000", 5, Keys(5) + "Petrol_Point_5 70000\r\nGas_Point_5 1\r\n", Default_8_Gas,
         Default_8_Petrol},
        {"petrol key -1", 5, Keys(5) + "Petrol_Point_5 -1\r\n", Default_8_Gas, Default_8_Petrol},
        // The first of two equal keys counts.
        {"a key twice", 5, "Gas_Point_2 4444\r\n" + Keys(6), {2000, 2001, 4444, 2003, 2004, 2005},
         {0, 100, 200, 300, 400, 500}},
    };
    for (const Read_Row& row : rows) {
        SCOPED_TRACE(row.name);
        reset_map_state();
        Map_Of(row.count);
        Load(row.file);
        CLB_Read_Points();
        EXPECT_EQ(Gas(), row.gas);
        EXPECT_EQ(Petrol(), row.petrol);
        EXPECT_EQ(map_state().Map.CLB_Petrol_Max, row.gas.size() == 9 ? 25000 : 20000);
    }
}

struct Layer_Row {
    const char* name;
    bool linked;
    int table_length;
    int32_t gas_0, gas_1, gas_31, petrol_1;  // cells after the load
};

// The file holds MAP_Gas_2 = 12, MAP_Gas_32 = 7, MAP_Gas_33 = 99 (past the layer), MAP_Petrol_2 =
// "x"; the map held 77 in gas cell 0 and 5 in petrol cell 1.
TEST_F(Calibration_Keys_Test, Reading_Layers)
{
    const Layer_Row rows[] = {
        {"unlinked", false, 32, 0, 12, 7, 0},
        {"linked: the controller's layers stay", true, 32, 77, 0, 0, 5},
        {"table of 16", false, 16, 0, 12, 0, 0},
        {"table of 40", false, 40, 0, 12, 7, 0},
        {"table of 255", false, 255, 0, 12, 7, 0},
        {"table of 0", false, 0, 77, 0, 0, 5},
    };
    for (const Layer_Row& row : rows) {
        SCOPED_TRACE(row.name);
        Controller(row.linked, row.table_length);
        Map_Of(5);
        map_state().Map.CLB_MAP_Petrol_Layer[1] = 5;
        Load(Keys(6) + "MAP_Gas_2 12\r\nMAP_Gas_32 7\r\nMAP_Gas_33 99\r\nMAP_Petrol_2 x\r\n");
        CLB_Read_Points();
        const CLB_Map& m = map_state().Map;
        EXPECT_EQ(m.CLB_MAP_Gas_Layer[0], row.gas_0);
        EXPECT_EQ(m.CLB_MAP_Gas_Layer[1], row.gas_1);
        EXPECT_EQ(m.CLB_MAP_Gas_Layer[31], row.gas_31);
        EXPECT_EQ(m.CLB_MAP_Petrol_Layer[1], row.petrol_1);
    }
}

// A cell holds what the controller records: a byte b read as b x 128 / 10, so 0..3264. A value
// outside that (a damaged file) is not taken: the cell stays empty and the key is named in the
// load's message. What is taken is written and read back unchanged.
TEST_F(Calibration_Keys_Test, Layer_Values_Outside_Their_Range_Are_Refused_Named_And_The_Rest_Read_Back)
{
    struct Row {
        const char* value;
        int32_t cell;    // the cell after the load
        bool refused;
    };
    const Row rows[] = {
        {"-2147483648", 0, true}, {"-1", 0, true},   {"0", 0, false},          {"1", 1, false},
        {"1139", 1139, false},    {"3264", 3264, false}, {"3265", 0, true},    {"2147483647", 0, true},
        // No 32-bit integer at all: a missing key, as before.
        {"99999999999", 0, false}, {"x", 0, false},
    };
    std::string file = Keys(6);
    std::string refused;
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string n = std::to_string(i + 1);
        file += "MAP_Gas_" + n + " 1000\r\nMAP_Petrol_" + n + " " + rows[i].value + "\r\n";
        if (rows[i].refused)
            refused += std::string(refused.empty() ? "" : ", ") + "MAP_Petrol_" + n + " " + rows[i].value;
    }
    Map_Of(5);
    configuration::Begin_Car_File_Read();
    Load(file);
    CLB_Read_Points();
    configuration::Report_Car_File_Read();
    EXPECT_EQ(configuration::state().Last_File_Error,
              "Values outside their limits were not taken from the car file: " + refused);
    const CLB_Map& m = map_state().Map;
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].value);
        EXPECT_EQ(m.CLB_MAP_Petrol_Layer[i], rows[i].cell);
        EXPECT_EQ(m.CLB_MAP_Gas_Layer[i], 1000);
    }

    // Written and read again: the same layers, and nothing more refused.
    const auto gas = m.CLB_MAP_Gas_Layer;
    const auto petrol = m.CLB_MAP_Petrol_Layer;
    shell::Param_File() = shell::Param_File_Class{};
    shell::Param_File().Open(folder_.Path("again.cfg"));
    CLB_Write_Points();
    ASSERT_TRUE(shell::Param_File().Save(folder_.Path("again.cfg")));
    map_state().Map.CLB_MAP_Gas_Layer.fill(7);
    map_state().Map.CLB_MAP_Petrol_Layer.fill(7);
    configuration::Begin_Car_File_Read();
    ASSERT_TRUE(shell::Param_File().Load(folder_.Path("again.cfg")));
    CLB_Read_Points();
    EXPECT_TRUE(configuration::state().Out_Of_Limits.empty());
    EXPECT_EQ(m.CLB_MAP_Gas_Layer, gas);
    EXPECT_EQ(m.CLB_MAP_Petrol_Layer, petrol);
}

struct Write_Row {
    const char* name;
    int count;
    int table_length;
    std::string file;      // the file before
    std::string expected;  // the file after
};

std::string Line(const std::string& key, const std::string& value, const std::string& remark)
{
    return shell::Pad_Key(key) + value + " {" + remark + "}\r\n";
}
std::string Points_Written(int count)
{
    std::string text;
    for (int n = 0; n <= count; ++n) {
        const std::string i = std::to_string(n);
        text += Line("Gas_Point_" + i, std::to_string(1000 + 100 * n), i + " Gas point (mks)");
        text += Line("Petrol_Point_" + i, std::to_string(500 * n), i + " Petrol point (mks)");
    }
    return text;
}

TEST_F(Calibration_Keys_Test, Writing_Points_And_Layers)
{
    const std::string other = Line("Car_Name", "Test", "");
    const std::string eight_old = [] {
        std::string text;
        for (int n = 8; n >= 0; --n)
            text += Line("Petrol_Point_" + std::to_string(n), "1", "") + Line("Gas_Point_" + std::to_string(n), "2", "");
        return text;
    }();
    const std::string gas_cell = Line("MAP_Gas_1", "77", "Petrol/Gas MAP points");
    // Keys the load kept come back as it holds them, in capitals.
    const std::string kept = Line("CAR_NAME", "Test", "");
    const Write_Row rows[] = {
        {"5 points over an 8-point file", 5, 32, eight_old + other, kept + Points_Written(5) + gas_cell},
        {"8 points into an empty file", 8, 32, "", Points_Written(8) + gas_cell},
        // An emptied cell takes its key away; keys of cells past the table stay as they were.
        {"emptied cells", 5, 2,
         Line("MAP_Petrol_2", "9", "") + Line("MAP_Gas_3", "5", "") + Line("MAP_Gas_1", "3", "") + other,
         Line("MAP_GAS_3", "5", "") + kept + Points_Written(5) + gas_cell},
        {"a key twice", 5, 32, Line("Gas_Point_1", "1", "") + other + Line("Gas_Point_1", "2", ""),
         kept + Points_Written(5) + gas_cell},
        {"no table", 5, 0, Line("MAP_Gas_1", "3", ""), Line("MAP_GAS_1", "3", "") + Points_Written(5)},
    };
    for (const Write_Row& row : rows) {
        SCOPED_TRACE(row.name);
        Controller(false, row.table_length);
        Map_Of(row.count);
        shell::Param_File() = shell::Param_File_Class{};
        ASSERT_TRUE(shell::Param_File().Open(folder_.Write("car.cfg", row.file)));
        CLB_Write_Points();
        EXPECT_EQ(shell::Param_File().Serialize(), row.expected);
    }
}

// Written, the map tells whether its top point sits at the axis end.
TEST_F(Calibration_Keys_Test, Writing_Sets_Top_At_Max)
{
    for (const auto& [top, at_max] : {std::pair{19999, false}, std::pair{20000, true}, std::pair{25000, true}}) {
        Map_Of(5);
        map_state().Map.CLB_Petrol_Points[5] = top;
        CLB_Write_Points();
        EXPECT_EQ(map_state().Map.CLB_Top_At_Max, at_max) << top;
    }
}

} // namespace
