#include "program/Hot_Keys.h"

#include "core/Help_Documents.h"
#include "core/Settings_Class.h"
#include "model/Calibration_Run_State.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>

#include <algorithm>
#include <string>

namespace shell {

namespace {

// Keys by their place on the keyboard: X11/Wayland key codes of the top-row digits and the three
// letter rows (the evdev codes + 8), the same whatever the layout.
int Key_At(quint32 keycode)
{
    if (keycode >= 10 && keycode <= 18)
        return '1' + static_cast<int>(keycode - 10);
    if (keycode == 19)
        return '0';
    static const char top[] = "QWERTYUIOP";   // 24..33
    static const char home[] = "ASDFGHJKL";   // 38..46
    static const char bottom[] = "ZXCVBNM";   // 52..58
    if (keycode >= 24 && keycode <= 33)
        return top[keycode - 24];
    if (keycode >= 38 && keycode <= 46)
        return home[keycode - 38];
    if (keycode >= 52 && keycode <= 58)
        return bottom[keycode - 52];
    return 0;
}

enum class Panel : uint8_t { Any, Hidden, Shown };
enum class Flag : uint8_t { Any, Clear, Set };

// One line of the hot-key table. The first line whose key and conditions hold gives the command.
struct Row {
    int First;
    int Last = 0;              // a range of keys up to this one; 0: the one key
    Hot_Action Action = Hot_Action::None;
    int Page = -1;             // -1: any page
    Panel New_Car = Panel::Any;
    int Gas = -1;              // the gas button (0 all, 1..6) whose state the line needs
    Flag Gas_Enabled = Flag::Any;
    Flag Diagram = Flag::Any;
    bool Plain_Border = false;
    bool Knick_Choice = false;
    int Key_Offset = -1;       // the command's argument is key - Key_Offset; -1: the gas button
};

using A = Hot_Action;
constexpr Flag Clear = Flag::Clear;
constexpr Flag Set = Flag::Set;

const Row Table[] = {
    {.First = vk::F1, .Last = vk::F1 + 7, .Action = A::Select_Page, .Key_Offset = vk::F1},
    {.First = vk::F10, .Action = A::Shutdown},
    {.First = vk::Escape, .Action = A::CLB_Deselect, .Page = 2},
    {.First = vk::Left, .Last = vk::Down, .Action = A::CLB_Move_Key, .Page = 2, .Diagram = Clear, .Key_Offset = 0},
    {.First = vk::Left, .Last = vk::Down, .Action = A::CLB_Factor_Move_Key, .Page = 2, .Diagram = Set, .Key_Offset = 0},
    {.First = vk::Up, .Action = A::CFG_Option_Previous, .Page = 1},
    {.First = vk::Down, .Action = A::CFG_Option_Next, .Page = 1},
    {.First = '0', .Last = '8', .Action = A::CLB_Select_Key, .Diagram = Clear, .Key_Offset = 0},
    {.First = '0', .Last = '8', .Action = A::CLB_Factor_Select_Key, .Diagram = Set, .Key_Offset = 0},
    // Keypad digits select in the chart's own numbering, whatever the view.
    {.First = vk::Numpad_0, .Last = vk::Numpad_0 + 8, .Action = A::CLB_Select_Key, .Key_Offset = vk::Numpad_0 - '0'},
    {.First = 'A', .Action = A::Gas_Fors, .Gas = 0, .Gas_Enabled = Set},
    {.First = vk::Multiply, .Action = A::Gas_Fors, .Gas = 0, .Gas_Enabled = Set},
    {.First = 'Z', .Action = A::Gas_Fors, .Gas = 1, .Gas_Enabled = Set},
    {.First = 'X', .Action = A::Gas_Fors, .Gas = 2, .Gas_Enabled = Set},
    {.First = 'C', .Action = A::Gas_Fors, .Gas = 3, .Gas_Enabled = Set},
    // "Continue" only where the start panel shows: elsewhere it would move and resize the window
    // and jump to the start page whenever the gas buttons are off (no controller).
    {.First = 'C', .Action = A::New_Car_Continue, .New_Car = Panel::Shown, .Gas = 3, .Gas_Enabled = Clear},
    {.First = 'V', .Action = A::Gas_Fors, .Gas = 4, .Gas_Enabled = Set},
    {.First = 'B', .Action = A::Gas_Fors, .Gas = 5, .Gas_Enabled = Set},
    {.First = 'N', .Action = A::Gas_Fors, .Gas = 6, .Gas_Enabled = Set},
    {.First = 'D', .Action = A::CFG_Default, .Page = 1},
    {.First = 'D', .Action = A::CLB_Default, .Page = 2},
    {.First = 'D', .Action = A::INI_Default, .Page = 6},
    {.First = 'F', .Action = A::Toggle_Maximised, .New_Car = Panel::Hidden, .Plain_Border = true},
    {.First = 'H', .Action = A::Help_Document},
    {.First = 'I', .Action = A::About_Diagram},
    {.First = 'L', .Action = A::CFG_Load, .Page = 1, .New_Car = Panel::Hidden},
    {.First = 'L', .Action = A::CLB_Load, .Page = 2, .New_Car = Panel::Hidden},
    {.First = 'L', .Action = A::INI_Load, .Page = 6, .New_Car = Panel::Hidden},
    {.First = 'M', .Action = A::Work_Mode},
    {.First = 'O', .Action = A::Hold_Left, .Knick_Choice = true},
    {.First = 'P', .Action = A::Hold_Right},
    {.First = 'R', .Action = A::CFG_Receive, .Page = 1},
    {.First = 'R', .Action = A::CLB_Receive, .Page = 2},
    {.First = 'S', .Action = A::CFG_Save, .Page = 1},
    {.First = 'S', .Action = A::CLB_Save, .Page = 2},
    {.First = 'S', .Action = A::OSC_Start_Stop, .Page = 3},
    {.First = 'S', .Action = A::ACB_Start_Stop, .Page = 4},
    {.First = 'S', .Action = A::INI_Save, .Page = 6},
    {.First = 'T', .Action = A::New_Car_Continue, .New_Car = Panel::Shown},
    {.First = 'T', .Action = A::CFG_Transmit, .Page = 1, .New_Car = Panel::Hidden},
    {.First = 'T', .Action = A::CLB_Transmit, .Page = 2, .New_Car = Panel::Hidden},
};

bool Holds(Flag f, bool value) { return f == Flag::Any || (f == Flag::Set) == value; }

bool Holds(const Row& r, int key, const Hot_Key_Conditions& c)
{
    const int last = r.Last ? r.Last : r.First;
    if (key < r.First || key > last)
        return false;
    if (r.Page >= 0 && r.Page != c.Page)
        return false;
    if (r.New_Car != Panel::Any && (r.New_Car == Panel::Shown) != c.New_Car_Panel)
        return false;
    if (r.Gas >= 0 && !Holds(r.Gas_Enabled, c.Gas_Fors_Enabled[static_cast<size_t>(r.Gas)]))
        return false;
    if (!Holds(r.Diagram, c.CLB_Diagram))
        return false;
    if (r.Plain_Border && !c.Plain_Border)
        return false;
    return !r.Knick_Choice || c.Knick_Choice;
}

QAbstractButton* Button_Named(QWidget* form, const char* name)
{
    return form ? form->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

int Virtual_Key(int qt_key, Qt::KeyboardModifiers modifiers, quint32 xkb_keycode)
{
    const bool keypad = modifiers & Qt::KeypadModifier;
    if (qt_key >= Qt::Key_0 && qt_key <= Qt::Key_9)
        return (keypad ? vk::Numpad_0 : vk::Digit_0) + (qt_key - Qt::Key_0);
    // Qt names a letter key by its capital whatever Shift says.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return qt_key;
    if (qt_key >= Qt::Key_F1 && qt_key <= Qt::Key_F24)
        return vk::F1 + (qt_key - Qt::Key_F1);
    switch (qt_key) {
    case Qt::Key_Escape: return vk::Escape;
    case Qt::Key_Left: return vk::Left;
    case Qt::Key_Up: return vk::Up;
    case Qt::Key_Right: return vk::Right;
    case Qt::Key_Down: return vk::Down;
    case Qt::Key_Asterisk:
        if (keypad)
            return vk::Multiply;
        break;
    default: break;
    }
    return keypad ? 0 : Key_At(xkb_keycode);
}

int Virtual_Key(const QKeyEvent& event)
{
    // Only X11 and Wayland give key codes of the keyboard's places.
    const QString platform = QGuiApplication::platformName();
    const bool xkb = platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland"));
    return Virtual_Key(event.key(), event.modifiers(), xkb ? event.nativeScanCode() : 0);
}

Hot_Command Hot_Key_Command(int key, const Hot_Key_Conditions& c)
{
    for (const Row& r : Table) {
        if (!Holds(r, key, c))
            continue;
        return {r.Action, r.Key_Offset >= 0 ? key - r.Key_Offset : r.Action == Hot_Action::Gas_Fors ? r.Gas : 0};
    }
    return {};
}

Hot_Keys::Hot_Keys(const Hot_Key_Window& window, QObject* parent) : QObject(parent), W_(window)
{
    qApp->installEventFilter(this);
}

Hot_Keys::~Hot_Keys()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool Hot_Keys::eventFilter(QObject* watched, QEvent* event)
{
    const bool again = event == acted_on_;
    acted_on_ = nullptr;
    if (!again)
        taken_ = nullptr;
    const QEvent::Type type = event->type();
    if (again || (type != QEvent::KeyPress && type != QEvent::KeyRelease))
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !W_.Form || widget->window() != W_.Form)
        return false;
    // A key the focused control leaves goes on to its parents: act on its first delivery only,
    // to the focused control or, without one, to the window.
    QWidget* focus = QApplication::focusWidget();
    if (widget != (focus && focus->window() == W_.Form ? focus : W_.Form))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const int code = Virtual_Key(*key);
    if (code == 0)
        return false;
    if (type == QEvent::KeyPress) {
        const bool guarded = Keys_Ignored();
        FormKeyDown(code);
        if (!guarded)
            taken_ = event;
    } else if (!key->isAutoRepeat()) {
        // X11 repeats a held key as release and press pairs; only the real release counts.
        FormKeyUp(code);
    }
    // Set after the command: events it sent on the way have passed already.
    acted_on_ = event;
    return false;
}

bool Hot_Keys::Is_Typing_Focus(const QWidget* focus)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(focus))
        return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    if (const auto* memo = qobject_cast<const QPlainTextEdit*>(focus))
        return !memo->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        return !text->isReadOnly();
    return false;
}

