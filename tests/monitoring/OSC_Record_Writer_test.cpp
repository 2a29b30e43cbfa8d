// The recorder: blocks of 100 samples appended whole or not at all, the samples held when the
// recording stops, appending after a partial record, the size limit and files that cannot be
// written.
#include "core/Message_Kind.h"
#include "core/Show_Message.h"
#include "program/Program_State.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/OSC_Recorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>

using namespace monitoring;

namespace {

// Sample i as the recorder gets it, and its 16 bytes worked out by hand: RPM 2000 + i, gas time
// -i (two's complement), petrol 7, vaporizer -550, gas temperature 300, differential 95,
// lambda 44, collector 35.
OSC_Sample Sample(int i) { return Make_OSC_Sample(2000 + i, -i, 7, -550, 300, 95, 44, 35); }

std::string Sample_Bytes(int i)
{
    const int rpm = 2000 + i;
    // The mask matters for sample 0, where 65536 would not fit in 16 bits and has to become 0.
    // Sample 1 gives 65535, the bytes FF FF, which read back as -1.
    const int gas = (65536 - i) & 0xFFFF;
    // The constants are low byte first too: DA FD is 0xFDDA = 64986 = 65536 - 550, and 2C 01 is
    // 0x012C = 300.
    const char b[16] = {char(rpm & 0xFF), char(rpm >> 8), char(gas & 0xFF), char(gas >> 8), 7, 0,
                        char(0xDA), char(0xFD), char(0x2C), 1, 95, 0, 44, 0, 35, 0};
    return std::string(b, 16);
}

std::string Samples_Bytes(int first, int n)
{
    std::string s;
    for (int i = first; i < first + n; ++i) s += Sample_Bytes(i);
    return s;
}

// Drives the recorder alone, without the page. Its two signals are counted, the messages it shows
// are read from the shared message state, and the files are compared with bytes made by
// Sample_Bytes.
class OSC_Writer : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        shell::reset_message_state();
        // Signal and counter run in the same thread, so the count is already up to date when Add
        // returns and no event loop is needed.
        QObject::connect(&rec, &OSC_Recorder::Block_Ready, [this] { ++blocks_ready; });
        QObject::connect(&rec, &OSC_Recorder::Stopped, [this] { ++stopped; });
    }
    void TearDown() override { shell::reset_message_state(); }

    // The results of Add are dropped here. Tests that need the result of the hundredth sample feed
    // 99 this way and add the last one themselves.
    void Feed(int first, int n)
    {
        for (int i = first; i < first + n; ++i) rec.Add(Sample(i));
    }
    int Kind() const { return shell::message_state().Message_Kind; }
    std::string Text() const { return shell::message_state().Message_Text; }

    Temp_Folder dir;
    OSC_Recorder rec;
    int blocks_ready = 0;
    int stopped = 0;
};

} // namespace

TEST_F(OSC_Writer, Blocks_Of_A_Hundred_Then_The_Rest_When_Recording_Stops)
{
    rec.Start(dir.Path("r.osc"));
    // Start alone creates no file, and neither do 99 samples. The file appears with the first full
    // block.
    Feed(0, 99);
    EXPECT_FALSE(dir.Exists("r.osc")) << "nothing is written before the first block";
    EXPECT_EQ(blocks_ready, 0);
    Feed(99, 1);
    EXPECT_EQ(blocks_ready, 1);
    EXPECT_EQ(dir.Read("r.osc"), Samples_Bytes(0, 100));
    Feed(100, 50);
    // 1600 bytes are the first block only. The 50 samples after it are in memory, and Flush has to
    // write them.
    EXPECT_EQ(dir.Read("r.osc").size(), 1600u);
    EXPECT_EQ(rec.Buffered(), 50);

    // 150 samples: all 150 are in the file once recording stops.
    EXPECT_EQ(rec.Flush(), OSC_Write_Result::Written);
    EXPECT_EQ(dir.Read("r.osc"), Samples_Bytes(0, 150));
    EXPECT_EQ(rec.Buffered(), 0);
    EXPECT_EQ(rec.Flush(), OSC_Write_Result::Nothing) << "a second stop writes nothing again";
    EXPECT_EQ(dir.Read("r.osc").size(), 2400u);
    // Flushing on request does not count as stopping: the Stopped signal is for recordings that
    // the recorder ends itself, after a failure or at the limit.
    EXPECT_EQ(stopped, 0);
    EXPECT_EQ(Kind(), 0);

    // A new recording into the same file starts with an empty buffer and appends.
    rec.Start(dir.Path("r.osc"));
    // Numbers from 500 on set the second recording apart from the first, so samples left over from
    // the earlier one would show.
    Feed(500, 100);
    EXPECT_EQ(dir.Read("r.osc"), Samples_Bytes(0, 150) + Samples_Bytes(500, 100));
}

