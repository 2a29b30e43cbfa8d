#pragma once
// The message window: shows the message stored by Show_Message, without blocking anyone.
#include <QPointer>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <array>
#include <string>

class QFont;
class QLabel;
class QPushButton;

namespace shell {

// The message text keeps this distance from the edges of its area.
inline constexpr int Message_Margin = 5;
// The text's size: 16 points, smaller for a text that would not fit its area otherwise.
inline constexpr int Message_Point_Size_Max = 16;
inline constexpr int Message_Point_Size_Min = 7;
// The largest size at which the text, wrapped to the area's width, fits its height.
int Message_Point_Size(const std::string& text, const QFont& font, QSize area);

class TForm_MSG : public QWidget {
    Q_OBJECT
public:
    static constexpr int Designed_Client_Width = 405;
    static constexpr int Designed_Client_Height = 205;

    explicit TForm_MSG(QWidget* parent = nullptr);
    ~TForm_MSG() override;

    // A message was stored: the show tick starts (one already counting keeps its time).
    void Request_Show();
    // The window a message is centred on; the program gives its main window.
    QPointer<QWidget> Owner_Window;

    // Handlers named as the program knows them; tests call them directly.
    void Timer_MSG_runTimer();
    void FormShow();
    void Timer_MSGTimer();
    void Button_MSGClick(int button_kind);
    void FormClose();

    QWidget* Panel_MSG = nullptr;
    QWidget* Panel_MSG_Txt = nullptr;
    QWidget* Panel_MSG_Btn = nullptr;
    QLabel* Image_MSG = nullptr;  // the turning wheel

    // Made when the window shows, freed when it closes.
    std::array<QPushButton*, 3> MSG_Buttons{};
    QLabel* Label_MSG_Countdown = nullptr;
    QLabel* Label_MSG_Text = nullptr;

    QTimer Timer_MSG;      // countdown and closing
    QTimer Timer_MSG_run;  // shows the stored request

    int32_t Remaining_Ms() const { return Remaining_Ms_; }
    int32_t Ticks_Left() const { return Ticks_Left_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Free_Run_Time_Controls();
    void Draw_Wheel();

    std::string Countdown_Prefix_;
    std::string Seconds_Unit_;
    std::string Yes_Caption_;
    std::string No_Caption_;
    int32_t Remaining_Ms_ = 0;
    int32_t Ticks_Left_ = 0;
    int32_t Wheel_Spoke_ = 0;  // kept from one countdown to the next
};

} // namespace shell
