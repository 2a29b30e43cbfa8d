#pragma once
// The Block_Protocol conversation: after every accepted 0x35 reply, Reply_Sequencer decodes the
// reply and queues the next request. It serves a pending Request_Code, reads the controller
// completely after identification, polls live data in between, and chains single parameter writes
// into whole configuration, map and injector-factor writes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "link/Block_Requests.h"

namespace comm {

// What the sequencer needs from the rest of the program. Every hook may stay empty.
struct Block_Hooks {
    // The frame layer: puts the request into the request buffer and queues it.
    std::function<void(const Block_Request&)> Queue;
    std::function<bool()> Timer_Transmit_Now_Running;
    std::function<void()> Timers_Off;   // Timer_Sending and Timer_Connect off
    std::function<void()> Connect_On;   // Timer_Connect on: the watchdog restarts

    std::function<void()> Decode_Identification;
    std::function<void()> Link_Established;
    std::function<void()> Start_Connect_Program;
    std::function<void(const std::string& key)> Show_Error_Key;  // a red message of a text key
    std::function<void()> Decode_Live_Data;
    std::function<void()> Car_Number_From_Reply;
    std::function<void()> Load_Car_Config_File;
    std::function<void()> Save_Car_Config_File;
    std::function<bool()> CFG_Errors;  // the last configuration block had values out of range
    std::function<void()> Transmit_Corrected_CFG;
    std::function<void()> Check_CFG_Range;
    std::function<void()> Clear_Car_Record;
    std::function<void()> Show_CFG;
    std::function<bool(const std::string& path)> File_Exists;
    std::function<void()> Enable_Gas_Fors_Buttons_Off;
    std::function<void()> Map_Decoded;       // selection reset, chart redrawn
    std::function<void()> Gas_Layer_Decoded;  // CLB_MAP_Sound
    std::function<void()> Factors_Decoded;    // ADJ_Show_Factors
    std::function<void()> CLB_Transmit_Map;
    std::function<void(int32_t step, int32_t max)> Gauge_Progress;
    std::function<void()> Write_Run_Complete;      // panel back, injection kind, auto-calibration hold
    std::function<void()> Write_Run_Interrupted;   // a live request ended a run before its end
    std::function<void()> Restart_Timer_Cut_Off;
    std::function<void()> Log_Unserved_Code;
    // Runs a job after the reply's step has ended (a question box must not open inside it);
    // empty: at once.
    std::function<void(std::function<void()>)> Post;
    std::function<void()> Ask_CFG_OverWrite;    // may choose another car file
    std::function<void()> Show_Car_File_State;  // Label_Car_File for the new car number
};

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Block_Hooks& h, Visit&& visit)
{
    visit("Queue", bool(h.Queue));
    visit("Timer_Transmit_Now_Running", bool(h.Timer_Transmit_Now_Running));
    visit("Timers_Off", bool(h.Timers_Off));
    visit("Connect_On", bool(h.Connect_On));
    visit("Decode_Identification", bool(h.Decode_Identification));
    visit("Link_Established", bool(h.Link_Established));
    visit("Start_Connect_Program", bool(h.Start_Connect_Program));
    visit("Show_Error_Key", bool(h.Show_Error_Key));
    visit("Decode_Live_Data", bool(h.Decode_Live_Data));
    visit("Car_Number_From_Reply", bool(h.Car_Number_From_Reply));
    visit("Load_Car_Config_File", bool(h.Load_Car_Config_File));
    visit("Save_Car_Config_File", bool(h.Save_Car_Config_File));
    visit("CFG_Errors", bool(h.CFG_Errors));
    visit("Transmit_Corrected_CFG", bool(h.Transmit_Corrected_CFG));
    visit("Check_CFG_Range", bool(h.Check_CFG_Range));
    visit("Clear_Car_Record", bool(h.Clear_Car_Record));
    visit("Show_CFG", bool(h.Show_CFG));
    visit("File_Exists", bool(h.File_Exists));
    visit("Enable_Gas_Fors_Buttons_Off", bool(h.Enable_Gas_Fors_Buttons_Off));
    visit("Map_Decoded", bool(h.Map_Decoded));
    visit("Gas_Layer_Decoded", bool(h.Gas_Layer_Decoded));
    visit("Factors_Decoded", bool(h.Factors_Decoded));
    visit("CLB_Transmit_Map", bool(h.CLB_Transmit_Map));
    visit("Gauge_Progress", bool(h.Gauge_Progress));
    visit("Write_Run_Complete", bool(h.Write_Run_Complete));
    visit("Write_Run_Interrupted", bool(h.Write_Run_Interrupted));
    visit("Restart_Timer_Cut_Off", bool(h.Restart_Timer_Cut_Off));
    visit("Log_Unserved_Code", bool(h.Log_Unserved_Code));
    visit("Post", bool(h.Post));
    visit("Ask_CFG_OverWrite", bool(h.Ask_CFG_OverWrite));
    visit("Show_Car_File_State", bool(h.Show_Car_File_State));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Block_Hooks) == 31 * sizeof(std::function<void()>), "for_each_hook names every Block_Hooks field");

