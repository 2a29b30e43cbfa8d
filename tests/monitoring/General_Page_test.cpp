// The General page on its own, offscreen: the rows' geometry, the diagram, the idle-run offer, the
// gas buttons and the injector-set mode.
#include "core/Settings_Class.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "model/Idle_Correction.h"
#include "windows/TabSheet_General.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class General_Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        comm::reset_state();
        comm::reset_block_state();
        comm::reset_live_decoder();
        calibration::reset_map_state();
        configuration::reset_state();
    }
    void TearDown() override { page.reset(); }

    monitoring::TabSheet_General& Page(int inject_num, int width = 380, int height = 233)
    {
        configuration::state().Configuration.Inject_Num = inject_num;
        page = std::make_unique<monitoring::TabSheet_General>();
        page->Panel_GEN_Petrol_Injectors->resize(width, height);
        page->Panel_GEN_Gas_Injectors->resize(width, height);
        page->Build_Inject_Panels();
        return *page;
    }
    std::unique_ptr<monitoring::TabSheet_General> page;
};

// Rows by (count, panel size): height, first top and the gauges' places, worked out by hand.
TEST_F(General_Page, RowsTakeTheirComputedPlaces)
{
    const struct {
        int num, w, h;
        int rows, f, t0, col, font;
    } cases[] = {
        {5, 380, 233, 5, 42, 5, 95, 18},  // rows 42 high, 3 apart, the first at 5
        {4, 380, 233, 4, 53, 6, 95, 20},
        {6, 400, 300, 6, 45, 7, 100, 16},
        {8, 380, 233, 8, 25, 6, 95, 14},
        {7, 380, 233, 7, 29, 6, 95, 14},  // between 6 and 8: the smaller font
        {0, 380, 233, 1, 223, 5, 95, 20}, // no count: one row, never a division by 0
        {9, 380, 233, 8, 25, 6, 95, 14},  // above 8: eight rows
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.num);
        auto& p = Page(c.num, c.w, c.h);
        ASSERT_EQ(p.Inject_Row_Count, c.rows);
        EXPECT_EQ(p.Inject_Col_Width, c.col);
        for (int n = 0; n < c.rows; ++n) {
            const monitoring::Inject_Row& r = p.Rows[size_t(n)];
            const int top = c.t0 + (c.f + 3) * n;
            EXPECT_EQ(r.Petrol_Row_Panel->geometry(), QRect(8, top, c.col, c.f));
            EXPECT_EQ(r.Petrol_Gas_Row_Panel->geometry(), QRect(8 + c.col + 8, top, c.col, c.f));
            EXPECT_EQ(r.Petrol_Row_Gauge->geometry(), QRect(2 * c.col + 24, top, c.w - (2 * c.col + 24) - 8, c.f));
            EXPECT_EQ(r.Gas_Row_Panel->geometry(), QRect(8, top, c.col, c.f));
            EXPECT_EQ(r.Gas_Row_Gauge->geometry(), QRect(c.col + 16, top, c.w - (c.col + 16) - 8, c.f));
            EXPECT_EQ(r.Gas_Row_Panel->font().pointSize(), c.font);
            // Nothing leaves its panel.
            EXPECT_LE(r.Petrol_Row_Gauge->geometry().bottom(), c.h - 1);
        }
        for (int n = c.rows; n < 8; ++n)
            EXPECT_EQ(p.Rows[size_t(n)].Gas_Row_Panel, nullptr);
    }
}

