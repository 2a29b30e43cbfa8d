// The whole program's start, from exec to its first window on the screen, against a bare Qt
// window started beside it in the same run, under a real X server with a window manager.
//
// Each round starts the bare window program and then each program under test in a fresh empty
// folder of its own, one after another, and times from the exec to the window manager mapping
// the process's first window (the MapNotify of its frame on the root window).
//
// In an empty folder the program first shows the warning that its temperature table is not
// there, before its main window: that box is the first window a fitter sees, and the figure
// "first window" is the time to it. The bench then dismisses it with Return and waits for the
// main window; "main window" is the program's own time to it: the time to the box plus the time
// from the box going away to the main window mapped (the key's own delay left out). With the
// skin on (the default) the main window starts minimised while the skin is put on and is mapped
// when the skin switch ends, two 500 ms steps after it is shown: "main window" holds those.
// Peak RSS and CPU are the process's own at its end (wait4), after it has stood for a while
// with its window shown and ended on SIGTERM, so work put off until after the window shows is
// counted there too.
//
// Usage: bench_startup_process [--runs N] [--settle MS] [--display :N] [--program PATH]...
// Without --program it starts the Drovan built beside the bench. Without a DISPLAY it starts
// Xvfb (1920x1080) and openbox on --display (default :97) for the run.
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ftw.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef DROVAN_HAVE_XCB
#include <xcb/xcb.h>
#endif

extern char** environ;

namespace {

double Now_Ms()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

std::string Exe_Folder()
{
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, size_t(n));
    return path.substr(0, path.rfind('/'));
}

pid_t Spawn(const std::vector<std::string>& args, const std::string& folder, bool quiet)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    if (!folder.empty())
        posix_spawn_file_actions_addchdir_np(&fa, folder.c_str());
    if (quiet) {
        posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    return pid;
}

int Remove_Entry(const char* path, const struct stat*, int, FTW*) { return ::remove(path); }

struct Run {
    double First_Ms = NAN;  // exec to the first window mapped
    double Main_Ms = NAN;   // the program's own time to its main window (see above)
    double Peak_RSS_MB = NAN;
    double CPU_Ms = NAN;    // user + system of the whole life, settle included
    bool Ended_By_Itself = false;
};

double Median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

#ifdef DROVAN_HAVE_XCB

class Map_Watch {
public:
    explicit Map_Watch(const std::string& display)
    {
        int screen_number = 0;
        c_ = xcb_connect(display.c_str(), &screen_number);
        if (xcb_connection_has_error(c_)) {
            xcb_disconnect(c_);
            c_ = nullptr;
            return;
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c_));
        for (int i = 0; i < screen_number; ++i)
            xcb_screen_next(&it);
        root_ = it.data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~Map_Watch()
    {
        if (c_)
            xcb_disconnect(c_);
    }
    bool Ok() const { return c_ != nullptr; }

    enum class Kind { None, Mapped, Gone };
    struct Event {
        Kind What = Kind::None;
        uint32_t Window = 0;
        double At = 0;
    };

    // The next frame mapped or taken away under the root (override-redirect pop-ups left out),
    // waiting at most timeout_ms.
    Event Next(double timeout_ms)
    {
        const double end = Now_Ms() + timeout_ms;
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                const double at = Now_Ms();
                Event out;
                switch (e->response_type & 0x7F) {
                case XCB_MAP_NOTIFY: {
                    auto* m = reinterpret_cast<xcb_map_notify_event_t*>(e);
                    if (m->event == root_ && !m->override_redirect)
                        out = {Kind::Mapped, m->window, at};
                    break;
                }
                case XCB_UNMAP_NOTIFY: {
                    auto* u = reinterpret_cast<xcb_unmap_notify_event_t*>(e);
                    if (u->event == root_)
                        out = {Kind::Gone, u->window, at};
                    break;
                }
                case XCB_DESTROY_NOTIFY: {
                    auto* d = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
                    if (d->event == root_)
                        out = {Kind::Gone, d->window, at};
                    break;
                }
                default:
                    break;
                }
                free(e);
                if (out.What != Kind::None) {
                    if (Verbose)
                        Describe(out);
                    return out;
                }
            }
            const double left = end - Now_Ms();
            if (left <= 0 || xcb_connection_has_error(c_))
                return {};
            pollfd p{xcb_get_file_descriptor(c_), POLLIN, 0};
            poll(&p, 1, std::max(1, int(std::min(left, 20.0))));
        }
    }

    static inline bool Verbose = false;

