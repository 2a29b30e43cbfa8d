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

class QTimer;

namespace comm {

// The sequencer's way to the link: the request buffer, the link's timers and the jobs that wait
// for the end of a reply's step. The link's own acts on the active link (Block_Link.cpp); a test
// puts its fake in through Set_Block_Transport_Seam.
class Block_Transport {
public:
    virtual ~Block_Transport() = default;
    // Puts the request into the request buffer and queues it.
    virtual void Queue(const Block_Request& r) = 0;
    virtual void Timers_Off() = 0;   // Timer_Sending and Timer_Connect off
    virtual void Connect_On() = 0;   // Timer_Connect on: the watchdog restarts
    // Runs a job after the reply's step has ended (a question box must not open inside it).
    virtual void Post(std::function<void()> job) = 0;
};
Block_Transport& Link_Block_Transport();
// Test seam: the transport from now on, until the link state is reset; nullptr: the link's.
void Set_Block_Transport_Seam(Block_Transport* transport);

// The edit debounce (700 ms, single shot): the editors start it at each edit and the edited
// letters wait while it runs; its end is Link_Events::Transmit_Now_Elapsed.
QTimer& Timer_Transmit_Now();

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
    Block_Transport* Transport_Seam = nullptr;  // a test's fake; nullptr: the link's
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
// The fuel cut-off's 2 s window starts again after every finished write, on both protocols, so
// the quiet petrol of a write is not read as a cut-off.
void Restart_Cut_Off_Timer();
// Moves the transmit gauge and finishes a write run.
void Transmit_Progress();

// Starts a write run on the link's protocol: code 2 (configuration), 4 (map) or 15 (injector
// factors). On the older generation's link the transmit gauge runs to gauge_max and the answer is
// true; the List_Protocol's programs report their own progress (false).
bool Start_Write_Run(uint8_t code, int32_t gauge_max);

// Builders: each queues one request through the transport.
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
