// The saved car file byte for byte against a file written by hand: key order, key column,
// values, remarks in English and CR LF line ends.
#include "model/Calibration_Map.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "core/Shell_State.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string Read_Golden(const std::string& name)
{
    const auto path = std::filesystem::path(DROVAN_GOLDEN_DIR) / name;
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Car_File_Golden, A_Saved_Car_File_Is_The_File_Written_By_Hand)
{
    Temp_Folder tmp;
    program::Reset_Program_State();
    shell::state().Start_Folder = tmp.Root();
    shell::state().Settings_File_Name = "Drovan.ini";
    shell::Settings().CFG_File_Path = tmp.Path("Config");
    shell::Settings().CFG_File_Name = "AB123.cfg";
    std::filesystem::create_directories(tmp.Path("Config"));
    configuration::Init_Configuration();
    configuration::state().Car_File_Named_Flag = 1;
    comm::state().Firmware_Version = 230;  // a controller that keeps the car identifier
    comm::state().Power_Input_Flag = 0;

    // A blank model with a few values that show each kind of key: numbers (one negative), flags,
    // list names, texts and a two-line comment.
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c = configuration::Configuration_Class{};
    c.Program_Name = "Klv 6";
    c.Work_Gas = 1234;
    c.Car_ID = 14940;
    c.PG_Temper = 37;
    c.PG_Preheating = 1;
    c.Inf_Coll_Press = -45;
    c.RPM_Source = "1:3";
    c.Inject_Type = "KEIHIN";
    c.Inject_Num = 4;
    c.Liambda_Type = "0 - 5 V +";
    c.Level_Type = "HANA";
    c.Level_Low = 1;
    c.Level4 = 254;
    c.Car_Model = "Golf";
    c.User_Address = "Main St 5";
    c.Car_Comments = "ab\r\ncd";
    c.Supp_Lambda = 222;
    c.Blow_Off_Gas_Period = 120;
    c.Enrichment_Petrol_ON = 1;
    c.PG_Preheating_Temp = -5;
    // A 5-point map and one recorded gas-layer cell: the map's keys end the file.
    calibration::CLB_Map& map = calibration::map_state().Map;
    map.CLB_Point_Count = 5;
    map.CLB_Gas_Points = {1500, 3800, 7250, 13000, 18750, 24500, 99, 99, 99};
    map.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 99, 99, 99};
    map.CLB_MAP_Gas_Layer[2] = 640;
    ASSERT_TRUE(configuration::Save_Car_Config_File()) << configuration::state().Last_File_Error;
    const std::string saved = tmp.Read("Config/AB123.cfg");
    EXPECT_EQ(saved, Read_Golden("AB123.cfg"));
}

} // namespace
