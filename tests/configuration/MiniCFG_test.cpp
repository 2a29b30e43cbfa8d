// The configuration help pop-up: which type a request shows, where the pop-up goes, and above all
// that it gives every borrowed page control back exactly as it found it, whatever happened while it
// was open. The program runs as at start-up (all windows, offscreen, no controller).
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/MiniCFG_Layout.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "link/List_Letters.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/Program_State.h"
#include "link/Link_Events.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/widgets/Hint_Switch.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QContextMenuEvent>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

using namespace configuration;

namespace {

// ---- Rules without a window ----

TEST(MiniCFG_Types, Request_Resolves_By_Option_Order_And_Map)
{
    const struct {
        int asked;
        bool order_17;
        bool map;
        int shown;
    } cases[] = {
        {26, false, false, 26}, {26, false, true, 26},  // the 16-group order's twelfth entry is group 13
        {26, true, false, 14},  {26, true, true, 0},    // the 17-group order's is group 14, or the map
        {24, false, false, 0},  {24, true, false, 24}, {24, true, true, 24},
        {1, false, false, 1},   {19, true, true, 19},  {25, false, false, 25}, {28, true, true, 28},
        {0, true, false, 0},    {29, true, false, 0},  {255, false, false, 0}, {-1, false, false, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniCFG_Resolve_Type(c.asked, c.order_17, c.map), c.shown)
            << c.asked << (c.order_17 ? " order 17" : " order 16") << (c.map ? " map" : "");
}

TEST(MiniCFG_Types, Openers_Ask_For_Their_Types)
{
    // The engine speed: 19 -> 20 -> 28 -> 19 with the map, 19 <-> 20 without.
    const struct {
        int last;
        bool map;
        int next;
    } rpm[] = {{0, false, 19}, {19, false, 20}, {20, false, 19}, {28, false, 19}, {5, false, 19},
               {0, true, 19},  {19, true, 20},  {20, true, 28},  {28, true, 19},  {5, true, 19}};
    for (const auto& c : rpm)
        EXPECT_EQ(MiniCFG_RPM_Opener_Type(c.last, c.map), c.next) << c.last << (c.map ? " map" : "");
    // The work-mode panel by work state.
    const std::pair<int, int> work[] = {{1, 5}, {2, 1}, {4, 27}, {0, 0}, {3, 0}};
    for (const auto& [state, type] : work)
        EXPECT_EQ(MiniCFG_Work_Mode_Type(state), type) << state;
    // Floating value windows by slot; the RPM window alternates 19 and 20.
    const int ico[] = {0, 19, 5, 27, 23, 22, 0, 0, 26, 21, 24, 10, 0};
    for (int slot = 0; slot <= 12; ++slot)
        EXPECT_EQ(MiniCFG_ICO_Type(slot, 0), ico[slot]) << slot;
    EXPECT_EQ(MiniCFG_ICO_Type(1, 19), 20);
    EXPECT_EQ(MiniCFG_ICO_Type(1, 20), 19);
}

TEST(MiniCFG_Placement, Kept_Above_The_Main_Windows_Bottom_And_Inside_Its_Right_Edge)
{
    const QRect main(100, 50, 800, 600);  // bottom edge at 650, right edge at 900
    const struct {
        QRect popup;
        QPoint at;
    } cases[] = {
        {QRect(200, 100, 300, 400), QPoint(200, 100)},  // inside: stays
        {QRect(200, 208, 300, 400), QPoint(200, 208)},  // its bottom just at 650 - 42
        {QRect(200, 209, 300, 400), QPoint(200, 208)},  // one pixel lower: moved up to end at 608
        {QRect(200, 500, 300, 400), QPoint(200, 208)},
        {QRect(600, 100, 300, 400), QPoint(600, 100)},  // its right edge just at 900
        {QRect(601, 100, 300, 400), QPoint(350, 100)},  // beyond: centred, 100 + (800 - 300) / 2
        {QRect(700, 400, 301, 500), QPoint(349, 108)},  // both; odd difference rounds down
    };
    for (const auto& c : cases)
        EXPECT_EQ(MiniCFG_Placement(c.popup, main), c.at) << c.popup.x() << "," << c.popup.y();
    // Taller or wider than the room beside the main window: it stops at the screen's edges.
    const QRect screen(0, 0, 1366, 768);
    EXPECT_EQ(MiniCFG_Placement(QRect(200, 100, 300, 700), main, screen), QPoint(200, 0));
    EXPECT_EQ(MiniCFG_Placement(QRect(600, 100, 1100, 300), main, screen), QPoint(0, 100));
    EXPECT_EQ(MiniCFG_Placement(QRect(200, 209, 300, 400), main, screen), QPoint(200, 208));
}

TEST(MiniCFG_Layout_Rules, Help_Area_Below_The_Controls)
{
    // Under the borrowed controls: the help box 10 px into the panel's last 10, the check box 2 px
    // below it, its label 5 px to the right; the panel grows by 95.
    MiniCFG_Help_Area a = MiniCFG_Help_Layout(19, QSize(500, 300), 17);
    EXPECT_TRUE(a.Help_Box);
    EXPECT_EQ(a.Box, QRect(10, 290, 480, 80));
    EXPECT_EQ(a.Help_Label, QRect(5, 10, 470, 65));
    EXPECT_EQ(a.Check_Box, QRect(10, 372, 17, 20));
    EXPECT_EQ(a.Label, QRect(32, 372, 500, 20));
    EXPECT_EQ(a.Panel, QSize(500, 395));
    // The map has no help box: the check box 12 px below the panel, the label 4 px right of it;
    // the panel ends with the 20 px high box.
    a = MiniCFG_Help_Layout(28, QSize(600, 200), 17);
    EXPECT_FALSE(a.Help_Box);
    EXPECT_EQ(a.Check_Box, QRect(0, 212, 17, 20));
    EXPECT_EQ(a.Label, QRect(21, 212, 600, 20));
    EXPECT_EQ(a.Panel, QSize(600, 232));
}

TEST(MiniCFG_Layout_Rules, Map_Column_As_Wide_As_Its_Widest_Control)
{
    // A 600 x 300 map; beside it, 5 px to its right, the Clear button, then each 7 px below the
    // last: Default, the edit box, the range label, the column and row counts (label, box 5 px to
    // its right, up-down right after the box). The panel is the map, the column and 25 px wide.
    struct Case {
        int Clear, Range_Label, Count_Label;
        int Panel_Width;
    } cases[] = {
        {100, 150, 60, 600 + 150 + 25},          // the range label
        {100, 90, 40, 600 + 40 + 5 + 40 + 18 + 25},  // a count row
        {130, 90, 40, 600 + 130 + 25},           // the Clear button
    };
    for (const Case& c : cases) {
        const std::map<std::string, QSize> sizes = {
            {"Panel_CFG_Depend", {600, 300}},        {"Button_CFG_Infl_Clear", {c.Clear, 22}},
            {"Button_CFG_Infl_Default", {100, 22}},  {"Edit_CFG_Depend", {70, 22}},
            {"Label_CFG_Depend", {c.Range_Label, 22}}, {"Label_CFG_Grid_RPM_Cols", {c.Count_Label, 21}},
            {"Edit_CFG_Grid_RPM_Cols", {40, 21}},    {"UpDown_CFG_Grid_RPM_Cols", {18, 21}},
            {"Label_CFG_Grid_RPM_Rows", {c.Count_Label, 21}}, {"Edit_CFG_Grid_RPM_Rows", {40, 21}},
            {"UpDown_CFG_Grid_RPM_Rows", {18, 21}},
        };
        const MiniCFG_Plan p = Plan_MiniCFG(28, true, [&](const std::string& name) {
            MiniCFG_Control_Info i;
            i.Exists = sizes.count(name) > 0;
            if (i.Exists)
                i.Geometry = QRect(QPoint(3, 4), sizes.at(name));
            return i;
        });
        EXPECT_EQ(p.Panel, QSize(c.Panel_Width, 300)) << c.Range_Label;
        std::map<std::string, QPoint> at;
        for (const MiniCFG_Borrow& b : p.Borrows)
            at[b.Control] = b.At;
        EXPECT_EQ(at["Panel_CFG_Depend"], QPoint(10, 10));
        EXPECT_EQ(at["Button_CFG_Infl_Clear"], QPoint(615, 10));
        EXPECT_EQ(at["Button_CFG_Infl_Default"], QPoint(615, 39));
        EXPECT_EQ(at["Edit_CFG_Depend"], QPoint(615, 68));
        EXPECT_EQ(at["Label_CFG_Depend"], QPoint(615, 97));
        EXPECT_EQ(at["Edit_CFG_Grid_RPM_Cols"], QPoint(615 + c.Count_Label + 5, 126));
        EXPECT_EQ(at["UpDown_CFG_Grid_RPM_Rows"], QPoint(615 + c.Count_Label + 5 + 40, 154));
        // Every control of the column ends at least 10 px inside the panel's right edge.
        for (const auto& [name, size] : sizes)
            EXPECT_LE(at[name].x() + size.width(), p.Panel.width() - 10) << name;
    }
}

// A page of made-up controls: every control a row of its own, as the page stacks them.
MiniCFG_Control_Info Fake_Control(const std::string& name, const std::set<std::string>& disabled, int row,
                                  int source_width = 480)
{
    MiniCFG_Control_Info i;
    i.Exists = true;
    i.Enabled = !disabled.count(name);
    i.Source_Width = source_width;
    if (name.rfind("GroupBox_", 0) == 0)
        i.Geometry = QRect(0, 0, name == "GroupBox_CFG_Infl_Supp2" ? 460 : 480, 300);
    else if (name.rfind("Label_", 0) == 0)
        i.Geometry = QRect(10, row, 280, 21);
    else if (name.rfind("Edit_", 0) == 0)
        i.Geometry = QRect(296, row, 90, 21);
    else
        i.Geometry = QRect(388, row, 18, 21);
    return i;
}

TEST(MiniCFG_Layout_Rules, Composite_Groups_Stack_With_Their_Rows_Shifts_And_Heights)
{
    // Type 20 with every group: four groups of width W = 480 (the widest source box), 7 px apart.
    std::map<std::string, int> rows;  // the page row of each control: one per editor
    auto page = [&](const std::string& name) {
        std::string editor = name.substr(name.find("_CFG_") + 5);
        if (!rows.count(editor))
            rows[editor] = 22 + 24 * static_cast<int>(rows.size());
        return Fake_Control(name, {}, rows[editor]);
    };
    MiniCFG_Plan p = Plan_MiniCFG(20, true, page);
    ASSERT_EQ(p.Groups.size(), 4u);
    EXPECT_EQ(p.Caption_Key, "CFG_RPM_Source_Hint");
    EXPECT_EQ(p.Groups[0].Caption_Key, "GroupBox_CFG_SwitchPG");
    EXPECT_EQ(p.Groups[0].Rect, QRect(10, 10, 480, 21 + 30));  // label height + 30
    EXPECT_EQ(p.Groups[1].Caption_Key, "GroupBox_CFG_SwitchGP_RPM");
    EXPECT_EQ(p.Groups[1].Rect, QRect(10, 10 + 51 + 7, 480, 147));  // with the idle row
    EXPECT_EQ(p.Groups[2].Caption_Key, "GroupBox_CFG_Save_Map");
    EXPECT_EQ(p.Groups[3].Caption_Key, "GroupBox_CFG_Petrol_Inject_Type");
    EXPECT_EQ(p.Groups[3].Rect.top(), p.Groups[2].Rect.bottom() + 1 + 7);
    int height = 0;
    for (const MiniCFG_Group_Plan& g : p.Groups)
        height += g.Rect.height() + 7;
    EXPECT_EQ(p.Panel, QSize(500, height + 20));
    // Rows at 20, 51, 82, 113 inside the RPM switching group, each control at its page left.
    std::map<std::string, QPoint> at;
    for (const MiniCFG_Borrow& b : p.Borrows)
        at[b.Control] = b.At;
    EXPECT_EQ(at["Label_CFG_PG_RPM"], QPoint(10, 20));
    EXPECT_EQ(at["UpDown_CFG_PG_RPM"], QPoint(388, 20));
    EXPECT_EQ(at["CheckBox_CFG_GP_RPM_Temp"].y(), 20);
    EXPECT_EQ(at["Edit_CFG_GP_RPM_Petrol"], QPoint(296, 51));
    EXPECT_EQ(at["Edit_CFG_GP_RPM_Gas"], QPoint(296, 82));
    EXPECT_EQ(at["Edit_CFG_GP_RPM_Petrol_Idle"].y(), 113);
    // The largest type: 29 controls in 4 groups.
    EXPECT_EQ(p.Borrows.size(), 29u);

    // Without the optional editors only the speed switch-over shows; W is at least 100.
    rows.clear();
    auto poor = [&](const std::string& name) {
        MiniCFG_Control_Info i = page(name);
        i.Enabled = false;
        i.Geometry.setWidth(std::min(i.Geometry.width(), 60));
        return i;
    };
    p = Plan_MiniCFG(20, false, poor);
    ASSERT_EQ(p.Groups.size(), 1u);
    EXPECT_EQ(p.Groups[0].Rect.width(), 100);
    // The switch-over group's controls keep their distance to its right edge: W - 480.
    for (const MiniCFG_Borrow& b : p.Borrows)
        EXPECT_EQ(b.At.x(), Fake_Control(b.Control, {}, 0).Geometry.x() + 100 - 480) << b.Control;

    // Type 24: W is the second influence box's width + 10; its controls are centred in it.
    rows.clear();
    p = Plan_MiniCFG(24, true, page);
    ASSERT_EQ(p.Groups.size(), 1u);
    EXPECT_EQ(p.Groups[0].Rect.width(), 470);
    for (const MiniCFG_Borrow& b : p.Borrows)
        EXPECT_EQ(b.At.x(), Fake_Control(b.Control, {}, 0).Geometry.x() + (470 - 480) / 2) << b.Control;
}

// ---- The pop-up in the program ----


// What the pop-up may change of a control and must give back.
struct Control_Snapshot {
    QWidget* Parent = nullptr;
    QRect Geometry;
    bool Hidden = false;
    bool Hint = true;
    QString Tool_Tip;
    bool operator==(const Control_Snapshot&) const = default;
};

class MiniCFG : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        dir.Write(Exe_Base() + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n");
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        page = test_support::Configuration_Page();
        popup = test_support::MiniCFG_Window();
        ASSERT_TRUE(page && popup);
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    // The controller as identification leaves it: a newer one with every option, or an older one
    // with few (the basic feature set and the 16-group order).
    void Identify(int32_t firmware)
    {
        comm::state().Firmware_Version = firmware;
        comm::Apply_Capabilities();
        Controls_Changed();
    }

    std::map<QWidget*, Control_Snapshot> Snapshot() const
    {
        std::map<QWidget*, Control_Snapshot> s;
        for (QWidget* w : test_support::Main_Window()->findChildren<QWidget*>()) {
            // The parts a spin box or combo box lays out inside itself are Qt's, not the page's.
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_"))
                continue;
            s[w] = {w->parentWidget(), w->geometry(), w->isHidden(), widgets::Show_Hint_Of(w), w->toolTip()};
        }
        return s;
    }
    void Expect_Same(const std::map<QWidget*, Control_Snapshot>& before) const
    {
        const auto after = Snapshot();
        EXPECT_EQ(after.size(), before.size());
        for (const auto& [w, b] : before) {
            const auto it = after.find(w);
            if (it == after.end()) {
                ADD_FAILURE() << "gone: " << w->objectName().toStdString();
                continue;
            }
            const Control_Snapshot& a = it->second;
            EXPECT_TRUE(a == b) << w->objectName().toStdString() << " parent "
                                << (a.Parent ? a.Parent->objectName().toStdString() : "-") << " at " << a.Geometry.x()
                                << "," << a.Geometry.y() << " hidden " << a.Hidden << " hint " << a.Hint;
        }
    }
    // A page control, wherever it is now.
    QWidget* Control(const char* name) const
    {
        QWidget* w = page->Control(name);
        return w ? w : page->findChild<QWidget*>(name);
    }

    TabSheet_Configuration* page = nullptr;
    TForm_MiniCFG* popup = nullptr;
};

// The controls whose enabled state decides what a composite type borrows.
const char* const Condition_Controls[] = {
    "Label_CFG_RPM_Sensitiv", "Label_CFG_RPM_AutoFilter", "Label_CFG_RPM_Prescaler", "Label_CFG_RPM_Virtual",
    "Button_CFG_RPM_Scaler", "CheckBox_CFG_GP_RPM_Temp", "CheckBox_CFG_GP_RPM_Petrol_Idle", "Label_CFG_SaveMap_RPM",
    "CheckBox_CFG_Enrichment_Petrol", "Label_CFG_PG_Pressure", "Label_CFG_GP_Pressure", "Label_CFG_GP_Pressure_High",
    "CheckBox_CFG_PG_Preheating", "Edit_CFG_PG_Preheating", "CheckBox_CFG_Inject_Auto", "Label_CFG_PG_Temper",
    "Label_CFG_GP_TempVap", "Label_CFG_SaveMap_TempVap", "CheckBox_CFG_Inject_Corr",
};

// Every type opened, another type opened over it, the deciding enabled states flipped, closed: every
// control of the main window is back at its parent, place, visibility and tool-tip state.
TEST_F(MiniCFG, Every_Type_Gives_Back_Exactly_What_It_Borrowed)
{
    for (const int32_t firmware : {459, 220}) {
        SCOPED_TRACE(firmware);
        Identify(firmware);
        const bool order_17 = cfg_options().Count == 17;
        EXPECT_EQ(order_17, firmware == 459);
        const bool map = calibration::state().RPM_Map_Enabled != 0;
        const auto before = Snapshot();
        for (int type = 1; type <= 28; ++type) {
            SCOPED_TRACE(type);
            const int shown = MiniCFG_Resolve_Type(type, order_17, map);
            Show_MiniCFG(popup, type);
            EXPECT_EQ(popup->Is_Open(), shown != 0);
            EXPECT_EQ(state().MiniCFG_Open_Flag, shown != 0);
            if (shown) {
                EXPECT_EQ(state().MiniCFG_Type, shown);
                EXPECT_TRUE(popup->isVisible());
                for (QWidget* w : popup->Borrowed_Controls()) {
                    EXPECT_TRUE(popup->isAncestorOf(w)) << w->objectName().toStdString();
                    EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();
                    EXPECT_FALSE(widgets::Show_Hint_Of(w)) << w->objectName().toStdString();
                }
                // Every type but the port settings (not on the Settings page yet) borrows.
                if (shown != 25) {
                    EXPECT_GT(popup->MiniCFG_Box_Count(), 0);
                }
                // Under the 17-group order no borrowed editor asks for a letter the newer
                // protocol cannot write.
                if (order_17)
                    for (QWidget* w : popup->Borrowed_Controls()) {
                        const std::string n = w->objectName().toStdString();
                        if (n.rfind("UpDown_CFG_", 0) != 0)
                            continue;
                        const Editor_Desc* e = Find_Editor(n.substr(11));
                        if (e && e->Letter) {
                            EXPECT_TRUE(comm::Has_List_Builder(e->Letter)) << n;
                        }
                    }
            }
            // Another type over it: the first goes back completely before the second is laid out.
            const int other = type % 28 + 1;
            Show_MiniCFG(popup, other);
            // What decides the composite types changes while the pop-up is open.
            for (const char* c : Condition_Controls)
                Ctl(c).Enabled = !Ctl(c).Enabled;
            Controls_Changed();
            popup->close();
            EXPECT_FALSE(popup->Is_Open());
            EXPECT_EQ(state().MiniCFG_Open_Flag, 0);
            EXPECT_EQ(popup->MiniCFG_Box_Count(), 0);
            EXPECT_EQ(popup->MiniCFG_Group_Count(), 0);
            for (const char* c : Condition_Controls)
                Ctl(c).Enabled = !Ctl(c).Enabled;
            Controls_Changed();
            Expect_Same(before);
        }
    }
}

TEST_F(MiniCFG, Nothing_Opens_For_A_Bad_Or_Unoffered_Type)
{
    Identify(220);  // 16-group order
    Show_MiniCFG(popup, 19);
    ASSERT_TRUE(popup->Is_Open());
    for (int type : {0, 29, 255, -3, 24}) {
        SCOPED_TRACE(type);
        Show_MiniCFG(popup, type);
        EXPECT_FALSE(popup->Is_Open());
        EXPECT_FALSE(popup->isVisible());
        // The type last shown still steers the engine-speed opener.
        EXPECT_EQ(state().MiniCFG_Type, 19);
    }
    // A type-26 request that opens nothing leaves 0.
    Identify(459);
    ASSERT_TRUE(calibration::state().RPM_Map_Enabled);
    Show_MiniCFG(popup, 26);
    EXPECT_FALSE(popup->Is_Open());
    EXPECT_EQ(state().MiniCFG_Type, 0);
    calibration::state().RPM_Map_Enabled = 0;
    Show_MiniCFG(popup, 26);
    EXPECT_TRUE(popup->Is_Open());
    EXPECT_EQ(state().MiniCFG_Type, 14);
    EXPECT_EQ(popup->Borrowed_Controls().at(0)->objectName(), "GroupBox_CFG_CollPress");
}

TEST_F(MiniCFG, Engine_Speed_Opener_Steps_Through_Its_Types)
{
    Identify(459);
    for (const bool map : {true, false}) {
        SCOPED_TRACE(map);
        calibration::state().RPM_Map_Enabled = map;
        state().MiniCFG_Type = 0;
        const std::vector<int> expected = map ? std::vector<int>{19, 20, 28, 19} : std::vector<int>{19, 20, 19, 20};
        for (int want : expected) {
            Show_MiniCFG(popup, MiniCFG_RPM_Opener_Type(state().MiniCFG_Type, calibration::state().RPM_Map_Enabled));
            EXPECT_EQ(state().MiniCFG_Type, want);
            EXPECT_TRUE(popup->Is_Open());
            // The map follows the operating point while it shows.
            if (want == 28) {
                EXPECT_TRUE(Timer_CFG_RPM_Tail().isActive());
            }
        }
        popup->close();
    }
}

TEST_F(MiniCFG, Type_Nineteen_Shows_The_Rpm_Source_Editors_And_The_Live_Speed)
{
    Identify(459);
    Show_MiniCFG(popup, 19);
    ASSERT_TRUE(popup->Is_Open());
    // One group, rows from 20 down by 31, the live speed box on the first.
    ASSERT_EQ(popup->MiniCFG_Group_Count(), 1);
    auto* speed = qobject_cast<QLineEdit*>(Control("Edit_CFG_RPM_Source"));
    ASSERT_TRUE(speed);
    EXPECT_EQ(speed->parentWidget()->parentWidget(), popup->Panel_MiniCFG);
    EXPECT_EQ(speed->y(), 20);
    EXPECT_EQ(Control("Edit_CFG_RPM_Sensitiv")->y(), 51);
    EXPECT_EQ(popup->windowTitle().toStdString(), "R.P.M.");
    // Each live reply's engine speed goes into the borrowed box, only for the RPM source types.
    MiniCFG_Show_Engine_Speed(812);
    EXPECT_EQ(speed->text(), "812");
    Show_MiniCFG(popup, 20);
    MiniCFG_Show_Engine_Speed(1500);
    EXPECT_EQ(speed->text(), "812");
    Show_MiniCFG(popup, 4);
    MiniCFG_Show_Engine_Speed(1500);
    EXPECT_EQ(speed->text(), "1500");
    popup->close();
    MiniCFG_Show_Engine_Speed(900);
    EXPECT_EQ(speed->text(), "1500");
}

TEST_F(MiniCFG, Single_Box_Sizes_The_Popup_And_Sits_Above_The_Main_Windows_Bottom)
{
    // First over the main window's centre, its bottom kept 42 px above the main window's.
    Show_MiniCFG(popup, 9);
    const QRect main = test_support::Main_Window()->frameGeometry();
    const QRect frame = popup->frameGeometry();
    EXPECT_EQ(frame.x(), main.x() + (main.width() - frame.width()) / 2);
    EXPECT_LE(frame.y() + frame.height(), main.y() + main.height() - 42);
    QWidget* box = Control("GroupBox_CFG_SwitchPG");
    ASSERT_TRUE(box);
    Show_MiniCFG(popup, 1);
    EXPECT_EQ(box->parentWidget(), popup->Panel_MiniCFG);
    EXPECT_EQ(box->pos(), QPoint(10, 10));
    // Box + 20 each way, + 95 for the help area.
    EXPECT_EQ(popup->size(), QSize(box->width() + 20, box->height() + 20 + 95));
    EXPECT_EQ(popup->GroupBox_MiniCFG_Help->geometry(), QRect(10, box->height() + 10, box->width(), 80));
    EXPECT_TRUE(popup->CheckBox_MiniCFG->isChecked());
}

TEST_F(MiniCFG, While_Open_Help_Lines_And_Read_Only_Boxes)
{
    Show_MiniCFG(popup, 20);
    // The label's hint goes to both help lines.
    auto* label = qobject_cast<QLabel*>(Control("Label_CFG_PG_RPM"));
    ASSERT_TRUE(label);
    label->setToolTip("Switch-over speed");
    page->Show_Label_Help(label);
    EXPECT_EQ(popup->Label_MiniCFG_Help->text(), "Switch-over speed");
    EXPECT_EQ(page->Label_CFG_Help->text(), "Switch-over speed");
    // A click on a read-only box leaves the focus where it is while the pop-up is open, and
    // takes it to the page otherwise.
    auto* edit = qobject_cast<QLineEdit*>(Control("Edit_CFG_PG_RPM"));
    ASSERT_TRUE(edit);
    auto click = [&] {
        edit->setFocus();
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(edit, &release);
    };
    click();
    EXPECT_NE(QApplication::focusWidget(), page);
    popup->close();
    test_support::Main_Window()->activateWindow();
    click();
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget(), page);
    }
}

