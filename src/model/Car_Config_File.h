#pragma once
// Car configuration files: one parameter file per car in the configuration folder, holding the
// controller configuration, the car and client record and, written by calibration, its maps and
// factors. Every save leaves a dated copy in the folder "History".
//
// The readers work on the program's loaded parameter file (shell::Param_File()), the writers on
// the opened one, so the calibration keys can be read and written in the same bracket.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/Parameter_Table.h"

namespace configuration {

// The configuration folder: CFG_File_Path, or Start_Folder + "/Config" while it is empty.
std::string CFG_Folder();
// The current car file: the folder, "/", CFG_File_Name.
std::string Current_CFG_Path();

// A car file name (number + ".cfg") that can be used inside the configuration folder: not empty,
// no folder separators, no "..", no leading "." (a hidden file), no control characters, not too
// long.
bool Is_Safe_CFG_File_Name(const std::string& file_name);

// Multi-line comments kept on one line: CR as the byte 1Dh, LF as 1Ah.
std::string Encode_Car_Comments(const std::string& text);
std::string Decode_Car_Comments(const std::string& text);

// Reading from the loaded file.
void Load_CFG_Keys();
void Load_Program_Keys();
void Load_Car_Keys();
void CFG_Read_Parameters();
void Clear_Car_Record();
// One row's key into the model; the field is left alone when the key is absent or malformed
// (except where the row's rule says otherwise).
void Load_Param_Key(const Param_Desc& row);

// Around a reading of a car file: nothing refused yet; then one message naming what was not
// taken (a file cut short and the groups it did not reach, values no controller can hold, values
// the range check set to their defaults), nothing when all was taken. Reported again after later
// keys of the same file were read, the message is told again only when it names more.
void Begin_Car_File_Read();
// What Report_Car_File_Read keeps between the reads of one file.
struct Car_File_Read_Report {
    // The groups the file being read did not reach.
    std::vector<std::string> Kept_Groups;
    // What the read told so far: a later report of the same read tells only when it has more.
    std::string Told;
};
void Report_Car_File_Read();

// Loads CFG_Load_Path as the active page asks. False when nothing was read.
bool Load_Car_Config_File();
// True when the file at path is one to load: it holds a key of a car file, or is not there at
// all. Otherwise the user is told, in the program's words, and nothing is read.
bool Is_Car_Config_File(const std::string& path);
// The car record of the file name in the configuration folder. True when the file was read.
bool Load_Car_Record_File(const std::string& name);
// The last car file at start-up, unless CFG_File_Name is "Default".
void Load_Last_Car_File();

// Writing into the opened file.
void Save_CFG_Keys();
void Save_Program_Keys();
void Save_PG_Keys();
void Save_GP_Keys();
void Save_Main_Keys();
void Save_Petrol_Inject_Keys();
void Save_Lambda_Keys();
void Save_Level_Keys();
void Save_Car_Keys();
void Save_User_Keys();
void CFG_Write_Parameters();
void CFG_Write_Errors();
void Save_Param_Key(const Param_Desc& row);

// Saves the current file as the active page asks and files its dated copy. False, with a
// message shown and no file touched, when it could not be saved.
bool Save_Car_Config_File();
// The dated copy of folder/file in folder/History/<car>/yyyy.mm/dd_hh.mm.cfg. A copy of the same
// minute with other contents is never replaced: the new one gets "_2", "_3", ... before ".cfg".
// Returns the copy's path, or empty when none was made.
std::string Save_CFG_History(const std::string& folder, const std::string& file);

// The car-file dialog, through the chooser every file dialog goes through: folder and file preset
// (empty: none) in, the chosen ones out; false when cancelled. A saved name gets ".cfg" if it has not.
bool Choose_CFG_File(bool save, std::string& folder, std::string& file);

// Makes a chosen file current; a copy in the history tree makes the car's own file current.
void Set_Current_CFG_File(const std::string& folder, const std::string& file);
// Asks whether the current file may be overwritten; No offers another file name.
void Ask_CFG_OverWrite();
// The overwrite question answered No and its save dialog cancelled for the car file named now: no
// save writes it until the fitter loads a file, saves by the button or answers the question again.
bool Current_CFG_File_Declined();

// The key of the file-state text for the car number typed in Edit_Car_Num; empty with the label
// hidden (visible false) when no number is typed. color is a Windows colour value.
void Car_File_State_Text(const std::string& car_number, std::string& key, bool& visible, uint32_t& color);

} // namespace configuration
