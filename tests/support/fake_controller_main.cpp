// The fake controller on its own: opens a pseudo-terminal, prints the path of its slave side
// (the program's port name) and answers until interrupted (SIGINT or SIGTERM), with the lengths
// and layouts of the firmware version it plays (--version; 2.30 on the older generation, 4.50
// with --list). --delay-ms holds each answer back that long, as a slow controller or bridge
// would; --rpm sets the engine speed the live data reports.
// --idle runs an engine: on petrol for --petrol-replies live replies (30), then the controller
// changes over to gas by itself; --gas runs it on gas from the start. Its petrol computer keeps
// the mixture in closed loop, so on gas the petrol time answers the map (the engine wants 150 us
// more gas than the map gives, everywhere) and each cylinder's gas time is the map's times its
// injector factor. --drive adds an engine-speed ramp that repeats (idle, up to 4500 rpm and back).
// --preheat N or --idle-point N run the plain idle script instead: N automat replies of
// preheating pulses, or the idle at map point N. --cylinders sets the count in the configuration
// (above 4 needs a version from 4.00); --live-length overrides the announced live block.
// SIGUSR1 makes it print "replies <frames answered> <live replies>" (a bench counts with it).
// SIGUSR2 makes it print each exchange since the last such print, one a line, "exchange <command>
// <request bytes> <reply bytes> <request in, us> <reply done, us>" (steady clock), then "exchanges
// <count>": a bench times the program's turn between a reply and the next request with it.
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

namespace {
volatile std::sig_atomic_t Stop_Requested = 0;
volatile std::sig_atomic_t Count_Requested = 0;
volatile std::sig_atomic_t Timing_Requested = 0;
void On_Signal(int) { Stop_Requested = 1; }
void On_Count(int) { Count_Requested = 1; }
void On_Timing(int) { Timing_Requested = 1; }

long long Micros(test_support::Fake_Clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(t.time_since_epoch()).count();
}
} // namespace

namespace {

// The engine of --idle and --gas on this map: the true relation lies 150 us of gas above each of
// the map's points, so an auto-calibration has a shortage to find.
test_support::Simulated_Engine Engine_On(const test_support::Fake_Map& map, int rpm, int petrol_replies, bool drive)
{
    test_support::Simulated_Engine e;
    e.True_Gas.clear();
    for (const auto& p : map)
        e.True_Gas.push_back({p.Petrol & 0x7FFF, p.Gas + 150});
    e.Idle_Rpm = rpm;
    e.Need_Us = 3000;
    e.Need_Per_1000_Rpm_Us = 1500;
    e.Gas_After_Replies = petrol_replies;
    e.Lambda_Swing = true;
    e.Wobble_Us = 10;
    e.Sensors = test_support::Idle_Engine(rpm, 4);
    if (drive) {
        e.Speed = {{20, rpm}};
        for (int s = 1500; s <= 4500; s += 250)
            e.Speed.push_back({1, s});
        e.Speed.push_back({20, 4500});
        for (int s = 4250; s > rpm; s -= 250)
            e.Speed.push_back({1, s});
        e.Repeat_Speed = true;
    }
    return e;
}

} // namespace

