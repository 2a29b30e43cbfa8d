// The About page's buttons: the installation diagram found by program and language or chosen in a
// dialog, the help document chosen in the Help folder, and the firmware loader with and without a
// controller (the link end to end with the fake controller on a pty). What would be opened and what
// the dialogs would ask are recorded instead of shown.
#include "core/Shell_Events.h"
#include "core/File_Chooser.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "platform/Shell_Open.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/firmware/Firmware_Services.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/firmware/TForm_Loader.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// A left-button press as the mouse gives it, through the widget's event filters.
void Press(QWidget* w)
{
    const QPointF at(2, 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
}

// Records what would be opened and what the file dialogs would ask, and answers them.
class Recorder {
public:
    std::vector<std::string> opened;
    std::vector<shell::File_Choice> asked;
    std::string answer;  // the dialog's answer: a file, or empty for Cancel

    Recorder()
        : saved_opener_(platform::Shell_Open_Handler()), saved_chooser_(shell::File_Chooser_Handler())
    {
        platform::Shell_Open_Handler() = [this](const std::string& path) { opened.push_back(path); };
        shell::File_Chooser_Handler() = [this](const shell::File_Choice& choice) {
            asked.push_back(choice);
            return answer;
        };
    }
    ~Recorder()
    {
        platform::Shell_Open_Handler() = saved_opener_;
        shell::File_Chooser_Handler() = saved_chooser_;
    }

private:
    platform::Shell_Opener saved_opener_;
    shell::File_Chooser saved_chooser_;
};

// The page alone on a fresh program state, in a temporary start folder.
class About_Page : public ::testing::Test {
protected:
    Temp_Folder dir;
    Recorder rec;
    std::unique_ptr<shell::TabSheet_About> page;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::state().Start_Folder = dir.Root();
        shell::state().Language_Folder = dir.Path("Language");
        shell::state().Help_Folder = dir.Path("Help");
        page = std::make_unique<shell::TabSheet_About>();
    }
};

struct Diagram_Case {
    const char* what;
    const char* program;
    const char* language;
    std::vector<const char*> files;  // in the start folder
    const char* answer;              // the dialog's answer, if it is shown
    const char* opened;              // in the start folder; "" for nothing
    bool dialog;
};

TEST_F(About_Page, Diagram_By_Program_And_Language_Else_The_Dialog)
{
    const Diagram_Case cases[] = {
        {"language's picture first", "Klv 4", "Deutsch", {"Language/Klv 4_Deu.jpg", "Language/Klv 4_Eng.jpg"}, "",
         "Language/Klv 4_Deu.jpg", false},
        {"English picture next", "Klv 4", "Deutsch", {"Language/Klv 4_Eng.jpg"}, "", "Language/Klv 4_Eng.jpg", false},
        {"English: both names are _Eng", "Klv 4", "English", {"Language/Klv 4_Eng.jpg", "Language/Klv 4_Deu.jpg"}, "",
         "Language/Klv 4_Eng.jpg", false},
        {"names from Windows in other capitals", "Klv 4", "Deutsch",
         {"Language/KLV 4_deu.JPG", "Language/Klv 4_Eng.jpg"}, "", "Language/KLV 4_deu.JPG", false},
        {"English picture in other capitals", "Clv 8", "Polski", {"Language/clv 8_ENG.jpg"}, "",
         "Language/clv 8_ENG.jpg", false},
        {"another program's picture is not taken", "Klv 6", "Deutsch", {"Language/Klv 4_Deu.jpg"}, "", "", true},
        {"neither picture: the dialog, cancelled", "Klv 4", "Deutsch", {"Language/Other.jpg"}, "", "", true},
        {"neither picture: the dialog's choice", "Klv 4", "Deutsch", {"Language/Other.jpg"}, "Language/Other.jpg",
         "Language/Other.jpg", true},
        {"no Language folder at all", "Klv 4", "English", {}, "", "", true},
        {"a separator in the name", "../Klv 4", "English", {"Language/Klv 4_Eng.jpg", "Klv 4_Eng.jpg"}, "", "", true},
        {"a back-slash in the name", "x\\Klv 4", "English", {"Language/x\\Klv 4_Eng.jpg"}, "", "", true},
        {"a control byte in the name", "Klv\x01" "4", "English", {"Language/Klv\x01" "4_Eng.jpg"}, "", "", true},
        {"no program name", "", "English", {"Language/_Eng.jpg"}, "", "", true},
    };
    for (const Diagram_Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Folder start;
        shell::state().Language_Folder = start.Path("Language");
        for (const char* f : c.files)
            start.Write(f, "\xFF\xD8\xFF\xD9");
        configuration::state().Configuration.Program_Name = c.program;
        shell::Settings().Language = c.language;
        rec.opened.clear();
        rec.asked.clear();
        rec.answer = *c.answer ? start.Path(c.answer) : "";

        page->Button_About_Diagram->click();

        const std::vector<std::string> expected =
            *c.opened ? std::vector<std::string>{start.Path(c.opened)} : std::vector<std::string>{};
        EXPECT_EQ(rec.opened, expected);
        EXPECT_EQ(rec.asked.size(), c.dialog ? 1u : 0u);
        if (c.dialog && rec.asked.size() == 1) {
            EXPECT_FALSE(rec.asked[0].Save);
            EXPECT_EQ(rec.asked[0].Folder, start.Path("Language"));
            EXPECT_EQ(rec.asked[0].Filter, "Scheme (Diagram) files (*.jpg *.JPG);;All files (*)");
        }
    }
}

