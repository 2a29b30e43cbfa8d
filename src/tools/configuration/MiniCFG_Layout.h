#pragma once
// The configuration help pop-up's rules without a window: which type a request shows, which type
// each opener asks for, where the pop-up goes beside the main window, and the layout of a type as a
// list of page controls to borrow with their places. The window (TForm_MiniCFG) carries it out.
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace configuration {

inline constexpr int MiniCFG_Last_Type = 28;

// ---- Types ----

// The type a request shows with the option order in force (16 or 17 groups) and the RPM-dependence
// map: 26 falls back to the collector-pressure group (14) under the 17-group order without the map
// and to nothing with it; 24 needs the 17-group order. 0 and anything above 28 show nothing (0).
int MiniCFG_Resolve_Type(int type, bool order_17, bool rpm_map);
// The engine-speed opener steps 19 -> 20 -> 28 -> 19 with the map and 19 <-> 20 without it.
int MiniCFG_RPM_Opener_Type(int last_type, bool rpm_map);
// The work-mode panel by work state (1 petrol, 2 automatic, 4 gas); 0 for any other state.
int MiniCFG_Work_Mode_Type(int work_state);
// A floating value window by its value slot (1..11); 0 for the slots that open nothing.
int MiniCFG_ICO_Type(int slot, int last_type);

// ---- Placement ----

// Where the pop-up goes (its frame's top-left) when shown at `popup` beside the main window `main`
// (frame rectangles, screen coordinates): moved up so that its bottom ends 42 pixels above the main
// window's bottom, and centred horizontally on the main window when it reaches beyond its right edge.
// A pop-up taller or wider than that room stops at the screen's top or left edge (`screen`, when
// given), so its caption stays in reach.
QPoint MiniCFG_Placement(const QRect& popup, const QRect& main, const QRect& screen = QRect());

// ---- Layout ----

// What the layout needs to know of one page control.
struct MiniCFG_Control_Info {
    bool Exists = false;
    bool Enabled = true;
    QRect Geometry;        // within its parent on the page
    int Source_Width = 0;  // width of the page box that holds it
};
using MiniCFG_Lookup = std::function<MiniCFG_Control_Info(const std::string& name)>;

// One control to borrow: its place in the pop-up, inside created group `Group` (-1: the panel).
struct MiniCFG_Borrow {
    std::string Control;
    QPoint At;
    int Group = -1;
};
// One group box created in the pop-up.
struct MiniCFG_Group_Plan {
    std::string Caption_Key;
    QRect Rect;
};

struct MiniCFG_Plan {
    int Type = 0;
    std::string Caption_Key;  // the window caption's key
    std::vector<MiniCFG_Group_Plan> Groups;
    std::vector<MiniCFG_Borrow> Borrows;  // in the order of borrowing
    QSize Panel;                          // before the help area
    bool Start_RPM_Tail = false;          // type 28 follows the operating point on the map
};

// The layout of a type (1..28) against the page as it stands, with the option order in force. A
// control the page does not have is left out.
MiniCFG_Plan Plan_MiniCFG(int type, bool order_17, const MiniCFG_Lookup& page);

// The help area below the borrowed controls: the help box with its text, the "close" check box and
// its label, and the panel's final size. Type 28 has no help box.
struct MiniCFG_Help_Area {
    bool Help_Box = true;
    QRect Box;
    QRect Help_Label;  // within the box
    QRect Check_Box;
    QRect Label;
    QSize Panel;
};
MiniCFG_Help_Area MiniCFG_Help_Layout(int type, QSize panel, int check_box_width);

// ---- While open ----

// A live-data reply's engine speed: while the pop-up shows the RPM source (types 4 and 19) the
// page's speed box shows it in decimal. The live pass calls it after each decoded reply.
void MiniCFG_Show_Engine_Speed(int32_t rpm);

} // namespace configuration
