// CPU per live reply with every page's work, offscreen, beside the decoding alone in the same run:
// the program's whole live pass and the work after each reply (three lambda trends, the
// oscilloscope, the jets bar and the rest), then the repaint, with the General page shown
// (eight cylinders, the injection diagram and averaging on), eleven indicator windows open, the
// oscilloscope recording and drawing all eight channels of both sets at a capacity of 1000, and
// the sensor error bytes changing at every tenth reply. Each reply is timed on the user-interface
// thread's CPU clock:
//   decode   the live decoder on the frame, no page hooks (the baseline);
//   pass     the program's live pass with every step;
//   after    the work after the reply (the link's reply participants, in their order);
//   repaint  the events that follow (the pictures and texts that changed).
// The pass is split at its places (the program's probe names each as it is reached), and the
// after-reply work by hook, so the costliest part is named. Median and 95th percentile in ms.
//
//   bench_live_side_effects [replies=2000]
#include "Bench_Common.h"
#include "Program_Start.h"
#include "General_Page_Setup.h"
#include "core/File_Chooser.h"
#include "core/Settings_Class.h"
#include "link/Reply_Participants.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Wave_Player.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Fake_Engine.h"
#include "support/Program_Windows.h"
#include "support/Temperature_Table.h"
#include "tools/monitoring/Indicator_Slots.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "tools/monitoring/Live_Pass.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Oscilloscope.h"
#include "tools/monitoring/Reply_Turns.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A running engine on gas whose values move at every reply; the sensor error bytes change at
// every tenth one.
test_support::Engine_State Reply_State(int i)
{
    test_support::Engine_State s = bench::Moving_Gas_Engine(i);
    const int tenth = i / 10;
    s.Errors_1 = uint8_t(tenth % 2 ? 0x11 : 0x00);
    s.Errors_2 = uint8_t(tenth % 3 == 1 ? 0x1F : tenth % 3 == 2 ? 0x04 : 0x00);
    return s;
}

// Values that swing over each channel's whole scale, for the second set.
monitoring::OSC_Values Replayed(int k)
{
    const int w = k % 40;
    return {200 * w, 80 * w, 75 * w, 40 * w - 300, 35 * w - 200, 5 * w, 4 * w, 12 * w};
}

struct Part_Times {
    std::vector<double> Per_Reply;
    double Total = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    const int replies = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;

    shell::Settings().OSC_Step_Grid = 7;  // capacity 1000
    shell::Create_All_Windows();
    test_support::Use_Linear_Temperature_Table(1);
    monitoring::TabSheet_General* page = test_support::General_Page();
    monitoring::TabSheet_Oscilloscope* osc = test_support::Oscilloscope_Page();
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    if (!page || !osc || !main) {
        std::fprintf(stderr, "no main window\n");
        return 1;
    }
    main->PageControl_OstrelGAS->setCurrentIndex(0);
    main->show();

    comm::State& s = comm::state();
    s.Firmware_Version = 450;
    s.Live_Block_Length = uint8_t(test_support::Fake_Live_Length(450));
    s.Link_Up_Flag = 1;
    bench::Busy_General_Page(*page);

    // Sounds go to a player that only keeps them.
    platform::Recording_Wave_Player player;
    platform::Set_Wave_Player(&player);
    shell::Settings().Sound_ON = 1;

    for (int slot = 1; slot <= monitoring::Indicator_Slot_Count; ++slot)
        monitoring::Show_Indicator_Window(slot);

    // The oscilloscope records live replies into set 1 while set 2 holds a full replay.
    shell::File_Chooser_Handler() = [&start](const shell::File_Choice&) {
        return QDir(start.Folder()).filePath("bench.osc").toStdString();
    };
    osc->Init_Oscilloscope();
    monitoring::OSC_Scope& scope = monitoring::osc_scope();
    scope.View_1.fill(true);
    scope.View_2.fill(true);
    osc->Button_OSC_Record->click();
    if (!osc->Start_Down())
        osc->Button_OSC_StartStop->click();
    scope.OSC_File_2_Loaded = true;
    for (int k = 0; k <= scope.Timebase.Capacity; ++k)
        scope.Store_Sample(2, k, Replayed(k));
    QApplication::processEvents();
    if (!osc->Record_Down() || !osc->Start_Down()) {
        std::fprintf(stderr, "the oscilloscope does not record\n");
        return 1;
    }

    const auto frames = bench::Live_Reply_Frames(60, Reply_State, 450, s.Live_Block_Length, sizeof s.Receive_Buf);

    comm::Live_Decoder alone;
    const comm::Live_Inputs in = bench::Busy_Page_Decoder_Inputs();
    std::vector<uint8_t> scratch(sizeof s.Receive_Buf);

