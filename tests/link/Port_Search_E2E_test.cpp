// The port search end to end: a scan folder of links to pseudo-terminals, the real port component
// and link, the search window, and fake controllers that stay silent, hang up or answer.
#include "core/Shell_Events.h"
#include "tools/link/Port_Search.h"
#include "windows/link/TForm_Port.h"

#include "model/Configuration_Services.h"
#include "program/Program_State.h"
#include "program/Wiring.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_Protocols.h"
#include "core/Show_Message.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Block_Sequencer.h"
#include "link/Value_Codecs.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Fake_Start.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <QFrame>
#include <QLabel>
#include <QMetaMethod>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace test_support;

namespace {

size_t Identify_Requests(Fake_Controller& f)
{
    size_t n = 0;
    for (const Fake_Exchange& e : f.Exchanges())
        n += e.Request.size() == 5 && e.Request[1] == '!';
    return n;
}

class Port_Search_E2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        configuration::Fill_RPM_Sources();
        configuration::Fill_Inject_Types();
        configuration::Fill_Lambda_Types();
        configuration::Create_Level_Sensor_Boxes(8);
        shell::state().Start_Folder = dir.Root();
        shell::Settings().Reply_Delay = 20;
        shell::Settings().CFG_File_Name = "";
        shell::Settings().Port_Name = "";
        shell::Settings().Search_Port = 1;
        Use_Linear_Temperature_Table();
        fs::create_directories(dir.Root() + "/dev");
        fs::create_directories(dir.Root() + "/sys");

        search = std::make_unique<comm::Port_Search>();
        search->Roots.Dev = dir.Root() + "/dev";
        search->Roots.Sys_Tty = dir.Root() + "/sys";
        search->Remembered_Set = true;
        // The ports opened, in order, for the failure reports.
        search->Open = [this, open = search->Open](const std::string& name) {
            open(name);
            tried += name.substr(name.rfind('/') + 1) + (comm::state().Port_Fault_Flag ? "(fault) " : " ");
        };
        form = std::make_unique<comm::TForm_Port>();
        QObject::connect(search.get(), &comm::Port_Search::Window_Asked, form.get(), [this] {
            form->Bind(search.get());
            form->show();
        });
        QObject::connect(search.get(), &comm::Port_Search::View_Changed, form.get(), [this] { form->Show_View(); });
        receiver = std::make_unique<QObject>();
        comm::Link_Events& e = comm::link_events();
        // The program's own search follows the link too; here only this rig's search does, so that one
        // started by a lost port cannot go on trying the system's ports in a later test.
        for (const QMetaMethod& signal :
             {QMetaMethod::fromSignal(&comm::Link_Events::Try_Next_Port),
              QMetaMethod::fromSignal(&comm::Link_Events::Port_Search_Continue),
              QMetaMethod::fromSignal(&comm::Link_Events::Search_Ports)})
            QObject::disconnect(&e, signal, nullptr, QMetaMethod());
        QObject::connect(&e, &comm::Link_Events::Try_Next_Port, receiver.get(), [this] { search->Try_Next_Port(); });
        QObject::connect(&e, &comm::Link_Events::Port_Search_Continue, receiver.get(), [this] {
            ++lost_ports;
            search->Port_Search_Continue();
        });
        QObject::connect(&e, &comm::Link_Events::Link_Established, receiver.get(), [this] { form->close(); });
        QObject::connect(search.get(), &comm::Port_Search::Port_Status_Cleared, receiver.get(),
                         [this] { round_ends.push_back(shell::Settings().Port_Name); });
        QObject::connect(&shell::shell_events(), &shell::Shell_Events::Message_Requested, receiver.get(),
                         [this] { messages.push_back(shell::message_state().Message_Text); });
        link = std::make_unique<comm::Link>();
    }

    void TearDown() override
    {
        for (int fd : held)
            if (fd >= 0)
                ::close(fd);
        held.clear();
        link.reset();
        receiver.reset();
        form.reset();
        search.reset();
        comm::reset_link_bindings();
        shell::reset_message_state();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
        comm::state().Port_Search_Flag = 0;
        program::Wire_Program();
    }

    std::string Port(const std::string& name, const std::string& target)
    {
        const std::string path = dir.Root() + "/dev/" + name;
        fs::create_symlink(target, path);
        return path;
    }

    // The far end closes. The pseudo-terminal's number stays taken while the test holds its side,
    // so another test's new terminal cannot appear under the same name.
    void Close_For_Good(Fake_Controller& f)
    {
        held.push_back(::open(f.Port_Path().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK));
        f.Close_Line();
    }

    bool Linked(int ms) { return Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, ms); }

    Temp_Folder dir;
    std::unique_ptr<comm::Port_Search> search;
    std::unique_ptr<comm::TForm_Port> form;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<comm::Link> link;
    std::vector<std::string> messages;
    int lost_ports = 0;
    std::string tried;
    std::vector<int> held;
    // Port_Name each time a round of the search was used up without an answer.
    std::vector<std::string> round_ends;
};