// With T[1] = 0 every bar is 0 wide at the left of bar 1; eight cylinders all placed.
TEST_F(General_Page, TheDiagramPlacesThePetrolBarsOnOneAxis)
{
    auto& p = Page(8);
    p.Button_GEN_Injection_Diagram->setChecked(true);
    p.Button_GEN_Injection_DiagramClick();
    ASSERT_EQ(p.Diagram_Width, 380 - 32 - 190);  // 158
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Diagram_Timings = {0, 2510, 5010, 7510, 10010, 12510, 15010, 17510};
    v.Diagram_Petrol_Times.fill(2010);
    p.Draw_Injection_Diagram();
    for (const auto& r : p.Rows) {
        EXPECT_EQ(r.Petrol_Row_Gauge->x(), 214);
        EXPECT_EQ(r.Petrol_Row_Gauge->width(), 0);
    }
    // 158 / 20000 per microsecond.
    v.Diagram_Timings[0] = 20000;
    p.Draw_Injection_Diagram();
    const int lefts[] = {214, 233, 253, 273, 293, 312, 332, 352};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p.Rows[size_t(k)].Petrol_Row_Gauge->x(), lefts[k]);
        EXPECT_EQ(p.Rows[size_t(k)].Petrol_Row_Gauge->width(), 15);
    }
    // Timings of 0xFFFFFFFF and times of 65535: nothing drawn outside the panel.
    v.Diagram_Timings.fill(-1);
    p.Draw_Injection_Diagram();
    v.Diagram_Timings = {1, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
    v.Diagram_Petrol_Times.fill(65535);
    p.Draw_Injection_Diagram();
    for (const auto& r : p.Rows)
        EXPECT_LE(r.Petrol_Row_Gauge->geometry().right(), 379);
}

// The offer by (idle point, petrol-on-gas and petrol texts) over the map 1000..6000.
TEST_F(General_Page, TheIdleCorrectionIsOfferedOnlyInsideTheMap)
{
    calibration::CLB_Map map;
    map.CLB_Point_Count = 5;
    map.CLB_Gas_Points = {1000, 2000, 3000, 4000, 5000, 6000, 0, 0, 0};
    const struct {
        int idle;
        std::vector<std::string> on_gas, on_petrol;
        int32_t d;
        bool offered;
    } cases[] = {
        {0, {"3.05"}, {"2.00"}, 105, false},   // no idle point yet
        {1, {"3.05"}, {"2.00"}, 105, true},    // read exactly: not 104
        {2, {"2.05"}, {"2.00"}, 5, false},     // 5 hundredths or less
        {2, {"2.06"}, {"2.00"}, 6, true},
        {2, {"2.00"}, {"2.10"}, -10, true},
        {1, {"2.00"}, {"2.10"}, -10, false},   // the lower point would reach point 0
        {5, {"2.10"}, {"2.00"}, 10, false},    // past the top point
        {5, {"2.00"}, {"2.50"}, -50, true},
        {6, {"2.10"}, {"2.00"}, 10, false},    // beyond the map
        {2, {"1.00"}, {"0.50"}, 0, false},     // below 1 ms
        {2, {"1.55", "1.55"}, {"1.50", "1.50"}, 10, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.idle);
        map.CLB_Idle_Point = c.idle;
        const int32_t d = calibration::Idle_Correction_Difference(c.on_gas, c.on_petrol);
        EXPECT_EQ(d, c.d);
        EXPECT_EQ(calibration::Idle_Correction_Offered(map, d), c.offered);
        calibration::CLB_Map moved = map;
        EXPECT_EQ(calibration::Move_Idle_Points(moved, d), c.offered);
        if (c.offered) {
            EXPECT_EQ(moved.CLB_Gas_Points[size_t(c.idle)], map.CLB_Gas_Points[size_t(c.idle)] + d);
            EXPECT_EQ(moved.CLB_Gas_Points[size_t(c.idle - 1)], map.CLB_Gas_Points[size_t(c.idle - 1)] + d);
        } else {
            EXPECT_EQ(moved.CLB_Gas_Points, map.CLB_Gas_Points);
        }
    }
}

