#pragma once
// Finding the controller's port: the system's ports are tried one after the other, a newly attached
// port (or, on the first search, the remembered one) first and again between every two others; the
// link sends its identify requests to each and asks for the next port at its third attempt. While
// no port exists the window waits with a turning wheel and looks again every 100 ms.
//
// The search keeps what its window shows as plain data (Port_Search_View); the window draws it
// after every change, so the states can be tested without one.
#include "platform/Port_List.h"

#include <QImage>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace comm {

// Colours as Windows values (0x00BBGGRR).
inline constexpr uint32_t Search_Label_Blue = 0xFF0000;
inline constexpr uint32_t Search_Label_Green = 0x008000;
inline constexpr uint32_t Wheel_Spoke_Color = 0xF0CAA6;
inline constexpr uint32_t Wheel_Current_Color = 0xFF0000;

struct Port_Search_View {
    bool Search_Panel_Visible = false;  // "Search" label and the wheel
    bool Port_Panel_Visible = true;     // number, name, list and progress
    std::string Search_Label_Key;       // text key of Label_Port_Search
    uint32_t Search_Label_Color = Search_Label_Blue;
    std::string Port_Number;            // Label_Port_Number
    std::string Port_Name;              // Panel_Port_Name
    std::string Quantity;               // Panel_Port_Quantity
    std::vector<std::string> Ports;     // Memo_Ports_Name
    int Progress_Max = 0;
    int Progress = 0;
    int Wheel_Width = 64;               // Image_Port_Wait
    int Wheel_Height = 64;
    QImage Wheel;                       // the last wheel drawn
};

// What the search does outside its own window goes out as its signals.
class Port_Search : public QObject {
    Q_OBJECT
public:
    Port_Search();

    // Where the ports are looked for (tests: a folder of links to pseudo-terminals).
    platform::Port_Scan_Roots Roots;
    // Opens the named port through the link; by default closes the current one, clears the fault
    // mark, names the port and opens it.
    std::function<void(const std::string&)> Open;

    // The port the settings file named; the first search prefers it. Taken from the settings at the
    // first search unless set before.
    std::string Remembered_Port_Name;
    bool Remembered_Set = false;

    void Search_Ports();
    // from_identify: called by the link's identify step at the third attempt on a port.
    void Try_Next_Port(bool from_identify = true);
    // The port list in trying order before the try list is built: preferred ports first.
    std::vector<std::string> List_Serial_Ports();
    bool Is_Preferred_Port(const std::string& name) const;
    void Timer_Select_ComPortTimer();
    // The link lost its port (a port fault): the search goes on one second later.
    void Port_Search_Continue();
    // The window was shown / closed (by hand or because the controller answered).
    void Form_Show();
    void Form_Close();

    QTimer Timer_Select_ComPort;
    int32_t Port_Count = 0;
    int32_t Port_Index = 0;
    std::vector<std::string> Port_Try_List;
    bool Preferred_Port_Found = false;
    int32_t Busy_Wheel_Step = 0;
    // Ports that could not be opened or failed while tried since the list was last used up: skipped
    // until the next round, so one bad port never holds the search.
    std::set<std::string> Failed_Ports;

    const Port_Search_View& View() const { return View_; }
    Port_Search_View& View() { return View_; }

Q_SIGNALS:
    void Window_Asked();                             // the search window appears
    void View_Changed();                             // redraw from View()
    void No_Port();                                  // the main window's "No_port" state
    void Port_Name_Shown(const std::string& name);   // the Settings page's Edit_Port_Name
    void Port_Status_Cleared();                      // Label_PortStatus and Edit_Port_Name emptied
    void Setup_Port_Enabled(bool on);                // Button_Setup_Port

private:
    void Changed();
    void Restart_In_A_Second();
    bool Usable(const std::string& name) const;
    Port_Search_View View_;
};

// The program's search.
Port_Search& port_search();

// The ports the port settings dialog offers: the system's ports (and the stored one, as the stored
// port counts as listed), blanks and control characters trimmed, sorted without regard to case.
// A list that cannot be read is empty; nothing is thrown.
std::vector<std::string> List_Com_Ports(const std::string& stored_port = {},
                                        const platform::Port_Scan_Roots& roots = {});

} // namespace comm
