#pragma once
// The status block of every live reply: the controller's status bits against the bits kept from
// the replies before give the status panel's messages, sounds, buttons and the saved-data flags.
// The rule is a plain function of its inputs to a list of actions; the window side carries them out.
#include <cstdint>
#include <string>
#include <vector>

namespace monitoring {

// The status panel's texts.
enum class Status_Text : uint8_t {
    Engine_On,        // momentary
    Engine_Off,       // listed
    Low_Pressure,     // listed
    Normal_Pressure,  // momentary
    Not_Save_Data,    // listed
    Save_Data,        // momentary
    Mode_MAZDA,       // listed
    Blow_Off,         // listed
    Mode_LANOS,       // listed
};
// The text's key in the catalogue.
const char* Status_Text_Key(Status_Text t);

struct Status_Block_Input {
    uint8_t Kept_Flags = 0xC0;  // the status bits kept from the replies before
    uint8_t Status_B = 0;       // byte 6 of the reply
    uint8_t Byte_16 = 0;        // its bit 2: LANOS mode
    bool Link_Up = false;
    bool Sim_Checked = false;
    bool Has_Blow_Off = false;
    bool Has_LANOS_Inject = false;
    bool SL_Model = false;
    bool Mono_Inject = false;
    bool ACB_Start_Down = false;  // an auto-calibration runs
    bool Sound_ON = false;
};

enum class Status_Op : uint8_t {
    Add_Message,         // Arg: Status_Text, listed (error colours)
    Remove_Message,      // Arg: Status_Text
    Show_Message,        // Arg: Status_Text, shown once (completion colours)
    Sound_Event,         // Arg: event number
    Gas_Fors_Buttons,    // Arg: 1 enabled, 0 disabled
    ACB_Start_Enabled,   // Arg: 1 enabled, 0 disabled
    ACB_Stop,            // Start put up and the run stopped
    Show_Input_Button,   // the transmit gauge hidden, the input button shown
    Save_Reported,       // the controller saved its data: map re-read, report, the wizard's wait ends
};

struct Status_Action {
    Status_Op Op;
    int Arg = 0;
    bool operator==(const Status_Action&) const = default;
};

struct Status_Block_Result {
    bool Ran = false;  // only with the link up or the simulator on
    uint8_t Engine_Turning_Flag = 0;
    uint8_t Kept_Flags = 0;  // what the next reply compares with
    std::vector<Status_Action> Actions;  // in the order they are carried out
};

Status_Block_Result Status_Block(const Status_Block_Input& in);

// The text of a key in the current language. The status block and the error lines run at every
// reply: their texts are looked up once per language instead of reading the language file each time.
const std::string& Live_Text(const char* key);
// Forgets the looked-up texts (the language file may have changed).
void Forget_Live_Texts();

} // namespace monitoring
