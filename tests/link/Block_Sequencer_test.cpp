// The Block_Protocol reply sequencer: which request follows which reply, by version and flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Calibration_Map.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "support/Link_Protocols_Seam.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/File_Chooser.h"
#include "core/Shell_Events.h"
#include "core/Show_Message.h"
#include "core/Shell_State.h"
#include "model/Model_Events.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Fake_Controller.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <QFile>
#include <QObject>
#include <memory>

using namespace comm;

namespace {

// Readable names of the commands: letters as they are, the table requests in hex.
std::string Name(uint8_t c)
{
    if (c >= 0x27 && c <= 0x2A) return c == 0x27 ? "G" : c == 0x28 ? "P" : c == 0x29 ? "g" : "p";
    if (c == 0x7F) return "~7";
    return std::string(1, char(c));
}

// The sequencer's transport as a test sees it: requests are kept, posted jobs wait to be run.
class Fake_Transport final : public Block_Transport {
public:
    std::vector<Block_Request> queued;
    std::vector<std::function<void()>> posted;
    void Queue(const Block_Request& r) override { queued.push_back(r); }
    void Timers_Off() override {}
    void Connect_On() override {}
    void Post(std::function<void()> job) override { posted.push_back(std::move(job)); }
};

class Sequencer_Test : public ::testing::Test {
protected:
    int version = 230;
    int protocol = 1;
    Fake_Transport transport;
    std::vector<Block_Request>& queued = transport.queued;
    int interrupted = 0;
    int completed = 0;
    std::unique_ptr<QObject> receiver;

    void SetUp() override
    {
        queued.clear();
        transport.posted.clear();
        interrupted = 0;
        completed = 0;
        shell::reset_state();
        shell::Reset_Settings();
        shell::Settings().Save_Load_Data = 0;
        comm::reset_state();
        configuration::reset_state();
        configuration::Init_Configuration();
        test_support::Build_Configuration_Model();
        reset_block_state();
        calibration::reset_map_state();
        // The live pass reads temperatures: the program's table is there, as at start-up.
        test_support::Use_Linear_Temperature_Table();
        Set_Block_Transport_Seam(&transport);
        Timer_Transmit_Now().stop();
        receiver = std::make_unique<QObject>();
        QObject::connect(&link_events(), &Link_Events::Write_Run_Interrupted, receiver.get(), [this] { ++interrupted; });
        QObject::connect(&link_events(), &Link_Events::Write_Run_Complete, receiver.get(), [this] { ++completed; });
    }

    void TearDown() override
    {
        Set_Block_Transport_Seam(nullptr);
        Timer_Transmit_Now().stop();
        reset_temperature_source();
    }

    // The controller's identification reply, of this version and protocol byte, in the receive
    // buffer as the link leaves it.
    void Answer_Identification()
    {
        test_support::Fake_Identity id;
        id.Version = std::to_string(version / 100) + "." + (version % 100 < 10 ? "0" : "") + std::to_string(version % 100);
        id.Protocol_Version = uint8_t(protocol);
        const test_support::Bytes f = test_support::Fake_Block_Identify_Reply(id);
        std::copy(f.begin(), f.end(), state().Receive_Buf);
        state().Rx_Expected_Length = uint8_t(f.size());
        Reply_Sequencer(state().Receive_Buf, f.size());
    }

    void Answer(const Block_Request& r)
    {
        std::vector<uint8_t> f(size_t(std::max(3, r.Reply_Length)), 0);
        f[0] = 0x35;
        f[1] = r.Command;
        unsigned sum = 0;
        for (size_t i = 0; i + 1 < f.size(); ++i) sum += f[i];
        f.back() = uint8_t(sum);
        Reply_Sequencer(f.data(), f.size());
    }

    // Answers whatever was queued last, n times; the commands queued, as text.
    std::string Run(int n)
    {
        std::string out;
        for (int i = 0; i < n && !queued.empty(); ++i) {
            const Block_Request r = queued.back();
            const size_t before = queued.size();
            Answer(r);
            if (queued.size() == before) break;  // nothing more requested
            out += Name(queued.back().Command);
        }
        return out;
    }

