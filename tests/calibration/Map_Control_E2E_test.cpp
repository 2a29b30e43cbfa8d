// Map control and the factor view end to end: the whole program offscreen, linked through the real
// port component to the newer-generation fake controller (4.50) on a pseudo-terminal. The fake's
// layers come from a simulated engine under a lean map; "To count" with Yes, Yes has the fake clear
// its gas layer and then take one map write, nearer the engine's true relation; No leaves the map.
// A drag in the factor view with Transmit_Now reaches the controller with point 0's gas intact.
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Engine_Layers.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

using namespace test_support;

namespace {

const int P8[] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};

Fake_Map Map_Of(const int (&gas)[9])
{
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, uint16_t(gas[i]), uint16_t(P8[i])};
    return m;
}

// The engine needs 1.5 ms of gas plus 1.25 × petrol; the map gives 1.5 ms plus 1.1 × petrol (lean).
Simulated_Engine Engine()
{
    Simulated_Engine e;
    e.True_Gas = {{0, 1500}, {25000, 32750}};
    return e;
}
const std::array<uint8_t, 8> Factors_1 = {128, 128, 128, 128, 128, 128, 128, 128};
const int Lean[] = {1500, 3700, 5900, 8100, 11400, 14700, 19100, 23500, 29000};
// Petrol times on petrol of cells 1..8; the rest never ran.
const std::vector<int> Cell_Petrol = {0, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000};

// The program's own prompt, given back after the test.
struct MC_Prompt_Saver {
    calibration::MC_Prompt saved = calibration::MC_Prompt_Handler();
    ~MC_Prompt_Saver() { calibration::MC_Prompt_Handler() = saved; }
};

class Map_Control_E2E : public Live_Program_Rig {
protected:
    MC_Prompt_Saver saver;
    std::vector<bool> answers;
    std::vector<std::string> asked;

    void Start_Linked()
    {
        ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine()));
        calibration::MC_Prompt_Handler() = [this](calibration::MC_Box, const std::string& text) {
            asked.push_back(text);
            return asked.size() <= answers.size() && answers[asked.size() - 1];
        };
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(2);
    }
    // The controller's map and layers read by the program, the map view on.
    void Read_Lean_Map_And_Layers()
    {
        list->Set_Map(Map_Of(Lean));
        const Engine_Layers layers = Layers_From_Engine(Engine(), Map_Of(Lean), Factors_1, 4, Cell_Petrol, 32);
        list->Set_Layers(layers.Gas, layers.Petrol);
        calibration::Button_CLB_ReceivClick();
        ASSERT_TRUE(Wait_Polling());
        calibration::TabSheet_Calibration* page = test_support::Main_Window()->TabSheet_Calibration;
        page->Button_CLB_Mapa->click();
        ASSERT_TRUE(page->Button_CLB_Mapa->isChecked());
        ASSERT_TRUE(Wait_Polling());
        const calibration::CLB_Map& m = calibration::map_state().Map;
        ASSERT_EQ(m.CLB_Gas_Points[4], 11400);
        // Cell 4 (10 ms on petrol): the engine needs 14000 µs of gas, which the map gives at
        // 11364 µs: 78 and 89 bytes of 128 µs, read as 998 and 1139 tens of µs.
        ASSERT_EQ(m.CLB_MAP_Petrol_Layer[4], 998);
        ASSERT_EQ(m.CLB_MAP_Gas_Layer[4], 1139);
        EXPECT_TRUE(page->Button_CLB_Map_Ctrl->isEnabled());
    }
    int Answered(uint8_t command)
    {
        int n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command && !e.Reply.empty();
        return n;
    }
    int First(uint8_t command)
    {
        const std::vector<Fake_Exchange> all = fake->Exchanges();
        for (size_t i = 0; i < all.size(); ++i)
            if (all[i].Request.size() > 1 && all[i].Request[1] == command)
                return int(i);
        return -1;
    }
};

} // namespace

