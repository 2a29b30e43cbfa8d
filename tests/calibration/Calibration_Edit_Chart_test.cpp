// Calibration point editing through the real chart of the Calibration page, offscreen, with QTest
// mouse events: each row is a firmware, a map, the Idling and knee state and an event sequence,
// and gives the points, whether the top point sits on the right edge, the selection and the knee.
// The chart is 500 x 400 pixels, so the plot is 440 x 360 from (30, 20): on a 20 ms axis one
// pixel is 45.45 µs of petrol, on a 25 ms axis 56.82 µs, and one pixel is 88.89 µs of gas.
#include "calibration/Chart_Page_Rig.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace calibration;

namespace {

using namespace chart_rig;

// Five points on the 0, 2, 5, 10, 15, 20 ms grid, the top point on the right edge. Their pixels:
// x 30, 74, 140, 250, 360, 470 and y 358, 324, 302, 245, 155, 88.
const Points P5 = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
const Points G5 = {2000, 5000, 7000, 12000, 20000, 26000, 0, 0, 0};
// Nine points, the top point at 22 ms on the top edge: its pixel is (417, 20).
const Points P8 = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 22000};
const Points G8 = {2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 32000};

class Chart_Edit : public Chart_Page_Rig {
protected:
    void Load(int count, const Points& p, const Points& g, bool top_at_max)
    {
        Set_Map(count, count == 8 ? 25000 : 20000, p, g, top_at_max);
        CLB_Init_Chart();
        CLB_Draw_Grid();
        CLB_Draw_Chart();
    }
};

TEST_F(Chart_Edit, Mouse_Edits_The_Map_By_The_Rules_Of_Each_Point)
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

TEST_F(Chart_Edit, Hover_Shows_The_Point_And_The_Probe_Colours_The_Position_Edits)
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
TEST_F(Chart_Edit, A_Stretched_Chart_Maps_Its_Pixels_Back_To_The_Design_Size)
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
TEST_F(Chart_Edit, Keys_Select_And_Move_While_The_Mouse_Only_Watches)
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
TEST(Chart_Edit_Keys, The_Main_Windows_Keys_Reach_The_Chart)
{
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    program::Reset_Program_State();
    shell::Create_All_Windows();
    test_support::Main_Window()->show();
    test_support::Main_Window()->activateWindow();
    QApplication::setActiveWindow(test_support::Main_Window());
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(2);
    TabSheet_Calibration* page = test_support::Main_Window()->TabSheet_Calibration;
    page->setFocus();
    Set_Map(5, 20000, P5, G5, true);
    CLB_Map& m = map_state().Map;
    m.CLB_Idle_Point = 0;
    auto to = [] {
        QWidget* f = QApplication::focusWidget();
        return f && f->window() == test_support::Main_Window() ? f : static_cast<QWidget*>(test_support::Main_Window());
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
