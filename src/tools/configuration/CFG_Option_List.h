#pragma once
// The Configuration page's option list as plain state: which groups it offers and in which order,
// the current group and its position, what each selection shows and hides, and the help line with
// its highlighted label. The page mirrors this state into its widgets (Sync_Controls); tests drive
// it without a window.
#include <QImage>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace configuration {

inline constexpr int CFG_Option_Groups = 18;
inline constexpr int CFG_Option_Order_Size = 17;

// One option group: the caption key (groups 14 and 15 add " 1" and " 2"), the box shown while it
// is current, and its picture in "Config_PNG" while skins are on.
struct CFG_Option_Group_Desc {
    const char* Caption_Key;
    const char* Caption_Suffix;
    const char* Box;
    const char* Picture_File;
};
// Group n, 1..18.
const CFG_Option_Group_Desc& CFG_Option_Group(int n);

// Everything the list decides; the widgets follow it.
struct CFG_Option_List {
    // CFG_Option_Order: the groups offered, top to bottom; only the first Count entries count.
    std::array<uint8_t, CFG_Option_Order_Size> Order{};
    uint8_t Count = 0;
    uint8_t Current = 0;   // CFG_Option_Current, 0 before the first selection
    uint8_t Position = 1;  // CFG_Option_Position, 1-based
    // Index n: group n's option label, on/off pictures and boxes (Show_CFG_Group).
    std::array<bool, CFG_Option_Groups + 1> Label_Shown{};
    std::array<bool, CFG_Option_Groups + 1> On_Shown{};
    std::array<bool, CFG_Option_Groups + 1> Off_Shown{};
    std::array<bool, CFG_Option_Groups + 1> Box_Shown{};
    bool Influence_Buttons_Shown = false;
    bool Car_Search_Shown = false;
    // The RPM-dependence map stands in group 14's place while the controller has one.
    bool Map_Shown = false;

    // The help line (8-bit text of the current language) and the label highlighted, if any; a
    // value named by more than one label highlights the others too.
    std::string Help_Text;
    std::string Highlighted_Label;
    std::vector<std::string> Also_Highlighted;
    // What the help pop-up's help line was last given (only while the pop-up is open).
    std::string MiniCFG_Help_Text;
};

CFG_Option_List& cfg_options();

// ---- Order ----

// The feature set-up chooses: 16 groups without a controller or with the older generation, 17
// with the newer. The basic order leaves the seventeenth entry as it was.
void Set_CFG_Option_Order_Basic();
void Set_CFG_Option_Order_Extended();
// 1-based position of group n in the order; the search stops at the last position, so a group
// the order does not offer is taken to be there.
int Find_CFG_Option_Position(int n);

// ---- Selection ----

// Steps 4 and 5 of the layout: every group's label, pictures and boxes hidden, then the labels of
// the order shown, with their off-pictures while skins are off.
void Reset_CFG_Option_List();
// The skinned rows gone: every offered group shows its off-picture, none its on-picture.
void Show_CFG_Option_Off_Pictures();
// Shows or hides group n's boxes, with the influence buttons (13..15) or the client search
// (16..18).
void Show_CFG_Group(int n, bool visible);
void Show_Influence_Buttons(bool visible);
// The four client-search buttons as given; the search edit only while its Find button is down.
void Show_Car_Search(bool visible);
// Makes group n current: boxes, pictures, position, the list's hint in the help line, and the
// RPM-dependence map in group 14's place while the controller has one. n outside 1..18 is ignored.
void Select_CFG_Option(int n);
// 'U' selects the group before the current position, 'D' the one after; other keys nothing.
void Step_CFG_Option(char key);

// ---- Help line and label highlighting ----

// The help line shows the label's hint and only that label is highlighted.
void Show_Label_Help(const std::string& label, const std::string& hint);
// As Show_Label_Help without repainting, for the mouse handlers that repaint only the help line:
// the labels are highlighted (none when empty) and the text goes to the help line, and to the
// pop-up's while it is open unless main_line_only.
void Put_Label_Help(const std::vector<std::string>& labels, const std::string& text, bool main_line_only = false);
// The help line shows a text; no label is highlighted.
void Show_Help_Text(const std::string& text);
void Clear_CFG_Label_Highlights();

// ---- Row geometry ----

// CFG_Option_Scale: the list's size against its design size 233 x 450, in thousandths.
struct CFG_Option_Scale {
    int32_t Vertical = 1000;
    int32_t Horizontal = 1000;
};
CFG_Option_Scale CFG_Option_Scale_Of(int list_width, int list_height);

// Window states as the rows see them.
enum class Window_Show : uint8_t { Normal = 0, Minimized = 1, Maximized = 2 };
// Rows are scaled while the main window is maximised and fixed while it is normal; while it is
// minimised, the state saved before a skin step minimised it decides.
bool CFG_Option_Rows_Scaled(Window_Show now, Window_Show saved);

// The k-th row (k from 1): the label and its skinned button, the bevel and picture at its left,
// and the on/off pictures behind the row. Integer divisions throughout.
struct CFG_Option_Row_Rects {
    QRect Label;
    QRect Bevel;
    QRect Image;
};
CFG_Option_Row_Rects CFG_Option_Row_Geometry(int k, bool scaled, CFG_Option_Scale scale);

// The skinned row's picture for group n, stretched to size: the group's file from folder
// (found without regard to case); when it is missing or cannot be read, "CFG" at (6, -3) in an
// 18-point black font on a transparent picture.
QImage CFG_Option_Row_Picture(const std::string& folder, int n, QSize size);

} // namespace configuration