// In order: a silent port, one whose far end closes before its turn, another silent port, the
// controller. Each silent port gets exactly two identify requests (the first port opened by the
// search step, the other by the link's identify step), the closed one none; the controller is
// identified, the window closes and its path is the stored port.
TEST_F(Port_Search_E2E, Finds_The_Controller_Behind_A_Silent_And_A_Closed_Port)
{
    for (const Fake_Identity& id : {Block_Identity(), List_Identity()}) {
        SCOPED_TRACE(id.Generation == Fake_Generation::Block ? "older generation" : "newer generation");
        TearDown();
        fs::remove_all(dir.Root() + "/dev");
        SetUp();
        auto silent = Silent_Port();
        auto closing = Silent_Port();
        auto silent2 = Silent_Port();
        Fake_Of_Generation controller(id);
        ASSERT_TRUE(silent->Ok() && closing->Ok() && silent2->Ok() && controller.fake->Ok());
        Port("ttyUSB0", silent->Port_Path());
        Port("ttyUSB1", closing->Port_Path());
        Port("ttyUSB2", silent2->Port_Path());
        const std::string found = Port("ttyUSB3", controller.fake->Port_Path());

        search->Search_Ports();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(comm::state().Port_Search_Flag, 1);
        ASSERT_TRUE(Wait_Until([&] { return Identify_Requests(*silent) >= 1; }, 3000));
        Close_For_Good(*closing);

        ASSERT_TRUE(Linked(15000));
        EXPECT_EQ(Identify_Requests(*silent), 2u);
        EXPECT_EQ(Identify_Requests(*silent2), 2u) << tried << " lost " << lost_ports;
        EXPECT_EQ(closing->Exchange_Count(), 0u);
        EXPECT_GE(Identify_Requests(*controller.fake), 1u);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(comm::state().Port_Search_Flag, 0);
        EXPECT_FALSE(search->Timer_Select_ComPort.isActive());
        EXPECT_EQ(shell::Settings().Port_Name, found);
        EXPECT_EQ(link->ComPort.Port(), found);
        EXPECT_TRUE(messages.empty()) << messages.front();
        // The next save of the settings keeps the found port.
        shell::state().Exe_Base_Name = "Drovan";
        shell::state().Settings_File_Name = "Drovan.ini";
        shell::Begin_Settings_Save();
        shell::Save_Settings();
        ASSERT_TRUE(shell::End_Settings_Save());
        shell::Param_File_Class saved;
        ASSERT_TRUE(saved.Load(dir.Path("Drovan.ini")) && saved.Find("Port_Name"));
        EXPECT_EQ(saved.Param_Value, found);
    }
}

// Started by the button with the setting off: the first port hangs up while tried. The lost port
// restarts the search a second later (inside a timer tick, not the receive handler), and the
// controller on the next port is found.
TEST_F(Port_Search_E2E, A_Port_Hanging_Up_While_Tried_Starts_A_New_Round)
{
    shell::Settings().Search_Port = 0;
    auto hanging = Silent_Port();
    Fake_Of_Generation controller(List_Identity());
    Port("ttyUSB0", hanging->Port_Path());
    const std::string found = Port("ttyUSB1", controller.fake->Port_Path());

    search->Search_Ports();
    ASSERT_TRUE(Wait_Until([&] { return Identify_Requests(*hanging) >= 1; }, 3000));
    Close_For_Good(*hanging);
    ASSERT_TRUE(Wait_Until([&] { return lost_ports > 0; }, 3000));
    EXPECT_TRUE(search->Timer_Select_ComPort.isActive());
    EXPECT_EQ(search->Timer_Select_ComPort.interval(), 1000);
    EXPECT_EQ(comm::state().Port_Search_Flag, 1);

    ASSERT_TRUE(Linked(15000));
    EXPECT_EQ(shell::Settings().Port_Name, found);
    EXPECT_FALSE(form->isVisible());
}

