#include "tools/calibration/Depend_Editor.h"

#include "core/Color_Slots.h"
#include "tools/Tools_Layer_State.h"
#include "core/Text_Helpers.h"
#include "link/Comm_Request.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/RPM_Depend_Map.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"

#include <algorithm>
#include <functional>
#include <map>

namespace calibration {

namespace {

constexpr int VK_Return = 13, VK_Escape = 27, VK_Up = 38, VK_Down = 40, VK_F = 'F';
constexpr int Max_Input_Length = 6;

// Colour slots of the range label and the tail.
constexpr int Slot_RPM = 0, Slot_Pet_Pet = 20, Slot_MapRPM_Factor = 90, Slot_Gas_Tail = 91, Slot_Pet_Tail = 92;

Depend_View* Dep_View() { return depend_view(); }

int32_t Read(const std::string& text, int decimals, bool& ok)
{
    int error = 0;
    const int32_t v = shell::Str_To_Scaled_Int(text, decimals, error);
    ok = error == 0 && !text.empty();
    return ok ? v : 0;
}

int32_t Read_Or(const std::string& text, int decimals, int32_t fallback)
{
    bool ok = false;
    const int32_t v = Read(text, decimals, ok);
    return ok ? v : fallback;
}

int Decimals(Depend_Mode mode) { return mode == Depend_Mode::Row ? 1 : mode == Depend_Mode::Cells ? 2 : 0; }

// A column value two period bytes cannot carry (1..457 rpm) becomes the next hundred that can,
// or 0 when that lies above the range.
int32_t Travelling_RPM(int32_t rpm, int32_t high)
{
    if (rpm <= 0 || rpm >= Depend_Lowest_RPM)
        return std::max(rpm, 0);
    return high >= 500 ? 500 : 0;
}

std::string Text_Of(Depend_Mode mode, int32_t value)
{
    switch (mode) {
    case Depend_Mode::Row: return Depend_Ms_Text(value);
    case Depend_Mode::Cells: return Depend_Factor_Text(value);
    default: return std::to_string(value);
    }
}

void Show_Range(uint32_t color)
{
    Depend_Editor_State& e = depend_editor();
    if (Dep_View())
        Dep_View()->Set_Range_Label(e.Range_Low + " .. " + e.Range_High, color);
}

void Start_Axis_Edit(const std::string& value)
{
    if (!Dep_View())
        return;
    Dep_View()->Set_Edit_Read_Only(false);
    Dep_View()->Set_Edit_Text(value);
    Dep_View()->Focus_Edit();
}

// The text of the selection's top-left cell, for the edit box.
std::string Top_Left_Text()
{
    const Depend_Map& m = depend_map();
    const Depend_Cells s = Dep_View() ? Dep_View()->Selection() : Depend_Cells{};
    if (s.Left < 0 || s.Top < 0 || s.Left >= m.Shown_Cols || s.Top >= m.Shown_Rows)
        return {};
    std::string t = m.Cells[size_t(s.Left)][size_t(s.Top)];
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return t;
}

void Back_To_Cells(bool apply)
{
    if (Dep_View())
        Dep_View()->Release_Axis_Buttons();
    if (apply)
        Depend_Apply_Edit();
    Depend_End_Edit();
    Depend_Edit_Cells();
    if (Dep_View()) {
        Dep_View()->Set_Edit_Text(Top_Left_Text());
        Dep_View()->Focus_Grid();
    }
}

bool Inside_Shown(Depend_Cell c)
{
    const Depend_Map& m = depend_map();
    return c.Inside() && c.Col <= m.Shown_Cols && c.Row <= m.Shown_Rows;
}

enum class Role { None, Tail, Operating };

std::map<std::pair<int, int>, Role> Roles()
{
    const Depend_Editor_State& e = depend_editor();
    std::map<std::pair<int, int>, Role> roles;
    for (int i = 0; i < e.Tail_Count && i < Depend_Tail_Size; ++i)
        if (Inside_Shown(e.Depend_Tail[size_t(i)]))
            roles[{e.Depend_Tail[size_t(i)].Col, e.Depend_Tail[size_t(i)].Row}] = Role::Tail;
    if (Inside_Shown(e.Depend_Operating_Cell))
        roles[{e.Depend_Operating_Cell.Col, e.Depend_Operating_Cell.Row}] = Role::Operating;
    return roles;
}

} // namespace

Depend_Editor_State& depend_editor() { return tools::tools_layer().Depend_Editor; }
void reset_depend_editor() { depend_editor() = Depend_Editor_State{}; }
Depend_View*& depend_view() { return tools::tools_layer().Depend_View; }

// ---- editing ----

void Set_Mode(Depend_Mode mode)
{
    depend_editor().Mode = mode;
    // The hot keys step aside while a value of the map is being edited.
    state().Depend_Editing_Flag = mode != Depend_Mode::None;
}

void Depend_End_Edit()
{
    Depend_Editor_State& e = depend_editor();
    Set_Mode(Depend_Mode::None);
    e.Used = true;
    if (Dep_View())
        Dep_View()->Set_Edit_Read_Only(true);
}

void Depend_Col_Click(int k, bool down)
{
    if (down)
        Depend_Edit_Col(k);
    else if (Dep_View())
        Dep_View()->Focus_Grid();
}

void Depend_Row_Click(int k, bool down)
{
    if (down)
        Depend_Edit_Row(k);
    else if (Dep_View())
        Dep_View()->Focus_Grid();
}

void Depend_Edit_Col(int k)
{
    const Depend_Map& m = depend_map();
    const int cols = m.Shown_Cols;
    if (k < 1 || k > cols)
        return;
    Depend_End_Edit();
    Depend_Editor_State& e = depend_editor();
    Set_Mode(Depend_Mode::Column);
    e.Axis_Index = k;
    auto col = [&](int n) { return Read_Or(m.Cols[size_t(n - 1)], 0, 0); };
    // The neighbour's value less 100, or the neighbour's own where that falls below 1.
    auto below = [&](int n) { return col(n) - 100 < 1 ? col(n) : col(n) - 100; };
    int32_t low = k == 1 ? Read_Or(Depend_Default_RPM(1), 0, 0) : col(k - 1) + 100;
    int32_t high = k == cols ? Read_Or(Depend_Default_RPM(cols), 0, Depend_Highest_RPM) : below(k + 1);
    // Never offer speeds whose period two bytes cannot carry.
    if (low > 0 && low < Depend_Lowest_RPM)
        low = 500;
    if (high > 0 && high < Depend_Lowest_RPM)
        high = 0;
    e.Range_Low = std::to_string(low);
    e.Range_High = std::to_string(high);
    Show_Range(shell::Scheme_Color(Slot_RPM));
    Start_Axis_Edit(m.Cols[size_t(k - 1)]);
}

void Depend_Edit_Row(int k)
{
    const Depend_Map& m = depend_map();
    const int rows = m.Shown_Rows;
    if (k < 1 || k > rows)
        return;
    Depend_End_Edit();
    Depend_Editor_State& e = depend_editor();
    Set_Mode(Depend_Mode::Row);
    e.Axis_Index = k;
    // A neighbour less 0.1 ms that is not above 0, or a neighbour that does not read, is used as it is.
    auto neighbour = [&](int n, int delta) -> int32_t {
        bool ok = false;
        const int32_t v = Read(m.Rows[size_t(n - 1)], 1, ok);
        if (!ok || (delta < 0 && v - 1 <= 0))
            return v;
        return v + delta;
    };
    const int32_t low = k == 1 ? Read_Or(Depend_Default_Ms(1), 1, 0) : neighbour(k - 1, +1);
    const int32_t high = k == rows ? Read_Or(Depend_Default_Ms(rows), 1, 255) : neighbour(k + 1, -1);
    e.Range_Low = Depend_Ms_Text(std::clamp<int32_t>(low, 0, 255));
    e.Range_High = Depend_Ms_Text(std::clamp<int32_t>(high, 0, 255));
    Show_Range(shell::Scheme_Color(Slot_Pet_Pet));
    Start_Axis_Edit(m.Rows[size_t(k - 1)]);
}

void Depend_Edit_Cells()
{
    Depend_Editor_State& e = depend_editor();
    Set_Mode(Depend_Mode::Cells);
    e.Range_Low = "0.01";
    e.Range_High = "1.99";
    if (Dep_View()) {
        Dep_View()->Set_Edit_Read_Only(false);
        e.Saved_Selection = Dep_View()->Selection();
        Show_Range(shell::Scheme_Color(Slot_MapRPM_Factor));
        Dep_View()->Release_Axis_Buttons();
        Dep_View()->Focus_Edit();
    }
}

int32_t Depend_Check_Input(const std::string& text)
{
    const Depend_Editor_State& e = depend_editor();
    if (e.Mode == Depend_Mode::None)
        return 0;
    bool ok = false;
    const int32_t v = Read(text, Decimals(e.Mode), ok);
    if (!ok || text.size() > size_t(Max_Input_Length)) {
        if (Dep_View())
            Dep_View()->Set_Edit_Text(e.Saved_Text);
        return 0;
    }
    return v;
}

void Depend_Apply_Edit()
{
    Depend_Editor_State& e = depend_editor();
    if (e.Mode == Depend_Mode::None || !Dep_View())
        return;
    const int32_t low = Depend_Check_Input(e.Range_Low);
    const int32_t high = Depend_Check_Input(e.Range_High);
    int32_t value = Depend_Check_Input(Dep_View()->Edit_Text());
    if (value < low || value > high)
        value = value < low ? low : high;
    Depend_Map& m = depend_map();
    switch (e.Mode) {
    case Depend_Mode::Column:
        value = Travelling_RPM(value / 100 * 100, high);
        if (e.Axis_Index >= 1 && e.Axis_Index <= m.Shown_Cols)
            m.Cols[size_t(e.Axis_Index - 1)] = std::to_string(value);
        break;
    case Depend_Mode::Row:
        if (e.Axis_Index >= 1 && e.Axis_Index <= m.Shown_Rows)
            m.Rows[size_t(e.Axis_Index - 1)] = Depend_Ms_Text(value);
        break;
    case Depend_Mode::Cells: {
        const Depend_Cells& s = e.Saved_Selection;
        for (int c = std::max(s.Left, 0); c <= s.Right && c < m.Shown_Cols; ++c)
            for (int r = std::max(s.Top, 0); r <= s.Bottom && r < m.Shown_Rows; ++r)
                m.Cells[size_t(c)][size_t(r)] = Depend_Factor_Text(value);
        break;
    }
    case Depend_Mode::None: break;
    }
    Dep_View()->Set_Edit_Text(Text_Of(e.Mode, value));
    Dep_View()->Refresh();
    configuration::CFG_Request_Transmit(comm::Comm_Request_Write_RPM_Map);
}

void Depend_Edit_Key(int key)
{
    Depend_Editor_State& e = depend_editor();
    if (!Dep_View())
        return;
    e.Saved_Text = Dep_View()->Edit_Text();
    switch (key) {
    case VK_Return: Back_To_Cells(true); break;
    case VK_Escape: Back_To_Cells(false); break;
    case VK_Up:
    case VK_Down: {
        if (e.Mode == Depend_Mode::None)
            break;
        const int sign = key == VK_Up ? 1 : -1;
        const int32_t v = Depend_Check_Input(Dep_View()->Edit_Text());
        // Rows step by 0.1 ms, written with two decimals as the cells are.
        const std::string text = e.Mode == Depend_Mode::Column ? std::to_string(v + sign * 100)
                                 : e.Mode == Depend_Mode::Row  ? Depend_Factor_Text((v + sign) * 10)
                                                               : Depend_Factor_Text(v + sign);
        Dep_View()->Set_Edit_Text(text);
        Depend_Apply_Edit();
        break;
    }
    case VK_F: Dep_View()->Toggle_Maximized(); break;
    default: break;
    }
}

void Depend_Grid_Key_Press(int key)
{
    if (!Dep_View())
        return;
    if (key == VK_Return) {
        Depend_End_Edit();
        Depend_Edit_Cells();
        Dep_View()->Set_Edit_Text(Top_Left_Text());
    } else if (key == VK_F) {
        Dep_View()->Toggle_Maximized();
    }
}

void Depend_Edit_Click()
{
    if (depend_editor().Mode != Depend_Mode::None || !Dep_View())
        return;
    Dep_View()->Focus_Grid();
    Dep_View()->Set_Edit_Read_Only(true);
}

// ---- layout ----

QRect Depend_Panel_Rect(const QRect& option_list, const QRect& option_panel, int bottom_limit)
{
    const int w = option_panel.left() + option_panel.width() - option_list.left();
    const int cut = w * 10 / 100;
    const int top = option_panel.top();
    const int height = std::max(0, std::min(option_list.height(), bottom_limit - top));
    return QRect(option_list.left() + cut, top, w - cut, height);
}

Depend_Geometry Depend_Layout_Of(QSize panel, int cols, int rows)
{
    Depend_Geometry g;
    if (cols <= 0 || rows <= 0)
        return g;
    const int h = panel.height() / (rows + 2), c = panel.width() / (cols + 2);
    g.Cell_Width = c;
    g.Cell_Height = h;
    g.Top_Margin = (panel.height() - ((rows + 1) * h + h / 2)) / 2;
    g.Left_Margin = (panel.width() - ((cols + 1) * c + c / 2)) / 2;
    g.Grid = QRect(g.Left_Margin + c + c / 2, g.Top_Margin + h + h / 2, cols * c, rows * h);
    return g;
}

QRect Depend_Geometry::Col_Button(int n) const { return QRect(Left_Margin + n * Cell_Width, Top_Margin, Cell_Width, Cell_Height); }
QRect Depend_Geometry::Row_Button(int n) const { return QRect(Left_Margin, Top_Margin + n * Cell_Height, Cell_Width, Cell_Height); }
QRect Depend_Geometry::Corner() const { return QRect(Left_Margin, Top_Margin, Cell_Width, Cell_Height); }

// ---- operating point ----

namespace {

// Moves down from the last entry while the entry's value is at or above the live value.
int Band_Of(int count, int32_t live, const std::function<int32_t(int)>& value)
{
    if (count <= 0)
        return 0;
    int k = count;
    while (k > 1 && value(k) >= live)
        --k;
    return value(k) > live ? 0 : k;
}

} // namespace

int Depend_Operating_Col(int32_t rpm)
{
    const Depend_Map& m = depend_map();
    const int32_t last = Read_Or(Depend_Default_RPM(m.Depend_Size[0]), 0, 0);
    return Band_Of(m.Shown_Cols, rpm, [&](int n) { return Read_Or(m.Cols[size_t(n - 1)], 0, last); });
}

int Depend_Operating_Row(int32_t petrol_us)
{
    const Depend_Map& m = depend_map();
    const int32_t last = Read_Or(Depend_Default_Ms(m.Depend_Size[1]), 1, 0);
    return Band_Of(m.Shown_Rows, petrol_us, [&](int n) { return Read_Or(m.Rows[size_t(n - 1)], 1, last) * 100; });
}

void Depend_Tail_Push(Depend_Cell cell)
{
    Depend_Editor_State& e = depend_editor();
    e.Tail_Count = std::clamp(e.Tail_Count, 0, Depend_Tail_Size);
    if (e.Tail_Count > 0 && e.Depend_Tail[size_t(e.Tail_Count - 1)] == cell)
        return;
    if (e.Tail_Count < Depend_Tail_Size)
        ++e.Tail_Count;
    else
        std::rotate(e.Depend_Tail.begin(), e.Depend_Tail.begin() + 1, e.Depend_Tail.end());
    e.Depend_Tail[size_t(e.Tail_Count - 1)] = cell;
}

void Depend_Show_Operating_Point(int32_t rpm, int32_t petrol_us)
{
    const auto before = Roles();
    Depend_Editor_State& e = depend_editor();
    const int col = Depend_Operating_Col(rpm), row = Depend_Operating_Row(petrol_us);
    e.Depend_Operating_Cell = Depend_Cell{uint8_t(col), uint8_t(row)};
    Depend_Tail_Push(e.Depend_Operating_Cell);
    const auto after = Roles();
    std::vector<Depend_Cell> changed;
    auto role = [](const auto& roles, const std::pair<int, int>& at) {
        auto it = roles.find(at);
        return it == roles.end() ? Role::None : it->second;
    };
    for (const auto* side : {&before, &after})
        for (const auto& [at, r] : *side)
            if (role(before, at) != role(after, at)) {
                const Depend_Cell c{uint8_t(at.first), uint8_t(at.second)};
                if (std::find(changed.begin(), changed.end(), c) == changed.end())
                    changed.push_back(c);
            }
    if (!changed.empty() && Dep_View())
        Dep_View()->Repaint_Cells(changed);
}

void Depend_Age_Tail()
{
    Depend_Editor_State& e = depend_editor();
    const int last = std::min(e.Tail_Count, Depend_Tail_Size - 1);
    for (int i = 0; i < last; ++i) {
        Depend_Cell& c = e.Depend_Tail[size_t(i)];
        if (!c.Inside())
            continue;
        const Depend_Cell old = c;
        c = Depend_Cell{};
        if (Inside_Shown(old) && Dep_View())
            Dep_View()->Repaint_Cells({old});
        return;
    }
}

void Depend_Clear_Tail()
{
    depend_editor().Depend_Tail.fill(Depend_Cell{});
}

bool Depend_In_Tail(int col, int row)
{
    const Depend_Editor_State& e = depend_editor();
    for (int i = 0; i < e.Tail_Count && i < Depend_Tail_Size; ++i)
        if (e.Depend_Tail[size_t(i)] == Depend_Cell{uint8_t(col), uint8_t(row)})
            return true;
    return false;
}

uint32_t Depend_Cell_Color(int col, int row, bool selected, uint8_t work_state)
{
    const Depend_Map& m = depend_map();
    const Depend_Editor_State& e = depend_editor();
    const bool gas = work_state == comm::Work_Gas;
    if (col < 1 || row < 1 || col > m.Shown_Cols || row > m.Shown_Rows)
        return shell::Default_Edit_Color();
    const bool operating = e.Depend_Operating_Cell == Depend_Cell{uint8_t(col), uint8_t(row)};
    if (!operating && Depend_In_Tail(col, row))
        return shell::Scheme_Color(gas ? Slot_Gas_Tail : Slot_Pet_Tail);
    const std::string& text = m.Cells[size_t(col - 1)][size_t(row - 1)];
    return configuration::Grid_RPM_Color_Value(configuration::Grid_RPM_Cell_Color(text, selected, operating, work_state));
}

} // namespace calibration