TEST_F(Map_Control_E2E, Yes_Yes_Clears_The_Gas_Layer_Then_Writes_A_Map_Nearer_The_Engine)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    ASSERT_NO_FATAL_FAILURE(Read_Lean_Map_And_Layers());
    fake->Clear_Exchanges();
    answers = {true, true};
    test_support::Main_Window()->TabSheet_Calibration->Button_CLB_Map_Ctrl->click();
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(comm::state().Request_Code, comm::Comm_Request_Map_Control);
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Answered(0x29), 1);
    EXPECT_EQ(Answered('3'), 1);
    EXPECT_LT(First(0x29), First('3'));
    EXPECT_EQ(list->Gas_Layer(), Bytes(32, 0));
    EXPECT_EQ(calibration::map_state().Map.CLB_MAP_Gas_Layer, (std::array<int32_t, 32>{}));

    // At every recorded cell the controller's map now gives gas at least as near the engine's need,
    // and nearer over all of them.
    const Fake_Map now = list->Map();
    const Fake_Map before = Map_Of(Lean);
    double sum_before = 0, sum_now = 0;
    for (int petrol : Cell_Petrol) {
        if (petrol == 0)
            continue;
        SCOPED_TRACE(petrol);
        const double need = Fake_Engine::True_Gas(Engine(), petrol);
        const double e_before = std::abs(Fake_Engine::Map_Gas_Exact(before, petrol) - need);
        const double e_now = std::abs(Fake_Engine::Map_Gas_Exact(now, petrol) - need);
        EXPECT_LE(e_now, e_before);
        sum_before += e_before;
        sum_now += e_now;
    }
    EXPECT_LT(sum_now, sum_before / 2);
    // Worked out from the recorded pairs (10 µs): petrol 396 601 806 998 1203 1395 1600 1804, gas
    // 460 678 908 1139 1369 1587 1817 2048. Within 1 ms: the first two; 8.06 ms pulled to point 4's
    // 9 ms is within 1 ms; 9.98 ms: +1410 on points 4 and 5; 12.03 and 13.95 ms: +1660 and +1920
    // on 5 and 6; 16.00 ms pulled to 16 ms, nothing; 18.04 ms pulled to 20 ms: +1960 on 6 and 7.
    // Averages: 4 +1410, 5 +1663, 6 +1846, 7 +1960. The tail from point 7 on the mean of slopes
    // 1..8 (1.1, 1.1, 1.1, 1.57, 1.18433, 1.14575, 1.1285, 0.708: 1.129573):
    // 25460 + trunc(5000 × 1.129573) = 31107.
    const int expect[9] = {1500, 3700, 5900, 8100, 12810, 16363, 20946, 25460, 31107};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(now[i].Gas, expect[i]) << i;
    // The program holds what it sent.
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(calibration::map_state().Map.CLB_Gas_Points[i], now[i].Gas) << i;
}

TEST_F(Map_Control_E2E, No_Leaves_The_Map_And_Sends_Nothing)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    ASSERT_NO_FATAL_FAILURE(Read_Lean_Map_And_Layers());
    for (const std::vector<bool>& no : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
        fake->Clear_Exchanges();
        asked.clear();
        answers = no;
        test_support::Main_Window()->TabSheet_Calibration->Button_CLB_Map_Ctrl->click();
        EXPECT_EQ(asked.size(), no.size());
        EXPECT_EQ(comm::state().Request_Code, 0);
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Answered(0x29), 0);
        EXPECT_EQ(Answered('3'), 0);
        EXPECT_EQ(calibration::map_state().Map.CLB_Gas_Points[4], 11400);
        EXPECT_EQ(list->Map()[4].Gas, 11400);
    }
}

// Point 0 dragged down in the factor view (factor 2.00 to 1.865, every factor - 0.135): the
// controller gets the points above it at their new factors and point 0's own 2000 µs.
TEST_F(Map_Control_E2E, A_Factor_View_Drag_Keeps_Point_0_When_Sent)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked());
    const int gas[9] = {2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 30000};
    list->Set_Map(Map_Of(gas));
    calibration::Button_CLB_ReceivClick();
    ASSERT_TRUE(Wait_Polling());
    shell::Settings().Transmit_Now = 1;
    calibration::TabSheet_Calibration* page = test_support::Main_Window()->TabSheet_Calibration;
    page->CheckBox_CLB_Diagram->click();
    ASSERT_EQ(shell::Settings().CLB_Diagram, 1);
    calibration::CLB_Chart* chart = page->Image_CLB;
    chart->resize(500, 400);
    fake->Clear_Exchanges();
    // Factor 2.00 at (30, 92) on the 2.50 axis; the pointer at 1.8611 moves it to 1.8650.
    const QPoint from(30, 92), to(30, 112);
    QMouseEvent hover(QEvent::MouseMove, QPointF(from), chart->mapToGlobal(QPointF(from)), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(chart, &hover);
    QTest::mousePress(chart, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), chart->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
    ASSERT_TRUE(Wait_Until([&] { return Answered('3') == 1; }, 8000));
    ASSERT_TRUE(Wait_Polling());
    const Fake_Map now = list->Map();
    // 2000 µs × 1.865, 4000 × 1.49, 6000 × 1.365, 9000 × 1.2538, 12000 × 1.1983, 16000 × 1.1775,
    // 20000 × 1.165, 25000 × 1.065.
    const int expect[9] = {2000, 3730, 5960, 8190, 11284, 14379, 18840, 23300, 26625};
    for (size_t i = 0; i < 9; ++i)
        EXPECT_EQ(now[i].Gas, expect[i]) << i;
}
