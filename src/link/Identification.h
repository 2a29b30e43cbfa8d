#pragma once
// Controller identification: the identify replies of both generations into the configuration's
// identity fields and the link's globals, the firmware version, and the feature set it switches.
// The window side (group boxes, editors behind each feature, captions) hears it as Link_Events;
// the logic here runs without a window.
#include "link/Firmware_Features.h"
#include "link/Identity_Reply.h"

#include <cstdint>
#include <functional>
#include <span>

namespace comm {

// The older generation's "!" reply: identity, lengths, version, basic feature set.
void Decode_Identification(std::span<const uint8_t> reply);
// The newer generation's "0" reply: identity, lengths, version, features by version.
void Parse_Identification(std::span<const uint8_t> reply);
// The emergency gas-start counter of a "0" reply: byte 44, with byte 45 as its high byte from 4.00.
// A byte the reply does not carry reads as zero.
int32_t Gas_Accident_Current_From_Reply(std::span<const uint8_t> reply, int32_t version);
// Puts a decoded identity into the configuration and the link's globals, as the two above do.
void Store_Identity(const Controller_Identity& id, bool with_injector_length);

// Program_Name and Program_Version to Model_Caption, the display name and Firmware_Version.
void Parse_Firmware_Version();
void Show_Work_Hours();

// The feature set for the current version without a controller reply.
void Apply_Capabilities();
void Apply_Basic_Features();
void Apply_Version_Features();

// Switches one feature's flags and controls by the feature set last applied.
void Version_Gate(Feature f);
void Version_Gate_Petrol_Filter();
void Version_Gate_Preheating();
void Version_Gate_Switch_TempVap();
void Version_Gate_Inject_Auto();
void Version_Gate_Inject_Auto_Value();
void Version_Gate_Inject_Correction();
void Version_Gate_Password();

} // namespace comm
