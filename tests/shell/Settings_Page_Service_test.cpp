// The service view end to end: the program started with the access code in its settings file, the
// real port component on a pseudo-terminal with the fake controller at the other end.
#include "core/Settings_Class.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "windows/link/TForm_Sim.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {


std::string Hex(const Bytes& bytes)
{
    std::string out;
    char b[4];
    for (uint8_t c : bytes) {
        std::snprintf(b, sizeof b, " %02X", c);
        out += b;
    }
    return out;
}

class Service_View : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity()));
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }
    void Start(bool access_code)
    {
        dir.Write(Exe_Base() + ".ini",
                  std::string("Full_Screen False\r\nSearch_Port False\r\n") + (access_code ? "Secret_Key Kirdel5381\r\n" : ""));
        shell::Create_All_Windows();
    }
    void Open_Fake_Port()
    {
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
    }
    static shell::TabSheet_Settings& Page() { return *test_support::Main_Window()->TabSheet_Settings; }
    static QLineEdit* Cfg_Edit(const char* name)
    {
        return test_support::Main_Window()->TabSheet_Configuration->findChild<QLineEdit*>(name);
    }
    static QColor Back(const QLineEdit* e) { return e->palette().color(QPalette::Base); }
};

const QColor Blue(0, 0, 255);
const QColor Lime(0, 255, 0);

// With the access code the frames the link sends and reads show on the About page, the send
// indicator follows them, the two clocks show ON or OFF, and a watchdog firing turns its indicator
// blue until Timer_Tc's handler turns it lime again.
TEST_F(Service_View, Dumps_Clocks_And_Watchdog_Indicator_Follow_The_Link)
{
    Start(true);
    shell::TabSheet_About* about = test_support::Main_Window()->TabSheet_About;
    shell::TabSheet_Settings& page = Page();
    QLineEdit* ct = Cfg_Edit("Edit_CFG_Ct");
    QLineEdit* st = Cfg_Edit("Edit_CFG_St");
    QLineEdit* ct_indic = Cfg_Edit("Edit_CFG_Ct_Indic");
    QLineEdit* st_indic = Cfg_Edit("Edit_CFG_St_Indic");
    ASSERT_TRUE(ct && st && ct_indic && st_indic);
    for (const char* name : {"Label_CFG_Ct", "Label_CFG_St"}) {
        auto* l = test_support::Main_Window()->TabSheet_Configuration->findChild<QLabel*>(name);
        ASSERT_NE(l, nullptr) << name;
        EXPECT_TRUE(l->isVisibleTo(test_support::Main_Window()->TabSheet_Configuration)) << name;
    }
    EXPECT_TRUE(ct->isVisibleTo(test_support::Main_Window()->TabSheet_Configuration));
    EXPECT_TRUE(page.Timer_TT.isActive());
    EXPECT_EQ(page.Timer_TT.interval(), 100);
    EXPECT_EQ(page.Timer_Tc.interval(), 2000);
    EXPECT_EQ(Back(ct_indic), Lime);

    std::vector<std::string> sent, read, send_marks;
    QObject::connect(about->Edit_Tx_buf, &QLineEdit::textChanged, [&](const QString& t) { sent.push_back(t.toStdString()); });
    QObject::connect(about->Edit_Rx_buf, &QLineEdit::textChanged, [&](const QString& t) { read.push_back(t.toStdString()); });

    ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    // The first frame on the wire: the newer generation's identify request, 17h "!!!" and the sum
    // 17h + 3 x 21h = 7Ah.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), " 17 21 21 21 7A");
    EXPECT_FALSE(read.empty());

    // The clocks run while the link is up.
    comm::Link* link = comm::Link::Active();
    page.Timer_TTTimer();
    EXPECT_EQ(ct->text(), "ON");
    EXPECT_EQ(st->text().toStdString(), link->Timer_Sending.isActive() ? "ON" : "OFF");

    // Stopped, the last frame the fake has received is the one the About page shows, with its length.
    comm::Stop_Link_Timers();
    ASSERT_TRUE(Wait_Until(
        [&] {
            const auto ex = fake->Exchanges();
            return !ex.empty() && Hex(ex.back().Request) == about->Edit_Tx_buf->text().toStdString();
        },
        3000));
    EXPECT_EQ(about->Edit_Tx_byte->text().toInt(), int(fake->Exchanges().back().Request.size()));
    const std::string last_reply = Hex(fake->Exchanges().back().Reply);
    EXPECT_TRUE(Wait_Until([&] { return about->Edit_Rx_buf->text().toStdString() == last_reply; }, 3000))
        << "the reply read: " << last_reply;
    EXPECT_EQ(Back(st_indic), Lime) << "the last reply was accepted";
    page.Timer_TTTimer();
    EXPECT_EQ(ct->text(), "OFF");
    EXPECT_EQ(st->text(), "OFF");

    // The watchdog fires (its handler called): blue until Timer_Tc's handler.
    link->Timer_ConnectTimer();
    EXPECT_EQ(Back(ct_indic), Blue);
    EXPECT_TRUE(page.Timer_Tc.isActive());
    page.Timer_TcTimer();
    EXPECT_EQ(Back(ct_indic), Lime);
    EXPECT_FALSE(page.Timer_Tc.isActive());
}

