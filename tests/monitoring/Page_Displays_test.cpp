// What a live reply writes into the pages, rule by rule: pre-heating on the General page, which
// value goes into which panel, the single gas buttons by the working injectors, the injector-set
// request and the processor clock.
#include "link/Comm_Request.h"
#include "link/Live_Data.h"
#include "tools/monitoring/Live_Page_Displays.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using monitoring::Gas_Button_Moves;

constexpr uint8_t Gas = comm::Work_Gas, Automat = comm::Work_Automat, Petrol = comm::Work_Petrol;

struct Preheat_Row {
    const char* What;
    int32_t Inject_Num;
    uint8_t Work_State;
    int32_t Live_Gas_Time;
    std::array<int32_t, 8> Gas_Times;
    bool Kept;
    bool Expected;
};

const Preheat_Row Preheat_Rows[] = {
    {"automat, no mean, cylinder 3 injects", 4, Automat, 0, {0, 0, 1200, 0}, false, true},
    {"only a cylinder past the four in use injects", 4, Automat, 0, {0, 0, 0, 0, 900}, true, false},
    {"five cylinders: the fifth counts", 5, Automat, 0, {0, 0, 0, 0, 900}, false, true},
    {"six: the sixth counts, the seventh does not", 6, Automat, 0, {0, 0, 0, 0, 0, 0, 700}, true, false},
    {"eight: the eighth counts", 8, Automat, 0, {0, 0, 0, 0, 0, 0, 0, 650}, false, true},
    {"on gas it is no pre-heating", 4, Gas, 0, {1200, 1200, 1200, 1200}, true, false},
    {"on petrol neither", 4, Petrol, 0, {1200}, true, false},
    {"a mean gas time means running on gas", 4, Automat, 1500, {1200}, true, false},
    {"no gas injector open", 4, Automat, 0, {}, true, false},
    {"seven cylinders keep what was shown (on)", 7, Automat, 0, {}, true, true},
    {"seven cylinders keep what was shown (off)", 7, Automat, 0, {1200}, false, false},
    {"no cylinders keep it", 0, Automat, 0, {1200}, true, true},
    {"nine keep it", 9, Automat, 0, {1200}, false, false},
};

TEST(Page_Displays, Preheating)
{
    for (const Preheat_Row& r : Preheat_Rows) {
        SCOPED_TRACE(r.What);
        EXPECT_EQ(monitoring::Preheating_For(r.Inject_Num, r.Work_State, r.Live_Gas_Time, r.Gas_Times, r.Kept), r.Expected);
    }
}

// Every panel its own value: distinct values show a swap.
TEST(Page_Displays, Each_General_Panel_Shows_Its_Value)
{
    comm::Live_Values v;
    v.Live_RPM = 2350;
    v.Live_Press_Vap = 125;
    v.Live_Press_Coll = 48;
    v.Live_Press_Diff = 77;
    v.Live_Temp_Vap = 853;
    v.Live_Temp_Gas = -125;
    v.Live_Temp_Inside = 211;
    v.Live_Power = 1382;
    v.Live_Lambda = 45;
    std::map<std::string, std::string> shown;
    for (const auto& t : monitoring::General_Panel_Texts(v, true))
        shown[t.Panel] = t.Text;
    const std::map<std::string, std::string> expected = {
        {"Panel_GEN_RPM", "2350"},         {"Panel_GEN_PressVap", "1.25"},   {"Panel_GEN_PressColl", "0.48"},
        {"Panel_GEN_PressDiff", "0.77"},   {"Panel_GEN_TempVap", "85.3"},    {"Panel_GEN_TempVap_SL", "85.3"},
        {"Panel_GEN_TempGas", "-12.5"},    {"Panel_GEN_TempInside", "21.1"}, {"Panel_GEN_Power", "13.82"},
        {"Panel_GEN_Lambda", "0.45"},
    };
    EXPECT_EQ(shown, expected);
    // Without a lambda sensor its panel keeps its text.
    for (const auto& t : monitoring::General_Panel_Texts(v, false))
        EXPECT_STRNE(t.Panel, "Panel_GEN_Lambda");
}

// Moves as eight characters: 'v' down, '^' up, '-' left alone.
std::string Moves(const Gas_Button_Moves& m)
{
    std::string s;
    for (const auto& b : m)
        s += !b ? '-' : *b ? 'v' : '^';
    return s;
}

