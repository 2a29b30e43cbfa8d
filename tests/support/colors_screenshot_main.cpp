// Pictures of the colour scheme: drovan_colors_screenshot OUT_FOLDER [--skins-off].
// Saves main_colors_on.png (the main window's Settings page and status bar in the default colours),
// main_colors_off.png (the same with colours switched off on the page), color_window.png (the
// colour window alone on the port-open slot) and color_over_main.png (the whole screen with it).
#include "program/Program.h"
#include "core/Color_Slots.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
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
    shell::TForm_OstrelGAS::Instance()->Startup_After_Create();
    shell::TForm_OstrelGAS::Instance()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::SettingsPage);
    shell::TForm_OstrelGAS::Instance()->show();
    Settle_For(1600);  // the skin start-up steps come 500 + 500 + 200 ms after the show
    shell::TForm_OstrelGAS::Instance()->grab().save(out + "/main_colors_on.png");

    shell::TabSheet_Settings* page = shell::TForm_OstrelGAS::Instance()->TabSheet_Settings;
    page->Label_ColorsClick();
    Settle_For(500);
    shell::TForm_OstrelGAS::Instance()->grab().save(out + "/main_colors_off.png");
    page->Label_ColorsClick();

    page->Button_ColorsClick();
    shell::TForm_Color::Instance()->ComboBox_Colors->setCurrentIndex(32);
    shell::TForm_Color::Instance()->ComboBox_ColorsChange();
    Settle_For(500);
    shell::TForm_Color::Instance()->grab().save(out + "/color_window.png");
    if (QScreen* screen = QGuiApplication::primaryScreen())
        screen->grabWindow(0).save(out + "/color_over_main.png");
    shell::TForm_Color::Instance()->close();
    shell::Destroy_All_Windows();
    return 0;
}
