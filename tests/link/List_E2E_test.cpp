// The List_Protocol end to end: the communication programs on the real link and port component
// against the fake controller's List_Protocol handler on a pseudo-terminal at 9600-baud pace.
#include "core/Shell_Events.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "model/Calibration_Map.h"
#include "program/Wiring.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "core/Show_Message.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/List_Letters.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Link_Alone.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temperature_Table.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>

using namespace test_support;

namespace {

configuration::Configuration_Class& Model()
{
    return configuration::state().Configuration;
}

// The lengths a controller of this version announces.
Fake_Identity List_Identity_List_E2E(const char* version)
{
    return Fake_List::Identity_Of(version);
}

class List_E2E : public ::testing::Test {
protected:
    void TearDown() override
    {
        link.reset();
        comm::Remove_List_Protocol();
        fake.reset();
        comm::reset_link_bindings();
        shell::reset_message_state();
        comm::reset_list_state();
        comm::reset_temperature_source();
        // The process goes on wired as at start-up.
        program::Wire_Program();
    }

    // Opens the port: the connect program identifies the controller and reads it completely.
    // A processing delay holds back each of the controller's answers.
    void Start(Fake_Identity id, bool connect = true, std::chrono::milliseconds delay = {})
    {
        comm::reset_state();
        comm::reset_link_bindings();
        comm::reset_list_state();
        comm::reset_block_state();
        calibration::reset_map_state();
        // The protocol alone, without the configuration page's logic.
        program::Wire_Link();
        test_support::Link_Without_Page_Logic();
        comm::Read_Codes() = comm::Read_Code_Memory();
        configuration::reset_state();
        configuration::Fill_RPM_Sources();
        configuration::Fill_Inject_Types();
        configuration::Fill_Lambda_Types();
        configuration::Create_Level_Sensor_Boxes(8);
        shell::reset_state();
        shell::Reset_Settings();
        shell::state().Start_Folder = folder.path().toStdString();
        shell::Settings().Reply_Delay = 10;
        shell::Settings().CFG_File_Name = "";
        // Temperature code i stands for i - 40 degrees.
        Use_Linear_Temperature_Table();

        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(id);
        fake->Register(0x17, list->Protocol());
        fake->Set_Processing_Delay(delay);
        fake->Start();
        shell::Settings().Port_Name = fake->Port_Path();

        link = std::make_unique<comm::Link>();
        lp = &comm::Install_List_Protocol(*link);
        shown_receiver = std::make_unique<QObject>();
        QObject::connect(&comm::link_events(), &comm::Link_Events::Config_Decoded, shown_receiver.get(), [this] { ++shown; });
        if (!connect)
            return;
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        ASSERT_TRUE(Wait_Polling(8000 + 30 * int(delay.count()))) << "connect program did not reach live polling";
    }

    // The Monitoring_Loop runs and has polled since the last look.
    bool Wait_Polling(int ms = 4000)
    {
        const int polls = list->Frames('#');
        return Wait_Until(
            [&] {
                return lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop && comm::state().Request_Code == 0 &&
                       list->Frames('#') >= polls + 2;
            },
            ms);
    }

    // Requests seen by the fake from exchange `from` on.
    std::vector<Bytes> Requests_From(size_t from)
    {
        std::vector<Bytes> out;
        const auto ex = fake->Exchanges();
        for (size_t i = from; i < ex.size(); ++i)
            out.push_back(ex[i].Request);
        return out;
    }

    std::string Commands_From(size_t from)
    {
        std::string s;
        for (const Bytes& r : Requests_From(from))
            if (r[1] != '#')
                s += r[1] >= 0x20 && r[1] < 0x7F ? char(r[1]) : '?';
        return s;
    }

