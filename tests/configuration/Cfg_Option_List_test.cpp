// The Configuration page's option list: the two orders, selection by click and by the arrow keys,
// what each selection shows, the row geometry, the skinned rows' pictures, and the help line with
// its label highlight.
#include "Cfg_Test_Fixture.h"

#include "model/Calibration_Run_State.h"
#include "model/Configuration_Services.h"
#include "link/Identification.h"
#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/Program_Pictures.h"
#include "platform/Picture_Loader.h"
#include "tools/configuration/CFG_Page_State.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Temp_Folder.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>

#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace configuration;

namespace {

// What a selection leaves visible: the group boxes, the influence and client-search buttons, and the
// RPM-dependence map.
std::set<std::string> Shown()
{
    const CFG_Option_List& o = cfg_options();
    std::set<std::string> shown;
    for (int n = 1; n <= CFG_Option_Groups; ++n)
        if (o.Box_Shown[static_cast<size_t>(n)])
            shown.insert(CFG_Option_Group(n).Box);
    for (const char* b : {"Button_CFG_Infl_Clear", "Button_CFG_Infl_Default", "Button_CFG_User_Find",
                          "Button_CFG_User_Find_Again", "Button_CFG_User_New", "Button_CFG_User_View", "Edit_CFG_User_Find"})
        if (Ctl(b).Visible)
            shown.insert(b);
    if (o.Map_Shown)
        shown.insert("RPM map");
    return shown;
}

const std::set<std::string> Infl_Buttons = {"Button_CFG_Infl_Clear", "Button_CFG_Infl_Default"};
const std::set<std::string> Search = {"Button_CFG_User_Find", "Button_CFG_User_Find_Again", "Button_CFG_User_New",
                                      "Button_CFG_User_View"};

std::set<std::string> With(std::set<std::string> a, const std::set<std::string>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

std::string Png_Bytes(QColor color, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return data.toStdString();
}

class Cfg_Option_List : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::Settings().Skin_On = 0;
    }
    void TearDown() override
    {
        calibration::state().RPM_Map_Enabled = 0;
        Cfg_Test::TearDown();
    }
    static void Lay_Out(bool extended)
    {
        extended ? Set_CFG_Option_Order_Extended() : Set_CFG_Option_Order_Basic();
        Reset_CFG_Option_List();
        Select_CFG_Option(cfg_options().Order[0]);
    }
};

} // namespace

