// The Oscilloscope page's recording and replay, offscreen: Record with the chooser and the
// three-way question, the "rec" label and Record's enabling, the samples held when recording
// stops, the size limit and unwritable files; From file with good and bad files, the two slots,
// the track bars, "Both" and the value edits. The live values are set as a pass leaves them and
// the recording step is called as the pass calls it.
#include "core/File_Chooser.h"
#include "core/Message_Kind.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/Served_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

// n records laid out by hand: record i holds RPM first + i, gas time 100 + i, vaporizer -100 + i
// (tenths), the rest zero.
std::string Records_OSC_Record_Page(int n, int first)
{
    std::string s;
    for (int i = 0; i < n; ++i) {
        // The vaporizer value is negative at first, so it is built as a 16-bit two's complement
        // number: record 0 gives 65536 - 100 = 65436 = 0xFF9C, which reads back as -100. From
        // record 100 on the sum passes 65535 and the mask brings it back to 0, 1 and so on.
        const int rpm = first + i, gas = 100 + i, vap = (65536 - 100 + i) & 0xFFFF;
        // Each field takes two bytes, low byte first. The casts to char are required because a
        // braced list rejects narrowing from a non-constant int.
        const char r[16] = {char(rpm & 0xFF), char(rpm >> 8), char(gas & 0xFF), char(gas >> 8), 0, 0,
                            char(vap & 0xFF), char(vap >> 8), 0, 0, 0, 0, 0, 0, 0, 0};
        // The explicit length keeps the zero bytes. Built from the pointer alone, the string would
        // end at the first one.
        s += std::string(r, 16);
    }
    return s;
}

