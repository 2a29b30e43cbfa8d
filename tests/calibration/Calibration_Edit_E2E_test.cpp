// Calibration point editing end to end: the program's windows offscreen, the real port component
// and link, and the fake controller on a pseudo-terminal in both generations. A drag on the
// Calibration page's chart with Transmit_Now on leaves the controller holding the moved point after
// one map write when the mouse is released; without the link, or with Transmit_Now off, nothing
// is sent.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/calibration/CLB_Draw.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace test_support;

namespace {

// Five points on the 0, 2, 5, 10, 15, 20 ms grid for the older generation at 2.30, nine on the
// 25 ms grid for the newer one at 4.50.
Fake_Map Fixture(bool nine)
{
    const int p5[] = {0, 2000, 5000, 10000, 15000, 20000};
    const int g5[] = {2000, 5000, 7000, 12000, 20000, 26000};
    const int p8[] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    const int g8[] = {2000, 4000, 6500, 9000, 12500, 16000, 21000, 26000, 30000};
    Fake_Map m{};
    const int top = nine ? 8 : 5;
    for (int i = 0; i <= top; ++i) {
        m[size_t(i)].Petrol = uint16_t(nine ? p8[i] : p5[i]);
        m[size_t(i)].Gas = uint16_t(nine ? g8[i] : g5[i]);
        m[size_t(i)].Slope = 128;
    }
    return m;
}

// The drag of each generation on the 500 x 400 chart (plot 440 x 360 from (30, 20)): from the
// point's pixel to one whose map units snap to the new times.
struct Drag {
    int point;
    QPoint from, to;
    int petrol, gas;
};
// 5 points: point 3 (10000, 12000) to 12363/8888 µs, stored 12350/8850.
constexpr Drag Drag_5{3, {250, 245}, {302, 280}, 12350, 8850};
// 9 points, 25 ms axis: point 4 (9000, 12500) at (188, 240) to 9659/13333 µs, stored 9650/13350.
constexpr Drag Drag_8{4, {188, 240}, {200, 230}, 9650, 13350};

class Edit_E2E : public ::testing::TestWithParam<Fake_Generation>, public Live_Program {
protected:
    void SetUp() override
    {
        Begin();
        // The chart takes its size from the page at the first drawing.
        calibration::reset_chart_state();
    }
    void TearDown() override { End(); }

    bool Block() const { return GetParam() == Fake_Generation::Block; }
    const Drag& The_Drag() const { return Block() ? Drag_5 : Drag_8; }

    void Start()
    {
        const Fake_Map map = Fixture(!Block());
        Fake_Identity id;
        if (Block()) {
            id.Generation = Fake_Generation::Block;
            id.Name = "Kelvor";
            id.Version = "2.30";
            id.Live_Length = uint8_t(Fake_Live_Length(230));
        } else {
            id = List_Identity("4.50");
            id.Live_Length = uint8_t(Fake_Live_Length(450));
        }
        ASSERT_NO_FATAL_FAILURE(
            Start_Fake(id, [&](Fake_List& l) { l.Set_Map(map); }, [&](Fake_Block& b) { b.Map = map; }));
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(2);
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().Transmit_Now = 1;
    }
    void Connect() { ASSERT_NO_FATAL_FAILURE(Live_Program::Connect(15000, 8000)); }
    // No request pending, no configuration being written, and two live replies since the last look.
    bool Wait_Polling(int ms = 8000)
    {
        const int polls = Live_Replies();
        return Wait_Until(
            [&] {
                return comm::state().Request_Code == 0 && comm::state().CFG_Write_Chain_Flag == 0 &&
                       Live_Replies() >= polls + 2;
            },
            ms);
    }
    // A map write is one "3" frame on the newer generation, and one write each of the older
    // one's three map blocks ("a", "b", "c"), each answered.
    int Map_Write_Frames() { return Block() ? Answered('a') + Answered('b') + Answered('c') : Answered('3'); }
    int One_Map_Write() const { return Block() ? 3 : 1; }
    // Hover onto the point, press, move, release: the chart's own mouse events.
    void Drag_Point(const QPoint& from, const QPoint& to)
    {
        calibration::CLB_Chart* chart = test_support::Main_Window()->TabSheet_Calibration->Image_CLB;
        // The window scales its pages as the link changes its captions: the chart back at its
        // design size, so that these are its image's pixels.
        chart->resize(500, 400);
        QMouseEvent hover(QEvent::MouseMove, QPointF(from), chart->mapToGlobal(QPointF(from)), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &hover);
        QTest::mousePress(chart, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), chart->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(chart, &move);
        QTest::mouseRelease(chart, Qt::LeftButton, {}, to);
    }
    size_t Transmit_Steps() const
    {
        const auto& log = shell::state().Step_Log;
        return size_t(std::count(log.begin(), log.end(), std::string("Button_CLB_TransmittClick")));
    }
};

TEST_P(Edit_E2E, A_Drag_Is_Sent_On_Release_Only_While_Linked_With_Transmit_Now)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Drag& d = The_Drag();
    const Fake_Map start = Controller_Map();