TEST_F(MiniCFG, Closes_By_The_Main_Windows_Activation_Only_While_Its_Box_Is_Checked)
{
    Show_MiniCFG(popup, 23);
    ASSERT_TRUE(popup->Is_Open());
    popup->CheckBox_MiniCFG->setChecked(false);
    test_support::Main_Window()->FormActivate();
    EXPECT_TRUE(popup->Is_Open());
    popup->CheckBox_MiniCFG->setChecked(true);
    QEvent activation(QEvent::ActivationChange);
    QApplication::setActiveWindow(test_support::Main_Window());
    QCoreApplication::sendEvent(test_support::Main_Window(), &activation);
    EXPECT_FALSE(popup->Is_Open());
}

TEST_F(MiniCFG, Closing_Keeps_The_Main_Window_Disabled_When_The_Wizard_Had_It)
{
    // Opened from a floating window while the wizard keeps the main window disabled.
    test_support::Main_Window()->setEnabled(false);
    Show_MiniCFG(popup, 22);
    ASSERT_TRUE(popup->Is_Open());
    popup->close();
    EXPECT_FALSE(test_support::Main_Window()->isEnabled());
    // Opened with the main window enabled, the close leaves it enabled.
    test_support::Main_Window()->setEnabled(true);
    Show_MiniCFG(popup, 22);
    popup->close();
    EXPECT_TRUE(test_support::Main_Window()->isEnabled());
}

