// Bad wave files through the program's own player (Qt Multimedia where the build has it), on a
// machine without speakers: nothing plays, nothing is shown, the queue keeps its slots and goes on;
// the sound window offers Play only for a file that is there.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "platform/Wave_Player.h"
#include "program/Program_State.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/TForm_Sound.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

// A RIFF wave header by hand: format tag, channels, rate, bits, then a data chunk of data_size
// bytes announced (only the bytes given are written).
std::string Wave_Header(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, uint32_t data_size)
{
    auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
    auto le32 = [](uint32_t v) {
        return std::string{char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
    };
    const uint16_t align = uint16_t(channels * bits / 8);
    return "RIFF" + le32(36 + data_size) + "WAVE" + "fmt " + le32(16) + le16(format) + le16(channels) + le32(rate) +
           le32(rate * align) + le16(align) + le16(bits) + "data" + le32(data_size);
}

class Sound_Window_Wave_Files : public ::testing::Test {
protected:
    Temp_Folder dir;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::state().Start_Folder = dir.Root();
        shell::Settings().Language = "English";
        shell::Settings().Sound_ON = 1;
        // The program's player, not a recording one.
        platform::Set_Wave_Player(nullptr);
    }
    void TearDown() override
    {
        platform::wave_player().Stop();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        program::Reset_Program_State();
    }
    static std::vector<int> Queue() { return {Sound_Queue().begin(), Sound_Queue().end()}; }
    static void Let_The_Player_Work()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    static int Visible_Windows()
    {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += w->isVisible() ? 1 : 0;
        return n;
    }
};

struct Bad_File {
    const char* name;
    std::string bytes;  // empty with make == false: the file is not there
    bool make;
};

std::vector<Bad_File> Bad_Files()
{
    // 8000 Hz mono 8-bit PCM announcing 8000 bytes of which only 4 follow.
    const std::string truncated = Wave_Header(1, 1, 8000, 8, 8000) + std::string("\x80\x80\x80\x80", 4);
    // Format 0x55 (compressed) with a little data.
    const std::string not_pcm = Wave_Header(0x55, 1, 8000, 0, 4) + std::string(4, '\0');
    // A sound that is fine: with no audio device it plays nothing either.
    const std::string good = Wave_Header(1, 1, 8000, 8, 800) + std::string(800, '\x80');
    return {
        {"Missing.wav", "", false},
        {"Good.wav", good, true},
        {"Empty.wav", "", true},
        {"Truncated.wav", truncated, true},
        {"Header_Only.wav", truncated.substr(0, 20), true},
        {"Not_Pcm.wav", not_pcm, true},
        {"Text.wav", "this is not a wave file\r\n", true},
    };
}

