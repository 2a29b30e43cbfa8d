#pragma once
// The main window's hot keys: single keys that change the page or run a page's command. The
// window sees every key before the focused control does and never takes it away from it.
#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>

class QKeyEvent;
class QTabWidget;
class QWidget;

namespace monitoring { class TabSheet_General; }
namespace configuration { class TabSheet_Configuration; }
namespace calibration { class TabSheet_AutoCalibration; }

namespace shell {

// Key codes as the keys are known on the keyboard (letters upper case, digits as their
// characters), which the hot-key table is written in.
namespace vk {
inline constexpr int Escape = 27;
inline constexpr int Left = 37;
inline constexpr int Up = 38;
inline constexpr int Right = 39;
inline constexpr int Down = 40;
inline constexpr int Digit_0 = 48;
inline constexpr int Numpad_0 = 96;
inline constexpr int Multiply = 106;
inline constexpr int F1 = 112;
inline constexpr int F10 = 121;
} // namespace vk

// The key code of a key event: letters by the key whatever Shift says, the top-row digits and the
// keypad's told apart by the keypad modifier, keypad "*", the arrows, Esc and the F keys. A key Qt
// names by a character no hot key uses (a Cyrillic letter, "!" over the 1) is found by its place
// on the keyboard when `xkb_keycode` gives it (the X11 and Wayland key codes; 0: unknown).
// 0 for a key without a code here.
int Virtual_Key(int qt_key, Qt::KeyboardModifiers modifiers, quint32 xkb_keycode = 0);
int Virtual_Key(const QKeyEvent& event);

enum class Hot_Action {
    None,
    Select_Page,          // arg: the page
    Shutdown,             // F10: the shutdown sequence, the window stays open
    CLB_Deselect,         // Esc on the Calibration page
    CLB_Move_Key,         // arg: the key code
    CLB_Factor_Move_Key,  // arg: the key code
    CFG_Option_Previous,
    CFG_Option_Next,
    CLB_Select_Key,         // arg: the digit's key code
    CLB_Factor_Select_Key,  // arg: the digit's key code
    Gas_Fors,             // arg: 0 all injectors, 1..6 one injector
    New_Car_Continue,
    CFG_Default,
    CLB_Default,
    INI_Default,
    Toggle_Maximised,
    Help_Document,
    About_Diagram,
    CFG_Load,
    CLB_Load,
    INI_Load,
    Work_Mode,
    Hold_Left,            // O: the next digit removes the knee point (drag as if the left button were held)
    Hold_Right,           // P: the next digit sets the knee point (as a right click would)
    CFG_Receive,
    CLB_Receive,
    CFG_Save,
    CLB_Save,
    OSC_Start_Stop,
    ACB_Start_Stop,
    INI_Save,
    CFG_Transmit,
    CLB_Transmit,
};

struct Hot_Command {
    Hot_Action Action = Hot_Action::None;
    int Arg = 0;
    bool operator==(const Hot_Command&) const = default;
};

// What the table's conditions look at.
struct Hot_Key_Conditions {
    int Page = 0;                  // the main window's page
    bool New_Car_Panel = false;    // the new-car start panel shows
    bool Plain_Border = true;      // title-bar buttons exactly system menu, minimise and maximise
    std::array<bool, 7> Gas_Fors_Enabled{};  // Button_Gas_Fors_All, Button_Gas_Fors1..6
    bool CLB_Diagram = false;      // the chart's factor view
    bool Knick_Choice = false;     // CLB_Knick_Active
};

// The command of a key under these conditions; None for any other key and for a listed key
// whose condition fails.
Hot_Command Hot_Key_Command(int key, const Hot_Key_Conditions& c);

// The controls the hot keys look at and act on.
struct Hot_Key_Window {
    QWidget* Form = nullptr;
    QTabWidget* Pages = nullptr;
    QWidget* Panel_New_Car = nullptr;
    monitoring::TabSheet_General* General = nullptr;
    configuration::TabSheet_Configuration* Configuration = nullptr;
    QWidget* Calibration = nullptr;
    calibration::TabSheet_AutoCalibration* AutoCalibration = nullptr;
};

// The key preview: an application event filter that hands the keys the main window's focused
// control (or the window itself) receives to FormKeyDown and FormKeyUp, and lets them through.
class Hot_Keys : public QObject {
    Q_OBJECT
public:
    explicit Hot_Keys(const Hot_Key_Window& window, QObject* parent = nullptr);
    ~Hot_Keys() override;

    void FormKeyDown(int key);
    void FormKeyUp(int key);

    // The conditions as the window stands now.
    Hot_Key_Conditions Conditions() const;
    // The guards under which no key acts: a car or client edit has the focus, or a cell of the
    // RPM-dependence map is being edited.
    bool Keys_Ignored() const;
    // The focused control takes typed text: letters and digits are the user's typing there.
    static bool Is_Typing_Focus(const QWidget* focus);
    // This key press went through FormKeyDown while no guard held: a control that sees it after
    // the preview leaves the keys the window acted on alone.
    bool Took(const QEvent* event) const { return event == taken_; }

Q_SIGNALS:
    // What the main window does itself: its page change run for the page already shown, and
    // F10's shutdown, which leaves the window open.
    void Page_Change_Repeated();
    void Shutdown_Asked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run(const Hot_Command& command);
    // The commands that act on the window itself.
    void Select_Page(int page);
    void Deselect_Point();
    void Toggle_Maximised();
    void Help_Document();
    void ACB_Start_Stop();
    bool Press(const char* button, bool toggle = false);

    Hot_Key_Window W_;
    // The key event this filter acted on last, while no other event has passed since. An
    // application filter installed during a command (a hint's tooltip) shifts the filter list, and
    // the application then hands the same event to this filter once more. Only compared, never read.
    const QEvent* acted_on_ = nullptr;
    // The key press FormKeyDown last acted on unguarded, while no other event has passed since.
    const QEvent* taken_ = nullptr;
};

} // namespace shell
