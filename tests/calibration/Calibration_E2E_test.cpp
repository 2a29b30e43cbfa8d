// The calibration map against the fake controller over a pseudo-terminal, with the real main
// window offscreen, in both protocols: Receive, Transmit, the layers, the layer clears with the
// emptied gas layer's sound, and an engine whose gas times follow the map the controller holds.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Block_Sequencer.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "platform/Wave_Player.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Page_Handlers.h"
#include "tools/monitoring/Sound_Events.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

using E2E_Points = std::vector<int32_t>;

// The controller's map, written down by hand: point 2 flagged as the idle point.
const E2E_Points Fake_Petrol = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
const E2E_Points Fake_Gas = {1800, 3700, 5600, 7400, 10200, 13000, 16600, 20300, 24900};

Fake_Map Hand_Map()
{
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i) {
        m[i].Slope = 150;
        m[i].Gas = uint16_t(Fake_Gas[i]);
        m[i].Petrol = uint16_t(Fake_Petrol[i]);
    }
    m[2].Petrol |= 0x8000;
    return m;
}

struct Protocol_Case_Calibration_E2E {
    Fake_Generation generation;
    const char* version;
    int points;  // the map's highest point index at this controller
};

class Calibration_E2E : public ::testing::TestWithParam<Protocol_Case_Calibration_E2E> {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_List> list;
    platform::Recording_Wave_Player player;

    void SetUp() override
    {
        program::Reset_Program_State();
        platform::Set_Wave_Player(&player);
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        platform::Set_Wave_Player(nullptr);
    }

    bool Block() const { return GetParam().generation == Fake_Generation::Block; }

    void Start(const std::string& version, Fake_Generation generation,
               const std::vector<Script_Step>& script = {})
    {
        Fake_Identity id;
        if (generation == Fake_Generation::Block) {
            id.Generation = Fake_Generation::Block;
            id.Version = version;
            id.Live_Length = uint8_t(Fake_Live_Length(version >= "4.00" ? 400 : 230));
            ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id, [&](Fake_Block& b) {
                b.Map = Hand_Map();
                if (!script.empty())
                    b.Play(script);
            }));
        } else {
            id = List_Identity(version);
            id.Live_Length = uint8_t(Fake_Live_Length(450));
            ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, id, [&](Fake_List& l) {
                l.Set_Map(Hand_Map());
                if (!script.empty())
                    l.Play(script);
            }));
        }
        shell::Create_All_Windows();
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until(
            [&] {
                const comm::State& s = comm::state();
                const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
                return s.Link_Up_Flag == 1 && s.Initial_Read_Flag == 0 && s.Request_Code == 0 &&
                       s.CFG_Write_Chain_Flag == 0 &&
                       (generation == Fake_Generation::Block ||
                        (lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop));
            },
            10000))
            << "no link";
        ASSERT_TRUE(Wait_Polling());
        // The window's first 10 s of a link hold the sounds back: over at once here.
        test_support::Main_Window()->Timer_Sound_Access.stop();
        monitoring::Hold_Sound_Access(false);
    }
    void Start() { Start(GetParam().version, GetParam().generation); }

    int Live_Replies()
    {
        if (block)
            return fake->With_Lock([&] { return block->Live_Replies; });
        return list->Frames('#');
    }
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
    Fake_Map Controller_Map()
    {
        if (block)
            return fake->With_Lock([&] { return block->Map; });
        return list->Map();
    }
    Bytes Controller_Gas_Layer()
    {
        if (block)
            return fake->With_Lock([&] { return block->Gas_Layer; });
        return list->Gas_Layer();
    }
    void Set_Controller_Layers(const Bytes& gas, const Bytes& petrol)
    {
        if (block)
            fake->With_Lock([&] {
                block->Gas_Layer = gas;
                block->Petrol_Layer = petrol;
            });
        else
            list->Set_Layers(gas, petrol);
    }
    // Requests of a command the controller answered.
    int Answered(uint8_t command)
    {
        int n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command && !e.Reply.empty();
        return n;
    }
    static E2E_Points Program(const std::array<int32_t, 9>& a, int count)
    {
        return E2E_Points(a.begin(), a.begin() + count + 1);
    }
};

