// The live pass's status block as a rule of its inputs: reply sequences of status byte B (and
// byte 16's LANOS bit) against the kept flags, worked out by hand from the status bits' meanings,
// to the status panel's messages, sounds, buttons, flags and the kept flags the next reply sees.
#include "tools/monitoring/Live_Status_Block.h"

#include "core/OstrelMSG_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

// The actions as short words: +Text added, -Text removed, !Text shown once, sN sound event N,
// fors1/fors0 gas injector buttons, acb1/acb0 Start enabled, stop the run stopped, input the input
// button back, saved the controller's save report.
std::string Words(const std::vector<Status_Action>& actions)
{
    std::string out;
    for (const Status_Action& a : actions) {
        if (!out.empty())
            out += ' ';
        const std::string key = Status_Text_Key(Status_Text(a.Arg));
        const std::string text = key.substr(key.find('_') + 1);  // past "Error_"
        switch (a.Op) {
        case Status_Op::Add_Message: out += "+" + text; break;
        case Status_Op::Remove_Message: out += "-" + text; break;
        case Status_Op::Show_Message: out += "!" + text; break;
        case Status_Op::Sound_Event: out += "s" + std::to_string(a.Arg); break;
        case Status_Op::Gas_Fors_Buttons: out += a.Arg ? "fors1" : "fors0"; break;
        case Status_Op::ACB_Start_Enabled: out += a.Arg ? "acb1" : "acb0"; break;
        case Status_Op::ACB_Stop: out += "stop"; break;
        case Status_Op::Show_Input_Button: out += "input"; break;
        case Status_Op::Save_Reported: out += "saved"; break;
        }
    }
    return out;
}

struct Reply_Status_Block {
    uint8_t b;            // status byte B
    const char* actions;  // expected, as Words
    uint8_t kept;         // kept flags after the reply
    uint8_t byte_16 = 0;
};

struct Sequence {
    const char* name;
    Status_Block_Input setup;  // Status_B and Byte_16 come from the replies
    std::vector<Reply_Status_Block> replies;
};

Status_Block_Input Linked(uint8_t kept = 0xC0)
{
    Status_Block_Input in;
    in.Kept_Flags = kept;
    in.Link_Up = true;
    in.Sound_ON = true;
    return in;
}

template <typename F>
Status_Block_Input With(Status_Block_Input in, F change)
{
    change(in);
    return in;
}

const std::vector<Sequence> Sequences = {
    {"engine_starts_with_normal_pressure", Linked(0x40),
     {{0xC0, "input -Engine_off !Engine_on acb1 fors1", 0xC0}, {0xC0, "input", 0xC0}}},
    {"engine_starts_mono_injection_never_enables_gas_buttons", With(Linked(0x00), [](auto& i) { i.Mono_Inject = true; }),
     {{0x80, "input -Engine_off !Engine_on acb1 +Low_pressure fors0", 0x80},
      {0xC0, "input -Low_pressure !Normal_pressure", 0xC0}}},
    {"engine_starts_on_low_pressure_then_pressure_rises", Linked(0x00),
     {{0x80, "input -Engine_off !Engine_on acb1 +Low_pressure fors0", 0x80},
      {0x80, "input +Low_pressure fors0", 0x80},
      {0xC0, "input -Low_pressure !Normal_pressure fors1", 0xC0}}},
    {"simulator_without_link_leaves_start_alone",
     With(Linked(0x40), [](auto& i) { i.Link_Up = false; i.Sim_Checked = true; }),
     {{0xC0, "input -Engine_off !Engine_on fors1", 0xC0}}},
    {"engine_stops_while_auto_calibration_runs", With(Linked(), [](auto& i) { i.ACB_Start_Down = true; }),
     {{0x40, "input +Engine_off fors0 acb0 stop", 0x40}}},
    {"engine_stops_without_a_run", Linked(),
     {{0x40, "input +Engine_off fors0 acb0", 0x40}, {0x40, "input", 0x40}}},
    {"everything_clear_no_input_button", Linked(),
     {{0x00, "+Engine_off fors0 acb0 +Low_pressure fors0", 0x00}}},
    {"saved_bit_held_three_replies_one_message_one_event", Linked(),
     {{0xD0, "input !Save_Data s7 saved", 0xD0}, {0xD0, "input", 0xD0}, {0xD0, "input", 0xD0}, {0xC0, "input", 0xC0},
      {0xD0, "input !Save_Data s7 saved", 0xD0}}},
    {"not_saved_bit_listed_and_removed", Linked(),
     {{0xE0, "input +Not_Save_Data s6", 0xE0}, {0xE0, "input", 0xE0}, {0xC0, "input -Not_Save_Data", 0xC0}}},
    {"not_saved_bit_during_a_run_is_never_acted_on", With(Linked(), [](auto& i) { i.ACB_Start_Down = true; }),
     {{0xE0, "input", 0xE0}, {0xE0, "input", 0xE0}}},
    {"sl_controller_has_no_pressure_messages", With(Linked(), [](auto& i) { i.SL_Model = true; }),
     {{0x80, "input", 0x80}, {0xC0, "input", 0xC0}}},
    {"double_injection_listed_and_removed", Linked(),
     {{0xC8, "input +Mode_MAZDA s12", 0xC8}, {0xC0, "input -Mode_MAZDA", 0xC0}}},
    {"double_injection_sound_off", With(Linked(), [](auto& i) { i.Sound_ON = false; }),
     {{0xC8, "input +Mode_MAZDA", 0xC8}, {0xD0, "input !Save_Data saved -Mode_MAZDA", 0xD0}}},
    {"blow_off_on_firmware_with_it", With(Linked(), [](auto& i) { i.Has_Blow_Off = true; }),
     {{0xC4, "input +Blow_Off s22", 0xC4}, {0xC0, "input -Blow_Off", 0xC0}}},
    // The bit is kept all the same: the fuel cut-off handling reads it.
    {"blow_off_bit_on_firmware_without_it", Linked(), {{0xC4, "input", 0xC4}, {0xC0, "input", 0xC0}}},
    {"lanos_on_firmware_with_it", With(Linked(), [](auto& i) { i.Has_LANOS_Inject = true; }),
     {{0xC0, "input +Mode_LANOS s12", 0xC2, 0x04}, {0xC0, "input", 0xC2, 0x04}, {0xC0, "input -Mode_LANOS", 0xC0, 0x00}}},
    {"lanos_on_firmware_without_it", Linked(), {{0xC0, "input", 0xC0, 0x04}}},
    // Bits 0 and 1 are the gas temperature's; bit 1 of the kept flags is LANOS.
    {"temperature_bits_are_not_kept", With(Linked(), [](auto& i) { i.Has_LANOS_Inject = true; }),
     {{0xC3, "input", 0xC0}}},
    {"every_bit_toggling_at_each_reply", With(Linked(), [](auto& i) { i.Has_Blow_Off = true; }),
     {{0xFC, "input +Not_Save_Data s6 !Save_Data s7 saved +Mode_MAZDA s12 +Blow_Off s22", 0xFC},
      {0x00, "+Engine_off fors0 acb0 +Low_pressure fors0 -Not_Save_Data -Mode_MAZDA -Blow_Off", 0x00},
      {0xFC,
       "input -Engine_off !Engine_on acb1 fors1 -Low_pressure !Normal_pressure fors1 +Not_Save_Data s6 !Save_Data s7 "
       "saved +Mode_MAZDA s12 +Blow_Off s22",
       0xFC}}},
};

} // namespace

