/*
 * Turns errors, repeats and timer changes on the link into text entries, shows them through plain
 * view values and appends them to the log file. Log_TxRx_Error runs the main path: it copies
 * values from the link's buffers, fills the dumps, composes lines from both and writes them, and
 * the write empties the line list for the next entry. Two timers work beside it: one refreshes the
 * view and watches the link's own timers, the other appends the view's dumps while Save is down.
 * All paths share View and the line list, so lines must be shown before they are written.
 */
#include "link/TxRx_Error_Log.h"

#include "link/Link.h"
#include "link/Link_Events.h"
#include "link/Link_Layer_State.h"
#include "link/Link_State.h"
#include "core/Clock.h"
#include "core/Message_Kind.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "platform/File_System.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>

namespace comm {

namespace {

// The pace of a 1 ms timer on a system whose timer tick is about 15.6 ms.
constexpr int Apply_Interval_Ms = 15;

// Only the low byte is printed, so 0x1A5 gives " = A5 h" and -1 gives " = FF h". The leading " = "
// lets callers join the result straight to a label.
std::string Byte_Value(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, " = %02X h", v & 0xFF);
    return buf;
}

std::string Length_Value(int v) { return " = " + std::to_string(v) + " d"; }

} // namespace

TxRx_Error_Log::TxRx_Error_Log()
{
    Timer_OgErr_Apply.setInterval(Apply_Interval_Ms);
    // The same 10 ms as the view's default; Button_OgErr_SaveClick sets the interval anew before
    // it starts the timer.
    Timer_OgErr_Save.setInterval(10);
    connect(&Timer_OgErr_Apply, &QTimer::timeout, this, [this] {
        // Caught here because Qt does not support exceptions that leave a slot; a failed tick ends
        // in a warning.
        try {
            Timer_OgErr_ApplyTimer();
        } catch (...) {
            qWarning("error log timer failed");
        }
    });
    connect(&Timer_OgErr_Save, &QTimer::timeout, this, [this] {
        try {
            Timer_OgErr_SaveTimer();
        } catch (...) {
            qWarning("error log timer failed");
        }
    });
}

// Made on the first call. Its timers belong to the thread that made that call, so the log has to
// be used from there.
TxRx_Error_Log& Error_Log()
{
    // Lives as long as the link's state: the link's handlers may log while the windows go down.
    std::unique_ptr<TxRx_Error_Log>& log = link_layer().Error_Log;
    if (!log)
        log = std::make_unique<TxRx_Error_Log>();
    return *log;
}

void TxRx_Error_Log::Reset()
{
    Timer_OgErr_Apply.stop();
    Timer_OgErr_Save.stop();
    View = OG_Error_View{};
    Error_Window_Shown = false;
    for (std::string& l : Log_Lines)
        l.clear();
    Log_Line_Count = 0;
    Log_Kind = 0;
    Log_Rx_Count = 0;
    for (std::string& v : Log_Values)
        v.clear();
    Write_Failure_Told = false;
}

// With an empty start folder the bare file name is used, which resolves against the working
// directory.
std::string TxRx_Error_Log::File_Path() const
{
    const std::string& folder = shell::state().Start_Folder;
    return folder.empty() ? std::string(TxRx_Log_File_Name) : folder + "/" + TxRx_Log_File_Name;
}

void TxRx_Error_Log::Changed()
{
    Q_EMIT link_events().Error_Log_Changed();
}

// Lines past the twentieth are dropped, which keeps the index inside Log_Lines. Log_Line_Count
// alone says which slots are live; old text stays in the others.
void TxRx_Error_Log::Add_Line(const std::string& line)
{
    if (Log_Line_Count < 20)
        Log_Lines[Log_Line_Count++] = line;
}