    // Identification reply, then n more replies.
    std::string Identify_And_Run(int n)
    {
        Answer_Identification();
        if (queued.empty()) return "";
        std::string out = Name(queued.back().Command);
        return out + Run(n);
    }
};

TEST_F(Sequencer_Test, Initial_Read_By_Version)
{
    struct Case {
        int version;
        const char* reads;
    } cases[] = {
        // Below 2.10 the range check repairs the all-zero configuration these replies carry, and
        // the corrected configuration's first letter follows the next poll.
        {179, "#$%GP#A"},  {180, "#$%GP+#A"}, {210, "#$%GP+##"},
        {220, "#,$%GP+##"}, {450, "#,$%GP+##"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        SetUp();
        version = c.version;
        const std::string expected = c.reads;
        EXPECT_EQ(Identify_And_Run(int(expected.size()) - 1), expected);
        EXPECT_EQ(state().Initial_Read_Flag, 0);
    }
}

TEST_F(Sequencer_Test, Protocol_255_Ends_The_Conversation)
{
    protocol = 255;
    Answer_Identification();
    EXPECT_TRUE(queued.empty());
}

TEST_F(Sequencer_Test, New_Protocol_On_First_Identification_Is_Reported)
{
    version = 230;
    protocol = 41;
    std::vector<std::string> messages;
    int restarts = 0;
    QObject::connect(&shell::shell_events(), &shell::Shell_Events::Message_Requested, receiver.get(),
                     [&] { messages.push_back(shell::message_state().Message_Text); });
    // The restart goes to the link in use, whose connect program is counted here.
    comm::Link link;
    {
        test_support::Link_Protocols_Seam protocols;
        protocols.On_Start_Connect_Program = [&] { ++restarts; };
        Answer_Identification();
        Answer_Identification();  // a second identification of the same link
    }
    EXPECT_EQ(messages, std::vector<std::string>{"Error_Version"});
    EXPECT_EQ(restarts, 1);
}

TEST_F(Sequencer_Test, Served_Codes_Then_Polling)
{
    struct Case {
        int version;
        bool save_load;
        uint8_t code;
        const char* sent;
    } cases[] = {
        {220, false, 3, "$,#"},
        {220, true, 3, "$%,#"},
        {210, true, 3, "$%#"},
        {210, false, 5, "%#"},
        {230, false, 'H', "HIJ_#"},
        {210, false, 'H', "HIJ#"},
        {230, false, 'F', "FGHIJ_#"},
        {230, false, 'K', "KLM]^_#"},
        {204, false, 'K', "KLM#"},
        {230, false, 'O', "ON_#"},
        {230, false, 'P', "PQ_#"},
        {230, false, 'S', "STUVWX_#"},
        {230, false, ']', "]^_#"},
        {210, false, ']', "]^#"},
        {230, false, 'E', "E_#"},
        {170, false, 'E', "E_#"},   // the SL model keeps the car identifier
        {230, false, 14, "&#"},
        {230, false, 11, "G#"},
        {230, false, 12, "g#"},
        {230, false, 13, "p#"},
        {230, false, 16, "+#"},
        {230, false, 18, ",#"},
        {230, false, 1, "\"#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " code " + std::to_string(c.code));
        SetUp();
        state().Firmware_Version = c.version;
        shell::Settings().Save_Load_Data = c.save_load;
        state().Request_Code = c.code;
        Answer(Read_Request('#', 36));  // the next accepted reply serves the code
        const std::string expected = c.sent;
        std::string got = Name(queued.back().Command);
        got += Run(int(expected.size()) - 1);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(state().Request_Code, 0);
    }
}

TEST_F(Sequencer_Test, Write_Runs)
{
    struct Case {
        int version;
        int cylinders;
        uint8_t code;
        int gauge;
        const char* sent;
    } cases[] = {
        {230, 4, 2, 32, "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_#"},
        {210, 4, 2, 32, "ABCDEFGHIJKLMONPQRSTUVWXYZ[\\]^#"},
        {204, 4, 2, 32, "ABCDEFGHIJKLMONPQRSTUVWXYZ[#"},
        {230, 4, 4, 24, "abcdefghijklmnopqrst_#"},
        {450, 6, 4, 24, "abcdefghijklmnopqrstu_#"},
        {210, 4, 4, 24, "abcdefghijklmnopqrst#"},
        {230, 4, 15, 6, "st_#"},
        {450, 8, 15, 6, "stu_#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " code " + std::to_string(c.code));
        SetUp();
        state().Firmware_Version = c.version;
        configuration::state().Configuration.Inject_Num = c.cylinders;
        Start_Write_Run(c.code, c.gauge);
        Answer(Read_Request('#', 36));
        const std::string expected = c.sent;
        std::string got = Name(queued.back().Command);
        got += Run(int(expected.size()) - 1);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(completed, 1);
        EXPECT_EQ(interrupted, 0);
        EXPECT_EQ(state().CFG_Write_Chain_Flag, 0);
        EXPECT_EQ(state().CFG_Unsaved_Flag, 1);
    }
}

TEST_F(Sequencer_Test, Car_Number_Before_The_Configuration)
{
    state().Firmware_Version = 230;
    configuration::state().Configuration.Car_File_Base = "AB12";
    Start_Write_Run(2, 32 + 8);
    block_state().Car_Name_Index = 0;
    state().Request_Code = 17;
    Answer(Read_Request('#', 36));
    std::vector<std::pair<int, int>> chars;
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(queued.back().Command, '-');
        chars.emplace_back(queued.back().P1, queued.back().P2);
        Answer(queued.back());
    }
    EXPECT_EQ(chars, (std::vector<std::pair<int, int>>{{1, 'A'}, {2, 'B'}, {3, '1'}, {4, '2'},
                                                      {5, 0xFF}, {6, 0xFF}, {7, 0xFF}, {8, 0xFF}}));
    EXPECT_EQ(queued.back().Command, 'A');
    const std::string rest = Run(31);
    EXPECT_EQ(rest, "BCDEFGHIJKLMONPQRSTUVWXYZ[\\]^_#");
    EXPECT_EQ(completed, 1);
}

TEST_F(Sequencer_Test, Pending_Code_Waits_For_The_Transmit_Timer)
{
    state().Firmware_Version = 230;
    Start_Write_Run(4, 24);
    Answer(Read_Request('#', 36));
    EXPECT_EQ(Run(2), "bc");
    state().Request_Code = 'H';
    // The timer runs until the event loop hands out its end, which this test never lets it do.
    Timer_Transmit_Now().start();
    EXPECT_EQ(Run(2), "de");  // the chain goes on
    EXPECT_EQ(state().Request_Code, 'H');
    Timer_Transmit_Now().stop();
    EXPECT_EQ(Run(1), "H");
    EXPECT_EQ(state().Request_Code, 0);
}

// The program binds the newer generation's protocol beside this one on every link: a letter whose
// debounce has ended still waits for this protocol's write chain, which it would cut off.
TEST_F(Sequencer_Test, Released_Letter_Waits_For_The_Write_Chain_Beside_The_Newer_Protocol)
{
    comm::Link link;
    comm::Install_List_Protocol(link);
    state().Firmware_Version = 230;
    Start_Write_Run(4, 24);
    Answer(Read_Request('#', 36));
    EXPECT_EQ(Run(2), "bc");
    // The edit's wait runs out mid-chain: the letter waits, and nothing takes the chain's place.
    state().Pending_Param_Letters.Add(82);
    EXPECT_EQ(comm::Release_Param_Letters(), 0);
    EXPECT_EQ(state().Request_Code, 0);
    EXPECT_EQ(Run(18), "defghijklmnopqrst_");
    EXPECT_EQ(state().Pending_Param_Letters.Letters(), std::vector<uint8_t>{82});
    EXPECT_EQ(interrupted, 0);
    comm::Remove_List_Protocol();
}

TEST_F(Sequencer_Test, Live_Request_Inside_A_Run_Ends_It)
{
    state().Firmware_Version = 230;
    Start_Write_Run(2, 32);
    Answer(Read_Request('#', 36));
    Run(3);
    state().Request_Code = 14;  // clearing the errors asks for live data after it
    Run(2);
    EXPECT_EQ(interrupted, 1);
    EXPECT_EQ(state().CFG_Write_Chain_Flag, 0);
}

TEST_F(Sequencer_Test, Codes_Without_A_Frame_Are_Dropped)
{
    state().Firmware_Version = 230;
    shell::state().Step_Log.clear();
    for (uint8_t code : {uint8_t(19), uint8_t(25), uint8_t('J'), uint8_t('_'), uint8_t(173)}) {
        SCOPED_TRACE(int(code));
        queued.clear();
        state().Request_Code = code;
        Answer(Read_Request('#', 36));
        EXPECT_EQ(state().Request_Code, 0);
        ASSERT_FALSE(queued.empty());
        EXPECT_EQ(queued.back().Command, '#');  // polling goes on
    }
    EXPECT_EQ(shell::state().Step_Log,
              std::vector<std::string>(5, "Request dropped: the older protocol has no frame for its code"));
}

TEST_F(Sequencer_Test, Map_Layer_Replaces_The_Poll_While_The_Map_Button_Is_Down)
{
    state().Firmware_Version = 230;
    block_state().Map_Button_Down = 1;
    state().Work_State = 4;
    Answer(Read_Request('#', 36));
    EXPECT_EQ(block_state().Sent_Commands, std::vector<uint8_t>{0x27});
    state().Work_State = 1;
    Answer(Read_Request('#', 36));
    EXPECT_EQ(queued.back().Command, 0x28);
}

TEST_F(Sequencer_Test, Corrected_Configuration_Is_Written_After_The_Poll)
{
    state().Firmware_Version = 230;
    // The range check left errors: the configuration page's logic (wired as at start-up) hears
    // of them and writes the corrected configuration, whose first letter replaces the poll.
    configuration::state().CFG_Errors_Flag = 1;
    int pending = 0;
    QObject::connect(&link_events(), &Link_Events::Config_Errors_Pending, receiver.get(), [&] { ++pending; });
    Answer(Read_Request('#', 36));
    EXPECT_EQ(pending, 1);
    EXPECT_EQ(configuration::state().CFG_Errors_Flag, 0);
    EXPECT_EQ(block_state().Sent_Commands, std::vector<uint8_t>{'A'});
}

TEST_F(Sequencer_Test, Map_And_Factor_Frames_Carry_The_Map)
{
    state().Firmware_Version = 230;
    state().Cap_Point_Select = 1;
    calibration::CLB_Map& m = calibration::map_state().Map;
    for (size_t i = 0; i < 6; ++i) {
        m.CLB_Petrol_Points[i] = int32_t(1000 * (i + 1));
        m.CLB_Gas_Points[i] = int32_t(1200 * (i + 1));
    }
    m.CLB_Idle_Point = 2;
    calibration::map_state().ADJ_Factors = {120, 130, 140, 150, 160, 170, 180, 190};
    calibration::Compute_Map_Slopes(m);
    EXPECT_DOUBLE_EQ(m.CLB_Slopes[0], 1.0);
    EXPECT_DOUBLE_EQ(m.CLB_Slopes[3], 1.2);
    auto frame = [&](uint8_t l) {
        queued.clear();
        Send_Param_Write(l);
        return std::pair<int, int>{queued.back().P1, queued.back().P2};
    };
    EXPECT_EQ(frame('a'), (std::pair{0, 128}));
    EXPECT_EQ(frame('e'), (std::pair{2400 >> 8, 2400 & 0xFF}));
    EXPECT_EQ(frame('f'), (std::pair{2000 >> 8, 2000 & 0xFF}));
    EXPECT_EQ(frame('i'), (std::pair{0x80 | (3000 >> 8), 3000 & 0xFF}));  // point 2 is the idle point
    EXPECT_EQ(frame('j'), (std::pair{0, 153}));  // 1.2 * 128
    EXPECT_EQ(frame('s'), (std::pair{120, 130}));
    EXPECT_EQ(frame(0x7F), (std::pair{180, 190}));
}

} // namespace

namespace {

// After an edit with the car number changed and Transmit_Now on, the next live request asks
// whether to overwrite the car file (after the reply's step), sends the file's car number when it
// names another car, and saves the file.
TEST_F(Sequencer_Test, Changed_Car_Number_Asks_Then_Sends_It)
{
    struct Case {
        const char* what;
        int version;
        bool transmit_now, changed, exists;
        const char* chosen_file;  // the file the question leaves chosen
        int asks;
        const char* sent;         // after the live request
    } cases[] = {
        {"other car", 230, true, true, true, "XY99.cfg", 1, "--------$"},
        {"same car", 230, true, true, true, "AB12.cfg", 1, "#"},
        {"SL model sends it always", 170, true, true, true, "AB12.cfg", 1, "--------$"},
        {"below 2.20 no car number", 210, true, true, true, "XY99.cfg", 1, "#"},
        {"no immediate write", 230, false, true, true, "XY99.cfg", 0, "#"},
        {"number unchanged", 230, true, false, true, "XY99.cfg", 0, "#"},
        {"no file yet", 230, true, true, false, "XY99.cfg", 0, "#"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        state().Firmware_Version = c.version;
        Temp_Folder folder;
        if (c.exists)
            folder.Write("AB12.cfg", "[CFG]\n");
        shell::Settings().CFG_File_Path = folder.Root();
        shell::Settings().Save_Dir = 0;
        auto& cs = configuration::state();
        cs.Car_File_Named_Flag = 1;
        cs.Car_Number_Changed_Flag = c.changed ? 1 : 0;
        cs.Configuration.Car_File_Base = "AB12";
        state().CFG_Unsaved_Flag = 1;
        shell::Settings().Transmit_Now = c.transmit_now;
        shell::Settings().CFG_File_Name = "AB12.cfg";
        // The question: not this file, the chosen one instead.
        int asks = 0, saves = 0;
        std::vector<std::function<void()>>& posted = transport.posted;
        const shell::Yes_No_Prompt kept_prompt = shell::Ask_Yes_No_Handler();
        shell::Ask_Yes_No_Handler() = [&](const std::string&, const std::string&) {
            ++asks;
            return false;
        };
        const shell::File_Chooser kept_chooser = shell::File_Chooser_Handler();
        shell::File_Chooser_Handler() = [&](const shell::File_Choice& choice) {
            return choice.Folder + "/" + c.chosen_file;
        };
        // A save clears the unsaved mark (the program's wiring does that at this signal too).
        QObject::connect(&configuration::model_events(), &configuration::Model_Events::Car_File_Saved, receiver.get(), [&] {
            ++saves;
            state().CFG_Unsaved_Flag = 0;
        });
        Answer(Read_Request('#', 36));
        Answer(Read_Request('#', 36));  // a second reply before the question was asked
        EXPECT_EQ(asks, 0);
        for (auto& job : posted) job();
        EXPECT_EQ(asks, c.asks);
        EXPECT_EQ(saves, 1);
        EXPECT_EQ(posted.size(), size_t(c.asks));
        const std::string expected = c.sent;
        EXPECT_EQ(Run(int(expected.size())), expected);
        if (expected.size() > 1) {
            EXPECT_EQ(cs.Configuration.Car_File_Base, std::string(c.chosen_file).substr(0, 4));
            EXPECT_EQ(block_state().Car_Name_Index, 8);
        }
        // The one save went to the file chosen at the question (the first one without it).
        EXPECT_TRUE(folder.Exists(c.asks ? c.chosen_file : "AB12.cfg"));
        shell::Ask_Yes_No_Handler() = kept_prompt;
        shell::File_Chooser_Handler() = kept_chooser;
    }
}

} // namespace
