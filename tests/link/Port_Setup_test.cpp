// The port settings dialog on the real port component over pseudo-terminals: the six lists and what
// they show, OK applying everything once, values the driver refuses, Cancel, and the Setup button's
// steps after OK, up to a controller identified on the chosen port.
#include "windows/link/Port_Setup_Dialog.h"
#include "tools/link/Port_Search.h"

#include "model/Configuration_Services.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "windows/shell/TabSheet_Settings.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/TComPort.h"
#include "link/Value_Codecs.h"
#include "platform/Serial_Device.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "support/Port_Functions.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Pty_Pair.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <termios.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace test_support;

namespace {

using Names = std::vector<std::string>;

Names Items(const QComboBox* c)
{
    Names n;
    for (int i = 0; i < c->count(); ++i)
        n.push_back(c->itemText(i).toStdString());
    return n;
}

std::string Shown(const QComboBox* c) { return c->currentText().toStdString(); }

void Choose(QComboBox* c, const std::string& text)
{
    const int i = c->findText(QString::fromStdString(text), Qt::MatchExactly);
    ASSERT_GE(i, 0) << text << " is not in " << c->objectName().toStdString();
    c->setCurrentIndex(i);
}

// The line as the driver holds it, read at the far end of the pseudo-terminal.
termios Line_Of(const Pty_Pair& pty)
{
    termios t{};
    EXPECT_EQ(::tcgetattr(pty.Master(), &t), 0);
    return t;
}

speed_t Speed_Of(const Pty_Pair& pty)
{
    const termios t = Line_Of(pty);
    return ::cfgetospeed(&t);
}

class Port_Setup : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        shell::reset_message_state();
        ASSERT_TRUE(pty.Ok() && other.Ok());
        fs::create_directories(dir.Root() + "/dev");
        fs::create_directories(dir.Root() + "/sys");
        roots.Dev = dir.Root() + "/dev";
        roots.Sys_Tty = dir.Root() + "/sys";
        port.Set_Listener(&listener);
        listener.After_Open = [this] { ++opened; };
        listener.After_Close = [this] { ++closed; };
        // Whatever the dialog is shown with, the test answers it through this.
        comm::port_setup_runner() = [this](comm::Port_Setup_Dialog& d) {
            dialogs_shown++;
            answer(d);
            return d.result();
        };
    }
    void TearDown() override
    {
        comm::port_setup_runner() = [](comm::Port_Setup_Dialog& d) { return d.exec(); };
        port.Set_Listener(nullptr);
        port.Close_Port();
        comm::state().Port_Fault_Flag = 0;
        comm::reset_link_bindings();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
    }

    std::string Link_In_Dev(const std::string& name, const std::string& target)
    {
        const std::string path = roots.Dev + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        fs::create_symlink(target, path);
        return path;
    }

    void Open_At(const std::string& path)
    {
        port.Set_Port_Name(path);
        port.Open_Port();
        ASSERT_TRUE(port.Connected());
        ASSERT_EQ(comm::state().Port_Fault_Flag, 0);
        opened = closed = 0;
    }

    static void Click(QPushButton* b) { b->click(); }

    Temp_Folder dir;
    Pty_Pair pty;
    Pty_Pair other;
    platform::Port_Scan_Roots roots;
    test_support::Port_Functions listener;
    comm::TComPort port;
    int opened = 0;
    int closed = 0;
    int dialogs_shown = 0;
    std::function<void(comm::Port_Setup_Dialog&)> answer = [](comm::Port_Setup_Dialog& d) { Click(d.Button_Cancel); };
};

