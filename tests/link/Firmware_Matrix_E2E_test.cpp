// The firmware versions end to end: the whole program offscreen, linked through the real port
// component to a fake controller that plays one firmware version with that version's lengths and
// layouts. Each row reads the controller whole, writes every kind of parameter, the map and the
// injector factors, the RPM-dependence map and the device password where the version has them,
// and polls live data into the General page; the expected values are worked out by hand from the
// fakes' starting tables.
#include "core/Settings_Class.h"
#include "core/Clock.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "model/RPM_Depend_Map.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "program/Ui_Windows.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/calibration/CLB_Page_Handlers.h"
#include "tools/calibration/Depend_Editor.h"
#include "tools/link/Device_Password.h"
#include "tools/link/Param_Controls.h"
#include "windows/configuration/Depend_Panel.h"
#include "windows/link/TForm_PSW.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace test_support;

namespace {

struct Firmware_Row {
    const char* Version;
    Fake_Generation Generation;
    int Firmware;          // what identification makes of the version
    int Live_Bytes;        // data bytes of the live block
    int Config_Bytes;      // two per letter of the version's configuration order
    int Map_Bytes;         // six per point
    int Factor_Bytes;      // "+" reply's data (newer generation)
    int Id_Bytes;          // data bytes of the "0" frame (newer generation)
    int Service_Reply;     // length of the ";" reply; 0: the version has no service time
    int Depend_Cols;       // RPM-dependence map; 0: none
    bool Password;
};

constexpr auto Older = Fake_Generation::Block;
constexpr auto Newer = Fake_Generation::List;

// Lengths by hand. Newer generation: the SL order has 49 letters, the full order 50; 1.56 adds
// 170..172, 1.59 adds 173; 4.50 adds 155..159, K, 160..163, 164, 165..167 (64 letters); 4.56 and
// 6.56 add 170..172 (67). The identification frame carries the emergency counter (44 data bytes)
// on 1.55..1.99, 3.04..3.99 and from 4.48. The ";" reply: time and counter (9), with the speed
// byte on firmware with the blocking option (10), and a spare byte before it above 4.00 (11).
const Firmware_Row Rows[] = {
    {"1.79", Older, 179, 76, 62, 36, 0, 0, 0, 0, false},
    {"2.05", Older, 205, 76, 62, 36, 0, 0, 0, 0, false},
    {"2.10", Older, 210, 76, 62, 36, 0, 0, 0, 0, false},
    {"2.30", Older, 230, 76, 62, 36, 0, 0, 0, 0, false},
    {"4.10", Older, 410, 92, 62, 36, 0, 0, 0, 0, false},
    {"1.55", Newer, 155, 76, 98, 54, 4, 44, 10, 8, true},
    {"1.56", Newer, 156, 76, 104, 54, 4, 44, 10, 8, true},
    {"1.58", Newer, 158, 76, 104, 54, 4, 44, 10, 8, true},
    {"1.59", Newer, 159, 76, 106, 54, 4, 44, 10, 8, true},
    {"1.99", Newer, 199, 76, 106, 54, 4, 44, 10, 8, true},
    {"3.50", Newer, 350, 76, 98, 54, 4, 44, 0, 8, true},
    {"4.50", Newer, 450, 92, 128, 54, 8, 44, 0, 13, true},
    {"4.56", Newer, 456, 92, 134, 54, 8, 44, 11, 13, true},
    {"6.56", Newer, 656, 92, 134, 54, 6, 44, 11, 13, true},
};

std::string Row_Name(const ::testing::TestParamInfo<Firmware_Row>& info)
{
    std::string v = info.param.Version;
    for (char& c : v)
        if (c == '.')
            c = '_';
    return std::string(info.param.Generation == Older ? "Older_" : "Newer_") + v;
}

class Firmware_Matrix_E2E : public ::testing::TestWithParam<Firmware_Row>, public Live_Program {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override
    {
        shell::Ask_Yes_No_Handler() = nullptr;
        shell::Clock() = nullptr;
        End();
    }

    const Firmware_Row& Row() const { return GetParam(); }
    bool Newer_Row() const { return Row().Generation == Newer; }
    static configuration::Configuration_Class& Cfg() { return configuration::state().Configuration; }

