// Five-byte request/reply exchanges over the real port component against the paced fake
// controller on a pseudo-terminal. Reports the wall time against the protocol floor (the reply
// delay plus both frames at 960 bytes/s) and the CPU time per accepted reply.
//
//   bench_link_exchanges [count=1000] [reply_delay_ms=60]
#include "program/Program.h"
#include "Bench_Common.h"
#include "link/Comm_Request.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "support/Link_Protocols_Seam.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Fake_Controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    program::Program program;
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int delay = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;

    QTemporaryDir folder;
    comm::reset_state();
    comm::reset_link_bindings();
    shell::reset_state();
    shell::Reset_Settings();
    shell::state().Start_Folder = folder.path().toStdString();
    shell::Settings().Reply_Delay = delay;

    test_support::Fake_Controller fake;
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    fake.Start();

    comm::Link link;
    int accepted = 0;
    auto queue_next = [&link] {
        comm::State& s = comm::state();
        s.Request_Buf[0] = comm::Block_Protocol;
        s.Request_Buf[1] = 'W';
        s.Request_Buf[2] = 0x12;
        s.Request_Buf[3] = 0x34;
        s.Request_Length = 5;
        s.Rx_Expected_Length = 5;
        link.Queue_Tx_Frame();
    };
    test_support::Link_Protocols_Seam protocols;
    protocols.On_Start_Connect_Program = [] {};
    protocols.On_Reply_Sequencer = [&] {
        if (++accepted >= count)
            QCoreApplication::quit();
        else
            queue_next();
    };
    link.ComPort.Set_Port_Name(fake.Port_Path());
    link.ComPort.Open_Port();
    if (comm::state().Port_Fault_Flag) {
        std::fprintf(stderr, "port did not open\n");
        return 1;
    }

    // A generous bound in case the exchanges stall.
    QTimer::singleShot(count * (delay + 600) + 5000, &app, [] { QCoreApplication::exit(2); });
    const double cpu0 = bench::Process_Cpu();
    const double gui0 = bench::Thread_Cpu();
    QElapsedTimer wall;
    wall.start();
    queue_next();
    const int rc = app.exec();
    const double seconds = wall.nsecsElapsed() / 1e9;
    const double cpu = bench::Process_Cpu() - cpu0;
    const double gui = bench::Thread_Cpu() - gui0;

    // Floor per exchange: the reply delay, then 5 bytes out and 5 bytes back at 960 bytes/s.
    const double floor = count * (delay / 1000.0 + 10.0 / 960.0);
    std::printf("exchanges            %d (accepted %d, frames sent %llu)\n", count, accepted,
                static_cast<unsigned long long>(link.Frames_Sent));
    std::printf("wall time            %.3f s\n", seconds);
    std::printf("protocol floor       %.3f s\n", floor);
    std::printf("wall / floor         %.4f\n", seconds / floor);
    std::printf("CPU per reply        %.1f us (whole process, fake controller included)\n",
                accepted ? cpu * 1e6 / accepted : 0.0);
    std::printf("GUI thread CPU/reply %.1f us\n", accepted ? gui * 1e6 / accepted : 0.0);
    link.ComPort.Close_Port();
    fake.Stop();
    return rc == 0 && accepted == count ? 0 : 1;
}