// One table over (order, map, start group, key or click) giving the current group, its position and
// what shows.
TEST_F(Cfg_Option_List, Keys_And_Clicks_Select_And_Show_The_Group)
{
    const std::set<std::string> influence = With({"GroupBox_CFG_Influence"}, Infl_Buttons);
    const struct Case {
        bool extended;
        bool map;
        int start;
        char key;   // 'U', 'D', another key, or 0 for a click
        int click;  // the group clicked
        int current;
        int position;
        std::set<std::string> shown;
    } cases[] = {
        // Up on the first entry and Down on the last do nothing.
        {false, false, 4, 'U', 0, 4, 1, {"GroupBox_CFG_RPM_Source"}},
        {false, false, 17, 'D', 0, 17, 16, With({"GroupBox_IN_Comments"}, Search)},
        {true, false, 4, 'U', 0, 4, 1, {"GroupBox_CFG_RPM_Source"}},
        {true, false, 17, 'D', 0, 17, 17, With({"GroupBox_IN_Comments"}, Search)},
        // Basic order: 11, 13, 12.
        {false, false, 11, 'D', 0, 13, 12, influence},
        {false, false, 13, 'D', 0, 12, 13, {"RadioGroup_CFG_Check_Sensors"}},
        {false, false, 12, 'U', 0, 13, 12, influence},
        {false, false, 4, 'D', 0, 1, 2, {"GroupBox_CFG_SwitchPG"}},
        {false, false, 16, 'D', 0, 18, 15, With({"GroupBox_IN_User"}, Search)},
        // Extended order: 11, 14, 15, 12.
        {true, false, 11, 'D', 0, 14, 12, With({"GroupBox_CFG_CollPress"}, Infl_Buttons)},
        {true, false, 15, 'D', 0, 12, 14, {"RadioGroup_CFG_Check_Sensors"}},
        // Group 13 is not offered: chosen anyway, its box shows and it counts as the last entry.
        {true, false, 4, 0, 13, 13, 17, influence},
        {true, false, 13, 'U', 0, 18, 16, With({"GroupBox_IN_User"}, Search)},
        {true, false, 13, 'D', 0, 13, 17, influence},
        // The RPM-dependence map stands in group 14's place; any other group hides it.
        {true, true, 4, 0, 14, 14, 12, With({"RPM map"}, Infl_Buttons)},
        {true, true, 11, 'D', 0, 14, 12, With({"RPM map"}, Infl_Buttons)},
        {true, true, 14, 'D', 0, 15, 13, With({"GroupBox_CFG_Infl_Supp2"}, Infl_Buttons)},
        {true, true, 14, 'U', 0, 11, 11, {"GroupBox_CFG_GasType"}},
        {true, false, 4, 0, 14, 14, 12, With({"GroupBox_CFG_CollPress"}, Infl_Buttons)},
        // Other keys and groups outside 1..18 change nothing.
        {false, false, 9, 'X', 0, 9, 9, {"GroupBox_CFG_PressureSensor"}},
        {false, false, 9, 0, 19, 9, 9, {"GroupBox_CFG_PressureSensor"}},
        {false, false, 9, 0, 0, 9, 9, {"GroupBox_CFG_PressureSensor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.extended ? "extended" : "basic") << (c.map ? " map" : "") << " from "
                                        << c.start << " " << (c.key ? std::string(1, c.key) : "click " + std::to_string(c.click)));
        calibration::state().RPM_Map_Enabled = c.map;
        Lay_Out(c.extended);
        Select_CFG_Option(c.start);
        if (c.key)
            Step_CFG_Option(c.key);
        else
            Select_CFG_Option(c.click);
        EXPECT_EQ(int(cfg_options().Current), c.current);
        EXPECT_EQ(int(cfg_options().Position), c.position);
        EXPECT_EQ(Shown(), c.shown);
    }
}

TEST_F(Cfg_Option_List, Rows_And_Pictures_Follow_The_Order_And_The_Skin)
{
    for (bool extended : {false, true}) {
        SCOPED_TRACE(extended ? "extended" : "basic");
        shell::Settings().Skin_On = 0;
        Lay_Out(extended);
        const CFG_Option_List& o = cfg_options();
        std::set<int> listed;
        for (int n = 1; n <= 18; ++n)
            if (o.Label_Shown[static_cast<size_t>(n)])
                listed.insert(n);
        const std::set<int> basic_groups = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 16, 17, 18};
        const std::set<int> extended_groups = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 15, 16, 17, 18};
        EXPECT_EQ(listed, extended ? extended_groups : basic_groups);
        Select_CFG_Option(9);
        Select_CFG_Option(6);
        for (int n = 1; n <= 18; ++n) {
            const size_t i = static_cast<size_t>(n);
            EXPECT_EQ(o.On_Shown[i], n == 6) << n;
            EXPECT_EQ(o.Off_Shown[i], n != 6 && listed.count(n)) << n;
        }
        // With skins on the skinned rows mark the group; no on/off picture shows.
        shell::Settings().Skin_On = 1;
        Lay_Out(extended);
        Select_CFG_Option(6);
        for (int n = 1; n <= 18; ++n) {
            EXPECT_FALSE(o.On_Shown[static_cast<size_t>(n)]) << n;
            EXPECT_FALSE(o.Off_Shown[static_cast<size_t>(n)]) << n;
        }
    }
    // The basic order keeps the seventeenth entry it does not use.
    Set_CFG_Option_Order_Extended();
    Set_CFG_Option_Order_Basic();
    EXPECT_EQ(cfg_options().Count, 16);
    EXPECT_EQ(cfg_options().Order[16], 17);
}

TEST_F(Cfg_Option_List, Selecting_Again_Restores_The_Help_Line_And_The_Map)
{
    Lay_Out(true);
    Select_CFG_Option(14);
    Show_Label_Help("Label_CFG_PG_Temper", "Temperature of switching");
    calibration::state().RPM_Map_Enabled = 1;
    Select_CFG_Option(cfg_options().Current);
    EXPECT_EQ(cfg_options().Current, 14);
    EXPECT_EQ(Shown(), With({"RPM map"}, Infl_Buttons));
    EXPECT_EQ(cfg_options().Help_Text, shell::Translate_Once("Options_List_Hint"));
    EXPECT_FALSE(cfg_options().Help_Text.empty());
    EXPECT_TRUE(cfg_options().Highlighted_Label.empty());
}