    // Not linked yet: the program's own map moves, nothing is sent.
    {
        calibration::CLB_Map& m = calibration::map_state().Map;
        const Fake_Map f = Fixture(!Block());
        m.CLB_Point_Count = Block() ? 5 : 8;
        m.CLB_Petrol_Max = Block() ? 20000 : 25000;
        for (size_t i = 0; i < 9; ++i) {
            m.CLB_Petrol_Points[i] = f[i].Petrol;
            m.CLB_Gas_Points[i] = f[i].Gas;
        }
        m.CLB_Gas_Backup = m.CLB_Gas_Points;
        const size_t before = Transmit_Steps();
        Drag_Point(d.from, d.to);
        EXPECT_EQ(m.CLB_Petrol_Points[size_t(d.point)], d.petrol);
        EXPECT_EQ(m.CLB_Gas_Points[size_t(d.point)], d.gas);
        EXPECT_EQ(Transmit_Steps(), before) << "no controller, nothing sent";
    }

    // Linked: the program reads the controller's map, and the same drag reaches the controller
    // once, on the release.
    ASSERT_NO_FATAL_FAILURE(Connect());
    const calibration::CLB_Map& m = calibration::map_state().Map;
    for (size_t i = 0; i <= size_t(m.CLB_Point_Count); ++i) {
        ASSERT_EQ(m.CLB_Petrol_Points[i], start[i].Petrol & 0x7FFF) << i;
        ASSERT_EQ(m.CLB_Gas_Points[i], start[i].Gas) << i;
    }
    fake->Clear_Exchanges();
    Drag_Point(d.from, d.to);
    ASSERT_TRUE(Wait_Until(
        [&] {
            const Fake_Map now = Controller_Map();
            return now[size_t(d.point)].Gas == d.gas && (now[size_t(d.point)].Petrol & 0x7FFF) == d.petrol;
        },
        10000))
        << "the controller never got the moved point";
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Map_Write_Frames(), One_Map_Write());
    const Fake_Map now = Controller_Map();
    for (size_t i = 0; i <= size_t(m.CLB_Point_Count); ++i) {
        if (int(i) == d.point)
            continue;
        EXPECT_EQ(now[i].Gas, start[i].Gas) << i;
        EXPECT_EQ(now[i].Petrol, start[i].Petrol) << i;
    }

    // Transmit_Now off: the drag stays in the program.
    shell::Settings().Transmit_Now = 0;
    fake->Clear_Exchanges();
    Drag_Point(d.to, d.from);
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Map_Write_Frames(), 0);
    EXPECT_EQ(Controller_Map()[size_t(d.point)].Gas, d.gas);
}

INSTANTIATE_TEST_SUITE_P(Both, Edit_E2E, ::testing::Values(Fake_Generation::Block, Fake_Generation::List),
                         [](const auto& info) { return info.param == Fake_Generation::Block ? "Block" : "List"; });

} // namespace
