// Pictures of the font window over the started main window: drovan_font_screenshot OUT_FOLDER.
// Saves font_window.png (the window alone, with the settings file's font and graphic sizes) and
// font_over_main.png (the whole screen with the main window behind it).
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/TForm_Font.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QThread>

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    Temp_Folder folder;
    Scoped_Current_Dir cwd(folder.Root());
    const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    folder.Write(exe + ".ini", "Port_Name /nonexistent/ttyDrovan\r\nSearch_Port False\r\nFull_Screen False\r\n"
                               "Graph_Text_Size 2\r\nICO_Disp_OffSet 6\r\nTools_Bar True\r\n");
    program::Reset_Program_State();
    shell::Create_All_Windows();
    Form_OstrelGAS->Startup_After_Create();
    Form_OstrelGAS->show();
    Form_Font->show();
    for (int i = 0; i < 20; ++i) {
        app.processEvents();
        QThread::msleep(20);
    }
    Form_Font->grab().save(out + "/font_window.png");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/font_over_main.png");
    Form_Font->close();
    shell::Destroy_All_Windows();
    return 0;
}
