// One whole sensitivity sweep, the program wired as it starts, against the fake controller on a
// pseudo-terminal reading its engine-speed signal. Reports the sweep's length in replies (its
// gauge, and the replies counted while it ran) and its wall time, at the given reply delay and
// delay compensation (the defaults: 60 and 100 ms).
//
//   bench_rpm_sweep [reply_delay_ms=60] [delay_compensation_ms=100]
#include "Program_Start.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/monitoring/Reply_Turns.h"
#include "support/Fake_Start.h"
#include "support/Qt_Wait.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

// The exit code is 0 only when the sweep stops running within the time limit; a failed set-up, a
// sweep that does not start or a timeout gives 1.
int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    // Both arguments are positional, so the compensation can only be given after a delay. atoi
    // turns text that is not a number into 0, not into the default.
    const int delay = argc > 1 ? std::atoi(argv[1]) : 60;
    const int compensation = argc > 2 ? std::atoi(argv[2]) : 100;

    std::unique_ptr<test_support::Fake_Controller> fake;
    std::unique_ptr<test_support::Fake_List> list;
    test_support::Start_List_Fake(fake, list, test_support::List_Identity(), [](test_support::Fake_List& l) {
        // Letter 69 is written with its own present first value, so only the second one changes,
        // to 5.
        l.Set_Letter(69, l.Letter(69)[0], 5);
        l.Set_Letter(128, 0x00, 0x67);
        l.Use_Speed_Signal({750, 5, 5, 8, 2});
    });
    if (!fake || !fake->Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    shell::Create_All_Windows();
    shell::Settings().Reply_Delay = delay;
    shell::Settings().Delay_Compensation = compensation;
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    // The wait begins only if the port opens. Within 15 s the link must be up, the list protocol
    // active with its monitoring loop loaded, and no request pending, so the sweep starts on plain
    // live polling. The pointer is tested before its interpreter is read.
    if (!comm::Open_Port() || !test_support::Wait_Until([] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                   comm::state().Request_Code == 0;
        }, 15000)) {
        std::fprintf(stderr, "no live polling\n");
        return 1;
    }

    // The participant below holds this by reference, so it must live as long as replies can
    // arrive.
    long replies = 0;
    // Counted in a turn just before the sweep's.
    comm::add_reply_participant(int(monitoring::Reply_Turn::RPM_Sweep_Tick) - 1, [&replies] {
        // Replies outside a sweep or with the link down are left out, which keeps the count
        // comparable with the gauge.
        if (calibration::state().RPM_Sweep_Flag && comm::state().Link_Up_Flag)
            ++replies;
    });
    calibration::state().Form_RPM_Open = 1;
    calibration::RPM_Sweep& sweep = calibration::rpm_sweep();
    QElapsedTimer clock;
    // Started before Start(), so the wall time includes the work of starting.
    clock.start();
    if (!sweep.Start()) {
        std::fprintf(stderr, "the sweep did not start\n");
        return 1;
    }
    const int32_t gauge = sweep.Gauge_Max;
    // The limit is 1,800,000 ms, or 30 minutes. After a timeout the figures are still printed,
    // marked as not finished.
    const bool done = test_support::Wait_Until([&] { return !sweep.Running(); }, 30 * 60 * 1000);
    const double seconds = clock.elapsed() / 1000.0;
    std::printf("reply delay %d ms + compensation %d ms: T4000 %d, T10000 %d, Tchange %d replies\n", delay, compensation,
                calibration::state().T4000, calibration::state().T10000, calibration::state().Tchange);
    std::printf("gauge %d replies; replies counted %ld (the first step after the start included)\n", gauge, replies);
    // For example, 60 s over 400 replies prints 150.0 ms per reply; with no replies it prints 0.0
    // instead of dividing by zero.
    std::printf("wall time %.1f s (%s), %.1f ms per reply\n", seconds, done ? "finished" : "NOT finished",
                replies ? seconds * 1000.0 / double(replies) : 0.0);
    // The windows go first, while the fake still holds the other end of the line.
    shell::Destroy_All_Windows();
    fake->Stop();
    return done ? 0 : 1;
}