TEST(Status_Block, Reply_Sequences)
{
    for (const Sequence& s : Sequences) {
        SCOPED_TRACE(s.name);
        Status_Block_Input in = s.setup;
        for (size_t k = 0; k < s.replies.size(); ++k) {
            SCOPED_TRACE("reply " + std::to_string(k + 1));
            const Reply_Status_Block& r = s.replies[k];
            in.Status_B = r.b;
            in.Byte_16 = r.byte_16;
            const Status_Block_Result out = Status_Block(in);
            EXPECT_TRUE(out.Ran);
            EXPECT_EQ(Words(out.Actions), r.actions);
            EXPECT_EQ(out.Kept_Flags, r.kept);
            EXPECT_EQ(out.Engine_Turning_Flag, (r.b & 0x80) ? 1 : 0);
            in.Kept_Flags = out.Kept_Flags;
        }
    }
}

// Without the link and without the simulator nothing happens and the kept flags stay: the first
// reply after linking compares with what was seen before.
TEST(Status_Block, Nothing_Without_Link_Or_Simulator)
{
    for (uint8_t b : {uint8_t(0x00), uint8_t(0xFC)}) {
        Status_Block_Input in = Linked(0xC0);
        in.Link_Up = false;
        in.Status_B = b;
        in.Byte_16 = 0x04;
        in.Has_LANOS_Inject = true;
        const Status_Block_Result out = Status_Block(in);
        EXPECT_FALSE(out.Ran);
        EXPECT_TRUE(out.Actions.empty());
        EXPECT_EQ(out.Kept_Flags, 0xC0);
    }
}

// Through the program's own pass: the blow-off bit the status block keeps counts for the fuel
// cut-off handling later in the same reply, so a reply that reports cut-off with the blow-off valve
// working keeps its gas times, and one without the valve clears them.
class Status_Block_Pass : public ::testing::Test {
protected:
    // The windows keep their settings file in the current folder.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
    // A 4.56 reply (words low byte first): gas work state with the cut-off bit, status byte B,
    // cylinder 1 at 3000 us petrol and 4000 us gas.
    static void Reply_Status_Block(uint8_t status_b)
    {
        comm::State& l = comm::state();
        l.Firmware_Version = 456;
        l.Live_Block_Length = 92;
        l.Link_Up_Flag = 1;
        std::fill(std::begin(l.Receive_Buf), std::end(l.Receive_Buf), uint8_t(0));
        l.Receive_Buf[5] = 0x44;  // status byte A
        l.Receive_Buf[7] = status_b;
        l.Receive_Buf[20] = 0xB8;  // 3000 = 0x0BB8
        l.Receive_Buf[21] = 0x0B;
        l.Receive_Buf[28] = 0xA0;  // 4000 = 0x0FA0
        l.Receive_Buf[29] = 0x0F;
        comm::Decode_Live_Data();
    }
};

TEST_F(Status_Block_Pass, Blow_Off_Counts_In_The_Same_Reply)
{
    Reply_Status_Block(0xC4);
    EXPECT_EQ(comm::live_decoder().Values.Live_Petrol_Times[0], 0);
    EXPECT_EQ(comm::live_decoder().Values.Live_Gas_Times[0], 4000);
    EXPECT_EQ(shell::Status_Messages->Status_Flags, 0xC4);
    const shell::OstrelMSG_Class& m = *shell::Status_Messages;
    EXPECT_NE(std::find(m.Msg_Text.begin(), m.Msg_Text.begin() + m.Msg_Count, "Blow off gas"), m.Msg_Text.begin() + m.Msg_Count);

    Reply_Status_Block(0xC0);
    EXPECT_EQ(comm::live_decoder().Values.Live_Gas_Times[0], 0);
    EXPECT_EQ(shell::Status_Messages->Status_Flags, 0xC0);
}