TEST(Page_Displays, Gas_Buttons_Follow_The_Working_Injectors)
{
    // Injectors 1, 3, 5, 6 and 8 work.
    const std::array<bool, 8> on = {true, false, true, false, true, true, false, true};
    struct Row {
        int32_t Inject_Num;
        const char* Expected;
    };
    for (const Row& r : {Row{4, "v^v^----"}, Row{5, "v^v^v---"}, Row{6, "v^v^vv--"}, Row{8, "v^v^vv^v"},
                         Row{7, "v^v^vv--"}, Row{0, "v^v^----"}}) {
        SCOPED_TRACE(r.Inject_Num);
        EXPECT_EQ(Moves(monitoring::Gas_Buttons_In_Gas(on, r.Inject_Num)), r.Expected);
    }
    // In the injector-set mode all eight follow, whatever the count.
    EXPECT_EQ(Moves(monitoring::Gas_Buttons_In_Inject_Set(on)), "v^v^vv^v");
}

TEST(Page_Displays, Inject_Set_And_Clock_From_Status_Byte_A)
{
    // Bit 3 asks for the mode; a button already down is left as it is.
    EXPECT_TRUE(monitoring::Inject_Set_Asked(0x08, false));
    EXPECT_TRUE(monitoring::Inject_Set_Asked(0xFF, false));
    EXPECT_FALSE(monitoring::Inject_Set_Asked(0x08, true));
    EXPECT_FALSE(monitoring::Inject_Set_Asked(0xF7, false));

    struct Row {
        uint8_t Status_A;
        int32_t Firmware;
        const char* MHz;
        bool Quartz;
    };
    const Row rows[] = {
        {0x80, 400, "8", true},  {0xFF, 230, "8", true},   {0x00, 350, "64", false}, {0x7F, 349, "32", false},
        {0x00, 155, "64", false}, {0x00, 199, "64", false}, {0x00, 154, "32", false}, {0x00, 200, "32", false},
        {0x00, 461, "64", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.Status_A) << " at " << r.Firmware);
        const monitoring::Clock_Texts t = monitoring::Clock_Texts_For(r.Status_A, r.Firmware);
        EXPECT_EQ(t.CPU_MHz, r.MHz);
        EXPECT_EQ(t.Quartz_Error, r.Quartz);
    }
}

} // namespace

// ---- End to end: the program as it starts, offscreen, and the fake controller over a pty ----

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Level.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

using namespace test_support;

Fake_Identity Older_Identity()
{
    Fake_Identity id;
    id.Generation = Fake_Generation::Block;
    id.Name = "Kelvor";
    id.Version = "2.30";
    return id;
}

class Page_Displays_E2E : public ::testing::TestWithParam<Fake_Generation>, public Live_Program {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    bool Older() const { return GetParam() == Fake_Generation::Block; }
    static QTabWidget& Tabs() { return *test_support::Main_Window()->PageControl_OstrelGAS; }
    static monitoring::TabSheet_General& General() { return *test_support::General_Page(); }
    static QString Text_Of(const char* control)
    {
        QWidget* w = test_support::Configuration_Page()->Control(control);
        auto* e = qobject_cast<QLineEdit*>(w);
        return e ? e->text() : QString("<no %1>").arg(control);
    }
    static QString Panel(const char* name)
    {
        QLabel* l = General().Value_Panel(name);
        return l ? l->text() : QString("<no %1>").arg(name);
    }

    // 2.30 on the older generation (layout below 4.00), 4.50 on the newer; four cylinders.
    void Start(const Engine_State& first)
    {
        Fake_Identity id = Older() ? Older_Identity() : List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(Older() ? 230 : 450));
        ASSERT_NO_FATAL_FAILURE(Start_Fake(id, [&](Fake_List& l) { l.Play({{first, 1}}); },
                                           [&](Fake_Block& b) { b.Play({{first, 1}}); }));
        shell::Create_All_Windows();
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
    // The engine reports this from the next reply on, and a reply with it has been decoded.
    void Report(const Engine_State& s)
    {
        Play(s);
        ASSERT_TRUE(Wait_Polling());
    }
    // An engine at 2000 rpm (period 15000) whose pressures read 1.25 and 0.35 bar in either
    // generation: 1.25 x 269.049 = 336 and 0.35 x 269.049 = 94 codes on the older one,
    // 1.25 x 228.1266 = 285 and 0.35 x 228.1266 = 80 on the newer (see the rig).
    Engine_State Engine() const
    {
        Engine_State s = Idle_Engine(2000);
        s.Press_Vap = Older() ? 336 : 285;
        s.Press_Coll = Older() ? 94 : 80;
        return s;
    }
};