    QTemporaryDir folder;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<comm::Link> link;
    comm::List_Protocol_Class* lp = nullptr;
    int shown = 0;
    std::unique_ptr<QObject> shown_receiver;
};

TEST_F(List_E2E, Connect_Reads_The_Whole_Controller)
{
    Start(List_Identity_List_E2E("4.50"));
    EXPECT_EQ(comm::state().Firmware_Version, 450);
    EXPECT_EQ(Model().Program_Name, "Clv 4");
    EXPECT_EQ(comm::state().Link_Up_Flag, 1);
    // Identify with the List header, then everything the connect program reads, in its order.
    const auto ex = fake->Exchanges();
    ASSERT_GE(ex.size(), 10u);
    EXPECT_EQ(ex[0].Request, (Bytes{0x17, '!', '!', '!', 0x7A}));
    EXPECT_EQ(ex[1].Request, (Bytes{0x17, '0', '0', '0', 0xA7}));
    EXPECT_EQ(Commands_From(0).substr(0, 10), std::string("!0,$%") + char(0x27) + char(0x28) + "+");

    // Words low byte first from 4.00, pairs as written; every letter of the set in its field.
    EXPECT_EQ(Model().Pressure_1_Bar, 1315);
    EXPECT_EQ(Model().PG_RPM, 1200);
    EXPECT_EQ(Model().Inject_Period, 4000);
    EXPECT_EQ(Model().Inject_Start, 2000);
    EXPECT_EQ(Model().Inject_Range, 32);
    EXPECT_EQ(Model().Inject_Accelerator, 10);
    EXPECT_EQ(Model().GP_Time, 10);
    EXPECT_EQ(Model().RPM_Source, "1:5");
    EXPECT_EQ(Model().PG_Time, 20);
    EXPECT_EQ(Model().Liambda_Sensor, 1);
    EXPECT_EQ(Model().Save_Map, 1);
    EXPECT_EQ(Model().Check_Sensors, 1);
    EXPECT_EQ(Model().Level1, 100);
    EXPECT_EQ(Model().Level_Low, 1);
    EXPECT_EQ(Model().Level5, 500);
    EXPECT_EQ(Model().PG_Temper, 30);
    EXPECT_EQ(Model().RPM_CollPress_1, 800);
    EXPECT_EQ(Model().Infl_CollPress_S0, 20);
    EXPECT_EQ(Model().Infl_CollPress_S1, -20);
    EXPECT_EQ(Model().Infl_CollPress_S2, 0);
    EXPECT_EQ(Model().Lambda_Corr_U, 0x0102);
    EXPECT_EQ(Model().Inject_Corr_Factor, 100);
    EXPECT_EQ(Model().GP_Cut_Off_Mode_Time, 20);
    EXPECT_EQ(comm::block_state().Controller_Car_ID, 0x1234);
    EXPECT_EQ(calibration::map_state().Map.CLB_Gas_Points[1], 1500);
    EXPECT_GE(shown, 1);
}

// A controller (or a slow bridge before it) that needs 300 ms before the first byte of each answer
// is still inside the 500 ms reply time-out (the 200 ms left over absorb the scheduling of a test
// machine running eight tests a core, which the fake's clock does not see; 100 ms did not): the
// answer that has begun is read whole, so the connect program reads everything once and polls, and
// no request goes out while an answer is on the line.
TEST_F(List_E2E, A_Controller_That_Answers_Late_Is_Read_Whole_And_Asked_Once)
{
    Start(List_Identity_List_E2E("4.50"), true, std::chrono::milliseconds(300));
    ASSERT_TRUE(Wait_Polling(8000));
    EXPECT_EQ(comm::state().Link_Up_Flag, 1);
    EXPECT_EQ(comm::state().Firmware_Version, 450);
    const auto ex = fake->Exchanges();
    ASSERT_GE(ex.size(), 10u);
    // A reply begun within 485 ms of the request (which took 5 ms to come in) began before the
    // program's 500 ms time-out.
    const Late_Reply_Report r = Check_Late_Replies(ex, std::chrono::milliseconds(485));
    std::string reads;
    for (const Bytes& q : r.asked)
        if (q[1] != '#')
            reads += q[1] >= 0x20 && q[1] < 0x7F ? char(q[1]) : '?';
    EXPECT_EQ(reads.substr(0, 10), std::string("!0,$%") + char(0x27) + char(0x28) + "+");
    for (size_t i : r.early)
        ADD_FAILURE() << "request " << i << " went out before the answer to the one before was in";
    EXPECT_EQ(Model().Pressure_1_Bar, 1315);
}

// A link that stays up keeps a bounded list of the commands it queued: past 4096 entries the
// oldest 2048 go, and what is kept is the most recent, in order, as on the Block side.
TEST_F(List_E2E, The_List_Of_Commands_Sent_Stays_Bounded)
{
    Start(List_Identity_List_E2E("4.50"), false);
    const std::vector<uint8_t>& sent = comm::list_state().Sent_Commands;
    std::vector<uint8_t> queued;
    for (int i = 0; i < 10000; ++i) {
        const uint8_t command = uint8_t(i * 7 + i / 256);
        lp->Queue_Frame({0x17, command, command, command}, 5, 5);
        queued.push_back(command);
        ASSERT_LE(sent.size(), 4096u) << "after " << i + 1 << " frames";
    }
    // 4097 entries drop to 2049; 10000 frames leave 2049 + (10000 - 4097) % 2048 = 3856.
    ASSERT_EQ(sent.size(), 3856u);
    EXPECT_TRUE(std::equal(sent.begin(), sent.end(), queued.end() - 3856));
    link->Timer_Sending.stop();
}

TEST_F(List_E2E, Words_Come_High_Byte_First_Below_4_00)
{
    Start(List_Identity_List_E2E("2.58"));
    EXPECT_EQ(comm::state().Firmware_Version, 258);
    EXPECT_EQ(Model().Pressure_1_Bar, 1315);
    EXPECT_EQ(Model().Inject_Period, 4000);
    EXPECT_EQ(Model().GAS_Accident_Count, 0);
    EXPECT_EQ(Model().MAZDA_Factor_Inject, 100);
}

// Fault for the first answer to a command, injected as the fake receives the request.
void Fault_On(Fake_Controller& fake, Fake_List& list, uint8_t command, std::optional<Fault> fault)
{
    auto done = std::make_shared<std::atomic<bool>>(false);
    list.On_Request = [&fake, command, fault, done](const Bytes& r) {
        if (fault && r[1] == command && !done->exchange(true))
            fake.Inject(*fault);
    };
}

// One edit: "1" announces 12 bytes, "2" carries the letter, its companion and the car identifier;
// a lost or spoilt answer repeats the announcement and the frame.
TEST_F(List_E2E, Write_Of_One_Parameter)
{
    struct Case {
        const char* what;
        uint8_t command;
        std::optional<Fault> fault;
        const char* commands;
        int writes;
    } cases[] = {
        {"clean", 0, std::nullopt, "12", 1},
        {"answer to the announcement lost", '1', Fault{Fault_Kind::Drop}, "112", 1},
        {"answer to the frame lost", '2', Fault{Fault_Kind::Drop}, "1212", 2},
        {"answer to the frame with a wrong sum", '2', Fault{Fault_Kind::Corrupt, 0x01, -1}, "1212", 2},
    };
    Start(List_Identity_List_E2E("4.50"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = list->Write_Counts()['B'];
        const size_t mark = fake->Exchange_Count();
        Fault_On(*fake, *list, c.command, c.fault);
        Model().PG_Pressure = 8;
        comm::state().Request_Code = 'B';
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Commands_From(mark), c.commands);
        EXPECT_EQ(list->Write_Counts()['B'] - before, c.writes);
        // This controller's features scale pressures by 0.8479: 0.8 bar at 1315 is
        // 80 * 0.2046 * 1315 * 0.8479 / 100 = 182.5, code 0x00B6; "D" (0.5 bar, 114.06) and
        // "_" go with it.
        EXPECT_EQ(list->Letter('B'), (std::array<uint8_t, 2>{0x00, 0xB6}));
        EXPECT_EQ(list->Letter('D'), (std::array<uint8_t, 2>{0x00, 0x72}));
        for (const Bytes& r : Requests_From(mark)) {
            if (r[1] == '1') {
                EXPECT_EQ(r, (Bytes{0x17, '1', '1', 12, 0x85}));
            }
            if (r[1] == '2') {
                EXPECT_EQ(r, (Bytes{0x17, '2', 'B', 0x00, 0xB6, 'D', 0x00, 0x72, '_', 0x00, 0x00, 0x56}));
            }
        }
        list->On_Request = nullptr;
        Model().PG_Pressure = 6;
    }
}

// The whole configuration goes out and, read back, gives the same model; with a lost answer the
// frame goes again and the controller ends with the same values.
TEST_F(List_E2E, Write_Whole_Configuration_And_Read_It_Back)
{
    for (bool lose : {false, true}) {
        SCOPED_TRACE(lose ? "answer to the frame lost" : "clean");
        Start(List_Identity_List_E2E("4.50"));
        const auto start_config = list->Config();
        const auto before = list->Write_Counts();
        const configuration::Configuration_Class read = Model();
        const size_t mark = fake->Exchange_Count();
        Fault_On(*fake, *list, '2', lose ? std::optional<Fault>(Fault{Fault_Kind::Drop}) : std::nullopt);
        comm::block_state().CFG_Write_Kind = 2;
        comm::state().Request_Code = 2;
        ASSERT_TRUE(Wait_Polling(6000));
        EXPECT_EQ(Commands_From(mark), lose ? "12121314" : "121314");
        const auto counts = list->Write_Counts();
        for (uint8_t l : list->Letters()) {
            const int n = counts.count(l) ? counts.at(l) : 0;
            const int b = before.count(l) ? before.at(l) : 0;
            // The car identifier closes each of the three frames.
            EXPECT_EQ(n - b, (lose ? 2 : 1) + (l == '_' ? 2 : 0)) << int(l);
        }
        // Everything as it was, but the car identifier: the program's own (no car file: 0).
        auto expect = start_config;
        expect['_'] = {0, 0};
        // And the pressures: this controller's features scale them by 0.8479, 228.13 codes a bar
        // at 1315, so each goes as the code of the value read, not as the fake's code. 'B' 161
        // reads 0.7 bar, code 159; 'D' 134 reads 0.5 bar, 114; 165: 322 reads 1.4 bar, 319. The
        // supports 137 (80 reads 0.35 bar, 79) and 146 (99 reads 0.43 bar, 98); the collector
        // influences of 26/128 divide 26 * 256 by the new support 79: 84 in place of 83.
        expect['B'] = {0x00, 0x9F};
        expect['D'] = {0x00, 0x72};
        expect[137] = {0x00, 0x4F};
        expect[146] = {0x00, 0x62};
        expect[165] = {0x01, 0x3F};
        for (uint8_t l : {138, 139, 141, 142, 143, 144, 145}) {
            EXPECT_EQ(expect[l][1], 0x53) << "letter " << int(l);
            expect[l][1] = 0x54;
        }
        const auto now = list->Config();
        for (const auto& [l, bytes] : expect)
            EXPECT_EQ(now.at(l), bytes) << "letter " << int(l);
        EXPECT_EQ(list->Map()[2].Gas, 2000);

        // Spoil a few fields, read the configuration again.
        Model().PG_RPM = 0;
        Model().Inject_Period = 0;
        Model().Level1 = 0;
        Model().Infl_CollPress_S1 = 0;
        list->On_Request = nullptr;
        const int reads = list->Frames('$');
        comm::state().Request_Code = 3;
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(list->Frames('$'), reads + 1);
        EXPECT_TRUE(Model() == read);
        TearDown();
    }
}

// Each request code runs its program: the frames the controller sees until live polling resumes.
TEST_F(List_E2E, Each_Request_Code_Runs_Its_Program)
{
    struct Case {
        uint8_t code;
        std::string commands;
    } cases[] = {
        {1, "\""},      {3, ",$%"},    {4, "131412"}, {5, ",$%"},  {6, "\""},     {7, "\""},   {8, "\""},
        {11, "\x27\x28"}, {12, "\x29"}, {13, "\x2A"}, {14, "&"},   {15, "14"},    {16, "+"},   {17, "1-121314"},
        {18, ",,$%"},   {20, "?"},      {23, "\x29" "13"}, {24, "\"1255$%"}, {25, ""}, {28, "5"}, {29, "1:"},
        {30, ";"},      {'H', "12"},    {173, "12"},
    };
    Start(List_Identity_List_E2E("4.50"));
    list->On_Request = [this](const Bytes& r) {
        // The controller reports its detection result after the first control word.
        if (r[1] == '5')
            list->Set_Live_Status(0x10);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        list->Set_Live_Status(0);
        ASSERT_TRUE(Wait_Polling());
        comm::block_state().CFG_Write_Kind = 2;
        comm::list_state().Control_Word = c.code == 24 ? 1 : 0;
        const size_t mark = fake->Exchange_Count();
        comm::state().Request_Code = c.code;
        const bool polling = Wait_Polling(6000);
        EXPECT_EQ(Commands_From(mark), c.commands);
        ASSERT_TRUE(polling);
    }
}

// The engine speed the fake reports reaches the live values in both word orders.
TEST_F(List_E2E, Live_Engine_Speed_In_Both_Word_Orders)
{
    for (const char* version : {"2.58", "4.50"}) {
        SCOPED_TRACE(version);
        Start(List_Identity_List_E2E(version));
        list->Set_Engine_Speed(800);
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(comm::live_decoder().Values.Live_RPM, 800);
        TearDown();
    }
}

TEST_F(List_E2E, Control_Word_Counter_Reset_Is_Sent_Once)
{
    Start(List_Identity_List_E2E("4.50"));
    comm::list_state().Control_Word |= 2;
    comm::state().Request_Code = 28;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(list->Control_Word(), 2u);
    EXPECT_EQ(comm::list_state().Control_Word & 2, 0u);
    comm::state().Request_Code = 28;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(list->Control_Word(), 0u);
}

TEST_F(List_E2E, Service_Time_Written_And_Read)
{
    Start(List_Identity_List_E2E("4.50"));
    Model().Service_Time = 250;
    comm::state().Request_Code = 29;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(list->Service_Time().Hours, 250);
    EXPECT_EQ(list->Service_Time().Minutes, 15000u);
    Model().Service_Time = 0;
    Model().Service_Time_Cnt = 0;
    comm::state().Request_Code = 30;
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Model().Service_Time, 250);
    EXPECT_EQ(Model().Service_Time_Cnt, 15000);
}

