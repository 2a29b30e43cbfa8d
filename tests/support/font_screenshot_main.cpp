// Pictures of the font window over the started main window: drovan_font_screenshot OUT_FOLDER.
// Saves font_window_<case>.png (the window alone) and font_over_main_<case>.png (the whole screen
// with the main window behind it) for the default settings and for the tools bar following a
// graphic text size of 2.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "windows/shell/TForm_Font.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <string>

using namespace test_support;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;

    const std::string base = std::string(Offline_Settings) + "Full_Screen False\r\n";
    Shot_Start start(base);
    const struct {
        const char* name;
        std::string settings;
    } shots[] = {
        {"defaults", ""},
        {"tools_bar", "Graph_Text_Size 2\r\nICO_Disp_OffSet 6\r\nTools_Bar True\r\n"},
    };
    for (const auto& shot : shots) {
        start.Write_Settings(base + shot.settings);
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
        test_support::Main_Window()->show();
        test_support::Font_Window()->show();
        Settle_For(400);
        const QString name = QString::fromLatin1(shot.name);
        test_support::Font_Window()->grab().save(out + "/font_window_" + name + ".png");
        if (QScreen* screen = QGuiApplication::primaryScreen())
            screen->grabWindow(0).save(out + "/font_over_main_" + name + ".png");
        test_support::Font_Window()->close();
        test_support::Main_Window()->FormDestroy();
        shell::Destroy_All_Windows();
    }
    return 0;
}
