// The port search against fake controllers on pseudo-terminals, through the real port component
// and link.
//
// 1. Time to find the controller at position 1, 3 and 4 of four ports (the others silent), against
//    the protocol floor: each silent port before it hears two identify requests (5 bytes at
//    960 bytes/s) and waits out their 500 ms reply time-outs; on the controller's port the reply
//    delay, then each request and reply the link needs before it is established, at 960 bytes/s
//    (the older generation: one request and its 43-byte identification).
// 2. Time from a port appearing in the scan folder to the first identify request it hears, against 100 ms
//    (the waiting tick) plus the one second before ports just found are tried.
//
//   bench_port_search [runs=3] [appear_runs=5]
#include "program/Program.h"
#include "Bench_Common.h"
#include "program/Program_State.h"
#include "tools/link/Port_Search.h"
#include "link/Link.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Fake_Start.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace test_support;

namespace {

constexpr double Bytes_Per_Second = 960.0;
constexpr double Reply_Time_Out_S = 0.5;

// One search from a fresh program state over the scan folder; `before_search` may add ports.
struct Search_Run {
    Search_Run(const std::string& root, int delay)
    {
        // The program's state as the end-to-end tests of the search start from it.
        program::Reset_Program_State();
        shell::Settings().Reply_Delay = delay;
        shell::Settings().CFG_File_Name = "";
        Use_Linear_Temperature_Table();
        configuration::Fill_RPM_Sources();
        configuration::Fill_Inject_Types();
        configuration::Fill_Lambda_Types();
        configuration::Create_Level_Sensor_Boxes(8);
        shell::state().Start_Folder = root;
        shell::Settings().Port_Name = "";
        shell::Settings().Search_Port = 1;
        fs::remove_all(root + "/dev");
        fs::create_directories(root + "/dev");
        fs::create_directories(root + "/sys");
        search = std::make_unique<comm::Port_Search>();
        search->Roots.Dev = root + "/dev";
        search->Roots.Sys_Tty = root + "/sys";
        search->Remembered_Set = true;
        comm::Link_Events& e = comm::link_events();
        QObject::connect(&e, &comm::Link_Events::Try_Next_Port, &receiver, [this] { search->Try_Next_Port(); });
        QObject::connect(&e, &comm::Link_Events::Port_Search_Continue, &receiver, [this] { search->Port_Search_Continue(); });
        QObject::connect(&e, &comm::Link_Events::Link_Established, &receiver, [this] {
            if (!found_s) {
                found_s = clock.nsecsElapsed() / 1e9;
                search->Form_Close();
                QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
            }
        });
        link = std::make_unique<comm::Link>();
    }
    ~Search_Run()
    {
        link.reset();
        search.reset();
        comm::reset_link_bindings();
    }
    // Runs the search until the link is established (or a generous bound passes); seconds, or -1.
    double Run(int bound_ms)
    {
        bound.setSingleShot(true);
        QObject::connect(&bound, &QTimer::timeout, [] { QCoreApplication::exit(2); });
        bound.start(bound_ms);
        clock.start();
        search->Search_Ports();
        const int rc = QCoreApplication::exec();
        if (rc != 0)
            std::fprintf(stderr, "search ended with %d after %.3f s, port fault %d, link %d, port %s\n", rc,
                         clock.nsecsElapsed() / 1e9, int(comm::state().Port_Fault_Flag), int(comm::state().Link_Up_Flag),
                         shell::Settings().Port_Name.c_str());
        return rc == 0 ? found_s : -1.0;
    }
    std::unique_ptr<comm::Port_Search> search;
    std::unique_ptr<comm::Link> link;
    QElapsedTimer clock;
    QTimer bound;  // gives up on a stalled search; goes with the run
    QObject receiver;  // the run's connections to the link's events
    double found_s = 0;
};

double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Floor on the controller's port: the reply delay before each request, then its bytes and the
// reply's, for every exchange the fake answered before the link was up.
double Controller_Floor(Fake_Controller& f, int delay_ms)
{
    double s = 0;
    for (const Fake_Exchange& e : f.Exchanges())
        s += delay_ms / 1000.0 + double(e.Request.size() + e.Reply.size()) / Bytes_Per_Second;
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    program::Program program;
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int appear_runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const int delay = 60;  // the program's reply delay
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    int failures = 0;

    std::printf("find the controller among four ports (others silent), reply delay %d ms, median of %d\n", delay,
                runs);
    std::printf("%-10s %8s %10s %10s %8s %10s\n", "generation", "position", "found s", "floor s", "ratio",
                "exchanges");
    for (const Fake_Identity& id : {Block_Identity(), List_Identity()}) {
        const char* gen = id.Generation == Fake_Generation::Block ? "older" : "newer";
        for (int position : {1, 3, 4}) {
            std::vector<double> found, floors;
            size_t exchanges = 0;
            for (int r = 0; r < runs; ++r) {
                Search_Run run(root, delay);
                std::vector<std::unique_ptr<Fake_Controller>> silent;
                Fake_Of_Generation controller(id);
                for (int p = 1; p <= 4; ++p) {
                    std::string target;
                    if (p == position) {
                        target = controller.fake->Port_Path();
                    } else {
                        silent.push_back(Silent_Port());
                        target = silent.back()->Port_Path();
                    }
                    fs::create_symlink(target, root + "/dev/ttyUSB" + std::to_string(p - 1));
                }
                const double s = run.Run(20000);
                if (s < 0) {
                    ++failures;
                    continue;
                }
                // Each silent port before the controller: two requests and two time-outs.
                const double silent_floor = (position - 1) * 2 * (Reply_Time_Out_S + 5 / Bytes_Per_Second);
                floors.push_back(silent_floor + Controller_Floor(*controller.fake, delay));
                exchanges = controller.fake->Exchange_Count();
                found.push_back(s);
                for (auto& f : silent)
                    f->Stop();
            }
            const double f = Median(found), fl = Median(floors);
            std::printf("%-10s %8d %10.3f %10.3f %8.3f %10zu\n", gen, position, f, fl, fl > 0 ? f / fl : 0.0,
                        exchanges);
        }
    }

    // A port appearing while the window waits: from its link in the scan folder to the first
    // identify request heard at the controller.
    std::printf("\nport appearing to its first identify request, %d runs (reference 100 ms + 1000 ms = 1.100 s)\n",
                appear_runs);
    std::mt19937 random(7);
    std::vector<double> appear;
    for (int r = 0; r < appear_runs; ++r) {
        Search_Run run(root, delay);
        // A port that takes requests of either header and answers none: its first request is the
        // first the search sends, whichever header the connect program starts with.
        auto port = Silent_Port();
        std::chrono::steady_clock::time_point appeared;
        // At a point of the waiting tick's cycle that changes from run to run.
        const int at_ms = 300 + int(random() % 100);
        QTimer::singleShot(at_ms, run.link.get(), [&] {
            appeared = std::chrono::steady_clock::now();
            fs::create_symlink(port->Port_Path(), root + "/dev/ttyACM0");
        });
        QTimer heard;
        QObject::connect(&heard, &QTimer::timeout, [&] {
            if (port->Exchange_Count() > 0)
                QCoreApplication::exit(0);
        });
        heard.start(1);
        if (run.Run(20000) < 0) {
            ++failures;
            continue;
        }
        const std::vector<Fake_Exchange> ex = port->Exchanges();
        // The request's last byte came in 5 byte times after it began to go out.
        const double s = std::chrono::duration<double>(ex.front().Received - appeared).count() - 5 / Bytes_Per_Second;
        appear.push_back(s);
        std::printf("  run %d: appeared %3d ms after the start, first request %.3f s later\n", r + 1, at_ms, s);
        port->Stop();
    }
    if (!appear.empty())
        std::printf("median %.3f s, max %.3f s, median / 1.100 s = %.3f\n", Median(appear),
                    *std::max_element(appear.begin(), appear.end()), Median(appear) / 1.1);
    if (failures)
        std::printf("%d runs did not find the controller\n", failures);
    return failures ? 1 : 0;
}
