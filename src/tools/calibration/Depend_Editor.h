#pragma once
// The RPM-dependence map's editor as logic: the three edit modes with their ranges, the typed
// value's check and how it is taken, the keys of the grid and of the edit box, the panel's
// geometry, and the operating cell with its fading tail. The widgets (src/windows/configuration/Depend_Panel)
// show what this decides and hand it the user's input through Depend_View.
#include <QRect>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace calibration {

enum class Depend_Mode { None, Column, Row, Cells };

// A cell block, 0-based and inclusive.
struct Depend_Cells {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int c, int r) const { return c >= Left && c <= Right && r >= Top && r <= Bottom; }
};

// A cell 1-based (column, row); 0 in either: none.
struct Depend_Cell {
    uint8_t Col = 0, Row = 0;
    bool operator==(const Depend_Cell&) const = default;
    bool Inside() const { return Col != 0 && Row != 0; }
};

inline constexpr int Depend_Tail_Size = 15;

struct Depend_Editor_State {
    Depend_Mode Mode = Depend_Mode::None;
    int Axis_Index = 0;  // 1-based: the axis button last clicked
    Depend_Cells Saved_Selection;
    std::string Range_Low, Range_High;
    std::string Saved_Text;  // the edit box's text at the last key press
    bool Used = false;       // edited since the panel was shown
    Depend_Cell Depend_Operating_Cell{1, 1};
    int Tail_Count = 1;
    std::array<Depend_Cell, Depend_Tail_Size> Depend_Tail{};  // oldest first
};
Depend_Editor_State& depend_editor();
void reset_depend_editor();

// What the editor needs of its widgets. The panel registers itself; without one the logic runs
// and nothing is shown.
class Depend_View {
public:
    virtual ~Depend_View() = default;
    // Axis buttons and corner for the shown size made afresh, laid out, font fitted.
    virtual void Set_Size() = 0;
    virtual void Free_Buttons() = 0;
    virtual void Layout() = 0;
    virtual void Show(bool on) = 0;
    virtual bool Shown() const = 0;
    // Captions and cells from the map's texts.
    virtual void Refresh() = 0;
    virtual void Repaint_Cells(const std::vector<Depend_Cell>& cells) = 0;
    virtual Depend_Cells Selection() const = 0;
    virtual void Release_Axis_Buttons() = 0;
    virtual std::string Edit_Text() const = 0;
    virtual void Set_Edit_Text(const std::string& text) = 0;
    virtual void Set_Edit_Read_Only(bool read_only) = 0;
    virtual void Focus_Edit() = 0;
    virtual void Focus_Grid() = 0;
    // The range label's text and its colour (a Windows colour value).
    virtual void Set_Range_Label(const std::string& text, uint32_t color) = 0;
    virtual void Toggle_Maximized() = 0;
};
Depend_View*& depend_view();

// ---- editing ----
// The edit mode, and with it Depend_Editing_Flag.
void Set_Mode(Depend_Mode mode);
void Depend_End_Edit();
// An axis button k (1-based) was clicked; down: its mode starts, up: the grid gets the focus.
void Depend_Col_Click(int k, bool down);
void Depend_Row_Click(int k, bool down);
void Depend_Edit_Col(int k);
void Depend_Edit_Row(int k);
void Depend_Edit_Cells();
// The typed text read in the mode's unit (rpm, tenths, hundredths); 0 when no mode is active. A
// text that does not read, or longer than 6 characters, gives the edit box back its text saved at
// the last key press, and 0.
int32_t Depend_Check_Input(const std::string& text);
// The edit box's value, kept within the range, into the column, row or selected cells; the map
// then goes to the controller after the debounce when immediate writing is on.
void Depend_Apply_Edit();
// Keys as Windows key codes (13 Enter, 27 Esc, 38 up, 40 down, 'F').
void Depend_Edit_Key(int key);
void Depend_Grid_Key_Press(int key);
// The edit box was clicked: without a mode it stays read-only and the grid keeps the focus.
void Depend_Edit_Click();

// ---- layout ----
// The panel from the left of the option list to the right of the option panel, less 10 % on the
// left; at most down to bottom_limit.
QRect Depend_Panel_Rect(const QRect& option_list, const QRect& option_panel, int bottom_limit);
struct Depend_Geometry {
    int Cell_Width = 0, Cell_Height = 0, Left_Margin = 0, Top_Margin = 0;
    QRect Grid;  // within the panel
    QRect Col_Button(int n) const;
    QRect Row_Button(int n) const;
    QRect Corner() const;
};
Depend_Geometry Depend_Layout_Of(QSize panel, int cols, int rows);

// ---- operating point ----
// The column whose band holds the speed: column k holds speeds above its own value up to the
// next column's, column 1 also its own; 0 below column 1. An empty text counts as the last
// column's factory value.
int Depend_Operating_Col(int32_t rpm);
// The same for the petrol time in microseconds against the rows (ms x 1000).
int Depend_Operating_Row(int32_t petrol_us);
// After a reply: the new operating cell and the tail; the cells whose colour changed (inside the
// shown size only) are repainted.
void Depend_Show_Operating_Point(int32_t rpm, int32_t petrol_us);
void Depend_Tail_Push(Depend_Cell cell);
// Timer_CFG_RPM_Tail: the oldest of entries 1..14 that is inside the map fades.
void Depend_Age_Tail();
// The 15 tail entries emptied (the map came or went).
void Depend_Clear_Tail();
// The colour a cell is painted in (Windows value): operating, tail, selection, neutral or not.
uint32_t Depend_Cell_Color(int col, int row, bool selected, uint8_t work_state);
bool Depend_In_Tail(int col, int row);

} // namespace calibration