void TxRx_Error_Log::Log_TxRx_Error(int kind, int computed_sum, int received_sum, int expected_length,
                                    int received_length)
{
    const State& s = state();
    // The first entry after start, Clear or a close announces the window, and takes the check box
    // from the link's real timer, which may have been switched elsewhere.
    if (!Error_Window_Shown) {
        Error_Window_Shown = true;
        Q_EMIT link_events().Error_Log_Opened();
        Link* link = Link::Active();
        View.CheckBox_OgErr_Check_Tx = link && link->Timer_Check_Tx.isActive();
    }
    // Save is released, not paused: with the flag off Write_TxRx_Log stamps this entry, and
    // periodic saving resumes only when the button is pressed again.
    Timer_OgErr_Apply.stop();
    Timer_OgErr_Save.stop();
    View.Button_OgErr_Save = false;
    // A timer change found now is an entry of its own, written before this one, so the two
    // entries keep their own kinds and values.
    Check_Timer_States();

    Log_Rx_Count = static_cast<uint8_t>(received_length);
    Log_Kind = static_cast<uint8_t>(kind);
    // The slots go in pairs: sums, lengths, the first two received bytes, the first two sent
    // bytes. Compose_Log_Lines picks them by these indexes.
    Log_Values[0] = Byte_Value(computed_sum);
    Log_Values[1] = Byte_Value(received_sum);
    Log_Values[2] = Length_Value(expected_length);
    Log_Values[3] = Length_Value(received_length);
    Log_Values[4] = Byte_Value(s.Receive_Buf[0]);
    Log_Values[5] = Byte_Value(s.Receive_Buf[1]);
    Log_Values[6] = Byte_Value(s.Sending_Buf[0]);
    Log_Values[7] = Byte_Value(s.Sending_Buf[1]);
    Show_TxRx_Bytes();
    Compose_Log_Lines();
    Write_TxRx_Log();
    // The timer was stopped for the entry; it comes back only if the Apply button is still down.
    if (View.Button_OgErr_Apply)
        Timer_OgErr_Apply.start();
    Changed();
}

void TxRx_Error_Log::Show_TxRx_Bytes()
{
    const State& s = state();
    View.Edit_Tx_byte = std::to_string(s.Request_Length);
    View.Edit_Tx_buf = Hex_Dump(s.Request_Buf, s.Request_Length);
    View.Edit_Rx_byte = std::to_string(Log_Rx_Count);
    View.Edit_Rx_buf = Hex_Dump(s.Receive_Buf, Log_Rx_Count);
}

// Up to five bytes the dump stays whole; from six on the first 15 characters and "..." stand for
// it, which keeps a memo line short.
std::string TxRx_Error_Log::Cut_Dump(const std::string& dump, int count) const
{
    return count <= 5 ? dump : dump.substr(0, 15) + "...";
}

// Needs Show_TxRx_Bytes to have run, because it cuts the dumps held in View. Lines already
// waiting, such as those from Check_Timer_States, stay in front of the ones added here.
void TxRx_Error_Log::Compose_Log_Lines()
{
    const State& s = state();
    const std::string tx = Cut_Dump(View.Edit_Tx_buf, s.Request_Length);
    const std::string rx = Cut_Dump(View.Edit_Rx_buf, Log_Rx_Count);
    const std::string tx_count = std::to_string(s.Request_Length);
    switch (Log_Kind) {
    // Kind 0 empties the memo and adds no lines, yet the caller still writes the stamp and the
    // dumps to the file.
    case 0:
        View.Memo_OgErr_Msg.clear();
        return;
    case 1:
        Add_Line("First transmitt command dont exist");
        // The labels count from 1 and the buffers from 0, so "[1]" goes with slot 6, which holds
        // Sending_Buf[0].
        Add_Line("Sending_Buf[1]" + Log_Values[6]);
        break;
    case 2:
        // The header is looked at first, then the command, then the sum.
        if (s.Receive_Buf[0] != s.Sending_Buf[0]) {
            Add_Line("Not equally Rx & Tx buffers [1]");
            Add_Line("Rx buf [1]" + Log_Values[4] + " <> Tx buf [1]" + Log_Values[6]);
        } else if (s.Receive_Buf[1] != s.Sending_Buf[1]) {
            Add_Line("Not equally Rx & Tx buffers [2]");
            Add_Line("Rx buf [2]" + Log_Values[5] + " <> Tx buf [2]" + Log_Values[7]);
        } else {
            Add_Line("Not equally KS");
            Add_Line("Calc KS" + Log_Values[0] + " <> Receive KS" + Log_Values[1]);
        }
        break;
    case 3:
        Add_Line("The quantity of byte is not equal Rx & Tx");
        Add_Line("Expected byte" + Log_Values[2] + " <> Receive byte" + Log_Values[3]);
        break;
    case 10:
        Add_Line("Data are not transmission Tx");
        Add_Line("Quantity : " + tx_count + "; Data : " + tx);
        break;
    case 11:
        Add_Line("Repeated data transmission Tx");
        Add_Line("Quantity : " + tx_count + "; Data : " + tx);
        break;
    default:
        break;
    }
    // Kind 4 has no text of its own above and gets just these two lines; kinds 10 and 11 have
    // already named their Tx data.
    if (Log_Kind >= 1 && Log_Kind <= 4) {
        Add_Line("Tx quantity : " + tx_count + "; Data : " + tx);
        Add_Line("Rx quantity : " + std::to_string(Log_Rx_Count) + "; Data : " + rx);
    }
    Show_Log_Lines();
}

