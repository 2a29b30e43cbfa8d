/*
 * Shows the contents of Error_Log().View and passes the user's clicks on to the error log. Data
 * runs in a loop: a button or box calls the log or sets a View field, and Refresh later copies the
 * View into the widgets. The window keeps almost no state of its own, just the number of memo
 * lines already shown. One pointer in this file leads to the window: Reach builds it when needed,
 * while Built only reports it. Both closing and destroying the window tell the log through
 * FormClose.
 */
#include "windows/link/TForm_OG_Error.h"

#include "core/Shell_State.h"
#include "link/TxRx_Error_Log.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>

namespace comm {

namespace {

// Read-only because the text comes from the log's View; Refresh would overwrite anything typed.
// The parent owns the widget, as with the other helpers here.
QLineEdit* Make_Edit(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setGeometry(x, y, w, 21);
    return e;
}

QPushButton* Make_Button(QWidget* parent, const char* name, const char* caption, int x, int y, int w)
{
    auto* b = new QPushButton(QString::fromLatin1(caption), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, w, 23);
    return b;
}

// The 3 pixels down bring the caption level with the text of the edit or button on the same row.
// Nothing is returned, as the caption does not change later.
void Make_Label(QWidget* parent, const char* caption, int x, int y)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    l->move(x, y + 3);
}

// Compares the exact texts "True" and "False". Any other text, the empty one included, clears the
// style sheet, so the field falls back to its normal look.
void Show_Timer_State(QLineEdit* edit, const std::string& text)
{
    edit->setText(QString::fromStdString(text));
    // On: white with black text; off: red with white text.
    edit->setStyleSheet(text == "False" ? "background: #FF0000; color: white;"
                                        : (text == "True" ? "background: white; color: black;" : ""));
}

// Set by the constructor and cleared by the destructor; it does not own the window.
TForm_OG_Error* The_TForm_OG_Error = nullptr;

} // namespace

