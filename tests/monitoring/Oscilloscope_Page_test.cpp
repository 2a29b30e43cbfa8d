// The Oscilloscope page on its own, offscreen: start-up geometry, the view flags per set and
// "Both", the settings applied (bad values limited) and saved in order with their remarks, Start
// and Clear, and a scale strip drawn only when it changes.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/Served_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QImage>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>

using namespace monitoring;

namespace {

using Flags = std::array<bool, OSC_Channel_Count>;

class Oscilloscope_Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        shell::Reset_Settings();
        Reset_OSC_Scope();
        comm::reset_live_decoder();
        configuration::reset_state();
    }
    void TearDown() override
    {
        page.reset();
        Reset_OSC_Scope();
        shell::Reset_Settings();
    }
    TabSheet_Oscilloscope& Page()
    {
        page = std::make_unique<TabSheet_Oscilloscope>();
        program::Served().Oscilloscope = page.get();
        page->resize(775, 465);
        page->Init_Oscilloscope();
        return *page;
    }
    // A fresh page shown and recording every channel, at a grid step, with the grid or without.
    TabSheet_Oscilloscope& Recording_Page(int step_grid, bool grid)
    {
        Reset_OSC_Scope();
        shell::Settings().OSC_Step_Grid = step_grid;
        shell::Settings().OSC_View_Grid = grid ? 1 : 0;
        auto& p = Page();
        for (QCheckBox* box : p.Channel_Box)
            if (!box->isChecked())
                box->click();
        p.show();
        p.Button_OSC_StartStop->click();
        QCoreApplication::processEvents();
        return p;
    }
    static Flags Boxes(const TabSheet_Oscilloscope& p)
    {
        Flags f{};
        for (size_t c = 0; c < f.size(); ++c)
            f[c] = p.Channel_Box[c]->isChecked();
        return f;
    }
    std::unique_ptr<TabSheet_Oscilloscope> page;
};

// The defaults: gas, petrol, both pressures and lambda shown.
constexpr Flags Default_View = {false, true, true, false, false, true, true, true};
constexpr Flags None = {};

// The traces of the car before are not drawn again when the program is renewed.
TEST(Oscilloscope_Renew, A_Renewed_Program_Starts_With_Empty_Traces)
{
    program::Reset_Program_State();
    OSC_Values v{};
    v.fill(100);
    osc_scope().Append_OSC_Sample(v);
    osc_scope().Append_OSC_Sample(v);
    osc_scope().OSC_Set_1_In_Use = true;
    ASSERT_EQ(osc_scope().Point_Index, 1);

    program::Reset_Program_State();
    EXPECT_EQ(osc_scope().Point_Index, -1);
    EXPECT_FALSE(osc_scope().OSC_Set_1_In_Use);
}

TEST_F(Oscilloscope_Page, Start_Up_Sets_The_Picture_Height_And_Applies_The_Settings)
{
    auto& p = Page();
    EXPECT_EQ(p.Image_OSC->height(), 288);
    const OSC_Scope& s = osc_scope();
    EXPECT_EQ(s.Geometry.W, 642);
    EXPECT_EQ(s.Geometry.Rows, 17);
    EXPECT_EQ(s.OSC_Active_Slot, 1);
    EXPECT_TRUE(s.OSC_Ready);
    EXPECT_EQ(s.View_1, Default_View);
    EXPECT_EQ(s.View_2, Default_View);
    EXPECT_EQ(Boxes(p), Default_View);
    EXPECT_EQ(p.Edit_OSC_Scale_mls->text(), "32");
    EXPECT_EQ(p.Edit_OSC_Scale_RPM->text(), "8000");
    EXPECT_EQ(p.Edit_OSC_Scale_Degree->text(), "100");
    EXPECT_EQ(p.Edit_OSC_Scale_Bar->text(), "2");
    EXPECT_EQ(p.TrackBar_OSC_Step_Grid->value(), 4);
    EXPECT_EQ(p.Edit_OSC_One_Pixel->text(), "1");
    EXPECT_TRUE(p.CheckBox_OSC_View_Grid->isChecked());
    EXPECT_EQ(s.Timebase.Capacity, 100);
    EXPECT_EQ(s.Point_Index, -1);
}

