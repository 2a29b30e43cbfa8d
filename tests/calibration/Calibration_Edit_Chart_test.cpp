// Calibration point editing through the real chart of the Calibration page, offscreen, with QTest
// mouse events: each row is a firmware, a map, the Idling and knee state and an event sequence,
// and gives the points, whether the top point sits on the right edge, the selection and the knee.
// The chart is 500 x 400 pixels, so the plot is 440 x 360 from (30, 20): on a 20 ms axis one
// pixel is 45.45 µs of petrol, on a 25 ms axis 56.82 µs, and one pixel is 88.89 µs of gas.
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/CLB_Draw.h"
#include "tools/CLB_Point_Edit.h"
#include "tools/Calibration_Services.h"
#include "windows/CLB_Chart.h"
#include "windows/CLB_Chart_Edit.h"
#include "windows/TabSheet_Calibration.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using Points = std::array<int32_t, 9>;

enum class Ev { Move, Press, Release, Timer };
struct Step {
    Ev What;
    int X = 0, Y = 0;
    Qt::MouseButton Button = Qt::LeftButton;
};
Step Move(int x, int y) { return {Ev::Move, x, y}; }
Step Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { return {Ev::Press, x, y, b}; }
Step Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { return {Ev::Release, x, y, b}; }
// Timer_KnikPoint runs out: the press has become a hold.
Step Hold() { return {Ev::Timer}; }

// Five points on the 0, 2, 5, 10, 15, 20 ms grid, the top point on the right edge. Their pixels:
// x 30, 74, 140, 250, 360, 470 and y 358, 324, 302, 245, 155, 88.
const Points P5 = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
const Points G5 = {2000, 5000, 7000, 12000, 20000, 26000, 0, 0, 0};
// Nine points, the top point at 22 ms on the top edge: its pixel is (417, 20).
const Points P8 = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 22000};
const Points G8 = {2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 32000};

class Chart_Edit : public ::testing::Test {
protected:
    TabSheet_Calibration* page = nullptr;
    // The program's own bindings, given back afterwards for the tests that start the program.
    Chart_Hooks saved_chart = chart_hooks();
    Chart_Edit_Hooks saved_edit = chart_edit_hooks();
    CLB_Page_Hooks saved_page = clb_page_hooks();
    CLB_Edit_View* saved_view = clb_edit_view();

    void SetUp() override
    {
        shell::Reset_Settings();
        shell::Color_Defaults();
        shell::Settings().Colors_ON = 1;
        shell::reset_state();
        comm::reset_state();
        reset_map_state();
        reset_state();
        reset_chart_state();
        reset_clb_edit();
        page = new TabSheet_Calibration;
        page->resize(780, 470);
        chart_hooks().Show_Chart = [this](const QImage& image) { page->Image_CLB->Set_Picture(image); };
        chart_hooks().Chart_Size = [] { return QSize(500, 400); };
        Connect_Chart_Edit();
        // A click is over before the timer runs out, however slowly the test runs; a hold is the
        // timer's handler called by the row.
        page->Image_CLB->Timer_KnikPoint.setInterval(24 * 3600 * 1000);
        page->show();
        page->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    }
    void TearDown() override
    {
        delete page;
        chart_hooks() = saved_chart;
        chart_edit_hooks() = saved_edit;
        clb_page_hooks() = saved_page;
        clb_edit_view() = saved_view;
        reset_chart_state();
    }

    void Load(int count, const Points& p, const Points& g, bool top_at_max)
    {
        CLB_Map& m = map_state().Map;
        m.CLB_Point_Count = count;
        m.CLB_Petrol_Max = count == 8 ? 25000 : 20000;
        m.CLB_Gas_Max = 32000;
        m.CLB_Petrol_Points = p;
        m.CLB_Gas_Points = g;
        m.CLB_Gas_Backup = g;
        m.CLB_Top_At_Max = top_at_max;
        CLB_Init_Chart();
        CLB_Draw_Grid();
        CLB_Draw_Chart();
    }