// Appends to the memo and closes the entry with a blank line. The lines stay in the list, since
// Write_TxRx_Log still needs them.
void TxRx_Error_Log::Show_Log_Lines()
{
    for (int i = 0; i < Log_Line_Count; ++i)
        View.Memo_OgErr_Msg.push_back(Log_Lines[i]);
    View.Memo_OgErr_Msg.emplace_back();
}

void TxRx_Error_Log::Write_TxRx_Log()
{
    // A file that cannot be written loses the entry; the link must go on regardless.
    const QString path = QString::fromStdString(File_Path());
    // Has to be asked before the append, which can create the file.
    const bool existed = QFileInfo::exists(path);
    std::string out;
    const QDateTime now = shell::Now();
    const QLocale locale = QLocale::system();
    const std::string stamp = (locale.toString(now.date(), QLocale::ShortFormat) + " " +
                               locale.toString(now.time(), QLocale::LongFormat))
                                  .toStdString();
    // With Save down only a new file gets a stamp, so rapid periodic writes do not repeat it; with
    // Save up each write is stamped.
    if (!existed && View.Button_OgErr_Save)
        out += stamp + "\r\n";
    if (!View.Button_OgErr_Save)
        out += stamp + "\r\n";
    for (int i = 0; i < Log_Line_Count; ++i)
        if (!Log_Lines[i].empty())
            out += Log_Lines[i] + "\r\n";
    // The file gets the dumps in full, unlike the cut ones in the composed lines.
    if (!View.Edit_Tx_buf.empty())
        out += "Tx = " + View.Edit_Tx_byte + " - " + View.Edit_Tx_buf + "\r\n";
    if (!View.Edit_Rx_buf.empty())
        out += "Rx = " + View.Edit_Rx_byte + " - " + View.Edit_Rx_buf + "\r\n";
    out += "\r\n";
    std::string error;
    if (platform::Append_File(path.toStdString(), out, &error)) {
        Write_Failure_Told = false;
    } else if (!Write_Failure_Told) {
        // Said once, not per entry: the window goes on showing what the file did not get.
        Write_Failure_Told = true;
        std::string text = shell::Translate_Once("Error_TxRx_Log_Save");
        if (text.empty())
            text = "The transmission error log was not saved:";
        shell::Show_Message(shell::Kind_Text, text + " " + error, 0x0000FF);
    }
    // Done after a failed write too, so lost lines do not turn up in the next entry.
    Log_Line_Count = 0;
}

// Compares the link's timers with the texts stored at the last check. Without an active link both
// count as off and the interval as 0.
void TxRx_Error_Log::Check_Timer_States()
{
    Link* link = Link::Active();
    const bool connect_on = link && link->Timer_Connect.isActive();
    const bool sending_on = link && link->Timer_Sending.isActive();
    const int interval = link ? link->Timer_Sending.interval() : 0;
    bool change = false;
    // An empty text, as at start or after Clear, matches neither branch: the first check only
    // records the state and logs nothing.
    if (connect_on && View.Edit_OgErr_ConnectTimer == "False") {
        Add_Line("Changes of a condition of the CONNECT timer");
        Add_Line("Connect Timer = True");
        change = true;
    } else if (!connect_on && View.Edit_OgErr_ConnectTimer == "True") {
        Add_Line("Changes of a condition of the CONNECT timer");
        Add_Line("Connect Timer = False");
        change = true;
    }
    View.Edit_OgErr_ConnectTimer = connect_on ? "True" : "False";
    if (sending_on && View.Edit_OgErr_SendingTimer == "False") {
        Add_Line("Changes of a condition of the SENDING timer");
        Add_Line("Sending Timer = True;  Intrval = " + View.Edit_OgErr_SendingTimerData);
        change = true;
    } else if (!sending_on && View.Edit_OgErr_SendingTimer == "True") {
        Add_Line("Changes of a condition of the SENDING timer");
        Add_Line("Sending Timer = False;  Intrval = " + View.Edit_OgErr_SendingTimerData);
        change = true;
    }
    View.Edit_OgErr_SendingTimer = sending_on ? "True" : "False";
    View.Edit_OgErr_SendingTimerData = std::to_string(interval);
    // Log_TxRx_Error calls back into this method. The new states are already stored above, so that
    // inner check finds no change and the recursion ends there.
    if (change)
        Log_TxRx_Error(10, 0, 0, 0, 0);
}