// Each test gets a new page on reset global state, with both dialogs replaced by lambdas that note
// what they were asked and return answer_path or answer. A test sets those two before the click
// that opens the dialog. Live samples then go straight to the page's recording step, and the
// results are read from files in the temporary folder.
class OSC_Record_Page : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settings, messages, scope, decoder and configuration live outside the fixture, so they
        // are reset before the page is built and can read them.
        shell::reset_state();
        shell::Reset_Settings();
        shell::reset_message_state();
        Reset_OSC_Scope();
        comm::reset_live_decoder();
        configuration::reset_state();
        configuration::state().Configuration.Lambda_Divisor = 5;
        shell::state().Start_Folder = dir.Root();
        shell::state().Settings_File_Name = "Drovan.ini";
        // This folder and name are what the chooser is expected to be opened with in the first
        // test.
        shell::Settings().OSC_File_Path = dir.Root();
        shell::Settings().OSC_File_Name = "first.osc";
        // The handlers are global and the replacements capture this fixture, so the old ones are
        // kept here and put back in TearDown before the fixture is destroyed.
        saved_chooser = shell::File_Chooser_Handler();
        saved_prompt = shell::Ask_Yes_No_Cancel_Handler();
        // An empty answer_path plays the part of a cancelled chooser.
        shell::File_Chooser_Handler() = [this](const shell::File_Choice& c) {
            choices.push_back(c);
            return answer_path;
        };
        // Only the question, the second argument, is kept for checking; the first is ignored.
        shell::Ask_Yes_No_Cancel_Handler() = [this](const std::string&, const std::string& q) {
            questions.push_back(q);
            return answer;
        };
        page = std::make_unique<TabSheet_Oscilloscope>();
        // A plain pointer is registered while the unique_ptr keeps ownership, so a test that
        // builds another page has to register that one too.
        program::Served().Oscilloscope = page.get();
        page->resize(775, 465);
        page->Init_Oscilloscope();
        // The locale is fixed so that the edits show a decimal comma, as in "1,15", whatever the
        // machine's own locale is.
        page->OSC_Number_Locale = QLocale(QLocale::German, QLocale::Germany);
    }
    void TearDown() override
    {
        // The page goes first: closing it during a recording still writes the samples it holds,
        // and it should do so with the test's handlers and settings in place. A message it leaves
        // behind is cleared just below.
        page.reset();
        shell::File_Chooser_Handler() = saved_chooser;
        shell::Ask_Yes_No_Cancel_Handler() = saved_prompt;
        shell::reset_message_state();
        Reset_OSC_Scope();
        shell::Reset_Settings();
    }

    // A click as the user makes it: the button toggles, then its handler runs.
    void Click(QPushButton* b) { b->click(); }
    // One live pass's recording step with sample i in the live values.
    void Live_Sample(int i)
    {
        // The decoder's values are written directly, without any link traffic, and the page then
        // receives them through live_values().
        comm::Live_Values& v = comm::live_decoder().Values;
        v.Live_RPM = 3000 + i;
        // Four fields change with i, so a lost, repeated or misplaced sample alters the file. The
        // other four stay constant.
        v.Osc_Gas_Time = i;
        v.Osc_Petrol_Time = 2 * i;
        v.Live_Temp_Vap = -400 + i;
        v.Live_Temp_Gas = 250;
        v.Live_Press_Diff = 95;
        v.Live_Lambda = 44;
        v.Live_Press_Coll = 35;
        page->Record_OSC_Sample(comm::live_values());
    }
    // Feeds samples first to first + n - 1. Calls can be chained: Live(0, 150) followed by
    // Live(150, 100) gives one unbroken run of 250 samples.
    void Live(int first, int n)
    {
        for (int i = first; i < first + n; ++i) Live_Sample(i);
    }
    // Sample i's record, worked out by hand.
    static std::string Live_Bytes(int first, int n)
    {
        std::string s;
        for (int i = first; i < first + n; ++i) {
            // For sample 0 the vaporizer is 65536 - 400 = 65136 = 0xFE70, stored as the bytes 70
            // FE.
            const int rpm = 3000 + i, vap = (65536 - 400 + i) & 0xFFFF;
            // The fixed bytes follow the file's order: gas temperature 250 (0xFA), differential
            // 95, lambda 44, then collector 35. This must match the values set in Live_Sample.
            const char r[16] = {char(rpm & 0xFF), char(rpm >> 8), char(i & 0xFF), char(i >> 8), char((2 * i) & 0xFF),
                                char((2 * i) >> 8), char(vap & 0xFF), char(vap >> 8), char(0xFA), 0, 95, 0, 44, 0, 35, 0};
            s += std::string(r, 16);
        }
        return s;
    }
    // Record pressed, a file chosen, Start pressed.
    void Arm_And_Start(const std::string& name)
    {
        // The path has to be set before Record is clicked, because that click opens the chooser.
        // If the file already exists, answer must be Yes or No as well, since the default Cancel
        // leaves Record up and Start alone records nothing.
        answer_path = dir.Path(name);
        Click(page->Button_OSC_Record);
        Click(page->Button_OSC_StartStop);
    }
    // A settings file that was not written gives an empty text, so the searches for keys in it
    // simply fail.
    std::string Settings_Text() const { return dir.Exists("Drovan.ini") ? dir.Read("Drovan.ini") : std::string(); }

    // Declared before the page and therefore destroyed after it, so the folder is still there if
    // the page writes its last samples while closing.
    Temp_Folder dir;
    std::unique_ptr<TabSheet_Oscilloscope> page;
    shell::File_Chooser saved_chooser;
    shell::Yes_No_Cancel_Prompt saved_prompt;
    // Both lists grow over the whole test. A test that counts per round clears them itself.
    std::vector<shell::File_Choice> choices;
    std::vector<std::string> questions;
    std::string answer_path;
    shell::Yes_No_Cancel answer = shell::Yes_No_Cancel::Cancel;
};

} // namespace

