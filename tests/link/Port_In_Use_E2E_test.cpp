// Two instances of the program on one port, as a fitter starting it twice would have them: the
// real port component of each on the pseudo-terminal of one fake controller. The first keeps the
// port and its link; the second is refused with the reason and gets the port once the first lets go.
#include "core/Shell_Events.h"
#include "core/Show_Message.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "model/Configuration_Services.h"
#include "program/Program_State.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "support/Fake_Start.h"
#include "support/Port_Functions.h"
#include "support/Qt_Wait.h"
#include "support/Temperature_Table.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

using namespace test_support;

namespace {

// The exclusive mode of the terminal behind a path, as another opener sees it.
bool Exclusive(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno == EBUSY;
    int on = 0;
    const bool ok = ::ioctl(fd, TIOCGEXCL, &on) == 0;
    ::close(fd);
    return ok && on != 0;
}

class Port_In_Use_E2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        configuration::Fill_RPM_Sources();
        configuration::Fill_Inject_Types();
        configuration::Fill_Lambda_Types();
        configuration::Create_Level_Sensor_Boxes(8);
        shell::state().Start_Folder = folder.path().toStdString();
        shell::Settings().Reply_Delay = 20;
        shell::Settings().CFG_File_Name = "";
        Use_Linear_Temperature_Table();
        receiver = std::make_unique<QObject>();
        QObject::connect(&shell::shell_events(), &shell::Shell_Events::Message_Requested, receiver.get(),
                         [this] { messages.push_back(shell::message_state().Message_Text); });
        link = std::make_unique<comm::Link>();
    }

    void TearDown() override
    {
        second.reset();
        link.reset();
        receiver.reset();
        controller.reset();
        comm::reset_link_bindings();
        shell::reset_message_state();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
    }

    // The second instance's port: each instance has its own fault flag, so the first one's is kept
    // out of the second one's calls.
    template <class F>
    uint8_t As_Second_Instance(F call)
    {
        uint8_t& flag = comm::state().Port_Fault_Flag;
        const uint8_t first = flag;
        flag = second_fault;
        call();
        second_fault = flag;
        flag = first;
        return second_fault;
    }

    // The port's own messages: the first link's reading of the controller may tell of other things.
    std::vector<std::string> In_Use_Messages() const
    {
        std::vector<std::string> port;
        for (const std::string& m : messages)
            if (m.find("is in use") != std::string::npos)
                port.push_back(m);
        return port;
    }

    QTemporaryDir folder;
    std::unique_ptr<Fake_Of_Generation> controller;
    std::unique_ptr<QObject> receiver;
    std::unique_ptr<comm::Link> link;
    std::unique_ptr<comm::TComPort> second;
    Port_Functions second_events;
    uint8_t second_fault = 0;
    std::vector<std::string> messages;
};

TEST_F(Port_In_Use_E2E, A_Second_Instance_Is_Refused_With_The_Reason_And_The_First_Keeps_Its_Link)
{
    controller = std::make_unique<Fake_Of_Generation>(List_Identity());
    Fake_Controller& fake = *controller->fake;
    const std::string port = fake.Port_Path();
    shell::Settings().Port_Name = port;
    comm::Set_Port_Name(port);
    ASSERT_TRUE(comm::Open_Port());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 6000));

    // The second instance opens the same port: refused, with the reason shown once.
    int second_opened = 0;
    second_events.After_Open = [&] { ++second_opened; };
    second = std::make_unique<comm::TComPort>();
    second->Set_Listener(&second_events);
    second->Set_Port_Name(port);
    EXPECT_EQ(As_Second_Instance([&] { second->Open_Port(); }), 1);
    EXPECT_EQ(second->Last_Error(), EBUSY);
    EXPECT_EQ(second_opened, 1) << "a port that would not open still reports its opening";
    ASSERT_EQ(In_Use_Messages().size(), 1u);
    EXPECT_EQ(In_Use_Messages()[0], "Port " + port + " is in use by another program");
    // Its reopen attempts, as its link makes them, stay refused and are not reported again.
    for (int i = 0; i < 3; ++i)
        As_Second_Instance([&] {
            second->Close_Port();
            comm::state().Port_Fault_Flag = 0;
            second->Open_Port();
        });
    EXPECT_EQ(second_fault, 1);
    EXPECT_EQ(In_Use_Messages().size(), 1u);
    As_Second_Instance([&] { second->Close_Port(); });
    EXPECT_TRUE(Exclusive(port)) << "the second instance's close leaves the first one's port exclusive";

    // The first instance's link goes on exchanging frames with the controller, every reply taken.
    const uint64_t replies = link->Accepted_Replies;
    const uint64_t sent = link->Frames_Sent;
    const size_t exchanges = fake.Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return link->Accepted_Replies >= replies + 10; }, 8000));
    EXPECT_EQ(comm::state().Link_Up_Flag, 1);
    EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
    EXPECT_GE(fake.Exchange_Count(), exchanges + 10);
    EXPECT_LE((link->Frames_Sent - sent) - (link->Accepted_Replies - replies), 1u) << "at most one reply under way";

    // The first lets go: the second instance's next opening gets the port, and it is exclusive again.
    comm::Close_Port();
    EXPECT_FALSE(Exclusive(port));
    second_fault = 0;
    EXPECT_EQ(As_Second_Instance([&] { second->Open_Port(); }), 0);
    EXPECT_TRUE(second->Connected());
    EXPECT_TRUE(Exclusive(port));
    EXPECT_EQ(In_Use_Messages().size(), 1u);
}

} // namespace