// Every list holds what the port component offers, in that order, and starts at the component's
// value; a rate outside the list shows as "Custom".
TEST_F(Port_Setup, The_Lists_Hold_The_Offered_Values_And_Show_The_Components_Own)
{
    comm::Port_Setup_Dialog d(port, roots);
    EXPECT_EQ(d.windowTitle().toStdString(), "Setup");
    EXPECT_EQ(d.Button_OK->text().toStdString(), "OK");
    EXPECT_EQ(d.Button_Cancel->text().toStdString(), "Cancel");
    EXPECT_EQ(Items(d.Combo_Baud_Rate), (Names{"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400",
                                                "19200", "38400", "56000", "57600", "115200", "128000", "256000"}));
    EXPECT_EQ(Items(d.Combo_Data_Bits), (Names{"5", "6", "7", "8"}));
    EXPECT_EQ(Items(d.Combo_Stop_Bits), (Names{"1", "1.5", "2"}));
    EXPECT_EQ(Items(d.Combo_Parity), (Names{"None", "Odd", "Even", "Mark", "Space"}));
    EXPECT_EQ(Items(d.Combo_Flow_Control), (Names{"Hardware", "Software", "None", "Custom"}));

    struct Row {
        int baud, data, stop;
        char parity;
        comm::TComPort::TFlowControl flow;
        Names shown;  // baud, data, stop, parity, flow
    };
    using F = comm::TComPort::TFlowControl;
    const Row rows[] = {
        {9600, 8, 1, 'N', F::fcNone, {"9600", "8", "1", "None", "None"}},
        {110, 5, platform::One_And_Half_Stop_Bits, 'O', F::fcHardware, {"110", "5", "1.5", "Odd", "Hardware"}},
        {256000, 6, 2, 'M', F::fcSoftware, {"256000", "6", "2", "Mark", "Software"}},
        {230400, 7, 1, 'S', F::fcNone, {"Custom", "7", "1", "Space", "None"}},
        {57600, 8, 2, 'E', F::fcHardware, {"57600", "8", "2", "Even", "Hardware"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.baud);
        // The port is closed: the component only stores its settings.
        port.Set_Baud_Rate(r.baud);
        port.Set_Data_Bits(r.data);
        port.Set_Stop_Bits(r.stop);
        port.Set_Parity(r.parity);
        port.Set_Flow_Control(r.flow);
        comm::Port_Setup_Dialog shown(port, roots);
        EXPECT_EQ((Names{Shown(shown.Combo_Baud_Rate), Shown(shown.Combo_Data_Bits), Shown(shown.Combo_Stop_Bits),
                         Shown(shown.Combo_Parity), Shown(shown.Combo_Flow_Control)}),
                  r.shown);
    }
}

// The port list: the system's ports and the stored one, sorted without regard to case (a by-id name
// with a comma stays whole); a folder that cannot be read gives an empty list and the stored name
// still shows in the box.
TEST_F(Port_Setup, The_Port_List_Is_Sorted_And_An_Unreadable_One_Is_Empty)
{
    const std::string usb10 = Link_In_Dev("ttyUSB10", pty.Slave_Path());
    const std::string usb2 = Link_In_Dev("ttyUSB2", pty.Slave_Path());
    const std::string acm = Link_In_Dev("ttyACM0", pty.Slave_Path());
    const std::string upper = Link_In_Dev("serial/by-id/Usb-B_Adapter,if00", pty.Slave_Path());
    const std::string lower = Link_In_Dev("serial/by-id/usb-A_Adapter", pty.Slave_Path());
    Link_In_Dev("notes.txt", "/dev/null");  // not a serial family name
    const Names expected = {lower, upper, acm, usb10, usb2};
    EXPECT_EQ(comm::List_Com_Ports({}, roots), expected);

    // The stored port: a link of no serial family's name, listed because it leads to a terminal;
    // ".../dev/modem" sorts before ".../dev/serial/...".
    const std::string stored = Link_In_Dev("modem", other.Slave_Path());
    port.Set_Port_Name(stored);
    comm::Port_Setup_Dialog d(port, roots);
    Names with_stored = expected;
    with_stored.insert(with_stored.begin(), stored);
    EXPECT_EQ(Items(d.Combo_Port), with_stored);
    EXPECT_EQ(Shown(d.Combo_Port), stored);

    for (const std::string& unreadable : {dir.Root() + "/none", Link_In_Dev("plain", "/dev/null")}) {
        platform::Port_Scan_Roots bad = roots;
        bad.Dev = unreadable;
        EXPECT_TRUE(comm::List_Com_Ports("COM3", bad).empty()) << unreadable;
        port.Set_Port_Name("COM3");
        comm::Port_Setup_Dialog empty(port, bad);
        EXPECT_EQ(empty.Combo_Port->count(), 0);
        EXPECT_EQ(Shown(empty.Combo_Port), "COM3");
    }
}

// OK on an open port: the six values reach the driver in one go and the component reports them.
// (A pseudo-terminal keeps 8 data bits without parity whatever it is given: those two are read from
// the component; the rate, the stop bits and the flow control from the driver.)
TEST_F(Port_Setup, Ok_Applies_All_Six_Values_At_Once)
{
    Open_At(pty.Slave_Path());
    const int applies = port.Line_Setting_Applies();
    answer = [](comm::Port_Setup_Dialog& d) {
        Choose(d.Combo_Baud_Rate, "19200");
        Choose(d.Combo_Data_Bits, "7");
        Choose(d.Combo_Stop_Bits, "2");
        Choose(d.Combo_Parity, "Even");
        Choose(d.Combo_Flow_Control, "Hardware");
        Click(d.Button_OK);
    };
    ASSERT_TRUE(comm::Show_Port_Setup(port, roots));
    EXPECT_EQ(port.Line_Setting_Applies() - applies, 1);
    const termios t = Line_Of(pty);
    EXPECT_EQ(::cfgetospeed(&t), static_cast<speed_t>(B19200));
    EXPECT_EQ(t.c_cflag & (CSTOPB | CRTSCTS), static_cast<tcflag_t>(CSTOPB | CRTSCTS));
    EXPECT_EQ(port.Baud_Rate(), 19200);
    EXPECT_EQ(port.Data_Bits(), 7);
    EXPECT_EQ(port.Stop_Bits(), 2);
    EXPECT_EQ(port.Parity(), 'E');
    EXPECT_EQ(port.Flow_Control(), comm::TComPort::TFlowControl::fcHardware);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
    EXPECT_EQ(opened + closed, 0) << "the same port stays open";
    EXPECT_TRUE(shell::message_state().Message_Text.empty());
}

// A value the driver cannot make (rates without a Linux speed, one and a half stop bits on more
// than five data bits) is the component's failure: its message, and the line and the component
// both keep the settings in force, never another rate in silence. Five data bits take 1.5.
TEST_F(Port_Setup, A_Refused_Value_Keeps_The_Settings_In_Force_With_The_Ports_Message)
{
    struct Row {
        const char* baud;
        const char* data;
        const char* stop;
        bool refused;
        speed_t speed;
        tcflag_t stopb;
    };
    const Row rows[] = {
        {"14400", "8", "1", true, B9600, 0},   {"56000", "8", "2", true, B9600, 0},
        {"128000", "8", "1", true, B9600, 0},  {"256000", "8", "1", true, B9600, 0},
        {"9600", "8", "1.5", true, B9600, 0},  {"2400", "5", "1.5", false, B2400, CSTOPB},
        {"115200", "8", "2", false, B115200, CSTOPB},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.baud) + " " + r.data + " " + r.stop);
        port.Close_Port();
        port.Set_Baud_Rate(9600);
        port.Set_Data_Bits(8);
        port.Set_Stop_Bits(1);
        Open_At(pty.Slave_Path());
        shell::reset_message_state();
        answer = [&](comm::Port_Setup_Dialog& d) {
            Choose(d.Combo_Baud_Rate, r.baud);
            Choose(d.Combo_Data_Bits, r.data);
            Choose(d.Combo_Stop_Bits, r.stop);
            Click(d.Button_OK);
        };
        comm::Show_Port_Setup(port, roots);
        const termios t = Line_Of(pty);
        EXPECT_EQ(::cfgetospeed(&t), r.speed);
        EXPECT_EQ(t.c_cflag & CSTOPB, r.stopb);
        EXPECT_TRUE(port.Connected());
        EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
        if (r.refused) {
            EXPECT_EQ(shell::message_state().Message_Text, "SetCommState function failed (win error code: 22)");
            EXPECT_EQ(port.Baud_Rate(), 9600);
            EXPECT_EQ(port.Data_Bits(), 8);
            EXPECT_EQ(port.Stop_Bits(), 1);
        } else {
            EXPECT_TRUE(shell::message_state().Message_Text.empty());
            EXPECT_EQ(port.Baud_Rate(), std::stoi(r.baud));
            EXPECT_EQ(port.Data_Bits(), std::stoi(r.data));
        }
    }
    // Refused while closed: the failure comes with the next open, which keeps the port closed and
    // leaves the component at the settings the driver last took; the open after that works.
    port.Close_Port();
    port.Set_Baud_Rate(9600);
    port.Set_Stop_Bits(1);
    Open_At(pty.Slave_Path());
    port.Close_Port();
    shell::reset_message_state();
    port.Set_Baud_Rate(14400);
    port.Open_Port();
    EXPECT_FALSE(port.Connected());
    EXPECT_EQ(shell::message_state().Message_Text, "SetCommState function failed (win error code: 22)");
    EXPECT_EQ(port.Baud_Rate(), 9600);
    shell::reset_message_state();
    port.Open_Port();
    EXPECT_TRUE(port.Connected());
    EXPECT_TRUE(shell::message_state().Message_Text.empty());
    EXPECT_EQ(Speed_Of(pty), static_cast<speed_t>(B9600));
}

