#pragma once
// The Calibration page's map commands: default points, save and load as on the Configuration page,
// receive and transmit, the two layer clears, and what the link asks of the map (the write start,
// the shown layers, the emptied gas layer).
namespace calibration {

// What these commands set off on the page itself, told through tools::tools_events(): the layer
// on top (0 petrol, 1 gas) and the Idling box ticked or unticked without its click handler.
void CLB_Set_Idling_Box(bool on);

// Keys D, R, T, L and S on the page reach the first five.
void Button_CLB_DefaultClick();
void Button_CLB_ReceivClick();
// Also on the chart's mouse-up while linked, and from the simulator.
void Button_CLB_TransmittClick();
void Button_CLB_LoadClick();
void Button_CLB_SaveClick();
void Button_MAP_Clear_PetroClick();
void Button_MAP_Clear_GasClick();

// Starts the map write (request 4): nothing while no controller is linked; a changed car file name
// sends the car number first.
void CLB_Transmit_Map();
// After a gas-layer reply: sound event 5 when the layer has just become empty.
void CLB_MAP_Sound();
// A map reply was decoded (idle_flagged: it flagged an idle point): no point selected, the chart
// drawn again.
void CLB_Map_Decoded(bool idle_flagged);
// The link is lost: the idle point is forgotten.
void CLB_Link_Lost();

} // namespace calibration