TEST_F(OSC_Writer, Appends_At_The_Last_Whole_Record)
{
    struct Case {
        // Lengths 0, 1, 8 and 15 cover no tail, the shortest, half a record and the longest that
        // is still not a whole one.
        std::string tail;   // bytes after 3 whole samples
    } cases[] = {{""}, {"\x01"}, {std::string(8, '\x02')}, {std::string(15, '\x03')}};
    for (const Case& c : cases) {
        const std::string old = Samples_Bytes(900, 3);
        // With 3 samples and 8 stray bytes the file is 56 bytes long. Writing has to begin at 48,
        // or each later record would be read 8 bytes out of step.
        dir.Write("a.osc", old + c.tail);
        rec.Start(dir.Path("a.osc"));
        Feed(0, 100);
        EXPECT_EQ(dir.Read("a.osc"), old + Samples_Bytes(0, 100)) << c.tail.size();
        dir.Write("b.osc", old + c.tail);
        rec.Start(dir.Path("b.osc"));
        // Five samples never fill a block, so this file is written by Flush. The rule for the tail
        // has to hold on that path as well as for whole blocks.
        Feed(0, 5);
        rec.Flush();
        EXPECT_EQ(dir.Read("b.osc"), old + Samples_Bytes(0, 5)) << c.tail.size();
    }
}

TEST_F(OSC_Writer, A_Full_File_Is_Never_Written_Again)
{
    // Written while the file holds fewer 16-bit words than the limit.
    struct Case {
        int existing_bytes;
        int64_t max_words;
        // Only the size before the write counts, so a block may carry the file past the limit:
        // 1600 bytes are 800 words, below 801, and the file grows to 3200 bytes.
        bool written;
    } cases[] = {
        {0, 800, true},
        {1584, 800, true},     // 792 words
        {1600, 800, false},    // 800 words
        {1607, 800, false},    // a partial record does not count below the limit
        {1600, 801, true},
        {3200, 800, false},
        {0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.existing_bytes) + " bytes, limit " + std::to_string(c.max_words));
        shell::reset_message_state();
        stopped = 0;
        // Whole samples first, then the remainder as filler: 1607 bytes are 100 samples and 7
        // bytes.
        const std::string old = Samples_Bytes(0, c.existing_bytes / 16) + std::string(size_t(c.existing_bytes % 16), 'z');
        const std::string path = dir.Write("full.osc", old);
        rec.Max_Words = c.max_words;
        rec.Start(path);
        Feed(300, 99);
        // The last sample of the block is added by hand because its result tells what became of
        // the whole block.
        const OSC_Write_Result r = rec.Add(Sample(399));
        if (c.written) {
            EXPECT_EQ(r, OSC_Write_Result::Written);
            // Dividing and multiplying by 16 drops a partial record from the expected size, as the
            // block is written over it.
            EXPECT_EQ(dir.Read("full.osc").size(), size_t(c.existing_bytes / 16 * 16 + 1600));
            EXPECT_EQ(stopped, 0);
            EXPECT_EQ(Kind(), 0);
        } else {
            EXPECT_EQ(r, OSC_Write_Result::Full);
            // A refused block leaves the file exactly as it was, with its partial record still in
            // place.
            EXPECT_EQ(dir.Read("full.osc"), old);
            EXPECT_EQ(stopped, 1);
            EXPECT_EQ(Kind(), shell::Kind_Text_Key);
            EXPECT_EQ(Text(), "Text_Full_File");
            // The refused samples are discarded, so a later Flush has nothing to write to the full
            // file.
            EXPECT_EQ(rec.Buffered(), 0);
        }
    }
}