// No port at first: the window waits with the wheel; a port that appears while the search runs is
// announced and tried, and the controller on it is found.
TEST_F(Port_Search_E2E, A_Port_Appearing_During_The_Search_Is_Found)
{
    Fake_Of_Generation controller(Block_Identity());
    search->Search_Ports();
    EXPECT_TRUE(form->Panel_Port_Search->isVisible());
    EXPECT_EQ(search->Timer_Select_ComPort.interval(), 100);
    const int32_t step = search->Busy_Wheel_Step;
    ASSERT_TRUE(Wait_Until([&] { return search->Busy_Wheel_Step != step; }, 3000));
    EXPECT_FALSE(form->Image_Port_Wait->pixmap().isNull());

    const std::string found = Port("ttyACM0", controller.fake->Port_Path());
    ASSERT_TRUE(Wait_Until([&] { return search->View().Search_Label_Key == "Finds_Port"; }, 3000));
    EXPECT_TRUE(form->Panel_Port_Search->isVisible());
    ASSERT_TRUE(Linked(15000));
    EXPECT_EQ(shell::Settings().Port_Name, found);
    EXPECT_FALSE(form->isVisible());
}

// The remembered port is a pseudo-terminal, named by its own path or by a link to it outside the
// folder the system's ports are in; another port is silent. The controller answers only once a
// whole round has gone without an answer: the next round tries the remembered port again and finds
// it. Every opening of the silent port gets its two identify requests, and the stored port stays the
// remembered one throughout.
TEST_F(Port_Search_E2E, A_Remembered_Pseudo_Terminal_Stays_In_The_Search_Until_It_Answers)
{
    for (const bool by_link : {false, true}) {
        SCOPED_TRACE(by_link ? "a link to the terminal" : "the terminal's own path");
        TearDown();
        fs::remove_all(dir.Root() + "/dev");
        fs::remove_all(dir.Root() + "/kit");
        SetUp();
        round_ends.clear();
        auto silent = Silent_Port();
        Fake_Of_Generation controller(List_Identity());
        ASSERT_TRUE(silent->Ok() && controller.fake->Ok());
        controller.fake->Go_Silent(true);
        Port("ttyUSB0", silent->Port_Path());
        std::string remembered = controller.fake->Port_Path();
        if (by_link) {
            remembered = dir.Root() + "/kit";
            fs::create_symlink(controller.fake->Port_Path(), remembered);
        }
        shell::Settings().Port_Name = remembered;
        search->Remembered_Port_Name = remembered;

        search->Search_Ports();
        EXPECT_EQ(search->Port_Try_List, (std::vector<std::string>{remembered, dir.Root() + "/dev/ttyUSB0"}));
        ASSERT_TRUE(Wait_Until([&] { return !round_ends.empty(); }, 8000)) << tried;
        EXPECT_EQ(round_ends[0], remembered) << "a port that never answered is not stored";
        EXPECT_EQ(Identify_Requests(*silent), 2u);

        // The next round goes through the silent port again; the controller answers from then on.
        ASSERT_TRUE(Wait_Until([&] { return Identify_Requests(*silent) >= 4; }, 8000)) << tried;
        controller.fake->Go_Silent(false);
        ASSERT_TRUE(Linked(15000)) << tried;
        EXPECT_EQ(Identify_Requests(*silent), 4u) << tried;
        EXPECT_EQ(shell::Settings().Port_Name, remembered);
        EXPECT_EQ(link->ComPort.Port(), remembered);
        EXPECT_FALSE(form->isVisible());
        for (const std::string& stored : round_ends)
            EXPECT_EQ(stored, remembered);
    }
}

} // namespace