TEST_F(Cfg_Option_List, Help_Line_And_Highlight)
{
    CFG_Option_List& o = cfg_options();
    Show_Label_Help("Label_CFG_PG_Temper", "Temperature of switching");
    EXPECT_EQ(o.Help_Text, "Temperature of switching");
    EXPECT_EQ(o.Highlighted_Label, "Label_CFG_PG_Temper");
    EXPECT_EQ(o.MiniCFG_Help_Text, "");  // the pop-up is closed
    Show_Label_Help("Label_Car_Num", "Number of the car");
    EXPECT_EQ(o.Highlighted_Label, "Label_Car_Num");
    // A button's hint clears the highlight.
    Show_Help_Text("Save the configuration");
    EXPECT_EQ(o.Help_Text, "Save the configuration");
    EXPECT_TRUE(o.Highlighted_Label.empty());
    // The open pop-up's help line follows.
    configuration::state().MiniCFG_Open_Flag = 1;
    Show_Label_Help("Label_CFG_GP_Time", "Delay");
    EXPECT_EQ(o.MiniCFG_Help_Text, "Delay");
    Show_Help_Text("Clear");
    EXPECT_EQ(o.MiniCFG_Help_Text, "Clear");
    configuration::state().MiniCFG_Open_Flag = 0;
    Show_Help_Text("Later");
    EXPECT_EQ(o.MiniCFG_Help_Text, "Clear");
}

// ---- Row geometry, a pure function ----

TEST(Cfg_Option_Rows, Geometry_Fixed_And_Scaled)
{
    EXPECT_EQ(CFG_Option_Scale_Of(233, 450).Vertical, 1000);
    EXPECT_EQ(CFG_Option_Scale_Of(233, 450).Horizontal, 1000);
    // 600 x 1000 / 450 = 1333.3 and 300 x 1000 / 233 = 1287.6, cut.
    EXPECT_EQ(CFG_Option_Scale_Of(300, 600).Vertical, 1333);
    EXPECT_EQ(CFG_Option_Scale_Of(300, 600).Horizontal, 1287);

    const struct {
        int k;
        bool scaled;
        CFG_Option_Scale scale;
        QRect label, bevel, image;
    } cases[] = {
        {1, false, {2000, 2000}, {72, 5, 153, 23}, {8, 5, 64, 23}, {8, 5, 217, 23}},
        {2, false, {}, {72, 31, 153, 23}, {8, 31, 64, 23}, {8, 31, 217, 23}},
        {17, false, {}, {72, 421, 153, 23}, {8, 421, 64, 23}, {8, 421, 217, 23}},
        {1, true, {1000, 1000}, {72, 5, 153, 23}, {8, 5, 64, 23}, {8, 5, 217, 23}},
        {1, true, {2000, 2000}, {144, 10, 306, 46}, {16, 10, 128, 46}, {16, 10, 434, 46}},
        // top 57 x 1333 / 1000 = 75; 72 x 1287 / 1000 = 92; 23 x 1333 / 1000 = 30; 153 x 1287 / 1000 = 196;
        // 8 x 1287 / 1000 = 10; 64 x 1287 / 1000 = 82; 217 x 1287 / 1000 = 279.
        {3, true, {1333, 1287}, {92, 75, 196, 30}, {10, 75, 82, 30}, {10, 75, 279, 30}},
        // top 421 x 1333 / 1000 = 561.
        {17, true, {1333, 1287}, {92, 561, 196, 30}, {10, 561, 82, 30}, {10, 561, 279, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.k << (c.scaled ? " scaled" : " fixed"));
        const CFG_Option_Row_Rects r = CFG_Option_Row_Geometry(c.k, c.scaled, c.scale);
        EXPECT_EQ(r.Label, c.label);
        EXPECT_EQ(r.Bevel, c.bevel);
        EXPECT_EQ(r.Image, c.image);
    }

    using W = Window_Show;
    const struct {
        W now, saved;
        bool scaled;
    } states[] = {
        {W::Normal, W::Maximized, false}, {W::Maximized, W::Normal, true},  {W::Minimized, W::Maximized, true},
        {W::Minimized, W::Normal, false}, {W::Minimized, W::Minimized, false},
    };
    for (const auto& s : states)
        EXPECT_EQ(CFG_Option_Rows_Scaled(s.now, s.saved), s.scaled) << int(s.now) << " " << int(s.saved);
}

// ---- Pictures of the skinned rows ----

namespace {

// Opaque dark pixels of a picture, and the leftmost column holding one.
struct Ink {
    int count = 0;
    int left = 1 << 20;
};
Ink Dark_Ink(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (qAlpha(p) > 128 && qRed(p) < 64 && qGreen(p) < 64 && qBlue(p) < 64) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
            }
        }
    return ink;
}

} // namespace

