// Pictures of the software level sensor on the Configuration page as the live replies of the fake
// controller (newer generation, firmware 4.50) drive it over a pseudo-terminal:
// drovan_live_level_screenshot OUT_FOLDER. Reference 600 (steps of 100); on gas in the sensor's
// work mode the counter stands at 50, 250 and 520 steps' worth, then on petrol. Saves
// software_work_<count>.png and software_petrol.png.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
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
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Show.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QTabWidget>

#include <cstdio>

using namespace test_support;

// Runs the program against a fake controller on a pseudo-terminal and photographs the main window
// as live replies move the software level sensor. The fake is set up and started first, then the
// windows are created and the port is opened. Once the link is in its monitoring loop, the sensor
// and its reference are set in the configuration model. Each picture then comes from changing the
// engine state that the fake plays and waiting for fresh replies.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const Shot_Start start(Offline_Settings);

    Fake_Identity id = List_Identity("4.50", "Celvaro4");
    // The live reply length is derived from 450, the same firmware version as the identity's
    // "4.50"; the two must be changed together.
    id.Live_Length = uint8_t(Fake_Live_Length(450));
    Fake_Controller fake(id);
    Fake_List list(id);
    Engine_State s = Idle_Engine(820, 4);
    s.Work = Work_Gas;
    s.Level_Mode = 8;
    s.Level = 300;
    // Loaded before the fake starts, so its first live replies already carry gas and mode 8.
    list.Play({{s, 1}});
    fake.Register(0x17, list.Protocol());
    fake.Start();

    program::Reset_Program_State();
    shell::Create_All_Windows();
    Use_Linear_Temperature_Table(1);
    shell::Settings().Reply_Delay = 10;
    shell::TForm_OstrelGAS& w = *test_support::Main_Window();
    w.show();
    shell::Settings().Port_Name = fake.Port_Path();
    comm::Set_Port_Name(fake.Port_Path());
    comm::Open_Port();
    const bool linked = Wait_Until(
        [] {
            // An open link is not enough: the initial read must be over, no request pending and
            // the monitoring loop loaded. The protocol pointer is tested before use because it can
            // be null.
            const comm::State& st = comm::state();
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return st.Link_Up_Flag == 1 && st.Initial_Read_Flag == 0 && st.Request_Code == 0 && lp &&
                   lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop;
        },
        15000);
    if (!linked) {
        std::fprintf(stderr, "no link\n");
        return 1;
    }
    // The software sensor with its reference, its group shown.
    const auto& boxes = configuration::state().Level_Sensor_Boxes;
    // The sensor name is taken from index 4, so at least five entries are needed.
    if (boxes.size() < 5)
        return 1;
    configuration::Ctl("ComboBox_CFG_Level_Type").Text = boxes[4].Name;
    configuration::state().Configuration.Level_Etalon = 600;
    configuration::Show_Level_Sensor();
    configuration::Controls_Changed();
    w.PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Configuration);
    test_support::Configuration_Page()->Select_CFG_Option(8);

    int rc = 0;
    auto replies = [&] { return list.Frames('#'); };
    auto shoot = [&](const Engine_State& state, const QString& name) {
        list.Play({{state, 1}});
        // Counted from the moment the new state is played. Waiting for three more frames, not one,
        // leaves room for a reply already under way with the old state.
        const int until = replies() + 3;
        Wait_Until([&] { return replies() >= until; }, 10000);
        Settle();
        if (!w.grab().save(out + "/" + name + ".png"))
            rc = 1;
    };
    for (uint32_t count : {50u, 250u, 520u}) {
        // The count sits above 21 low zero bits: 520 becomes 0x41000000. In 32 bits, counts up to
        // 2047 fit without losing their top bits.
        s.Level_Count = count << 21;
        shoot(s, QString("software_work_%1").arg(count));
    }
    // Only the work state changes here; the counter stays at 520 from the last turn of the loop.
    s.Work = Work_Petrol;
    shoot(s, "software_petrol");

    shell::Destroy_All_Windows();
    fake.Stop();
    return rc;
}
