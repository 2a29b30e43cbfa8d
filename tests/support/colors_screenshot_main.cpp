// Pictures of the colour scheme: drovan_colors_screenshot OUT_FOLDER [--skins-off].
// Saves main_colors_on.png (the main window's Settings page and status bar in the default colours),
// main_colors_off.png (the same with colours switched off on the page), color_window.png (the
// colour window alone on the port-open slot) and color_over_main.png (the whole screen with it).
#include "program/Program.h"
#include "core/Color_Slots.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "windows/shell/TForm_Color.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QTabWidget>

#include <cstdio>
#include <cstring>
#include <string>

using namespace test_support;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [--skins-off]\n", argv[0]);
        return 2;
    }
    const QString out = Shot_Folder(argv[1]);
    const bool skins_off = argc > 2 && !std::strcmp(argv[2], "--skins-off");

    Shot_Start start(std::string(Offline_Settings) + "Full_Screen False\r\n" + (skins_off ? "Skin_On False\r\n" : ""));
    program::Reset_Program_State();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::SettingsPage);
    test_support::Main_Window()->show();
    Settle_For(1600);  // the skin start-up steps come 500 + 500 + 200 ms after the show
    test_support::Main_Window()->grab().save(out + "/main_colors_on.png");

    shell::TabSheet_Settings* page = test_support::Main_Window()->TabSheet_Settings;
    page->Label_ColorsClick();
    Settle_For(500);
    test_support::Main_Window()->grab().save(out + "/main_colors_off.png");
    page->Label_ColorsClick();

    page->Button_ColorsClick();
    test_support::Color_Window()->ComboBox_Colors->setCurrentIndex(32);
    test_support::Color_Window()->ComboBox_ColorsChange();
    Settle_For(500);
    test_support::Color_Window()->grab().save(out + "/color_window.png");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/color_over_main.png");
    test_support::Color_Window()->close();
    shell::Destroy_All_Windows();
    return 0;
}