TEST_F(About_Page, Help_Document_Chosen_In_The_Help_Folder)
{
    // Missing folder: the dialog still starts there, and a cancel opens nothing.
    page->Button_About_Help->click();
    ASSERT_EQ(rec.asked.size(), 1u);
    EXPECT_FALSE(rec.asked[0].Save);
    EXPECT_EQ(rec.asked[0].Folder, dir.Path("Help"));
    EXPECT_EQ(rec.asked[0].Filter, "Help (Documentation) files (*.pdf *.PDF);;All files (*)");
    EXPECT_TRUE(rec.opened.empty());

    // A document that does not exist is still handed to the desktop.
    rec.answer = dir.Path("Help/F3_Eng.pdf");
    page->Button_About_Help->click();
    EXPECT_EQ(rec.asked.size(), 2u);
    EXPECT_EQ(rec.opened, std::vector<std::string>{dir.Path("Help/F3_Eng.pdf")});
}

TEST_F(About_Page, Version_Edits_Are_Display_Only)
{
    page->show();
    QLineEdit* const edits[] = {page->Edit_About_Ver, page->Edit_About_Date, page->Edit_About_Work_Gas,
                                page->Edit_About_Work_Petrol};
    for (QLineEdit* e : edits) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isReadOnly());
        page->Button_About_Help->setFocus();
        ASSERT_EQ(page->focusWidget(), page->Button_About_Help);
        Press(e);
        EXPECT_EQ(page->focusWidget(), page.get());
    }
}