// Cancel after changing every list: nothing reaches the component, the line, the stored names or
// the window, and the port is not reopened.
TEST_F(Port_Setup, Cancel_Changes_Nothing)
{
    Link_In_Dev("ttyUSB0", other.Slave_Path());
    Open_At(pty.Slave_Path());
    shell::Settings().Port_Name = pty.Slave_Path();
    comm::Port_Search search;
    search.Roots = roots;
    search.Remembered_Port_Name = "COM2";
    const int applies = port.Line_Setting_Applies();
    answer = [](comm::Port_Setup_Dialog& d) {
        d.Combo_Port->setCurrentIndex(0);
        Choose(d.Combo_Baud_Rate, "115200");
        Choose(d.Combo_Data_Bits, "5");
        Choose(d.Combo_Stop_Bits, "2");
        Choose(d.Combo_Parity, "Odd");
        Choose(d.Combo_Flow_Control, "Software");
        Click(d.Button_Cancel);
    };
    int shown_names = 0;
    comm::Port_Setup_View view;
    view.Show_Edit_Port_Name = [&](const std::string&) { ++shown_names; };
    view.Show_Port_Status_Text = [&](const std::string&) { ++shown_names; };
    comm::Setup_Port_Click(port, search, view);
    EXPECT_EQ(dialogs_shown, 1);
    EXPECT_EQ(port.Port(), pty.Slave_Path());
    EXPECT_EQ(port.Baud_Rate(), 9600);
    EXPECT_EQ(port.Data_Bits(), 8);
    EXPECT_EQ(port.Flow_Control(), comm::TComPort::TFlowControl::fcNone);
    EXPECT_EQ(port.Line_Setting_Applies(), applies);
    EXPECT_EQ(Speed_Of(pty), static_cast<speed_t>(B9600));
    EXPECT_EQ(opened + closed, 0);
    EXPECT_EQ(shell::Settings().Port_Name, pty.Slave_Path());
    EXPECT_EQ(search.Remembered_Port_Name, "COM2");
    EXPECT_EQ(shown_names, 0);
}

