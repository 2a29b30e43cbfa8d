/*
 * Gives the shell and the configuration plain functions that act on whatever link is active at the
 * moment of the call, so callers hold no pointer to it. Opening the port, the connect program and
 * the identify request go through Bound_Link, which installs the protocols first; the other
 * services take the link as it stands. Frames travel through the shared State buffers, while
 * requests that concern windows leave as Link_Events signals.
 */
#include "link/Link_Services.h"

#include "link/Live_Data.h"

#include "link/Link.h"
#include "link/Link_Connection.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "link/TxRx_Error_Log.h"
#include "platform/Port_List.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"

#include <algorithm>

namespace comm {

namespace {

// The main window's link: bound to both protocols at its first use.
Link* Bound_Link()
{
    Link* link = Link::Active();
    // The flag belongs to the link, so another link that becomes active later is bound at its own
    // first use.
    if (link && !link->Protocols_Installed)
        Install_Link_Protocols(*link);
    return link;
}

} // namespace

bool Open_Port()
{
    shell::Log_Step("Open_Port");
    Link* link = Bound_Link();
    if (!link)
        return false;
    link->ComPort.Open_Port();
    // The answer is the port's state after the attempt, so a failed opening shows up here as
    // false.
    return link->ComPort.Connected();
}

void Close_Port()
{
    // Without a link the shared flag is cleared directly, or the state would go on showing an open
    // port.
    if (Link* link = Link::Active())
        link->ComPort.Close_Port();
    else
        state().Port_Open_Flag = 0;
}

bool Port_Connected()
{
    Link* link = Link::Active();
    return link ? link->ComPort.Connected() : false;
}

void Set_Port_Name(const std::string& name)
{
    if (Link* link = Link::Active())
        link->ComPort.Set_Port_Name(name);
}

// The stored port is one of the system's serial ports now.
bool Port_In_Registry() { return platform::Serial_Port_Listed(shell::Settings().Port_Name); }

void Search_Ports()
{
    shell::Log_Step("Search_Ports");
    Q_EMIT link_events().Search_Ports();
}

void Start_Connect_Program()
{
    shell::Log_Step("Start_Connect_Program");
    if (Link* link = Bound_Link())
        link->Start_Connect_Program();
}

void Send_Identify()
{
    shell::Log_Step("Send_Identify");
    if (Link* link = Bound_Link())
        link->Send_Identify();
}

void Stop_Link_Timers()
{
    if (Link* link = Link::Active()) {
        link->Timer_Connect.stop();
        link->Timer_Sending.stop();
        link->Timer_Check_Tx.stop();
    }
}

void Queue_Tx_Frame()
{
    if (Link* link = Link::Active())
        link->Queue_Tx_Frame();
}

void Queue_Tx_Frame(const uint8_t* bytes, size_t count, uint8_t request_length, uint8_t reply_length)
{
    State& s = state();
    // At most 256 bytes fit in Request_Buf. The lengths are stored as given and not derived from
    // count, because request_length includes the sum byte: 4 bytes go with a length of 5. All
    // three must be in place before the frame is queued.
    std::copy(bytes, bytes + std::min(count, sizeof s.Request_Buf), s.Request_Buf);
    s.Request_Length = request_length;
    s.Rx_Expected_Length = reply_length;
    Queue_Tx_Frame();
}

void Resume_After_Loader()
{
    // Four bytes and the sum make 5. The overload above may have left another owner's length, so
    // it is put back before the connect program runs.
    state().Request_Length = 5;
    Start_Connect_Program();
}

void Queue_Read_Command(uint8_t command)
{
    if (Link* link = Link::Active())
        link->Queue_Read_Command(command);
}

void Send_Request()
{
    if (Link* link = Link::Active())
        link->Send_Request();
}

void Log_TxRx_Error(int kind, int computed_sum, int received_sum, int expected_length, int received_length)
{
    if (kind == 0)
        shell::Log_Step("Log_TxRx_Error 0");
    Error_Log().Log_TxRx_Error(kind, computed_sum, received_sum, expected_length, received_length);
}
void Enable_Link_Controls(bool on)
{
    Q_EMIT link_events().Enable_Link_Controls(on);
}
void Decode_Live_Data()
{
    shell::Log_Step("Decode_Live_Data");
    Run_Live_Data_Pass();
}

void Button_Setup_PortClick() { Q_EMIT link_events().Port_Setup_Asked(); }

} // namespace comm
