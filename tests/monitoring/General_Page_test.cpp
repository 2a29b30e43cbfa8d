// The General page on its own, offscreen: the rows' geometry, the diagram, the idle-run offer, the
// gas buttons and the injector-set mode, the averaging blink and the mouse map.
#include "core/Color_Slots.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Block_Sequencer.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/Idle_Correction.h"
#include "platform/Win_Color.h"
#include "windows/widgets/Picture_View.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>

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
        calibration::reset_state();
        configuration::reset_state();
        shell::Reset_Settings();
        // No status list: the engine counts as stopped.
        shell::Status_Messages.reset();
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
TEST_F(General_Page, Rows_Take_Their_Computed_Places)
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
            for (const QLabel* l : {r.Gas_Row_Label, r.Petrol_Row_Label, r.Petrol_Gas_Row_Label}) {
                EXPECT_EQ(l->font().pointSize(), c.font);
                EXPECT_TRUE(l->font().bold());
            }
            // Nothing leaves its panel.
            EXPECT_LE(r.Petrol_Row_Gauge->geometry().bottom(), c.h - 1);
        }
        for (int n = c.rows; n < 8; ++n)
            EXPECT_EQ(p.Rows[size_t(n)].Gas_Row_Panel, nullptr);
    }
}

// A panel narrower than its height asks for (a 4:3 or 5:4 window maximised): the row font gives way
// so that the widest mean still fits its box.
TEST_F(General_Page, A_Narrow_Panel_Keeps_The_Widest_Mean_Inside_Its_Row)
{
    auto& p = Page(4, 160, 233);  // rows 40 wide, 38 inside their frames
    const QLabel* l = p.Rows[0].Petrol_Row_Label;
    ASSERT_EQ(l->width(), 38);
    EXPECT_LT(l->font().pointSizeF(), 20.0);
    EXPECT_LE(QFontMetrics(l->font()).horizontalAdvance("88.88"), 38);
    for (const auto& r : {p.Rows[0], p.Rows[3]})
        for (const QLabel* other : {r.Gas_Row_Label, r.Petrol_Gas_Row_Label})
            EXPECT_EQ(other->font(), l->font());
}

// A resize builds the rows again: the means they show stay, and with them the idle-run difference
// (4 x 3.11 - 4 x 3.00 = 0.44 ms).
TEST_F(General_Page, Rows_Built_Again_Keep_The_Means_They_Showed)
{
    auto& p = Page(4);
    for (int n = 0; n < 4; ++n) {
        p.Rows[size_t(n)].Gas_Row_Label->setText("3.32");
        p.Rows[size_t(n)].Petrol_Row_Label->setText("3.00");
        p.Rows[size_t(n)].Petrol_Gas_Row_Label->setText("3.11");
    }
    ASSERT_EQ(p.Idle_Correction_Difference(), 44);
    p.Panel_GEN_Petrol_Injectors->resize(760, 466);
    p.Panel_GEN_Gas_Injectors->resize(760, 466);
    p.Build_Inject_Panels();
    ASSERT_EQ(p.Inject_Row_Count, 4);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(p.Rows[size_t(n)].Gas_Row_Label->text(), "3.32");
        EXPECT_EQ(p.Rows[size_t(n)].Petrol_Row_Label->text(), "3.00");
        EXPECT_EQ(p.Rows[size_t(n)].Petrol_Gas_Row_Label->text(), "3.11");
    }
    EXPECT_EQ(p.Idle_Correction_Difference(), 44);
}

// With T[1] = 0 every bar is 0 wide at the left of bar 1; eight cylinders all placed.
TEST_F(General_Page, The_Diagram_Places_The_Petrol_Bars_On_One_Axis)
{
    auto& p = Page(8);
    p.Button_GEN_Injection_Diagram->setChecked(true);
    p.Button_GEN_Injection_DiagramClick();
    ASSERT_EQ(p.Diagram_Width, 380 - 32 - 190);  // 158
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Diagram_Timings = {0, 2510, 5010, 7510, 10010, 12510, 15010, 17510};
    v.Diagram_Petrol_Times.fill(2010);
    p.Draw_Injection_Diagram(comm::live_values());
    for (const auto& r : p.Rows) {
        EXPECT_EQ(r.Petrol_Row_Gauge->x(), 214);
        EXPECT_EQ(r.Petrol_Row_Gauge->width(), 0);
    }
    // 158 / 20000 per microsecond.
    v.Diagram_Timings[0] = 20000;
    p.Draw_Injection_Diagram(comm::live_values());
    const int lefts[] = {214, 233, 253, 273, 293, 312, 332, 352};
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(p.Rows[size_t(k)].Petrol_Row_Gauge->x(), lefts[k]);
        EXPECT_EQ(p.Rows[size_t(k)].Petrol_Row_Gauge->width(), 15);
    }
    // Timings of 0xFFFFFFFF and times of 65535: nothing drawn outside the panel.
    v.Diagram_Timings.fill(-1);
    p.Draw_Injection_Diagram(comm::live_values());
    v.Diagram_Timings = {1, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
    v.Diagram_Petrol_Times.fill(65535);
    p.Draw_Injection_Diagram(comm::live_values());
    for (const auto& r : p.Rows)
        EXPECT_LE(r.Petrol_Row_Gauge->geometry().right(), 379);
}