TEST_F(MiniCFG, Closes_With_The_Main_Window_And_On_Link_Loss)
{
    const auto before = Snapshot();
    Show_MiniCFG(popup, 21);
    ASSERT_TRUE(popup->Is_Open());
    Q_EMIT comm::link_events().Link_Lost();
    EXPECT_FALSE(popup->Is_Open());
    Expect_Same(before);
    Show_MiniCFG(popup, 7);
    ASSERT_TRUE(popup->Is_Open());
    test_support::Main_Window()->close();
    EXPECT_FALSE(popup->Is_Open());
    EXPECT_EQ(Control("GroupBox_CFG_Injection")->parentWidget(), page->Panel_CFG_Options);
    // The windows go with the pop-up open: everything is back before the page goes.
    test_support::Main_Window()->show();
    Show_MiniCFG(popup, 20);
    ASSERT_TRUE(popup->Is_Open());
}

TEST_F(MiniCFG, Port_Status_Right_Press_Opens_The_Port_Settings)
{
    for (QLabel* target : {test_support::Main_Window()->Label_PortStatus, test_support::Main_Window()->Panel_ConnectStatus_PerCent}) {
        QMouseEvent left(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(target, &left);
        EXPECT_FALSE(popup->Is_Open());
        QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &right);
        EXPECT_TRUE(popup->Is_Open());
        EXPECT_EQ(state().MiniCFG_Type, 25);
        popup->close();
    }
}