TEST_P(Calibration_E2E, Receive_Shows_The_Controllers_Map_And_Transmit_Writes_It_Back)
{
    // Without the controller the buttons ask nothing.
    calibration::Button_CLB_ReceivClick();
    calibration::Button_CLB_TransmittClick();
    EXPECT_EQ(comm::state().Request_Code, 0);

    ASSERT_NO_FATAL_FAILURE(Start());
    calibration::CLB_Map& m = calibration::map_state().Map;
    const int count = GetParam().points;
    ASSERT_EQ(m.CLB_Point_Count, count);
    m.CLB_Gas_Points.fill(1);
    m.CLB_Petrol_Points.fill(1);
    m.CLB_Idle_Point = 0;
    calibration::state().CLB_Selected_Point = 3;

    calibration::Button_CLB_ReceivClick();
    EXPECT_EQ(comm::state().Request_Code, 5);
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Program(m.CLB_Petrol_Points, count), Program(std::array<int32_t, 9>{0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000}, count));
    EXPECT_EQ(Program(m.CLB_Gas_Points, count),
              Program(std::array<int32_t, 9>{1800, 3700, 5600, 7400, 10200, 13000, 16600, 20300, 24900}, count));
    EXPECT_EQ(m.CLB_Idle_Point, 2);
    EXPECT_EQ(calibration::state().CLB_Selected_Point, -1);
    EXPECT_EQ(m.CLB_Top_At_Max, count == 8);  // 25000 µs at the 8-point axis end; 12000 is not

    // An edited map goes out with one map write and nothing else of the configuration.
    m.CLB_Gas_Points[1] = 3900;
    m.CLB_Petrol_Points[4] = 9500;
    m.CLB_Gas_Points[size_t(count)] = 21000;
    fake->Clear_Exchanges();
    calibration::Button_CLB_TransmittClick();
    ASSERT_TRUE(Wait_Polling());
    const Fake_Map now = Controller_Map();
    for (int i = 0; i <= count; ++i) {
        SCOPED_TRACE(i);
        const int32_t gas = i == 1 ? 3900 : i == count ? 21000 : Fake_Gas[size_t(i)];
        const int32_t petrol = i == 4 ? 9500 : Fake_Petrol[size_t(i)];
        EXPECT_EQ(now[size_t(i)].Gas, gas);
        EXPECT_EQ(now[size_t(i)].Petrol & 0x7FFF, petrol);
    }
    if (Block()) {
        // One write per slope, gas and petrol word of each point, and no configuration letter.
        EXPECT_EQ(Answered('a') + Answered('b') + Answered('c'), 3);
        EXPECT_EQ(Answered('A'), 0);
    } else {
        EXPECT_EQ(Answered('3'), 1);
        EXPECT_EQ(Answered('2'), 0);
    }
}

// The chart's petrol scale follows the grid the controller brings: the older generation's six
// points on a 20 ms axis are labelled 0, 5, 10, 15, 20; the newer one's nine on 25 ms get 25 too.
// Whatever the chart was drawn on before (here the other grid, as a car file of it leaves the
// chart), once the controller's grid is taken the next drawing of the chart has the strip under
// the plot that a fresh drawing on the controller's axis gives, and not the other axis' strip.
TEST_P(Calibration_E2E, Petrol_Scale_Follows_The_Controllers_Grid)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    // The chart as its page shows it: out of sight it is not drawn.
    shell::TForm_OstrelGAS* w = test_support::Main_Window();
    w->PageControl_OstrelGAS->setCurrentWidget(w->TabSheet_Calibration);
    w->show();
    const bool eight = GetParam().points == 8;
    ASSERT_EQ(calibration::map_state().Map.CLB_Petrol_Max, eight ? 25000 : 20000);
    const calibration::Chart_State& s = calibration::chart_state();
    calibration::CLB_Default_Map(!eight);
    calibration::CLB_Draw_Grid();
    calibration::CLB_Default_Map(eight);
    // The next drawing, as a reply on the page or an edit makes it.
    calibration::CLB_Draw_Chart();
    ASSERT_FALSE(s.Background.isNull());
    std::vector<std::string> labels;
    for (const calibration::Scale_Text& t : calibration::Petrol_Scale_Texts(s.Background_Frame))
        labels.push_back(t.Text);
    const std::vector<std::string> five = {"0", "5", "10", "15", "20"};
    const std::vector<std::string> eight_labels = {"0", "5", "10", "15", "20", "25"};
    EXPECT_EQ(labels, eight ? eight_labels : five);

    // The strip under the plot, as drawn and as drawn afresh on either axis.
    const QRect strip(0, s.CLB_Plot_Height + 20, s.CLB_Image_Width, s.CLB_Image_Height - s.CLB_Plot_Height - 20);
    const auto drawn_on = [&](int32_t petrol_max) {
        calibration::Chart_State scratch = s;
        QImage image(s.Background.size(), s.Background.format());
        const calibration::Chart_Frame f{s.CLB_Plot_Width, s.CLB_Plot_Height, petrol_max,
                                         calibration::map_state().Map.CLB_Gas_Max};
        calibration::Paint_Background(image, f, calibration::Current_Chart_View(), scratch);
        return image.copy(strip);
    };
    const QImage shown = s.Background.copy(strip);
    EXPECT_TRUE(shown == drawn_on(eight ? 25000 : 20000));
    EXPECT_FALSE(shown == drawn_on(eight ? 20000 : 25000));
}

