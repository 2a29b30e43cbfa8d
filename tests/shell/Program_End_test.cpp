// The program ends with its main window: closed while another of its windows is open, the message
// loop ends and the shutdown runs (the settings written). Real windows, offscreen.
#include "core/Param_File.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/TForm_Color.h"
#include "windows/TForm_OG_Error.h"
#include "windows/TForm_Port.h"
#include "windows/TForm_Sim.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

TEST(Program_End, Closing_The_Main_Window_Ends_The_Program_Whatever_Else_Is_Open)
{
    const struct {
        const char* other;
        std::function<QWidget*()> window;
    } cases[] = {
        {"colours", [] { return static_cast<QWidget*>(shell::TForm_Color::Instance()); }},
        {"transmission errors", [] { return static_cast<QWidget*>(comm::TForm_OG_Error::Instance()); }},
        {"simulator", [] { return static_cast<QWidget*>(comm::TForm_Sim::Instance()); }},
        {"port search", [] { return static_cast<QWidget*>(comm::TForm_Port::Instance()); }},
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
            shell::TForm_OstrelGAS::Instance()->close();
            // Still running after the close has been dealt with: end the loop and fail.
            QTimer::singleShot(0, [] {
                if (!shell::Program_Ending()) {
                    ADD_FAILURE() << "the program goes on after its main window closed";
                    QCoreApplication::exit(1);
                }
            });
        });
        EXPECT_EQ(shell::Run_Message_Loop(), 0);
        EXPECT_EQ(shell::TForm_OstrelGAS::Instance(), nullptr) << "the windows are released";
        // The shutdown saved the settings: every key, the language among them.
        shell::Param_File_Class f;
        ASSERT_TRUE(f.Load(dir.Path(ini)));
        EXPECT_TRUE(f.Find("Language"));
        EXPECT_TRUE(f.Find("Reply_Delay"));
        shell::Destroy_All_Windows();
    }
}

} // namespace
