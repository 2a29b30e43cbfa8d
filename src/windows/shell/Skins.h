#pragma once
// Skins: the skin manager as one Qt style sheet per skin (built-in "Air (internal)" and
// "Mint (internal)", and the "*.qss" files of the skin folder), the skin steps that the delayed UI
// events run, and the caption labels that carry group-box captions while a skin is on.
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <string>

class QLabel;
class QWidget;

namespace shell {

class TForm_NY;

inline constexpr const char* Skin_Air = "Air (internal)";
inline constexpr const char* Skin_Mint = "Mint (internal)";

// ---- Skin manager ----

struct Skin_Manager_State {
    std::string Skin_Name;
    bool Active = false;
    // The style sheet in force while active: the built-in name or the file it came from.
    std::string Sheet_Source;
};
Skin_Manager_State& Skin_Manager();

struct Skin_Sheet {
    std::string Source;
    QString Text;
};
// The style sheet a skin name stands for (compared without the blanks around it): a built-in skin,
// or the skin folder's "<name>.qss" (any case) when it is there and parses; anything else is Air.
Skin_Sheet Skin_Style_Sheet(const std::string& name);
// Whether a style sheet is whole: rules of a selector and a braced block of "name: value"
// declarations, comments aside, nothing left open.
bool Style_Sheet_Parses(const QString& text);

void Set_Skin_Name(const std::string& name);
void Set_Skin_Active(bool on);
// The text colour (00BBGGRR) that the skin in force gives the General page's engine-speed panel.
uint32_t Read_Skin_Text_Color();
// The colour scheme's skin text colour (the slots that follow the skin) read back from the skin.
void Take_Skin_Text_Color();

// ---- Group-box captions ----

// One box of the caption list: its window's object name, its own name and its text key.
struct Caption_Box {
    const char* Window;
    const char* Box;
    const char* Key;
};
inline constexpr int Caption_Box_Count = 67;
const std::array<Caption_Box, Caption_Box_Count>& Caption_List();

// The labels laid over the boxes while a skin is on, 1-based by caption-list position; a box that
// does not exist (yet) has no label in its place.
struct Skin_Caption_Label_State {
    std::array<QPointer<QLabel>, 71> Labels{};
    int32_t Count = 0;
    int32_t Caption_Label_Position = 0;
};
Skin_Caption_Label_State& Skin_Caption_Labels();

// The box at a caption-list position (1-based), or null while its window or the box is missing.
QWidget* Caption_Box_Widget(int position);
// The caption text for a position in the current language (loaded by the caller).
QString Group_Box_Caption(int position);

void Create_Skin_Caption_Labels();
void Free_Skin_Caption_Labels();
void Refresh_Group_Box_Captions();
void Caption_Group_Boxes_Text();
void Caption_About_Program();
void Free_Skin_Option_Buttons();

// ---- The main window under a skin ----

void Skins_On_Adapt();
void Skins_Off_Adapt();

// The skin steps the delayed UI events run.
void Skin_Start_Prepare();
void Skin_Switch_Prepare();
// The greeting window, when there is one, is armed again after the switch.
void Skin_Switch_Finish(TForm_NY* greeting);

// A top-level window by its object name, or null.
QWidget* Find_Window(const char* object_name);

} // namespace shell