int main(int argc, char** argv)
{
    test_support::Fake_Identity id;
    bool version_given = false;
    int delay_ms = 0;
    int rpm = -1;
    bool idle = false;
    test_support::Idle_Settings idle_settings;
    int cylinders = 0;
    int live_length = 0;
    bool drive = false;
    bool script = false;  // --preheat or --idle-point: the plain idle script
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--list") == 0)
            id.Generation = test_support::Fake_Generation::List;
        else if (std::strcmp(argv[i], "--version") == 0 && i + 1 < argc) {
            id.Version = argv[++i];
            version_given = true;
        } else if (std::strcmp(argv[i], "--name") == 0 && i + 1 < argc)
            id.Name = argv[++i];
        else if (std::strcmp(argv[i], "--delay-ms") == 0 && i + 1 < argc)
            delay_ms = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--rpm") == 0 && i + 1 < argc)
            rpm = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--idle") == 0)
            idle = true;
        else if (std::strcmp(argv[i], "--gas") == 0) {
            idle = true;
            idle_settings.Petrol_Replies = 0;
        } else if (std::strcmp(argv[i], "--petrol-replies") == 0 && i + 1 < argc)
            idle_settings.Petrol_Replies = std::max(std::atoi(argv[++i]), 0);
        else if (std::strcmp(argv[i], "--preheat") == 0 && i + 1 < argc) {
            idle_settings.Preheat_Replies = std::max(std::atoi(argv[++i]), 0);
            script = true;
        } else if (std::strcmp(argv[i], "--idle-point") == 0 && i + 1 < argc) {
            idle_settings.Idle_Point = std::atoi(argv[++i]);
            script = true;
        } else if (std::strcmp(argv[i], "--drive") == 0)
            drive = true;
        else if (std::strcmp(argv[i], "--cylinders") == 0 && i + 1 < argc)
            cylinders = std::clamp(std::atoi(argv[++i]), 1, 8);
        else if (std::strcmp(argv[i], "--live-length") == 0 && i + 1 < argc)
            live_length = std::clamp(std::atoi(argv[++i]), 1, 255);
        else {
            std::fprintf(stderr,
                         "usage: %s [--list] [--version X.YY] [--name NAME] [--delay-ms MS] [--rpm RPM]\n"
                         "          [--idle | --gas] [--petrol-replies N] [--drive] [--preheat N] [--idle-point N] [--cylinders N]\n"
                         "          [--live-length N]\n",
                         argv[0]);
            return 2;
        }
    }
    if (id.Generation == test_support::Fake_Generation::List) {
        const std::string name = id.Name == "Kelvor" ? "Celvaro4" : id.Name;
        id = test_support::Fake_List::Identity_Of(version_given ? id.Version : "4.50", name);
    } else {
        id = test_support::Fake_Block::Identity_Of(id.Version, id.Name);
    }
    if (live_length > 0)
        id.Live_Length = uint8_t(live_length);
    std::signal(SIGINT, On_Signal);
    std::signal(SIGTERM, On_Signal);
    std::signal(SIGUSR1, On_Count);
    std::signal(SIGUSR2, On_Timing);
    test_support::Fake_Controller controller(id);
    if (!controller.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    // The whole conversation of the generation: configuration, map, live data.
    test_support::Fake_Block block(id);
    test_support::Fake_List list(id);
    if (rpm >= 0) {
        block.Set_Engine_Speed(rpm);
        list.Set_Engine_Speed(rpm);
        if (rpm > 0)
            idle_settings.Rpm = rpm;
    }
    if (cylinders > 0) {
        block.Set_Letter('F', block.Letter('F')[0], uint8_t(cylinders));
        list.Set_Letter('F', list.Letter('F')[0], uint8_t(cylinders));
    }
    if (idle && script) {
        // A running engine's petrol times are never quite still.
        idle_settings.Petrol_Wobble_Us = 10;
        block.Start_Idle_Run(idle_settings);
        // The newer generation's map flags no point of its own: idle at point 2 unless told.
        test_support::Idle_Settings list_settings = idle_settings;
        if (list_settings.Idle_Point == 0)
            list_settings.Idle_Point = 2;
        list.Start_Idle_Run(list_settings);
    } else if (idle) {
        block.Start_Simulation(Engine_On(block.Map, idle_settings.Rpm, idle_settings.Petrol_Replies, drive));
        list.Start_Simulation(Engine_On(list.Map(), idle_settings.Rpm, idle_settings.Petrol_Replies, drive));
    }
    if (id.Generation == test_support::Fake_Generation::List)
        controller.Register(0x17, list.Protocol());
    else
        controller.Register(0x35, block.Protocol());
    controller.Set_Processing_Delay(std::chrono::milliseconds(std::max(delay_ms, 0)));
    controller.Start();
    std::printf("%s\n", controller.Port_Path().c_str());
    std::fflush(stdout);
    const bool on_list = id.Generation == test_support::Fake_Generation::List;
    size_t timed = 0;
    while (!Stop_Requested) {
        // The signal cuts the sleep short: the count is printed at once.
        ::usleep(100000);
        if (Count_Requested) {
            Count_Requested = 0;
            const size_t live = controller.With_Lock([&] { return on_list ? size_t(list.Frames('#')) : size_t(block.Live_Replies); });
            std::printf("replies %zu %zu\n", controller.Exchange_Count(), live);
            std::fflush(stdout);
        }
        if (Timing_Requested) {
            Timing_Requested = 0;
            const std::vector<test_support::Fake_Exchange> ex = controller.Exchanges();
            size_t n = 0;
            // The last one may still be under way: it waits for the next print.
            for (; timed + 1 < ex.size(); ++timed, ++n) {
                const test_support::Fake_Exchange& e = ex[timed];
                std::printf("exchange %d %zu %zu %lld %lld\n", e.Request.size() > 1 ? int(e.Request[1]) : -1,
                            e.Request.size(), e.Reply.size(), Micros(e.Received), Micros(e.Reply_Done));
            }
            std::printf("exchanges %zu\n", n);
            std::fflush(stdout);
        }
    }
    controller.Stop();
    std::printf("%zu frames answered\n", controller.Exchange_Count());
    return 0;
}
