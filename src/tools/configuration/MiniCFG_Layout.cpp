/*
 * Works out the small configuration pop-up: which type to open, where to put it, and how the
 * page's own controls are arranged inside it. Plan_MiniCFG reads the controls' geometry and
 * enabled states through a lookup and returns a plan of groups and borrowed controls; planning
 * moves nothing itself. MiniCFG_Help_Layout then takes the planned panel size and adds the help
 * box and check box beneath. Types are plain numbers shared by all the functions here, and 0 means
 * there is nothing to open. While a pop-up showing the engine speed is open, the last function
 * refreshes its value.
 */
#include "tools/configuration/MiniCFG_Layout.h"

#include "tools/configuration/CFG_Editors.h"
#include "model/Configuration_State.h"

#include <algorithm>
#include <initializer_list>

namespace configuration {

// ---- Types ----

int MiniCFG_Resolve_Type(int type, bool order_17, bool rpm_map)
{
    // Numbers outside 1 to MiniCFG_Last_Type become 0, for which the planner lays nothing out.
    if (type <= 0 || type > MiniCFG_Last_Type)
        return 0;
    // Type 26 is built from the first generation's controls, so under the 17-group order the
    // ready-made box of type 14 replaces it, or nothing when the RPM map is in use.
    if (type == 26 && order_17)
        return rpm_map ? 0 : 14;
    // Type 24 uses factors laid out just for the 17-group order, so it is refused under the other
    // one.
    if (type == 24 && !order_17)
        return 0;
    return type;
}

int MiniCFG_RPM_Opener_Type(int last_type, bool rpm_map)
{
    // Repeated opening steps through the RPM pop-ups: 19, 20, then 28 when there is an RPM map,
    // then 19 again. Without the map it alternates between 19 and 20, and any other last type
    // starts at 19.
    if (last_type == 19)
        return 20;
    if (last_type == 20 && rpm_map)
        return 28;
    return 19;
}

int MiniCFG_Work_Mode_Type(int work_state)
{
    // State 3 and all others not listed open nothing.
    switch (work_state) {
    case 1: return 5;
    case 2: return 1;
    case 4: return 27;
    default: return 0;
    }
}

int MiniCFG_ICO_Type(int slot, int last_type)
{
    switch (slot) {
    // Slot 1 switches between 19 and 20 and, unlike MiniCFG_RPM_Opener_Type, does not go on to 28.
    // Slots without a case, such as 6 and 7, give 0.
    case 1: return last_type == 19 ? 20 : 19;
    case 2: return 5;
    case 3: return 27;
    case 4: return 23;
    case 5: return 22;
    case 8: return 26;
    case 9: return 21;
    case 10: return 24;
    case 11: return 10;
    default: return 0;
    }
}

// ---- Placement ----

QPoint MiniCFG_Placement(const QRect& popup, const QRect& main, const QRect& screen)
{
    QPoint at = popup.topLeft();
    // The pop-up must end at least 42 pixels above the main window's lower edge. With a window
    // from 0 to 600 the limit is 558, so a pop-up 200 high at y 400 moves up to 358.
    const int limit = main.y() + main.height() - 42;
    if (popup.y() + popup.height() > limit)
        at.setY(limit - popup.height());
    // One that sticks out on the right is centred in the window instead of being pushed back to
    // its edge.
    if (popup.x() + popup.width() > main.x() + main.width())
        at.setX(main.x() + (main.width() - popup.width()) / 2);
    // Comes last because the steps above can give a position off the screen: a pop-up 700 high
    // under a limit of 558 would start at -142. Only the top and left edges are held, and an empty
    // screen rectangle skips this step.
    if (!screen.isEmpty()) {
        at.setY(std::max(at.y(), screen.y()));
        at.setX(std::max(at.x(), screen.x()));
    }
    return at;
}

// ---- Layout ----

namespace {

// The distance in pixels from the top of one row to the top of the next inside a created group.
constexpr int Row_Pitch = 31;
// The top of the first row within its group, which leaves room for the group's title.
constexpr int First_Row = 20;

// The single boxes of types 1..18 and 25, with the window caption's key.
struct Single_Box {
    const char* Box;
    const char* Caption_Key;
};
// Indexed directly by type, so the order must follow the type numbers; the empty first entry fills
// index 0. A new entry in the middle would shift the types after it. Type 25 is handled in
// Planner::Run instead.
const Single_Box Single_Boxes[] = {
    {"", ""},
    {"GroupBox_CFG_SwitchPG", "CFG_SwitchPG_Hint"},
    {"GroupBox_CFG_SwitchGP", "CFG_SwitchGP_Hint"},
    {"GroupBox_CFG_SwitchGP_RPM", "CFG_SwitchGP_RPM_Hint"},
    {"GroupBox_CFG_RPM_Source", "CFG_RPM_Source_Hint"},
    {"GroupBox_CFG_Petrol_Inject_Type", "CFG_Petrol_Inject_Hint"},
    {"GroupBox_CFG_Save_Map", "CFG_Save_Map_Hint"},
    {"GroupBox_CFG_Injection", "CFG_Gas_Injection_Hint"},
    {"GroupBox_CFG_Gas_Level_Set", "CFG_Gas_Level_Hint"},
    {"GroupBox_CFG_PressureSensor", "CFG_PressureSensor_Hint"},
    {"GroupBox_CFG_Liambda_Sensor", "CFG_Liambda_Sensor_Hint"},
    {"GroupBox_CFG_GasType", "CFG_GasType_Hint"},
    {"RadioGroup_CFG_Check_Sensors", "CFG_Check_Sensors_Hint"},
    {"GroupBox_CFG_Influence", "CFG_Influence_Hint"},
    {"GroupBox_CFG_CollPress", "CFG_Influence_Hint"},
    {"GroupBox_CFG_Infl_Supp2", "CFG_Influence_Hint"},
    {"GroupBox_IN_Car", "CFG_DTB_Car_Hint"},
    {"GroupBox_IN_Comments", "CFG_DTB_Comments_Hint"},
    {"GroupBox_IN_User", "CFG_DTB_User_Hint"},
};

// How borrowed controls move right in a created group: by W minus their page box's width (they
// keep their distance to the right edge), by half of it (they stay centred), or not at all.
enum class Shift { Right, Centre, None };

// A created group: caption key, the page box whose width counts for W, its caption row, its rows
// (each row a list of page controls), and its height by formula.
struct Group_Spec {
    std::string Caption_Key{};
    std::string Source_Box{};
    Shift How = Shift::Right;
    std::vector<std::string> Caption_Row{};
    std::vector<std::vector<std::string>> Rows{};
    int Height = 0;
    // Edit boxes centred on this label's height (rows with a taller label).
    std::string Centre_On{};
};

// Builds the three control names that share one suffix. The label comes first, and callers rely on
// that when they insert a dimension label at position 1.
std::vector<std::string> Editor_Row(const std::string& editor)
{
    return {"Label_CFG_" + editor, "Edit_CFG_" + editor, "UpDown_CFG_" + editor};
}

// Builds one plan per object: Run adds to plan_ and is meant to be called once. The lookup is held
// by reference and must outlive the planner, which holds for the temporary in Plan_MiniCFG.
class Planner {
public:
    Planner(int type, bool order_17, const MiniCFG_Lookup& page) : type_(type), order_17_(order_17), page_(page)
    {
        plan_.Type = type;
    }