bool Hot_Keys::Keys_Ignored() const
{
    if (W_.Configuration && W_.Configuration->Is_Car_Edit_Focused())
        return true;
    return calibration::state().Depend_Editing_Flag != 0;
}

Hot_Key_Conditions Hot_Keys::Conditions() const
{
    Hot_Key_Conditions c;
    c.Page = W_.Pages ? W_.Pages->currentIndex() : 0;
    c.New_Car_Panel = W_.Panel_New_Car && !W_.Panel_New_Car->isHidden();
    if (W_.Form) {
        const Qt::WindowFlags f = W_.Form->windowFlags();
        c.Plain_Border = f.testFlag(Qt::WindowSystemMenuHint) && f.testFlag(Qt::WindowMinimizeButtonHint) &&
                         f.testFlag(Qt::WindowMaximizeButtonHint) && !f.testFlag(Qt::WindowContextHelpButtonHint);
    }
    if (W_.General) {
        c.Gas_Fors_Enabled[0] = W_.General->Button_Gas_Fors_All && W_.General->Button_Gas_Fors_All->isEnabled();
        for (size_t n = 1; n <= 6; ++n) {
            const QPushButton* b = W_.General->Button_Gas_Fors[n - 1];
            c.Gas_Fors_Enabled[n] = b && b->isEnabled();
        }
    }
    c.CLB_Diagram = Settings().CLB_Diagram != 0;
    c.Knick_Choice = calibration::state().CLB_Knick_Active != 0;
    return c;
}

