// The hot keys end to end: the program's windows offscreen, the real port component and link, the
// fake controller (older generation) on a pseudo-terminal. R, T and S on the Configuration page
// reach the controller and the car file; F10 closes the port and leaves the window open.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"
#include "tools/configuration/CFG_Car_Record.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace test_support;

namespace {

class Hot_Keys_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        QDir().mkpath(QString::fromStdString(dir.Path("Config")));
        shell::Settings_Class& st = shell::Settings();
        st.CFG_File_Path = dir.Path("Config");
        st.CFG_File_Name = "AB123.cfg";
        st.Show_Dialogs = 0;
        // Temperature code i stands for i - 40 degrees.
        Use_Linear_Temperature_Table();
        test_support::Main_Window()->show();
        test_support::Main_Window()->activateWindow();
        QApplication::setActiveWindow(test_support::Main_Window());
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Configuration);
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();

        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, Fake_Identity{}));
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
        ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 10000));
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    // The initial read is over and live data are polled.
    bool Polling()
    {
        const auto ex = fake->Exchanges();
        return ex.size() > 2 && ex.back().Request.size() > 1 && ex.back().Request[1] == '#' &&
               comm::state().Initial_Read_Flag == 0 && comm::state().Request_Code == 0;
    }
    size_t Requests_Of(uint8_t command)
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command;
        return n;
    }
    // A key as the keyboard delivers it, to the window (no control has the focus).
    static void Key(int qt_key, const QString& text = {})
    {
        QWidget* to = QApplication::focusWidget();
        if (!to || to->window() != test_support::Main_Window())
            to = test_support::Main_Window();
        QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, Qt::NoModifier, text);
        QApplication::sendEvent(to, &release);
    }
    static std::string Ini()
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini";
    }
};

TEST_F(Hot_Keys_E2E, R_Receives_T_Transmits_S_Saves_The_Car_File)
{
    // R: the configuration read goes out and the page shows the controller's values. The fake
    // holds an ignition period of 25000 for the switching speed: 1200 rpm.
    configuration::state().Configuration.PG_RPM = 700;
    const size_t reads = Requests_Of('$');
    Key(Qt::Key_R, "r");
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('$') > reads && comm::state().Request_Code == 0; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return configuration::state().Configuration.PG_RPM == 1200; }, 3000));

    // T: the whole configuration goes into the controller.
    ASSERT_TRUE(configuration::Edit_Car_NumChange("AB123"));
    const int writes = fake->With_Lock([&] { return block->Config_Writes; });
    Key(Qt::Key_T, "t");
    ASSERT_TRUE(Wait_Until([&] { return fake->With_Lock([&] { return block->Config_Writes; }) > writes; }, 15000));
    ASSERT_TRUE(Wait_Until([] { return comm::state().CFG_Write_Chain_Flag == 0 && comm::state().Request_Code == 0; },
                           15000));

    // S: the car file is written between two frames.
    const std::string car = dir.Path("Config/AB123.cfg");
    QFile::remove(QString::fromStdString(car));
    Key(Qt::Key_S, "s");
    ASSERT_TRUE(Wait_Until([&] { return QFileInfo::exists(QString::fromStdString(car)); }, 5000));
    shell::Param_File_Class f;
    ASSERT_TRUE(f.Load(car));
    ASSERT_TRUE(f.Find("PG_RPM"));
    EXPECT_EQ(f.Param_Value, "1200");
}

TEST_F(Hot_Keys_E2E, F10_Closes_The_Port_And_Leaves_The_Window_Open)
{
    shell::Settings().Save_by_Closed = 1;
    shell::Settings().Reply_Delay = 75;
    Key(Qt::Key_F10);
    // The port is closed and the link's clocks stand, the watchdog too: the link does not come
    // back by itself (a tick of the sending clock would open the stored port again).
    EXPECT_FALSE(comm::Port_Connected());
    EXPECT_EQ(comm::state().Port_Open_Flag, 0);
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    const comm::Link& link = *test_support::Main_Window()->Link_Engine;
    EXPECT_FALSE(link.Timer_Sending.isActive());
    EXPECT_FALSE(link.Timer_Connect.isActive());
    EXPECT_FALSE(link.Timer_Check_Tx.isActive());
    // The window stays and goes on working.
    EXPECT_TRUE(test_support::Main_Window()->isVisible());
    Key(Qt::Key_F7);
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), 6);
    // The settings were written as at shutdown.
    shell::Param_File_Class first;
    ASSERT_TRUE(first.Load(dir.Path(Ini())));
    ASSERT_TRUE(first.Find("Reply_Delay"));
    EXPECT_EQ(first.Param_Value, "75");
    const size_t keys = first.Line_Count();

    // Closing the window runs the shutdown again, without harm: the file stays whole.
    test_support::Main_Window()->close();
    test_support::Main_Window()->FormDestroy();
    shell::Param_File_Class second;
    ASSERT_TRUE(second.Load(dir.Path(Ini())));
    EXPECT_EQ(second.Line_Count(), keys);
    ASSERT_TRUE(second.Find("Reply_Delay"));
    EXPECT_EQ(second.Param_Value, "75");
    EXPECT_TRUE(second.Find("Language"));
    ASSERT_TRUE(second.Find("Page_Number"));
    EXPECT_EQ(second.Param_Value, "6");
}

} // namespace
