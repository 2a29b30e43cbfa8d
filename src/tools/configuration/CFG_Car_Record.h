#pragma once
// The car and client record of the Configuration page: the handlers of its edits, the car number
// as the car file's name, the number the controller reports, and the client search through the car
// files of the configuration folder. Everything works on the page's control states and the model;
// the page mirrors the states into its widgets.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace configuration {

// What the record and the search keep between calls (part of the page state).
struct Car_Record_State {
    // The snapshot of "*.cfg" names a search walks, the current file's place in it, and whether
    // the last step found a match (Car_Search_Open) so that Again goes on from there.
    std::vector<std::string> Search_Files;
    size_t Search_Index = 0;
    uint8_t Car_Search_Open = 0;
    // CFG_File_Name when the search was switched on; the search text (8-bit).
    std::string Search_Saved_File_Name;
    std::string Search_Text;
    // Text colours (Windows values) of the record's labels and of Label_Car_File.
    std::map<std::string, uint32_t, std::less<>> Label_Colors;
    // Called with a matching file's path between its keys' read and its full load; the file may
    // be gone by then. Unbound in the program; tests remove the file here.
    std::function<void(const std::string& path)> Before_Full_Load;
};

inline constexpr uint32_t Car_Match_Color = 0xFF0000;   // blue
inline constexpr uint32_t Car_Label_Color = 0x000000;   // black
inline constexpr uint32_t Car_Number_Color = 0x0000FF;  // red, the number label's own colour

// The record's controls (edits, labels, the search controls and buttons), built with the page's.
void Build_Car_Record_Controls();

// ---- Fields ----

// A car number typed into Edit_Car_Num (8-bit). A character that cannot stand in a file name is
// refused: false, and the edit keeps its previous text. Otherwise cut to 8 characters, and
// CFG_File_Name, the named/changed flags, the enabled fields and Label_Car_File follow.
bool Edit_Car_NumChange(const std::string& text);
// One of the other record edits (Edit_Car_Model ... Edit_User_eMail) changed: its field follows.
void Car_Field_Change(std::string_view edit, const std::string& text);
// The memo's text (8-bit, lines ended by LF, CR LF or CR) into Car_Comments: line breaks are
// kept as CR LF, so the file holds 1Dh 1Ah for each.
void Memo_Car_CommentsChange(const std::string& text);
// The fitter leaves a record field (an edit or the comments) showing shown. The car file uses "{"
// for its remarks, so a typed "{" is stored as "(": the fitter is told, and the field (model and
// control) holds the "(". True when the window must show the control's text again.
bool Car_Text_Left(std::string_view edit, const std::string& shown);
// Car_Comments as the memo shows it: lines ended by LF only.
std::string Car_Comments_For_Memo(const std::string& comments);
// Every label and edit of the record but the number's, and Label_Date_Save_set.
void Enable_Car_Fields(bool on);
// The edits whose focus makes the hot keys step aside.
bool Is_Car_Edit(std::string_view name);
// Enter (13) or Down (40) to the next edit, Up (38) to the previous one; empty when the key does
// not move the focus from that edit.
std::string Car_Edit_Next_Focus(std::string_view edit, int key);

void Button_CFG_User_NewClick();
void Button_CFG_Clear_CommentsClick();

// The number shown in Edit_Car_Num changed from code: the same as a typed change.
void Car_Number_Shown();
// The fields enabled and Label_Car_File for the number shown, the flags left as they are.
void Show_Car_Number_State();

// ---- The controller's car number ----

// Reply bytes 2..9 as the controller's car number: up to 8 characters ended by 0 or FFh. A first
// byte of 0 or FFh, or a number that cannot be a file name, is no number.
void Car_Number_From_Reply();
void Car_Number_From_Bytes(const uint8_t* bytes, size_t count);

// ---- Client search ----

void Button_CFG_User_FindClick(bool down);
void Edit_CFG_User_FindChange(const std::string& text);
void Button_CFG_User_Find_AgainClick();
bool Find_First_Car_File();
bool Find_Next_Car_File();
// The file at the search's place: true when it matched and its record is shown.
bool Find_Car_File_Match();
void Close_Car_Search();
void Mark_Car_Matches(uint32_t color);
void Reset_Car_Match_Colors(uint32_t color);
// A label's text colour (Windows value); black when none was set.
uint32_t Car_Label_Color_Of(std::string_view label);

} // namespace configuration
