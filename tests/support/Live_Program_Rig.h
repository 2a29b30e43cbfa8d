#pragma once
// The whole program as it starts, its windows offscreen, linked through the real port component
// to a fake controller of either generation on a pseudo-terminal, whose engine plays what the
// test asks reply by reply.
//
// Live_Program holds the program and the fake and can stand beside any kind of test fixture
// (a parameterised one too); Live_Program_Rig is the plain fixture on the newer generation.
//
// What the fake's codes read as (worked out from its tables and the controller's conventions):
// temperature code i is i - 400 tenths of a degree (the linear test table); a supply voltage code
// is two hundredths of a volt; a lambda code is 500/1023 hundredths of a volt, truncated;
// pressures: Pressure_1_Bar 1315 makes 1315 x 0.2046 = 269.049 codes a bar, which this
// generation's gas-accident feature scales by 0.8479 to 228.1266; a code reads as
// code x 100 / 228.1266 hundredths, rounded, and the differential is vaporizer less collector.
#include "core/Settings_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Start.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

class Live_Program {
public:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_Controller> fake;
    // One of the two, by the generation the fake was started as.
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Block> block;

    // Before and after each test.
    void Begin() { program::Reset_Program_State(); }
    void End()
    {
        if (list)
            list->On_Request = nullptr;
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        program::Reset_Program_State();
    }

    // The fake of the identity's generation on its pty, prepared before it answers.
    void Start_Fake(const Fake_Identity& id, const std::function<void(Fake_List&)>& prepare_list = {},
                    const std::function<void(Fake_Block&)>& prepare_block = {})
    {
        if (id.Generation == Fake_Generation::Block)
            ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id, prepare_block));
        else
            ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, id, prepare_list));
    }
    bool On_Block() const { return block != nullptr; }

    // The port named after the fake's pty and opened; back once the link is up, the first read
    // done, nothing pending or being written, the newer generation's live loop loaded, and two
    // live replies more.
    void Connect(int link_ms = 10000, int polling_ms = 5000)
    {
        ASSERT_NO_FATAL_FAILURE(Open_Fake_Port());
        ASSERT_TRUE(Wait_Until(
            [this] {
                const comm::State& s = comm::state();
                const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
                return s.Link_Up_Flag == 1 && s.Initial_Read_Flag == 0 && s.Request_Code == 0 &&
                       s.CFG_Write_Chain_Flag == 0 &&
                       (On_Block() || (lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop));
            },
            link_ms))
            << "no link";
        ASSERT_TRUE(Wait_Polling(polling_ms));
    }

    // The port named after the fake's pty and opened; nothing waited for.
    void Open_Fake_Port()
    {
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
    }

    int Live_Replies()
    {
        if (On_Block())
            return fake->With_Lock([&] { return block->Live_Replies; });
        return list->Frames('#');
    }
    // No request pending, and two live replies since the last look: at least one reply sent after
    // the last Play has gone through the program's live pass.
    bool Wait_Polling(int ms = 5000)
    {
        const int polls = Live_Replies();
        return Wait_Until([&] { return comm::state().Request_Code == 0 && Live_Replies() >= polls + 2; }, ms);
    }
    // The newer generation's live loop with nothing waiting: no request, no parameter letters
    // pending, and two more live requests taken since now.
    bool Wait_Settled(int ms)
    {
        const size_t polls = Requests_Of('#');
        return Wait_Until(
            [&] {
                const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
                return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                       comm::state().Request_Code == 0 && comm::state().Pending_Param_Letters.Empty() &&
                       Requests_Of('#') >= polls + 2;
            },
            ms);
    }
    // The engine reports these states from the next reply on; the last one stays.
    void Play(const std::vector<Script_Step>& steps)
    {
        if (On_Block())
            fake->With_Lock([&] { block->Play(steps); });
        else
            list->Play(steps);
    }
    void Play(const Engine_State& state) { Play(std::vector<Script_Step>{{state, 1}}); }
    Fake_Engine Controller_Engine()
    {
        if (On_Block())
            return fake->With_Lock([&] { return block->Engine; });
        return list->Engine();
    }
    Fake_Map Controller_Map()
    {
        if (On_Block())
            return fake->With_Lock([&] { return block->Map; });
        return list->Map();
    }
    // The requests of a command the fake took, and how many it answered.
    std::vector<Bytes> Requests(uint8_t command)
    {
        std::vector<Bytes> r;
        for (const Fake_Exchange& e : fake->Exchanges())
            if (e.Request.size() > 1 && e.Request[1] == command)
                r.push_back(e.Request);
        return r;
    }
    size_t Requests_Of(uint8_t command) { return Requests(command).size(); }
    int Answered(uint8_t command)
    {
        int n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command && !e.Reply.empty();
        return n;
    }
};

// Firmware 4.50, four cylinders, on the newer generation; or the older generation with
// Start_Block.
class Live_Program_Rig : public ::testing::Test, public Live_Program {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    // The engine reports `first` from its first live reply on; the program polls it once linked.
    void Start(const Engine_State& first)
    {
        Fake_Identity id = List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(450));
        ASSERT_NO_FATAL_FAILURE(Start_Fake(id, [&](Fake_List& l) { l.Play({{first, 1}}); }));
        ASSERT_NO_FATAL_FAILURE(Link_Program());
    }
    // The same with the older generation's fake (Block_Protocol) of this version.
    void Start_Block(const Engine_State& first, const std::string& version = "2.30")
    {
        Fake_Identity id = Block_Identity();
        id.Version = version;
        id.Live_Length = uint8_t(Fake_Live_Length(version >= "4.00" ? 400 : 230));
        ASSERT_NO_FATAL_FAILURE(Start_Fake(id, {}, [&](Fake_Block& b) { b.Play({{first, 1}}); }));
        ASSERT_NO_FATAL_FAILURE(Link_Program());
    }
    // The program started and linked to the fake through the real port component.
    void Link_Program()
    {
        shell::Create_All_Windows();
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        ASSERT_NO_FATAL_FAILURE(Connect());
    }
};

} // namespace test_support