// The whole program started as it starts, for the loader and history buttons.
class About_Page_Program : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    Recorder rec;
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    int loader_requests = 0;
    QObject guard;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        // The loader's exchange with the controller comes later: record the request it gets.
        QObject::disconnect(&shell::shell_events(), &shell::Shell_Events::Loader_Asked, nullptr, nullptr);
        QObject::connect(&shell::shell_events(), &shell::Shell_Events::Loader_Asked, &guard, [this] { ++loader_requests; });
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }
    static shell::TabSheet_About& Page() { return *test_support::Main_Window()->TabSheet_About; }

    // A stay-on-top main window set by the Settings page's box, and leftovers of an update check.
    void Arm_Loader_State()
    {
        test_support::Main_Window()->show();
        QCheckBox* box = test_support::Settings_Page()->CheckBox_Form_Style;
        if (box->isChecked())
            box->click();
        box->click();
        EXPECT_TRUE(test_support::Main_Window()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(shell::Settings().Form_Style, 1);
        firmware::state().Refused_Version_Flag = 1;
        firmware::state().Update_Version = 460;
    }
    void Expect_Style_Normal_Setting_Kept() const
    {
        EXPECT_FALSE(test_support::Main_Window()->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_TRUE(test_support::Main_Window()->isVisible());
        EXPECT_EQ(shell::Settings().Form_Style, 1);
        EXPECT_TRUE(test_support::Settings_Page()->CheckBox_Form_Style->isChecked());
        EXPECT_EQ(firmware::state().Refused_Version_Flag, 0);
        EXPECT_EQ(firmware::state().Update_Version, 0);
    }
};

TEST_F(About_Page_Program, Loader_Without_A_Link_Shows_The_Loader_Window_With_The_Version_Cleared)
{
    shell::Settings().Port_Name = "/nonexistent/ttyDrovan";
    test_support::Main_Window()->Startup_After_Create();
    ASSERT_EQ(comm::state().Link_Up_Flag, 0);
    // A version left from an earlier link would filter the loader's files.
    comm::state().Firmware_Version = 450;
    Arm_Loader_State();

    Page().Button_HEX_Loader->click();

    EXPECT_TRUE(test_support::Loader_Window()->isVisible());
    // The main window is disabled under the loader and owns it: a click on it cannot bury the one
    // window the fitter can still use.
    EXPECT_FALSE(test_support::Main_Window()->isEnabled());
    ASSERT_NE(test_support::Loader_Window()->windowHandle(), nullptr);
    EXPECT_EQ(test_support::Loader_Window()->windowHandle()->transientParent(),
              test_support::Main_Window()->windowHandle());
    EXPECT_EQ(comm::state().Firmware_Version, 0);
    EXPECT_EQ(loader_requests, 0);
    Expect_Style_Normal_Setting_Kept();

    // A press on the connection status does the same (the loader closed by its Exit button first,
    // which gives the main window back).
    test_support::Loader_Window()->Button_Loader_ExitClick();
    EXPECT_TRUE(test_support::Main_Window()->isEnabled());
    Arm_Loader_State();
    auto* status = test_support::Main_Window()->findChild<QLabel*>("Label_ConnectStatus");
    ASSERT_NE(status, nullptr);
    Press(status);
    EXPECT_TRUE(test_support::Loader_Window()->isVisible());
    Expect_Style_Normal_Setting_Kept();
}

TEST_F(About_Page_Program, Linked_Controller_Names_The_Diagram_And_Is_Asked_For_Its_Boot_Loader)
{
    dir.Write("Language/Clv 4_Eng.jpg", "\xFF\xD8\xFF\xD9");
    dir.Write("Language/Celvaro4_Eng.jpg", "\xFF\xD8\xFF\xD9");
    test_support::Main_Window()->Startup_After_Create();
    ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity("4.50", "Celvaro4")));
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    ASSERT_TRUE(comm::Open_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));

    // The controller's identity on the page; its picture goes by the model's display name.
    EXPECT_TRUE(Page().GroupBox_About_Program->isVisibleTo(&Page()));
    ASSERT_TRUE(Wait_Until([] { return test_support::Main_Window()->TabSheet_About->Edit_About_Ver->text() == "4.50"; }, 8000));
    Page().Button_About_Diagram->click();
    EXPECT_EQ(rec.opened, std::vector<std::string>{dir.Path("Language/Clv 4_Eng.jpg")});
    EXPECT_TRUE(rec.asked.empty());

    ASSERT_EQ(comm::state().Firmware_Version, 450);
    Arm_Loader_State();
    Page().Button_HEX_Loader->click();
    EXPECT_EQ(loader_requests, 1);
    EXPECT_FALSE(test_support::Loader_Window()->isVisible());
    // The controller's firmware stays known: the loader filters its files by it.
    EXPECT_EQ(comm::state().Firmware_Version, 450);
    Expect_Style_Normal_Setting_Kept();
}

TEST_F(About_Page_Program, History_Button_Shows_The_History_Window)
{
    test_support::Main_Window()->Startup_After_Create();
    ASSERT_FALSE(test_support::History_Window()->isVisible());
    Page().Button_About_History->click();
    EXPECT_TRUE(test_support::History_Window()->isVisible());
}

} // namespace
