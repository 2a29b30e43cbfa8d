// A picture of the Oscilloscope page running live in the whole program against the fake
// controller: drovan_osc_screenshot OUT.png [REPLIES]. The program starts in a temporary folder
// whose settings file names the fake's pseudo-terminal as the port, full screen on the
// Oscilloscope page with every channel and the grid shown; the fake's engine runs a script whose
// values swing through each channel's scale; Start is pressed and the screen is saved after the
// given number of live replies (default 60).
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Engine.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// One reply of a drive: speed, injection times, pressures and lambda swing at their own paces,
// the temperatures climb slowly.
Engine_State Drive(int n)
{
    Engine_State s = Idle_Engine(800, 4);
    const double t = n / 10.0;
    s.Rpm = 1500 + int(1200 * std::sin(t / 2.0)) + 300 * (n % 3);
    const uint16_t petrol = uint16_t(6000 + 3000 * std::sin(t / 2.0 + 0.5));
    const uint16_t gas = uint16_t(petrol * 1.3);
    s.Work = Work_Gas;
    for (int c = 0; c < 4; ++c) {
        s.Petrol[size_t(c)] = petrol;
        s.Gas[size_t(c)] = gas;
    }
    s.Injectors_On = 0x0F;
    s.Temp_Vap = uint16_t(700 + 4 * n);   // linear table: code - 400 tenths
    s.Temp_Gas = uint16_t(500 + 2 * n);
    s.Press_Coll = uint16_t(120 + 80 * std::sin(t / 1.5));
    s.Press_Vap = uint16_t(s.Press_Coll + 260 + 20 * std::sin(t));
    s.Lambda = uint16_t(40 + 40 * (1 + std::sin(t * 2.0)));
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [REPLIES]\n", argv[0]);
        return 2;
    }
    const QString out = Shot_File(argv[1]);
    const int replies = argc > 2 ? std::atoi(argv[2]) : 60;

    Fake_Identity id = List_Identity();
    id.Live_Length = uint8_t(Fake_Live_Length(450));
    Fake_Controller fake(id);
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    Fake_List list(id);
    std::vector<Script_Step> steps;
    for (int n = 0; n < 5000; ++n)
        steps.push_back({Drive(n), 1});
    list.Play(std::move(steps));
    fake.Register(0x17, list.Protocol());
    fake.Start();

    // The fake's port instead of the offline one: the program links at start-up.
    const Shot_Start start("Port_Name " + fake.Port_Path() +
                           "\r\nSearch_Port False\r\nFull_Screen True\r\nSkin_On False\r\nColors_ON True\r\n"
                           "Select_Page True\r\nPage_Number 3\r\nReply_Delay 10\r\nSave_Load_Data False\r\n"
                           "OSC_View_RPM True\r\nOSC_View_Gas True\r\nOSC_View_Petrol True\r\n"
                           "OSC_View_DegVap True\r\nOSC_View_DegGas True\r\nOSC_View_PressDiff True\r\n"
                           "OSC_View_PressColl True\r\nOSC_View_Liamb True\r\nOSC_View_Grid True\r\n"
                           "OSC_Step_Grid 2\r\nOSC_Max_mls 16\r\nOSC_Max_RPM 4000\r\n");

    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    // The fake's own temperature table (no table file in the folder); the window over the whole
    // screen, as a window manager maximises it, so that the pages are scaled to the screen.
    Use_Linear_Temperature_Table(1);
    test_support::Main_Window()->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    if (!Wait_Until([] { return comm::state().Link_Up_Flag != 0 && comm::state().Request_Code == 0; }, 20000))
        std::fprintf(stderr, "the link did not come up\n");
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Oscilloscope);
    // Pumped without naps: the live replies keep their pace, and the traces their place.
    Pump_Events(300);
    auto* page = test_support::Oscilloscope_Page();
    if (!page)
        return 1;
    page->Button_OSC_StartStop->click();
    const int from = list.Frames('#');
    if (!Wait_Until([&] { return list.Frames('#') >= from + replies; }, 60000))
        std::fprintf(stderr, "fewer live replies than asked for\n");
    Pump_Events(200);
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = shot.save(out);
    shell::Destroy_All_Windows();
    return saved ? 0 : 1;
}
