#include "tools/link/Port_Search.h"

#include "tools/monitoring/Busy_Wheel.h"

#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "platform/Serial_Device.h"
#include "core/Settings_Class.h"
#include "tools/Tools_Layer_State.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unistd.h>

namespace comm {

namespace {

constexpr int Waiting_Interval_Ms = 100;
constexpr int Restart_Interval_Ms = 1000;
constexpr int Form_Interval_Ms = 500;

void Open_Through_Link(const std::string& name)
{
    Close_Port();
    // A fault left by the port before must not count against this one.
    Clear_Port_Fault();
    Set_Port_Name(name);
    Open_Port();
}

} // namespace

Port_Search::Port_Search() : Open(Open_Through_Link)
{
    Timer_Select_ComPort.setInterval(Form_Interval_Ms);
    QObject::connect(&Timer_Select_ComPort, &QTimer::timeout, this, [this] { Timer_Select_ComPortTimer(); });
    Set_Port_Search(false);
}

void Port_Search::Changed()
{
    Q_EMIT View_Changed();
}

bool Port_Search::Is_Preferred_Port(const std::string& name) const
{
    // Port_Index holds the last try list's length here: a port not in it is new since then.
    if (Port_Index > 0) {
        const size_t n = std::min(size_t(Port_Index), Port_Try_List.size());
        return std::find(Port_Try_List.begin(), Port_Try_List.begin() + long(n), name) == Port_Try_List.begin() + long(n);
    }
    return name == Remembered_Port_Name;
}

std::vector<std::string> Port_Search::List_Serial_Ports()
{
    std::vector<std::string> ordered;
    Preferred_Port_Found = false;
    Port_Index = Port_Count;
    Port_Count = 0;
    for (const std::string& name : platform::List_Serial_Ports(Remembered_Port_Name, Roots)) {
        ++Port_Count;
        View_.Ports.push_back(name);
        if (Is_Preferred_Port(name)) {
            Preferred_Port_Found = true;
            ordered.insert(ordered.begin(), name);
            shell::Settings().Port_Name = name;
        } else {
            ordered.push_back(name);
        }
    }
    View_.Quantity = std::to_string(Port_Count);
    return ordered;
}

void Port_Search::Search_Ports()
{
    if (!Remembered_Set) {
        Remembered_Port_Name = shell::Settings().Port_Name;
        Remembered_Set = true;
    }
    View_.Ports.clear();
    const std::vector<std::string> ordered = List_Serial_Ports();
    const State& s = view();
    if (Port_Count != 0) {
        Timer_Select_ComPort.stop();
        Q_EMIT Setup_Port_Enabled(true);
        if (Preferred_Port_Found && Port_Count != 1)
            Port_Count = (Port_Count - 1) * 2;
        // The preferred port goes first and again between every two others, not after the last.
        const std::string& preferred = shell::Settings().Port_Name;
        Port_Try_List.clear();
        for (size_t i = 0; i < ordered.size() && int32_t(Port_Try_List.size()) < Port_Count; ++i) {
            Port_Try_List.push_back(ordered[i]);
            if (Preferred_Port_Found && ordered[i] != preferred && i + 1 < ordered.size() &&
                int32_t(Port_Try_List.size()) < Port_Count)
                Port_Try_List.push_back(preferred);
        }
        Port_Count = int32_t(Port_Try_List.size());
        View_.Progress_Max = Port_Count;
        View_.Progress = 0;
        Port_Index = -1;
        if (!s.Port_Search_Flag)
            Form_Show();
        if (Timer_Select_ComPort.interval() == Waiting_Interval_Ms) {
            // Ports have just appeared: said in green, tried at the next tick.
            View_.Search_Label_Key = "Finds_Port";
            View_.Search_Label_Color = Search_Label_Green;
            Timer_Select_ComPort.setInterval(Restart_Interval_Ms);
            Timer_Select_ComPort.start();
            Changed();
            return;
        }
        View_.Port_Panel_Visible = true;
        View_.Search_Panel_Visible = false;
        Changed();
        Try_Next_Port(false);
        return;
    }
    if (View_.Search_Panel_Visible && View_.Search_Label_Color != Search_Label_Green) {
        // Already waiting: the timer keeps looking.
        Changed();
        return;
    }
    View_.Port_Panel_Visible = false;
    View_.Search_Panel_Visible = true;
    Timer_Select_ComPort.setInterval(Waiting_Interval_Ms);
    Timer_Select_ComPort.start();
    View_.Search_Label_Key = "Search_Port";
    View_.Search_Label_Color = Search_Label_Blue;
    if (!s.Port_Search_Flag)
        Form_Show();
    Q_EMIT No_Port();
    Changed();
}

bool Port_Search::Usable(const std::string& name) const
{
    // A listed entry that is no terminal or that this user may not open would fail the same way at
    // every round: it is passed over without a try.
    const std::string path = platform::Serial_Port_Path(name);
    return platform::Is_Terminal_Device(path) && ::access(path.c_str(), R_OK | W_OK) == 0;
}

void Port_Search::Try_Next_Port(bool from_identify)
{
    const State& s = view();
    Restart_Identify_Tries();
    if (Port_Count == 0)
        return;
    Clear_Port_Open();
    while (Port_Index < Port_Count - 1) {
        ++Port_Index;
        const std::string name = Port_Try_List[size_t(Port_Index)];
        shell::Settings().Port_Name = name;
        View_.Port_Number = std::to_string(Port_Index + 1);
        View_.Port_Name = name;
        View_.Progress = Port_Index + 1;
        Q_EMIT Port_Name_Shown(name);
        // Gone since the listing, no terminal, or failed already in this round: the next one now,
        // rather than a new round that would try the ports before it again.
        if (!platform::Serial_Port_Listed(name, Roots) || Failed_Ports.count(name) || !Usable(name)) {
            Failed_Ports.insert(name);
            continue;
        }
        Restart_Identify_Tries();
        Open(name);
        if (s.Port_Fault_Flag) {
            // It would not open: the next one is tried at once instead of this one at every round.
            Failed_Ports.insert(name);
            Close_Port();
            Clear_Port_Fault();
            Clear_Port_Open();
            continue;
        }
        // Opened from a search step, the identify request the open queued is built afresh by the
        // link's next tick before it goes out: the tries count from that one, so the port hears two.
        // Inside the link's identify step the request built after this return is the first.
        if (!from_identify)
            Restart_Identify_Tries();
        break;
    }
    if (!s.Port_Open_Flag) {
        if (Port_Index >= Port_Count - 1) {
            Failed_Ports.clear();
            // No port of the round answered: the stored port goes back to the remembered one, so a
            // port that was only tried does not stay in the settings.
            if (!Remembered_Port_Name.empty())
                shell::Settings().Port_Name = Remembered_Port_Name;
        }
        View_.Port_Name.clear();
        View_.Port_Number.clear();
        View_.Progress = 0;
        Restart_In_A_Second();
        Q_EMIT Port_Status_Cleared();
    }
    Changed();
}

void Port_Search::Timer_Select_ComPortTimer()
{
    if (Port_Count != 0) {
        Timer_Select_ComPort.stop();
    } else {
        QImage wheel;
        Busy_Wheel_Step = monitoring::Draw_Busy_Wheel(0, 0, 360, 20, 4, View_.Wheel_Width, View_.Wheel_Height,
                                                      Busy_Wheel_Step, Wheel_Spoke_Color, Wheel_Current_Color, wheel);
        View_.Wheel = wheel;
    }
    Search_Ports();
}

void Port_Search::Port_Search_Continue()
{
    const State& s = view();
    if (!shell::Settings().Search_Port && !s.Port_Search_Flag)
        return;
    // A port that failed while tried waits for the next round; the others go first.
    if (s.Port_Search_Flag && !shell::Settings().Port_Name.empty())
        Failed_Ports.insert(shell::Settings().Port_Name);
    Restart_In_A_Second();
}

void Port_Search::Restart_In_A_Second()
{
    // Switched on, not started again: between two rounds the link keeps identifying on the stored
    // port and asks for the next port every second or faster; restarting the second each time
    // would hold the next round off for good.
    if (Timer_Select_ComPort.interval() != Restart_Interval_Ms)
        Timer_Select_ComPort.setInterval(Restart_Interval_Ms);
    if (!Timer_Select_ComPort.isActive())
        Timer_Select_ComPort.start();
}

void Port_Search::Form_Show()
{
    Q_EMIT Window_Asked();
    Set_Port_Search(true);
}

void Port_Search::Form_Close()
{
    Set_Port_Search(false);
    Timer_Select_ComPort.stop();
}

Port_Search& port_search()
{
    // Made on first use, in the tools layer's state: a renewed program searches afresh.
    std::unique_ptr<Port_Search>& search = tools::tools_layer().Port_Search;
    if (!search)
        search = std::make_unique<Port_Search>();
    return *search;
}

std::vector<std::string> List_Com_Ports(const std::string& stored_port, const platform::Port_Scan_Roots& roots)
{
    std::vector<std::string> ports;
    try {
        for (const std::string& listed : platform::List_Serial_Ports(stored_port, roots)) {
            size_t b = 0, e = listed.size();
            while (b < e && static_cast<unsigned char>(listed[b]) <= ' ')
                ++b;
            while (e > b && static_cast<unsigned char>(listed[e - 1]) <= ' ')
                --e;
            if (e > b)
                ports.push_back(listed.substr(b, e - b));
        }
    } catch (...) {
        // The dialog is opened from a click: an unreadable list is an empty one.
        ports.clear();
    }
    const auto lower = [](const std::string& t) {
        std::string l = t;
        for (char& c : l)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return l;
    };
    std::sort(ports.begin(), ports.end(), [&](const std::string& a, const std::string& b) {
        const std::string la = lower(a), lb = lower(b);
        return la != lb ? la < lb : a < b;
    });
    return ports;
}

} // namespace comm
