// Recording end to end: the Oscilloscope page offscreen, the real port component and link, and a
// List_Protocol fake controller on a pseudo-terminal whose every reply differs. The file must hold
// exactly the samples the fake sent, read with the fake's own tables; an existing file is
// replaced, appended to or left as the three-way question says; a full file stops the recording.
#include "core/File_Chooser.h"
#include "core/Message_Kind.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "program/Served_Windows.h"
#include "program/Wiring.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/monitoring/Live_Pass_Pages.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "support/Live_Participant_Seam.h"
#include "tools/monitoring/Live_Pass.h"

#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include <optional>

using namespace test_support;

namespace {

// The fake's states repeat every 800 replies; reply m's sensor codes, and what they read as with
// the fake's tables (temperature code i: i - 400 tenths; lambda 1023 codes to 5 V, in hundredths,
// whole). Pressures: Pressure_1_Bar 1315 makes 1315 x 0.2046 = 269.05 codes a bar, and this
// generation (gas-accident feature) scales that by 0.8479 to 228.13: code 269 is 117.9 hundredths
// (118), 538 is 235.8 (236), 807 is 353.7 (354); the differential is vaporizer less collector.
constexpr int Period = 800;
// Speeds that 30000000 divides, so the period sent reads back as the same speed.
constexpr int Speeds[] = {800, 1000, 1200, 1250, 1500, 2000, 2400, 2500, 3000};
struct Pressure_Codes {
    uint16_t vap, coll;
    int16_t diff, coll_hundredths;
};
constexpr Pressure_Codes Pressures[] = {{807, 269, 236, 118}, {538, 538, 0, 236}, {807, 538, 118, 236}, {538, 269, 118, 118}};
struct Lambda_Code {
    uint16_t code;
    int16_t hundredths;
};
constexpr Lambda_Code Lambdas[] = {{92, 44}, {205, 100}, {512, 250}, {1023, 500}};

Engine_State Reply_State(int m)
{
    Engine_State s = Idle_Engine(Speeds[m % 9], 4);
    s.Work = Work_Gas;
    s.Injectors_On = 0xFF;
    s.Temp_Vap = uint16_t(100 + m);
    s.Temp_Gas = uint16_t(950 - m);
    for (size_t c = 0; c < 8; ++c) {
        s.Petrol[c] = uint16_t(2000 + 10 * m);
        s.Gas[c] = uint16_t(3000 + 10 * m);
    }
    s.Press_Vap = Pressures[m % 4].vap;
    s.Press_Coll = Pressures[m % 4].coll;
    s.Lambda = Lambdas[(m / 4) % 4].code;
    return s;
}

// Reply m's record as the file must hold it, byte by byte: RPM, gas time and petrol time in
// hundredths of a millisecond (the per-cylinder microseconds / 10), vaporizer and gas
// temperature in tenths, differential pressure, lambda, collector pressure.
std::string Expected_Record(int m)
{
    const int v[8] = {Speeds[m % 9], 300 + m, 200 + m, m - 300, 550 - m, Pressures[m % 4].diff,
                      Lambdas[(m / 4) % 4].hundredths, Pressures[m % 4].coll_hundredths};
    std::string r;
    for (int x : v) {
        const unsigned u = unsigned(x) & 0xFFFF;
        r.push_back(char(u & 0xFF));
        r.push_back(char(u >> 8));
    }
    return r;
}

// The reply a record came from: its vaporizer temperature is m - 300 tenths.
int Reply_Of(const std::string& record)
{
    const int vap = int16_t(uint16_t(uint8_t(record[6]) | uint8_t(record[7]) << 8));
    return vap + 300;
}

class OSC_Record_E2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        comm::reset_state();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        shell::reset_state();
        shell::Reset_Settings();
        shell::reset_message_state();
        monitoring::Reset_OSC_Scope();
        program::Wire_Program();
        shell::state().Start_Folder = dir.Root();
        shell::state().Settings_File_Name = "Drovan.ini";
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().CFG_File_Name = "";
        configuration::reset_state();
        configuration::Init_Configuration();
        Use_Linear_Temperature_Table(1);