// (active slot, "Both", channel toggled) to both sets' flags. The first set starts on the
// defaults, the second with nothing shown.
TEST_F(Oscilloscope_Page, Ticking_A_Channel_Edits_The_Active_Set_And_With_Both_The_Other)
{
    const struct Case {
        const char* name;
        int slot;
        bool both;
        int channel;
        Flags set1, set2;
    } cases[] = {
        {"slot 1 vaporizer", 1, false, OSC_Channel_TempVap,
         {false, true, true, true, false, true, true, true}, None},
        // The other temperature's flag is untouched.
        {"slot 1 gas temperature", 1, false, OSC_Channel_TempGas,
         {false, true, true, false, true, true, true, true}, None},
        {"slot 2 speed", 2, false, OSC_Channel_RPM, Default_View,
         {true, false, false, false, false, false, false, false}},
        {"slot 2 both", 2, true, OSC_Channel_RPM,
         {true, false, false, false, false, false, false, false},
         {true, false, false, false, false, false, false, false}},
        {"slot 1 both", 1, true, OSC_Channel_Gas,
         {false, false, true, false, false, true, true, true},
         {false, false, true, false, false, true, true, true}},
        // After Clear no slot is active: the boxes edit the first set, which they show.
        {"no slot", 0, false, OSC_Channel_Lambda,
         {false, true, true, false, false, true, true, false}, None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::Reset_Settings();
        Reset_OSC_Scope();
        auto& p = Page();
        OSC_Scope& s = osc_scope();
        s.View_2 = None;
        s.OSC_Active_Slot = c.slot;
        p.Load_OSC_Check_Boxes(c.slot);
        p.CheckBox_OSC_File_Both->setEnabled(true);
        p.CheckBox_OSC_File_Both->setChecked(c.both);
        p.Label_OSC_ChannelClick(c.channel);
        EXPECT_EQ(s.View_1, c.set1);
        EXPECT_EQ(s.View_2, c.set2);
        // The first set is what the settings keep.
        EXPECT_EQ(OSC_View_Keys(shell::Settings()), c.set1);
    }
}

TEST_F(Oscilloscope_Page, Boxes_Store_Nothing_While_Being_Set_Or_Before_The_Settings_Are_Applied)
{
    auto& p = Page();
    OSC_Scope& s = osc_scope();
    s.OSC_Boxes_Updating = true;
    p.Label_OSC_ChannelClick(OSC_Channel_RPM);
    EXPECT_EQ(s.View_1, Default_View);
    s.OSC_Boxes_Updating = false;
    s.OSC_Ready = false;
    p.Label_OSC_ChannelClick(OSC_Channel_Gas);
    EXPECT_EQ(s.View_1, Default_View);
    // Loading the second slot's flags shows them without storing back.
    s.OSC_Ready = true;
    s.View_2 = {true, true, true, true, true, true, true, true};
    s.OSC_Active_Slot = 2;
    p.Show_Active_OSC_Slot();
    EXPECT_EQ(Boxes(p), s.View_2);
    EXPECT_EQ(s.View_1, Default_View);
}

// Hand-edited keys outside their editors: each limited to the editor's range when applied, and
// the traces drawn with finite scales (no division by zero, no step past the table).
TEST_F(Oscilloscope_Page, Applying_Limits_Bad_Key_Values_To_The_Editors_Ranges)
{
    const struct Case {
        const char* name;
        int32_t shell::Settings_Class::*key;
        int32_t stored, applied;
    } cases[] = {
        {"mls 0", &shell::Settings_Class::OSC_Max_mls, 0, 1},
        {"mls 99", &shell::Settings_Class::OSC_Max_mls, 99, 32},
        {"rpm 0", &shell::Settings_Class::OSC_Max_RPM, 0, 500},
        {"rpm 9000", &shell::Settings_Class::OSC_Max_RPM, 9000, 8000},
        {"deg -550", &shell::Settings_Class::OSC_Max_Deg, -550, 1},
        {"deg 5000", &shell::Settings_Class::OSC_Max_Deg, 5000, 1540},
        {"bar 0", &shell::Settings_Class::OSC_Max_Bar, 0, 1},
        {"bar 300", &shell::Settings_Class::OSC_Max_Bar, 300, 255},
        {"step 0", &shell::Settings_Class::OSC_Step_Grid, 0, 1},
        {"step 8", &shell::Settings_Class::OSC_Step_Grid, 8, 7},
        {"step -1", &shell::Settings_Class::OSC_Step_Grid, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::Reset_Settings();
        auto& p = Page();
        shell::Settings().*c.key = c.stored;
        p.Apply_OSC_Settings();
        EXPECT_EQ(shell::Settings().*c.key, c.applied);
        const OSC_Scope& s = osc_scope();
        for (int ch = 0; ch < OSC_Channel_Count; ++ch)
            EXPECT_TRUE(std::isfinite(s.Trace(1, ch).Scale) && s.Trace(1, ch).Scale > 0) << ch;
        EXPECT_LE(s.Timebase.Capacity, 1000);
        EXPECT_GE(s.Timebase.Capacity, 10);
    }
    // The controls show the limited values.
    shell::Settings().OSC_Max_Bar = 300;
    shell::Settings().OSC_Max_Deg = -550;
    shell::Settings().OSC_Step_Grid = 12;
    page->Apply_OSC_Settings();
    EXPECT_EQ(page->UpDown_OSC_Scale_Bar->value(), 255);
    EXPECT_EQ(page->Edit_OSC_Scale_Bar->text(), "2.55");
    EXPECT_EQ(page->Edit_OSC_Scale_Degree->text(), "0.1");
    EXPECT_EQ(page->TrackBar_OSC_Step_Grid->value(), 7);
    EXPECT_EQ(page->Edit_OSC_One_Pixel->text(), "10");
}

// The fourteen keys in table order, each with its remark, booleans as "True" / "False".
TEST_F(Oscilloscope_Page, Settings_Are_Saved_In_Order_With_Their_Remarks)
{
    Temp_Folder dir;
    auto& p = Page();
    p.UpDown_OSC_Scale_mls->setValue(12);
    p.UpDown_OSC_Scale_Bar->setValue(150);
    p.Label_OSC_ChannelClick(OSC_Channel_RPM);
    p.Label_OSC_ChannelClick(OSC_Channel_Lambda);
    p.CheckBox_OSC_View_Grid->click();
    p.TrackBar_OSC_Step_Grid->setValue(2);

    const std::string file = dir.Path("osc.ini");
    shell::Param_Open(file);
    shell::Load_Language_File();
    Save_OSC_Settings();
    shell::Release_Language_File();
    ASSERT_TRUE(shell::Param_Save(file));

    const std::pair<const char*, const char*> expected[] = {
        {"OSC_Max_mls", "12 {Oscilloscope : scale mls}"},
        {"OSC_Max_RPM", "8000 {Oscilloscope : scale RPM}"},
        {"OSC_Max_Deg", "1000 {Oscilloscope : scale /10 = \xb0" "C}"},
        {"OSC_Max_Bar", "150 {Oscilloscope : scale /100 = bar}"},
        {"OSC_View_RPM", "True {Oscilloscope : view rpm}"},
        {"OSC_View_Gas", "True {Oscilloscope : view gas (mc)}"},
        {"OSC_View_Petrol", "True {Oscilloscope : view petrol (mc)}"},
        {"OSC_View_DegVap", "False {Oscilloscope : view vaporizer temperature (\xb0" "C)}"},
        {"OSC_View_DegGas", "False {Oscilloscope : view gas temperature (\xb0" "C)}"},
        {"OSC_View_PressDiff", "True {Oscilloscope : view differential pressure (bar)}"},
        {"OSC_View_PressColl", "True {Oscilloscope : view manifold pressure (bar)}"},
        {"OSC_View_Liamb", "False {Oscilloscope : view lambda sensor (V)}"},
        {"OSC_View_Grid", "False {Oscilloscope : view grid}"},
        {"OSC_Step_Grid", "2 {Oscilloscope : grid step}"},
    };
    std::string text = dir.Read("osc.ini");
    std::istringstream in(text);
    std::string line;
    size_t n = 0;
    while (std::getline(in, line)) {
        ASSERT_LT(n, std::size(expected)) << line;
        ASSERT_FALSE(line.empty());
        ASSERT_EQ(line.back(), '\r');
        line.pop_back();
        // The key, blanks up to column 30, then the value and the remark.
        const std::string key = expected[n].first;
        EXPECT_EQ(line.substr(0, key.size()), key);
        EXPECT_EQ(line.substr(29), expected[n].second) << key;
        ++n;
    }
    EXPECT_EQ(n, std::size(expected));
}

TEST_F(Oscilloscope_Page, Start_Clears_And_Runs_Live_Stop_Gives_Record_Back)
{
    auto& p = Page();
    auto& v = comm::live_decoder().Values;
    p.OSC_Sample_Tick();
    EXPECT_EQ(osc_scope().Point_Index, -1);  // not while Start is up

    p.Button_OSC_Record->setChecked(true);
    p.Edit_OSC_FileName_1->setText("kept");
    p.Edit_OSC_FileName_2->setText("gone");
    p.Button_OSC_StartStop->click();
    EXPECT_EQ(p.Button_OSC_StartStop->text(), "&Stop");
    EXPECT_FALSE(p.Button_OSC_Record->isEnabled());
    EXPECT_FALSE(p.Label_OSC_Record->isHidden());
    EXPECT_EQ(osc_scope().OSC_Active_Slot, 1);
    EXPECT_TRUE(osc_scope().OSC_Set_1_In_Use);
    EXPECT_EQ(p.Edit_OSC_FileName_1->text(), "kept");  // Record is down
    EXPECT_EQ(p.Edit_OSC_FileName_2->text(), "");

    // 4000 rpm over 8000: y 255 - 127 (127.5 truncated).
    v.Live_RPM = 4000;
    p.OSC_Sample_Tick();
    v.Live_RPM = 0;
    p.OSC_Sample_Tick();
    EXPECT_EQ(osc_scope().Point_Index, 1);
    EXPECT_EQ(osc_scope().Trace(1, OSC_Channel_RPM).Points[0], 128);
    EXPECT_EQ(osc_scope().Trace(1, OSC_Channel_RPM).Points[1], 255);

    p.Button_OSC_StartStop->click();
    EXPECT_EQ(p.Button_OSC_StartStop->text(), "&Start");
    EXPECT_TRUE(p.Button_OSC_Record->isEnabled());
    EXPECT_TRUE(p.Label_OSC_Record->isHidden());
    p.OSC_Sample_Tick();
    EXPECT_EQ(osc_scope().Point_Index, 1);

    p.Button_OSC_Record->setChecked(false);
    p.Channel_Edit[0]->setText("4000");
    p.Button_OSC_ClearClick();
    EXPECT_EQ(osc_scope().OSC_Active_Slot, 0);
    EXPECT_FALSE(osc_scope().OSC_Set_1_In_Use);
    EXPECT_EQ(osc_scope().Point_Index, -1);
    EXPECT_EQ(p.Edit_OSC_FileName_1->text(), "");
    EXPECT_EQ(p.Channel_Edit[0]->text(), "");
    EXPECT_FALSE(p.CheckBox_OSC_File_Both->isEnabled());
}

// The live reply repaints the picture once and leaves the scale strip alone; a scale change draws
// the strip again.
TEST_F(Oscilloscope_Page, Replies_Repaint_The_Traces_And_Only_A_Scale_Change_Redraws_The_Strip)
{
    auto& p = Page();
    p.show();
    p.Button_OSC_StartStop->click();
    QCoreApplication::processEvents();
    const int strips = p.Image_OSC->Scale_Renders;
    for (int k = 0; k < 5; ++k) {
        const int paints = p.Image_OSC->Paints;
        comm::live_decoder().Values.Live_RPM = 1000 * k;
        p.OSC_Sample_Tick();
        QCoreApplication::processEvents();
        // A single point draws nothing.
        EXPECT_EQ(p.Image_OSC->Paints, paints + (k == 0 ? 0 : 1));
    }
    EXPECT_EQ(p.Image_OSC->Scale_Renders, strips);
    p.UpDown_OSC_Scale_RPM->setValue(4000);
    EXPECT_EQ(p.Image_OSC->Scale_Renders, strips + 1);
    EXPECT_EQ(osc_scope().Point_Index, -1);  // a rescale starts the view again
    EXPECT_EQ(osc_scope().Labels.Rows[17].RPM, "4000");

    // A language change draws the strip again, as the program wires it.
    Q_EMIT shell::shell_events().English_Menu_Applied();
    EXPECT_EQ(p.Image_OSC->Scale_Renders, strips + 2);

    // The main window scales the picture: 1000 x 400 holds (400 - 33) div 15 = 24 rows over 875.
    p.Image_OSC->resize(1000, 400);
    EXPECT_EQ(osc_scope().Geometry.W, 875);
    EXPECT_EQ(osc_scope().Geometry.Rows, 24);
    EXPECT_EQ(p.Image_OSC->Scale_Renders, strips + 3);
    EXPECT_EQ(p.Image_OSC->Scales().height(), 24 * 15 + 33);
}

// Where two pictures first differ ("" where they are the same).
std::string First_Difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return "sizes differ";
    int count = 0;
    std::ostringstream first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y) && count++ == 0)
                first << "at " << x << "," << y << " " << std::hex << a.pixel(x, y) << " not " << b.pixel(x, y)
                      << std::dec;
    return count ? std::to_string(count) + " pixels, first " + first.str() : "";
}

