// CPU of the auto-calibration's tick per live reply, beside the live pass alone, offscreen with the
// whole program's windows, on the user-interface thread's CPU clock:
//   pass     the program's live pass over a decoded reply (Run_Live_Data_Pass), no run;
//   tick     ACB_Tick after the same pass while a "Fast calibration" run of four stages goes on:
//            pauses and samples counted, the program run when a wait ends, the corrections made
//            (without a controller the end of each write is reported at once);
//   both     the pass and the tick of that reply together.
// Median and 95th percentile in milliseconds, and the tick's share of the pass.
//
//   bench_auto_calibration_tick [replies=3000]
#include "Bench_Common.h"
#include "Program_Start.h"
#include "link/Block_Sequencer.h"
#include "link/Live_Data.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Engine.h"
#include "support/Program_Windows.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"

#include <QApplication>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// An idling engine whose petrol time wanders a little from reply to reply.
test_support::Engine_State Reply_State(int i)
{
    test_support::Engine_State s = test_support::Idle_Engine(850 + (i % 7) * 10, 4);
    s.Work = test_support::Work_Automat;
    s.Injectors_On = 0x0F;
    s.Petrol.fill(uint16_t(3000 + 11 * (i % 13)));
    s.Gas.fill(uint16_t(3300 + 7 * (i % 11)));
    s.Temp_Vap = 900;
    s.Temp_Gas = 650;
    s.Press_Vap = 300;
    s.Press_Coll = 94;
    s.Lambda = uint16_t((i / 6) % 2 ? 800 : 100);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's state and hooks as at start-up: the pass does its page work, the tick its run.
    const bench::Program_Start start(argc, argv);
    const int replies = argc > 1 ? std::max(200, std::atoi(argv[1])) : 3000;

    shell::Create_All_Windows();
    test_support::Use_Linear_Temperature_Table(1);
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    if (!main) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    main->show();
    main->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::AutoCalibration);

    comm::State& s = comm::state();
    s.Firmware_Version = 450;
    s.Live_Block_Length = uint8_t(test_support::Fake_Live_Length(450));
    s.Link_Up_Flag = 1;
    configuration::state().Configuration.Inject_Num = 4;
    configuration::state().Configuration.Liambda_Sensor = 1;
    // Short waits: every pause and sample of a step is three replies, so many program steps run.
    shell::Settings().Reply_Delay = 60;
    shell::Settings().Delay_Compensation = 1000000;
    shell::Settings().ACB_SCR_Type = "Fast calibration";
    shell::Settings().ACB_Script_Order = "1+2+3+4";
    shell::Settings().ACB_Animate = 0;

    const auto frames = bench::Live_Reply_Frames(64, Reply_State, 450, s.Live_Block_Length, sizeof s.Receive_Buf);

    const int warm = 50;
    std::vector<double> pass_ms, tick_ms, both_ms;
    // The pass alone.
    bench::Time_Replies(frames, replies, warm, [&](const std::vector<uint8_t>& frame, int, bool timed) {
        std::copy(frame.begin(), frame.end(), s.Receive_Buf);
        const double t0 = bench::Thread_Cpu();
        comm::Run_Live_Data_Pass();
        const double t1 = bench::Thread_Cpu();
        if (timed)
            pass_ms.push_back((t1 - t0) * 1e3);
    });

    // The pass and the tick while runs go on (a finished run is started again).
    int runs = 0, program_runs = 0;
    bench::Time_Replies(frames, replies, warm, [&](const std::vector<uint8_t>& frame, int, bool timed) {
        if (!calibration::acb_run().M.ACB_Wait_Ticks && !calibration::ACB_Start_Down() &&
            !calibration::state().ACB_Run_Flag) {
            calibration::ACB_Set_Start_Button(true);
            calibration::ACB_Start_Stop_Apply();
            ++runs;
        }
        std::copy(frame.begin(), frame.end(), s.Receive_Buf);
        const double t0 = bench::Thread_Cpu();
        comm::Run_Live_Data_Pass();
        const double t1 = bench::Thread_Cpu();
        const int32_t before = calibration::acb_run().M.ACB_Wait_Ticks;
        if (calibration::state().ACB_Run_Flag)
            calibration::ACB_Tick();
        const double t2 = bench::Thread_Cpu();
        if (before == 1)
            ++program_runs;
        // No controller: a write ends at once.
        if (calibration::acb_run().M.ACB_Wait_Ticks < 0)
            calibration::ACB_Write_Ended();
        QApplication::processEvents();
        if (timed) {
            tick_ms.push_back((t2 - t1) * 1e3);
            both_ms.push_back((t2 - t0) * 1e3);
        }
    });

    const double pass_median = bench::Percentile(pass_ms, 0.5);
    const double tick_median = bench::Percentile(tick_ms, 0.5);
    std::printf("replies              %d per phase (firmware 4.50, AutoCalibration page shown)\n", replies);
    std::printf("live pass alone      median %.4f ms   p95 %.4f ms\n", pass_median, bench::Percentile(pass_ms, 0.95));
    std::printf("ACB_Tick             median %.4f ms   p95 %.4f ms   (%d runs started, %d program runs)\n",
                tick_median, bench::Percentile(tick_ms, 0.95), runs, program_runs);
    std::printf("pass + tick          median %.4f ms   p95 %.4f ms\n", bench::Percentile(both_ms, 0.5),
                bench::Percentile(both_ms, 0.95));
    std::printf("tick / pass          %.3f (medians)\n", pass_median > 0 ? tick_median / pass_median : 0.0);

    shell::Destroy_All_Windows();
    return 0;
}