// The Oscilloscope page's vaporizer box opens its help on a right press, and only that: the line
// edit's copy menu does not open over it.
TEST_F(MiniCFG, Oscilloscope_Vaporizer_Box_Right_Press_Opens_Its_Help_Alone)
{
    auto* box = test_support::Main_Window()->findChild<QLineEdit*>("Edit_OSC_TempVap");
    ASSERT_TRUE(box);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(box, &right);
    EXPECT_TRUE(popup->Is_Open());
    EXPECT_EQ(state().MiniCFG_Type, 23);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(2, 2), box->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(box, &menu);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    if (QWidget* open = QApplication::activePopupWidget())
        open->close();
    popup->close();
}

// Under a skin the created groups' captions are labels over blank captions twice as long.
TEST_F(MiniCFG, Skinned_Groups_Carry_Their_Caption_On_A_Label)
{
    Identify(459);
    for (const bool skin : {false, true}) {
        SCOPED_TRACE(skin);
        shell::Settings().Skin_On = skin;
        Show_MiniCFG(popup, 23);
        const QList<QGroupBox*> groups = popup->Panel_MiniCFG->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly);
        int created = 0;
        for (QGroupBox* g : groups) {
            if (!g->objectName().startsWith("GroupBox_MiniCFG_") || g == popup->GroupBox_MiniCFG_Help)
                continue;
            ++created;
            auto* label = g->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
            const bool has_label = label && label->objectName().startsWith("Label_MiniCFG_Group_");
            EXPECT_EQ(has_label, skin);
            if (skin && has_label) {
                EXPECT_EQ(label->pos(), QPoint(8, 1));
                EXPECT_EQ(g->title(), QString(label->text().size() * 2, ' '));
                EXPECT_FALSE(label->text().isEmpty());
            }
        }
        EXPECT_EQ(created, popup->MiniCFG_Group_Count());
        EXPECT_GT(created, 0);
        popup->close();
    }
    shell::Settings().Skin_On = 0;
}

} // namespace