// State of the conversation (the link's globals of this protocol), part of the link's state.
// The calibration map and the injector factors it carries are the model's (calibration::map_state).
struct Block_State {
    int32_t CFG_Write_Step = 0;
    int32_t Gauge_Transmit_Max = 0;
    uint8_t CFG_Write_Kind = 0;
    int32_t Car_Name_Index = 0;
    uint8_t Map_After_CFG_Flag = 0;
    uint8_t Car_File_Question_Pending = 0;  // the overwrite question waits to be asked
    int32_t Controller_Car_ID = 0;
    uint8_t Map_Button_Down = 0;        // Button_CLB_Mapa
    uint8_t Map_Idle_Flagged = 0;       // the last map reply flagged an idle point
    uint8_t Gas_Fors_Down[8] = {};      // Button_Gas_Fors1..8
    uint8_t Inject_Set_Down = 0;        // Button_GEN_Inject_Set
    uint8_t ACB_Running = 0;            // Button_ACB_StartStop
    Block_Hooks Hooks;
    // Commands queued, oldest first; tests and the service view read it.
    std::vector<uint8_t> Sent_Commands;
    // Inside one sequencer step only the last request built goes out: a later builder replaces an
    // earlier one, as a frame rebuilt in the request buffer does.
    bool In_Step = false;
    std::optional<Block_Request> Pending;
};
// Appends a queued command to a protocol's list of the commands sent. The list keeps the recent
// ones only: once it holds more than Sent_Commands_Limit, the oldest half goes, so a link that
// stays up for days does not grow it for ever.
inline constexpr size_t Sent_Commands_Limit = 4096;
void Remember_Sent_Command(std::vector<uint8_t>& sent, uint8_t command);
// At a configuration reply of either protocol: sets Car_File_Named_Flag (a car file other than
// "Default" is chosen) and tells whether that file's car ID (mine) and the controller's (theirs)
// are both known and differ, outside the scratch file "Temp.cfg". The caller checks that the file
// is still there before it warns.
bool Car_ID_Differs_From_File(int32_t mine, int32_t theirs);
Block_State& block_state();
void reset_block_state();

// Called for every accepted reply whose header is 0x35; reply holds the reply bytes.
void Reply_Sequencer(const uint8_t* reply, size_t length);
// Moves the transmit gauge and finishes a write run.
void Transmit_Progress();

// Starts a write run on the link's protocol: code 2 (configuration), 4 (map) or 15 (injector
// factors). On the older generation's link the transmit gauge runs to gauge_max and the answer is
// true; the List_Protocol's programs report their own progress (false).
bool Start_Write_Run(uint8_t code, int32_t gauge_max);

// Builders: each queues one request through the hooks.
void Request_Live_Data();
void Request_Config_Block();
void Request_Map_Block();
void Request_Injector_Factors();
void Request_Gas_MAP_Layer();
void Request_Petrol_MAP_Layer();
void Request_MAP_Layer();
void Request_Car_Number();
void Send_Config_Byte();
void Send_Param_Write(uint8_t letter);
void Send_Car_ID();

// Decoders of the replies in reply[0 .. length).
void Decode_Config_Block(const uint8_t* reply, size_t length);
void Decode_Map_Reply(const uint8_t* reply, size_t length);
void Decode_Layer_Reply(const uint8_t* reply, size_t length, bool gas);
void Decode_Factor_Reply(const uint8_t* reply, size_t length);

} // namespace comm
