#pragma once
// The Calibration page offscreen with its real chart, for the tests that edit the map on it: the
// chart is 500 x 400 pixels, so the plot is 440 x 360 from (30, 20). A row is a list of mouse and
// key steps; the program's own point editing view is given back afterwards. Each test file loads
// its own map.
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/Served_Windows.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/Tools_Events.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/CLB_Chart_Edit.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace chart_rig {

using Points = std::array<int32_t, 9>;

// The map as a row gives it, on the 32 ms gas axis, its backup the same points.
inline void Set_Map(int count, int32_t petrol_max, const Points& p, const Points& g, bool top_at_max)
{
    calibration::CLB_Map& m = calibration::map_state().Map;
    m.CLB_Point_Count = count;
    m.CLB_Petrol_Max = petrol_max;
    m.CLB_Gas_Max = 32000;
    m.CLB_Petrol_Points = p;
    m.CLB_Gas_Points = g;
    m.CLB_Gas_Backup = g;
    m.CLB_Top_At_Max = top_at_max;
}

enum class Ev { Move, Press, Release, Timer, Digit, Arrow };
struct Step {
    Ev What;
    int X = 0, Y = 0;
    Qt::MouseButton Button = Qt::LeftButton;
};
inline Step Move(int x, int y) { return {Ev::Move, x, y}; }
inline Step Press(int x, int y, Qt::MouseButton b = Qt::LeftButton) { return {Ev::Press, x, y, b}; }
inline Step Release(int x, int y, Qt::MouseButton b = Qt::LeftButton) { return {Ev::Release, x, y, b}; }
// Timer_KnikPoint runs out: the press has become a hold.
inline Step Hold() { return {Ev::Timer}; }
// A digit's character code and an arrow's virtual key code, handed to the rig's key functions.
inline Step Digit(char d) { return {Ev::Digit, d}; }
inline Step Arrow(int vk) { return {Ev::Arrow, vk}; }

class Chart_Page_Rig : public ::testing::Test {
protected:
    calibration::TabSheet_Calibration* page = nullptr;
    // The program's own point editing view, given back afterwards for the tests that start the program.
    calibration::CLB_Edit_View* saved_view = calibration::clb_edit_view();
    // The buttons a row holds down.
    Qt::MouseButtons held;
    // Where a row's digits and arrows go.
    void (*Digit_Key)(int) = calibration::CLB_Select_Key;
    void (*Arrow_Key)(int) = calibration::CLB_Move_Key;

    void SetUp() override
    {
        using namespace calibration;
        shell::Reset_Settings();
        shell::Color_Defaults();
        shell::Settings().Colors_ON = 1;
        shell::reset_state();
        comm::reset_state();
        reset_map_state();
        reset_state();
        reset_factor_state();
        reset_mc_state();
        reset_chart_state();
        reset_clb_edit();
        page = new TabSheet_Calibration;
        program::Served().Calibration = page;
        page->resize(780, 470);
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Chart_Drawn, page,
                         [this](const QImage& image) { page->Image_CLB->Set_Picture(image); });
        // The page hands its chart as the place the chart is drawn at: 500 x 400 as designed.
        ASSERT_EQ(chart_place().data(), static_cast<QObject*>(page->Image_CLB));
        ASSERT_EQ(page->Image_CLB->Designed_Size(), QSize(500, 400));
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
        using namespace calibration;
        delete page;
        clb_edit_view() = saved_view;
        reset_chart_state();
        reset_factor_state();
        shell::Reset_Settings();
    }

    // QTest's own move goes through the platform's cursor, which the offscreen platform does not
    // always turn into an event; the chart gets the move event itself, with the buttons held.
    void Move_To(int x, int y)
    {
        calibration::CLB_Chart* chart = page->Image_CLB;
        const QPointF at(x, y);
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
    }
    void Run(const std::vector<Step>& steps)
    {
        calibration::CLB_Chart* chart = page->Image_CLB;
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
            case Ev::Digit: Digit_Key(s.X); break;
            case Ev::Arrow: Arrow_Key(s.X); break;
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

} // namespace chart_rig