void TxRx_Error_Log::Timer_OgErr_ApplyTimer()
{
    // Shown first, because the write resets the line count.
    if (Log_Line_Count > 0) {
        Show_Log_Lines();
        Write_TxRx_Log();
    }
    if (View.CheckBox_OgErr_Apply_TxRx) {
        const State& s = state();
        View.Edit_Tx_buf = s.Edit_Tx_buf;
        View.Edit_Rx_buf = s.Edit_Rx_buf;
        View.Edit_Tx_byte = s.Edit_Tx_byte;
        View.Edit_Rx_byte = s.Edit_Rx_byte;
    }
    // Comes after the copy: if a timer change is logged here, its entry fills the dumps from the
    // link's buffers again.
    Check_Timer_States();
    Changed();
}

// With no lines waiting, a tick appends just the view's current dumps and a blank line.
void TxRx_Error_Log::Timer_OgErr_SaveTimer() { Write_TxRx_Log(); }

void TxRx_Error_Log::Button_OgErr_ClearClick()
{
    // Only the view: the file only grows.
    View.Edit_OgErr_ConnectTimer.clear();
    View.Edit_OgErr_SendingTimer.clear();
    View.Edit_OgErr_SendingTimerData.clear();
    View.Edit_Tx_byte.clear();
    View.Edit_Tx_buf.clear();
    View.Edit_Rx_byte.clear();
    View.Edit_Rx_buf.clear();
    View.Memo_OgErr_Msg.clear();
    // Makes the next entry announce the window again. The Apply timer is left running and can
    // refill the fields on its next tick.
    Error_Window_Shown = false;
    Changed();
}

// The stored flag outlives the timer: Log_TxRx_Error reads it to decide whether to restart.
void TxRx_Error_Log::Button_OgErr_ApplyClick(bool down)
{
    View.Button_OgErr_Apply = down;
    if (down)
        Timer_OgErr_Apply.start();
    else
        Timer_OgErr_Apply.stop();
}

void TxRx_Error_Log::Button_OgErr_SaveClick(bool down)
{
    View.Button_OgErr_Save = down;
    if (down) {
        // Held to 1..100 ms, so 0 becomes 1 and 250 becomes 100. The value is read only on a
        // press; a later change waits for the next one.
        Timer_OgErr_Save.setInterval(std::max(1, std::min(100, View.UpDown_OgErr_Save)));
        Timer_OgErr_Save.start();
    } else {
        Timer_OgErr_Save.stop();
    }
}

// Without an active link only the view value changes, and the next entry that announces the window
// overwrites it.
void TxRx_Error_Log::CheckBox_OgErr_Check_TxClick(bool checked)
{
    View.CheckBox_OgErr_Check_Tx = checked;
    if (Link* link = Link::Active()) {
        if (checked)
            link->Timer_Check_Tx.start();
        else
            link->Timer_Check_Tx.stop();
    }
}

void TxRx_Error_Log::Button_OgErr_Connect_TMR_Click(bool on)
{
    if (Link* link = Link::Active()) {
        // Starting a running QTimer would begin its interval again, so an active one is left
        // alone.
        if (on && !link->Timer_Connect.isActive())
            link->Timer_Connect.start();
        else if (!on)
            link->Timer_Connect.stop();
    }
}

// The same guard as for the connect timer: a repeated "on" does not delay the next tick.
void TxRx_Error_Log::Button_OgErr_Sending_TMR_Click(bool on)
{
    if (Link* link = Link::Active()) {
        if (on && !link->Timer_Sending.isActive())
            link->Timer_Sending.start();
        else if (!on)
            link->Timer_Sending.stop();
    }
}

void TxRx_Error_Log::Button_OgErr_ConnectSending_TMR_Click(bool on)
{
    Button_OgErr_Connect_TMR_Click(on);
    Button_OgErr_Sending_TMR_Click(on);
}

// Both button flags are kept, so the next entry starts the Apply timer again if its button was
// down.
void TxRx_Error_Log::FormClose()
{
    Error_Window_Shown = false;
    Timer_OgErr_Apply.stop();
    Timer_OgErr_Save.stop();
}

} // namespace comm