TEST_F(OSC_Writer, A_File_That_Cannot_Be_Written_Stops_The_Recording_With_A_Message)
{
    std::filesystem::create_directories(dir.Path("x.osc"));
    std::filesystem::create_directories(dir.Path("ro"));
    struct Case {
        std::string path;
        std::string text;
        // This case relies on the folder refusing new files, which permissions cannot enforce for
        // every user.
        bool needs_permissions;
    } cases[] = {
        {dir.Path("no/such/folder/r.osc"), dir.Path("no/such/folder/r.osc") + " folder does not exist", false},
        {dir.Path("x.osc"), dir.Path("x.osc") + " file not found", false},
        {dir.Path("ro/r.osc"), dir.Path("ro/r.osc") + " file not found", true},
    };
    dir.Make_Read_Only("ro");
    for (const Case& c : cases) {
        if (c.needs_permissions && dir.Writable("ro")) continue;   // root writes anyway
        SCOPED_TRACE(c.path);
        shell::reset_message_state();
        stopped = 0;
        rec.Start(c.path);
        Feed(0, 100);
        EXPECT_EQ(stopped, 1);
        EXPECT_EQ(Kind(), shell::Kind_Text);
        // Only a missing folder gets its own text. A folder in the file's place and a folder that
        // refuses the file both give "file not found".
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(shell::message_state().Message_Color, 0x0000FFu);
        EXPECT_EQ(rec.Buffered(), 0);
    }
    dir.Make_Writable("ro");
    // The recorder must not create missing folders on its way to the file.
    EXPECT_FALSE(std::filesystem::exists(dir.Path("no")));
}

TEST_F(OSC_Writer, A_Short_Write_Is_Cut_Back_And_Earlier_Blocks_Stay)
{
    // The system lets the file grow to 1600 + 800 bytes: the second block is written halfway and
    // then refused, as on a full disk.
    const std::string path = dir.Path("d.osc");
    rec.Start(path);
    Feed(0, 100);
    ASSERT_EQ(dir.Read("d.osc").size(), 1600u);

    struct rlimit old {};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default this signal ends the process when a write goes past the limit. Ignored, it lets
    // the write fail with an error that the recorder can handle.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be set again
    // without special rights.
    small.rlim_cur = 2400;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Feed(100, 99);
    const OSC_Write_Result r = rec.Add(Sample(199));
    // The limit applies to the whole process, so it is lifted before any check can fail and write
    // output of its own.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(r, OSC_Write_Result::Failed);
    // 800 bytes of the second block, 50 whole samples, did fit, yet they are removed too: a block
    // is in the file completely or not at all.
    EXPECT_EQ(dir.Read("d.osc"), Samples_Bytes(0, 100));
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(Text(), path + " Disk is full");
}

TEST_F(OSC_Writer, An_Injected_Failure_Loses_Only_Its_Own_Block)
{
    int calls = 0;
    // The real function is kept so that the replacement can pass the other calls on to it.
    auto real = rec.Append;
    rec.Append = [&](const std::string& p, const void* b, size_t n, int64_t max) {
        // The second call reports a full disk without touching the file, so what is read
        // afterwards is the first block alone.
        if (++calls == 2) return platform::Append_Outcome{platform::Append_Result::Disk_Full, 28, 1600};
        return real(p, b, n, max);
    };
    rec.Start(dir.Path("i.osc"));
    Feed(0, 100);
    Feed(100, 100);
    EXPECT_EQ(stopped, 1);
    EXPECT_EQ(Text(), dir.Path("i.osc") + " Disk is full");
    EXPECT_EQ(dir.Read("i.osc"), Samples_Bytes(0, 100));
    // The failed block was dropped from the buffer, so stopping afterwards does not try to write
    // it.
    EXPECT_EQ(rec.Flush(), OSC_Write_Result::Nothing) << "the failed block is not written again";
}