// A car file's points beyond the chart's time range are not taken: on the wire a petrol word's top
// bit marks the idle point, so a petrol time of 60283 would go out as EB7Bh and come back as 27515
// flagged as the idle point, and 32768 as 0. The points keep their times, the keys are named, and
// the controller gets and gives back the map the chart shows.
TEST_P(Calibration_E2E, A_Car_Files_Points_Beyond_The_Chart_Are_Refused_And_The_Map_Goes_Out_As_Shown)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    calibration::CLB_Map& m = calibration::map_state().Map;
    const int count = GetParam().points;
    calibration::Button_CLB_ReceivClick();
    ASSERT_TRUE(Wait_Polling());
    ASSERT_EQ(Program(m.CLB_Gas_Points, count), E2E_Points(Fake_Gas.begin(), Fake_Gas.begin() + count + 1));

    std::string text;
    for (int i = 0; i <= count; ++i) {
        const std::string n = std::to_string(i);
        const int32_t gas = i == 1 ? 3900 : i == 4 ? 40000 : Fake_Gas[size_t(i)];
        const int32_t petrol = i == 2 ? 60283 : i == 3 ? 32768 : Fake_Petrol[size_t(i)];
        text += "Gas_Point_" + n + " " + std::to_string(gas) + "\r\nPetrol_Point_" + n + " " + std::to_string(petrol) + "\r\n";
    }
    dir.Write("Config/AB123.cfg", text);
    shell::Settings().CFG_File_Path = dir.Path("Config");
    shell::Settings().CFG_File_Name = "AB123.cfg";
    shell::Settings().Show_Dialogs = 0;
    shell::state().Active_Page = 2;
    configuration::state().Last_File_Error.clear();
    calibration::Button_CLB_LoadClick();
    ASSERT_TRUE(Wait_Until([] { return !configuration::state().Last_File_Error.empty(); }, 8000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(configuration::state().Last_File_Error,
              "Values outside their limits were not taken from the car file: Petrol_Point_2 60283, "
              "Petrol_Point_3 32768, Gas_Point_4 40000");
    E2E_Points gas(Fake_Gas.begin(), Fake_Gas.begin() + count + 1);
    gas[1] = 3900;
    const E2E_Points petrol(Fake_Petrol.begin(), Fake_Petrol.begin() + count + 1);
    EXPECT_EQ(Program(m.CLB_Gas_Points, count), gas);
    EXPECT_EQ(Program(m.CLB_Petrol_Points, count), petrol);

    calibration::Button_CLB_TransmittClick();
    ASSERT_TRUE(Wait_Polling());
    const Fake_Map now = Controller_Map();
    for (int i = 0; i <= count; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(now[size_t(i)].Gas, gas[size_t(i)]);
        EXPECT_EQ(now[size_t(i)].Petrol & 0x7FFF, petrol[size_t(i)]);
    }
    m.CLB_Gas_Points.fill(1);
    m.CLB_Petrol_Points.fill(1);
    calibration::Button_CLB_ReceivClick();
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Program(m.CLB_Gas_Points, count), gas);
    EXPECT_EQ(Program(m.CLB_Petrol_Points, count), petrol);
    EXPECT_EQ(m.CLB_Idle_Point, 2);
}