// The page's picture drawn whole: its scales, then every trace over them.
QImage Whole_Redraw(TabSheet_Oscilloscope& p, QImage::Format format)
{
    QImage whole(p.Image_OSC->size(), format);
    QPainter painter(&whole);
    painter.drawPixmap(0, 0, p.Image_OSC->Scales());
    painter.translate(OSC_Area_Left, OSC_Area_Top);
    Paint_OSC_Traces(painter, osc_scope(), p.Image_OSC->Style, p.Image_OSC->Plan);
    return whole;
}

// The region of every paint a widget gets, while it is watched.
struct Repaints : QObject {
    QRegion Region;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            Region += static_cast<QPaintEvent*>(e)->region();
        return false;
    }
};

// A live sample draws and repaints only its segment's band, and scrolls the picture once the
// view is full; the picture stays, pixel for pixel, the one a whole redraw gives.
TEST_F(Oscilloscope_Page, Live_Samples_Draw_Only_What_Changed_And_Match_A_Whole_Redraw)
{
    const struct {
        int step_grid;  // 1: ten points 64 or 65 pixels apart over 642; 4: a hundred 6 or 7 apart
        bool grid;
    } cases[] = {{1, true}, {4, true}, {2, false}};
    for (const auto& c : cases) {
        auto& p = Recording_Page(c.step_grid, c.grid);
        Repaints repaints;
        p.Image_OSC->installEventFilter(&repaints);
        const OSC_Scope& s = osc_scope();
        ASSERT_EQ(s.Geometry.W, 642);
        const int capacity = s.Timebase.Capacity;
        auto& v = comm::live_decoder().Values;
        for (int k = 0; k < capacity + 12; ++k) {
            // Steep and flat segments, crossings, and values past the top and bottom.
            v.Live_RPM = (k * 1700) % 9000;
            v.Osc_Gas_Time = k % 2 ? 3300 : 200;
            v.Osc_Petrol_Time = (k * 100) % 3300;
            v.Live_Temp_Vap = (k * 130) % 1200 - 600;
            v.Live_Temp_Gas = 400;
            v.Live_Press_Diff = (k * 37) % 260;
            v.Live_Press_Coll = 150 - k;
            v.Live_Lambda = (k % 3) * 40;
            repaints.Region = QRegion();
            p.OSC_Sample_Tick();
            QCoreApplication::processEvents();
            const QRect repainted = repaints.Region.boundingRect();
            if (k == 0) {
                EXPECT_TRUE(repainted.isEmpty());
            } else if (k <= capacity) {
                // The band from the previous point to the new one, two pixels either side.
                const int left = std::max(0, s.X[static_cast<size_t>(k - 1)] - 2);
                const int right = std::min(642, s.X[static_cast<size_t>(k)] + 3);
                EXPECT_EQ(repainted, QRect(55 + left, 20, right - left, 256)) << c.step_grid << " sample " << k;
            } else {
                EXPECT_EQ(repainted, QRect(55, 20, 642, 256)) << c.step_grid << " sample " << k;
            }

            const QImage whole = Whole_Redraw(p, QImage::Format_ARGB32_Premultiplied);
            const QImage shown = p.Image_OSC->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            ASSERT_EQ(First_Difference(shown, whole), "") << "grid step " << c.step_grid << " sample " << k;
        }
        EXPECT_EQ(s.Point_Index, capacity);
        page.reset();
    }
}

