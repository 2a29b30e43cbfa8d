// CPU of the floating indicator windows and the event sounds per live reply, offscreen, on the
// user-interface thread's CPU clock:
//   reply    after the program's live pass has decoded a reply (not timed): the sound checks of
//            step 19 (events 8 to 11 and the lambda tracker, every event with its file, a
//            recording player) and Show_Indicator_Values with all eleven windows open;
//            reported alone and with the repaint of the windows that follows;
//   fit      one window (slot 1, then slot 11) resized from its design size to 1000 x 700: the
//            200 ms timer's relayout with its font fitting (QFontMetrics).
// Median and 95th percentile in milliseconds.
//
//   bench_indicators [replies=2000] [fits=200]
#include "Bench_Common.h"
#include "Program_Start.h"
#include "link/Live_Data.h"
#include "platform/Wave_Player.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Engine.h"
#include "tools/monitoring/Indicator_Slots.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/TForm_ICO.h"
#include "support/Live_Participant_Seam.h"
#include "support/Program_Windows.h"
#include "tools/monitoring/Live_Pass.h"

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// An engine on gas whose values move from reply to reply (every window gets a new text) and whose
// pressure and lambda cross the sound thresholds now and then.
test_support::Engine_State Reply_State(int i)
{
    test_support::Engine_State s = test_support::Idle_Engine(800 + (i % 9) * 100, 4);
    s.Work = test_support::Work_Gas;
    s.Injectors_On = 0x0F;
    s.Petrol.fill(uint16_t(2400 + 13 * (i % 11)));
    s.Gas.fill(uint16_t(3300 + 17 * (i % 13)));
    s.Temp_Vap = uint16_t(900 + i % 50);
    s.Temp_Gas = uint16_t(650 + i % 40);
    s.Temp_Inside = uint16_t(600 + i % 30);
    s.Press_Vap = uint16_t(120 + (i % 40) * 16);  // differential 0.10 to 2.41 bar
    s.Press_Coll = uint16_t(94 + i % 17);
    s.Power = uint16_t(650 + i % 60);
    s.Lambda = uint16_t((i / 8) % 2 ? 900 : 20);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    const int replies = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    const int fits = argc > 2 ? std::max(10, std::atoi(argv[2])) : 200;

    shell::Create_All_Windows();
    test_support::Use_Linear_Temperature_Table(1);
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    if (!main) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    main->show();

    comm::State& s = comm::state();
    s.Firmware_Version = 450;
    s.Live_Block_Length = uint8_t(test_support::Fake_Live_Length(450));
    s.Link_Up_Flag = 1;
    configuration::state().Configuration.Inject_Num = 4;
    configuration::state().Configuration.Liambda_Sensor = 1;

    platform::Recording_Wave_Player player;
    platform::Set_Wave_Player(&player);
    monitoring::Reset_Sounds();
    monitoring::Sound_Defaults();
    monitoring::Sound_Event_Table()[8].Param = 70;
    monitoring::Sound_Event_Table()[9].Param = 200;
    shell::Settings().Sound_ON = 1;

    for (int slot = 1; slot <= monitoring::Indicator_Slot_Count; ++slot)
        monitoring::Show_Indicator_Window(slot);
    QApplication::processEvents();

    const auto frames = bench::Live_Reply_Frames(64, Reply_State, 450, s.Live_Block_Length, sizeof s.Receive_Buf);

    // The pass decodes without the program's step work; the timed part is run by hand after it.
    // Its participant takes the pages' turn.
    test_support::Live_Participant_Seam pages(monitoring::Live_Pass_Turn, [](comm::Live_Step step) {
        if (step != comm::Live_Step::Sounds && step != comm::Live_Step::Displays)
            monitoring::Live_Pass_Step(step, comm::live_values());
    });

    std::vector<double> reply_ms, painted_ms;
    bench::Time_Replies(frames, replies, 50, [&](const std::vector<uint8_t>& frame, int i, bool timed) {
        std::copy(frame.begin(), frame.end(), s.Receive_Buf);
        comm::Run_Live_Data_Pass();
        // Each queued sound's slot ends at once, so the queue keeps moving; the mixture has lasted
        // its time at every other reply.
        if (monitoring::Timer_Sound_Running())
            monitoring::Timer_Sound_Handler();
        if (i % 2)
            monitoring::Timer_Sound_Lambda_Handler();
        const double t0 = bench::Thread_Cpu();
        monitoring::Live_Sound_Checks();
        monitoring::Show_Indicator_Values(comm::live_values());
        const double t1 = bench::Thread_Cpu();
        QApplication::processEvents();
        const double t2 = bench::Thread_Cpu();
        if (timed) {
            reply_ms.push_back((t1 - t0) * 1e3);
            painted_ms.push_back((t2 - t0) * 1e3);
        }
    });
    // The pages take their turn back.
    monitoring::Live_Pass_Take_Turn();

    std::printf("replies                 %d (firmware 4.50, on gas, 11 windows open, every sound on)\n", replies);
    std::printf("sounds + windows        median %.4f ms   p95 %.4f ms   (step-19 checks, Show_Indicator_Values)\n",
                bench::Percentile(reply_ms, 0.5), bench::Percentile(reply_ms, 0.95));
    std::printf("  with the repaint      median %.4f ms   p95 %.4f ms\n", bench::Percentile(painted_ms, 0.5),
                bench::Percentile(painted_ms, 0.95));
    std::printf("sounds played           %zu\n", player.Played.size());

    for (int slot : {1, 11}) {
        monitoring::TForm_ICO* w = monitoring::indicator_state().Window[size_t(slot)].data();
        if (!w)
            return 1;
        std::vector<double> fit_ms;
        for (int k = 0; k < fits; ++k) {
            // From the design size, fitted, to 1000 x 700 as a user's drag ends.
            w->resize(160, 120);
            monitoring::indicator_state().Indicator_Current = slot;
            w->Timer_ICOTimer();
            w->resize(1000, 700);
            monitoring::indicator_state().Indicator_Current = slot;
            const double t0 = bench::Thread_Cpu();
            w->Timer_ICOTimer();
            const double t1 = bench::Thread_Cpu();
            fit_ms.push_back((t1 - t0) * 1e3);
        }
        std::printf("fit at 1000 x 700, slot %2d  median %.4f ms   p95 %.4f ms   (value \"%s\" at %d pt, unit at %d pt)\n",
                    slot, bench::Percentile(fit_ms, 0.5), bench::Percentile(fit_ms, 0.95),
                    w->Label_ICO_Dig->text().toLocal8Bit().constData(), w->Label_ICO_Dig->font().pointSize(),
                    w->Label_ICO_Dim->font().pointSize());
    }

    platform::Set_Wave_Player(nullptr);
    monitoring::reset_indicator_state();
    shell::Destroy_All_Windows();
    return 0;
}