// Which files the player hands to the decoder: whole files of plain or floating samples only.
TEST_F(Sound_Window_Wave_Files, Only_Whole_Wave_Files_Reach_The_Decoder)
{
    // The 44-byte header of 8000 Hz mono 8-bit PCM with 4 bytes of sound, byte by byte.
    const std::string pcm4("RIFF\x28\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x40\x1f\0\0\x40\x1f\0\0\x01\0\x08\0"
                           "data\x04\0\0\0\x80\x81\x82\x83",
                           48);
    ASSERT_EQ(pcm4, Wave_Header(1, 1, 8000, 8, 4) + "\x80\x81\x82\x83");
    const std::string list_chunk("LIST\x03\0\0\0abc\0", 12);  // odd length, padded
    const std::string fmt_part = pcm4.substr(12, 24);
    const std::string data_part = pcm4.substr(36);
    const struct {
        const char* name;
        std::string bytes;
        bool playable;
    } rows[] = {
        {"whole", pcm4, true},
        {"float samples", Wave_Header(3, 1, 8000, 32, 4) + std::string(4, '\0'), true},
        {"extensible", Wave_Header(0xFFFE, 2, 44100, 16, 4) + std::string(4, '\0'), true},
        {"a padded chunk before the data", pcm4.substr(0, 12) + fmt_part + list_chunk + data_part, true},
        {"bytes after the data", pcm4 + "junk", true},
        {"data one byte short", pcm4.substr(0, 47), false},
        {"header only", pcm4.substr(0, 44), false},
        {"cut inside the format", pcm4.substr(0, 30), false},
        {"compressed", Wave_Header(0x55, 1, 8000, 0, 4) + std::string(4, '\0'), false},
        {"no channels", Wave_Header(1, 0, 8000, 8, 4) + std::string(4, '\0'), false},
        {"data before the format", pcm4.substr(0, 12) + data_part + fmt_part, false},
        {"empty data", Wave_Header(1, 1, 8000, 8, 0), false},
        {"not a wave", "RIFF\x04\0\0\0AVI ", false},
        {"text", "this is not a wave file\r\n", false},
        {"empty", "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string path = dir.Write("Sound/Case.wav", r.bytes);
        EXPECT_EQ(platform::Playable_Wave_File(path), r.playable);
    }
    EXPECT_FALSE(platform::Playable_Wave_File(dir.Path("Sound/Missing.wav")));
    EXPECT_FALSE(platform::Playable_Wave_File(dir.Path("Sound")));
}

TEST_F(Sound_Window_Wave_Files, Queue_Goes_On_Through_Bad_Files_Without_A_Word)
{
    const std::vector<Bad_File> files = Bad_Files();
    std::vector<int> events;
    for (size_t i = 0; i < files.size(); ++i) {
        const int n = 16 + int(i);
        if (files[i].make)
            dir.Write("Sound/" + std::string(files[i].name), files[i].bytes);
        Sound_Event_Table()[size_t(n)].Path = dir.Path("Sound/" + std::string(files[i].name));
        events.push_back(n);
    }
    // An unreadable file as well, where permissions hold.
    const std::string locked = dir.Write("Sound/Locked.wav", Wave_Header(1, 1, 8000, 8, 4) + "abcd");
    dir.Chmod(locked, 0);
    if (!dir.Readable(locked)) {
        Sound_Event_Table()[13].Path = locked;
        events.push_back(13);
    }

    const int windows_before = Visible_Windows();
    comm::state().Link_Up_Flag = 1;
    for (int n : events)
        Sound_Event(n);
    EXPECT_EQ(Queue(), events);
    // The head plays at once and holds its slot.
    EXPECT_TRUE(Timer_Sound_Running());
    for (size_t played = 0; played < events.size(); ++played) {
        SCOPED_TRACE(played);
        Let_The_Player_Work();
        EXPECT_EQ(Queue(), std::vector<int>(events.begin() + long(played), events.end()));
        Timer_Sound_Handler();
        EXPECT_EQ(Timer_Sound_Running(), played + 1 < events.size());
    }
    Let_The_Player_Work();
    EXPECT_TRUE(Queue().empty());
    EXPECT_EQ(Visible_Windows(), windows_before);
    dir.Chmod(locked, 0644);
}

TEST_F(Sound_Window_Wave_Files, Window_Offers_Play_Only_For_A_File_That_Is_There)
{
    const std::vector<Bad_File> files = Bad_Files();
    for (size_t i = 0; i < files.size(); ++i) {
        if (files[i].make)
            dir.Write("Sound/" + std::string(files[i].name), files[i].bytes);
        Sound_Event_Table()[16 + i].Path = dir.Path("Sound/" + std::string(files[i].name));
    }
    TForm_Sound window;
    window.show();
    const int windows_before = Visible_Windows();
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        const int n = 16 + int(i);
        window.Select_Sound_Event(n);
        EXPECT_EQ(window.ComboBox_Sound->currentText().toStdString(), files[i].name);
        EXPECT_EQ(window.Button_Sound_Play->isEnabled(), files[i].make);
        EXPECT_EQ(window.Button_Sound_Stop->isEnabled(), files[i].make);
        if (files[i].make) {
            window.Button_Sound_Play->click();
            Let_The_Player_Work();
            window.Button_Sound_Stop->click();
        }
    }
    Let_The_Player_Work();
    EXPECT_EQ(Visible_Windows(), windows_before);
    // Nothing in the table changed by trying.
    EXPECT_EQ(Sound_Event_Table()[16].Path, dir.Path("Sound/Missing.wav"));
}

} // namespace