// Once the view scrolls, the rows between the ends that no sloping segment crosses stay as shown:
// only the speed trace climbs and falls (rows 115 to 128 of 255), the others are level.
TEST_F(Oscilloscope_Page, A_Scrolling_View_Repaints_Only_The_Rows_Its_Sloping_Segments_Cross)
{
    shell::Settings().OSC_Max_RPM = 8000;
    auto& p = Recording_Page(1, true);
    Repaints repaints;
    p.Image_OSC->installEventFilter(&repaints);
    const OSC_Scope& s = osc_scope();
    ASSERT_EQ(s.Geometry.H, 255);
    auto& v = comm::live_decoder().Values;
    v = comm::Live_Values{};
    for (int k = 0; k < s.Timebase.Capacity + 4; ++k) {
        // 4000 and 4400 rpm at 255 / 8000 pixels each: 127 and 140 pixels up.
        v.Live_RPM = k % 2 ? 4400 : 4000;
        repaints.Region = QRegion();
        p.OSC_Sample_Tick();
        QCoreApplication::processEvents();
    }
    // The middle of the area: the speed trace's rows are repainted, a row far above them is not;
    // both ends are repainted from top to bottom.
    const QRegion& r = repaints.Region;
    EXPECT_TRUE(r.contains(QPoint(55 + 321, 20 + 122)));
    EXPECT_FALSE(r.contains(QPoint(55 + 321, 20 + 60)));
    EXPECT_FALSE(r.contains(QPoint(55 + 321, 20 + 200)));
    EXPECT_TRUE(r.contains(QPoint(55, 20)));
    EXPECT_TRUE(r.contains(QPoint(55 + 641, 20 + 60)));
    auto screen_shows_whole_redraw = [&](int k) {
        const QImage whole = Whole_Redraw(p, QImage::Format_RGB32);
        const QRect picture(p.Image_OSC->mapTo(&p, QPoint()), p.Image_OSC->size());
        const QImage screen =
            p.screen()->grabWindow(p.winId()).toImage().copy(picture).convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(First_Difference(screen, whole), "") << "sample " << k;
    };
    screen_shows_whole_redraw(0);

    // Drawn whole again, then scrolling on at 1000 rpm (224 pixels down): the speed trace's old
    // rows leave the view by its left end and come round empty.
    p.Draw_Oscilloscope();
    QCoreApplication::processEvents();
    v.Live_RPM = 1000;
    for (int k = 1; k <= s.Timebase.Capacity + 2; ++k) {
        p.OSC_Sample_Tick();
        QCoreApplication::processEvents();
        screen_shows_whole_redraw(k);
    }
}