// Codes: temperature i is i - 400 tenths (1000 -> 60.0, 700 -> 30.0, 620 -> 22.0); voltage 690 is
// 13.80 V; lambda 92 is 92 x 500 / 1023 = 44 hundredths.
TEST_P(Page_Displays_E2E, The_General_Page_Follows_The_Replies)
{
    ASSERT_NO_FATAL_FAILURE(Start(Engine()));
    configuration::state().Configuration.Liambda_Sensor = 1;
    Tabs().setCurrentIndex(shell::TForm_OstrelGAS::General);
    Engine_State s = Engine();
    s.Work = Work_Automat;
    s.Gas = {0, 1500, 0, 0};
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Panel("Panel_GEN_RPM"), "2000");
    EXPECT_EQ(Panel("Panel_GEN_PressVap"), "1.25");
    EXPECT_EQ(Panel("Panel_GEN_PressColl"), "0.35");
    EXPECT_EQ(Panel("Panel_GEN_PressDiff"), "0.90");
    EXPECT_EQ(Panel("Panel_GEN_TempVap"), "60.0");
    EXPECT_EQ(Panel("Panel_GEN_TempGas"), "30.0");
    EXPECT_EQ(Panel("Panel_GEN_TempInside"), "22.0");
    EXPECT_EQ(Panel("Panel_GEN_Power"), "13.80");
    EXPECT_EQ(Panel("Panel_GEN_Lambda"), "0.44");
    s.Work = Work_Gas;
    s.Rpm = 3000;
    s.Temp_Vap = 955;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Panel("Panel_GEN_RPM"), "3000");
    EXPECT_EQ(Panel("Panel_GEN_TempVap"), "55.5");

    // Another page shown: the panels keep their last texts.
    Tabs().setCurrentIndex(shell::TForm_OstrelGAS::Calibration);
    s.Rpm = 1500;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Panel("Panel_GEN_RPM"), "3000");
    // Shown again, the page takes the next reply: a speed it showed before, and the temperature
    // it has shown all along.
    Tabs().setCurrentIndex(shell::TForm_OstrelGAS::General);
    s.Rpm = 2000;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Panel("Panel_GEN_RPM"), "2000");
    EXPECT_EQ(Panel("Panel_GEN_TempVap"), "55.5");
}

// Pre-heating from a real reply: automat, no mean gas time, gas on cylinder 2. The petrol times
// move at every reply as a running engine's do: times that stay the same for the cut-off timer's
// span read as a fuel cut-off, which clears the gas times too.
TEST_P(Page_Displays_E2E, Automat_With_Gas_On_A_Cylinder_Shows_Pre_Heating)
{
    ASSERT_NO_FATAL_FAILURE(Start(Engine()));
    Tabs().setCurrentIndex(shell::TForm_OstrelGAS::General);
    Engine_State s = Engine();
    s.Work = Work_Automat;
    s.Gas = {0, 1500, 0, 0};
    const Petrol_Sweep running{3000, 3100, 10};
    Play({{s, 1, running}});
    ASSERT_TRUE(Wait_Polling());
    EXPECT_TRUE(Wait_Until([] { return comm::live_decoder().Preheating_Flag; }, 5000));
    EXPECT_TRUE(Wait_Until([&] { return General().Rows[0].Preheat_Label->isVisibleTo(&General()); }, 5000));
    s.Work = Work_Gas;
    Play({{s, 1, running}});
    ASSERT_TRUE(Wait_Polling());
    EXPECT_TRUE(Wait_Until([] { return !comm::live_decoder().Preheating_Flag; }, 5000));
}

