#pragma once
// The transmission error log: entries made of the link's buffers, appended to "OG_TxRx.err" in
// the start folder and shown in the error window. The window's controls are held here as plain
// values, so the log runs and is tested without the window; the window mirrors them.
#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace comm {

inline constexpr const char* TxRx_Log_File_Name = "OG_TxRx.err";

// The error window's controls as the log reads and writes them.
struct OG_Error_View {
    std::string Edit_OgErr_ConnectTimer;
    std::string Edit_OgErr_SendingTimer;
    std::string Edit_OgErr_SendingTimerData;
    std::string Edit_Tx_byte;
    std::string Edit_Tx_buf;
    std::string Edit_Rx_byte;
    std::string Edit_Rx_buf;
    std::vector<std::string> Memo_OgErr_Msg;
    bool Button_OgErr_Save = false;     // down
    bool Button_OgErr_Apply = true;     // down at start
    bool CheckBox_OgErr_Apply_TxRx = true;
    bool CheckBox_OgErr_Check_Tx = false;
    int UpDown_OgErr_Save = 10;         // ms, 1..100
};

class TxRx_Error_Log : public QObject {
    Q_OBJECT
public:
    TxRx_Error_Log();

    OG_Error_View View;
    QTimer Timer_OgErr_Apply;
    QTimer Timer_OgErr_Save;
    bool Error_Window_Shown = false;

    // Kind and the values of the entry: computed sum, received sum byte, expected and received
    // length (zeros for kinds without a reply).
    void Log_TxRx_Error(int kind, int computed_sum, int received_sum, int expected_length, int received_length);
    void Write_TxRx_Log();
    void Check_Timer_States();

    void Timer_OgErr_ApplyTimer();
    void Timer_OgErr_SaveTimer();
    void Button_OgErr_ClearClick();
    void Button_OgErr_ApplyClick(bool down);
    void Button_OgErr_SaveClick(bool down);
    void CheckBox_OgErr_Check_TxClick(bool checked);
    void Button_OgErr_Connect_TMR_Click(bool on);
    void Button_OgErr_Sending_TMR_Click(bool on);
    void Button_OgErr_ConnectSending_TMR_Click(bool on);
    void FormClose();

    std::string File_Path() const;
    // Back to the state at start (tests).
    void Reset();

    // The window hears the first entry and every change of the controls' values as Link_Events.

private:
    void Add_Line(const std::string& line);
    void Show_TxRx_Bytes();
    void Compose_Log_Lines();
    void Show_Log_Lines();
    std::string Cut_Dump(const std::string& dump, int count) const;
    void Changed();

    std::string Log_Lines[20];
    uint8_t Log_Line_Count = 0;
    // A failed write of the file was told; cleared when a write succeeds again.
    bool Write_Failure_Told = false;
    uint8_t Log_Kind = 0;
    uint8_t Log_Rx_Count = 0;
    std::string Log_Values[8];
};

TxRx_Error_Log& Error_Log();

} // namespace comm
