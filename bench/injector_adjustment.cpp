// One injector adjustment run of the whole program, offscreen, against the fake controller's
// simulated engine on a pseudo-terminal (cylinder flows 1.00, 1.05, 0.95, 1.00; 4005 us of petrol
// with every cylinder on petrol).
// - Replies from Start to the run's end, against the gauge maximum
//   (pause + sampling ticks) x (2c + 2) + 3 x default ticks: the ratio says how far the gauge's
//   promise holds (writes and the stop wait come on top of it).
// - The factor error: the fuel of a cylinder on gas after its factor, against a cylinder on petrol,
//   (factor / 128 x flow - 1), in percent.
#include "Qt_Bench_Main.h"
#include "core/Settings_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/ADJ_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"
#include "tools/calibration/ACB_Gauge.h"
#include "tools/calibration/ACB_Steps.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"

#include <benchmark/benchmark.h>

#include <QLabel>
#include <QTabWidget>

#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

using namespace test_support;

constexpr std::array<double, 4> Flows = {1.00, 1.05, 0.95, 1.00};

void BM_Adjustment_Run(benchmark::State& st)
{
    for (auto _ : st) {
        Temp_Folder dir;
        Scoped_Current_Dir cwd(dir.Root());
        program::Reset_Program_State();
        std::unique_ptr<Fake_Controller> fake;
        std::unique_ptr<Fake_List> list;
        Fake_Identity id = List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(450));
        Start_List_Fake(fake, list, id);
        shell::Create_All_Windows();
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        // As the other link benches: no car file, the factors alone.
        shell::Settings().Save_Load_Data = 0;
        shell::Settings().CFG_File_Name = "";
        shell::Settings().Delay_Compensation = 90;
        // 100 ms an exchange for the tick table: default 5 ticks, pause 3, sampling 6.
        shell::Settings().ADJ_Pause = 300;
        shell::Settings().ADJ_Stabil_Time = 600;
        comm::Set_Port_Name(fake->Port_Path());
        comm::Open_Port();
        const bool linked = Wait_Until(
            [] {
                const comm::State& s = comm::state();
                return s.Link_Up_Flag == 1 && s.Initial_Read_Flag == 0 && s.Request_Code == 0 &&
                       s.CFG_Write_Chain_Flag == 0;
            },
            15000);
        // The map on the engine's true relation (gas = 1000 us + 1.2 x petrol) once the link is up,
        // and the simulated engine from then on.
        Fake_Map map{};
        for (size_t i = 0; i < map.size(); ++i) {
            map[i].Petrol = uint16_t(2500 * i);
            map[i].Gas = uint16_t(1000 + 3000 * i);
        }
        list->Set_Map(map);
        Simulated_Engine engine;
        for (size_t c = 0; c < Flows.size(); ++c)
            engine.Flow[c] = Flows[c];
        engine.Need_Us = 4005;
        list->Start_Simulation(engine);
        // The engine's petrol times have reached the live averages.
        const bool running = linked && Wait_Until([] { return comm::live_decoder().Values.Avg_Petrol_Times[0] > 0; }, 15000);
        shell::TForm_OstrelGAS* w = test_support::Main_Window();
        w->PageControl_OstrelGAS->setCurrentWidget(w->TabSheet_AutoCalibration);
        w->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(1);
        const size_t before = fake->Exchange_Count();
        calibration::ACB_Set_Start_Button(true);
        calibration::ACB_Start_Stop_Apply();
        const int32_t maximum = calibration::acb_gauge().Maximum;
        const bool ended = running && Wait_Until([] { return calibration::state().ACB_Run_Flag == 0; }, 120000);
        const size_t replies = fake->Exchange_Count() - before;
        const std::array<uint8_t, 8> factors = list->Factors();
        st.counters["linked_and_ended"] = linked && ended ? 1 : 0;
        st.SetLabel(w->TabSheet_AutoCalibration->Label_ACB_Prompt->text().toStdString());
        st.counters["replies"] = double(replies);
        st.counters["gauge_max"] = maximum;
        st.counters["ratio"] = maximum > 0 ? double(replies) / maximum : 0;
        double worst = 0;
        for (size_t c = 0; c < Flows.size(); ++c) {
            const double error = (factors[c] / 128.0 * Flows[c] - 1) * 100;
            st.counters["error_pct_" + std::to_string(c + 1)] = error;
            worst = std::max(worst, std::fabs(error));
            st.counters["factor_" + std::to_string(c + 1)] = factors[c];
        }
        st.counters["worst_error_pct"] = worst;
        for (size_t c = 0; c < Flows.size(); ++c) {
            st.counters["petrol_avg_" + std::to_string(c + 1)] = calibration::adj_data().ADJ_Petrol_Averages[c];
            st.counters["gas_avg_" + std::to_string(c + 1)] = calibration::adj_data().ADJ_Gas_Averages[c];
        }
        st.SetIterationTime(1);
        shell::Destroy_All_Windows();
        fake->Stop();
        program::Reset_Program_State();
    }
}
BENCHMARK(BM_Adjustment_Run)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv) { return Run_Qt_Benchmarks(argc, argv); }