// The software sensor on the Configuration page, reference 600 (steps of 100): the counter moves
// from 100 << 21 to 500 << 21 (1.86414 and 9.32068 in reference units); in work mode the greens
// go out and the reserve lights; on petrol the count and the image go.
TEST_P(Page_Displays_E2E, The_Configuration_Page_Shows_The_Software_Level)
{
    ASSERT_NO_FATAL_FAILURE(Start(Engine()));
    const auto& boxes = configuration::state().Level_Sensor_Boxes;
    ASSERT_GE(boxes.size(), 5u);
    configuration::Ctl("ComboBox_CFG_Level_Type").Text = boxes[4].Name;
    configuration::state().Configuration.Level_Etalon = 600;
    configuration::Show_Level_Soft_Panel(true);
    configuration::Controls_Changed();
    Tabs().setCurrentIndex(shell::TForm_OstrelGAS::Configuration);

    Engine_State s = Engine();
    s.Work = Work_Gas;
    s.Level_Mode = 8;
    s.Level = 300;
    s.Level_Count = 100u << 21;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Text_Of("Edit_CFG_Level_Current"), "1.86414");
    EXPECT_EQ(comm::live_decoder().Values.Live_Level_Code, 100);
    EXPECT_EQ(Text_Of("Edit_CFG_Level0"), "1.47");
    EXPECT_EQ(Text_Of("Edit_CFG_PressureVap"), "1.25");
    EXPECT_EQ(Text_Of("Edit_CFG_PressureCol"), "0.35");
    EXPECT_EQ(Text_Of("Edit_CFG_RPM_Source"), "2000");
    EXPECT_EQ(Text_Of("Edit_CFG_GP_RPM_Current"), "2000");
    QWidget* image = test_support::Configuration_Page()->Control(configuration::Level_Marker_Image_Name);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->isHidden());
    const uint32_t gas = shell::Scheme_Color(configuration::Slot_Level_Led_Gas);
    const uint32_t off = shell::Scheme_Color(configuration::Slot_Level_Led_Off);
    const uint32_t reserve = shell::Scheme_Color(configuration::Slot_Level_Reserve);
    const auto& colors = configuration::level_state().Level_LED_Colors;
    EXPECT_EQ(colors, (std::array<uint32_t, 7>{off, gas, gas, gas, gas, off, off}));

    s.Level_Count = 500u << 21;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Text_Of("Edit_CFG_Level_Current"), "9.32068");
    EXPECT_EQ(comm::live_decoder().Values.Live_Level_Code, 500);
    EXPECT_EQ(colors, (std::array<uint32_t, 7>{reserve, off, off, off, off, off, off}));

    s.Work = Work_Petrol;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(Text_Of("Edit_CFG_Level_Current"), "9.32068");
    EXPECT_EQ(comm::live_decoder().Values.Live_Level_Code, 0);
    EXPECT_TRUE(image->isHidden());
}

// Status byte A: bit 3 puts "Inject manual" down and the clearing bit leaves it down; bit 7 says
// the processor runs at 8 MHz, else the generation's clock (2.30: 32 MHz, 4.50: 64 MHz). On gas
// the single buttons show the working injectors (1 and 3 here).
TEST_P(Page_Displays_E2E, Status_Byte_A_And_The_Working_Injectors_Reach_The_Pages)
{
    ASSERT_NO_FATAL_FAILURE(Start(Engine()));
    Tabs().setCurrentIndex(shell::TForm_OstrelGAS::General);
    monitoring::TabSheet_General& p = General();
    QWidget* errors = test_support::Main_Window()->TabSheet_Errors;
    auto* cpu = errors->findChild<QLabel*>("Label_ERR_CPU_Freq_MHz");
    auto* quartz = errors->findChild<QWidget*>("Label_ERR_Quartz_Freq_Err");
    ASSERT_TRUE(cpu && quartz);
    EXPECT_EQ(cpu->text(), Older() ? "32" : "64");
    EXPECT_FALSE(quartz->isVisibleTo(errors));

    Engine_State s = Engine();
    s.Quartz_Error = true;
    s.Work = Work_Gas;
    s.Injectors_On = 0x05;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(cpu->text(), "8");
    EXPECT_TRUE(quartz->isVisibleTo(errors));
    const bool down[] = {true, false, true, false};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(p.Button_Gas_Fors[k]->isChecked(), down[k]) << k + 1;
    EXPECT_TRUE(p.Button_Gas_Fors_All->isChecked());

    s.Quartz_Error = false;
    s.Inject_Set = true;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_EQ(cpu->text(), Older() ? "32" : "64");
    EXPECT_FALSE(quartz->isVisibleTo(errors));
    EXPECT_TRUE(p.Button_GEN_Inject_Set->isChecked());
    EXPECT_NE(p.Inject_Set_Overlay, nullptr);

    s.Inject_Set = false;
    s.Injectors_On = 0x0A;
    ASSERT_NO_FATAL_FAILURE(Report(s));
    EXPECT_TRUE(p.Button_GEN_Inject_Set->isChecked()) << "the bit never puts the button up";
    // In the injector-set mode the buttons still follow the injectors.
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(p.Button_Gas_Fors[k]->isChecked(), !down[k]) << k + 1;
}

INSTANTIATE_TEST_SUITE_P(Both, Page_Displays_E2E, ::testing::Values(Fake_Generation::Block, Fake_Generation::List),
                         [](const auto& info) { return info.param == Fake_Generation::Block ? "Older" : "Newer"; });

} // namespace
