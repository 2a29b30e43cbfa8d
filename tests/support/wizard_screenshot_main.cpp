// Pictures of the new-car start panel and of the wizard at each of its 13 steps, without a link and
// linked to the fake controller (newer generation, firmware 4.50):
// drovan_wizard_screenshot OUT_FOLDER. Saves start_panel.png, wizard_unlinked_NN.png and
// wizard_linked_NN.png (NN = 01..13).
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "windows/configuration/TForm_OG_Input.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>

#include <cstdio>
#include <memory>
#include <string>

namespace {

QString Out;

void Save(QWidget* w, const QString& name)
{
    Settle();
    if (!w->grab().save(Out + "/" + name))
        std::fprintf(stderr, "could not save %s\n", qPrintable(name));
}

QString Numbered(const char* prefix, int step)
{
    return QString("%1_%2.png").arg(prefix).arg(step, 2, 10, QChar('0'));
}

// Every step, from step 1 (reached by Back when the wizard opened further on) by Next.
void Walk(const char* prefix, bool linked)
{
    configuration::TForm_OG_Input& w = *test_support::OG_Input_Window();
    while (configuration::state().Input_Step > 1)
        w.Button_IN_BackClick();
    // Linked, step 1 shows the engine state of the last live reply; without the link it stays as
    // the wizard opened.
    comm::state().Engine_Turning_Flag = 1;
    if (linked)
        w.Input_Live_Reply();
    Save(&w, Numbered(prefix, 1));
    w.Input_Live_Reply();
    for (int step = 2; step <= configuration::TForm_OG_Input::Step_Count; ++step) {
        w.Button_IN_NextClick();
        Save(&w, Numbered(prefix, step));
    }
    w.Button_IN_CancelClick();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    Out = test_support::Shot_Folder(argv[1]);

    // The start panel as the program shows it at start, with "No more show" cleared.
    const test_support::Shot_Start start(std::string(test_support::Offline_Settings) + "Show_New_Car False\r\n");
    const Temp_Folder& folder = start.folder;
    QDir().mkpath(QString::fromStdString(folder.Path("Config")));
    program::Reset_Program_State();
    shell::Create_All_Windows();
    shell::Settings().CFG_File_Path = folder.Path("Config");
    test_support::Main_Window()->show();
    Save(test_support::Main_Window(), "start_panel.png");
    test_support::Main_Window()->Button_IN_No_NewClick();

    // Without a link.
    test_support::Main_Window()->Button_InputClick();
    Walk("wizard_unlinked", false);

    // Linked.
    std::unique_ptr<test_support::Fake_Controller> fake;
    std::unique_ptr<test_support::Fake_List> list;
    fake = std::make_unique<test_support::Fake_Controller>(test_support::List_Identity());
    list = std::make_unique<test_support::Fake_List>(test_support::List_Identity());
    fake->Register(0x17, list->Protocol());
    fake->Start();
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    comm::Open_Port();
    if (!test_support::Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000)) {
        std::fprintf(stderr, "the fake controller did not link\n");
        return 1;
    }
    test_support::Wait_Until([] { return comm::state().Initial_Read_Flag == 0 && comm::state().Request_Code == 0; }, 8000);
    comm::state().Engine_Turning_Flag = 1;
    test_support::Main_Window()->Button_InputClick();
    Walk("wizard_linked", true);

    comm::Close_Port();
    fake->Stop();
    shell::Destroy_All_Windows();
    return 0;
}
