// CPU of the program per accepted live reply while it polls a controller of either generation.
// The fake controller runs as a process of its own (drovan_fake_controller), so the CPU counted
// here is the program's alone: the user-interface thread and the port's event thread. A baseline
// of the same process with the port open and the line quiet, for the same wall time, is measured
// beside it and reported, so the load of the machine can be told from the link's own cost.
// The fake's own times of the counted polls give the polling rate against the protocol floor and
// the spread of the exchanges.
//
//   bench_live_cpu block|list [replies=400] [fake=<build>/tests/drovan_fake_controller]
#include "program/Program.h"
#include "Bench_Common.h"
#include "Exchange_Timing.h"
#include "Qt_Bench_Main.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "program/Wiring.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Temperature_Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {

// Runs the event loop until the condition holds or the time is up; the condition is looked at
// every 50 ms, so the looking costs next to nothing (a busy wait would swamp the figures).
bool Run_Until(const std::function<bool()>& condition, int timeout_ms)
{
    QEventLoop loop;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &loop, [&] {
        if (condition())
            loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    look.start(50);
    if (!condition())
        loop.exec();
    return condition();
}

} // namespace

int main(int argc, char** argv)
{
    // The wired program draws with the application's palette.
    Offscreen_Unless_Chosen();
    QApplication app(argc, argv);
    program::Program program;
    const bool list = argc > 1 && std::strcmp(argv[1], "list") == 0;
    const int replies = argc > 2 ? std::max(10, std::atoi(argv[2])) : 400;
    const QString fake_path = argc > 3 ? QString::fromLocal8Bit(argv[3])
                                       : QCoreApplication::applicationDirPath() + "/../tests/drovan_fake_controller";
    if (!QFileInfo(fake_path).isExecutable()) {
        std::fprintf(stderr, "no fake controller at %s\n", qPrintable(fake_path));
        return 1;
    }

    program::Wire_Program();
    bench::Reset_For_Fake_Controller(60);
    program::Wire_Link();

    QProcess fake;
    fake.start(fake_path, list ? QStringList{"--list"} : QStringList{});
    if (!fake.waitForStarted(5000) || !Run_Until([&] { return fake.canReadLine(); }, 5000)) {
        std::fprintf(stderr, "the fake controller did not start\n");
        return 1;
    }
    const std::string port = fake.readLine().trimmed().toStdString();

    auto link = std::make_unique<comm::Link>();
    if (list)
        comm::Install_List_Protocol(*link);
    link->ComPort.Set_Port_Name(port);
    link->ComPort.Open_Port();
    auto polling = [&] {
        const comm::State& s = comm::state();
        if (s.Link_Up_Flag == 0 || s.Initial_Read_Flag != 0 || s.Request_Code != 0 || s.CFG_Write_Chain_Flag != 0)
            return false;
        return !list || comm::Active_List_Protocol()->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop;
    };
    if (!Run_Until(polling, 20000)) {
        std::fprintf(stderr, "the link did not reach live polling\n");
        return 1;
    }
    // Settle: a few polls before counting.
    const uint64_t settle = link->Accepted_Replies + 5;
    Run_Until([&] { return link->Accepted_Replies >= settle; }, 10000);

    std::vector<bench::Fake_Exchange_Line> before, exchanges;
    bench::Take_Fake_Exchanges(fake, before);
    const uint64_t first = link->Accepted_Replies;
    const double cpu0 = bench::Process_Cpu();
    const double gui0 = bench::Thread_Cpu();
    const long cs0 = bench::Context_Switches();
    QElapsedTimer wall;
    wall.start();
    const bool done = Run_Until([&] { return link->Accepted_Replies >= first + uint64_t(replies); }, replies * 2000);
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = bench::Process_Cpu() - cpu0;
    const double gui = bench::Thread_Cpu() - gui0;
    const long cs = bench::Context_Switches() - cs0;
    const uint64_t got = link->Accepted_Replies - first;
    const uint64_t sent = link->Frames_Sent;
    const bool timed = bench::Take_Fake_Exchanges(fake, exchanges);

    // Baseline beside it: the same process, port open, nothing sent, for the same wall time.
    link->Timer_Sending.stop();
    link->Timer_Connect.stop();
    link->Timer_Check_Tx.stop();
    Run_Until([] { return false; }, 300);
    const double base0 = bench::Process_Cpu();
    Run_Until([] { return false; }, int(seconds * 1000));
    const double base = bench::Process_Cpu() - base0;

    std::printf("generation           %s\n", list ? "List" : "Block");
    std::printf("accepted replies     %llu in %.2f s (%.1f/s), frames sent so far %llu\n",
                static_cast<unsigned long long>(got), seconds, got / seconds, static_cast<unsigned long long>(sent));
    std::printf("process CPU / reply  %.1f us (%.2f %% of one core)\n", got ? cpu * 1e6 / got : 0.0,
                100.0 * cpu / seconds);
    std::printf("GUI thread CPU/reply %.1f us\n", got ? gui * 1e6 / got : 0.0);
    std::printf("event thread CPU/rep %.1f us\n", got ? (cpu - gui) * 1e6 / got : 0.0);
    std::printf("context switches/rep %.1f\n", got ? double(cs) / got : 0.0);
    std::printf("idle baseline        %.1f us per reply-time (%.2f %% of one core)\n", got ? base * 1e6 / got : 0.0,
                100.0 * base / seconds);
    std::printf("net CPU / reply      %.1f us\n", got ? (cpu - base) * 1e6 / got : 0.0);
    if (timed)
        bench::Print_Poll_Figures("live", bench::Poll_Cycles(exchanges, 60));
    else
        std::printf("the fake did not print its exchanges\n");

    link.reset();
    comm::Remove_List_Protocol();
    fake.terminate();
    fake.waitForFinished(3000);
    return done ? 0 : 1;
}