void Hot_Keys::FormKeyDown(int key)
{
    if (Keys_Ignored())
        return;
    // Letters and digits typed into a text box are the user's text, not commands: typing a
    // language's name into the Settings page would otherwise save defaults over the settings.
    const bool typed = (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') ||
                       (key >= vk::Numpad_0 && key <= vk::Multiply);
    QWidget* focus = QApplication::focusWidget();
    if (typed && focus && focus->window() == W_.Form && Is_Typing_Focus(focus))
        return;
    Run(Hot_Key_Command(key, Conditions()));
}

void Hot_Keys::FormKeyUp(int key)
{
    if (key == 'P')
        calibration::state().CLB_Knick_Assign_Flag = 0;
}

bool Hot_Keys::Press(const char* button, bool toggle)
{
    QAbstractButton* b = Button_Named(W_.Form, button);
    if (!b)
        return false;
    if (toggle)
        b->setChecked(!b->isChecked());
    // The handler the page connected, called as code calls it: whether or not the button is
    // enabled, and without a second toggle.
    Q_EMIT b->clicked(b->isChecked());
    return true;
}

void Hot_Keys::Select_Page(int page)
{
    if (!W_.Pages)
        return;
    // A real change runs the page-change handler through the tab's signal; the same page runs it
    // here, so it runs once either way.
    const bool same = W_.Pages->currentIndex() == page;
    W_.Pages->setCurrentIndex(page);
    if (same)
        Q_EMIT Page_Change_Repeated();
}

void Hot_Keys::Deselect_Point()
{
    calibration::State& clb = calibration::state();
    clb.CLB_Selected_Point = -1;
    clb.CLB_Factor_Selected = -1;
    clb.CLB_Drag_Flag = 0;
    clb.CLB_Key_Select_Flag = 0;
    if (W_.Calibration)
        W_.Calibration->setFocus();
    calibration::CLB_Draw_Chart();
}

void Hot_Keys::Toggle_Maximised()
{
    if (!W_.Form)
        return;
    const Qt::WindowStates s = W_.Form->windowState();
    W_.Form->setWindowState(s & (Qt::WindowMaximized | Qt::WindowMinimized) ? Qt::WindowNoState : Qt::WindowMaximized);
}

void Hot_Keys::Help_Document()
{
    // The AutoCalibration page has a document per sub-page.
    const int page = W_.Pages ? W_.Pages->currentIndex() : 0;
    const int sub = page == 4 && W_.AutoCalibration ? W_.AutoCalibration->PageControl_ACB->currentIndex() : -1;
    Open_Help_Document(page, sub);
}

void Hot_Keys::ACB_Start_Stop()
{
    if (QAbstractButton* b = Button_Named(W_.Form, "Button_ACB_StartStop")) {
        b->setChecked(!b->isChecked());
        calibration::Button_ACB_StartStopClick(b->isChecked());
    } else {
        calibration::Button_ACB_StartStopClick(calibration::ACB_Start_Down());
    }
}

void Hot_Keys::Run(const Hot_Command& command)
{
    calibration::State& clb = calibration::state();
    const int arg = command.Arg;
    switch (command.Action) {
    case A::None:
        break;
    case A::Select_Page: Select_Page(arg); break;
    case A::Shutdown:
        Q_EMIT Shutdown_Asked();
        break;
    case A::CLB_Deselect: Deselect_Point(); break;
    case A::CLB_Move_Key: calibration::CLB_Move_Key(arg); break;
    case A::CLB_Factor_Move_Key: calibration::CLB_Factor_Move_Key(arg); break;
    case A::CFG_Option_Previous:
        if (W_.Configuration)
            W_.Configuration->Step_CFG_Option('U');
        break;
    case A::CFG_Option_Next:
        if (W_.Configuration)
            W_.Configuration->Step_CFG_Option('D');
        break;
    case A::CLB_Select_Key: calibration::CLB_Select_Key(arg); break;
    case A::CLB_Factor_Select_Key: calibration::CLB_Factor_Select_Key(arg); break;
    case A::Gas_Fors: {
        // The button's down state toggles and its handler runs (all injectors, or the one handler
        // the injector buttons share).
        const std::string name = arg == 0 ? std::string("Button_Gas_Fors_All") : "Button_Gas_Fors" + std::to_string(arg);
        Press(name.c_str(), true);
        break;
    }
    case A::New_Car_Continue: Press("Button_IN_No_New"); break;
    case A::CFG_Default: Press("Button_CFG_Default"); break;
    case A::CLB_Default: calibration::Button_CLB_DefaultClick(); break;
    case A::INI_Default: Press("Button_INI_Default"); break;
    case A::Toggle_Maximised: Toggle_Maximised(); break;
    case A::Help_Document: Help_Document(); break;
    case A::About_Diagram: Press("Button_About_Diagram"); break;
    case A::CFG_Load: Press("Button_CFG_Load"); break;
    case A::CLB_Load: calibration::Button_CLB_LoadClick(); break;
    case A::INI_Load: Press("Button_INI_Load"); break;
    case A::Work_Mode: Press("Button_WorkMode"); break;
    case A::Hold_Left:
        clb.CLB_Knick_Assign_Flag = 1;
        clb.CLB_Drag_Flag = 1;
        clb.CLB_Knick_Flag = 0;
        break;
    case A::Hold_Right:
        clb.CLB_Knick_Assign_Flag = 1;
        clb.CLB_Knick_Flag = 1;
        clb.CLB_Drag_Flag = 0;
        break;
    case A::CFG_Receive: Press("Button_CFG_Receiv"); break;
    case A::CLB_Receive: calibration::Button_CLB_ReceivClick(); break;
    case A::CFG_Save: Press("Button_CFG_Save"); break;
    case A::CLB_Save: calibration::Button_CLB_SaveClick(); break;
    case A::OSC_Start_Stop: Press("Button_OSC_StartStop", true); break;
    case A::ACB_Start_Stop: ACB_Start_Stop(); break;
    case A::INI_Save: Press("Button_INI_Save"); break;
    case A::CFG_Transmit: Press("Button_CFG_Transmitt"); break;
    case A::CLB_Transmit: calibration::Button_CLB_TransmittClick(); break;
    }
}

} // namespace shell
