#pragma once
// The port settings dialog ("Setup"): port, baud rate, data bits, stop bits, parity and flow
// control of the port component, each list showing the component's current value. OK puts all six
// on the component in one update bracket, so the line settings reach the driver once; Cancel leaves
// the component as it was.
#include "platform/Port_List.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;

namespace comm {

class TComPort;
class Port_Search;

// The lists' entries, in the order shown.
const std::vector<std::string>& Baud_Rate_Items();
const std::vector<std::string>& Data_Bits_Items();
const std::vector<std::string>& Stop_Bits_Items();
const std::vector<std::string>& Parity_Items();
const std::vector<std::string>& Flow_Control_Items();

class Port_Setup_Dialog : public QDialog {
    Q_OBJECT
public:
    // The port list comes from the scan folders given (the search's, so tests can point them).
    explicit Port_Setup_Dialog(TComPort& port, const platform::Port_Scan_Roots& roots = {},
                               QWidget* parent = nullptr);

    // The six lists set to the component's current values.
    void Show_Current();
    // The six chosen values onto the component, between Begin_Update and End_Update. A value the
    // driver refuses comes back as the component's error message, the line keeping its settings.
    void Apply();

    QLabel* Label_Port = nullptr;
    QLabel* Label_Baud_Rate = nullptr;
    QLabel* Label_Data_Bits = nullptr;
    QLabel* Label_Stop_Bits = nullptr;
    QLabel* Label_Parity = nullptr;
    QLabel* Label_Flow_Control = nullptr;
    QComboBox* Combo_Port = nullptr;
    QComboBox* Combo_Baud_Rate = nullptr;
    QComboBox* Combo_Data_Bits = nullptr;
    QComboBox* Combo_Stop_Bits = nullptr;
    QComboBox* Combo_Parity = nullptr;
    QComboBox* Combo_Flow_Control = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Cancel = nullptr;

private:
    TComPort& Port_;
};

// How the dialog is run: modal by default. Tests put in a runner that works the lists and clicks
// a button, then returns the dialog's result.
using Port_Setup_Runner = std::function<int(Port_Setup_Dialog&)>;
Port_Setup_Runner& port_setup_runner();

// The component's settings dialog; true when it was closed with OK (the settings then applied).
bool Show_Port_Setup(TComPort& port, const platform::Port_Scan_Roots& roots = {}, QWidget* parent = nullptr);

// What the Setup button's steps show outside the dialog.
struct Port_Setup_View {
    std::function<void(const std::string&)> Show_Edit_Port_Name;    // the Settings page's port box
    std::function<void(const std::string&)> Show_Port_Status_Text;  // the main window's port label
};

// The Settings page's Setup button on the main window's port: the dialog, then on OK the port the
// component holds becomes Port_Name and the remembered port, and a listed port is closed, its fault
// mark cleared, and opened again. Cancel changes nothing.
void Setup_Port_Click(TComPort& port, Port_Search& search, const Port_Setup_View& view, QWidget* parent = nullptr);

} // namespace comm