TEST_F(OSC_Record_Page, Record_Chooses_The_File_And_Writes_Its_Keys_At_Once)
{
    answer_path = dir.Path("drive 1.osc");
    Click(page->Button_OSC_Record);
    // This stops the test on a wrong count, because the next lines index the first element.
    ASSERT_EQ(choices.size(), 1u);
    EXPECT_TRUE(choices[0].Save);
    EXPECT_EQ(choices[0].Folder, dir.Root());
    EXPECT_EQ(choices[0].File_Name, "first.osc");
    EXPECT_EQ(choices[0].Filter, "oscilloscope files (*.osc)");
    EXPECT_EQ(choices[0].Default_Suffix, "osc");
    EXPECT_TRUE(page->Record_Down());
    EXPECT_TRUE(questions.empty()) << "a new file needs no question";
    EXPECT_EQ(page->Edit_OSC_FileName_1->text(), "drive 1");
    EXPECT_EQ(shell::Settings().OSC_File_Name, "drive 1.osc");
    // The settings are read from disk while the page is still open, which shows that choosing a
    // file saves them without waiting for the page to close.
    const std::string ini = Settings_Text();
    EXPECT_NE(ini.find("drive 1.osc"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Oscilloscope : File Name"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Oscilloscope : File Path (Directories)"), std::string::npos) << ini;

    // Cancelled: Record goes up again and nothing is written.
    Click(page->Button_OSC_Record);
    // The click above only released Record. The next one presses it again and opens the chooser,
    // which now returns an empty path.
    answer_path.clear();
    Click(page->Button_OSC_Record);
    EXPECT_FALSE(page->Record_Down());
    EXPECT_EQ(shell::Settings().OSC_File_Name, "drive 1.osc");
    // Choosing a file does not create it. Record went down and up again without Start, so there is
    // still nothing on disk.
    EXPECT_FALSE(dir.Exists("drive 1.osc"));
}