TForm_OG_Error::TForm_OG_Error(QWidget* parent) : QDialog(parent)
{
    // Reach does not keep the result of new but relies on this assignment. A window built directly
    // registers itself the same way and replaces an earlier one.
    The_TForm_OG_Error = this;
    setObjectName("Form_OG_Error");
    setWindowTitle(QStringLiteral("OstrelGas Rx Tx Errors"));
    // Done before the window is first shown: changing the flags of a visible window hides it.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    resize(520, 420);

    Make_Label(this, "Connect timer", 8, 8);
    Edit_OgErr_ConnectTimer = Make_Edit(this, "Edit_OgErr_ConnectTimer", 96, 8, 50);
    Make_Label(this, "Sending timer", 160, 8);
    Edit_OgErr_SendingTimer = Make_Edit(this, "Edit_OgErr_SendingTimer", 248, 8, 50);
    Edit_OgErr_SendingTimerData = Make_Edit(this, "Edit_OgErr_SendingTimerData", 302, 8, 50);
    Make_Label(this, "Tx", 8, 36);
    Edit_Tx_byte = Make_Edit(this, "Edit_Tx_byte", 32, 36, 40);
    Edit_Tx_buf = Make_Edit(this, "Edit_Tx_buf", 76, 36, 436);
    Make_Label(this, "Rx", 8, 62);
    Edit_Rx_byte = Make_Edit(this, "Edit_Rx_byte", 32, 62, 40);
    Edit_Rx_buf = Make_Edit(this, "Edit_Rx_buf", 76, 62, 436);

    Memo_OgErr_Msg = new QPlainTextEdit(this);
    Memo_OgErr_Msg->setObjectName("Memo_OgErr_Msg");
    Memo_OgErr_Msg->setReadOnly(true);
    Memo_OgErr_Msg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont memo_font(QStringLiteral("Courier New"));
    memo_font.setBold(true);
    Memo_OgErr_Msg->setFont(memo_font);
    Memo_OgErr_Msg->setGeometry(8, 90, 504, 260);

    Button_OgErr_Clear = Make_Button(this, "Button_OgErr_Clear", "Clear", 8, 358, 60);
    Button_OgErr_Save = Make_Button(this, "Button_OgErr_Save", "Save", 74, 358, 60);
    // Being checkable, the button sends its new down state with clicked, and the log is given that
    // state, not just the fact of a click.
    Button_OgErr_Save->setCheckable(true);
    UpDown_OgErr_Save = new QSpinBox(this);
    UpDown_OgErr_Save->setObjectName("UpDown_OgErr_Save");
    UpDown_OgErr_Save->setRange(1, 100);
    UpDown_OgErr_Save->setValue(10);
    UpDown_OgErr_Save->setGeometry(138, 358, 56, 23);
    Make_Label(this, "ms", 198, 358);
    Button_OgErr_Apply = Make_Button(this, "Button_OgErr_Apply", "Apply", 224, 358, 60);
    Button_OgErr_Apply->setCheckable(true);
    Button_OgErr_Apply->setChecked(true);
    CheckBox_OgErr_Apply_TxRx = new QCheckBox(QStringLiteral("TxRx"), this);
    CheckBox_OgErr_Apply_TxRx->setObjectName("CheckBox_OgErr_Apply_TxRx");
    CheckBox_OgErr_Apply_TxRx->setChecked(true);
    CheckBox_OgErr_Apply_TxRx->setGeometry(290, 360, 60, 20);
    CheckBox_OgErr_Check_Tx = new QCheckBox(QStringLiteral("Check Tx"), this);
    CheckBox_OgErr_Check_Tx->setObjectName("CheckBox_OgErr_Check_Tx");
    CheckBox_OgErr_Check_Tx->setGeometry(352, 360, 80, 20);
    Button_OgErr_Connect_TMR_True = Make_Button(this, "Button_OgErr_Connect_TMR_True", "Ct", 8, 388, 30);
    Button_OgErr_Connect_TMR_False = Make_Button(this, "Button_OgErr_Connect_TMR_False", "Cf", 40, 388, 30);
    Button_OgErr_Sending_TMR_True = Make_Button(this, "Button_OgErr_Sending_TMR_True", "St", 80, 388, 30);
    Button_OgErr_Sending_TMR_False = Make_Button(this, "Button_OgErr_Sending_TMR_False", "Sf", 112, 388, 30);
    Button_OgErr_ConnectSending_TMR_True = Make_Button(this, "Button_OgErr_ConnectSending_TMR_True", "", 152, 388, 14);
    Button_OgErr_ConnectSending_TMR_False = Make_Button(this, "Button_OgErr_ConnectSending_TMR_False", "", 168, 388, 14);

    connect(Button_OgErr_Clear, &QPushButton::clicked, this, [this] {
        Error_Log().Button_OgErr_ClearClick();
        Memo_Lines_Shown_ = 0;
        Refresh();
    });
    // clicked is sent for a user's click but not for setChecked, so a state that Refresh writes
    // into the button does not come back to the log as a new click.
    connect(Button_OgErr_Save, &QPushButton::clicked, this, [](bool down) { Error_Log().Button_OgErr_SaveClick(down); });
    // This value and the TxRx box go one way, from the widget to the View; Refresh does not write
    // them back.
    connect(UpDown_OgErr_Save, &QSpinBox::valueChanged, this, [](int v) { Error_Log().View.UpDown_OgErr_Save = v; });
    connect(Button_OgErr_Apply, &QPushButton::clicked, this, [](bool down) { Error_Log().Button_OgErr_ApplyClick(down); });
    connect(CheckBox_OgErr_Apply_TxRx, &QCheckBox::clicked, this,
            [](bool on) { Error_Log().View.CheckBox_OgErr_Apply_TxRx = on; });
    connect(CheckBox_OgErr_Check_Tx, &QCheckBox::clicked, this,
            [](bool on) { Error_Log().CheckBox_OgErr_Check_TxClick(on); });
    // The clock buttons come in pairs, each pair calling one log method with true or false. They
    // do not refresh the window themselves, so the timer fields at the top change at the next
    // Refresh.
    connect(Button_OgErr_Connect_TMR_True, &QPushButton::clicked, this, [] { Error_Log().Button_OgErr_Connect_TMR_Click(true); });
    connect(Button_OgErr_Connect_TMR_False, &QPushButton::clicked, this, [] { Error_Log().Button_OgErr_Connect_TMR_Click(false); });
    connect(Button_OgErr_Sending_TMR_True, &QPushButton::clicked, this, [] { Error_Log().Button_OgErr_Sending_TMR_Click(true); });
    connect(Button_OgErr_Sending_TMR_False, &QPushButton::clicked, this, [] { Error_Log().Button_OgErr_Sending_TMR_Click(false); });
    connect(Button_OgErr_ConnectSending_TMR_True, &QPushButton::clicked, this,
            [] { Error_Log().Button_OgErr_ConnectSending_TMR_Click(true); });
    connect(Button_OgErr_ConnectSending_TMR_False, &QPushButton::clicked, this,
            [] { Error_Log().Button_OgErr_ConnectSending_TMR_Click(false); });

}

