/*
 * Keeps the Configuration page's option list: the order of its rows, the open group, the on and
 * off pictures, and the help line with its highlighted labels. The state sits in one
 * CFG_Option_List reached through cfg_options(). An order is set first, Reset_CFG_Option_List then
 * shows its rows, and Select_CFG_Option swaps the open group; Step_CFG_Option goes through the
 * same selection. Groups and Position count from 1, while Order is indexed from 0. The row
 * geometry and pictures are computed from their arguments alone.
 */
#include "tools/configuration/CFG_Option_List.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/calibration/Calibration_Services.h"
#include "model/Configuration_State.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "platform/File_System.h"
#include "platform/Picture_Loader.h"

#include <QFont>
#include <QPainter>

namespace configuration {

namespace {

// Indexed by group number, with a blank entry 0 for invalid numbers. The places must not shift:
// the order tables and the tests for 13 to 18 below use these numbers. Groups 13 to 15 share hint
// and picture and differ in the second field.
const CFG_Option_Group_Desc Groups[CFG_Option_Groups + 1] = {
    {"", "", "", ""},
    {"CFG_SwitchPG_Hint", "", "GroupBox_CFG_SwitchPG", "CFG_Petrol_Gas.png"},
    {"CFG_SwitchGP_Hint", "", "GroupBox_CFG_SwitchGP", "CFG_Gas_Petrol.png"},
    {"CFG_SwitchGP_RPM_Hint", "", "GroupBox_CFG_SwitchGP_RPM", "CFG_Gas_Petrol_Gas.png"},
    {"CFG_RPM_Source_Hint", "", "GroupBox_CFG_RPM_Source", "CFG_RPM.png"},
    {"CFG_Petrol_Inject_Hint", "", "GroupBox_CFG_Petrol_Inject_Type", "CFG_Petrol_Inject.png"},
    {"CFG_Save_Map_Hint", "", "GroupBox_CFG_Save_Map", "CFG_Map.png"},
    {"CFG_Gas_Injection_Hint", "", "GroupBox_CFG_Injection", "CFG_Gas_Inject.png"},
    {"CFG_Gas_Level_Hint", "", "GroupBox_CFG_Gas_Level_Set", "CFG_Gas_Level.png"},
    {"CFG_PressureSensor_Hint", "", "GroupBox_CFG_PressureSensor", "CFG_MAP_Sensor.png"},
    {"CFG_Liambda_Sensor_Hint", "", "GroupBox_CFG_Liambda_Sensor", "CFG_Lamda.png"},
    {"CFG_GasType_Hint", "", "GroupBox_CFG_GasType", "CFG_LPG_CNG.png"},
    {"CFG_Check_Sensors_Hint", "", "RadioGroup_CFG_Check_Sensors", "CFG_Check_Sensor.png"},
    {"CFG_Influence_Hint", "", "GroupBox_CFG_Influence", "CFG_Infl.png"},
    {"CFG_Influence_Hint", " 1", "GroupBox_CFG_CollPress", "CFG_Infl.png"},
    {"CFG_Influence_Hint", " 2", "GroupBox_CFG_Infl_Supp2", "CFG_Infl.png"},
    {"CFG_DTB_Car_Hint", "", "GroupBox_IN_Car", "CFG_Car.png"},
    {"CFG_DTB_Comments_Hint", "", "GroupBox_IN_Comments", "CFG_Comments.png"},
    {"CFG_DTB_User_Hint", "", "GroupBox_IN_User", "CFG_Owner.png"},
};

// Lists group 13 and leaves out 14 and 15.
constexpr uint8_t Basic_Order[] = {4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 13, 12, 16, 18, 17};
// Lists 14 and 15 where the basic order has 13, so it is one row longer: 17 instead of 16.
constexpr uint8_t Extended_Order[] = {4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 14, 15, 12, 16, 18, 17};

// Zero is not a group, so a Current of 0 has nothing to hide or unmark.
bool Valid_Group(int n) { return n >= 1 && n <= CFG_Option_Groups; }

size_t At(int n) { return static_cast<size_t>(n); }

} // namespace

const CFG_Option_Group_Desc& CFG_Option_Group(int n) { return Groups[Valid_Group(n) ? n : 0]; }

CFG_Option_List& cfg_options() { return page_state().Options; }

// ---- Order ----

void Set_CFG_Option_Order_Basic()
{
    CFG_Option_List& o = cfg_options();
    std::copy(std::begin(Basic_Order), std::end(Basic_Order), o.Order.begin());
    // Entries past Count keep their old values after a longer order, so readers must stop at
    // Count. The rows shown do not change until Reset_CFG_Option_List runs.
    o.Count = static_cast<uint8_t>(std::size(Basic_Order));
}

void Set_CFG_Option_Order_Extended()
{
    CFG_Option_List& o = cfg_options();
    std::copy(std::begin(Extended_Order), std::end(Extended_Order), o.Order.begin());
    o.Count = static_cast<uint8_t>(std::size(Extended_Order));
}

int Find_CFG_Option_Position(int n)
{
    const CFG_Option_List& o = cfg_options();
    int k = 1;
    // The loop stops at Count without testing the last entry, so a group the order lacks gets the
    // last row. In the basic order group 2 gives 3 and group 14 gives 16.
    while (k < o.Count && o.Order[At(k - 1)] != n)
        ++k;
    return k;
}

// ---- Selection ----

void Reset_CFG_Option_List()
{
    CFG_Option_List& o = cfg_options();
    // Goes over every group, not just the order's, so rows left from another order disappear too.
    // Current and Position are not changed.
    for (int n = 1; n <= CFG_Option_Groups; ++n) {
        o.Label_Shown[At(n)] = false;
        o.On_Shown[At(n)] = false;
        o.Off_Shown[At(n)] = false;
        Show_CFG_Group(n, false);
    }
    const bool skin = shell::Settings().Skin_On != 0;
    for (int k = 0; k < o.Count; ++k) {
        const int n = o.Order[At(k)];
        if (!Valid_Group(n))
            continue;
        o.Label_Shown[At(n)] = true;
        // With a skin on, neither the on nor the off picture is set here or in Select_CFG_Option.
        o.Off_Shown[At(n)] = !skin;
    }
}

void Show_CFG_Option_Off_Pictures()
{
    CFG_Option_List& o = cfg_options();
    for (int k = 0; k < o.Count; ++k) {
        const int n = o.Order[At(k)];
        // The current row is marked off as well, until a selection marks it again. Groups outside
        // the order keep their flags.
        o.On_Shown[At(n)] = false;
        o.Off_Shown[At(n)] = true;
    }
}

void Show_CFG_Group(int n, bool visible)
{
    if (!Valid_Group(n))
        return;
    cfg_options().Box_Shown[At(n)] = visible;
    // Groups 13 to 15 share one set of buttons and 16 to 18 another, so hiding one group also
    // hides the buttons its neighbours use.
    if (n >= 13 && n <= 15)
        Show_Influence_Buttons(visible);
    else if (n >= 16)
        Show_Car_Search(visible);
}

void Show_Influence_Buttons(bool visible)
{
    cfg_options().Influence_Buttons_Shown = visible;
    Ctl("Button_CFG_Infl_Clear").Visible = visible;
    Ctl("Button_CFG_Infl_Default").Visible = visible;
}

void Show_Car_Search(bool visible)
{
    cfg_options().Car_Search_Shown = visible;
    for (const char* b : {"Button_CFG_User_Find", "Button_CFG_User_Find_Again", "Button_CFG_User_New", "Button_CFG_User_View"})
        Ctl(b).Visible = visible;
    // The search edit needs the Find button pressed as well, so showing the group again does not
    // open it by itself.
    Ctl("Edit_CFG_User_Find").Visible = visible && Ctl("Button_CFG_User_Find").Checked;
}

void Select_CFG_Option(int n)
{
    if (!Valid_Group(n))
        return;
    CFG_Option_List& o = cfg_options();
    const int old = o.Current;
    // The old group is hidden before the new one is shown. Going from 14 to 15 the other way round
    // would leave the shared buttons hidden.
    Show_CFG_Group(old, false);
    if (!shell::Settings().Skin_On && Valid_Group(old)) {
        o.On_Shown[At(old)] = false;
        // A group the order does not list has no row to mark.
        o.Off_Shown[At(old)] = o.Label_Shown[At(old)];
    }
    o.Current = static_cast<uint8_t>(n);
    if (!shell::Settings().Skin_On) {
        o.On_Shown[At(n)] = true;
        o.Off_Shown[At(n)] = false;
    }
    Show_CFG_Group(n, true);
    // The position is kept in step with Current because Step_CFG_Option moves from it.
    o.Position = static_cast<uint8_t>(Find_CFG_Option_Position(n));
    Show_Help_Text(shell::Translate_Once("Options_List_Hint"));
    if (calibration::state().RPM_Map_Enabled) {
        // Group 14's box gives way to the map while the map is enabled. This has to follow
        // Show_CFG_Group, which has just set the box as shown.
        o.Box_Shown[14] = false;
        o.Map_Shown = n == 14;
    } else {
        o.Map_Shown = false;
    }
    calibration::Depend_Show(o.Map_Shown);
    // Show_Help_Text has already reported a change, but the box and map flags were set after it,
    // so the page is told again.
    Controls_Changed();
}

void Step_CFG_Option(char key)
{
    const CFG_Option_List& o = cfg_options();
    if (key == 'U' && o.Position > 1)
        Select_CFG_Option(o.Order[At(o.Position - 2)]);
    else if (key == 'D' && o.Position < o.Count)
        Select_CFG_Option(o.Order[At(o.Position)]);
}

// ---- Help line and label highlighting ----

namespace {

void Set_Help_Line(const std::string& text, bool main_line_only = false)
{
    CFG_Option_List& o = cfg_options();
    o.Help_Text = text;
    // The small window's line is written only while that window is open. A main-line-only text
    // leaves its previous text standing.
    if (state().MiniCFG_Open_Flag && !main_line_only)
        o.MiniCFG_Help_Text = text;
}

} // namespace

void Show_Label_Help(const std::string& label, const std::string& hint)
{
    // Clearing first also drops the extra labels a Put_Label_Help call may have left.
    Clear_CFG_Label_Highlights();
    cfg_options().Highlighted_Label = label;
    Set_Help_Line(hint);
    Controls_Changed();
}

void Show_Help_Text(const std::string& text)
{
    Clear_CFG_Label_Highlights();
    Set_Help_Line(text);
    Controls_Changed();
}

void Put_Label_Help(const std::vector<std::string>& labels, const std::string& text, bool main_line_only)
{
    // The old highlights go even when no labels are given. Unlike Show_Label_Help and
    // Show_Help_Text, this does not call Controls_Changed, so reporting the change is left to the
    // caller.
    Clear_CFG_Label_Highlights();
    CFG_Option_List& o = cfg_options();
    if (!labels.empty()) {
        o.Highlighted_Label = labels.front();
        o.Also_Highlighted.assign(labels.begin() + 1, labels.end());
    }
    Set_Help_Line(text, main_line_only);
}

void Clear_CFG_Label_Highlights()
{
    cfg_options().Highlighted_Label.clear();
    cfg_options().Also_Highlighted.clear();
}

// ---- Row geometry ----

CFG_Option_Scale CFG_Option_Scale_Of(int list_width, int list_height)
{
    return {list_height * 1000 / 450, list_width * 1000 / 233};
}

bool CFG_Option_Rows_Scaled(Window_Show now, Window_Show saved)
{
    // A minimized window is judged by the state saved for it: minimized with Maximized saved still
    // gives scaled rows.
    if (now == Window_Show::Minimized)
        now = saved;
    return now == Window_Show::Maximized;
}

CFG_Option_Row_Rects CFG_Option_Row_Geometry(int k, bool scaled, CFG_Option_Scale s)
{
    // Rows count from 1 and lie 26 apart: row 1 starts at 5 and row 2 at 31, with 3 free below
    // each height of 23. The third rectangle spans the other two, 64 + 153 = 217.
    const int top = 26 * k - 21;
    if (!scaled)
        return {QRect(72, top, 153, 23), QRect(8, top, 64, 23), QRect(8, top, 217, 23)};
    const int v = s.Vertical;
    const int h = s.Horizontal;
    // The scales are in thousandths: a list 900 high gives 2000, so row 2 moves from 31 to 62 and
    // is 46 high. Multiplying before dividing keeps the fraction of the scale.
    const int t = top * v / 1000;
    const int height = 23 * v / 1000;
    return {QRect(72 * h / 1000, t, 153 * h / 1000, height), QRect(8 * h / 1000, t, 64 * h / 1000, height),
            QRect(8 * h / 1000, t, 217 * h / 1000, height)};
}

QImage CFG_Option_Row_Picture(const std::string& folder, int n, QSize size)
{
    if (size.width() <= 0 || size.height() <= 0)
        return {};
    if (Valid_Group(n)) {
        std::string dir = folder;
        // Trailing slashes are removed, but a lone "/" stays, as it is the root folder itself.
        while (dir.size() > 1 && dir.back() == '/')
            dir.pop_back();
        const QImage picture = platform::Load_Picture(platform::Find_File_No_Case(dir, Groups[n].Picture_File));
        // The picture is stretched to fill the row. One that cannot be loaded falls through to the
        // drawn text, which has the same size and pixel format.
        if (!picture.isNull())
            return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    QImage blank(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before the text is drawn.
    blank.fill(Qt::transparent);
    QPainter p(&blank);
    QFont font;
    font.setPointSize(18);
    p.setFont(font);
    p.setPen(Qt::black);
    // The text's top-left corner at (6, -3), as a canvas text-out places it.
    p.drawText(QRect(6, -3, size.width() + 64, size.height() + 64), Qt::AlignLeft | Qt::AlignTop, "CFG");
    return blank;
}

} // namespace configuration
