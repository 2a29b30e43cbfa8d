#pragma once
// Globals of the controller link, grouped so a test can start from a fresh set: reset_state()
// gives a fresh link, the protocols' parts included.
#include "link/Block_Config.h"
#include "link/Block_Sequencer.h"
#include "link/Comm_Request.h"
#include "link/Firmware_Features.h"
#include "link/List_Link.h"
#include "link/List_Status.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace comm {

inline constexpr int Link_Buffer_Size = 256;

// The parameter letters an edit asked to write, each once, in the order asked. A letter asked
// again while it waits keeps its place. Once the debounce has ended they leave one per reply,
// each with the frames a single write has.
class Pending_Letter_Queue {
public:
    void Add(uint8_t letter);
    bool Empty() const { return Letters_.empty(); }
    const std::vector<uint8_t>& Letters() const { return Letters_; }
    // The next letter, taken off the queue (0 when empty).
    uint8_t Take();
    void Clear();
    // The debounce has ended: the letters may go out.
    bool Released = false;

private:
    std::vector<uint8_t> Letters_;
};

// Block lengths of an older controller until identification gives its own.
inline constexpr uint8_t Default_Live_Block_Length = 36;
inline constexpr uint8_t Default_Config_Block_Length = 62;
inline constexpr uint8_t Default_Map_Block_Length = 36;
inline constexpr uint8_t Default_Table_Block_Length = 32;

struct State {
    uint8_t Port_Fault_Flag = 0;
    uint8_t Port_Open_Flag = 0;
    uint8_t Link_Up_Flag = 0;
    uint8_t CFG_Write_Chain_Flag = 0;
    uint8_t Initial_Read_Flag = 0;
    uint8_t Request_Code = 0;
    uint8_t Extended_Feature_Flag = 0;
    uint8_t Level_Software_Flag = 0;
    uint8_t Power_Input_Flag = 1;
    uint8_t Work_State = Work_Automat;
    // The engine turns (status byte B, bit 7, of the live data).
    uint8_t Engine_Turning_Flag = 0;
    uint8_t Temperature_First_Use = 1;
    int32_t Firmware_Version = 0;
    // Some feature set has been applied since start-up; the update check at connection waits for it.
    uint8_t PSW_Feature_Seen = 0;
    // A parameter write reached the controller since the car file was last saved.
    uint8_t CFG_Unsaved_Flag = 0;
    // The controller's two current error bytes from the live data.
    uint8_t Controller_Error_Bits[2] = {0, 0};
    // The Errors page writes its lines at the next live reply even when no error bit changed
    // (set at start-up and by the page's Clear).
    uint8_t Sensor_Errors_Refresh = 1;
    std::string Model_Caption;

    // What identification found: protocol version, data lengths of the block replies, features.
    int32_t Protocol_Version = 0;
    // The emergency gas-start counter the last identification reported (0 when it carries none).
    int32_t Gas_Accident_Current = 0;
    uint8_t Live_Block_Length = Default_Live_Block_Length;
    uint8_t Config_Block_Length = Default_Config_Block_Length;
    uint8_t Map_Block_Length = Default_Map_Block_Length;
    uint8_t Injector_Block_Length = 4;
    uint8_t Table_Block_Length = Default_Table_Block_Length;
    Feature_Set_Kind Applied_Feature_Set = Feature_Set_Kind::Basic;
    uint8_t SL_Model_Flag = 0;
    // The controller keeps a map-save count in the high 4 bits of Period_Save_Map.
    uint8_t Cap_Map_Save = 0;
    uint8_t Cap_Point_Select = 0;
    uint8_t Corrector_Feature_Flag = 0;
    uint8_t RPM_Sensitiv_Enabled = 0;
    // 0.8479 with the emergency gas start: the pressure codes of those controllers.
    double Pressure_Factor = 1.0;

    // Frames: the one being built, the one last written, the last reply read.
    uint8_t Request_Buf[Link_Buffer_Size] = {};
    uint8_t Request_Length = 0;
    uint8_t Sending_Buf[Link_Buffer_Size] = {};
    uint8_t Receive_Buf[Link_Buffer_Size] = {};
    uint8_t Rx_Expected_Length = 0;
    uint8_t Force_Send_Flag = 0;
    uint8_t Close_After_Reply_Flag = 0;
    // Ends the current step of the running communication program.
    uint8_t Comm_Step_End = 0;
    int32_t Program_Counter = 0;
    // Port search: set while ports are tried in turn; identify requests sent to the current one.
    uint8_t Port_Search_Flag = 0;
    uint8_t Identify_Tries = 0;
    // The watchdog has fired without a message to show; it stays quiet until the link is up again.
    uint8_t Watchdog_Report_Latch = 0;
    // Set while the watchdog tears a silent link down to identify the controller again.
    uint8_t Watchdog_Restart_Flag = 0;

