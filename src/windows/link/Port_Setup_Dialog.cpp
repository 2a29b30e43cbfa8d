/*
 * Edits a TComPort's settings through six lists and, for the Setup button, puts the new port into
 * use. The value tables below run parallel to the lists' texts: Show_Current turns a component
 * value into a list index and Apply turns the index back into a value, so a table and its item
 * list must keep the same order and length. Setup_Port_Click runs the dialog through the
 * replaceable runner, then stores the name the component holds and reopens the line if that port
 * is listed.
 */
#include "windows/link/Port_Setup_Dialog.h"

#include "tools/link/Port_Search.h"
#include "link/Link_State.h"
#include "link/TComPort.h"
#include "platform/Serial_Device.h"
#include "core/Settings_Class.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace comm {

namespace {

// The rates behind "110".."256000"; "Custom" (index 0) keeps the component's own rate.
constexpr int Baud_Rates[] = {0, 110, 300, 600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200,
                              128000, 256000};
// Same order as Parity_Items: index 2 is "Even" there and 'E' here.
constexpr char Parities[] = {'N', 'O', 'E', 'M', 'S'};
constexpr TComPort::TFlowControl Flows[] = {TComPort::TFlowControl::fcHardware, TComPort::TFlowControl::fcSoftware,
                                            TComPort::TFlowControl::fcNone, TComPort::TFlowControl::fcCustom};
// 1.5 is no whole number, so the middle entry is the platform layer's own constant for it.
constexpr int Stop_Bits[] = {1, platform::One_And_Half_Stop_Bits, 2};

QLabel* Row_Label(QWidget* parent, const char* name, const char* text, int y)
{
    auto* l = new QLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(12, y + 3, 88, 18);
    return l;
}

QComboBox* Row_Combo(QWidget* parent, const char* name, const std::vector<std::string>& items, int y)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setGeometry(104, y, 264, 24);
    for (const std::string& item : items)
        c->addItem(QString::fromStdString(item));
    return c;
}

// Gives the value's place in the table, or -1 when it is absent: 9600 in Baud_Rates gives 7, the
// index of "9600" in Baud_Rate_Items. T is deduced from both arguments, so the value must have
// exactly the table's element type.
template <typename T, size_t N>
int Index_Of(const T (&values)[N], T value)
{
    const auto it = std::find(std::begin(values), std::end(values), value);
    return it == std::end(values) ? -1 : int(it - std::begin(values));
}

} // namespace

// Built on the first call and kept for the program's life, so the reference stays valid for
// callers.
const std::vector<std::string>& Baud_Rate_Items()
{
    static const std::vector<std::string> items = {"Custom", "110",   "300",   "600",    "1200",   "2400",
                                                   "4800",   "9600",  "14400", "19200",  "38400",  "56000",
                                                   "57600",  "115200", "128000", "256000"};
    return items;
}

const std::vector<std::string>& Data_Bits_Items()
{
    static const std::vector<std::string> items = {"5", "6", "7", "8"};
    return items;
}

const std::vector<std::string>& Stop_Bits_Items()
{
    static const std::vector<std::string> items = {"1", "1.5", "2"};
    return items;
}

const std::vector<std::string>& Parity_Items()
{
    static const std::vector<std::string> items = {"None", "Odd", "Even", "Mark", "Space"};
    return items;
}

const std::vector<std::string>& Flow_Control_Items()
{
    static const std::vector<std::string> items = {"Hardware", "Software", "None", "Custom"};
    return items;
}