    // QTest's own move goes through the platform's cursor, which the offscreen platform does not
    // always turn into an event; the chart gets the move event itself, with the buttons held.
    Qt::MouseButtons held;
    void Move_To(int x, int y)
    {
        CLB_Chart* chart = page->Image_CLB;
        const QPointF at(x, y);
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    }
    void Run(const std::vector<Step>& steps)
    {
        CLB_Chart* chart = page->Image_CLB;
        held = {};
        for (const Step& s : steps) {
            switch (s.What) {
            case Ev::Move: Move_To(s.X, s.Y); break;
            case Ev::Press:
                QTest::mousePress(chart, s.Button, {}, {s.X, s.Y});
                held |= s.Button;
                break;
            case Ev::Release:
                QTest::mouseRelease(chart, s.Button, {}, {s.X, s.Y});
                held &= ~s.Button;
                break;
            case Ev::Timer: chart->Timer_KnikPoint.stop(); chart->Timer_KnikPointTimer(); break;
            }
        }
    }
    // A row that ended with a button held lets go once its results are read.
    void Let_Go()
    {
        if (held)
            QTest::mouseRelease(page->Image_CLB, Qt::LeftButton, {}, {200, 120});
        held = {};
    }
};

TEST_F(Chart_Edit, MouseEditsTheMapByTheRulesOfEachPoint)
{
    struct Row {
        const char* what;
        int32_t firmware;
        int count;
        bool top_at_max;
        bool idling;
        int idle, knick_before;
        bool point_select;
        std::vector<Step> steps;
        Points petrol, gas;
        bool top_at_max_after;
        int selected, knick;
    };
    // The cursor's drag, a press and move without the release (the release is a step of its own).
    const Row rows[] = {
        // Pointer at 12363/8888 µs: stored as 12350/8850.
        {"an inner point dragged and snapped", 0, 5, true, false, 0, 0, false,
         {Move(250, 245), Press(250, 245), Move(302, 280), Release(302, 280)},
         {0, 2000, 5000, 12350, 15000, 20000, 0, 0, 0}, {2000, 5000, 7000, 8850, 20000, 26000, 0, 0, 0}, true, -1, 0},
        // 21333 µs lies above point 4's 20000 µs: only crossing firmware takes it (21350).
        {"above the upper neighbour, firmware 1.54", 154, 5, true, false, 0, 0, false,
         {Move(250, 245), Press(250, 245), Move(250, 140), Release(250, 140)}, P5, G5, true, -1, 0},
        {"above the upper neighbour, firmware 2.04", 204, 5, true, false, 0, 0, false,
         {Move(250, 245), Press(250, 245), Move(250, 140), Release(250, 140)}, P5, G5, true, -1, 0},
        {"above the upper neighbour, firmware 1.55", 155, 5, true, false, 0, 0, false,
         {Move(250, 245), Press(250, 245), Move(250, 140), Release(250, 140)}, P5,
         {2000, 5000, 7000, 21350, 20000, 26000, 0, 0, 0}, true, -1, 0},
        {"above the upper neighbour, firmware 2.05", 205, 5, true, false, 0, 0, false,
         {Move(250, 245), Press(250, 245), Move(250, 140), Release(250, 140)}, P5,
         {2000, 5000, 7000, 21350, 20000, 26000, 0, 0, 0}, true, -1, 0},
        // Point 0 to 2933 µs (2950): the whole curve rises by 950.
        {"point 0 shifts the curve", 0, 5, true, false, 0, 0, false,
         {Move(30, 358), Press(30, 358), Move(30, 347), Release(30, 347)}, P5,
         {2950, 5950, 7950, 12950, 20950, 26950, 0, 0, 0}, true, -1, 0},
        // Point 0 to 8088 µs (8050): the top point would pass 32 ms, so it goes to the corner
        // instead (gas about point 0 x 30/24) and point 0 stays.
        {"point 0 sends the top point to the corner", 0, 5, true, false, 0, 0, false,
         {Move(30, 358), Press(30, 358), Move(30, 289)}, P5, {2000, 5750, 8250, 14500, 24500, 32000, 0, 0, 0},
         false, 0, 0},
        // Idling ticked, idle point 2: point 0 to 2950 reshapes only below it (x 4050/5000).
        {"point 0 stops below the idle point", 0, 5, true, true, 2, 0, false,
         {Move(30, 358), Press(30, 358), Move(30, 347), Release(30, 347)}, P5,
         {2950, 5380, 7000, 12000, 20000, 26000, 0, 0, 0}, true, -1, 0},
        // Beyond the right edge (26022 µs): petrol x 25/22, the top point on the right edge
        // 1022 µs below the top; beyond again (26079 µs): back to the corner.
        {"the top point of nine onto the right edge", 0, 8, false, false, 0, 0, false,
         {Move(417, 20), Press(417, 20), Move(488, 20)}, {0, 2272, 4545, 6818, 10227, 13636, 18181, 22727, 25000},
         {2000, 3932, 6347, 8762, 12142, 15523, 20353, 25182, 30978}, true, 8, 0},
        {"and back to the corner", 0, 8, false, false, 0, 0, false,
         {Move(417, 20), Press(417, 20), Move(488, 20), Move(489, 20)},
         {0, 2272, 4545, 6818, 10227, 13636, 18181, 22727, 25000}, G8, false, 8, 0},
        // 20818 µs lies beyond a 20 ms axis: five points ignore it.
        {"five points ignore positions beyond the axes", 0, 5, true, false, 0, 0, false,
         {Move(470, 88), Press(470, 88), Move(488, 88), Move(488, -40), Move(-20, 500)}, P5, G5, true, 5, 0},
        {"the protected idle point cannot be grabbed", 0, 5, true, true, 2, 0, false,
         {Move(140, 302), Press(140, 302), Move(140, 250), Release(140, 250)}, P5, G5, true, -1, 0},
        // With point selection an idle point of 0 protects point 0 (and nothing below it).
        {"an idle point of 0 under point selection", 0, 5, true, true, 0, 0, true,
         {Move(30, 358), Press(30, 358), Move(30, 347), Release(30, 347)}, P5, G5, true, -1, 0},
        {"a short right click sets the knee point", 0, 5, true, false, 0, 0, false,
         {Move(250, 245), Press(250, 245, Qt::RightButton), Release(250, 245, Qt::RightButton)}, P5, G5, true, -1, 3},
        {"a short left click on it removes it", 0, 5, true, false, 0, 3, false,
         {Move(250, 245), Press(250, 245), Release(250, 245)}, P5, G5, true, -1, 0},
        {"a right click on point 0 sets none", 0, 5, true, false, 0, 0, false,
         {Move(30, 358), Press(30, 358, Qt::RightButton), Release(30, 358, Qt::RightButton)}, P5, G5, true, -1, 0},
        {"a right hold over a point chooses it", 0, 5, true, false, 0, 0, false,
         {Move(140, 302), Press(140, 302, Qt::RightButton), Hold(), Move(250, 245)}, P5, G5, true, -1, 3},
        // With a knee point set every press times itself, so the move while the timer runs does
        // nothing and the release drags: the knee at 3 anchors point 0's reshape (x 9050/10000).
        {"point 0 below the knee point", 0, 5, true, false, 0, 3, false,
         {Move(30, 358), Press(30, 358), Move(30, 347), Release(30, 347)}, P5,
         {2950, 5665, 7475, 12000, 20000, 26000, 0, 0, 0}, true, -1, 3},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        reset_state();
        page->Image_CLB->Timer_KnikPoint.stop();
        comm::state().Firmware_Version = r.firmware;
        comm::state().Cap_Point_Select = r.point_select;
        page->CheckBox_CLB_Idling->setChecked(r.idling);
        map_state().Map.CLB_Idle_Point = r.idle;
        state().CLB_Knick_Point = r.knick_before;
        state().CLB_Knick_Active = r.knick_before != 0;
        Load(r.count, r.count == 8 ? P8 : P5, r.count == 8 ? G8 : G5, r.top_at_max);
        Run(r.steps);
        const CLB_Map& m = map_state().Map;
        EXPECT_EQ(m.CLB_Petrol_Points, r.petrol);
        EXPECT_EQ(m.CLB_Gas_Points, r.gas);
        EXPECT_EQ(m.CLB_Top_At_Max, r.top_at_max_after);
        EXPECT_EQ(state().CLB_Selected_Point, r.selected);
        EXPECT_EQ(state().CLB_Knick_Point, r.knick);
        Let_Go();
    }
}