TForm_OG_Error::~TForm_OG_Error()
{
    // Only the registered window clears the pointer: if a second one has replaced it, destroying
    // the first must leave the newer window reachable.
    if (The_TForm_OG_Error == this)
        The_TForm_OG_Error = nullptr;
    // Covers a window destroyed without being closed. After a normal close the log hears FormClose
    // a second time. The pointer is cleared before this call, so Built already gives null if it is
    // asked for meanwhile.
    Error_Log().FormClose();
}

TForm_OG_Error* TForm_OG_Error::Reach()
{
    if (!The_TForm_OG_Error) {
        shell::Log_Step("Create TForm_OG_Error");
        // The constructor stores the pointer. With no parent, no other widget deletes this window,
        // so it stays for later calls.
        new TForm_OG_Error;
        // One built at start would have followed every change of the log so far.
        The_TForm_OG_Error->Refresh();
    }
    return The_TForm_OG_Error;
}

TForm_OG_Error* TForm_OG_Error::Built() { return The_TForm_OG_Error; }

// show does nothing for a window that is already visible, so raise is what brings it to the front
// then.
void TForm_OG_Error::Show_Log()
{
    show();
    raise();
}

void TForm_OG_Error::closeEvent(QCloseEvent* event)
{
    // Closing only hides the window, as no delete-on-close is set here. Its memo text and line
    // count stay, and the next Refresh goes on from there.
    Error_Log().FormClose();
    QDialog::closeEvent(event);
}

void TForm_OG_Error::Refresh()
{
    const OG_Error_View& v = Error_Log().View;
    Show_Timer_State(Edit_OgErr_ConnectTimer, v.Edit_OgErr_ConnectTimer);
    Show_Timer_State(Edit_OgErr_SendingTimer, v.Edit_OgErr_SendingTimer);
    Edit_OgErr_SendingTimerData->setText(QString::fromStdString(v.Edit_OgErr_SendingTimerData));
    Edit_Tx_byte->setText(QString::fromStdString(v.Edit_Tx_byte));
    Edit_Tx_buf->setText(QString::fromStdString(v.Edit_Tx_buf));
    Edit_Rx_byte->setText(QString::fromStdString(v.Edit_Rx_byte));
    Edit_Rx_buf->setText(QString::fromStdString(v.Edit_Rx_buf));
    // The memo only grows between clears: append what is new.
    if (v.Memo_OgErr_Msg.size() < Memo_Lines_Shown_) {
        // A View shorter than the count means that the log was emptied in between. With 12 lines
        // shown and 1 now in the View, the memo is cleared and the loop below adds that one line;
        // without this step the new line would stay unseen until the log had grown past 12.
        Memo_OgErr_Msg->clear();
        Memo_Lines_Shown_ = 0;
    }
    // With 37 lines shown and 40 in the View, only entries 37 to 39 are appended. The count is a
    // member, so it carries over to the next call.
    for (; Memo_Lines_Shown_ < v.Memo_OgErr_Msg.size(); ++Memo_Lines_Shown_)
        Memo_OgErr_Msg->appendPlainText(QString::fromStdString(v.Memo_OgErr_Msg[Memo_Lines_Shown_]));
    // Writing the state back must not look like a user's action. The blockers end with the method
    // and keep toggled from reaching anything connected to it.
    const QSignalBlocker b1(Button_OgErr_Save), b2(Button_OgErr_Apply), b3(CheckBox_OgErr_Check_Tx);
    Button_OgErr_Save->setChecked(v.Button_OgErr_Save);
    Button_OgErr_Apply->setChecked(v.Button_OgErr_Apply);
    CheckBox_OgErr_Check_Tx->setChecked(v.CheckBox_OgErr_Check_Tx);
}

} // namespace comm
