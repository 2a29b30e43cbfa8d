#pragma once
// The whole program as it starts, its windows offscreen, linked through the real port component
// to the newer-generation fake controller (firmware 4.50, four cylinders; or the older
// generation's with Start_Block) on a pseudo-terminal,
// whose engine plays what the test asks reply by reply.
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

#include <memory>
#include <string>
#include <vector>

namespace test_support {

class Live_Program_Rig : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    // Set instead of list by Start_Block.
    std::unique_ptr<Fake_Block> block;

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        program::Reset_Program_State();
    }

    // The engine reports `first` from its first live reply on; the program polls it once linked.
    void Start(const Engine_State& first)
    {
        Fake_Identity id = List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(450));
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, id, [&](Fake_List& l) { l.Play({{first, 1}}); }));
        ASSERT_NO_FATAL_FAILURE(Link_Program());
    }
    // The same with the older generation's fake (Block_Protocol) of this version.
    void Start_Block(const Engine_State& first, const std::string& version = "2.30")
    {
        Fake_Identity id = Block_Identity();
        id.Version = version;
        id.Live_Length = uint8_t(Fake_Live_Length(version >= "4.00" ? 400 : 230));
        ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id, [&](Fake_Block& b) { b.Play({{first, 1}}); }));
        ASSERT_NO_FATAL_FAILURE(Link_Program());
    }
    // The program started and linked to the fake through the real port component.
    void Link_Program()
    {
        const bool newer = list != nullptr;
        shell::Create_All_Windows();
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until(
            [newer] {
                const comm::State& s = comm::state();
                const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
                return s.Link_Up_Flag == 1 && s.Initial_Read_Flag == 0 && s.Request_Code == 0 &&
                       s.CFG_Write_Chain_Flag == 0 &&
                       (!newer || (lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop));
            },
            10000))
            << "no link";
        ASSERT_TRUE(Wait_Polling());
    }

    int Live_Replies()
    {
        if (block)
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
    // The engine reports these states from the next reply on; the last one stays.
    void Play(const std::vector<Script_Step>& steps)
    {
        if (block)
            fake->With_Lock([&] { block->Play(steps); });
        else
            list->Play(steps);
    }
    void Play(const Engine_State& state) { Play(std::vector<Script_Step>{{state, 1}}); }
};

} // namespace test_support
