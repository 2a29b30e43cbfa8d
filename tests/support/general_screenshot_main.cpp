// Pictures of the General page fed by the fake controller (newer generation, firmware 4.50) over a
// pseudo-terminal: drovan_general_screenshot OUT_FOLDER CYLINDERS.
// Saves <n>_petrol.png (idling on petrol), <n>_gas.png (on gas, the means settled), and for every
// count <n>_gas_diagram.png (the injection diagram) and <n>_overlay.png (the injector-set mode).
// The lambda trend runs over a swinging lambda signal; the jets bar is that of "REG".
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

using namespace test_support;

namespace {

// `replies` states of a running engine whose lambda signal swings; the last one stays.
std::vector<Script_Step> Engine_Script(int n, bool gas, int replies)
{
    std::vector<Script_Step> steps;
    for (int i = 0; i < replies; ++i) {
        Engine_State s = Idle_Engine(820, n);
        s.Work = gas ? Work_Gas : Work_Petrol;
        for (int k = 0; k < n; ++k) {
            // Petrol times that never stand still, as a running engine's.
            s.Petrol[size_t(k)] = uint16_t((gas ? 2900 + 25 * k : 2400 + 40 * k) + i % 2);
            s.Gas[size_t(k)] = uint16_t(gas ? 4500 + 30 * k : 0);
        }
        s.Injectors_On = gas ? uint8_t((1u << n) - 1) : 0;
        // About 0.1 to 0.9 V, inside the "0 - 1 V" type's height.
        s.Lambda = uint16_t(102 + 82 * std::sin(i * 0.35));
        steps.push_back({s, 1});
    }
    return steps;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER CYLINDERS\n", argv[0]);
        return 2;
    }
    const QString out = Shot_Folder(argv[1]);
    const int n = std::atoi(argv[2]);
    const Shot_Start start(Offline_Settings);

    // The model name carries the largest count the controller drives.
    Fake_Identity id = List_Identity("4.50", n > 4 ? "Celvaro8" : "Celvaro4");
    id.Live_Length = uint8_t(Fake_Live_Length(450));
    Fake_Controller fake(id);
    Fake_List list(id);
    list.Set_Letter('F', 3, uint8_t(n));
    list.Play(Engine_Script(n, false, 400));
    fake.Register(0x17, list.Protocol());
    fake.Start();

    program::Reset_Program_State();
    shell::Create_All_Windows();
    Use_Linear_Temperature_Table(1);
    shell::Settings().Reply_Delay = 10;
    shell::TForm_OstrelGAS& w = *test_support::Main_Window();
    monitoring::TabSheet_General& p = *test_support::General_Page();
    w.PageControl_OstrelGAS->setCurrentIndex(0);
    w.show();
    if (!p.CheckBox_GEN_Averaging->isChecked())
        p.Button_GEN_Averaging_Petrol_Gas->click();
    p.UpDown_GEN_Averaging->setValue(5);

    shell::Settings().Port_Name = fake.Port_Path();
    comm::Set_Port_Name(fake.Port_Path());
    comm::Open_Port();
    const bool linked = Wait_Until(
        [] {
            const comm::State& s = comm::state();
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return s.Link_Up_Flag == 1 && s.Initial_Read_Flag == 0 && s.Request_Code == 0 && lp &&
                   lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop;
        },
        15000);
    if (!linked || configuration::state().Configuration.Inject_Num != n) {
        std::fprintf(stderr, "no link with %d cylinders (link %d, count %d)\n", n, int(comm::state().Link_Up_Flag),
                     int(configuration::state().Configuration.Inject_Num));
        return 1;
    }
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c.Liambda_Sensor = 1;
    c.Lambda_Divisor = 5;
    c.Inject_Type = "REG";
    configuration::Show_Lambda_Panels(true);
    monitoring::Init_GEN_Lambda_Trend();
    monitoring::Setup_GEN_Jets_Bar();

    int rc = 0;
    auto replies = [&] { return list.Frames('#'); };
    auto settle = [&](int more) {
        const int until = replies() + more;
        Wait_Until([&] { return replies() >= until && !p.Timer_AVR_Blink.isActive(); }, 20000);
        Settle();
    };
    auto save = [&](const char* name) {
        const QString path = out + QString("/%1_%2.png").arg(n).arg(name);
        if (!w.grab().save(path))
            rc = 1;
    };

    settle(60);
    save("petrol");
    list.Play(Engine_Script(n, true, 400));
    Wait_Until([] { return comm::state().Work_State == comm::Work_Gas; }, 10000);
    settle(60);
    save("gas");
    p.Button_GEN_Injection_Diagram->click();
    settle(10);
    save("gas_diagram");
    p.Button_GEN_Injection_Diagram->click();
    p.Button_GEN_Inject_Set->click();
    settle(5);
    save("overlay");
    p.Button_GEN_Inject_Set->click();
    settle(3);

    shell::Destroy_All_Windows();
    fake.Stop();
    return rc;
}