// OK after the port had faulted: the chosen port becomes Port_Name and the remembered port, is
// shown, and being listed it is closed, its fault mark cleared and opened again. A name the system
// does not list ("COM3" from a Windows settings file) is stored but not reopened, with no message.
TEST_F(Port_Setup, Ok_Stores_The_Chosen_Port_And_Reopens_A_Listed_One_Without_Its_Fault)
{
    struct Row {
        std::string chosen;
        bool listed;
    };
    const std::string usb = Link_In_Dev("ttyUSB0", other.Slave_Path());
    const Row rows[] = {{usb, true}, {pty.Slave_Path(), true}, {"COM3", false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.chosen);
        port.Close_Port();
        Open_At(pty.Slave_Path());
        shell::reset_message_state();
        comm::state().Port_Fault_Flag = 1;  // the line had failed before the fitter chose
        comm::Port_Search search;
        search.Roots = roots;
        std::vector<std::string> edit, status;
        comm::Port_Setup_View view;
        view.Show_Edit_Port_Name = [&](const std::string& n) { edit.push_back(n); };
        view.Show_Port_Status_Text = [&](const std::string& n) { status.push_back(n); };
        answer = [&](comm::Port_Setup_Dialog& d) {
            d.Combo_Port->setEditText(QString::fromStdString(r.chosen));
            Click(d.Button_OK);
        };
        comm::Setup_Port_Click(port, search, view);
        EXPECT_EQ(port.Port(), r.chosen);
        EXPECT_EQ(shell::Settings().Port_Name, r.chosen);
        EXPECT_EQ(search.Remembered_Port_Name, r.chosen);
        EXPECT_EQ(edit, (Names{r.chosen}));
        EXPECT_TRUE(shell::message_state().Message_Text.empty()) << shell::message_state().Message_Text;
        if (r.listed) {
            EXPECT_EQ(status, (Names{r.chosen}));
            EXPECT_TRUE(port.Connected());
            EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
            EXPECT_GE(opened, 1);
            EXPECT_EQ(Speed_Of(r.chosen == usb ? other : pty), static_cast<speed_t>(B9600));
        } else {
            EXPECT_TRUE(status.empty());
            EXPECT_EQ(comm::state().Port_Fault_Flag, 1) << "an absent port stays failed";
        }
    }
}

