#pragma once
// What the link tells the windows above it: the port and the controller answering or not, the
// link going up and down, the watchdog's report and the service view. Receivers connect to the one instance; a
// direct connection runs at the emit, in the order the receivers connected.
#include "link/Firmware_Features.h"

#include <QObject>

#include <cstdint>
#include <string>

namespace comm {

class Link_Events : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // A frame went out; a reply of either header was accepted.
    void Frame_Sent();
    void Reply_Accepted();
    // The edit debounce (Timer_Transmit_Now) ran out: the edited letters may go.
    void Transmit_Now_Elapsed();
    // The service-view texts in the link state changed; indicator 0: blue (sent), 1: lime
    // (accepted), 2: the watchdog fired, -1: texts only.
    void Service_View_Changed(int indicator);
    // After a reply with the version error: the main window closes.
    void Close_Main_Window();
    // The port opened or closed (its name is the stored one).
    void Port_Opened();
    void Port_Closed();
    // A controller answers (its program name is in the configuration), or none does any more: the
    // first of the reports as the link comes up or goes down.
    void Controller_Linked(bool linked);
    void Enable_Link_Controls(bool on);
    // The window side of the link coming up or going down (the link's own flags and timers are set).
    void Link_Established();
    void Link_Lost();
    // The port has just opened: the status-message list emptied and the status panel hidden.
    void Clear_Status_Messages();
    // The watchdog's report (quiet after a firing without a message until the link is up again).
    void Watchdog_Report();
    // The link-quality percentage "<n>%" in a colour pair, and the label back to the connection
    // status colours when the quality clock stops.
    void Show_Link_Quality(int32_t quality, int back_slot, int text_slot);
    void Link_Quality_Stopped();
    // Port search: asked for; the current port had its identify requests; a port fault lets the
    // search go on.
    void Search_Ports();
    void Try_Next_Port();
    void Port_Search_Continue();
    // The Settings page's Setup button: the port settings dialog.
    void Port_Setup_Asked();
    // Identification: the About page's work-hours and program groups; the most cylinders the
    // injector-count editor offers.
    void Show_Work_Hours(bool visible);
    void Show_About_Program(bool visible);
    void Set_Cylinder_Limit(int limit);
    // An older controller answered: auto-calibration controls and script editor enabled.
    void ACB_Enable();
    // The SL model's view of the main window (pressure panels swapped for temperatures).
    void Apply_SL_Model_View();
    // The controls behind one feature, switched on or off (the flags are set already).
    void Enable_Feature_Controls(comm::Feature f, bool on);
    // After a feature set: option order, level-sensor list, yellow-wire list, captions and hints.
    void Feature_Set_Applied(comm::Feature_Set_Kind kind);
    // An open new-car wizard mirrors the configuration editors' enabled states.
    void Input_Sync_Enabled();
    // The short-pulse warning first listed (its sound is due), and taken away by the petrol
    // filter (its sound may come again); both only with the sounds on.
    void Short_Pulse_Sounded();
    void Short_Pulse_Sound_Rearmed();
    // The transmission error log: its first entry (the window opens) and a change of its values.
    void Error_Log_Opened();
    void Error_Log_Changed();
    // The temperature table's file found again or missing: the vaporizer-temperature controls.
    void Vaporizer_Temp_Enabled(bool on);
    // Either protocol decoded a configuration reply, the car number or the service time.
    void Config_Decoded();
    void Car_Number_Decoded();
    void Service_Time_Decoded();
    // The older protocol decoded the calibration map, the gas layer or the injector factors.
    void Map_Decoded(bool idle_flagged);
    void Gas_Layer_Decoded();
    void Factors_Decoded();
    // The gas-forcing buttons follow the injection kind (off on mono injection).
    void Gas_Fors_Buttons_Enabled(bool on);
    // The older protocol's configuration has values out of range: the corrected ones go out.
    void Config_Errors_Pending();
    // A write run of the older protocol: its gauge, its end, a live request that ended it early,
    // and the car file the overwrite question left chosen.
    void Transmit_Progress(int step, int max);
    void Write_Run_Complete();
    void Map_Write_Due();  // the configuration's run ended and the map's write follows
    void Write_Run_Interrupted();
    void Car_File_Changed();
    // The newer protocol's version check: false for a protocol this program does not know.
    void Protocol_Version_Checked(bool known);
    // The newer protocol's programs: the detection ended, the loader is asked for.
    void Inject_Detect_Ended();
    void Loader_Asked();
    // The device password block went out, or came in (in the receive buffer).
    void Device_Password_Written();
    void Device_Password_Read();
    // The newer protocol's end of a write.
    void End_Of_Write();
};

Link_Events& link_events();

} // namespace comm