        saved_chooser = shell::File_Chooser_Handler();
        saved_prompt = shell::Ask_Yes_No_Cancel_Handler();
        shell::File_Chooser_Handler() = [this](const shell::File_Choice&) { return dir.Path("drive.osc"); };
        shell::Ask_Yes_No_Cancel_Handler() = [this](const std::string&, const std::string&) {
            ++questions;
            return answer;
        };

        page = std::make_unique<monitoring::TabSheet_Oscilloscope>();
        program::Served().Oscilloscope = page.get();
        page->resize(775, 465);
        page->Init_Oscilloscope();
        // The page stands alone: it takes the turns the wiring gives the main window's page.
        osc_turns = monitoring::Take_OSC_Turns([p = QPointer<monitoring::TabSheet_Oscilloscope>(page.get())] { return p.data(); });

        // Counts the recording steps the page takes, and releases Record after the wanted number,
        // inside the pass, as a fitter's click between two replies would.
        before.emplace(monitoring::Live_Pass_Turn - 1, [this](comm::Live_Step step) {
            recording = step == comm::Live_Step::After_Means && page->Record_Down() && page->Start_Down();
        });
        after.emplace(monitoring::Live_Pass_Turn + 1, [this](comm::Live_Step step) {
            if (step == comm::Live_Step::After_Means && recording && ++recorded == release_after &&
                page->Record_Down())
                page->Button_OSC_Record->click();
        });

        Fake_Identity id;
        id.Generation = Fake_Generation::List;
        id.Version = "4.50";
        id.Live_Length = uint8_t(Fake_Live_Length(450));
        id.Name = "Celvaro4";
        id.Config_Length = 128;
        id.Injector_Length = 4;
        fake = std::make_unique<Fake_Controller>(id);
        ASSERT_TRUE(fake->Ok());
        list = std::make_unique<Fake_List>(id);
        std::vector<Script_Step> steps;
        for (int k = 0; k < 40; ++k)
            for (int m = 0; m < Period; ++m) steps.push_back({Reply_State(m), 1});
        list->Play(std::move(steps));
        fake->Register(0x17, list->Protocol());
        fake->Start();

        link = std::make_unique<comm::Link>();
        comm::Install_List_Protocol(*link);
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
        const int before = list->Frames('#');
        ASSERT_TRUE(Wait_Until([&] { return list->Frames('#') >= before + 2; }, 8000)) << "no live polling";
    }
    void TearDown() override
    {
        before.reset();
        after.reset();
        link.reset();
        comm::Remove_List_Protocol();
        fake.reset();
        for (const QMetaObject::Connection& c : osc_turns)
            QObject::disconnect(c);
        page.reset();
        monitoring::Reset_OSC_Scope();
        shell::File_Chooser_Handler() = saved_chooser;
        shell::Ask_Yes_No_Cancel_Handler() = saved_prompt;
        shell::reset_message_state();
        comm::reset_link_bindings();
        comm::reset_block_state();
        comm::reset_list_state();
        calibration::reset_map_state();
        comm::reset_live_decoder();
        comm::reset_temperature_source();
        program::Wire_Program();
    }

    // Record (the chooser names drive.osc), then Start; Record goes up again after n recorded
    // replies, or when the recorder releases it. False when neither happened.
    bool Record_Replies(int n)
    {
        recorded = 0;
        release_after = n;
        page->Button_OSC_Record->click();
        if (!page->Record_Down())
            return false;
        const int answered = list->Frames('#');
        const uint64_t sent = link->Frames_Sent, accepted = link->Accepted_Replies;
        page->Button_OSC_StartStop->click();
        const bool done = Wait_Until([&] { return recorded > 0 && !page->Record_Down(); }, 60000);
        page->Button_OSC_StartStop->click();
        // Told with a failure: a retried exchange shows as more live answers than records.
        exchanges = "the fake answered " + std::to_string(list->Frames('#') - answered) +
                    " live requests; the link sent " + std::to_string(link->Frames_Sent - sent) +
                    " frames and accepted " + std::to_string(link->Accepted_Replies - accepted) +
                    " replies; " + std::to_string(recorded) + " recorded";
        return done;
    }
    // The file's records follow each other from one reply on, each as the fake sent it.
    void Expect_Consecutive_Replies(const std::string& bytes, size_t from_record, size_t count)
    {
        ASSERT_GE(bytes.size(), (from_record + count) * 16);
        const int first = Reply_Of(bytes.substr(from_record * 16, 16));
        ASSERT_GE(first, 0);
        ASSERT_LT(first, Period);
        for (size_t k = 0; k < count; ++k) {
            const int m = int((size_t(first) + k) % Period);
            ASSERT_EQ(bytes.substr((from_record + k) * 16, 16), Expected_Record(m))
                << "record " << from_record + k << " (" << exchanges << ")";
        }
    }
    std::string File() const { return dir.Exists("drive.osc") ? dir.Read("drive.osc") : std::string(); }

    Temp_Folder dir;
    std::unique_ptr<monitoring::TabSheet_Oscilloscope> page;
    std::vector<QMetaObject::Connection> osc_turns;
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<comm::Link> link;
    shell::File_Chooser saved_chooser;
    shell::Yes_No_Cancel_Prompt saved_prompt;
    shell::Yes_No_Cancel answer = shell::Yes_No_Cancel::Cancel;
    int questions = 0;
    std::string exchanges;
    int recorded = 0;
    int release_after = -1;
    // Whether the page records in this pass, seen before its turn; Record released after it.
    bool recording = false;
    std::optional<test_support::Live_Participant_Seam> before, after;
};

