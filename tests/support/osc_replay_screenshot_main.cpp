// A picture of the Oscilloscope page replaying two recordings with "Both":
// drovan_osc_replay_screenshot OUT.png [POSITION_1 POSITION_2]. The program starts full screen in
// a temporary folder on the Oscilloscope page with every channel and the grid shown; two drives
// are written there as recordings, loaded into slots 1 and 2 through the file chooser, "Both" is
// ticked and the track bars are moved (defaults 120 and 80).
#include "program/Program.h"
#include "core/File_Chooser.h"
#include "model/OSC_File.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

using namespace test_support;

namespace {

// One sample of a drive; `pace` makes the second drive differ from the first.
monitoring::OSC_Sample Drive(int n, double pace)
{
    const double t = n / 10.0 * pace;
    const int rpm = 1800 + int(1100 * std::sin(t / 2.0));
    const int petrol = 600 + int(300 * std::sin(t / 2.0 + 0.5));   // hundredths of a ms
    const int gas = petrol * 13 / 10;
    const int coll = 45 + int(30 * std::sin(t / 1.5));             // hundredths of a bar
    const int diff = 110 + int(15 * std::sin(t));
    const int lambda = 45 + int(40 * std::sin(t * 2.0));           // hundredths of a volt
    return monitoring::Make_OSC_Sample(rpm, gas, petrol, 300 + 2 * n, 150 + n, diff, lambda, coll);
}

std::string Recording(int samples, double pace)
{
    std::string bytes(size_t(samples) * monitoring::OSC_Sample_Bytes, '\0');
    for (int n = 0; n < samples; ++n)
        monitoring::Encode_OSC_Sample(Drive(n, pace), reinterpret_cast<uint8_t*>(&bytes[size_t(n) * 16]));
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [POSITION_1 POSITION_2]\n", argv[0]);
        return 2;
    }
    const QString out = Shot_File(argv[1]);
    const int position_1 = argc > 2 ? std::atoi(argv[2]) : 120;
    const int position_2 = argc > 3 ? std::atoi(argv[3]) : 80;

    const Shot_Start start("Port_Name COM99\r\nSearch_Port False\r\nFull_Screen True\r\nSkin_On False\r\n"
                           "Colors_ON True\r\nSelect_Page True\r\nPage_Number 3\r\nSave_Load_Data False\r\n"
                           "OSC_View_RPM True\r\nOSC_View_Gas True\r\nOSC_View_Petrol True\r\n"
                           "OSC_View_DegVap True\r\nOSC_View_DegGas True\r\nOSC_View_PressDiff True\r\n"
                           "OSC_View_PressColl True\r\nOSC_View_Liamb True\r\nOSC_View_Grid True\r\n"
                           "OSC_Step_Grid 5\r\nOSC_Max_mls 16\r\nOSC_Max_RPM 4000\r\n");
    const Temp_Folder& dir = start.folder;
    const std::string first = dir.Write("drive morning.osc", Recording(600, 1.0));
    const std::string second = dir.Write("drive evening.osc", Recording(450, 1.15));

    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Oscilloscope);
    Settle();
    auto* page = test_support::Oscilloscope_Page();
    if (!page)
        return 1;

    std::string answer = first;
    shell::File_Chooser_Handler() = [&answer](const shell::File_Choice&) { return answer; };
    page->Button_OSC_FromFile->click();
    page->Edit_OSC_FileName_2Click();
    answer = second;
    page->Button_OSC_FromFile->click();
    page->CheckBox_OSC_File_Both->setChecked(true);
    page->TrackBar_OSC_2->setValue(position_2);
    page->TrackBar_OSC_1->setValue(position_1);
    Settle();
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0);
    const bool saved = shot.save(out);
    shell::Destroy_All_Windows();
    return saved ? 0 : 1;
}