TEST_P(Calibration_E2E, With_Save_Load_Data_Transmit_Writes_The_Configuration_Then_The_Map)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    shell::Settings().Save_Load_Data = 1;
    calibration::CLB_Map& m = calibration::map_state().Map;
    m.CLB_Gas_Points[0] = 1234;
    fake->Clear_Exchanges();
    calibration::Button_CLB_TransmittClick();
    ASSERT_TRUE(Wait_Until([&] { return Controller_Map()[0].Gas == 1234; }, 15000));
    ASSERT_TRUE(Wait_Polling());
    if (Block()) {
        EXPECT_EQ(Answered('A'), 1);
        EXPECT_EQ(Answered('b'), 1);
    } else {
        EXPECT_EQ(Answered('2'), 1);
        EXPECT_EQ(Answered('3'), 1);
    }
    // Every frame went once: none follows its own good reply again. On the older generation the
    // map write starts from the reply to the configuration's last frame, the car identifier.
    const std::vector<Fake_Exchange> ex = fake->Exchanges();
    std::string writes;
    for (size_t i = 0; i < ex.size(); ++i) {
        const Bytes& q = ex[i].Request;
        if (q[1] == '#')
            continue;
        writes += char(q[1]);
        if (i > 0 && !ex[i - 1].Reply.empty()) {
            EXPECT_NE(q, ex[i - 1].Request) << "frame " << i << " (" << char(q[1]) << ") sent again after its good reply";
        }
    }
    if (Block()) {
        EXPECT_EQ(writes, "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_abcdefghijklmnopqrst_");
    }
    // Receive reads the whole configuration, which carries the map.
    calibration::Button_CLB_ReceivClick();
    EXPECT_EQ(comm::state().Request_Code, 3);
}

// Cell j of a table reply is byte × 128 / 10, the first byte without its two top bits.
TEST_P(Calibration_E2E, Layers_Come_From_The_Controller_And_The_Gas_Clear_Empties_Them)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    Bytes gas(32, 0), petrol(32, 0);
    gas[0] = 0x45;  // 5: 64
    gas[1] = 10;    // 128
    gas[31] = 255;  // 3264
    petrol[1] = 20; // 256
    petrol[2] = 7;  // 89
    Set_Controller_Layers(gas, petrol);
    comm::state().Request_Code = 11;
    ASSERT_TRUE(Wait_Polling());
    const calibration::CLB_Map& m = calibration::map_state().Map;
    EXPECT_EQ(m.CLB_MAP_Gas_Layer[0], 64);
    EXPECT_EQ(m.CLB_MAP_Gas_Layer[1], 128);
    EXPECT_EQ(m.CLB_MAP_Gas_Layer[2], 0);
    EXPECT_EQ(m.CLB_MAP_Gas_Layer[31], 3264);
    // The older generation's request asks for the gas layer alone.
    if (!Block()) {
        EXPECT_EQ(m.CLB_MAP_Petrol_Layer[1], 256);
        EXPECT_EQ(m.CLB_MAP_Petrol_Layer[2], 89);
        // The newer generation's program shows what it read (actions 84 and 85).
        EXPECT_EQ(m.CLB_MAP_Gas_Shown, m.CLB_MAP_Gas_Layer);
        EXPECT_EQ(m.CLB_MAP_Petrol_Shown, m.CLB_MAP_Petrol_Layer);
    }

    // The clear: the controller empties its gas layer and the next reply brings the empty layer.
    // The shown copy went first, so nothing counts as emptied while shown: no sound.
    shell::Settings().Sound_ON = 1;
    configuration::state().Configuration.Auto_Corr_MAP = 1;
    monitoring::Sound_Event_Table()[5].Path = dir.Path("Sound/Map.wav");
    fake->Clear_Exchanges();
    calibration::Button_MAP_Clear_GasClick();
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Answered(0x29), 1);
    EXPECT_EQ(Answered(0x2A), 0);
    EXPECT_EQ(Controller_Gas_Layer(), Bytes(32, 0));
    EXPECT_EQ(m.CLB_MAP_Gas_Layer, (std::array<int32_t, 32>{}));
    EXPECT_EQ(m.CLB_MAP_Gas_Shown, (std::array<int32_t, 32>{}));
    if (!Block()) {
        EXPECT_EQ(m.CLB_MAP_Petrol_Layer[1], 256);
    }
    EXPECT_TRUE(player.Played.empty());
}