TEST_F(OSC_Record_E2E, A_Hundred_And_Fifty_Replies_Make_A_Hundred_And_Fifty_Samples)
{
    ASSERT_TRUE(Record_Replies(150));
    const std::string bytes = File();
    ASSERT_EQ(bytes.size(), 150u * 16);
    Expect_Consecutive_Replies(bytes, 0, 150);
    EXPECT_EQ(questions, 0);
    EXPECT_EQ(shell::Settings().OSC_File_Name, "drive.osc");
    EXPECT_EQ(shell::Settings().OSC_File_Path, dir.Root());
}

TEST_F(OSC_Record_E2E, An_Existing_File_Is_Replaced_Appended_To_Or_Left)
{
    const std::string old = Expected_Record(5) + Expected_Record(6) + Expected_Record(7);
    struct Case {
        shell::Yes_No_Cancel answer;
        size_t old_records;   // kept in front of the new ones
        size_t new_records;
    } cases[] = {
        {shell::Yes_No_Cancel::Yes, 0, 100},
        {shell::Yes_No_Cancel::No, 3, 100},
        {shell::Yes_No_Cancel::Cancel, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        dir.Write("drive.osc", old);
        answer = c.answer;
        questions = 0;
        if (c.answer == shell::Yes_No_Cancel::Cancel) {
            page->Button_OSC_Record->click();
            EXPECT_FALSE(page->Record_Down());
            page->Button_OSC_StartStop->click();
            const int from = list->Frames('#');
            ASSERT_TRUE(Wait_Until([&] { return list->Frames('#') >= from + 5; }, 10000));
            page->Button_OSC_StartStop->click();
        } else {
            ASSERT_TRUE(Record_Replies(int(c.new_records)));
        }
        EXPECT_EQ(questions, 1);
        const std::string bytes = File();
        ASSERT_EQ(bytes.size(), (c.old_records + c.new_records) * 16);
        EXPECT_EQ(bytes.substr(0, c.old_records * 16), old.substr(0, c.old_records * 16));
        if (c.new_records)
            Expect_Consecutive_Replies(bytes, c.old_records, c.new_records);
    }
}

TEST_F(OSC_Record_E2E, A_Full_File_Stops_The_Recording_And_Stays_As_It_Was)
{
    // A limit of 800 16-bit words: the 100 samples there fill the file.
    std::string old;
    for (int m = 0; m < 100; ++m) old += Expected_Record(m);
    dir.Write("drive.osc", old);
    page->OSC_Record.Max_Words = 800;
    answer = shell::Yes_No_Cancel::No;
    ASSERT_TRUE(Record_Replies(100000)) << "Record is released by the recorder";
    EXPECT_EQ(recorded, 100);
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text_Key);
    EXPECT_EQ(shell::message_state().Message_Text, "Text_Full_File");
    EXPECT_EQ(shell::Message_Look_Of({shell::Kind_Text_Key, "Text_Full_File", 0}).Text,
              "Too big oscilloscope file. Record is stoped");
    EXPECT_EQ(File(), old);
}

} // namespace
