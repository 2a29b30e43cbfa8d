// The program ends with its main window: closed while another of its windows is open, the message
// loop ends and the shutdown runs (the settings written). Real windows, offscreen.
#include "core/Param_File.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/shell/TForm_Color.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/link/TForm_OG_Error.h"
#include "windows/link/TForm_Port.h"
#include "windows/link/TForm_Sim.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(Program_End, Closing_The_Main_Window_Ends_The_Program_Whatever_Else_Is_Open)
{
    const struct {
        const char* other;
        std::function<QWidget*()> window;
    } cases[] = {
        {"colours", [] { return static_cast<QWidget*>(test_support::Color_Window()); }},
        {"transmission errors", [] { return static_cast<QWidget*>(test_support::Reach_Error_Window()); }},
        {"simulator", [] { return static_cast<QWidget*>(test_support::Sim_Window()); }},
        {"port search", [] { return static_cast<QWidget*>(test_support::Port_Window()); }},
    };
    const std::string ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other);
        Temp_Folder dir;
        Scoped_Current_Dir cwd{dir.Root()};
        program::Reset_Program_State();
        dir.Write(ini, "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nSave_by_Closed True\r\n");
        shell::Main_Block_Start("");
        QWidget* other = c.window();
        other->show();
        QTimer::singleShot(0, [] {
            test_support::Main_Window()->close();
            // Still running after the close has been dealt with: end the loop and fail.
            QTimer::singleShot(0, [] {
                if (!shell::Program_Ending()) {
                    ADD_FAILURE() << "the program goes on after its main window closed";
                    QCoreApplication::exit(1);
                }
            });
        });
        EXPECT_EQ(shell::Run_Message_Loop(), 0);
        EXPECT_EQ(test_support::Main_Window(), nullptr) << "the windows are released";
        // The shutdown saved the settings: every key, the language among them.
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(ini)));
        EXPECT_TRUE(f.Find("Language"));
        EXPECT_TRUE(f.Find("Reply_Delay"));
        shell::Destroy_All_Windows();
    }
}

// Indicator windows still open when the program ends keep their keys, with or without the save of
// all settings, and open again at the next start. Only a window the fitter closes drops them.
TEST(Program_End, Indicator_Windows_Open_At_The_End_Keep_Their_Keys)
{
    const std::string ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini";
    const std::string keys = "Form_ICO_Flag_3 True\r\nForm_ICO_Top_3 200\r\nForm_ICO_Left_3 300\r\n"
                             "Form_ICO_Width_3 180\r\nForm_ICO_Height_3 130\r\n"
                             "Form_ICO_Flag_9 True\r\nForm_ICO_Top_9 400\r\nForm_ICO_Left_9 500\r\n"
                             "Form_ICO_Width_9 240\r\nForm_ICO_Height_9 160\r\n";
    for (const bool save_all : {true, false}) {
        SCOPED_TRACE(save_all ? "Save_by_Closed on" : "Save_by_Closed off");
        Temp_Folder dir;
        Scoped_Current_Dir cwd{dir.Root()};
        program::Reset_Program_State();
        dir.Write(ini, "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nSave_by_Closed " +
                           std::string(save_all ? "True" : "False") + "\r\n" + keys);
        shell::Main_Block_Start("");
        for (int n : {3, 9})
            ASSERT_EQ(monitoring::indicator_state().Open[size_t(n)], 1) << n;
        QTimer::singleShot(0, [] { test_support::Main_Window()->close(); });
        EXPECT_EQ(shell::Run_Message_Loop(), 0);
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(ini)));
        for (const auto& [key, value] : std::vector<std::pair<const char*, const char*>>{
                 {"Form_ICO_Flag_3", "True"}, {"Form_ICO_Top_3", "200"}, {"Form_ICO_Left_3", "300"},
                 {"Form_ICO_Width_3", "180"}, {"Form_ICO_Height_3", "130"}, {"Form_ICO_Flag_9", "True"},
                 {"Form_ICO_Top_9", "400"}, {"Form_ICO_Left_9", "500"}, {"Form_ICO_Width_9", "240"},
                 {"Form_ICO_Height_9", "160"}}) {
            ASSERT_TRUE(f.Find(key)) << key;
            EXPECT_EQ(f.Value(size_t(f.Param_Index)), value) << key;
        }
        shell::Destroy_All_Windows();
    }
}

} // namespace