    // The places of the pass: the time from each to the next is that place's.
    std::map<std::string, Part_Times> parts;
    std::vector<std::string> part_order;
    std::string place;
    double since = 0;
    std::map<std::string, double> reply_parts;
    auto close_place = [&](double now) {
        if (!place.empty())
            reply_parts[place] += now - since;
    };
    monitoring::Live_Pass_Probe() = [&](const char* p) {
        const double now = bench::Thread_Cpu();
        close_place(now);
        place = p;
        since = bench::Thread_Cpu();
    };
    using monitoring::Reply_Turn;
    const std::map<int, const char*> after = {
        {int(Reply_Turn::Lambda_Trends), "after: lambda trends"},   {int(Reply_Turn::OSC_Sample), "after: oscilloscope"},
        {int(Reply_Turn::ACB_Tick), "after: auto-calibration"},     {int(Reply_Turn::RPM_Sweep_Tick), "after: RPM sweep"},
        {int(Reply_Turn::RPM_Scaler_Tick), "after: RPM prescaler"}, {int(Reply_Turn::Inject_Detect_Tick), "after: injection detection"},
        {int(Reply_Turn::Depend_Operating_Point), "after: RPM map cell"}, {int(Reply_Turn::Jets_Bar), "after: jets bar"},
    };

    std::vector<double> decode_ms, pass_ms, after_ms, repaint_ms, total_ms;
    bench::Time_Replies(frames, replies, 60, [&](const std::vector<uint8_t>& frame, int, bool timed) {
        std::copy(frame.begin(), frame.end(), scratch.begin());
        const double d0 = bench::Thread_Cpu();
        alone.Decode(scratch.data(), scratch.size(), in, nullptr);
        const double d1 = bench::Thread_Cpu();

        std::copy(frame.begin(), frame.end(), s.Receive_Buf);
        reply_parts.clear();
        const double p0 = bench::Thread_Cpu();
        place = "decoding up to step 4";
        since = p0;
        comm::Run_Live_Data_Pass();
        const double p1 = bench::Thread_Cpu();
        close_place(p1);
        place.clear();
        for (const comm::Reply_Participant& part : comm::reply_participants()) {
            const auto name = after.find(part.Order);
            const double a0 = bench::Thread_Cpu();
            part.Work();
            reply_parts[name != after.end() ? name->second : "after: other"] += bench::Thread_Cpu() - a0;
        }
        const double p2 = bench::Thread_Cpu();
        QApplication::processEvents();
        const double p3 = bench::Thread_Cpu();
        if (!timed)
            return;
        decode_ms.push_back((d1 - d0) * 1e3);
        pass_ms.push_back((p1 - p0) * 1e3);
        after_ms.push_back((p2 - p1) * 1e3);
        repaint_ms.push_back((p3 - p2) * 1e3);
        total_ms.push_back((p3 - p0) * 1e3);
        reply_parts["repaint"] += p3 - p2;
        for (const auto& [name, t] : reply_parts) {
            Part_Times& pt = parts[name];
            if (pt.Per_Reply.empty())
                part_order.push_back(name);
            pt.Per_Reply.push_back(t * 1e3);
            pt.Total += t * 1e3;
        }
    });
    monitoring::Live_Pass_Probe() = nullptr;

    auto line = [](const char* what, const std::vector<double>& v, const char* note) {
        std::printf("%-26s median %.4f ms   p95 %.4f ms   %s\n", what, bench::Percentile(v, 0.5),
                    bench::Percentile(v, 0.95), note);
    };
    std::printf("replies                    %d (firmware 4.50, 8 cylinders on gas, General page shown)\n", replies);
    line("decoding alone", decode_ms, "(the baseline)");
    line("whole reply", total_ms, "(pass, after-reply work, repaint)");
    line("  live pass", pass_ms, "(every step)");
    line("  after-reply work", after_ms, "(trends, oscilloscope, jets bar, ...)");
    line("  repaint", repaint_ms, "(events after the reply)");
    std::printf("parts, costliest first (mean ms per reply; a pass place runs to the next place):\n");
    std::vector<std::pair<double, std::string>> ranked;
    for (const auto& [name, pt] : parts)
        ranked.push_back({pt.Total / double(pt.Per_Reply.size()), name});
    std::sort(ranked.rbegin(), ranked.rend());
    for (const auto& [mean, name] : ranked)
        std::printf("  %-30s mean %.4f   median %.4f   p95 %.4f\n", name.c_str(), mean,
                    bench::Percentile(parts[name].Per_Reply, 0.5), bench::Percentile(parts[name].Per_Reply, 0.95));
    std::printf("sounds played %zu\n", player.Played.size());
    shell::Destroy_All_Windows();
    return 0;
}