    // The fake of the row's version, as that firmware announces itself, with an emergency
    // counter of 0x0123 (only the low byte fits below 4.00) and its engine playing `first`.
    void Start(const Engine_State& first = Idle_Engine(800, 4))
    {
        const Fake_Identity id =
            Newer_Row() ? Fake_List::Identity_Of(Row().Version) : Fake_Block::Identity_Of(Row().Version);
        ASSERT_NO_FATAL_FAILURE(Start_Fake(
            id,
            [&](Fake_List& l) {
                l.Set_Gas_Accident_Count(Row().Firmware >= 400 ? 0x0123 : 0x23);
                l.Play({{first, 1}});
            },
            [&](Fake_Block& b) { b.Play({{first, 1}}); }));
        shell::Clock() = [] { return QDateTime::fromSecsSinceEpoch(1765627200); };  // 13.12.2025, noon
        shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return true; };
        shell::Create_All_Windows();
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Transmit_Now = 1;
        ASSERT_NO_FATAL_FAILURE(Connect(15000, 8000));
    }

    // Everything asked has gone out and the live loop polls again.
    void Wait_Quiet()
    {
        if (Newer_Row())
            ASSERT_TRUE(Wait_Settled(10000));
        else
            ASSERT_TRUE(Wait_Until([] { return comm::state().Request_Code == 0 && comm::state().Pending_Param_Letters.Empty(); }, 10000));
        ASSERT_TRUE(Wait_Polling(8000));
    }

    std::array<uint8_t, 2> Controller_Letter(uint8_t letter)
    {
        if (Newer_Row())
            return list->Letter(letter);
        return fake->With_Lock([&] { return block->Letter(letter); });
    }
    std::array<uint8_t, 8> Controller_Factors()
    {
        if (Newer_Row())
            return list->Factors();
        return fake->With_Lock([&] { return block->Factors; });
    }
    // The exchanges up to the first live request: command, when it came in, reply length and
    // when the reply began.
    static std::string Exchange_Trace(const std::vector<Fake_Exchange>& ex)
    {
        std::string t;
        for (const Fake_Exchange& e : ex) {
            const auto ms = [](auto d) { return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
            t += "\n  " + ms(e.Received - ex[0].Received) + " ms: " + char(e.Request[1]) + ", reply " +
                 std::to_string(e.Reply.size()) + (e.Reply.empty() ? "" : " begun " + ms(e.Reply_Started - e.Received) + " ms later");
            if (e.Request[1] == '#')
                break;
        }
        return t;
    }
    // The replies to a command, as sent.
    std::vector<Bytes> Replies(uint8_t command)
    {
        std::vector<Bytes> r;
        for (const Fake_Exchange& e : fake->Exchanges())
            if (e.Request.size() > 1 && e.Request[1] == command && !e.Reply.empty())
                r.push_back(e.Reply);
        return r;
    }
};

// Identification and the whole read: the lengths the controller announces reach the program,
// each block is asked for once (a length the two sides disagree on is asked again), and the
// program holds the controller's configuration, map, factors, counters and service time.
TEST_P(Firmware_Matrix_E2E, Identifies_And_Reads_Everything)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const Firmware_Row& r = Row();
    const comm::State& s = comm::state();
    EXPECT_EQ(s.Firmware_Version, r.Firmware);
    EXPECT_EQ(s.Live_Block_Length, r.Live_Bytes);
    EXPECT_EQ(s.Config_Block_Length, r.Config_Bytes);
    EXPECT_EQ(s.Map_Block_Length, r.Map_Bytes);
    for (uint8_t c : {uint8_t('$'), uint8_t('%')}) {
        EXPECT_EQ(Requests_Of(c), 1u) << c;
        ASSERT_EQ(Replies(c).size(), 1u) << c;
    }
    EXPECT_EQ(Replies('$')[0].size(), size_t(r.Config_Bytes) + 3);
    EXPECT_EQ(Replies('%')[0].size(), size_t(r.Map_Bytes) + 3);