TEST_F(Chart_Edit, HoverShowsThePointAndTheProbeColoursThePositionEdits)
{
    Load(5, P5, G5, true);
    CLB_Chart* chart = page->Image_CLB;
    auto base = [](QLineEdit* e) { return e->palette().color(QPalette::Base); };

    // On point 3: selected, its times in the point edits, the four-way pointer, the hint; the pixel
    // under the pointer is the point's red.
    Move_To(250, 245);
    EXPECT_EQ(state().CLB_Selected_Point, 3);
    EXPECT_EQ(page->Label_CLB_Point_Num->text(), "3");
    EXPECT_EQ(page->Edit_CLB_Petrol->text(), "10.00");
    EXPECT_EQ(page->Edit_CLB_Gas->text(), "12.00");
    EXPECT_EQ(page->Edit_x_pos->text(), "10");
    EXPECT_EQ(page->Edit_y_pos->text(), "12");
    EXPECT_EQ(chart->cursor().shape(), Qt::SizeAllCursor);
    EXPECT_EQ(chart->toolTip(), "3 point");
    EXPECT_EQ(base(page->Edit_y_pos), QColor(0, 255, 0));
    EXPECT_EQ(base(page->Edit_x_pos), QColor(255, 255, 0));

    // Between points, on empty plot: nothing selected, plain pointer, no hint, white edits.
    Move_To(200, 120);
    EXPECT_EQ(state().CLB_Selected_Point, -1);
    EXPECT_EQ(chart->cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(chart->toolTip().isEmpty());
    EXPECT_EQ(base(page->Edit_y_pos), QColor(Qt::white));
    EXPECT_EQ(base(page->Edit_x_pos), QColor(Qt::white));

    // Point 0 and the top point on the right edge have their own pointers.
    Move_To(30, 358);
    EXPECT_EQ(chart->cursor().shape(), Qt::SizeVerCursor);
    Move_To(470, 88);
    EXPECT_EQ(chart->cursor().shape(), Qt::SplitVCursor);
}

// The page stretched to twice its size (the main window maximised): positions are halved before
// they become map units, so the same drag lands on the same point.
TEST_F(Chart_Edit, AStretchedChartMapsItsPixelsBackToTheDesignSize)
{
    Load(5, P5, G5, true);
    page->resize(1100, 900);
    page->Image_CLB->resize(1000, 800);
    Run({Move(500, 490), Press(500, 490), Move(604, 560), Release(604, 560)});
    EXPECT_EQ(map_state().Map.CLB_Petrol_Points[3], 12350);
    EXPECT_EQ(map_state().Map.CLB_Gas_Points[3], 8850);
}

// Digits choose a point and the arrows move it; Esc is the main window's. While a digit's choice
// holds, the mouse does not edit.
TEST_F(Chart_Edit, KeysSelectAndMoveWhileTheMouseOnlyWatches)
{
    Load(5, P5, G5, true);
    CLB_Select_Key('3');
    EXPECT_EQ(QApplication::focusWidget(), page->Edit_x_pos);
    Move_To(200, 120);
    EXPECT_EQ(state().CLB_Selected_Point, 3) << "the mouse does not take the choice away";
    CLB_Move_Key(38);
    CLB_Move_Key(39);
    EXPECT_EQ(map_state().Map.CLB_Petrol_Points[3], 10050);
    EXPECT_EQ(map_state().Map.CLB_Gas_Points[3], 12050);
    // Ticking Idling through the page's box (enabled with the link) gives the idle point 1.
    page->CheckBox_CLB_Idling->setEnabled(true);
    QTest::mouseClick(page->CheckBox_CLB_Idling, Qt::LeftButton);
    EXPECT_TRUE(page->CheckBox_CLB_Idling->isChecked());
    EXPECT_EQ(map_state().Map.CLB_Idle_Point, 1);
}

// The main window's key handling: digits of either keyboard choose, arrows move, Esc lets go, and
// P or O held with a digit set or remove the knee point.
TEST(Chart_Edit_Keys, TheMainWindowsKeysReachTheChart)
{
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    program::Reset_Program_State();
    shell::Create_All_Windows();
    Form_OstrelGAS->show();
    Form_OstrelGAS->activateWindow();
    QApplication::setActiveWindow(Form_OstrelGAS);
    Form_OstrelGAS->PageControl_OstrelGAS->setCurrentIndex(2);
    TabSheet_Calibration* page = Form_OstrelGAS->TabSheet_Calibration;
    page->setFocus();
    CLB_Map& m = map_state().Map;
    m.CLB_Point_Count = 5;
    m.CLB_Petrol_Max = 20000;
    m.CLB_Gas_Max = 32000;
    m.CLB_Petrol_Points = P5;
    m.CLB_Gas_Points = G5;
    m.CLB_Gas_Backup = G5;
    m.CLB_Top_At_Max = true;
    m.CLB_Idle_Point = 0;
    auto to = [] {
        QWidget* f = QApplication::focusWidget();
        return f && f->window() == Form_OstrelGAS ? f : static_cast<QWidget*>(Form_OstrelGAS);
    };
    auto click = [&](Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier) { QTest::keyClick(to(), key, mod); };

    click(Qt::Key_3);
    EXPECT_EQ(state().CLB_Selected_Point, 3);
    click(Qt::Key_Up);
    EXPECT_EQ(m.CLB_Gas_Points[3], 12050);
    click(Qt::Key_4, Qt::KeypadModifier);
    EXPECT_EQ(state().CLB_Selected_Point, 4);
    click(Qt::Key_Right);
    EXPECT_EQ(m.CLB_Petrol_Points[4], 15050);
    click(Qt::Key_Escape);
    EXPECT_EQ(state().CLB_Selected_Point, -1);
    EXPECT_EQ(state().CLB_Key_Select_Flag, 0);
    EXPECT_EQ(QApplication::focusWidget(), page);
    click(Qt::Key_Up);
    EXPECT_EQ(m.CLB_Gas_Points[4], 20000) << "no point chosen, nothing moves";

    QTest::keyPress(to(), Qt::Key_P);
    click(Qt::Key_2);
    QTest::keyRelease(to(), Qt::Key_P);
    EXPECT_EQ(state().CLB_Knick_Point, 2);
    EXPECT_EQ(state().CLB_Knick_Assign_Flag, 0);
    QTest::keyPress(to(), Qt::Key_O);
    click(Qt::Key_2);
    QTest::keyRelease(to(), Qt::Key_O);
    EXPECT_EQ(state().CLB_Knick_Point, 0);
    EXPECT_EQ(state().CLB_Knick_Active, 0);

    if (QWidget* f = QApplication::focusWidget())
        f->clearFocus();
    shell::Destroy_All_Windows();
}

} // namespace