// What the window shows, the picture's pixels scrolled on the screen and only what that leaves
// wrong repainted, stays pixel for pixel the whole redraw while the view scrolls.
TEST_F(Oscilloscope_Page, The_Screen_Keeps_Showing_The_Whole_Redraw_While_The_View_Scrolls)
{
    const struct {
        int step_grid;  // 1: ten points 64 or 65 pixels apart, scrolling 64; 4: a hundred, scrolling 6
        bool grid;
    } cases[] = {{1, true}, {4, true}, {3, false}};
    for (const auto& c : cases) {
        auto& p = Recording_Page(c.step_grid, c.grid);
        const OSC_Scope& s = osc_scope();
        const int capacity = s.Timebase.Capacity;
        auto& v = comm::live_decoder().Values;
        for (int k = 0; k < capacity + 15; ++k) {
            // Traces crossing the grid lines, steep and flat, and leaving the area at both ends.
            v.Live_RPM = (k * 2300) % 9000;
            v.Osc_Gas_Time = k % 2 ? 3300 : 200;
            v.Osc_Petrol_Time = (k * 170) % 3300;
            v.Live_Temp_Vap = (k * 90) % 1200 - 600;
            v.Live_Temp_Gas = 400 + (k % 4) * 30;
            v.Live_Press_Diff = (k * 37) % 260;
            v.Live_Press_Coll = 150 - 2 * k;
            v.Live_Lambda = (k % 3) * 40;
            p.OSC_Sample_Tick();
            QCoreApplication::processEvents();
            if (k < capacity - 2)
                continue;
            const QImage whole = Whole_Redraw(p, QImage::Format_RGB32);
            const QRect picture(p.Image_OSC->mapTo(&p, QPoint()), p.Image_OSC->size());
            const QImage screen =
                p.screen()->grabWindow(p.winId()).toImage().copy(picture).convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(First_Difference(screen, whole), "") << "grid step " << c.step_grid << " sample " << k;
        }
        EXPECT_EQ(s.Point_Index, capacity);
        page.reset();
    }
}

} // namespace

// The live boxes follow every reply, a value that comes back included; a reply that changes
// nothing does not repaint them.
TEST_F(Oscilloscope_Page, Live_Boxes_Follow_The_Replies_And_Stay_Still_When_Nothing_Changed)
{
    auto& p = Page();
    p.show();
    QLineEdit* rpm = p.Channel_Edit[OSC_Channel_RPM];
    struct Paint_Count : QObject {
        int Paints = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            Paints += e->type() == QEvent::Paint;
            return false;
        }
    } counter;
    rpm->installEventFilter(&counter);
    auto& v = comm::live_decoder().Values;
    const int steps[] = {800, 800, 2500, 800};
    const char* shown[] = {"800", "800", "2500", "800"};
    const bool repainted[] = {true, false, true, true};
    for (size_t k = 0; k < std::size(steps); ++k) {
        v.Live_RPM = steps[k];
        QCoreApplication::processEvents();
        const int paints = counter.Paints;
        p.Show_OSC_Live_Values(comm::live_values());
        QCoreApplication::processEvents();
        EXPECT_EQ(rpm->text(), shown[k]) << k;
        EXPECT_EQ(counter.Paints > paints, repainted[k]) << k;
    }
}
