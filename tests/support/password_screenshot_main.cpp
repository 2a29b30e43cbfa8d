// The device password window in one of its panels, over the main window, saved as a picture:
// drovan_password_screenshot OUT.png set|check|warning|ok [--window].
// set: password typed, name, phone and a two-line comment, the counter of the comment; check: a
// controller's password not remembered, a wrong one typed (the red warning) and the owner record;
// warning: no password held, with the "do not show" box; ok: the right password. The main window's
// title carries the owner's name where the password feature is on. --window saves the password
// window alone; otherwise the whole screen. Runs in a temporary start folder of its own, off every
// port.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/link/Device_Password.h"
#include "windows/link/TForm_PSW.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT.png set|check|warning|ok [--window]\n", argv[0]);
        return 2;
    }
    const std::string panel = argv[2];
    const bool window_only = argc > 3 && !std::strcmp(argv[3], "--window");
    const QString file = test_support::Shot_File(argv[1]);
    const test_support::Shot_Start start(test_support::Offline_Settings);
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->show();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    test_support::Main_Window()->move(screen.center() - test_support::Main_Window()->rect().center());
    // A controller with the password feature.
    configuration::Ctl("Label_checkPassword").Enabled = true;
    shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return true; };
    comm::TForm_PSW& w = *test_support::Reach_Password_Window();
    const auto record = comm::Build_Password_Block("Key1", "01.02.2026/Ann Lee//+48 555 0101///Fitted 2026");
    if (panel == "set") {
        comm::Decode_Password_Block(comm::Build_Password_Block("", ""));
        w.Show_Without_Not_Show();
        w.Button_PSW_Setting->click();
        QTest::keyClicks(w.Edit_PSW_pass1, "Key1");
        QTest::keyClicks(w.Edit_PSW_pass2, "Key1");
        w.Edit_PSW_Name->setFocus();
        QTest::keyClicks(w.Edit_PSW_Name, "Ann Lee");
        w.Edit_PSW_Phone->setFocus();
        QTest::keyClicks(w.Edit_PSW_Phone, "+48 555 0101");
        w.Memo_PSW_Comm->setFocus();
        QTest::keyClicks(w.Memo_PSW_Comm, "Fitted 2026");
    } else if (panel == "check") {
        comm::Decode_Password_Block(record);
        QTest::keyClicks(w.Edit_PSW_Input, "key");
        QTest::keyClick(w.Edit_PSW_Input, Qt::Key_Return);
    } else if (panel == "warning") {
        shell::Settings().CheckPassword = 1;
        comm::Decode_Password_Block(comm::Build_Password_Block("", ""));
    } else {
        comm::Decode_Password_Block(record);
        QTest::keyClicks(w.Edit_PSW_Input, "Key1");
        QTest::keyClick(w.Edit_PSW_Input, Qt::Key_Return);
        w.Timer_PSW_OK.stop();
    }
    Settle_For(window_only ? 300 : 1500);
    const QPixmap shot = window_only ? w.grab() : QGuiApplication::primaryScreen()->grabWindow(0);
    const int rc = shot.save(file) ? 0 : 1;
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    return rc;
}
