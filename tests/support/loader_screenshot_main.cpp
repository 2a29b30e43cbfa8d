// The firmware loader window in one of its states, saved as a picture, against the fake boot
// loader on a pseudo-terminal:
// drovan_loader_screenshot OUT.png waiting|off|controller|nofiles|filter|loading|completed|update [--screen]
// waiting: no boot loader answers (the help prompt); off: a 0.03 boot loader (the ignition-off
// prompt); controller: firmware 4.50 of a "Clv 4", the fitting files listed and one selected;
// nofiles: as controller, with no firmware file in the HEX folder; filter: no controller known,
// the files of the boot loader's device by the filter boxes; loading: an upload half-way;
// completed: its end; update: the message at connection for a refused firmware. --screen saves
// the whole screen with the main window behind.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/firmware/Loader_Protocol.h"
#include "windows/firmware/TForm_Loader.h"
#include "windows/shell/TForm_MSG.h"
#include "support/Fake_Boot_Loader.h"
#include "support/Hex_Files.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QGuiApplication>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <cstdio>
#include <cstring>
#include <string>

using namespace test_support;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png waiting|off|controller|nofiles|filter|loading|completed|update [--screen]\n",
                     argv[0]);
        return 2;
    }
    const std::string state = argv[2];
    const bool whole_screen = argc > 3 && !std::strcmp(argv[3], "--screen");
    const QString file = Shot_File(argv[1]);
    const Shot_Start start(Offline_Settings);
    const Temp_Folder& dir = start.folder;
    hex_files::Hex_Image big('E');
    big.Info("Celvaro4", "2026.02.20", "4.61");
    // Code records everywhere but at the info record's own address, 00 E0.
    for (unsigned r = 1; r < 40; ++r)
        if (r * 32 != 0xE0)
            big.Plain(uint16_t(r * 32), hex_files::Counting(32, uint8_t(r)));
    if (state == "nofiles") {
        // The folder is there, without a firmware file in it.
        dir.Write("HEX/readme.txt", "");
    } else {
        dir.Write("HEX/Clv4_461.hex", big.Bytes_Text());
        dir.Write("HEX/Clv4_458.hex", hex_files::Small_Image('E', "Celvaro4", "4.58", "2025.11.03").Bytes_Text());
        dir.Write("HEX/Clv4 405 no comparator.hex",
                  hex_files::Small_Image('E', "Celvaro4", "4.05", "2025.06.30").Bytes_Text());
        dir.Write("HEX/Clv6_460.hex", hex_files::Small_Image('E', "Celvaro6", "4.60", "2026.01.15").Bytes_Text());
        dir.Write("HEX/Clv8_810.hex", hex_files::Small_Image('T', "Celvaro8", "8.10", "2026.01.15").Bytes_Text());
    }

    Fake_Controller fake;
    Fake_Boot_Loader boot(state == "off" ? 3 : 5, 'E');
    fake.Register(0x35, Fake_Protocol{});
    fake.Register(0xF1, boot.Protocol());
    if (state == "waiting")
        boot.Power_Off();
    fake.Start();

    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    // The start-up has read its settings: the folder and the port are the fake's from here.
    shell::state().Start_Folder = dir.Root();
    shell::Settings().Port_Name = fake.Port_Path();
    comm::Set_Port_Name(fake.Port_Path());
    comm::Open_Port();
    Settle();

    if (state == "update") {
        shell::Show_Message(shell::Kind_Timed_Text, shell::Translate_Once("MSG_Fatal_Hex_UpDate"), 0x0000FF);
        Wait_Until([] { return test_support::MSG_Window()->isVisible(); }, 3000);
    } else {
        if (state != "filter") {
            comm::state().Firmware_Version = 450;
            comm::state().Model_Caption = "\"Clv 4\"";
            configuration::state().Configuration.Inject_Num = 4;
        }
        firmware::Open_Loader();
        firmware::TForm_Loader& w = *test_support::Loader_Window();
        if (state == "waiting") {
            Wait_Until([&] { return boot.Polls() >= 3; }, 5000);
        } else if (state == "off" || state == "nofiles") {
            Wait_Until([&] { return firmware::state().Loader_Connected_Flag == 1; }, 5000);
        } else {
            Wait_Until([&] { return firmware::state().Loader_Connected_Flag == 1 && !w.Timer_Loader_List.isActive() &&
                                    w.ListBox_Loader_File_List->count() > 0; }, 10000);
            // The upload sends the big file; the list shows first the line of the lower version.
            const bool upload = state == "loading" || state == "completed";
            w.ListBox_Loader_File_List->setCurrentRow(upload ? w.ListBox_Loader_File_List->count() - 1 : 0);
            w.ListBox_Loader_File_ListClick();
            if (upload) {
                w.Button_Loader_Load->click();
                if (state == "loading") {
                    Wait_Until([&] { return w.Gauge_Loader_Transmit->value() > w.Gauge_Loader_Transmit->maximum() / 2; }, 60000);
                    // The boot loader falls silent half-way, so the picture is not taken after the end.
                    boot.Power_Off();
                } else
                    Wait_Until([&] { return !firmware::loader().Firmware_File_Open && w.Gauge_Loader_Transmit->value() > 1; },
                               60000);
            }
        }
    }
    Settle_For(whole_screen ? 1500 : 200);
    // The message of the configuration copy would cover the picture.
    if (state == "loading" || state == "completed")
        test_support::MSG_Window()->hide();
    QWidget* w = state == "update" ? static_cast<QWidget*>(test_support::MSG_Window()) : static_cast<QWidget*>(test_support::Loader_Window());
    const QPixmap shot = whole_screen ? QGuiApplication::primaryScreen()->grabWindow(0) : w->grab();
    const int rc = shot.save(file) ? 0 : 1;
    fake.Stop();
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