TEST_F(OSC_Record_Page, An_Existing_File_Is_Replaced_Appended_To_Or_Left)
{
    const std::string old = Records_OSC_Record_Page(3, 500);
    // before_block is the file once the question is answered, after_block the file after 100
    // samples. With No, the 3 old records (48 bytes) stay in front of the 1600 new bytes; with Yes
    // only the new ones are there.
    struct Case {
        shell::Yes_No_Cancel answer;
        bool record_down;
        std::string before_block, after_block;
    } cases[] = {
        {shell::Yes_No_Cancel::Yes, true, "", Live_Bytes(0, 100)},
        {shell::Yes_No_Cancel::No, true, old, old + Live_Bytes(0, 100)},
        {shell::Yes_No_Cancel::Cancel, false, old, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Exactly one question is expected per round, so those of the round before are dropped.
        // The file is rewritten for the same reason, as a recording has changed it.
        questions.clear();
        dir.Write("old.osc", old);
        answer = c.answer;
        answer_path = dir.Path("old.osc");
        Click(page->Button_OSC_Record);
        ASSERT_EQ(questions.size(), 1u);
        EXPECT_EQ(questions[0], "File Exist. (Yes - create new file, No - save in old file)");
        EXPECT_EQ(page->Record_Down(), c.record_down);
        // A missing file and an empty one count as the same here, so Yes may either delete the old
        // file or empty it.
        EXPECT_EQ(dir.Exists("old.osc") ? dir.Read("old.osc") : std::string(), c.before_block);
        Click(page->Button_OSC_StartStop);
        Live(0, 100);
        // In the Cancel round Start is down but Record is up, so the 100 samples must leave the
        // old file untouched.
        EXPECT_EQ(dir.Exists("old.osc") ? dir.Read("old.osc") : std::string(), c.after_block);
        Click(page->Button_OSC_StartStop);
        // A click toggles, so Record is only clicked if it is down. After Cancel it is already up,
        // and a click would open the chooser again.
        if (page->Record_Down()) Click(page->Button_OSC_Record);
    }
}

TEST_F(OSC_Record_Page, The_Rec_Label_And_Record_Follow_The_First_Block)
{
    Arm_And_Start("rec.osc");
    ASSERT_TRUE(page->Record_Down());
    ASSERT_TRUE(page->Start_Down());
    EXPECT_FALSE(page->Button_OSC_Record->isEnabled()) << "Record cannot stop a recording before its first block";
    // The page is never shown, so isVisible() would be false for every child. isVisibleTo asks
    // whether the label would be visible if the page were.
    EXPECT_TRUE(page->Label_OSC_Record->isVisibleTo(page.get()));
    EXPECT_EQ(page->Label_OSC_Record->palette().color(QPalette::Window), QColor(255, 0, 0));
    // One sample short of a block: everything is still held in memory, so there is no file yet and
    // Record stays locked.
    Live(0, 99);
    EXPECT_FALSE(page->Button_OSC_Record->isEnabled());
    EXPECT_FALSE(dir.Exists("rec.osc"));
    // The hundredth sample completes the block. It is written within this call, which also frees
    // Record, turns the label green and starts the timer that hides it.
    Live_Sample(99);
    EXPECT_TRUE(page->Button_OSC_Record->isEnabled());
    EXPECT_EQ(page->Label_OSC_Record->palette().color(QPalette::Window), QColor(0, 255, 0));
    EXPECT_TRUE(page->Timer_OSC_Record.isActive());
    EXPECT_EQ(page->Timer_OSC_Record.interval(), 2000);
    // The timer's handler is called directly instead of waiting two seconds. It has to stop the
    // timer as well as hide the label.
    page->Timer_OSC_RecordTimer();
    EXPECT_FALSE(page->Timer_OSC_Record.isActive());
    EXPECT_FALSE(page->Label_OSC_Record->isVisibleTo(page.get()));
    EXPECT_EQ(dir.Read("rec.osc"), Live_Bytes(0, 100));
}

TEST_F(OSC_Record_Page, Every_Way_Of_Stopping_Keeps_The_Last_Samples)
{
    struct Case {
        const char* how;
        std::function<void()> stop;
    } cases[] = {
        {"Record released", [this] { Click(page->Button_OSC_Record); }},
        {"Start released", [this] { Click(page->Button_OSC_StartStop); }},
        {"Clear", [this] { Click(page->Button_OSC_Clear); }},
        {"From file", [this] {
             answer_path = dir.Write("other.osc", Records_OSC_Record_Page(2, 1));
             Click(page->Button_OSC_FromFile);
         }},
        {"the page closing", [this] { page.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The case that closes the page leaves none behind, so a round that follows it has to
        // build and register a new one.
        if (!page) {
            page = std::make_unique<TabSheet_Oscilloscope>();
            program::Served().Oscilloscope = page.get();
            page->Init_Oscilloscope();
        }
        // With the file gone, the recording starts without a question. If it were still there, the
        // default answer Cancel would keep Record up.
        std::filesystem::remove(dir.Path("stop.osc"));
        Click(page->Button_OSC_Clear);  // after a file is shown, Clear gives Start and Record back
        Arm_And_Start("stop.osc");
        // The first 100 samples are written as a block and the other 50 are only held. Stopping
        // has to add those 50, giving 150 x 16 = 2400 bytes.
        Live(0, 150);
        c.stop();
        EXPECT_EQ(dir.Read("stop.osc"), Live_Bytes(0, 150));
        // With the page closed there is nothing left to feed and no button to release.
        if (!page) continue;
        // Noted before more samples are fed. If the recording goes on, the next 100 samples fill
        // another block and the file may grow, so the size check applies only to the stopped
        // cases.
        const bool still_recording = page->Record_Down() && page->Start_Down();  // Clear leaves both down
        Live(150, 100);
        if (!still_recording) {
            EXPECT_EQ(dir.Read("stop.osc").size(), 2400u) << "nothing more once stopped";
        }
        if (page->Start_Down()) Click(page->Button_OSC_StartStop);
        if (page->Record_Down()) Click(page->Button_OSC_Record);
    }
}

TEST_F(OSC_Record_Page, A_Full_File_Or_A_Failed_Block_Releases_Record)
{
    // The limit: a file of 800 16-bit words is full.
    dir.Write("full.osc", Records_OSC_Record_Page(100, 0));
    // 100 records are 1600 bytes or 800 words, so the file reaches the limit before anything is
    // recorded.
    page->OSC_Record.Max_Words = 800;
    // No keeps the old contents and with them the full file. Yes would begin with an empty one.
    answer = shell::Yes_No_Cancel::No;
    Arm_And_Start("full.osc");
    // The limit shows up only when a block is due, so it takes 100 samples to get the message and
    // release Record.
    Live(0, 100);
    EXPECT_FALSE(page->Record_Down());
    EXPECT_FALSE(page->Label_OSC_Record->isVisibleTo(page.get()));
    // The message is passed as a text key here, while the missing folder below gives a ready text
    // that contains the path.
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text_Key);
    EXPECT_EQ(shell::message_state().Message_Text, "Text_Full_File");
    EXPECT_EQ(dir.Read("full.osc"), Records_OSC_Record_Page(100, 0));
    // Start is still down, so these samples do reach the page. Two more blocks' worth must not
    // bring the recording back.
    Live(100, 200);
    EXPECT_EQ(dir.Read("full.osc"), Records_OSC_Record_Page(100, 0)) << "never written again";
    Click(page->Button_OSC_StartStop);

    // The folder goes away while recording: a message naming the file, the earlier block kept
    // nowhere else, Record up.
    shell::reset_message_state();
    // The limit of 800 words is still set, but the new file holds 0 words when its first block
    // arrives, so that block is accepted.
    std::filesystem::create_directories(dir.Path("gone"));
    Arm_And_Start("gone/r.osc");
    Live(0, 100);
    // The first block must be on disk before the folder is removed, or the next step would not
    // test a failure in the middle of a recording.
    ASSERT_EQ(dir.Read("gone/r.osc"), Live_Bytes(0, 100));
    std::filesystem::remove_all(dir.Path("gone"));
    Live(100, 100);
    EXPECT_FALSE(page->Record_Down());
    EXPECT_FALSE(page->Label_OSC_Record->isVisibleTo(page.get()));
    EXPECT_EQ(shell::message_state().Message_Kind, shell::Kind_Text);
    EXPECT_EQ(shell::message_state().Message_Text, dir.Path("gone/r.osc") + " folder does not exist");
}

TEST_F(OSC_Record_Page, From_File_With_Good_And_Bad_Files)
{
    // 3001 bytes are 187 whole records and 9 bytes over. The fixed seed gives the same bytes on
    // every run.
    std::string random(3001, '\0');
    std::mt19937 gen(7);
    for (char& c : random) c = char(gen() & 0xFF);
    // A folder with a file's name: the path exists but cannot be read as a recording.
    std::filesystem::create_directories(dir.Path("x.osc"));
    struct Case {
        std::string name, bytes;
        // If true, no file is written for the case: "x.osc" is the folder made above and
        // "missing.osc" does not exist at all.
        bool folder;
        int maximum;      // -1: not loaded
        // The sample at the position goes to the edits and the traces start one later. So 3
        // samples give 2 points and 100 give 99, while 187 would give 186 but are held to the
        // capacity plus one, 101.
        int points;       // points drawn at position 0 (grid 1000 ms: capacity 100)
        const char* rpm;  // the RPM edit
    } cases[] = {
        {"empty.osc", "", false, 0, 0, ""},
        {"short.osc", std::string(15, '\x11'), false, 0, 0, ""},
        {"odd.osc", Records_OSC_Record_Page(3, 700) + "\x01", false, 3, 2, "700"},
        {"hundred.osc", Records_OSC_Record_Page(100, 700) + std::string(8, '\x02'), false, 100, 99, "700"},
        {"random.osc", random, false, 187, 101, nullptr},
        {"x.osc", "", true, -1, 0, ""},
        {"missing.osc", "", true, -1, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A loaded file locks Start and Record, so each round first unloads the one before it.
        Click(page->Button_OSC_Clear);
        shell::reset_message_state();
        answer_path = c.folder ? dir.Path(c.name) : dir.Write(c.name, c.bytes);
        Click(page->Button_OSC_FromFile);
        if (c.maximum < 0) {
            EXPECT_FALSE(page->TrackBar_OSC_1->isEnabled());
            EXPECT_TRUE(page->Button_OSC_StartStop->isEnabled());
            EXPECT_EQ(shell::message_state().Message_Text, answer_path + " file not found");
            EXPECT_NE(shell::Settings().OSC_File_Name, c.name);
            continue;
        }
        EXPECT_TRUE(page->TrackBar_OSC_1->isEnabled());
        EXPECT_EQ(page->TrackBar_OSC_1->maximum(), c.maximum);
        EXPECT_EQ(page->TrackBar_OSC_1->value(), 0);
        EXPECT_FALSE(page->Button_OSC_StartStop->isEnabled());
        EXPECT_FALSE(page->Button_OSC_Record->isEnabled());
        // Point_Index is the index of the last point drawn, -1 if there is none, so adding one
        // gives the count.
        EXPECT_EQ(osc_scope().Point_Index + 1, c.points);
        if (c.rpm) {
            EXPECT_EQ(page->Channel_Edit[0]->text().toStdString(), c.rpm);
        }
        EXPECT_EQ(shell::Settings().OSC_File_Name, c.name);
        // The last position shows nothing, and no stale value.
        page->TrackBar_OSC_1->setValue(c.maximum);
        EXPECT_EQ(osc_scope().Point_Index, -1);
        for (QLineEdit* e : page->Channel_Edit) EXPECT_TRUE(e->text().isEmpty());
    }

    // Cancelled: the page as it was, Start enabled.
    Click(page->Button_OSC_Clear);
    answer_path.clear();
    Click(page->Button_OSC_FromFile);
    EXPECT_FALSE(page->TrackBar_OSC_1->isEnabled());
    EXPECT_TRUE(page->Button_OSC_StartStop->isEnabled());
}

TEST_F(OSC_Record_Page, A_File_Cut_Short_Or_Deleted_After_Loading)
{
    answer_path = dir.Write("cut.osc", Records_OSC_Record_Page(30, 1000));
    Click(page->Button_OSC_FromFile);
    page->TrackBar_OSC_1->setValue(3);
    EXPECT_EQ(page->Channel_Edit[0]->text(), "1003");
    // Five whole records remain, samples 0 to 4. The 3 bytes after them are not a sample.
    std::filesystem::resize_file(answer_path, 5 * 16 + 3);
    // Each move of the bar reads the file again, so the cut takes effect without loading it anew.
    // Sample 2 goes to the edits and samples 3 and 4 become points 0 and 1.
    page->TrackBar_OSC_1->setValue(2);
    EXPECT_EQ(page->Channel_Edit[0]->text(), "1002");
    EXPECT_EQ(osc_scope().Point_Index, 1) << "samples 3 and 4 are left";
    // The bar still allows this position, but the file now ends before it, so both edits and
    // traces have to be emptied.
    page->TrackBar_OSC_1->setValue(10);
    for (QLineEdit* e : page->Channel_Edit) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(osc_scope().Point_Index, -1);
    std::filesystem::remove(answer_path);
    page->TrackBar_OSC_1->setValue(1);
    for (QLineEdit* e : page->Channel_Edit) EXPECT_TRUE(e->text().isEmpty());
    EXPECT_EQ(osc_scope().Point_Index, -1);
    EXPECT_EQ(page->TrackBar_OSC_1->maximum(), 30) << "the track bar stays as loaded";
}

TEST_F(OSC_Record_Page, Two_Files_With_Both)
{
    // Slot 1: 30 samples from RPM 1000; slot 2: 20 samples from RPM 2000. Grid 100 ms: 11 points.
    shell::Settings().OSC_Step_Grid = 1;
    shell::Settings().OSC_View_RPM = 1;
    // The two settings changed above take effect on the page through this call.
    page->Apply_OSC_Settings();
    answer_path = dir.Write("one.osc", Records_OSC_Record_Page(30, 1000));
    Click(page->Button_OSC_FromFile);
    EXPECT_FALSE(page->CheckBox_OSC_File_Both->isEnabled()) << "one file loaded";
    // Clicking a name edit makes its slot the active one, and From file loads into the active
    // slot. Without this the second file would replace the first.
    page->Edit_OSC_FileName_2Click();
    answer_path = dir.Write("two.osc", Records_OSC_Record_Page(20, 2000));
    Click(page->Button_OSC_FromFile);
    EXPECT_EQ(page->Edit_OSC_FileName_1->text(), "one");
    EXPECT_EQ(page->Edit_OSC_FileName_2->text(), "two");
    EXPECT_TRUE(page->CheckBox_OSC_File_Both->isEnabled());
    EXPECT_TRUE(page->Label_OSC_File_Both->isEnabled());
    EXPECT_EQ(page->TrackBar_OSC_2->maximum(), 20);

    // A reference to the shared scope, so each check below sees the state after the latest action.
    const OSC_Scope& s = osc_scope();
    // y of an RPM point: 255 - trunc(rpm x 255 / 8000).
    auto rpm_y = [](int rpm) { return 255 - rpm * 255 / 8000; };
    // Moving a track bar also makes its slot active, so the order of these two moves leaves slot 2
    // active.
    page->TrackBar_OSC_1->setValue(5);
    EXPECT_EQ(s.OSC_Active_Slot, 1);
    page->TrackBar_OSC_2->setValue(15);
    EXPECT_EQ(s.OSC_Active_Slot, 2);
    // Slot 2 active: its sample 15 in the edits, its traces from 16; file 1 from 5. File 2 ends
    // after 4 points.
    EXPECT_EQ(page->Channel_Edit[0]->text(), "2015");
    EXPECT_EQ(page->Channel_Edit[1]->text(), "1,15");  // gas time 115 hundredths
    EXPECT_EQ(page->Channel_Edit[3]->text(), "-8,5");  // vaporizer -100 + 15 tenths
    EXPECT_EQ(s.Point_Index, 3);
    // RPM 2016 gives 2016 x 255 / 8000 = 64 in whole numbers, so y is 191.
    EXPECT_EQ(s.Trace(2, OSC_Channel_RPM).Points[0], rpm_y(2016));
    // The inactive file is drawn from its own position, without the shift by one: position 5 gives
    // RPM 1005.
    EXPECT_EQ(s.Trace(1, OSC_Channel_RPM).Points[0], rpm_y(1005));
    EXPECT_EQ(s.Trace(1, OSC_Channel_RPM).Points[3], rpm_y(1008));
    // Choosing slot 1 by its name edit: file 1 fills the edits and starts one later.
    page->Edit_OSC_FileName_1Click();
    EXPECT_EQ(s.OSC_Active_Slot, 1);
    EXPECT_EQ(page->Channel_Edit[0]->text(), "1005");
    EXPECT_EQ(s.Trace(1, OSC_Channel_RPM).Points[0], rpm_y(1006));
    EXPECT_EQ(s.Trace(2, OSC_Channel_RPM).Points[0], rpm_y(2015));
    // File 2 is now inactive and starts at its position 15, so samples 15 to 19 give 5 points, one
    // more than while it was active.
    EXPECT_EQ(s.Point_Index, 4);
    // Slot 1 is moved last and stays active. Both files now have more than 11 samples ahead, so
    // the grid and not a file's end limits the view.
    page->TrackBar_OSC_2->setValue(0);
    page->TrackBar_OSC_1->setValue(0);
    EXPECT_EQ(s.Point_Index, 10) << "eleven points a view";

    // With "Both", unticking a channel removes it from both sets.
    page->CheckBox_OSC_File_Both->setChecked(true);
    // click() toggles the box as a user would, so the channel has to be ticked beforehand for both
    // flags to end up false.
    page->Channel_Box[OSC_Channel_Gas]->click();
    EXPECT_FALSE(s.View_1[OSC_Channel_Gas]);
    EXPECT_FALSE(s.View_2[OSC_Channel_Gas]);
    // Clear unloads both.
    Click(page->Button_OSC_Clear);
    EXPECT_FALSE(page->TrackBar_OSC_1->isEnabled());
    EXPECT_FALSE(page->CheckBox_OSC_File_Both->isEnabled());
    EXPECT_EQ(s.Point_Index, -1);
}