    // Both fakes start with Pressure_1_Bar 0x0523, petrol filter 0x04B0, PG_RPM's period 25000
    // and four cylinders.
    EXPECT_EQ(Cfg().Pressure_1_Bar, 1315);
    EXPECT_EQ(Cfg().Petrol_Filter, 1200);
    EXPECT_EQ(Cfg().PG_RPM, 1200);
    EXPECT_EQ(Cfg().Inject_Num, 4);

    const calibration::CLB_Map& m = calibration::map_state().Map;
    const auto& f = calibration::map_state().ADJ_Factors;
    if (r.Generation == Older) {
        // Six points: petrol 1000 + 1000 i, gas 1000 + 1100 i (point 1 flagged as idle point);
        // factors 128, 130, 126, 132, which firmware below 1.80 is not asked for.
        EXPECT_EQ(m.CLB_Point_Count, 5);
        for (int i = 0; i <= 5; ++i) {
            EXPECT_EQ(m.CLB_Petrol_Points[size_t(i)], 1000 + 1000 * i) << i;
            EXPECT_EQ(m.CLB_Gas_Points[size_t(i)], 1000 + 1100 * i) << i;
        }
        const bool factors = r.Firmware >= 180;
        EXPECT_EQ(Requests_Of('+'), factors ? 1u : 0u);
        EXPECT_EQ((std::array<uint8_t, 4>{f[0], f[1], f[2], f[3]}),
                  factors ? (std::array<uint8_t, 4>{128, 130, 126, 132}) : (std::array<uint8_t, 4>{128, 128, 128, 128}));
        return;
    }
    // Nine points: petrol 1200 + 500 i, gas 1000 + 500 i; factors 128, 129, 130, 131.
    EXPECT_EQ(m.CLB_Point_Count, 8);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_EQ(m.CLB_Petrol_Points[size_t(i)], 1200 + 500 * i) << i;
        EXPECT_EQ(m.CLB_Gas_Points[size_t(i)], 1000 + 500 * i) << i;
    }
    EXPECT_EQ((std::array<uint8_t, 4>{f[0], f[1], f[2], f[3]}), (std::array<uint8_t, 4>{128, 129, 130, 131}));
    EXPECT_EQ(Requests_Of('+'), 1u);
    ASSERT_EQ(Replies('+').size(), 1u);
    EXPECT_EQ(Replies('+')[0].size(), size_t(r.Factor_Bytes) + 3);
    ASSERT_FALSE(Replies('0').empty());
    for (const Bytes& id : Replies('0'))
        EXPECT_EQ(id.size(), size_t(r.Id_Bytes) + 3);
    // Identified once: the connect program asks "!" and "0" once; only a reply the busy machine
    // made the fake begin past the time-out may be asked again.
    const std::vector<Fake_Exchange> ex = fake->Exchanges();
    const Late_Reply_Report late = Check_Late_Replies(ex, std::chrono::milliseconds(485));
    for (uint8_t c : {uint8_t('!'), uint8_t('0')})
        EXPECT_EQ(std::count_if(late.asked.begin(), late.asked.end(), [&](const Bytes& q) { return q[1] == c; }), 1)
            << c << " asked again:" << Exchange_Trace(ex);
    EXPECT_EQ(s.Protocol_Version, 1);
    EXPECT_EQ(s.Gas_Accident_Current, r.Firmware >= 400 ? 0x0123 : 0x23);
    if (r.Service_Reply > 0) {
        // 100 hours, 3000 minutes left.
        ASSERT_EQ(Replies(';').size(), 1u);
        EXPECT_EQ(Replies(';')[0].size(), size_t(r.Service_Reply));
        EXPECT_EQ(Cfg().Service_Time, 100);
        EXPECT_EQ(Cfg().Service_Time_Cnt, 3000);
    } else {
        EXPECT_EQ(Requests_Of(';'), 0u);
    }
    EXPECT_EQ(calibration::depend_map().Shown_Cols, r.Depend_Cols);
    EXPECT_EQ(Requests_Of('9'), r.Password ? 1u : 0u);
}

