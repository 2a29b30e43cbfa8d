// CPU of the General page's work per live reply, offscreen, beside the decoding alone in the same
// run: eight cylinders, firmware 4.50's layout, the diagram and averaging on, the lambda trend and
// the jets bar drawn. Each reply is timed twice on the user-interface thread's CPU clock:
//   decode   the live decoder on the frame, no page hooks;
//   page     the program's live pass (decoding, the work-mode display, the diagram, the rows) and
//            the per-reply page work (lambda trend, jets bar), then the repaint of what changed;
//            its part before the repaint is reported too.
// Median and 95th percentile in milliseconds.
//
//   bench_general_page [replies=2000]
#include "Bench_Common.h"
#include "Program_Start.h"
#include "General_Page_Setup.h"
#include "core/Settings_Class.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Engine.h"
#include "support/Program_Windows.h"
#include "support/Temperature_Table.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    const int replies = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;

    shell::Create_All_Windows();
    test_support::Use_Linear_Temperature_Table(1);
    monitoring::TabSheet_General* page = test_support::General_Page();
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    if (!page || !main) {
        std::fprintf(stderr, "no General page\n");
        return 1;
    }
    main->PageControl_OstrelGAS->setCurrentIndex(0);
    main->show();

    comm::State& s = comm::state();
    s.Firmware_Version = 450;
    s.Live_Block_Length = uint8_t(test_support::Fake_Live_Length(450));
    bench::Busy_General_Page(*page);
    QApplication::processEvents();

    const auto frames = bench::Live_Reply_Frames(64, bench::Moving_Gas_Engine, 450, s.Live_Block_Length, sizeof s.Receive_Buf);

    comm::Live_Decoder alone;
    const comm::Live_Inputs in = bench::Busy_Page_Decoder_Inputs();
    std::vector<uint8_t> scratch(sizeof s.Receive_Buf);

    std::vector<double> decode_ms, page_ms, unpainted_ms;
    bench::Time_Replies(frames, replies, 50, [&](const std::vector<uint8_t>& frame, int, bool timed) {
        std::copy(frame.begin(), frame.end(), scratch.begin());
        const double d0 = bench::Thread_Cpu();
        alone.Decode(scratch.data(), scratch.size(), in, nullptr);
        const double d1 = bench::Thread_Cpu();

        std::copy(frame.begin(), frame.end(), s.Receive_Buf);
        const double p0 = bench::Thread_Cpu();
        comm::Run_Live_Data_Pass();
        monitoring::Lambda_Trends_Tick();
        monitoring::Draw_GEN_Jets_Bar();
        const double pm = bench::Thread_Cpu();
        QApplication::processEvents();
        const double p1 = bench::Thread_Cpu();
        if (timed) {
            decode_ms.push_back((d1 - d0) * 1e3);
            page_ms.push_back((p1 - p0) * 1e3);
            unpainted_ms.push_back((pm - p0) * 1e3);
        }
    });

    std::printf("replies              %d (8 cylinders, diagram and averaging on, firmware 4.50)\n", replies);
    std::printf("decoding alone       median %.4f ms   p95 %.4f ms\n", bench::Percentile(decode_ms, 0.5),
                bench::Percentile(decode_ms, 0.95));
    std::printf("General page work    median %.4f ms   p95 %.4f ms   (pass, trend, jets bar, repaint)\n",
                bench::Percentile(page_ms, 0.5), bench::Percentile(page_ms, 0.95));
    std::printf("  of which unpainted median %.4f ms   p95 %.4f ms   (the same without the repaint)\n",
                bench::Percentile(unpainted_ms, 0.5), bench::Percentile(unpainted_ms, 0.95));
    std::printf("rows shown           %s / %s ms, work state %d\n",
                page->Rows[0].Gas_Row_Label->text().toLocal8Bit().constData(),
                page->Rows[0].Petrol_Gas_Row_Label->text().toLocal8Bit().constData(), int(s.Work_State));
    shell::Destroy_All_Windows();
    return 0;
}