    MiniCFG_Plan Run()
    {
        // Type 25 is tested before the range 19 to 26 that contains it; otherwise it would reach
        // Composite, which has no case for it. A type that matches no branch returns a plan with
        // just its type set.
        if (type_ >= 1 && type_ <= 18)
            Single(Single_Boxes[type_].Box, Single_Boxes[type_].Caption_Key);
        else if (type_ == 25)
            Single("GroupBox_Setup_Ports", "GroupBox_Setup_Ports");
        else if (type_ == 27)
            Gas_Correction();
        else if (type_ == 28)
            RPM_Map();
        else if (type_ >= 19 && type_ <= 26)
            Composite();
        return plan_;
    }

private:
    // An unset lookup is not called; it answers with a default record for any name.
    MiniCFG_Control_Info Info(const std::string& name) const { return page_ ? page_(name) : MiniCFG_Control_Info{}; }
    bool Enabled(const std::string& name) const
    {
        const MiniCFG_Control_Info i = Info(name);
        return i.Enabled;
    }
    int Height(const std::string& name) const { return Info(name).Geometry.height(); }
    int Width(const std::string& name) const { return Info(name).Geometry.width(); }

    void Borrow(const std::string& name, QPoint at, int group)
    {
        // Controls the page does not have are dropped here, so the callers can list names without
        // checking them first. The group is an index into plan_.Groups, or -1 for a control placed
        // directly on the panel.
        if (Info(name).Exists)
            plan_.Borrows.push_back({name, at, group});
    }

