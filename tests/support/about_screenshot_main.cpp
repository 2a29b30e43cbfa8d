// The About page with a controller's identity, the dealer's boxes and (with --service) the service
// byte dumps, in English or in a test language in the Cyrillic code page:
// drovan_about_screenshot OUT.png [--test-language] [--service].
// Runs in a temporary start folder of its own; the picture is the whole screen.
#include "program/Program.h"
#include "core/Shell_State.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "windows/shell/TabSheet_About.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTabWidget>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Windows-1251 texts of the About page.
const char* const Test_Language =
    "Test language\r\n"
    "TabSheet_General \xce\xe1\xf9\xe8\xe5\r\n"
    "TabSheet_Configuration \xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe0\r\n"
    "TabSheet_Settings \xcf\xe0\xf0\xe0\xec\xe5\xf2\xf0\xfb\r\n"
    "TabSheet_About \xce \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xe5\r\n"
    "GroupBox_About_Program \xcf\xf0\xee\xe3\xf0\xe0\xec\xec\xe0\r\n"
    "Label_About_Ver \xc2\xe5\xf0\xf1\xe8\xff\r\n"
    "Label_About_Date \xc4\xe0\xf2\xe0\r\n"
    "GroupBox_About_Work \xc2\xf0\xe5\xec\xff \xf0\xe0\xe1\xee\xf2\xfb\r\n"
    "Label_About_Work_Gas \xcd\xe0 \xe3\xe0\xe7\xe5 (\xf7)\r\n"
    "Label_About_Work_Petrol \xcd\xe0 \xe1\xe5\xed\xe7\xe8\xed\xe5 (\xf7)\r\n"
    "GroupBox_About_HotKey \xc3\xee\xf0\xff\xf7\xe8\xe5 \xea\xeb\xe0\xe2\xe8\xf8\xe8\r\n"
    "Label_About_F1 \xce\xe1\xf9\xe8\xe5\r\n"
    "Label_About_F2 \xcd\xe0\xf1\xf2\xf0\xee\xe9\xea\xe0\r\n"
    "Label_About_F3 \xca\xe0\xeb\xe8\xe1\xf0\xee\xe2\xea\xe0\r\n"
    "Label_About_F4 \xce\xf1\xf6\xe8\xeb\xeb\xee\xe3\xf0\xe0\xf4\r\n"
    "Label_About_F5 \xc0\xe2\xf2\xee\xea\xe0\xeb\xe8\xe1\xf0\xee\xe2\xea\xe0\r\n"
    "Label_About_F6 \xce\xf8\xe8\xe1\xea\xe8\r\n"
    "Label_About_F7 \xcf\xe0\xf0\xe0\xec\xe5\xf2\xf0\xfb\r\n"
    "Label_About_F8 \xce \xef\xf0\xee\xe3\xf0\xe0\xec\xec\xe5\r\n"
    "Label_About_F10 \xd1\xee\xf5\xf0\xe0\xed\xe8\xf2\xfc \xef\xe0\xf0\xe0\xec\xe5\xf2\xf0\xfb\r\n"
    "Label_About_Letter_H \xd1\xef\xf0\xe0\xe2\xea\xe0\r\n"
    "Label_About_Letter_I \xd1\xf5\xe5\xec\xe0 \xf3\xf1\xf2\xe0\xed\xee\xe2\xea\xe8\r\n"
    "Label_About_Letter_F \xc2\xee \xe2\xe5\xf1\xfc \xfd\xea\xf0\xe0\xed\r\n"
    "Label_About_Letter_M \xd0\xe5\xe6\xe8\xec \xf0\xe0\xe1\xee\xf2\xfb\r\n"
    "Label_About_Letter_T \xcf\xe5\xf0\xe5\xe4\xe0\xf2\xfc \xe4\xe0\xed\xed\xfb\xe5 \xe2\r\n"
    "Label_About_Letter_R \xcf\xf0\xee\xf7\xe8\xf2\xe0\xf2\xfc \xe8\xe7\r\n"
    "Label_About_Letter_S \xd1\xee\xf5\xf0\xe0\xed\xe8\xf2\xfc\r\n"
    "Label_About_Letter_L \xc7\xe0\xe3\xf0\xf3\xe7\xe8\xf2\xfc\r\n"
    "Label_About_Letter_D \xcf\xee \xf3\xec\xee\xeb\xf7\xe0\xed\xe8\xfe\r\n"
    "Label_About_Letter_Z \xcc\xe0\xf1\xf8\xf2\xe0\xe1\r\n"
    "Label_About_Letter_X \xce\xf7\xe8\xf1\xf2\xe8\xf2\xfc \xf1\xeb\xe5\xe4\r\n"
    "Label_About_Letter_C \xd3\xef\xf0\xe0\xe2\xeb\xe5\xed\xe8\xe5 \xea\xe0\xf0\xf2\xee\xe9\r\n"
    "Label_About_Letter_V \xc2\xe8\xe4\r\n"
    "Label_About_Letter_B \xce\xe1\xe0 \xf1\xeb\xee\xff\r\n"
    "Label_About_Letter_N \xd1\xeb\xe5\xe4\xf3\xfe\xf9\xe0\xff \xf2\xee\xf7\xea\xe0\r\n"
    "Label_About_Letter_A \xc0\xe2\xf2\xee\xea\xee\xf0\xf0\xe5\xea\xf6\xe8\xff\r\n"
    "GroupBox_About_Select_CLB_Point \xc2\xfb\xe1\xee\xf0 \xf2\xee\xf7\xe5\xea \xea\xe0\xeb\xe8\xe1\xf0\xee\xe2\xea\xe8\r\n"
    "Label_About_Letter_012345 \xc2\xfb\xe1\xf0\xe0\xf2\xfc \xf2\xee\xf7\xea\xf3\r\n"
    "Label_About_Letter_P_1234 \xd2\xee\xf7\xea\xe8 \xe1\xe5\xed\xe7\xe8\xed\xe0\r\n"
    "Label_About_Letter_O_1234 \xd2\xee\xf7\xea\xe8 \xe3\xe0\xe7\xe0\r\n"
    "Label_About_Letter_Esc \xce\xf2\xec\xe5\xed\xe8\xf2\xfc \xe2\xfb\xe1\xee\xf0\r\n"
    "Label_About_Arrow_Key \xd1\xe4\xe2\xe8\xed\xf3\xf2\xfc \xf2\xee\xf7\xea\xf3\r\n"
    "Label_About_Mouse_Left \xc2\xfb\xe1\xf0\xe0\xf2\xfc \xe8 \xf1\xe4\xe2\xe8\xed\xf3\xf2\xfc \xf2\xee\xf7\xea\xf3\r\n"
    "Label_About_Mouse_Right \xcc\xe5\xed\xfe\r\n"
    "GroupBox_About_Technic \xd2\xe5\xf5\xef\xee\xe4\xe4\xe5\xf0\xe6\xea\xe0\r\n"
    "Label_Abou_Technic \xd2\xe5\xf5\xed\xe8\xf7\xe5\xf1\xea\xe0\xff \xef\xee\xe4\xe4\xe5\xf0\xe6\xea\xe0\r\n"
    "Button_About_Diagram \xd1\xf5\xe5\xec\xe0\r\n"
    "Button_About_Help \xd1\xef\xf0\xe0\xe2\xea\xe0\r\n"
    "Button_HEX_Loader \xc7\xe0\xe3\xf0\xf3\xe7\xf7\xe8\xea\r\n"
    "Button_About_History \xc8\xf1\xf2\xee\xf0\xe8\xff\r\n";

} // namespace