    // Service-view texts of the last frames: count and " XX" per byte.
    std::string Edit_Tx_byte;
    std::string Edit_Tx_buf;
    std::string Edit_Rx_byte;
    std::string Edit_Rx_buf;
    std::string Edit_Rx_Error_byte;
    std::string Edit_Rx_Error_buf;
    // The parameter letters waiting for Timer_Transmit_Now and, after it, for their turn.
    Pending_Letter_Queue Pending_Param_Letters;
    // The petrol injection kind was chosen: the end of the next configuration write refreshes the
    // gas-forcing buttons (either protocol).
    uint8_t Inject_Mode_Changed_Flag = 0;

    // Each protocol's conversation, the live-data decoder, the temperature table, the codes of
    // the last configuration block kept for the controller's own values, and the short-pulse report.
    Block_State Block;
    List_State List;
    Live_State Live;
    Temperature_Source Temperature;
    Read_Code_Memory Block_Read_Codes;
    Short_Pulse_Class Short_Pulse_Report;
    // The List protocol's interpreter and timers, made when the protocol is installed on a link.
    std::unique_ptr<List_Protocol_Class> List_Protocol;
};

State& state();
void reset_state();

// Callers above the link read the state through view() and ask the link through the functions
// below; only the link writes its state.
const State& view();
// Asks the link for a job: a Comm_Request code or a parameter letter. The sequencer of the link's
// protocol takes it at the next accepted reply; Comm_Request_None withdraws the job not yet taken.
void Request_Job(uint8_t code);
// The header of the link's protocol: byte 0 of the frame last written (0 before any).
uint8_t Protocol_In_Use();
// An edit asks for the write of its parameter letter; it waits for Timer_Transmit_Now.
void Queue_Param_Letter(uint8_t letter);
// Timer_Transmit_Now has run out: the waiting letters may go, the first at once as the job (its
// letter is the answer; 0 when none waited, or when another job or a run goes first).
uint8_t Release_Param_Letters();
// A run other than the live loop and the initial read is under way: the Block_Protocol's write
// chain, or the List_Protocol's program while it is installed (the program installs it for every
// link, beside the Block_Protocol too).
bool Write_Run_Under_Way();
// A parameter write reached the controller since the car file was saved, or the file was saved.
void Mark_CFG_Unsaved(bool unsaved);
// The petrol injection kind was chosen (or its refresh done): see Inject_Mode_Changed_Flag.
void Mark_Inject_Mode_Changed(bool changed);
// The link closes the port once the reply in progress has come.
void Close_After_Reply();
// The port search: on while ports are tried in turn; a port's fault and open state forgotten
// before the next one; the identify tries counted afresh.
void Set_Port_Search(bool on);
void Clear_Port_Fault();
void Clear_Port_Open();
void Restart_Identify_Tries();
// The values the other subsystems rely on when the main window opens.
void Set_Start_Up_State();
// The controller is linked or no longer; the core's copy follows.
void Set_Link_Up(bool up);
// Live-data facts the pages work out: the engine turns; the work mode the simulator switches to.
void Set_Engine_Turning(bool turning);
void Set_Work_State(uint8_t work_state);
// The simulator's frame stands for the controller's reply.
void Take_Simulated_Reply(const uint8_t* bytes, size_t count);
void Set_Firmware_Version(int32_t version);
// The configuration and map are read at the next reply (the map view asks it, or takes it back).
void Set_Initial_Read(bool on);
// The Errors page: the error bits it shows, and whether it writes its lines at the next reply.
void Remember_Controller_Errors(uint8_t first, uint8_t second);
void Set_Sensor_Errors_Refresh(bool on);
// The block lengths of an older controller before identification says otherwise; the injector
// block keeps its length.
void Reset_Block_Lengths();
// At a reply, with no job asked and no write in progress: the next released pending letter
// becomes the job. True when a letter was handed over.
bool Next_Pending_Param_Letter(bool write_in_progress);
// The link speaks the newer generation's List_Protocol (its frames carry that header).
bool Link_Speaks_List();

} // namespace comm