TEST(Cfg_Option_Pictures, File_Stretched_Or_Cfg_Text_Never_A_Crash)
{
    Temp_Folder dir;
    // Names differ in case from the group table, as on installations copied from Windows.
    dir.Write("Config_PNG/cfg_rpm.PNG", Png_Bytes(QColor(200, 30, 40), QSize(10, 5)));
    dir.Write("Config_PNG/CFG_MAP.png", "this is not a picture");
    dir.Write("Config_PNG/CFG_Gas_Level.png", Png_Bytes(Qt::green, QSize(40, 40)).substr(0, 60));
    dir.Write("Config_PNG/CFG_Car.png", "");
    const std::string folder = dir.Path("Config_PNG") + "/";

    const QImage rpm = CFG_Option_Row_Picture(folder, 4, QSize(64, 23));
    ASSERT_EQ(rpm.size(), QSize(64, 23));
    for (const QPoint p : {QPoint(0, 0), QPoint(63, 22), QPoint(32, 11)}) {
        EXPECT_EQ(qRed(rpm.pixel(p)), 200);
        EXPECT_EQ(qGreen(rpm.pixel(p)), 30);
        EXPECT_EQ(qBlue(rpm.pixel(p)), 40);
    }

    // Missing, not a picture, cut short, empty: "CFG" in black from x = 6, on a transparent ground.
    for (int group : {1, 6, 8, 16}) {
        SCOPED_TRACE(group);
        const QImage text = CFG_Option_Row_Picture(folder, group, QSize(64, 23));
        ASSERT_EQ(text.size(), QSize(64, 23));
        const Ink ink = Dark_Ink(text);
        EXPECT_GT(ink.count, 20);
        EXPECT_GE(ink.left, 6);
        EXPECT_EQ(qAlpha(text.pixel(63, 22)), 0);
        EXPECT_EQ(qAlpha(text.pixel(0, 0)), 0);
    }
    EXPECT_TRUE(CFG_Option_Row_Picture(folder, 4, QSize(0, 23)).isNull());
}

// The start command's pictures: every option group shows a picture of its own instead of "CFG", and
// every injector type of the list has its picture; a workshop's own picture is kept, and a second
// run writes nothing.
TEST(Cfg_Option_Pictures, The_Programs_Own_Pictures_Stand_For_Every_Group_And_Injector)
{
    Temp_Folder dir;
    const std::string own = Png_Bytes(QColor(200, 30, 40), QSize(10, 5));
    dir.Write("Config_PNG/cfg_rpm.PNG", own);
    reset_state();
    const std::vector<std::string> written = Write_Program_Pictures(dir.Root());
    // 18 groups share 16 files (the three influence groups one), less the workshop's; 24 injector types.
    EXPECT_EQ(written.size(), 15u + 24u);
    for (const std::string& w : written)
        EXPECT_EQ(w.rfind("not written", 0), std::string::npos) << w;
    EXPECT_EQ(dir.Read("Config_PNG/cfg_rpm.PNG"), own);
    EXPECT_TRUE(Write_Program_Pictures(dir.Root()).empty());

    const std::string folder = dir.Path("Config_PNG") + "/";
    for (int group = 1; group <= CFG_Option_Groups; ++group) {
        SCOPED_TRACE(group);
        const QImage row = CFG_Option_Row_Picture(folder, group, QSize(64, 23));
        ASSERT_EQ(row.size(), QSize(64, 23));
        EXPECT_EQ(Dark_Ink(row).count, 0) << "the fallback text shows";
        EXPECT_GT(qAlpha(row.pixel(32, 11)), 200);
    }
    EXPECT_EQ(qRed(CFG_Option_Row_Picture(folder, 4, QSize(64, 23)).pixel(32, 11)), 200);

    const std::string start = shell::state().Start_Folder;
    shell::state().Start_Folder = dir.Root();
    // The type list as the program fills it at start; the picture maker needs none of the state.
    Fill_Inject_Types();
    const size_t types = state().Inject_Type_List.size() - 1;
    ASSERT_EQ(types, 24u);
    for (int index = 0; index < static_cast<int>(types); ++index) {
        SCOPED_TRACE(index);
        const QImage picture = platform::Load_Picture(Injector_Picture_File(index));
        EXPECT_EQ(picture.size(), QSize(270, 140));
    }
    shell::state().Start_Folder = start;
}

// ---- The page ----