// The offer by (idle point, petrol-on-gas and petrol texts) over the map 1000..6000.
TEST_F(General_Page, The_Idle_Correction_Is_Offered_Only_Inside_The_Map)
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
TEST_F(General_Page, Gas_Buttons_And_The_Injector_Set_Mode)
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
TEST_F(General_Page, Work_Mode_Button)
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

// The blink by work state: it toggles the background of the petrol labels being measured, in their
// own colour, and the "A" caption, every 250 ms until the first petrol buffer holds the wanted
// count; then everything is left transparent with "A".
TEST_F(General_Page, The_Averaging_Blink_Runs_Until_The_First_Petrol_Buffer_Is_Full)
{
    auto& buffers = comm::live_decoder().Avg_Sample_Buffers;
    const struct {
        uint8_t work;
        bool gas_counts_kept;  // a restart on petrol leaves the gas buffers
        int slot;
    } cases[] = {{comm::Work_Petrol, true, 20}, {comm::Work_Automat, true, 20}, {comm::Work_Gas, false, 21}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.work));
        auto& p = Page(4);
        comm::state().Work_State = c.work;
        p.UpDown_GEN_Averaging->setValue(3);
        EXPECT_EQ(shell::Settings().GEN_Averaging_Num, 3);
        EXPECT_EQ(p.Edit_GEN_Averaging->text(), "3");

        // Off: no restart, nothing blinks.
        for (auto& b : buffers)
            b.Count = 5;
        p.Button_GEN_Averaging_Petrol_Gas->setChecked(false);
        p.Button_GEN_Averaging_Petrol_GasClick();
        p.Restart_Averaging();
        EXPECT_FALSE(p.Timer_AVR_Blink.isActive());
        EXPECT_EQ(buffers[0].Count, 5);
        EXPECT_FALSE(p.UpDown_GEN_Averaging->isEnabled());

        // On: all sixteen buffers start again.
        p.Button_GEN_Averaging_Petrol_Gas->setChecked(true);
        p.Button_GEN_Averaging_Petrol_GasClick();
        EXPECT_TRUE(p.CheckBox_GEN_Averaging->isChecked());
        EXPECT_EQ(shell::Settings().GEN_Averaging, 1);
        EXPECT_TRUE(p.Edit_GEN_Averaging->isEnabled());
        for (const auto& b : buffers)
            EXPECT_EQ(b.Count, 0);

        for (auto& b : buffers)
            b.Count = 5;
        p.Restart_Averaging();
        ASSERT_TRUE(p.Timer_AVR_Blink.isActive());
        EXPECT_EQ(p.Timer_AVR_Blink.interval(), 250);
        for (int k = 0; k < 8; ++k) {
            EXPECT_EQ(buffers[size_t(k)].Count, 0) << k;
            EXPECT_EQ(buffers[size_t(8 + k)].Count, c.gas_counts_kept ? 5 : 0) << k;
        }

        const bool gas = c.work == comm::Work_Gas;
        auto blinking = [&](int n) { return gas ? p.Rows[size_t(n)].Petrol_Gas_Row_Label : p.Rows[size_t(n)].Petrol_Row_Label; };
        auto still = [&](int n) { return gas ? p.Rows[size_t(n)].Petrol_Row_Label : p.Rows[size_t(n)].Petrol_Gas_Row_Label; };
        const QColor color = platform::Win_Color(shell::Scheme_Color(c.slot));
        // Two ticks below the count: on, off; the timer goes on.
        for (bool on : {true, false}) {
            buffers[0].Count = 2;
            p.Timer_AVR_BlinkTimer();
            EXPECT_TRUE(p.Timer_AVR_Blink.isActive());
            EXPECT_EQ(p.Button_GEN_Averaging_Petrol_Gas->text(), on ? "" : "A");
            for (int n = 0; n < 4; ++n) {
                EXPECT_EQ(blinking(n)->autoFillBackground(), on) << n;
                EXPECT_EQ(blinking(n)->palette().color(QPalette::WindowText), color) << n;
                EXPECT_FALSE(still(n)->autoFillBackground()) << n;
            }
        }
        // Count reached in the middle of a blink: stopped, "A", every label transparent.
        buffers[0].Count = 2;
        p.Timer_AVR_BlinkTimer();
        ASSERT_TRUE(blinking(0)->autoFillBackground());
        buffers[0].Count = 3;
        p.Timer_AVR_BlinkTimer();
        EXPECT_FALSE(p.Timer_AVR_Blink.isActive());
        EXPECT_EQ(p.Button_GEN_Averaging_Petrol_Gas->text(), "A");
        for (int n = 0; n < 4; ++n) {
            EXPECT_FALSE(blinking(n)->autoFillBackground()) << n;
            EXPECT_FALSE(still(n)->autoFillBackground()) << n;
        }

        // Switched off while blinking: stopped at once.
        p.Restart_Averaging();
        p.Timer_AVR_BlinkTimer();
        p.Button_GEN_Averaging_Petrol_Gas->setChecked(false);
        p.Button_GEN_Averaging_Petrol_GasClick();
        EXPECT_FALSE(p.Timer_AVR_Blink.isActive());
        EXPECT_EQ(p.Button_GEN_Averaging_Petrol_Gas->text(), "A");
        EXPECT_FALSE(blinking(0)->autoFillBackground());
    }
}

