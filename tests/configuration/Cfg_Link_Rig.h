#pragma once
// The Configuration tests' link rig: the fake controller of either generation on a pseudo-terminal,
// the real link and port component bound to it, and queries on what the fake received.
#include "Cfg_Test_Fixture.h"

#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Protocols.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Start.h"
#include "support/Fake_List.h"
#include "support/Link_Protocols_Seam.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <QDir>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Cfg_Link_Rig : public Cfg_Test {
protected:
    void TearDown() override
    {
        link.reset();
        page.reset();
        if (list)
            list->On_Request = nullptr;
        fake.reset();
        list.reset();
        comm::reset_link_bindings();
        comm::reset_list_state();
        comm::reset_block_state();
        comm::reset_temperature_source();
        Cfg_Test::TearDown();
    }

    // A fresh page whose buttons use the named car file AB123.cfg, the codes of no earlier read kept.
    void Set_Up_Named_Car()
    {
        Cfg_Test::SetUp();
        comm::Read_Codes() = comm::Read_Code_Memory();
        Use_Test_Folder(10);
        Use_Car_File("AB123.cfg");
        configuration::state().Car_File_Named_Flag = 1;
    }
    // The program's folder is the test's; temperature code i stands for i - 40 degrees.
    void Use_Test_Folder(int reply_delay)
    {
        shell::state().Start_Folder = folder.Root();
        shell::Settings().Reply_Delay = reply_delay;
        test_support::Use_Linear_Temperature_Table();
    }
    // The page's buttons use the car file named here, in Config/, without dialogs.
    void Use_Car_File(const std::string& name)
    {
        QDir().mkpath(QString::fromStdString(folder.Path("Config")));
        shell::Settings().CFG_File_Path = folder.Path("Config");
        shell::Settings().CFG_File_Name = name;
        shell::Settings().Show_Dialogs = 0;
    }

    // A Block_Protocol controller of this identity; `prepare` sets the fake up before it answers.
    void Start_Block_Fake(const test_support::Fake_Identity& id, const std::function<void(test_support::Fake_Block&)>& prepare = {})
    {
        identity = id;
        test_support::Start_Block_Fake(fake, block, id, prepare);
    }
    // The link driven by the page's Block_Protocol sequencer; live frames are polled, not decoded.
    void Bind_Block_Link()
    {
        test_support::Link_Protocols_Seam& h = protocols.emplace();
        h.On_Start_Connect_Program = [] {};
        h.On_Reply_Sequencer = [] {
            const comm::State& s = comm::state();
            comm::Reply_Sequencer(s.Receive_Buf, s.Rx_Expected_Length);
        };
        link = std::make_unique<comm::Link>();
    }
    // Linked to the Block_Protocol fake, the conversation polling live data. With `identified`
    // the program also holds the fake's name, version and features, as after its identification.
    void Start_Block_Polling(bool identified)
    {
        if (identified) {
            Cfg().Program_Name = identity.Name;
            Cfg().Program_Version = identity.Version;
        }
        comm::state().Firmware_Version = block->Version();
        if (identified)
            comm::Apply_Capabilities();
        comm::state().Link_Up_Flag = 1;
        comm::state().Sending_Buf[0] = 0x35;
        link->Timer_Connect.start();
        configuration::Show_CFG();
        comm::Request_Live_Data();
        ASSERT_TRUE(test_support::Wait_Until([&] { return fake->Exchange_Count() >= 2; }, 3000));
    }

    // A List_Protocol controller of this identity; `prepare` sets the fake up before it answers.
    void Start_List_Fake(const test_support::Fake_Identity& id, const std::function<void(test_support::Fake_List&)>& prepare = {})
    {
        identity = id;
        test_support::Start_List_Fake(fake, list, id, prepare);
    }
    // Both protocols bound as the program binds them; the connect program starts on the open port.
    void Bind_List_Link()
    {
        link = std::make_unique<comm::Link>();
        comm::Install_Link_Protocols(*link);
        lp = comm::Active_List_Protocol();
    }
    // The page against a List_Protocol fake of this identity, the connect program run to live polling.
    void Connect_List_Page(const test_support::Fake_Identity& id, const std::function<void(test_support::Fake_List&)>& prepare = {})
    {
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(id, prepare));
        if (!page)
            page = std::make_unique<configuration::TabSheet_Configuration>();
        program::Served().Configuration = page.get();
        Bind_List_Link();
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_TRUE(Wait_Polling(8000)) << "connect program did not reach live polling";
    }
    // The newer generation's connect program has reached live polling and two more polls passed
    // (with `letters_sent`, no parameter letter waits to be written either).
    bool Wait_Polling(int ms = 5000)
    {
        const int polls = list->Frames('#');
        return test_support::Wait_Until(
            [&] {
                return lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop && comm::state().Request_Code == 0 &&
                       (!letters_sent || comm::state().Pending_Param_Letters.Empty()) && list->Frames('#') >= polls + 2;
            },
            ms);
    }

    void Open_Fake_Port()
    {
        link->ComPort.Set_Port_Name(fake->Port_Path());
        link->ComPort.Open_Port();
        ASSERT_EQ(comm::state().Port_Open_Flag, 1);
    }

    // Requests the fake received with this command byte, and the command of the last one.
    size_t Requests_Of(uint8_t command)
    {
        size_t n = 0;
        for (const test_support::Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command;
        return n;
    }
    uint8_t Last_Command()
    {
        const auto ex = fake->Exchanges();
        return ex.empty() || ex.back().Request.size() < 2 ? 0 : ex.back().Request[1];
    }
    // The page's Receive on the Block_Protocol link: the configuration read and polling again.
    bool Receive()
    {
        configuration::Button_CFG_ReceivClick();
        const size_t before = Requests_Of('$');
        return test_support::Wait_Until([&] { return Requests_Of('$') > before && comm::state().Request_Code == 0; }, 5000) &&
               test_support::Wait_Until([&] { return Last_Command() == '#'; }, 3000);
    }
    // The two bytes the Block_Protocol fake holds for a letter.
    std::array<uint8_t, 2> Fake_Letter(uint8_t letter)
    {
        return fake->With_Lock([&] { return block->Letter(letter); });
    }

    Temp_Folder folder;
    test_support::Fake_Identity identity;
    std::unique_ptr<test_support::Fake_Block> block;
    std::unique_ptr<test_support::Fake_List> list;
    std::unique_ptr<test_support::Fake_Controller> fake;
    std::unique_ptr<configuration::TabSheet_Configuration> page;
    std::optional<test_support::Link_Protocols_Seam> protocols;
    std::unique_ptr<comm::Link> link;
    comm::List_Protocol_Class* lp = nullptr;
    bool letters_sent = false;
};