// Prepares a start folder, starts the program in it, fills the state and the page by hand, then
// grabs the screen. The exit code is 0 for a saved picture, 1 when saving failed and 2 when the
// output name is missing. The order of the steps matters: the settings must be on disk before the
// windows are made, and the windows must be released before the locals declared here go out of
// scope.
int main(int argc, char** argv)
{
    // Comes first because widgets need it, and because the settings file name is taken from the
    // application's path. It also removes the options Qt itself handles from argc and argv, so the
    // check below counts only what is left.
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT.png [--test-language] [--service]\n", argv[0]);
        return 2;
    }
    bool test_language = false, service = false;
    // The options may come in either order and unknown ones are ignored. The first argument is
    // always the picture's file, so an option put there would be taken as its name.
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--test-language"))
            test_language = true;
        else if (!std::strcmp(argv[i], "--service"))
            service = true;
    }
    // Made absolute before Shot_Start changes the current folder. A relative name resolved later
    // would land in the temporary folder and be deleted with it at the end.
    const QString file = test_support::Shot_File(argv[1]);
    // Settings lines are "key value {remark}".
    std::string ini = "Port_Name /nonexistent/ttyDrovan {}\r\n"
                      "Show_New_Car True {}\r\n"
                      "Firm_Box_Show True {}\r\n"
                      "Firm_Box_Name Northgate Gas Service {}\r\n"
                      "Firm_Address 14 Mill Lane, Harwick {}\r\n"
                      "Firm_Phone +44 1632 960 512 {}\r\n"
                      "Firm_eMail service@northgate.example {}\r\n"
                      "Firm_Site www.northgate.example {}\r\n"
                      "Tech_Box_Show True {}\r\n"
                      "Tech_Box_Name support@northgate.example {}\r\n";
    if (test_language)
        ini += "Language Test {}\r\nTest_C 204 {}\r\n";
    // The code comes from the program's own constant, so this line follows when the constant
    // changes.
    if (service)
        ini += "Secret_Key " + std::string(shell::Service_Access_Code) + " {}\r\n";
    // Lives until the end of main, so the program keeps its start folder for the whole run. It is
    // destroyed before program and app, which were declared earlier.
    const test_support::Shot_Start start(ini);
    // Written in both language modes; only the Language line added above names it. The file's base
    // name must match that line's value, here Test.
    start.folder.Write("Language/Test.lng", Test_Language);

    program::Wire_Program();
    // Main_Window gives null until the window set exists, so the unchecked calls through it must
    // stay below this line.
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();

    // A controller as identification leaves it: 121.08 hours on gas, 25.50 on petrol.
    configuration::Configuration_Class& c = configuration::state().Configuration;
    // These assignments change only the configuration state, so the calls that bring it to the
    // page have to come after them.
    c.Program_Name = "Celvaro4";
    c.Program_Version = "4.50";
    c.Program_Date = "12.03.2025";
    // Work time is held in minutes: 7265 / 60 is 121.08 hours and 1530 / 60 is 25.50.
    c.Work_Gas = 7265;
    c.Work_Petrol = 1530;
    comm::Show_Work_Hours();
    comm::Parse_Firmware_Version();
    configuration::Show_About_Fields();
    configuration::Controls_Changed();
    shell::TabSheet_About* page = test_support::Main_Window()->TabSheet_About;
    if (service) {
        // Sample text is set straight into the boxes, with no exchange on a port. The byte counts
        // are fixed text too and are not worked out from the dumps beside them, so changing a dump
        // leaves its count as it was.
        page->Edit_Tx_byte->setText("5");
        page->Edit_Tx_buf->setText("17 35 23 23 23 9E");
        page->Edit_Rx_byte->setText("40");
        page->Edit_Rx_buf->setText("17 35 00 7A 01 00 0C 1E 00 00 00 00 00 3C 00 00 00 00 00 00 00 00");
        page->Edit_Rx_Error_byte->setText("3");
        page->Edit_Rx_Error_buf->setText("17 35 00");
    }
    // Chosen before the window is shown, so that the first paint is already of this page.
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(page);
    test_support::Main_Window()->show();
    // Gives the start-up timers two seconds, then waits for the screen to settle. The result is
    // ignored on purpose of the limit: a picture is taken even if painting never stops.
    Settle_For(2000);
    // Settle_For already ends with a Settle; this one starts with a fresh limit and takes up work
    // that arrived since. With 10 seconds for each, the wait comes to about 2 + 10 + 10 = 22
    // seconds at worst.
    Settle();
    // Window 0 stands for the whole screen, so other visible windows are in the picture too. The
    // file's extension selects the image format. The result is kept in rc because the windows
    // still have to be taken down before main returns.
    const int rc = QGuiApplication::primaryScreen()->grabWindow(0).save(file) ? 0 : 1;
    // Called while the set still exists, since Main_Window would give null after the release
    // below. Both steps come after the grab, which needs the windows on screen.
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