// The label beside the box toggles it and puts "A" down or up with it.
TEST_F(General_Page, The_Averaging_Label_Toggles_The_Box_And_The_Button)
{
    auto& p = Page(4);
    const bool start = p.CheckBox_GEN_Averaging->isChecked();
    for (bool expected : {!start, start}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(p.Label_GEN_Averaging, &press);
        EXPECT_EQ(p.CheckBox_GEN_Averaging->isChecked(), expected);
        EXPECT_EQ(p.Button_GEN_Averaging_Petrol_Gas->isChecked(), expected);
        EXPECT_EQ(shell::Settings().GEN_Averaging, expected ? 1 : 0);
    }
}

// The mouse map by control and button, with the states the right press reads: the last help type
// shown, the RPM map, the work state.
TEST_F(General_Page, The_Mouse_Map_Opens_Slots_And_Help_Types)
{
    constexpr auto L = Qt::LeftButton, R = Qt::RightButton, M = Qt::MiddleButton;
    const struct {
        const char* control;
        Qt::MouseButton button;
        uint8_t last_type;
        bool rpm_map;
        uint8_t work;
        int slot, type;
    } cases[] = {
        {"Label_GEN_RPM", L, 0, false, 1, 1, 0},
        {"Panel_GEN_RPM", R, 0, false, 1, 0, 19},
        {"Label_GEN_RPM", R, 19, false, 1, 0, 20},   // repeated presses step 19, 20, 28
        {"Label_GEN_RPM", R, 20, true, 1, 0, 28},
        {"Label_GEN_RPM", R, 20, false, 1, 0, 19},   // without the RPM map, back to 19
        {"Panel_GEN_RPM", R, 28, true, 1, 0, 19},
        {"Label_GEN_RPM", M, 0, false, 1, 0, 0},     // other buttons do nothing
        {"Petrol_Row_Label3", L, 0, false, 1, 2, 0},
        {"Petrol_Row_Label3", R, 0, false, 1, 0, 5},
        {"Gas_Row_Label8", L, 0, false, 1, 3, 0},
        {"Gas_Row_Label1", R, 0, false, 1, 0, 27},
        {"Gas_Row_Label", L, 0, false, 1, 0, 0},     // a row label without its cylinder
        {"Petrol_Gas_Row_Label1", L, 0, false, 1, 0, 0},
        {"Label_GEN_PETROL", L, 0, false, 1, 2, 0},
        {"Label_GEN_PETROL", R, 0, false, 1, 0, 5},
        {"Label_GEN_GAS", R, 0, false, 1, 0, 27},
        {"Panel_GEN_TempVap_SL", L, 0, false, 1, 4, 0},
        {"Label_GEN_TempVap", R, 0, false, 1, 0, 23},
        {"Label_GEN_TempGas", L, 0, false, 1, 5, 0},
        {"Panel_GEN_TempGas", R, 0, false, 1, 0, 22},
        {"Panel_GEN_TempInside", L, 0, false, 1, 6, 0},
        {"Label_GEN_TempInside", R, 0, false, 1, 0, 0},
        {"Panel_GEN_PressVap", L, 0, false, 1, 7, 0},
        {"Label_GEN_PressVap", R, 0, false, 1, 0, 0},
        {"Label_GEN_PressColl", L, 0, false, 1, 8, 0},
        {"Panel_GEN_PressColl", R, 0, false, 1, 0, 26},
        {"Panel_GEN_PressDiff", L, 0, false, 1, 9, 0},
        {"Label_GEN_PressDiff", R, 0, false, 1, 0, 21},
        {"Label_GEN_Power", L, 0, false, 1, 10, 0},
        {"Panel_GEN_Power", R, 0, false, 1, 0, 24},
        {"Image_GEN_Lambda", L, 0, false, 1, 11, 0},
        {"Panel_GEN_Lambda", R, 0, false, 1, 0, 10},
        {"Label_GEN_Pressure", L, 0, false, 1, 0, 0},
        {"Label_GEN_Pressure", R, 0, false, 1, 0, 9},
        {"Panel_WorkMode", L, 0, false, 1, 0, 0},
        {"Panel_WorkMode", R, 0, false, 1, 0, 5},
        {"Panel_WorkMode", R, 0, false, 2, 0, 1},
        {"Label_WorkMode", R, 0, false, 4, 0, 27},
        {"Panel_WorkMode", R, 0, false, 0, 0, 0},    // unknown states open nothing
        {"Panel_WorkMode", R, 0, false, 3, 0, 0},
        {"Button_Gas_Fors_All", R, 0, false, 1, 0, 7},
        {"Button_Gas_Fors_All", L, 0, false, 1, 0, 0},
        {"Label_GEN_Voltage", L, 0, false, 1, 0, 0}, // not on the map
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(int(c.button)) + " " + std::to_string(c.last_type));
        configuration::state().MiniCFG_Type = c.last_type;
        calibration::state().RPM_Map_Enabled = c.rpm_map ? 1 : 0;
        comm::state().Work_State = c.work;
        const auto t = monitoring::TabSheet_General::Value_Mouse_Target(c.control, c.button);
        EXPECT_EQ(t.Slot, c.slot);
        EXPECT_EQ(t.Type, c.type);
    }
}

