// Pictures of the port search window and the port settings dialog, without a controller:
// drovan_port_screenshot OUT_FOLDER. Saves the search window waiting (the wheel a few spokes on),
// trying the second of three ports, and the "Setup" dialog on a port of a changed line.
#include "program/Program.h"
#include "program/Wiring.h"
#include "tools/link/Port_Search.h"
#include "windows/link/Port_Setup_Dialog.h"
#include "windows/link/TForm_Port.h"
#include "link/Link_State.h"
#include "link/TComPort.h"
#include "core/Settings_Class.h"
#include "support/Pty_Pair.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    program::Wire_Program();
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    // No start folder nor offline port lines: the search pictured reads the factory port settings,
    // and the dialog shows the fake /dev's path under this temporary folder.
    shell::Reset_Settings();
    QTemporaryDir folder;
    const std::string root = folder.path().toStdString();
    fs::create_directories(root + "/dev");
    fs::create_directories(root + "/sys");
    int rc = 0;
    auto save = [&](QWidget& w, const char* name) {
        Settle_For(50);
        if (!w.grab().save(out + "/" + name))
            rc = 1;
    };

    comm::Port_Search search;
    search.Roots.Dev = root + "/dev";
    search.Roots.Sys_Tty = root + "/sys";
    search.Remembered_Set = true;
    // No line is opened for the pictures: a try counts as opened.
    search.Open = [](const std::string&) { comm::state().Port_Open_Flag = 1; };
    auto form = std::make_unique<comm::TForm_Port>();
    QObject::connect(&search, &comm::Port_Search::Window_Asked, form.get(), [&] {
        form->Bind(&search);
        form->show();
    });
    QObject::connect(&search, &comm::Port_Search::View_Changed, form.get(), [&] { form->Show_View(); });

    // Waiting: no port; the wheel turned by seven ticks.
    search.Search_Ports();
    for (int i = 0; i < 7; ++i)
        search.Timer_Select_ComPortTimer();
    save(*form, "port_search_waiting.png");

    // Trying: three ports appeared; the second is being tried.
    test_support::Pty_Pair a, b, c;
    fs::create_symlink(a.Slave_Path(), root + "/dev/ttyUSB0");
    fs::create_symlink(b.Slave_Path(), root + "/dev/ttyUSB1");
    fs::create_symlink(c.Slave_Path(), root + "/dev/ttyACM0");
    search.Timer_Select_ComPortTimer();  // announced in green
    save(*form, "port_search_found.png");
    search.Timer_Select_ComPortTimer();  // the first port
    search.Try_Next_Port();              // its third identify attempt: the second
    save(*form, "port_search_trying.png");
    form->close();

    // The settings dialog on the second port, at 19200 baud, 7 data bits, even parity.
    comm::TComPort port;
    port.Set_Port_Name(root + "/dev/ttyUSB1");
    port.Set_Baud_Rate(19200);
    port.Set_Data_Bits(7);
    port.Set_Parity('E');
    comm::Port_Setup_Dialog dialog(port, search.Roots);
    dialog.show();
    save(dialog, "port_setup_dialog.png");
    return rc;
}