// A write of each kind of parameter (word, RPM period, pair, temperature code), of a map point and
// of an injector factor leaves the controller holding the bytes worked out by hand.
TEST_P(Firmware_Matrix_E2E, Writes_Every_Kind_The_Map_And_The_Factors)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Cfg().Petrol_Filter = 1500;  // word 0x05DC
    Cfg().PG_RPM = 1500;         // period 30000000 / 1500 = 20000 = 0x4E20
    Cfg().GP_Time = 12;          // pair: first byte 12
    Cfg().PG_Temper = 35;        // 350 tenths: code 750 = 0x02EE in the test table
    const uint8_t gp_source = Controller_Letter('E')[1];
    for (uint8_t l : {uint8_t('Y'), uint8_t('C'), uint8_t('E'), uint8_t('A')})
        configuration::CFG_Request_Transmit(l);
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return Controller_Letter('A') == std::array<uint8_t, 2>{0x02, 0xEE}; }, 10000));
    ASSERT_NO_FATAL_FAILURE(Wait_Quiet());
    EXPECT_EQ(Controller_Letter('Y'), (std::array<uint8_t, 2>{0x05, 0xDC}));
    EXPECT_EQ(Controller_Letter('C'), (std::array<uint8_t, 2>{0x4E, 0x20}));
    EXPECT_EQ(Controller_Letter('E'), (std::array<uint8_t, 2>{12, gp_source}));
    EXPECT_EQ(Controller_Letter('A'), (std::array<uint8_t, 2>{0x02, 0xEE}));

    // Map point 2's gas time 100 us up, cylinder 2's factor to 140.
    calibration::CLB_Map& m = calibration::map_state().Map;
    const int gas = m.CLB_Gas_Points[2] + 100;
    m.CLB_Gas_Points[2] = gas;
    calibration::CLB_Transmit_Map();
    ASSERT_TRUE(Wait_Until([&] { return Controller_Map()[2].Gas == gas; }, 10000));
    ASSERT_NO_FATAL_FAILURE(Wait_Quiet());
    EXPECT_EQ(gas, Newer_Row() ? 2100 : 3300);
    calibration::map_state().ADJ_Factors[1] = 140;
    calibration::ADJ_Transmit_Factors();
    ASSERT_TRUE(Wait_Until([&] { return Controller_Factors()[1] == 140; }, 10000));
    ASSERT_NO_FATAL_FAILURE(Wait_Quiet());
    EXPECT_EQ(Controller_Factors()[0], 128);
}