// Without the access code the service controls stay hidden, Timer_TT does not run, and the
// watchdog leaves its indicator alone.
TEST_F(Service_View, Without_The_Access_Code_Nothing_Shows)
{
    Start(false);
    shell::TabSheet_Settings& page = Page();
    QWidget* cfg = test_support::Main_Window()->TabSheet_Configuration;
    for (const char* name : {"Label_CFG_Ct", "Edit_CFG_Ct", "Edit_CFG_Ct_Indic", "Label_CFG_St", "Edit_CFG_St",
                             "Edit_CFG_St_Indic"}) {
        QWidget* w = cfg->findChild<QWidget*>(name);
        ASSERT_NE(w, nullptr) << name;
        EXPECT_FALSE(w->isVisibleTo(cfg)) << name;
    }
    EXPECT_FALSE(page.Edit_INI_Delay_Compensation->isVisibleTo(&page));
    EXPECT_FALSE(page.Timer_TT.isActive());
    ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    comm::Link::Active()->Timer_ConnectTimer();
    EXPECT_EQ(Back(Cfg_Edit("Edit_CFG_Ct_Indic")), Lime);
    EXPECT_FALSE(page.Timer_Tc.isActive());
    EXPECT_EQ(test_support::Main_Window()->TabSheet_About->Edit_Tx_buf->text(), "");
}

// A controller takes the simulator's place: the simulator closes (its close unticks the box) and
// the box waits while the link is up, and comes back when the link is lost. Ticked again without a
// controller, the box keeps the work-mode button when the port goes and the link's controls go off.
TEST_F(Service_View, The_Simulator_Gives_Way_To_A_Controller)
{
    Start(false);
    shell::TabSheet_Settings& page = Page();
    comm::TForm_Sim* sim = test_support::Sim_Window();
    ASSERT_NE(sim, nullptr);
    page.CheckBox_Sim->click();
    ASSERT_TRUE(sim->isVisible());
    ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    EXPECT_FALSE(sim->isVisible());
    EXPECT_FALSE(page.CheckBox_Sim->isEnabled());
    EXPECT_FALSE(page.Label_Sim->isEnabled());
    fake->Go_Silent(true);
    comm::Link::Active()->Timer_ConnectTimer();
    EXPECT_EQ(comm::state().Link_Up_Flag, 0);
    EXPECT_TRUE(page.CheckBox_Sim->isEnabled());
    EXPECT_TRUE(page.Label_Sim->isEnabled());
    EXPECT_FALSE(page.CheckBox_Sim->isChecked());
    QWidget* work_mode = test_support::Main_Window()->findChild<QWidget*>("Button_WorkMode");
    EXPECT_FALSE(work_mode->isEnabled());
    page.CheckBox_Sim->click();
    ASSERT_TRUE(sim->isVisible());
    comm::Close_Port();
    EXPECT_EQ(comm::state().Port_Open_Flag, 0);
    EXPECT_TRUE(work_mode->isEnabled()) << "the ticked box keeps the work-mode button for the simulator";
    EXPECT_TRUE(sim->isVisible());
}

} // namespace
