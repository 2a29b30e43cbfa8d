#pragma once
// What the link benches share: CPU clocks read around a run, and the program state reset before
// the link talks to a fake controller.
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Block_Sequencer.h"
#include "link/Link_Hooks.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Temperature_Table.h"

#include <ctime>
#include <sys/resource.h>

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
    comm::reset_hooks();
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

} // namespace bench
