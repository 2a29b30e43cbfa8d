#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace comm {

// Transmission error window: shows the error log's entries and the link's byte dumps, and lets
// the service engineer switch the link clocks by hand. Its values live in Error_Log().View.
class TForm_OG_Error : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OG_Error(QWidget* parent = nullptr);
    ~TForm_OG_Error() override;

    // Shows the log's values.
    void Refresh();
    // The log's first entry opens the window.
    void Show_Log();
    // The window, built when first reached: most runs never log a transmission error.
    static TForm_OG_Error* Reach();
    // The window if it has been built, else null.
    static TForm_OG_Error* Built();

    QLineEdit* Edit_OgErr_ConnectTimer = nullptr;
    QLineEdit* Edit_OgErr_SendingTimer = nullptr;
    QLineEdit* Edit_OgErr_SendingTimerData = nullptr;
    QLineEdit* Edit_Tx_byte = nullptr;
    QLineEdit* Edit_Tx_buf = nullptr;
    QLineEdit* Edit_Rx_byte = nullptr;
    QLineEdit* Edit_Rx_buf = nullptr;
    QPlainTextEdit* Memo_OgErr_Msg = nullptr;
    QPushButton* Button_OgErr_Clear = nullptr;
    QPushButton* Button_OgErr_Save = nullptr;
    QSpinBox* UpDown_OgErr_Save = nullptr;
    QPushButton* Button_OgErr_Apply = nullptr;
    QCheckBox* CheckBox_OgErr_Apply_TxRx = nullptr;
    QCheckBox* CheckBox_OgErr_Check_Tx = nullptr;
    QPushButton* Button_OgErr_Connect_TMR_True = nullptr;
    QPushButton* Button_OgErr_Connect_TMR_False = nullptr;
    QPushButton* Button_OgErr_Sending_TMR_True = nullptr;
    QPushButton* Button_OgErr_Sending_TMR_False = nullptr;
    QPushButton* Button_OgErr_ConnectSending_TMR_True = nullptr;
    QPushButton* Button_OgErr_ConnectSending_TMR_False = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    size_t Memo_Lines_Shown_ = 0;
};

} // namespace comm