// A configuration reply shorter than the letters of the version: the letters past its end keep
// their values; a longer one changes nothing more.
TEST_F(List_E2E, Configuration_Reply_Length_Disagrees_With_The_Set)
{
    Fake_Identity id = List_Identity_List_E2E("4.50");
    id.Config_Length = 100; // 50 pairs of 64
    Start(id, false);
    Model().Inject_Accelerator = 77;
    Model().Lambda_Corr_U = 0x4444;
    link->ComPort.Set_Port_Name(fake->Port_Path());
    link->ComPort.Open_Port();
    ASSERT_TRUE(Wait_Polling(8000));
    EXPECT_EQ(Model().Pressure_1_Bar, 1315); // inside the reply
    EXPECT_EQ(Model().Level_Etalon, 0x0508); // the 50th pair
    EXPECT_EQ(Model().Inject_Accelerator, 77);
    EXPECT_EQ(Model().Lambda_Corr_U, 0x4444);
    TearDown();

    id.Config_Length = 250;
    Start(id);
    EXPECT_EQ(Model().Inject_Accelerator, 10);
    EXPECT_EQ(Model().GP_Cut_Off_Mode_Time, 20);
}

// An identification frame that announces too little: no field is read past the reply, the link
// keeps asking and nothing lands in the configuration.
TEST_F(List_E2E, Identification_Too_Short)
{
    Fake_Identity id = List_Identity_List_E2E("4.50");
    id.List_Id_Length = 10;
    Start(id, false);
    const configuration::Configuration_Class before = Model();
    link->ComPort.Set_Port_Name(fake->Port_Path());
    link->ComPort.Open_Port();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= 8; }, 5000));
    EXPECT_EQ(comm::state().Firmware_Version, 0);
    EXPECT_EQ(list->Write_Counts().size(), 0u);
    configuration::Configuration_Class now = Model();
    now.Program_Name = before.Program_Name;
    now.Program_Date = before.Program_Date;
    now.Program_Version = before.Program_Version;
    now.Work_Gas = before.Work_Gas;
    now.Work_Petrol = before.Work_Petrol;
    // The features of version 0 are applied all the same; the fresh model's yellow-wire 0, which
    // is no mode, is left as it is.
    EXPECT_EQ(now.PG_Yellow_Wire, 0);
    EXPECT_TRUE(now == before);
}

