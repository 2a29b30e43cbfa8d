#pragma once
// The Configuration page's commands: receive, transmit, save, load, defaults, and the start of a
// whole-configuration write with its car-number write and car identity stamp.
#include <cstdint>
#include <functional>
#include <string>

namespace configuration {

// Jobs the page hands to the link through Request_Code.
inline constexpr uint8_t Comm_Request_Write_Config = 2;
inline constexpr uint8_t Comm_Request_Read_Config = 3;
inline constexpr uint8_t Comm_Request_Load_CFG_File = 9;
inline constexpr uint8_t Comm_Request_Save_CFG_File = 10;
inline constexpr uint8_t Comm_Request_Write_Car_Number = 17;

// The write run's step, kind, car-number index, gauge and map flag are the Block_Protocol
// sequencer's (comm::block_state()); the page keeps what it restores afterwards.
struct Transfer_State {
    uint8_t Status_Shown_Flag = 0;
};
Transfer_State& transfer_state();

struct Transfer_Hooks {
    // A random number 0..65534 for the car identity; tests fix it (unset: Draw_Random_Number).
    std::function<int32_t()> Random;
};

// Names every hook of the struct with whether it is bound.
template <typename Visit>
void for_each_hook(const Transfer_Hooks& h, Visit&& visit)
{
    visit("Random", bool(h.Random));
}
// A hook added to the struct and not to the visitor fails here.
static_assert(sizeof(Transfer_Hooks) == 1 * sizeof(std::function<void()>), "for_each_hook names every Transfer_Hooks field");

Transfer_Hooks& transfer_hooks();

void Button_CFG_ReceivClick();
void Button_CFG_TransmittClick();
void Button_CFG_SaveClick();
void Button_CFG_LoadClick();
void Button_CFG_DefaultClick();

void Start_CFG_Transmit();
void Begin_CFG_Transmit();
// Starts a write run of code (2, 4 or 15). On the older generation's link the transmit gauge shows
// it from 0 to gauge_max in place of the input button and the status panel, whose visibility comes
// back when the run ends; the List_Protocol's programs report their own progress.
void Start_Write_Run_With_Gauge(uint8_t code, int32_t gauge_max);
void Request_Car_Name_Write();
void Request_Car_Name_Write_ACB();
void Transmit_Corrected_CFG();
void Stamp_Car_ID();
// Label_Car_File for the car file the configuration came from.
void Show_Car_File_State();

// What the protocols ask of the configuration page, bound to their hooks by the program.
bool CFG_Errors();  // the last configuration block had values out of range
void Show_Transmit_Progress(int32_t step, int32_t max);  // Gauge_Transmit
void Transmit_Run_Complete();  // gauge hidden, the status panel back
// The newer protocol's end of a write: the status panel as it was.
void Show_Status_After_Write();
// A car file named on the way of a save: its number in the car-number editor.
void Show_Car_File_Number();
// The injection period's step and the MAP sensor's name, as the model sets them.
void Set_Inject_Period_Step(int32_t step);
void Show_MAP_Sensor_Name(const std::string& name);
// The controller's generation caps the injector count the editor offers.
void Limit_Injector_Count(int32_t limit);
// The editors' enabled states that the List_Protocol's frames read.
bool GP_TempVap_Label_Enabled();
bool Inject_Auto_Label_Enabled();
bool GP_RPM_Petrol_Idle_Enabled();
bool Service_Time_Block_Option();
// The influence limits run before a factor of the letter is encoded.
void Limit_Influence(uint8_t letter);
// A random number 0..65534 for the car identity.
int32_t Draw_Random_Number();

} // namespace configuration
