// The fake controller on its own: opens a pseudo-terminal, prints the path of its slave side
// (the program's port name) and answers until interrupted (SIGINT or SIGTERM). --delay-ms holds
// each answer back that long, as a slow controller or bridge would; --rpm sets the engine speed the
// live data reports. --idle runs the engine at idle on petrol for --petrol-replies live replies
// (30), then on gas, with the gas times of the fake's map at the idle point (--idle-point, else
// the one the map flags), through --preheat N automat replies of preheating pulses when given;
// --gas runs it on gas from the start. --cylinders sets the count in the
// configuration (above 4 needs a version from 4.00); --live-length the announced live block
// (with --idle or --gas the whole layout of the version by default).
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t Stop_Requested = 0;
void On_Signal(int) { Stop_Requested = 1; }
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
        else if (std::strcmp(argv[i], "--preheat") == 0 && i + 1 < argc)
            idle_settings.Preheat_Replies = std::max(std::atoi(argv[++i]), 0);
        else if (std::strcmp(argv[i], "--idle-point") == 0 && i + 1 < argc)
            idle_settings.Idle_Point = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--cylinders") == 0 && i + 1 < argc)
            cylinders = std::clamp(std::atoi(argv[++i]), 1, 8);
        else if (std::strcmp(argv[i], "--live-length") == 0 && i + 1 < argc)
            live_length = std::clamp(std::atoi(argv[++i]), 1, 255);
        else {
            std::fprintf(stderr,
                         "usage: %s [--list] [--version X.YY] [--name NAME] [--delay-ms MS] [--rpm RPM]\n"
                         "          [--idle | --gas] [--petrol-replies N] [--preheat N] [--idle-point N] [--cylinders N] [--live-length N]\n",
                         argv[0]);
            return 2;
        }
    }
    if (id.Generation == test_support::Fake_Generation::List) {
        // The newer generation's defaults: a version whose configuration order the fake knows.
        if (!version_given)
            id.Version = "4.50";
        if (id.Name == "Kelvor")
            id.Name = "Celvaro4";
        id.Config_Length = id.Version >= "4" ? 128 : 112;
        id.Injector_Length = 4;
    }
    if (live_length > 0)
        id.Live_Length = uint8_t(live_length);
    else if (idle) {
        const auto dot = id.Version.find('.');
        const int version = std::atoi(id.Version.c_str()) * 100 + (dot == std::string::npos ? 0 : std::atoi(id.Version.c_str() + dot + 1));
        id.Live_Length = uint8_t(test_support::Fake_Live_Length(version));
    }
    std::signal(SIGINT, On_Signal);
    std::signal(SIGTERM, On_Signal);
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
    if (idle) {
        block.Start_Idle_Run(idle_settings);
        // The newer generation's map flags no point of its own: idle at point 2 unless told.
        test_support::Idle_Settings list_settings = idle_settings;
        if (list_settings.Idle_Point == 0)
            list_settings.Idle_Point = 2;
        list.Start_Idle_Run(list_settings);
    }
    if (id.Generation == test_support::Fake_Generation::List)
        controller.Register(0x17, list.Protocol());
    else
        controller.Register(0x35, block.Protocol());
    controller.Set_Processing_Delay(std::chrono::milliseconds(std::max(delay_ms, 0)));
    controller.Start();
    std::printf("%s\n", controller.Port_Path().c_str());
    std::fflush(stdout);
    while (!Stop_Requested)
        ::usleep(100000);
    controller.Stop();
    std::printf("%zu frames answered\n", controller.Exchange_Count());
    return 0;
}
