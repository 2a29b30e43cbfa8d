// The program started through its entry in a folder without its temperature table (no file, an
// empty file, or a folder of that name: none holds a table), then linked to the fake controller
// over a pseudo-terminal: the first reading that needs the table reports the missing file once in
// a warning box and switches the vaporizer-temperature controls off.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Value_Codecs.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "windows/shell/File_Dialogs.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Start.h"
#include "support/Fake_List.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Editors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QTimer>
#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

enum class No_Table { Missing, Empty_File, Folder };

class Temperature_Table_Missing : public ::testing::TestWithParam<No_Table> {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    std::vector<std::string> warnings;
    shell::Warning_Prompt program_prompt;

    void SetUp() override
    {
        program::Reset_Program_State();
        program_prompt = shell::Warning_Handler();
        shell::Warning_Handler() = [this](const std::string& text) { warnings.push_back(text); };
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity()));
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        shell::Warning_Handler() = program_prompt;
    }
};

TEST_P(Temperature_Table_Missing, First_Reading_Warns_Once_And_Switches_The_Vaporizer_Temperature_Off)
{
    const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    ASSERT_FALSE(dir.Exists(exe + ".dat"));
    if (GetParam() == No_Table::Empty_File)
        dir.Write(exe + ".dat", "");
    else if (GetParam() == No_Table::Folder) {
        ASSERT_TRUE(QDir().mkpath(QString::fromStdString(dir.Path(exe + ".dat"))));
    }
    EXPECT_EQ(comm::temperature_source().Temperature_File_OK, 1);
    // Start-up resets the live displays through the live decoder: the first temperature reading.
    shell::Create_All_Windows();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings.front(), exe + ".dat file not found Temperature ERROR");
    EXPECT_EQ(comm::temperature_source().Temperature_File_OK, 0);
    auto vaporizer_off = [] {
        return !configuration::Ctl("UpDown_CFG_PG_Temper").Enabled && !configuration::Ctl("Edit_CFG_PG_Temper").Enabled &&
               !configuration::Ctl("Panel_GEN_Temp_Panel").Visible;
    };
    EXPECT_TRUE(vaporizer_off());

    // Linked, the controller's readings find the table missing as well: nothing more is said.
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    ASSERT_TRUE(comm::Open_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    const size_t replies = fake->Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= replies + 6; }, 8000));
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(comm::temperature_source().Temperature_File_OK, 0);
    EXPECT_TRUE(vaporizer_off());
}

// In an empty folder the warning is the first window: it comes before the main window is built,
// in the settings file's language (English under English_Menu) and under the program's title.
TEST(Temperature_Table_Warning, Comes_Before_The_Main_Window_Is_Built_In_The_Chosen_Language)
{
    const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    const struct {
        const char* settings;
        std::string text;
    } cases[] = {
        {"Language Test\r\n", exe + ".dat nicht gefunden Temperaturfehler"},
        {"Language Test\r\nEnglish_Menu True\r\n", exe + ".dat file not found Temperature ERROR"},
        {"", exe + ".dat file not found Temperature ERROR"},
    };
    struct Keep_Prompt {
        shell::Warning_Prompt program = shell::Warning_Handler();
        ~Keep_Prompt()
        {
            shell::Destroy_All_Windows();
            shell::Warning_Handler() = program;
        }
    } keep;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        Temp_Folder dir;
        Scoped_Current_Dir cwd{dir.Root()};
        dir.Write(exe + ".ini", c.settings);
        dir.Write("Language/Test.lng", "Test\r\nError_File_not_found nicht gefunden\r\nError_Temperature Temperaturfehler\r\n");
        program::Reset_Program_State();
        struct Told {
            std::string text;
            std::string title;
            bool window_started;
        };
        std::vector<Told> told;
        shell::Warning_Handler() = [&](const std::string& text) {
            const auto& log = shell::state().Step_Log;
            told.push_back({text, QCoreApplication::applicationName().toStdString(),
                            std::find(log.begin(), log.end(), "Title") != log.end()});
        };
        shell::Create_All_Windows();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text, c.text);
        EXPECT_EQ(told[0].title, exe + "  V3.11 + sound + skins");
        EXPECT_FALSE(told[0].window_started);
        EXPECT_EQ(comm::temperature_source().Temperature_File_OK, 0);
        shell::Destroy_All_Windows();
    }
}

// In a language of code page 1251 the warning's box shows the Cyrillic letters, as the main
// window's captions do: the program's own box decodes the text by the language's code page.
TEST(Temperature_Table_Warning, Box_Shows_The_Letters_Of_A_Language_In_Code_Page_1251)
{
    const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
    struct Keep_Prompt {
        shell::Warning_Prompt program = shell::Warning_Handler();
        ~Keep_Prompt()
        {
            shell::Destroy_All_Windows();
            shell::Warning_Handler() = program;
        }
    } keep;
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    dir.Write(exe + ".ini", "Language Test\r\nTest_C 204\r\n");
    // "не найден" and "Ошибка температуры" in code page 1251.
    dir.Write("Language/Test.lng", "Test\r\n"
                                   "Error_File_not_found \xED\xE5 \xED\xE0\xE9\xE4\xE5\xED\r\n"
                                   "Error_Temperature \xCE\xF8\xE8\xE1\xEA\xE0 \xF2\xE5\xEC\xEF\xE5\xF0\xE0\xF2\xF3\xF0\xFB\r\n");
    program::Reset_Program_State();
    shell::Warning_Handler() = shell::Run_Warning_Box;
    // The box runs modal at start-up; a watcher of its event loop reads it and answers OK.
    std::vector<QString> shown;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        shown.push_back(box->text());
        box->button(QMessageBox::Ok)->click();
    });
    watcher.start(1);
    shell::Create_All_Windows();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].toStdString(), exe + ".dat не найден "
                                            "Ошибка "
                                            "температуры");
}

INSTANTIATE_TEST_SUITE_P(No_Table_Kinds, Temperature_Table_Missing,
                         ::testing::Values(No_Table::Missing, No_Table::Empty_File, No_Table::Folder),
                         [](const ::testing::TestParamInfo<No_Table>& info) {
                             switch (info.param) {
                             case No_Table::Missing: return std::string("Missing");
                             case No_Table::Empty_File: return std::string("Empty_File");
                             case No_Table::Folder: return std::string("Folder");
                             }
                             return std::string();
                         });

} // namespace