// The controller empties its gas layer itself (its own correction of the map) while the chart
// still shows cells of it: with Auto_Corr_MAP the next gas-layer reply raises sound event 5 once.
TEST_P(Calibration_E2E, An_Emptied_Gas_Layer_Sounds_Once_With_Auto_Correction)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    shell::Settings().Sound_ON = 1;
    const std::string wave = dir.Path("Sound/Map.wav");
    monitoring::Sound_Event_Table()[5].Path = wave;
    for (bool auto_corr : {false, true}) {
        SCOPED_TRACE(auto_corr ? "Auto_Corr_MAP" : "no Auto_Corr_MAP");
        configuration::state().Configuration.Auto_Corr_MAP = auto_corr;
        Bytes gas(32, 0);
        gas[4] = 40;
        Set_Controller_Layers(gas, Bytes(32, 0));
        comm::state().Request_Code = 11;
        ASSERT_TRUE(Wait_Polling());
        ASSERT_EQ(calibration::map_state().Map.CLB_MAP_Gas_Layer[4], 512);
        calibration::CLB_Copy_MAP_Layer();  // as the chart shows it
        player.Played.clear();
        player.Stops = 0;

        Set_Controller_Layers(Bytes(32, 0), Bytes(32, 0));
        comm::state().Request_Code = 11;
        ASSERT_TRUE(Wait_Polling());
        comm::state().Request_Code = 11;
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(player.Played, auto_corr ? std::vector<std::string>{wave} : std::vector<std::string>{});
        EXPECT_EQ(player.Stops > 0, auto_corr);
        monitoring::Reset_Sounds();
        monitoring::Sound_Event_Table()[5].Path = wave;
    }
}

INSTANTIATE_TEST_SUITE_P(Both, Calibration_E2E,
                         ::testing::Values(Protocol_Case_Calibration_E2E{Fake_Generation::Block, "2.30", 5},
                                           Protocol_Case_Calibration_E2E{Fake_Generation::List, "4.50", 8}),
                         [](const auto& info) { return std::string(info.param.generation == Fake_Generation::Block ? "Block" : "List"); });

class Calibration_E2E_Single : public Calibration_E2E {};

// From firmware 4.00 the older generation's map block carries points 0..4 of the six. Point 5 is
// nowhere in the reply, so it stays as the program held it (from the car file or the defaults),
// and the next Transmit writes that value: the controller ends up with the map the chart shows.
TEST_P(Calibration_E2E_Single, Block_450_Keeps_Point_5_Through_Receive_And_Writes_It)
{
    ASSERT_NO_FATAL_FAILURE(Start("4.50", Fake_Generation::Block));
    calibration::CLB_Map& m = calibration::map_state().Map;
    ASSERT_EQ(m.CLB_Point_Count, 5);
    m.CLB_Petrol_Points[5] = 17000;
    m.CLB_Gas_Points[5] = 21500;
    calibration::Button_CLB_ReceivClick();
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Program(m.CLB_Petrol_Points, 5), (E2E_Points{0, 2000, 4000, 6000, 9000, 17000}));
    EXPECT_EQ(Program(m.CLB_Gas_Points, 5), (E2E_Points{1800, 3700, 5600, 7400, 10200, 21500}));

    calibration::Button_CLB_TransmittClick();
    ASSERT_TRUE(Wait_Polling());
    const Fake_Map now = Controller_Map();
    EXPECT_EQ(now[5].Petrol & 0x7FFF, 17000);
    EXPECT_EQ(now[5].Gas, 21500);
    EXPECT_EQ(now[4].Gas, 10200);
}

// The engine on the controller's map: each cylinder's gas time is the map at its petrol time,
// while the script sweeps the petrol time (3000 µs lies between 2000/3700 and 4000/5600: 4650).
TEST_P(Calibration_E2E_Single, The_Engines_Gas_Times_Follow_The_Map)
{
    Engine_State on_gas = Idle_Engine(1500, 4);
    on_gas.Work = Work_Gas;
    Script_Step sweep{on_gas, 1, {1000, 5000, 2000}, true};  // 1000, 3000, 5000, 1000, ...
    ASSERT_NO_FATAL_FAILURE(Start("2.30", Fake_Generation::Block, {sweep}));
    const auto seen = [](int32_t petrol, int32_t gas) {
        return Wait_Until(
            [&] {
                const comm::Live_Values& v = comm::live_decoder().Values;
                return v.Live_Petrol_Times[0] == petrol && v.Live_Gas_Times[0] == gas && v.Live_Gas_Times[3] == gas;
            },
            8000);
    };
    EXPECT_TRUE(seen(1000, 2750));  // 1800 + 1900 × 1000 / 2000
    EXPECT_TRUE(seen(3000, 4650));
    EXPECT_TRUE(seen(5000, 6500));  // 5600 + 1800 × 1000 / 2000
    EXPECT_EQ(comm::state().Work_State, comm::Work_Gas);
}

INSTANTIATE_TEST_SUITE_P(Block, Calibration_E2E_Single,
                         ::testing::Values(Protocol_Case_Calibration_E2E{Fake_Generation::Block, "4.50", 5}));

} // namespace