// The RPM-dependence map and the device password, on the versions that have them: an edited cell
// is written once, and a password set reaches the controller's block.
TEST_P(Firmware_Matrix_E2E, Writes_The_RPM_Map_And_The_Password)
{
    if (!Newer_Row() || Row().Depend_Cols == 0)
        GTEST_SKIP() << "no RPM-dependence map nor password on this version";
    ASSERT_NO_FATAL_FAILURE(Start());
    const int rows = Row().Depend_Cols == 8 ? 12 : 24;
    // The fake's cell (column 0, row 0) is 32 (0.25); typed 1.5 it is 192 = 0xC0.
    ASSERT_EQ(calibration::depend_map().Cells[0][0], "0.25");
    test_support::Main_Window()->show();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(test_support::Configuration_Page());
    configuration::Select_CFG_Option(14);
    configuration::Depend_Panel* panel = test_support::Depend_Map_Panel();
    ASSERT_TRUE(panel && panel->Shown());
    panel->Grid_RPM->selectionModel()->select(panel->Model->index(0, 0), QItemSelectionModel::ClearAndSelect);
    calibration::Depend_Edit_Cells();
    panel->Edit_CFG_Depend->setText("1.5");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(panel->Edit_CFG_Depend, &enter);
    ASSERT_EQ(calibration::depend_map().Cells[0][0], "1.50");
    comm::Timer_Transmit_NowTimer();
    ASSERT_TRUE(Wait_Until([&] { return list->Depend_Writes() == 1; }, 15000));
    ASSERT_NO_FATAL_FAILURE(Wait_Quiet());
    const Fake_List::Depend_Map after = list->Depend();
    EXPECT_EQ(after.Cols, Row().Depend_Cols);
    EXPECT_EQ(after.Rows, rows);
    EXPECT_EQ(after.Block[size_t(2 * Row().Depend_Cols + rows)], 0xC0);

    test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_User_Password")->click();
    comm::TForm_PSW& w = *comm::TForm_PSW::Built();
    QTest::mouseClick(w.Button_PSW_Setting, Qt::LeftButton);
    QTest::keyClicks(w.Edit_PSW_pass1, "ab");
    QTest::keyClicks(w.Edit_PSW_pass2, "ab");
    QTest::mouseClick(w.Button_PSW_Set, Qt::LeftButton);
    ASSERT_TRUE(Wait_Until([&] { return list->Password_Writes() == 1; }, 10000));
    ASSERT_NO_FATAL_FAILURE(Wait_Quiet());
    const Bytes block = list->Password_Block();
    EXPECT_EQ(Bytes(block.begin(), block.begin() + 8), (Bytes{'a', 'b', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

// Live polling into the General page: speed, vaporizer temperature, supply, lambda and each
// cylinder's petrol and gas time. Codes by hand: temperature 1000 reads 60.0; supply 690 reads
// 13.80 V; lambda 92 reads 92 x 500 / 1023 = 44 hundredths; speed period 15000 is 2000 rpm. The
// engine alternates with petrol times 10 us longer, as a running engine's are never still (times
// that stay the same for two seconds read as a fuel cut-off).
TEST_P(Firmware_Matrix_E2E, Live_Polling_Fills_The_General_Page)
{
    Engine_State s = Idle_Engine(2000, 4);
    s.Work = test_support::Work_Gas;
    s.Petrol = {3000, 3100, 3200, 3300};
    s.Gas = {2500, 2610, 2720, 2830};
    s.Injectors_On = 0x0F;
    Engine_State other = s;
    for (auto& t : other.Petrol)
        t = uint16_t(t == 0 ? 0 : t + 10);
    ASSERT_NO_FATAL_FAILURE(Start(s));
    configuration::state().Configuration.Liambda_Sensor = 1;
    monitoring::TabSheet_General& p = *test_support::General_Page();
    if (p.CheckBox_GEN_Averaging->isChecked())
        p.Button_GEN_Averaging_Petrol_Gas->click();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::General);
    std::vector<Script_Step> steps;
    for (int i = 0; i < 500; ++i)
        steps.emplace_back(i % 2 ? other : s, 1);
    Play(steps);
    const char* petrol[] = {"3.00", "3.10", "3.20", "3.30"};
    const char* gas[] = {"2.50", "2.61", "2.72", "2.83"};
    const comm::Live_Values& v = comm::live_decoder().Values;
    const auto shown = [&] {
        for (size_t c = 0; c < 4; ++c)
            if (p.Rows[c].Petrol_Gas_Row_Label->text().toStdString() != petrol[c] ||
                p.Rows[c].Gas_Row_Label->text().toStdString() != gas[c])
                return false;
        return true;
    };
    ASSERT_TRUE(Wait_Until(shown, 10000)) << "petrol " << p.Rows[0].Petrol_Gas_Row_Label->text().toStdString() << ", gas "
                                           << p.Rows[0].Gas_Row_Label->text().toStdString();
    EXPECT_EQ(v.Live_RPM, 2000);
    EXPECT_EQ(v.Live_Temp_Vap, 600);
    EXPECT_EQ(v.Live_Power, 1380);
    EXPECT_EQ(v.Live_Lambda, 44);
    for (size_t c = 0; c < 4; ++c) {
        EXPECT_EQ(v.Live_Petrol_Times[c], s.Petrol[c]) << c;
        EXPECT_EQ(v.Live_Gas_Times[c], s.Gas[c]) << c;
    }
    EXPECT_EQ(p.Value_Panel("Panel_GEN_RPM")->text().toStdString(), "2000");
    EXPECT_EQ(p.Value_Panel("Panel_GEN_TempVap")->text().toStdString(), "60.0");
    EXPECT_EQ(p.Value_Panel("Panel_GEN_Power")->text().toStdString(), "13.80");
}

INSTANTIATE_TEST_SUITE_P(Versions, Firmware_Matrix_E2E, ::testing::ValuesIn(Rows), Row_Name);

} // namespace