// Gas buttons by count; the injector-set mode keeps them, shows the overlay and asks for 7.
TEST_F(General_Page, GasButtonsAndTheInjectorSetMode)
{
    const struct {
        int num;
        bool enabled[8];
    } cases[] = {
        {4, {1, 1, 1, 1, 0, 0, 0, 0}},
        {5, {1, 1, 1, 1, 1, 0, 0, 0}},
        {6, {1, 1, 1, 1, 1, 1, 0, 0}},
        {8, {1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const auto& c : cases) {
        auto& p = Page(c.num);
        p.Enable_Gas_Fors_Buttons(true);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(p.Button_Gas_Fors[size_t(k)]->isEnabled(), c.enabled[k]) << c.num << " " << k;
    }
    auto& p = Page(4);
    // With the link, "*" forces, its release releases; the sequencer sees the buttons.
    comm::state().Link_Up_Flag = 1;
    p.Button_Gas_Fors_All->setChecked(true);
    p.Button_Gas_Fors_AllClick();
    EXPECT_EQ(comm::state().Request_Code, 6);
    EXPECT_EQ(comm::block_state().Gas_Fors_Down[3], 1);
    EXPECT_EQ(comm::block_state().Gas_Fors_Down[4], 0);
    p.Button_Gas_Fors_All->setChecked(false);
    p.Button_Gas_Fors_AllClick();
    EXPECT_EQ(comm::state().Request_Code, 7);
    // A single button released while the others are up asks for 7 even without the link.
    comm::state().Link_Up_Flag = 0;
    comm::state().Request_Code = 0;
    p.Button_Gas_Fors[1]->setChecked(true);
    p.Button_Gas_Fors1Click();
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_TRUE(p.Button_Gas_Fors_All->isChecked());
    p.Button_Gas_Fors[1]->setChecked(false);
    p.Button_Gas_Fors1Click();
    EXPECT_EQ(comm::state().Request_Code, 7);

    p.Button_GEN_Inject_Set->setChecked(true);
    p.Button_GEN_Inject_SetClick();
    EXPECT_EQ(comm::state().Request_Code, 7);
    EXPECT_EQ(comm::block_state().Inject_Set_Down, 1);
    ASSERT_NE(p.Inject_Set_Overlay, nullptr);
    EXPECT_EQ(p.Inject_Set_Overlay->geometry(),
              QRect(p.Panel_GEN_Petrol_Injectors->x(), p.Panel_GEN_Petrol_Injectors->y(),
                    p.Panel_GEN_Gas_Injectors->geometry().right() - p.Panel_GEN_Petrol_Injectors->x() + 1, 233));
    EXPECT_EQ(p.Inject_Set_Overlay->findChild<QLabel*>()->text(), "Injection adjustment");
    EXPECT_TRUE(p.Panel_GEN_Petrol_Injectors->isHidden());
    p.Enable_Gas_Fors_Buttons(false);
    EXPECT_TRUE(p.Button_Gas_Fors[0]->isEnabled()) << "the mode keeps the buttons";
    p.Button_Gas_Fors[0]->setChecked(true);
    p.Button_GEN_Inject_Set->setChecked(false);
    p.Button_GEN_Inject_SetClick();
    EXPECT_EQ(p.Inject_Set_Overlay, nullptr);
    EXPECT_FALSE(p.Button_Gas_Fors[0]->isChecked());
    EXPECT_FALSE(p.Button_Gas_Fors[0]->isEnabled()) << "engine not running";
    EXPECT_FALSE(p.Panel_GEN_Petrol_Injectors->isHidden());
}

// The work-mode button: 1 with the link; the simulator's cycle 1, 2, 4, and other states stay.
TEST_F(General_Page, WorkModeButton)
{
    auto& p = Page(4);
    comm::state().Link_Up_Flag = 1;
    p.Button_WorkModeClick();
    EXPECT_EQ(comm::state().Request_Code, 1);
    comm::state().Link_Up_Flag = 0;
    comm::state().Request_Code = 0;
    comm::live_pass_settings().Sim_Checked = true;
    const struct { uint8_t from, to; } steps[] = {{1, 2}, {2, 4}, {4, 1}, {0, 0}, {3, 3}};
    for (const auto& s : steps) {
        comm::state().Work_State = s.from;
        p.Button_WorkModeClick();
        EXPECT_EQ(comm::state().Work_State, s.to) << int(s.from);
    }
    EXPECT_EQ(comm::state().Request_Code, 0);
    comm::live_pass_settings().Sim_Checked = false;
}

} // namespace
