// The RPM-dependence map, offscreen with the program's windows:
//   1. the operating cell's repaint per reply (only the cells whose colour changed) beside a repaint
//      of the whole 13 x 24 grid per reply: median and 95th percentile in milliseconds, and cells
//      painted per reply;
//   2. reading and writing the 13 x 24 map against the paced fake controller (9600 baud, reply delay
//      60 ms) on a pseudo-terminal, as ratios to the protocol floor: the sum over the map's frames of
//      the reply delay plus the request and reply bytes at 960 bytes/s.
//
//   bench_depend_map [replies=2000] [transfers=5]
#include "Bench_Common.h"
#include "Program_Start.h"
#include "core/Settings_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Calibration_Run_State.h"
#include "model/RPM_Depend_Map.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/calibration/Depend_Editor.h"
#include "windows/configuration/Depend_Panel.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace {

using namespace test_support;
using Clock = std::chrono::steady_clock;

constexpr int Reply_Delay_Ms = 60;
constexpr double Line_Bytes_Per_S = 960.0;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

void Repaint_Bench(int replies)
{
    calibration::state().RPM_Map_Enabled = 1;
    calibration::Depend_Default();
    configuration::Select_CFG_Option(14);
    configuration::Depend_Panel* panel = test_support::Depend_Map_Panel();
    QApplication::processEvents();
    for (const bool whole : {false, true}) {
        std::vector<double> times;
        const long painted_before = panel->Delegate->Painted;
        for (int i = 0; i < replies; ++i) {
            // A speed and a petrol time that wander over the map.
            const int rpm = 600 + (i * 37) % 5600, us = 500 + (i * 53) % 22000;
            const auto t0 = Clock::now();
            calibration::Depend_Show_Operating_Point(rpm, us);
            if (whole)
                panel->Grid_RPM->viewport()->update();
            QApplication::processEvents();
            times.push_back(Ms(t0, Clock::now()));
        }
        const double per_reply = double(panel->Delegate->Painted - painted_before) / replies;
        std::printf("%-26s median %.3f ms  p95 %.3f ms  cells painted per reply %.1f\n",
                    whole ? "whole grid per reply" : "changed cells per reply", bench::Percentile(times, 0.5),
                    bench::Percentile(times, 0.95), per_reply);
    }
}

size_t Requests_Of(Fake_Controller& fake, uint8_t command)
{
    size_t n = 0;
    for (const Fake_Exchange& e : fake.Exchanges())
        n += e.Request.size() > 1 && e.Request[1] == command;
    return n;
}

bool Wait_Polling(Fake_Controller& fake, int ms)
{
    const size_t polls = Requests_Of(fake, '#');
    return Wait_Until(
        [&] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                   comm::state().Request_Code == 0 && comm::state().Pending_Param_Letters.Empty() &&
                   Requests_Of(fake, '#') >= polls + 2;
        },
        ms);
}

// The map's frames after `mark`: from the end of the reply before the first to the end of the
// last one's reply, against the floor.
bool Measure(Fake_Controller& fake, size_t mark, const std::set<uint8_t>& commands, double& actual, double& floor, int& frames)
{
    const auto ex = fake.Exchanges();
    size_t first = 0, last = 0;
    for (size_t i = mark; i < ex.size(); ++i) {
        if (ex[i].Request.size() < 2 || !commands.count(ex[i].Request[1]))
            continue;
        if (!first)
            first = i;
        last = i;
        ++frames;
        floor += Reply_Delay_Ms + 1000.0 * double(ex[i].Request.size() + ex[i].Reply.size()) / Line_Bytes_Per_S;
    }
    if (!first)
        return false;
    actual += Ms(ex[first - 1].Reply_Done, ex[last].Reply_Done);
    return true;
}

int Transfer_Bench(int runs)
{
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    fake = std::make_unique<Fake_Controller>(List_Identity("4.50"));
    if (!fake->Ok())
        return 1;
    list = std::make_unique<Fake_List>(List_Identity("4.50"));
    fake->Register(0x17, list->Protocol());
    fake->Start();
    shell::Settings().Reply_Delay = Reply_Delay_Ms;
    shell::Settings().Transmit_Now = 1;
    comm::Set_Port_Name(fake->Port_Path());
    if (!comm::Open_Port() || !Wait_Polling(*fake, 20000)) {
        std::fprintf(stderr, "no live polling\n");
        return 1;
    }
    for (const bool write : {false, true}) {
        double actual = 0, floor = 0;
        int frames = 0;
        for (int i = 0; i < runs; ++i) {
            const size_t mark = fake->Exchange_Count();
            if (write) {
                calibration::depend_map().Cells[0][0] = i % 2 ? "1.10" : "1.20";
                comm::state().Request_Code = comm::Comm_Request_Write_RPM_Map;
            } else {
                comm::state().Request_Code = comm::Comm_Request_Read_Config;
            }
            if (!Wait_Polling(*fake, 20000) ||
                !Measure(*fake, mark, write ? std::set<uint8_t>{'.', '1', '6'} : std::set<uint8_t>{'/', '7'}, actual, floor, frames)) {
                std::fprintf(stderr, "the transfer did not end in live polling\n");
                return 1;
            }
        }
        std::printf("%-26s %d runs, %d frames each, actual %.1f ms, floor %.1f ms, ratio %.4f\n",
                    write ? "map write 13 x 24" : "map read 13 x 24", runs, frames / runs, actual / runs, floor / runs,
                    actual / floor);
    }
    shell::Destroy_All_Windows();
    fake->Stop();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    const int replies = argc > 1 ? std::max(100, std::atoi(argv[1])) : 2000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    shell::Create_All_Windows();
    test_support::Main_Window()->show();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(test_support::Configuration_Page());
    Repaint_Bench(replies);
    return Transfer_Bench(runs);
}