Port_Setup_Dialog::Port_Setup_Dialog(TComPort& port, const platform::Port_Scan_Roots& roots, QWidget* parent)
    : QDialog(parent), Port_(port)
{
    setObjectName("Port_Setup_Dialog");
    setWindowTitle(QStringLiteral("Setup"));
    // Wide enough for the stable by-id names of USB adapters.
    setFixedSize(380, 232);
    Label_Port = Row_Label(this, "Label_Port", "Port", 12);
    Label_Baud_Rate = Row_Label(this, "Label_Baud_Rate", "Baud rate", 42);
    Label_Data_Bits = Row_Label(this, "Label_Data_Bits", "Data bits", 72);
    Label_Stop_Bits = Row_Label(this, "Label_Stop_Bits", "Stop bits", 102);
    Label_Parity = Row_Label(this, "Label_Parity", "Parity", 132);
    Label_Flow_Control = Row_Label(this, "Label_Flow_Control", "Flow control", 162);
    // A port the list does not hold (a stored name from another system) still shows, and a device
    // path can be typed.
    Combo_Port = Row_Combo(this, "Combo_Port", List_Com_Ports(port.Port(), roots), 12);
    Combo_Port->setEditable(true);
    // Without this, Return in the editable box would add the typed text to the list as a new item.
    Combo_Port->setInsertPolicy(QComboBox::NoInsert);
    Combo_Baud_Rate = Row_Combo(this, "Combo_Baud_Rate", Baud_Rate_Items(), 42);
    Combo_Data_Bits = Row_Combo(this, "Combo_Data_Bits", Data_Bits_Items(), 72);
    Combo_Stop_Bits = Row_Combo(this, "Combo_Stop_Bits", Stop_Bits_Items(), 102);
    Combo_Parity = Row_Combo(this, "Combo_Parity", Parity_Items(), 132);
    Combo_Flow_Control = Row_Combo(this, "Combo_Flow_Control", Flow_Control_Items(), 162);
    Button_OK = new QPushButton(QStringLiteral("OK"), this);
    Button_OK->setObjectName("Button_OK");
    Button_OK->setGeometry(111, 198, 75, 25);
    Button_OK->setDefault(true);
    Button_Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    Button_Cancel->setObjectName("Button_Cancel");
    Button_Cancel->setGeometry(194, 198, 75, 25);
    // Apply runs before accept, so by the time exec returns the component already holds the
    // choices; Setup_Port_Click reads the name from it right after.
    connect(Button_OK, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(Button_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Show_Current();
}

void Port_Setup_Dialog::Show_Current()
{
    const int listed = Combo_Port->findText(QString::fromStdString(Port_.Port()), Qt::MatchExactly);
    // Choosing an item overwrites the edit text, so the name is written after this step; for a
    // name not in the list that write is the only one.
    if (listed >= 0)
        Combo_Port->setCurrentIndex(listed);
    Combo_Port->setEditText(QString::fromStdString(Port_.Port()));
    // A rate outside the list is the custom one.
    Combo_Baud_Rate->setCurrentIndex(std::max(Index_Of(Baud_Rates, Port_.Baud_Rate()), 0));
    // 5 to 8 data bits map to index 0 to 3, so 8 selects the last entry; values outside that range
    // show the nearest end.
    Combo_Data_Bits->setCurrentIndex(std::clamp(Port_.Data_Bits() - 5, 0, 3));
    // A value missing from its table gives -1, which max turns into the first entry.
    Combo_Stop_Bits->setCurrentIndex(std::max(Index_Of(Stop_Bits, Port_.Stop_Bits()), 0));
    Combo_Parity->setCurrentIndex(std::max(Index_Of(Parities, Port_.Parity()), 0));
    Combo_Flow_Control->setCurrentIndex(std::max(Index_Of(Flows, Port_.Flow_Control()), 0));
}

void Port_Setup_Dialog::Apply()
{
    Port_.Begin_Update();
    const std::string name = Combo_Port->currentText().trimmed().toStdString();
    // A blank name keeps the component's present port.
    if (!name.empty())
        Port_.Set_Port_Name(name);
    const int rate = Combo_Baud_Rate->currentIndex();
    // Index 0 is "Custom", whose table entry 0 is no real rate: it and -1 (nothing chosen) leave
    // the component's rate untouched.
    if (rate > 0)
        Port_.Set_Baud_Rate(Baud_Rates[rate]);
    // The clamps turn -1, an empty selection, into the first entry, so no table is read outside
    // its bounds.
    Port_.Set_Data_Bits(5 + std::clamp(Combo_Data_Bits->currentIndex(), 0, 3));
    Port_.Set_Stop_Bits(Stop_Bits[std::clamp(Combo_Stop_Bits->currentIndex(), 0, 2)]);
    Port_.Set_Parity(Parities[std::clamp(Combo_Parity->currentIndex(), 0, 4)]);
    Port_.Set_Flow_Control(Flows[std::clamp(Combo_Flow_Control->currentIndex(), 0, 3)]);
    Port_.End_Update();
}

// Returned by reference so that a caller can put another runner in its place; Show_Port_Setup uses
// whichever is there at the time of the call.
Port_Setup_Runner& port_setup_runner()
{
    static Port_Setup_Runner run = [](Port_Setup_Dialog& d) { return d.exec(); };
    return run;
}

bool Show_Port_Setup(TComPort& port, const platform::Port_Scan_Roots& roots, QWidget* parent)
{
    Port_Setup_Dialog dialog(port, roots, parent);
    return port_setup_runner()(dialog) == QDialog::Accepted;
}

void Setup_Port_Click(TComPort& port, Port_Search& search, const Port_Setup_View& view, QWidget* parent)
{
    // Cancel leaves the port, the stored name and the open line alone.
    if (!Show_Port_Setup(port, search.Roots, parent))
        return;
    // Read back from the component, not from the dialog, which is already destroyed here. After a
    // blank entry this is the earlier name.
    const std::string name = port.Port();
    shell::Settings().Port_Name = name;
    search.Remembered_Port_Name = name;
    search.Remembered_Set = true;
    if (view.Show_Edit_Port_Name)
        view.Show_Edit_Port_Name(name);
    // A name that is not listed has already been stored and shown, but the line is neither closed
    // nor opened.
    if (!platform::Serial_Port_Listed(name, search.Roots))
        return;
    // The old line is closed first, and the fault mark is cleared before Open_Port, so that a
    // fault marked during the opening is not wiped out afterwards.
    port.Close_Port();
    state().Port_Fault_Flag = 0;
    if (view.Show_Port_Status_Text)
        view.Show_Port_Status_Text(name);
    port.Open_Port();
}

} // namespace comm
