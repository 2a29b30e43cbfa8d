// The history window: History.ver from the start folder, or the one line that says it is
// missing; placed under the main window's corner and loaded again at every opening; decoded by
// the language's character set; bad files neither crash it nor leave an earlier text behind.
#include <algorithm>
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/shell/TabSheet_About.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

using namespace monitoring;

namespace {

class History_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    QWidget main;
    std::unique_ptr<TForm_History> w;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::state().Start_Folder = dir.Root();
        shell::state().Language_Folder = dir.Path("Language");
        widgets::Set_Main_Window_Widget(&main);
        main.setGeometry(100, 200, 800, 600);
        w = std::make_unique<TForm_History>();
    }
    void TearDown() override
    {
        w.reset();
        widgets::Set_Main_Window_Widget(nullptr);
        program::Reset_Program_State();
    }
    void Open()
    {
        w->show();
        w->Show_History();
    }
    QString Memo() const { return w->Memo_History->toPlainText(); }
};

TEST_F(History_Window, Missing_File_Gives_One_Line_And_The_Caption)
{
    Open();
    EXPECT_EQ(Memo(), "History file updates for it");
    EXPECT_EQ(w->Memo_History->document()->blockCount(), 1);
    EXPECT_EQ(w->windowTitle(), "The history of the software updates");
    EXPECT_TRUE(w->Memo_History->isReadOnly());
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w->Memo_History->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

TEST_F(History_Window, Reopening_Reloads_And_Places_Again)
{
    Open();
    EXPECT_EQ(w->pos(), main.frameGeometry().topLeft() + QPoint(0, 30));
    // The fitter moves both windows; the file appears meanwhile.
    dir.Write("History.ver", "4.50 first\r\n4.51 second\r\n");
    w->move(10, 10);
    main.move(200, 50);
    Open();
    EXPECT_EQ(w->pos(), main.frameGeometry().topLeft() + QPoint(0, 30));
    EXPECT_EQ(Memo(), "4.50 first\n4.51 second");
    // Gone again: the missing-file line, nothing of the old text.
    std::filesystem::remove(dir.Path("History.ver"));
    Open();
    EXPECT_EQ(Memo(), "History file updates for it");
}

TEST_F(History_Window, File_Bytes_To_Lines)
{
    struct Row {
        const char* Name;
        std::string Bytes;
        int Charset;
        QString Text;
        int Lines;
    };
    const Row rows[] = {
        {"crlf", "a\r\nb\r\n", 0, "a\nb", 2},
        {"lf", "a\nb\nc", 0, "a\nb\nc", 3},
        {"lone cr and blank lines", "a\rb\n\n\r\nc", 0, "a\nb\n\n\nc", 5},
        {"empty", "", 0, "", 1},
        // "Версия" in Windows-1251 under a Cyrillic language.
        {"cp1251", "\xC2\xE5\xF0\xF1\xE8\xFF 4.50\r\n", 204, QString::fromUtf8("Версия 4.50"), 1},
        // The same bytes under a Western language are Latin letters.
        {"cp1252", "\xC2\xE5\r\n", 0, QString::fromUtf8("Âå"), 1},
        {"binary", std::string("\x00\x01\xFF\r\n\x00z", 7), 0, QString::fromUtf8(" \x01ÿ\n z"), 2},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        shell::translation_state().Language_Charset = r.Charset;
        dir.Write("History.ver", r.Bytes);
        Open();
        EXPECT_EQ(Memo(), r.Text);
        EXPECT_EQ(w->Memo_History->document()->blockCount(), r.Lines);
    }
}

TEST_F(History_Window, Cyrillic_Language_File_Gives_Its_Missing_Line)
{
    shell::Settings().Language = "Russian";
    shell::translation_state().Language_Charset = 204;
    // "Нет файла" and "История" in Windows-1251.
    dir.Write("Language/Russian.lng", "Russian\r\nError_History_File \xCD\xE5\xF2 \xF4\xE0\xE9\xEB\xE0\r\n"
                                      "Button_About_History_Hint \xC8\xF1\xF2\xEE\xF0\xE8\xFF\r\n");
    Open();
    EXPECT_EQ(Memo(), QString::fromUtf8("Нет файла"));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("История"));
}

TEST_F(History_Window, Large_File_Loads_Whole_And_Is_Never_Written)
{
    // 50 MB of numbered lines.
    std::string bytes;
    bytes.reserve(50u << 20);
    for (int i = 0; bytes.size() < (50u << 20); ++i)
        bytes += "line " + std::to_string(i) + " of the program's change history, kept as it is\r\n";
    const std::string path = dir.Write("History.ver", bytes);
    const auto written = std::filesystem::last_write_time(path);
    Open();
    const QString text = Memo();
    EXPECT_TRUE(text.startsWith("line 0 of"));
    EXPECT_TRUE(text.endsWith("kept as it is"));
    EXPECT_EQ(std::filesystem::file_size(path), bytes.size());
    EXPECT_EQ(std::filesystem::last_write_time(path), written);
}

// The About page's History button shows the window and fills it, under the main window.
TEST(History_Window_Program, About_Button_Shows_The_History)
{
    Temp_Folder dir;
    Scoped_Current_Dir cwd(dir.Root());
    program::Reset_Program_State();
    shell::Create_All_Windows();
    shell::state().Start_Folder = dir.Root();
    dir.Write("history.VER", "4.50\r\n");
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->TabSheet_About->Button_About_History->click();
    EXPECT_TRUE(test_support::History_Window()->isVisible());
    EXPECT_EQ(test_support::History_Window()->Memo_History->toPlainText(), "4.50");
    // Under the main window's top, kept on the screen where the main window's frame starts left of it.
    const QPoint main_corner = test_support::Main_Window()->frameGeometry().topLeft();
    EXPECT_EQ(test_support::History_Window()->pos(), QPoint(std::max(0, main_corner.x()), main_corner.y() + 30));
    shell::Destroy_All_Windows();
    program::Reset_Program_State();
}

} // namespace
