// CPU of the lambda corrector window's traces per live reply, offscreen, with 500 samples shown
// and the rings full: Lambda_Add_Input_Sample (both rings, both labels, the period, both images
// drawn) and then the repaint of the window. Median and 95th percentile in milliseconds on the
// user-interface thread's CPU clock, and as a share of the live reply period: at 9600 baud a live
// exchange of firmware 4.50 (a 4-byte request and the reply's live block with its 3 framing bytes,
// 10 bits a byte) plus the default reply delay of the settings.
//
//   bench_lambda_traces [replies=2000]
#include "Bench_Common.h"
#include "Program_Start.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Engine.h"
#include "support/Program_Windows.h"
#include "windows/calibration/TForm_Lambda.h"

#include <QApplication>
#include <QSlider>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    const int replies = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;

    shell::Create_All_Windows();
    calibration::TForm_Lambda* w = test_support::Lambda_Window();
    if (!w) {
        std::fprintf(stderr, "no lambda window\n");
        return 1;
    }
    w->show();
    w->Timer_ActiveTimer();
    w->TrackBar_Lambda_Scan->setValue(500);
    // The rings full before timing starts.
    const auto input = [](int i) { return int(50 + 40 * std::sin(i * 0.35)); };
    for (int i = 0; i < 600; ++i)
        w->Lambda_Add_Input_Sample(input(i), 100 - input(i));
    QApplication::processEvents();

    std::vector<double> add_ms, painted_ms;
    bench::Time_Steps(replies, 0, [&](int i, bool) {
        const double t0 = bench::Thread_Cpu();
        w->Lambda_Add_Input_Sample(input(i), 100 - input(i));
        const double t1 = bench::Thread_Cpu();
        QApplication::processEvents();
        const double t2 = bench::Thread_Cpu();
        add_ms.push_back((t1 - t0) * 1e3);
        painted_ms.push_back((t2 - t0) * 1e3);
        if (i % 3 == 0)
            w->Timer_Lambda_PeriodTimer();
    });

    const double bytes = 4 + double(test_support::Fake_Live_Length(450)) + 3;
    const double period_ms = bytes * 10 / 9.6 + shell::Settings().Reply_Delay;
    std::printf("replies                 %d (500 samples shown, rings full)\n", replies);
    std::printf("reply period            %.1f ms (%.0f bytes at 9600 baud + %d ms reply delay)\n", period_ms, bytes,
                int(shell::Settings().Reply_Delay));
    const double a50 = bench::Percentile(add_ms, 0.5), a95 = bench::Percentile(add_ms, 0.95);
    const double p50 = bench::Percentile(painted_ms, 0.5), p95 = bench::Percentile(painted_ms, 0.95);
    std::printf("sample + images         median %.4f ms (%.2f %%)   p95 %.4f ms (%.2f %%)\n", a50, 100 * a50 / period_ms,
                a95, 100 * a95 / period_ms);
    std::printf("  with the repaint      median %.4f ms (%.2f %%)   p95 %.4f ms (%.2f %%)\n", p50, 100 * p50 / period_ms,
                p95, 100 * p95 / period_ms);
    w->close();
    shell::Destroy_All_Windows();
    return 0;
}
