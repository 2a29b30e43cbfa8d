// The event thread of a serial device sleeps while the rest of a reply crosses the line. What the
// owner does meanwhile, or the line falling silent, must end that sleep: these cases set a byte
// time of a second, so a sleep that ran its course would hold the reply for most of a minute.
#include "platform/Serial_Device.h"
#include "platform/Serial_Reader.h"
#include "support/Pty_Pair.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace {

struct Reader_Rig {
    test_support::Pty_Pair pty;
    platform::Serial_Device device;
    std::unique_ptr<platform::Serial_Reader> reader;
    std::mutex mutex;
    std::condition_variable woken;
    int wakes = 0;

    Reader_Rig(std::size_t wanted, int gap_ms)
    {
        int error = 0;
        if (!pty.Ok() || !device.Open(pty.Slave_Path(), &error) ||
            !device.Apply_Line_Settings(platform::Serial_Line_Settings{}, &error))
            return;
        reader = std::make_unique<platform::Serial_Reader>(device.Fd(), 1024, [this] {
            std::lock_guard<std::mutex> lock(mutex);
            ++wakes;
            woken.notify_all();
        });
        reader->Set_Byte_Time(std::chrono::seconds(1));
        reader->Set_Gap(gap_ms);
        reader->Set_Wanted(wanted);
    }
    void Send(const std::vector<std::uint8_t>& bytes)
    {
        ASSERT_EQ(::write(pty.Master(), bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    // Waits until the thread has taken the first bytes of a reply (they are queued with the reply's
    // state); the bound only keeps a failing case from hanging.
    bool Taken(std::size_t n) { return reader->Wait_For(n, 600000, 10000) >= n; }
    // Waits for the owner's n-th wake-up; the bound only keeps a failing case from hanging.
    bool Woken(int n)
    {
        std::unique_lock<std::mutex> lock(mutex);
        return woken.wait_for(lock, std::chrono::seconds(10), [&] { return wakes >= n; });
    }
};

struct Rest_Case {
    const char* Name;
    int Gap_Ms;
    // After the thread took the first byte: what the owner does, and what the line sends then.
    std::function<void(Reader_Rig&)> Then;
    std::size_t Waiting;  // bytes waiting at the end
    bool Over;  // the owner is woken: the reply is over (else a new one is under way)
};

class Serial_Reader_Rest : public ::testing::TestWithParam<Rest_Case> {};

TEST_P(Serial_Reader_Rest, Ends_When_The_Reply_Is_Over_And_Not_When_The_Line_Would_Have_Carried_It)
{
    const Rest_Case& c = GetParam();
    Reader_Rig rig(50, c.Gap_Ms);
    ASSERT_TRUE(rig.reader);
    rig.Send({0x35});
    ASSERT_TRUE(rig.Taken(1));
    c.Then(rig);
    if (c.Over)
        ASSERT_TRUE(rig.Woken(1)) << "the reply's end did not reach the owner";
    else
        ASSERT_TRUE(rig.Taken(c.Waiting)) << "the thread slept on past what the owner did";
    EXPECT_EQ(rig.reader->Available(), c.Waiting);
    if (!c.Over) {
        EXPECT_TRUE(rig.reader->Take_Reply_Begun()) << "the new reply is there to be heard of";
        EXPECT_FALSE(rig.reader->Take_Reply_Begun()) << "once";
        std::lock_guard<std::mutex> lock(rig.mutex);
        EXPECT_EQ(rig.wakes, 0) << "a reply under way woke the owner";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Serial_Reader_Rest,
    ::testing::Values(
        // 49 bytes still due, the line silent: over after the gap of 50 ms.
        Rest_Case{"Silent_Line_Ends_It_After_The_Gap", 50, [](Reader_Rig&) {}, 1, true},
        // The owner now wants 4 bytes and the other 3 come at once: whole at 4.
        Rest_Case{"Fewer_Wanted_Ends_It_At_The_New_Count", 600000,
                  [](Reader_Rig& r) {
                      r.reader->Set_Wanted(4);
                      r.Send({0x21, 0x22, 0x23});
                  },
                  4, true},
        // The owner cleared the queue: the next byte begins a reply of its own and is taken at once.
        Rest_Case{"Cleared_Queue_Takes_The_Next_Byte_As_A_New_Reply", 600000,
                  [](Reader_Rig& r) {
                      r.reader->Clear();
                      r.Send({0x36});
                  },
                  1, false}),
    [](const ::testing::TestParamInfo<Rest_Case>& info) { return std::string(info.param.Name); });

} // namespace