    void Single(const char* box, const char* caption)
    {
        plan_.Caption_Key = caption;
        const MiniCFG_Control_Info i = Info(box);
        // The whole box is borrowed with a margin of 10 on every side, so a box of 300 by 120
        // needs a panel of 320 by 140.
        plan_.Panel = QSize(i.Geometry.width() + 20, i.Geometry.height() + 20);
        Borrow(box, QPoint(10, 10), -1);
    }

    // Creates the next group below the last one.
    int New_Group(const std::string& caption_key, int width, int height)
    {
        // QRect::bottom() is top + height - 1, hence the + 1 before the gap of 7. A first group 54
        // high starts at 10 and has its bottom() at 63, so the next one starts at 71. The previous
        // group's height must be final by then.
        const int top = plan_.Groups.empty() ? 10 : plan_.Groups.back().Rect.bottom() + 1 + 7;
        plan_.Groups.push_back({caption_key, QRect(10, top, width, height)});
        return static_cast<int>(plan_.Groups.size()) - 1;
    }

    int Shift_Of(const Group_Spec& g, const std::string& control, int w) const
    {
        // The shift is measured from the width of the box the control sits in on the page. With W
        // = 300 and a source width of 260, Right moves it by 40 and Centre by 20.
        const int source = Info(control).Source_Width;
        switch (g.How) {
        case Shift::Right: return w - source;
        case Shift::Centre: return (w - source) / 2;
        case Shift::None: return 0;
        }
        return 0;
    }

    // Lays a group's rows out: each row of the group takes as many pop-up rows as the page rows its
    // controls come from, since the page stacks what the group puts side by side. The group grows
    // to hold its rows when the height by formula is too small for the page's controls.
    void Lay_Out(const Group_Spec& g, int w)
    {
        // The group is created with its height by formula and corrected at the end, before the
        // next call stacks another group below it.
        const int group = New_Group(g.Caption_Key, w, g.Height);
        int top = First_Row;
        int bottom = 0;
        bool caption = false;
        int caption_height = 0;
        // All caption labels share the first row and keep their own horizontal positions; the
        // tallest one decides where the editors begin.
        for (const std::string& c : g.Caption_Row) {
            const MiniCFG_Control_Info i = Info(c);
            if (!i.Exists)
                continue;
            caption = true;
            caption_height = std::max(caption_height, i.Geometry.height());
            Borrow(c, QPoint(i.Geometry.x() + Shift_Of(g, c, w), First_Row), group);
            bottom = std::max(bottom, First_Row + i.Geometry.height());
        }
        // This is First_Row plus the caption's height plus a gap of 7: a caption 26 high puts the
        // first editors at 53. If none of the caption labels exist, the rows start at First_Row.
        if (caption)
            top = caption_height + 27;
        // A value of -1 turns the centring off for groups that name no label.
        const int centre = g.Centre_On.empty() ? -1 : Height(g.Centre_On);
        for (const std::vector<std::string>& row : g.Rows) {
            int page_top = -1;
            bool any = false;
            for (const std::string& c : row) {
                const MiniCFG_Control_Info i = Info(c);
                if (!i.Exists)
                    continue;
                // Any difference in page height from the previous control starts a new pop-up row,
                // so controls from one page row must stand next to each other in the list. The
                // first control found never causes a step, as it has nothing to be compared with.
                if (any && i.Geometry.y() != page_top)
                    top += Row_Pitch;
                page_top = i.Geometry.y();
                any = true;
                int y = top;
                // Only controls whose names do not begin with "Label_" are centred: beside a label
                // 40 high, an edit box 24 high moves down by 8.
                if (centre >= 0 && c.rfind("Label_", 0) != 0 && i.Geometry.height() < centre)
                    y = top + (centre - i.Geometry.height()) / 2;
                Borrow(c, QPoint(i.Geometry.x() + Shift_Of(g, c, w), y), group);
                bottom = std::max(bottom, y + i.Geometry.height());
            }
            // A row with none of its controls on the page takes no space.
            if (any)
                top += Row_Pitch;
        }
        // Eight pixels are kept below the lowest control. With a formula height of 54, a single
        // row 24 high needs 20 + 24 + 8 = 52 and the group stays at 54; a row 30 high makes it 58.
        QRect& r = plan_.Groups[static_cast<size_t>(group)].Rect;
        r.setHeight(std::max(g.Height, bottom + 8));
    }