// End to end: the main window's link has lost its port; the fitter picks the controller's port in
// the dialog and presses OK. The link reopens there and the controller is identified.
TEST_F(Port_Setup, Ok_On_The_Controllers_Port_Links_Up)
{
    configuration::Fill_RPM_Sources();
    configuration::Fill_Inject_Types();
    configuration::Fill_Lambda_Types();
    configuration::Create_Level_Sensor_Boxes(8);
    shell::state().Start_Folder = dir.Root();
    shell::Settings().Reply_Delay = 20;
    shell::Settings().CFG_File_Name = "";
    shell::Settings().Search_Port = 0;
    Use_Linear_Temperature_Table();
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    Start_List_Fake(fake, list, List_Identity());
    const std::string found = Link_In_Dev("ttyACM0", fake->Port_Path());
    shell::Settings().Port_Name = dir.Root() + "/dev/ttyACM9";  // gone
    {
        comm::Link link;
        comm::Open_Port();  // binds the link to both protocols, as the main window's first open does
        ASSERT_EQ(comm::state().Port_Fault_Flag, 1);
        comm::Port_Search search;
        search.Roots = roots;
        answer = [&](comm::Port_Setup_Dialog& d) {
            ASSERT_EQ(Items(d.Combo_Port), (Names{found}));
            d.Combo_Port->setCurrentIndex(0);
            Click(d.Button_OK);
        };
        comm::Setup_Port_Click(link.ComPort, search, {});
        EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
        EXPECT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 10000));
        EXPECT_EQ(shell::Settings().Port_Name, found);
        EXPECT_EQ(link.ComPort.Port(), found);
        EXPECT_GE(fake->Exchange_Count(), 1u);
    }
    fake->Stop();
}

// The whole program's windows: the Settings page's Setup button runs the dialog on the main window's
// port, and the chosen port shows in the page's port box and the main window's port label.
class Port_Setup_Main_Window : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        ASSERT_TRUE(first.Ok() && second.Ok());
        program::Wire_Program();
        const std::string ini = "Search_Port False\r\nPort_Name " + first.Slave_Path() + "\r\n";
        dir.Write(QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini", ini);
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        comm::port_setup_runner() = [](comm::Port_Setup_Dialog& d) { return d.exec(); };
        shell::Destroy_All_Windows();
        comm::reset_link_bindings();
        comm::state().Port_Fault_Flag = 0;
        program::Reset_Program_State();
    }
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    Pty_Pair first;
    Pty_Pair second;
};

TEST_F(Port_Setup_Main_Window, The_Settings_Pages_Setup_Button_Moves_The_Link_To_The_Chosen_Port)
{
    ASSERT_EQ(shell::Settings().Port_Name, first.Slave_Path());
    comm::TComPort& port = test_support::Main_Window()->Link_Engine->ComPort;
    // As the start-up opens the stored port; then the line fails.
    comm::Set_Port_Name(shell::Settings().Port_Name);
    comm::Open_Port();
    ASSERT_EQ(comm::state().Port_Fault_Flag, 0);
    comm::state().Port_Fault_Flag = 1;
    std::vector<std::string> offered;
    comm::port_setup_runner() = [&](comm::Port_Setup_Dialog& d) {
        EXPECT_EQ(d.parentWidget(), static_cast<QWidget*>(test_support::Main_Window()));
        EXPECT_EQ(Shown(d.Combo_Port), first.Slave_Path());
        d.Combo_Port->setEditText(QString::fromStdString(second.Slave_Path()));
        d.Button_OK->click();
        return d.result();
    };
    shell::TabSheet_Settings& page = *test_support::Main_Window()->TabSheet_Settings;
    page.Button_Setup_Port->setEnabled(true);
    page.Button_Setup_Port->click();
    EXPECT_EQ(port.Port(), second.Slave_Path());
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
    EXPECT_EQ(shell::Settings().Port_Name, second.Slave_Path());
    EXPECT_EQ(comm::port_search().Remembered_Port_Name, second.Slave_Path());
    EXPECT_EQ(page.Edit_Port_Name->text().toStdString(), second.Slave_Path());
    EXPECT_EQ(test_support::Main_Window()->Label_PortStatus->text().toStdString(), second.Slave_Path());
}

} // namespace
