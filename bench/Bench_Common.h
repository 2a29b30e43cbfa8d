#pragma once
// What the benches share: CPU clocks read around a run, the program state reset before the link
// talks to a fake controller, percentiles, and the loop that times the program's work per live
// reply over a round of prepared reply frames.
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Block_Sequencer.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Fake_Engine.h"
#include "support/Temperature_Table.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <vector>

namespace bench {

inline double Seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// User and system CPU of the whole process, in seconds.
inline double Process_Cpu()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return Seconds(r.ru_utime) + Seconds(r.ru_stime);
}

// CPU of the calling thread (the user-interface thread), in seconds.
inline double Thread_Cpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline long Context_Switches()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_nvcsw + r.ru_nivcsw;
}

// Fresh link, shell and configuration state for a run against a fake controller: no car file,
// no data saving, and the fake's temperature table (code i reads i - 400 tenths of a degree).
inline void Reset_For_Fake_Controller(int reply_delay_ms)
{
    comm::reset_state();
    comm::reset_link_bindings();
    comm::reset_block_state();
    comm::reset_list_state();
    comm::reset_live_decoder();
    shell::reset_state();
    shell::Reset_Settings();
    shell::Settings().Reply_Delay = reply_delay_ms;
    shell::Settings().Save_Load_Data = 0;
    shell::Settings().CFG_File_Name = "";
    configuration::reset_state();
    configuration::Init_Configuration();
    test_support::Use_Linear_Temperature_Table(1);
}

// The value at fraction p of the sorted values (nearest rank): 0.5 the median, 0.95 the 95th
// percentile; 0 when nothing was timed.
inline double Percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0.0;
    std::sort(v.begin(), v.end());
    const size_t i = std::min(v.size() - 1, size_t(std::ceil(p * double(v.size()))) - 1);
    return v[i];
}

// Live replies of the newer generation as the receive buffer holds them (header 0x17, command
// '#', then the live block), one for each engine state state_of(0 .. count - 1).
// A running 8-cylinder engine on gas whose values move from reply to reply, so the pages have
// something new to write at each one.
inline test_support::Engine_State Moving_Gas_Engine(int i)
{
    test_support::Engine_State s = test_support::Idle_Engine(800 + (i % 7) * 50, 8);
    s.Work = test_support::Work_Gas;
    s.Injectors_On = 0xFF;
    for (int k = 0; k < 8; ++k) {
        s.Petrol[size_t(k)] = uint16_t(2400 + 13 * ((i + k) % 11));
        s.Gas[size_t(k)] = uint16_t(4300 + 17 * ((i + 3 * k) % 13));
    }
    s.Lambda = uint16_t(200 + (i * 37) % 600);
    return s;
}

inline std::vector<std::vector<uint8_t>> Live_Reply_Frames(int count,
                                                           const std::function<test_support::Engine_State(int)>& state_of,
                                                           int firmware, size_t live_length, size_t buffer_size)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < count; ++i) {
        const test_support::Bytes block = test_support::Fake_Live_Block(state_of(i), firmware, live_length);
        std::vector<uint8_t> frame(buffer_size, 0);
        frame[0] = 0x17;
        frame[1] = '#';
        std::copy(block.begin(), block.end(), frame.begin() + 2);
        frames.push_back(frame);
    }
    return frames;
}

// Runs warm + count steps: step(i, timed) does step i's work and keeps its times when timed (the
// first `warm` steps only warm the caches up).
inline void Time_Steps(int count, int warm, const std::function<void(int i, bool timed)>& step)
{
    for (int i = 0; i < count + warm; ++i)
        step(i, i >= warm);
}

// Time_Steps over the frames in turn: reply(frame, i, timed) does one reply's work.
inline void Time_Replies(const std::vector<std::vector<uint8_t>>& frames, int replies, int warm,
                         const std::function<void(const std::vector<uint8_t>& frame, int i, bool timed)>& reply)
{
    Time_Steps(replies, warm, [&](int i, bool timed) { reply(frames[size_t(i) % frames.size()], i, timed); });
}

} // namespace bench
