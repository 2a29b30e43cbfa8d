#pragma once
// The injection-type detection window: waits for the idle speed, asks the link for the detection,
// turns a wheel and blinks three panels with every reply, shows the detected kind and closes after
// a countdown.
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <string>

class QLabel;

namespace configuration {

class TForm_Inject_Detect;
class TForm_OG_Input;

// The engine idles between these speeds, both included.
inline constexpr int32_t Idle_RPM_From = 600;
inline constexpr int32_t Idle_RPM_To = 950;
bool Engine_Idles(int32_t rpm);
// The panel that blinks after `index` (-1 before the first): 1, 2, 3, 1, ...
int32_t Next_Blink_Index(int32_t index);

// Who opened the window.
enum : uint8_t { Caller_Main_Window = 2, Caller_Wizard = 3 };

// The window shown (open) or closed by the toggle of its caller, the main window's page or the
// wizard; nothing without the window.
void Show_Inject_Detect_Form(TForm_Inject_Detect* window, uint8_t caller, bool open);

class TForm_Inject_Detect : public QDialog {
    Q_OBJECT
public:
    // The wizard is the other caller: the window centres on it and tells it the result and the close.
    explicit TForm_Inject_Detect(TForm_OG_Input* wizard, QWidget* parent = nullptr);

    // Handlers named as the program knows them; tests call them directly.
    void FormActivate();
    void FormClose();
    void Timer_Inject_DetectTimer();
    void Start_Inject_Detect(bool go);
    // After every reply while the detection runs.
    void Inject_Detect_Tick();
    // The window takes its turn after every reply: the tick above while the detection runs, on the
    // window `window` finds when the turn comes (none: nothing).
    static void Take_Reply_Turn(std::function<TForm_Inject_Detect*()> window);
    // The link's detection program ended: the kind now on the Configuration page turns green and
    // the countdown starts. Only while the window is open; a closed window stays closed.
    void Show_Inject_Detect_Result();
    void Inject_Detect_Texts();
    void Color_Inject_Detect_Panels(uint32_t color);

    QLabel* Image_Wait_Inject_Detect = nullptr;
    QLabel* Label_Wait_Inject_Detect = nullptr;
    QLabel* Label_Inject_Detect = nullptr;
    QWidget* Panel_WID_Sequent = nullptr;
    QWidget* Panel_WID_NoSequent = nullptr;
    QWidget* Panel_WID_Mono = nullptr;
    QLabel* Label_WID_Sequent = nullptr;
    QLabel* Label_WID_NoSequent = nullptr;
    QLabel* Label_WID_Mono = nullptr;
    QTimer Timer_Inject_Detect;

    uint8_t Inject_Detect_Caller = Caller_Main_Window;
    uint8_t Inject_Detect_Running = 0;
    uint8_t Idle_Wait_Flag = 0;
    int32_t Detect_Countdown = 0;
    int32_t Detect_Blink_Index = -1;
    int32_t Wheel_Spoke_Index = -1;
    std::string Idle_Prompt;

    // A panel's colour as shown (for tests and screenshots).
    static QColor Panel_Color(const QWidget* panel);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Show_Idle_Prompt();
    bool Closing_ = false;
    QPointer<TForm_OG_Input> Wizard_;
};

} // namespace configuration