// A request code that is no job and no letter repeats the last request; nothing is written.
TEST_F(List_E2E, Codes_Outside_The_Letters_Write_Nothing)
{
    Start(List_Identity_List_E2E("4.50"));
    for (uint8_t code : {uint8_t(64), uint8_t(174), uint8_t(200), uint8_t(255), uint8_t(19)}) {
        SCOPED_TRACE(int(code));
        const size_t mark = fake->Exchange_Count();
        comm::state().Request_Code = code;
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(Commands_From(mark), "");
        EXPECT_TRUE(list->Write_Counts().empty());
    }
}

// A program that never queues a request is stopped, and the link starts over with the connect
// program instead of hanging.
TEST_F(List_E2E, A_Step_That_Never_Ends_Restarts_The_Link)
{
    Start(List_Identity_List_E2E("4.50"));
    const int identifies = list->Frames('!');
    const int32_t cells[] = {205, -1};
    lp->Interpreter.Load_Cells(cells);
    lp->Interpreter.Program_Counter = 0;
    lp->Timer_Wait.start(60000);
    ASSERT_TRUE(Wait_Polling(8000));
    EXPECT_EQ(list->Frames('!'), identifies + 1);
    EXPECT_EQ(comm::state().Firmware_Version, 450);
}

// The line dies in the middle of a one-parameter write: the announcement is repeated at every
// time-out, but those repeats answer nothing, so the watchdog still fires, names the write and
// clears the request.
TEST_F(List_E2E, A_Dead_Line_During_A_Write_Ends_At_The_Watchdog)
{
    Start(List_Identity_List_E2E("4.50"));
    std::vector<std::string> messages;
    QObject listener;
    QObject::connect(&shell::shell_events(), &shell::Shell_Events::Message_Requested, &listener,
                     [&] { messages.push_back(shell::message_state().Message_Text); });
    // A shorter watchdog keeps the test short; the rule does not depend on its length.
    link->Timer_Connect.setInterval(1500);
    ASSERT_TRUE(Wait_Polling());
    fake->Go_Silent(true);
    Model().PG_Pressure = 8;
    comm::state().Request_Code = 'B';
    ASSERT_TRUE(Wait_Until([] { return comm::state().Sending_Buf[1] == '1'; }, 2000));
    ASSERT_TRUE(Wait_Until([&] { return !messages.empty(); }, 4000)) << "the watchdog never fired";
    EXPECT_EQ(messages.front(), "Error_Data_Transmitt");
    EXPECT_EQ(comm::state().Request_Code, 0);
    fake->Go_Silent(false);
    ASSERT_TRUE(Wait_Polling(8000)) << "the link did not come back";
}

} // namespace