TEST_F(Cfg_Option_List, Page_Mirrors_The_List_And_Rebuilds_Its_Rows)
{
    Temp_Folder dir;
    dir.Write("Config_PNG/CFG_RPM.png", Png_Bytes(Qt::red, QSize(8, 8)));
    dir.Write("Config_PNG/CFG_Map.png", std::string(100, '\xFF'));
    shell::state().Config_PNG_Folder = dir.Path("Config_PNG") + "/";
    shell::Settings().Colors_ON = 1;
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    // Without a controller: 16 rows, fixed geometry, the first group shown.
    auto visible_rows = [&] {
        int n = 0;
        for (QLabel* l : page->Option_Labels)
            n += l && !l->isHidden();
        return n;
    };
    EXPECT_EQ(visible_rows(), 16);
    EXPECT_EQ(page->Option_Labels[4]->geometry(), QRect(72, 5, 153, 23));
    EXPECT_EQ(page->Option_Labels[17]->geometry(), QRect(72, 26 * 16 - 21, 153, 23));
    EXPECT_FALSE(page->Group_Boxes[4]->isHidden());
    EXPECT_EQ(page->Label_CFG_Help->text().toStdString(), shell::Translate_Once("Options_List_Hint"));

    // Skins on: one button, bevel and picture per row, built again at each layout. The newer
    // generation's feature set offers 17 groups.
    shell::Settings().Skin_On = 1;
    comm::Apply_Version_Features();
    page->Layout_CFG_Options();
    EXPECT_EQ(visible_rows(), 17);
    ASSERT_EQ(page->CFG_Option_Buttons().size(), 17u);
    EXPECT_EQ(page->Panel_CFG_Options_List->findChildren<QAbstractButton*>().size(), 17);
    for (const auto& row : page->CFG_Option_Buttons())
        EXPECT_EQ(row.Bevel->geometry(), QRect(8, row.Button->y(), 64, 23));
    // Each row's picture is read as the row shows: none while the page was never shown.
    EXPECT_TRUE(page->CFG_Option_Buttons()[0].Picture->pixmap().isNull());
    page->show();
    for (const auto& row : page->CFG_Option_Buttons())
        ASSERT_TRUE(row.Picture->pixmap().size() == QSize(64, 23));
    EXPECT_EQ(page->CFG_Option_Buttons()[0].Button->text(), page->Option_Labels[4]->text());
    EXPECT_TRUE(page->CFG_Option_Buttons()[0].Button->isChecked());
    // A click on a row's picture selects its group.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(page->CFG_Option_Buttons()[11].Picture, &press);
    EXPECT_EQ(page->CFG_Option_Current(), 14);
    EXPECT_FALSE(page->Group_Boxes[14]->isHidden());
    EXPECT_TRUE(page->Group_Boxes[4]->isHidden());

    // A language change lays the list out again in the order last chosen; the older generation's
    // 16 groups stay 16.
    shell::Apply_Language_Settings();
    EXPECT_EQ(visible_rows(), 17);
    comm::Apply_Basic_Features();
    shell::Apply_Language_Settings();
    EXPECT_EQ(visible_rows(), 16);
    EXPECT_EQ(page->CFG_Option_Buttons().size(), 16u);
    EXPECT_EQ(page->CFG_Option_Current(), 4);

    // Skins off: the rows go, the on/off pictures mark the current group.
    shell::Settings().Skin_On = 0;
    page->Layout_CFG_Options();
    EXPECT_TRUE(page->CFG_Option_Buttons().empty());
    EXPECT_EQ(page->Panel_CFG_Options_List->findChildren<QAbstractButton*>().size(), 0);
    EXPECT_FALSE(page->Option_Images_On[4]->isHidden());
    EXPECT_TRUE(page->Option_Images_Off[4]->isHidden());
    EXPECT_FALSE(page->Option_Images_Off[1]->isHidden());

    // Hovering over a parameter label highlights it on the selected-label colour; a button clears it.
    QLabel* temper = page->findChild<QLabel*>("Label_CFG_PG_Temper");
    QLabel* car = page->findChild<QLabel*>("Label_Car_Num");
    ASSERT_TRUE(temper && car);
    temper->setToolTip("Temperature of switching");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(temper, &enter);
    EXPECT_TRUE(temper->autoFillBackground());
    EXPECT_FALSE(car->autoFillBackground());
    EXPECT_EQ(temper->palette().color(QPalette::Window), QColor(0xFF, 0xC6, 0x00));  // slot 54: 00C6FF
    EXPECT_EQ(page->Label_CFG_Help->text(), "Temperature of switching");
    QCoreApplication::sendEvent(car, &enter);
    EXPECT_FALSE(temper->autoFillBackground());
    EXPECT_TRUE(car->autoFillBackground());
    QCoreApplication::sendEvent(page->Control("Button_CFG_Save"), &enter);
    EXPECT_FALSE(car->autoFillBackground());
    for (QLabel* l : page->CFG_Param_Labels())
        EXPECT_FALSE(l->autoFillBackground()) << l->objectName().toStdString();
}