private:
    void Describe(const Event& e)
    {
        int w = 0, h = 0;
        if (e.What == Kind::Mapped) {
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, e.Window), nullptr);
            if (g) {
                w = g->width;
                h = g->height;
                free(g);
            }
        }
        std::fprintf(stderr, "%10.1f %s 0x%x %dx%d\n", e.At, e.What == Kind::Mapped ? "map " : "gone", e.Window, w, h);
    }

    xcb_connection_t* c_ = nullptr;
    uint32_t root_ = 0;
};

// Ends the process (SIGTERM, then SIGKILL if it does not end) and takes its resource use.
void End_And_Account(pid_t pid, Run& run)
{
    int status = 0;
    rusage use{};
    pid_t got = wait4(pid, &status, WNOHANG, &use);
    if (got == 0) {
        kill(pid, SIGTERM);
        for (int i = 0; i < 500 && got == 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            got = wait4(pid, &status, WNOHANG, &use);
        }
        if (got == 0) {
            kill(pid, SIGKILL);
            got = wait4(pid, &status, 0, &use);
        }
    } else
        run.Ended_By_Itself = true;
    if (got == pid) {
        run.Peak_RSS_MB = double(use.ru_maxrss) / 1024.0;
        run.CPU_Ms = (double(use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 +
                      double(use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3);
    }
}

// One start of `program` in a fresh empty folder. `program_box` tells that the first window is
// the warning box to be dismissed before the main window.
Run Start_Once(Map_Watch& watch, const std::string& program, bool program_box, int settle_ms)
{
    Run run;
    char folder_template[] = "/tmp/drovan_start_XXXXXX";
    const std::string folder = mkdtemp(folder_template) ? folder_template : "";
    while (watch.Next(0).What != Map_Watch::Kind::None) {
    }
    const double t0 = Now_Ms();
    const pid_t pid = Spawn({program}, folder, true);
    if (pid <= 0) {
        std::fprintf(stderr, "cannot start %s\n", program.c_str());
        return run;
    }
    // The last window of the start before may still be going away.
    Map_Watch::Event first;
    while ((first = watch.Next(20000)).What == Map_Watch::Kind::Gone) {
    }
    if (first.What == Map_Watch::Kind::Mapped) {
        run.First_Ms = first.At - t0;
        if (!program_box)
            run.Main_Ms = run.First_Ms;
        else {
            // Return to the box until it goes; then the next frame mapped is the main window.
            double gone_at = NAN;
            double next_key = 0;
            for (int tries = 0; tries < 2000 && std::isnan(run.Main_Ms); ++tries) {
                if (std::isnan(gone_at) && Now_Ms() >= next_key) {
                    const pid_t key = Spawn({"xdotool", "key", "Return"}, "", true);
                    if (key > 0)
                        waitpid(key, nullptr, 0);
                    next_key = Now_Ms() + 150;
                }
                const Map_Watch::Event e = watch.Next(10);
                if (e.What == Map_Watch::Kind::Gone && e.Window == first.Window && std::isnan(gone_at))
                    gone_at = e.At;
                else if (e.What == Map_Watch::Kind::Mapped && !std::isnan(gone_at))
                    run.Main_Ms = run.First_Ms + (e.At - gone_at);
            }
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
    End_And_Account(pid, run);
    if (!folder.empty())
        nftw(folder.c_str(), Remove_Entry, 16, FTW_DEPTH | FTW_PHYS);
    return run;
}

#endif

} // namespace

int main(int argc, char** argv)
{
#ifndef DROVAN_HAVE_XCB
    std::fprintf(stderr, "built without xcb: the start-up bench needs an X server\n");
    return 0;
#else
    int runs = 15;
    int settle_ms = 500;
    std::string display_choice = ":97";
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (a == name && i + 1 < argc)
                return argv[++i];
            return nullptr;
        };
        if (const char* v = value("--runs"))
            runs = std::max(1, std::atoi(v));
        else if (const char* v = value("--settle"))
            settle_ms = std::max(0, std::atoi(v));
        else if (const char* v = value("--display"))
            display_choice = v;
        else if (const char* v = value("--program"))
            programs.push_back(v);
        else if (a == "--verbose")
            Map_Watch::Verbose = true;
        else {
            std::fprintf(stderr, "usage: %s [--runs N] [--settle MS] [--display :N] [--program PATH]... [--verbose]\n", argv[0]);
            return 2;
        }
    }
    const std::string here = Exe_Folder();
    if (programs.empty())
        programs.push_back(here + "/../src/Drovan");
    const std::string bare = here + "/bench_bare_window_program";

    // A display of our own when none is set: Xvfb at 1920x1080 and openbox on it.
    pid_t xvfb = -1;
    pid_t wm = -1;
    const char* set_display = std::getenv("DISPLAY");
    std::string display = set_display && *set_display ? set_display : display_choice;
    if (!(set_display && *set_display)) {
        xvfb = Spawn({"Xvfb", display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"}, "", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        setenv("DISPLAY", display.c_str(), 1);
        wm = Spawn({"openbox"}, "", true);
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
    }
    // The programs draw on the display, not offscreen.
    unsetenv("QT_QPA_PLATFORM");

    int rc = 0;
    {
        Map_Watch watch(display);
        if (!watch.Ok()) {
            std::fprintf(stderr, "cannot open display %s\n", display.c_str());
            rc = 1;
        } else {
            // One start of each unmeasured first, so that every one finds its files in the cache.
            Start_Once(watch, bare, false, 50);
            for (const std::string& p : programs)
                Start_Once(watch, p, true, 50);
            std::vector<Run> bare_runs;
            std::vector<std::vector<Run>> program_runs(programs.size());
            for (int r = 0; r < runs; ++r) {
                bare_runs.push_back(Start_Once(watch, bare, false, settle_ms));
                for (size_t k = 0; k < programs.size(); ++k)
                    program_runs[k].push_back(Start_Once(watch, programs[k], true, settle_ms));
            }
            auto column = [](const std::vector<Run>& v, double Run::*field) {
                std::vector<double> out;
                for (const Run& x : v)
                    out.push_back(x.*field);
                return out;
            };
            const double bare_first = Median(column(bare_runs, &Run::First_Ms));
            std::printf("display %s, %d runs each, medians; ratio = to the bare Qt window of the same run\n",
                        display.c_str(), runs);
            std::printf("%-44s %10s %8s %10s %8s %9s %8s\n", "program", "first ms", "ratio", "main ms", "ratio",
                        "peak MB", "CPU ms");
            std::printf("%-44s %10.1f %8.2f %10.1f %8.2f %9.1f %8.1f\n", "bare Qt window", bare_first, 1.0,
                        bare_first, 1.0, Median(column(bare_runs, &Run::Peak_RSS_MB)),
                        Median(column(bare_runs, &Run::CPU_Ms)));
            for (size_t k = 0; k < programs.size(); ++k) {
                const double first = Median(column(program_runs[k], &Run::First_Ms));
                const double main_ms = Median(column(program_runs[k], &Run::Main_Ms));
                std::printf("%-44s %10.1f %8.2f %10.1f %8.2f %9.1f %8.1f\n", programs[k].c_str(), first,
                            first / bare_first, main_ms, main_ms / bare_first,
                            Median(column(program_runs[k], &Run::Peak_RSS_MB)),
                            Median(column(program_runs[k], &Run::CPU_Ms)));
                int ended = 0;
                for (const Run& x : program_runs[k])
                    ended += x.Ended_By_Itself ? 1 : 0;
                if (ended)
                    std::printf("  %d run(s) ended before the bench stopped them\n", ended);
            }
        }
    }
    if (wm > 0) {
        kill(wm, SIGTERM);
        waitpid(wm, nullptr, 0);
    }
    if (xvfb > 0) {
        kill(xvfb, SIGTERM);
        waitpid(xvfb, nullptr, 0);
    }
    return rc;
#endif
}