    void Composite()
    {
        std::vector<Group_Spec> groups;
        std::string caption;
        const std::string influence_box = order_17_ ? "GroupBox_CFG_Infl_Supp2" : "GroupBox_CFG_Influence";
        // The influence rows: the first generation's single factor with its support under the
        // 16-group order, the smaller and bigger support's factors with the support under the 17.
        auto influence = [&](const char* first, const char* first_support, const char* small, const char* big,
                             const char* support) {
            Group_Spec g{.Caption_Key = "GroupBox_CFG_Influence", .Source_Box = influence_box, .How = Shift::Centre};
            if (!order_17_) {
                g.Caption_Row = {"Label_CFG_Infl_Support"};
                g.Rows = {Editor_Row(first), Editor_Row(first_support)};
                // The dimension label goes second, right after the row's label and before the edit
                // box.
                g.Rows.back().insert(g.Rows.back().begin() + 1, std::string("Label_CFG_") + first_support + "_Dim");
                // The formula leaves room for one row under the caption, and Lay_Out grows the
                // group for the second. With a caption 26 high it gives 87, but the second row
                // starts at 84, so an editor 24 high ends at 108 and the group becomes 116.
                g.Height = Height("Label_CFG_Infl_Support") + 61;
            } else {
                g.Caption_Row = {"Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Bigger2", "Label_CFG_Support2"};
                g.Rows = {Editor_Row(small), Editor_Row(big), Editor_Row(support)};
                g.Rows.back().insert(g.Rows.back().begin() + 1, std::string("Label_CFG_") + support + "_Dim");
                g.Height = Height("Label_CFG_Support2") + 61;
            }
            return g;
        };
        // The smallest content width; wider page boxes raise it further down.
        int w = 100;
        switch (type_) {
        case 19: {
            caption = "CFG_RPM_Source_Hint";
            // The controls keep their page positions, and options whose labels are disabled on the
            // page are left out, so the group shows what currently applies.
            Group_Spec g{.Caption_Key = "GroupBox_CFG_RPM_Source", .Source_Box = "GroupBox_CFG_RPM_Source", .How = Shift::None};
            g.Rows.push_back({"Label_CFG_RPM_Source", "Edit_CFG_RPM_Source"});
            if (Enabled("Label_CFG_RPM_Sensitiv"))
                g.Rows.push_back(Editor_Row("RPM_Sensitiv"));
            const bool filter = Enabled("Label_CFG_RPM_AutoFilter");
            if (filter)
                g.Rows.push_back({"CheckBox_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter"});
            if (Enabled("Label_CFG_RPM_Prescaler")) {
                // With the filter present the prescaler joins its row; Lay_Out still breaks the
                // line if the page has the two at different heights.
                if (filter) {
                    g.Rows.back().push_back("Label_CFG_RPM_Prescaler");
                    g.Rows.back().push_back("ComboBox_CFG_RPM_Source");
                } else {
                    g.Rows.push_back({"Label_CFG_RPM_Prescaler", "ComboBox_CFG_RPM_Source"});
                }
            }
            if (Enabled("Label_CFG_RPM_Virtual"))
                g.Rows.push_back({"CheckBox_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual"});
            const int n = static_cast<int>(g.Rows.size());
            // Counted before the scaler button is added, because the button has its own height.
            // Three rows with a label 24 high give 3 * 31 + 23 = 116.
            g.Height = n * (Height("Label_CFG_RPM_Source") + 7) + 23;
            // Existence is tested as well as the enabled state, because the group's height is
            // increased here and not just a control borrowed.
            if (Enabled("Button_CFG_RPM_Scaler") && Info("Button_CFG_RPM_Scaler").Exists) {
                g.Rows.push_back({"Button_CFG_RPM_Scaler"});
                g.Height += Height("Button_CFG_RPM_Scaler") + 7;
            }
            groups.push_back(g);
            break;
        }
        case 20: {
            caption = "CFG_RPM_Source_Hint";
            groups.push_back({.Caption_Key = "GroupBox_CFG_SwitchPG", .Source_Box = "GroupBox_CFG_SwitchPG",
                              .Rows = {Editor_Row("PG_RPM")}, .Height = Height("Label_CFG_PG_RPM") + 30});
            if (Enabled("CheckBox_CFG_GP_RPM_Temp")) {
                Group_Spec g{.Caption_Key = "GroupBox_CFG_SwitchGP_RPM", .Source_Box = "GroupBox_CFG_SwitchGP_RPM"};
                g.Rows = {{"CheckBox_CFG_GP_RPM_Temp"}, Editor_Row("GP_RPM_Petrol"), Editor_Row("GP_RPM_Gas")};
                // The fixed heights in these cases follow 31 per row plus 23: 54 for one row, 85
                // for two, 116 for three and 147 for four.
                g.Height = 116;
                if (Enabled("CheckBox_CFG_GP_RPM_Petrol_Idle")) {
                    std::vector<std::string> idle = Editor_Row("GP_RPM_Petrol_Idle");
                    // The check box is put in front of the label, so its page height is the one
                    // the rest of the row is compared with.
                    idle.insert(idle.begin(), "CheckBox_CFG_GP_RPM_Petrol_Idle");
                    g.Rows.push_back(idle);
                    g.Height = 147;
                }
                groups.push_back(g);
            }
            if (Enabled("Label_CFG_SaveMap_RPM")) {
                Group_Spec g{.Caption_Key = "GroupBox_CFG_Save_Map", .Source_Box = "GroupBox_CFG_Save_Map", .How = Shift::Centre};
                g.Caption_Row = {"Label_CFG_SaveMap_RPM"};
                // Both ends of the range form a single row; Lay_Out splits it in two where the
                // page stacks them.
                std::vector<std::string> range = Editor_Row("SaveMap_RPM_From");
                for (const std::string& c : Editor_Row("SaveMap_RPM_To"))
                    range.push_back(c);
                g.Rows = {range};
                g.Height = Height("Label_CFG_SaveMap_RPM") + 61;
                groups.push_back(g);
            }
            if (Enabled("CheckBox_CFG_Enrichment_Petrol")) {
                Group_Spec g{.Caption_Key = "GroupBox_CFG_Petrol_Inject_Type", .Source_Box = "GroupBox_CFG_Petrol_Inject_Type"};
                g.Rows = {{"CheckBox_CFG_Enrichment_Petrol", "Label_CFG_Enrichment_Petrol"},
                          Editor_Row("Enrichment_Petrol_RPM"), Editor_Row("Enrichment_Petrol_mls")};
                g.Height = 116;
                groups.push_back(g);
            }
            break;
        }
        case 21: {
            caption = "Press_Diff";
            // The pressure groups depend on their labels being enabled, while the influence group
            // is always added, so this pop-up is never empty.
            if (Enabled("Label_CFG_PG_Pressure"))
                groups.push_back({.Caption_Key = "GroupBox_CFG_SwitchPG", .Source_Box = "GroupBox_CFG_SwitchPG",
                                  .Rows = {Editor_Row("PG_Pressure")}, .Height = 54});
            if (Enabled("Label_CFG_GP_Pressure")) {
                Group_Spec g{.Caption_Key = "GroupBox_CFG_SwitchGP", .Source_Box = "GroupBox_CFG_SwitchGP",
                             .Rows = {Editor_Row("GP_Pressure")}, .Height = 54};
                if (Enabled("Label_CFG_GP_Pressure_High")) {
                    g.Rows.push_back(Editor_Row("GP_Pressure_High"));
                    g.Height = 85;
                }
                groups.push_back(g);
            }
            groups.push_back(influence("Influence_DifferentPressure", "Support_DifferentPressure", "Infl_DiffPress_S",
                                       "Infl_DiffPress_B", "Supp_DiffPress"));
            break;
        }
        case 22: {
            caption = "Temp_Gas";
            if (Enabled("CheckBox_CFG_PG_Preheating")) {
                Group_Spec g{.Caption_Key = "GroupBox_CFG_SwitchPG", .Source_Box = "GroupBox_CFG_SwitchPG"};
                std::vector<std::string> row = {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating"};
                // The temperature editor is borrowed only while it is enabled; otherwise the row
                // is just the check box and its label.
                if (Enabled("Edit_CFG_PG_Preheating")) {
                    row.push_back("Edit_CFG_PG_Preheating");
                    row.push_back("UpDown_CFG_PG_Preheating");
                }
                g.Rows = {row};
                g.Height = Height("Label_CFG_PG_Preheating") + 30;
                // The group's height follows this label, so a tall one would leave the edit box at
                // the top of the row without the centring.
                g.Centre_On = "Label_CFG_PG_Preheating";
                groups.push_back(g);
            }
            if (Enabled("CheckBox_CFG_Inject_Auto")) {
                Group_Spec g{.Caption_Key = "GroupBox_CFG_Injection", .Source_Box = "GroupBox_CFG_Injection"};
                g.Rows = {{"CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto"}};
                g.Height = Height("Label_CFG_Inject_Auto") + 30;
                g.Centre_On = "Label_CFG_Inject_Auto";
                groups.push_back(g);
            }
            groups.push_back(influence("Influence_TempGas", "Support_TempGas", "Infl_TempGas_S", "Infl_TempGas_B",
                                       "Supp_TempGas"));
            break;
        }
        case 23: {
            caption = "Temp_Vap";
            // Each entry pairs the label whose enabled state decides with the group to add. If all
            // three are disabled, the plan keeps its caption but has no groups, and its panel is
            // 120 by 20.
            const std::pair<const char*, Group_Spec> rows[] = {
                {"Label_CFG_PG_Temper", {.Caption_Key = "GroupBox_CFG_SwitchPG", .Source_Box = "GroupBox_CFG_SwitchPG",
                                         .Rows = {Editor_Row("PG_Temper")}, .Height = 54}},
                {"Label_CFG_GP_TempVap", {.Caption_Key = "GroupBox_CFG_SwitchGP", .Source_Box = "GroupBox_CFG_SwitchGP",
                                          .Rows = {Editor_Row("GP_TempVap")}, .Height = 54}},
                {"Label_CFG_SaveMap_TempVap", {.Caption_Key = "GroupBox_CFG_Save_Map", .Source_Box = "GroupBox_CFG_Save_Map",
                                               .Rows = {Editor_Row("SaveMap_TempVap")}, .Height = 54}},
            };
            for (const auto& [when, g] : rows)
                if (Enabled(when))
                    groups.push_back(g);
            break;
        }
        case 24: {
            caption = "Power";
            // The source box is left empty because the width is not the plain box width: it is set
            // below to the box plus 10, and the common width loop skips empty names.
            Group_Spec g{.Caption_Key = "GroupBox_CFG_Influence", .Source_Box = "", .How = Shift::Centre};
            g.Caption_Row = {"Label_CFG_Support2"};
            std::vector<std::string> support = Editor_Row("Supp_Lambda");
            support.insert(support.begin() + 1, "Label_CFG_Supp_Lambda_Dim");
            g.Rows = {Editor_Row("Infl_Lambda"), support};
            g.Height = Height("Label_CFG_Support2") + 61;
            groups.push_back(g);
            w = std::max(w, Width("GroupBox_CFG_Infl_Supp2") + 10);
            break;
        }
        case 26: {
            caption = "Press_Coll";
            Group_Spec g{.Caption_Key = "GroupBox_CFG_Influence", .Source_Box = "GroupBox_CFG_Influence", .How = Shift::Centre};
            g.Caption_Row = {"Label_CFG_InflCollPress_Small", "Label_CFG_InflCollPress_Big", "Label_CFG_Infl_Support"};
            std::vector<std::string> support = Editor_Row("Support_CollectorPressure");
            support.insert(support.begin() + 1, "Label_CFG_Support_CollectorPressure_Dim");
            // The three captions share one row above the small, big and support editors, whose
            // three rows exceed the height by formula and are fitted by Lay_Out.
            g.Rows = {Editor_Row("Influence_CollectorPressure"), Editor_Row("Influence_CollectorPressure_Big"), support};
            g.Height = Height("Label_CFG_Infl_Support") + 61;
            groups.push_back(g);
            break;
        }
        default: return;
        }
        plan_.Caption_Key = caption;
        // The width must be settled over all groups before the first is laid out, because every
        // horizontal shift is computed from it and the groups are to be equally wide.
        for (const Group_Spec& g : groups)
            if (!g.Source_Box.empty())
                w = std::max(w, Width(g.Source_Box));
        int height = 0;
        for (const Group_Spec& g : groups) {
            Lay_Out(g, w);
            // Uses the height after Lay_Out has grown the group. Groups of 54 and 85 add up to 61
            // + 92, which with the 20 gives a panel height of 173.
            height += plan_.Groups.back().Rect.height() + 7;
        }
        plan_.Panel = QSize(w + 20, height + 20);
    }

    // Places the page's whole influence box on top and, if the correction is enabled, a created
    // group with its controls below.
    void Gas_Correction()
    {
        plan_.Caption_Key = "Mini_CFG_Gas_Correction_Hint";
        const std::string influence = order_17_ ? "GroupBox_CFG_Infl_Supp2" : "GroupBox_CFG_Influence";
        const QRect box = Info(influence).Geometry;
        const bool correction = Enabled("CheckBox_CFG_Inject_Corr");
        int w = std::max(100, box.width());
        if (correction)
            w = std::max(w, Width("GroupBox_CFG_Injection"));
        // The box is centred when the correction group is wider: at a width of 300, a box of 260
        // starts at x 30.
        Borrow(influence, QPoint(10 + (w - box.width()) / 2, 10), -1);
        int height = box.height() + 20;
        if (correction) {
            Group_Spec g{.Caption_Key = "GroupBox_CFG_Injection", .Source_Box = "GroupBox_CFG_Injection"};
            g.Rows = {{"CheckBox_CFG_Inject_Corr", "Label_CFG_Inject_Corr"},
                      {"Label_CFG_Inject_Corr_Count", "Edit_CFG_Inject_Corr_Count", "UpDown_CFG_Inject_Corr_Count",
                       "Label_CFG_Inject_Corr_Factor", "Edit_CFG_Inject_Corr_Factor", "UpDown_CFG_Inject_Corr_Factor"}};
            g.Height = Height("Label_CFG_Inject_Corr_Count") + 61;
            Lay_Out(g, w);
            QRect& r = plan_.Groups.back().Rect;
            // New_Group counts created groups only and so puts this one at the top, over the
            // borrowed box. moveTop shifts it below without changing the height Lay_Out has
            // fitted.
            r.moveTop(10 + box.height() + 7);
            // A box of 200 and a group of 92 give 326: the group then ends at 309, leaving the
            // same 17 pixels beneath it as in the composite pop-ups.
            height = box.height() + r.height() + 7 + 27;
        }
        plan_.Panel = QSize(w + 20, height);
    }

    void RPM_Map()
    {
        plan_.Caption_Key = "Mini_CFG_RPM_Tab";
        // Of the plans built here, just this one sets the flag.
        plan_.Start_RPM_Tail = true;
        const QRect depend = Info("Panel_CFG_Depend").Geometry;
        const QRect clear = Info("Button_CFG_Infl_Clear").Geometry;
        Borrow("Panel_CFG_Depend", QPoint(10, 10), -1);
        // The side column starts 5 pixels to the right of the map panel, which itself starts at
        // 10.
        const int left = 10 + depend.width() + 5;
        Borrow("Button_CFG_Infl_Clear", QPoint(left, 10), -1);
        // The column beside the map is as wide as its widest control (the range label is wider
        // than the Clear button).
        int column = clear.width();
        int next = 10 + clear.height() + 7;
        // Stacked under the Clear button with gaps of 7; a missing control leaves no gap, because
        // the position advances only for those that exist.
        for (const char* c : {"Button_CFG_Infl_Default", "Edit_CFG_Depend", "Label_CFG_Depend"}) {
            const MiniCFG_Control_Info i = Info(c);
            if (!i.Exists)
                continue;
            Borrow(c, QPoint(left, next), -1);
            column = std::max(column, i.Geometry.width());
            next += i.Geometry.height() + 7;
        }
        for (const char* grid : {"Cols", "Rows"}) {
            const std::string label = std::string("Label_CFG_Grid_RPM_") + grid;
            const std::string edit = std::string("Edit_CFG_Grid_RPM_") + grid;
            const std::string updown = std::string("UpDown_CFG_Grid_RPM_") + grid;
            const MiniCFG_Control_Info l = Info(label);
            const MiniCFG_Control_Info e = Info(edit);
            // The pair is left out only when both its label and its edit box are missing. With the
            // label alone missing, the edit box moves to the column's left edge.
            if (!l.Exists && !e.Exists)
                continue;
            const int box_left = left + (l.Exists ? l.Geometry.width() + 5 : 0);
            Borrow(label, QPoint(left, next), -1);
            Borrow(edit, QPoint(box_left, next), -1);
            Borrow(updown, QPoint(box_left + e.Geometry.width(), next), -1);
            const MiniCFG_Control_Info u = Info(updown);
            // Measured from the column's left edge: a label of 60, the gap of 5, an edit box of 40
            // and an up-down of 16 make 121.
            column = std::max(column, box_left + e.Geometry.width() + (u.Exists ? u.Geometry.width() : 0) - left);
            next += std::max(l.Geometry.height(), e.Geometry.height()) + 7;
        }
        // The width adds the left margin of 10, the gap of 5 and a right margin of 10 to the map
        // and the column.
        plan_.Panel = QSize(depend.width() + column + 25, depend.height());
    }

    int type_;
    bool order_17_;
    const MiniCFG_Lookup& page_;
    MiniCFG_Plan plan_;
};

} // namespace

MiniCFG_Plan Plan_MiniCFG(int type, bool order_17, const MiniCFG_Lookup& page)
{
    // The planner lives for this one expression and the plan is returned by value, so the lookup
    // is not needed afterwards.
    return Planner(type, order_17, page).Run();
}

MiniCFG_Help_Area MiniCFG_Help_Layout(int type, QSize panel, int check_box_width)
{
    MiniCFG_Help_Area a;
    if (type != 28) {
        // The help box starts inside the panel's lower margin of 10. For a panel of 320 by 140 it
        // runs from 130 to 210, the check box from 212 to 232, and the panel becomes 235 high.
        a.Box = QRect(10, panel.height() - 10, panel.width() - 20, 80);
        // These coordinates are relative to the help box, not to the panel: a box 300 wide holds a
        // label of 290 by 65.
        a.Help_Label = QRect(5, 10, a.Box.width() - 10, a.Box.height() - 15);
        a.Check_Box = QRect(a.Box.x(), a.Box.y() + a.Box.height() + 2, check_box_width, 20);
        a.Panel = QSize(panel.width(), panel.height() + 95);
    } else {
        // The RPM map has no help text; its check box sits 12 pixels below the given panel height,
        // so a height of 300 becomes 332.
        a.Help_Box = false;
        a.Check_Box = QRect(0, panel.height() + 12, check_box_width, 20);
        // The panel ends with the check box: 30 more would cut its last 2 pixels off.
        a.Panel = QSize(panel.width(), a.Check_Box.bottom() + 1);
    }
    // Placed from the check box's final rectangle, so it follows the box in both layouts.
    a.Label = QRect(a.Check_Box.x() + a.Check_Box.width() + (type != 28 ? 5 : 4), a.Check_Box.y(), panel.width(), 20);
    return a;
}

// ---- While open ----

void MiniCFG_Show_Engine_Speed(int32_t rpm)
{
    const State& s = state();
    // Other types, or a closed pop-up, return before anything is touched, so a stream of speed
    // readings does not cause needless page updates.
    if (!s.MiniCFG_Open_Flag || (s.MiniCFG_Type != 4 && s.MiniCFG_Type != 19))
        return;
    Ctl("Edit_CFG_RPM_Source").Text = std::to_string(rpm);
    Controls_Changed();
}

} // namespace configuration
