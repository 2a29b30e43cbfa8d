// The update offer at connection over the main window: a controller at 3.55 with 3.99 in the HEX
// folder (Yes/No), or with --refused one at 4.52 with 4.60 there (the timed message):
// drovan_firmware_update_screenshot OUT.png [--refused].
// Runs in a temporary start folder of its own; the picture is the whole screen.
#include "program/Program.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Hex_Files.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/firmware/Firmware_Services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [--refused]\n", argv[0]);
        return 2;
    }
    const bool refused = argc > 2 && !std::strcmp(argv[2], "--refused");
    const QString file = test_support::Shot_File(argv[1]);
    const std::string offered = refused ? "4.60" : "3.99";
    const test_support::Shot_Start start("Port_Name /nonexistent/ttyDrovan {}\r\n");
    start.folder.Write("HEX/update.hex", hex_files::Small_Image('T', "Celvaro4", offered).Bytes_Text());

    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c.Program_Name = "Celvaro4";
    c.Program_Version = refused ? "4.52" : "3.55";
    c.Program_Date = "12.03.2025";
    comm::Parse_Firmware_Version();
    test_support::Main_Window()->show();
    // As at the end of the controller's identification.
    firmware::Check_Firmware_Update();
    firmware::Timer_Loader_UpDate().stop();
    Settle_For(1500);
    Settle();
    const int rc = QGuiApplication::primaryScreen()->grabWindow(0).save(file) ? 0 : 1;
    shell::Destroy_All_Windows();
    return rc;
}
