#pragma once
// The clients list: one row per car file of the configuration folder, its number and the record's
// columns read without loading the file into the model; sorting by a column; loading a car.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace configuration {

// The keys of the ten sub-items, in column order after the number; the last (comments) is hidden.
inline constexpr std::array<std::string_view, 10> DTB_Keys = {
    "Car_Model", "Car_Engine", "Car_Jet", "Date_Save", "Date_Mounting", "User_Name", "User_Phone",
    "User_Address", "User_eMail", "Car_Comments",
};

struct DTB_Row {
    std::string Number;                    // the file name without extension
    std::array<std::string, 10> Sub_Items; // empty where the file lacks the key
};

// Column captions' keys and widths in pixels: Number, the nine record columns, the hidden comments.
inline constexpr std::array<const char*, 11> DTB_Column_Keys = {
    "DTB_Numer", "DTB_Model", "DTB_Engine", "DTB_Jet", "DTB_Save", "DTB_Mounting",
    "DTB_Name", "DTB_Phone", "DTB_Address", "DTB_eMail", "DTB_Comments",
};
inline constexpr std::array<int, 11> DTB_Column_Widths = {80, 85, 40, 40, 79, 79, 110, 80, 110, 53, 0};

struct DTB_State {
    std::vector<DTB_Row> Rows;
    uint8_t DTB_Files_Found = 0;
    int32_t DTB_Sort_Column = 0;
};

DTB_State& dtb_state();
void reset_dtb_state();

// The rows of the car files in folder, in the order of the folder's snapshot; a file that cannot
// be read gives no row. Sets DTB_Files_Found.
void DTB_Read_Rows(const std::string& folder);
// ListView_DTBCompare: column 0 compares the numbers, column c > 0 sub-item c - 1, without
// regard to case; negative, 0 or positive.
int DTB_Compare(const DTB_Row& a, const DTB_Row& b, int column);
// ListView_DTBColumnClick: DTB_Sort_Column := column, rows sorted ascending by it (equal rows
// keep their order, so a second click on the same column keeps the order).
void DTB_Sort_By(int column);
// Button_DTB_LoadClick for a row's number: that file becomes current and is loaded now, or
// between two frames while linked.
void DTB_Load_Car(const std::string& number);

} // namespace configuration