// A left press on the page's own controls reaches the map: the indicator window of the slot.
TEST_F(General_Page, Presses_On_The_Page_Open_Their_Indicators)
{
    auto& p = Page(4);
    const struct {
        QWidget* w;
        int slot;
    } cases[] = {{p.Rows[2].Petrol_Row_Label, 2}, {p.Rows[0].Gas_Row_Label, 3}, {p.Label_GEN_GAS, 3},
                 {p.Image_GEN_Lambda, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w->objectName().toStdString());
        shell::state().Step_Log.clear();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(c.w, &press);
        ASSERT_FALSE(shell::state().Step_Log.empty());
        EXPECT_EQ(shell::state().Step_Log.front(), "Show_Indicator " + std::to_string(c.slot));
    }
}

// The petrol pass disables the averaging box; switching it on also switches averaging off, puts
// "A" up and stops the blink. Switching it off only gives the box back.
TEST_F(General_Page, The_Petrol_Pass_Takes_The_Averaging_Away)
{
    const struct {
        bool averaging, pass;
        bool enabled, checked_after;
    } cases[] = {
        {true, true, false, false},
        {false, true, false, false},
        {true, false, true, true},
        {false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.averaging) + " " + std::to_string(c.pass));
        auto& p = Page(4);
        p.Button_GEN_Averaging_Petrol_Gas->setChecked(c.averaging);
        p.Button_GEN_Averaging_Petrol_GasClick();
        p.Restart_Averaging();
        ASSERT_EQ(p.Timer_AVR_Blink.isActive(), c.averaging);
        p.Petrol_Pass_Averaging(c.pass);
        EXPECT_EQ(p.CheckBox_GEN_Averaging->isEnabled(), c.enabled);
        EXPECT_EQ(p.CheckBox_GEN_Averaging->isChecked(), c.checked_after);
        EXPECT_EQ(p.Button_GEN_Averaging_Petrol_Gas->isChecked(), c.checked_after);
        EXPECT_EQ(shell::Settings().GEN_Averaging, c.checked_after ? 1 : 0);
        EXPECT_EQ(p.Timer_AVR_Blink.isActive(), c.checked_after);
        EXPECT_EQ(p.UpDown_GEN_Averaging->isEnabled(), c.checked_after);
    }
}

} // namespace
