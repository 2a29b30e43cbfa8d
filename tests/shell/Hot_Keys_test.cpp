// The hot keys: the table by key and condition, the key codes of Qt's key events, and the keys as
// the main window receives them offscreen, recorded through the real buttons and the named
// services of the pages not built yet.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "platform/Shell_Open.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/ACB_Steps.h"
#include "model/Calibration_Run_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "program/Hot_Keys.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using shell::Hot_Action;
using shell::Hot_Command;
using shell::Hot_Key_Conditions;

namespace {

// ---- the table ----

Hot_Key_Conditions Page(int page)
{
    Hot_Key_Conditions c;
    c.Page = page;
    return c;
}
Hot_Key_Conditions Start_Panel(int page = 0)
{
    Hot_Key_Conditions c = Page(page);
    c.New_Car_Panel = true;
    return c;
}
Hot_Key_Conditions Gas_On(int button, Hot_Key_Conditions c = Page(0))
{
    c.Gas_Fors_Enabled[static_cast<size_t>(button)] = true;
    return c;
}
Hot_Key_Conditions Factor_View(int page)
{
    Hot_Key_Conditions c = Page(page);
    c.CLB_Diagram = true;
    return c;
}
Hot_Key_Conditions Not_Maximisable()
{
    Hot_Key_Conditions c;
    c.Plain_Border = false;
    return c;
}
Hot_Key_Conditions Knick_Chosen()
{
    Hot_Key_Conditions c;
    c.Knick_Choice = true;
    return c;
}

TEST(Hot_Key_Table, Each_Key_By_Page_And_Condition)
{
    using A = Hot_Action;
    const struct {
        int key;
        Hot_Key_Conditions c;
        Hot_Command expected;
    } rows[] = {
        // F1..F8 choose the page from any page; F9, F11 and F12 have no hot key.
        {112, Page(5), {A::Select_Page, 0}},
        {119, Page(0), {A::Select_Page, 7}},
        {120, Page(0), {}},
        {121, Start_Panel(3), {A::Shutdown, 0}},
        {122, Page(0), {}},
        {123, Page(0), {}},
        // Esc and the arrows on the Calibration page, by the chart's view.
        {27, Page(2), {A::CLB_Deselect, 0}},
        {27, Page(1), {}},
        {37, Page(2), {A::CLB_Move_Key, 37}},
        {38, Page(2), {A::CLB_Move_Key, 38}},
        {39, Factor_View(2), {A::CLB_Factor_Move_Key, 39}},
        {40, Factor_View(2), {A::CLB_Factor_Move_Key, 40}},
        {37, Page(1), {}},
        {39, Page(0), {}},
        // Up and Down step the Configuration page's option groups.
        {38, Page(1), {A::CFG_Option_Previous, 0}},
        {40, Factor_View(1), {A::CFG_Option_Next, 0}},
        {38, Page(0), {}},
        // Top-row digits 0..8 follow the view; keypad digits always select in the times view.
        {48, Page(0), {A::CLB_Select_Key, 48}},
        {56, Factor_View(2), {A::CLB_Factor_Select_Key, 56}},
        {57, Page(2), {}},
        {96, Factor_View(2), {A::CLB_Select_Key, 48}},
        {104, Page(4), {A::CLB_Select_Key, 56}},
        {105, Page(2), {}},
        // Gas forcing by the buttons' enabled state, on any page.
        {'A', Gas_On(0, Page(6)), {A::Gas_Fors, 0}},
        {106, Gas_On(0), {A::Gas_Fors, 0}},
        {'A', Gas_On(1), {}},
        {106, Page(0), {}},
        {'Z', Gas_On(1), {A::Gas_Fors, 1}},
        {'X', Gas_On(2), {A::Gas_Fors, 2}},
        {'C', Gas_On(3), {A::Gas_Fors, 3}},
        {'V', Gas_On(4), {A::Gas_Fors, 4}},
        {'B', Gas_On(5), {A::Gas_Fors, 5}},
        {'N', Gas_On(6), {A::Gas_Fors, 6}},
        {'N', Gas_On(5), {}},
        {'Z', Page(0), {}},
        // C without injector 3 continues past the start panel, and only while it shows.
        {'C', Start_Panel(), {A::New_Car_Continue, 0}},
        {'C', Gas_On(3, Start_Panel()), {A::Gas_Fors, 3}},
        {'C', Page(0), {}},
        // Default, Load, Save, Receive, Transmit by page.
        {'D', Page(0), {}},
        {'D', Page(1), {A::CFG_Default, 0}},
        {'D', Page(2), {A::CLB_Default, 0}},
        {'D', Page(6), {A::INI_Default, 0}},
        {'D', Page(7), {}},
        {'L', Page(1), {A::CFG_Load, 0}},
        {'L', Page(2), {A::CLB_Load, 0}},
        {'L', Page(6), {A::INI_Load, 0}},
        {'L', Start_Panel(1), {}},
        {'L', Page(3), {}},
        {'R', Page(1), {A::CFG_Receive, 0}},
        {'R', Page(2), {A::CLB_Receive, 0}},
        {'R', Page(6), {}},
        {'S', Page(0), {}},
        {'S', Page(1), {A::CFG_Save, 0}},
        {'S', Page(2), {A::CLB_Save, 0}},
        {'S', Page(3), {A::OSC_Start_Stop, 0}},
        {'S', Page(4), {A::ACB_Start_Stop, 0}},
        {'S', Page(5), {}},
        {'S', Page(6), {A::INI_Save, 0}},
        {'S', Page(7), {}},
        {'T', Start_Panel(1), {A::New_Car_Continue, 0}},
        {'T', Page(1), {A::CFG_Transmit, 0}},
        {'T', Page(2), {A::CLB_Transmit, 0}},
        {'T', Page(0), {}},
        // F only with the start panel hidden and the window maximisable.
        {'F', Page(3), {A::Toggle_Maximised, 0}},
        {'F', Start_Panel(), {}},
        {'F', Not_Maximisable(), {}},
        // Keys for any page.
        {'H', Start_Panel(4), {A::Help_Document, 0}},
        {'I', Page(0), {A::About_Diagram, 0}},
        {'M', Page(7), {A::Work_Mode, 0}},
        {'P', Page(0), {A::Hold_Right, 0}},
        {'O', Knick_Chosen(), {A::Hold_Left, 0}},
        {'O', Page(2), {}},
        // Letters without a hot key, even with every button on.
        {'Q', Gas_On(0, Knick_Chosen()), {}},
        {'G', Page(1), {}},
        {'E', Page(2), {}},
        {'9', Page(2), {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "key " << r.key << " page " << r.c.Page);
        const Hot_Command got = shell::Hot_Key_Command(r.key, r.c);
        EXPECT_EQ(static_cast<int>(got.Action), static_cast<int>(r.expected.Action));
        EXPECT_EQ(got.Arg, r.expected.Arg);
    }
}

TEST(Hot_Key_Codes, Qt_Keys_Give_The_Keyboards_Codes)
{
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const struct {
        const char* what;
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        quint32 keycode;
        int expected;
    } rows[] = {
        {"S", Qt::Key_S, none, 0, 83},
        {"Shift+S", Qt::Key_S, Qt::ShiftModifier, 0, 83},
        {"Ctrl+Alt+T", Qt::Key_T, Qt::ControlModifier | Qt::AltModifier, 0, 84},
        {"top-row 5", Qt::Key_5, none, 0, 53},
        {"keypad 5", Qt::Key_5, keypad, 0, 101},
        {"keypad 0", Qt::Key_0, keypad, 0, 96},
        {"keypad *", Qt::Key_Asterisk, keypad, 0, 106},
        {"Shift+8 gives * over the 8", Qt::Key_Asterisk, Qt::ShiftModifier, 17, 56},
        {"Shift+1 gives ! over the 1", Qt::Key_Exclam, Qt::ShiftModifier, 10, 49},
        {"Cyrillic letter on the S key", 0x42B, none, 39, 83},
        {"Cyrillic letter on the T key", 0x415, none, 28, 84},
        {"Cyrillic letter, key place unknown", 0x42B, none, 0, 0},
        {"keypad Left (NumLock off)", Qt::Key_Left, keypad, 0, 37},
        {"keypad Home (NumLock off) has no hot key", Qt::Key_Home, keypad, 79, 0},
        {"Esc", Qt::Key_Escape, none, 0, 27},
        {"Up", Qt::Key_Up, none, 0, 38},
        {"Down", Qt::Key_Down, none, 0, 40},
        {"Right", Qt::Key_Right, none, 0, 39},
        {"F1", Qt::Key_F1, none, 0, 112},
        {"F8", Qt::Key_F8, none, 0, 119},
        {"F10", Qt::Key_F10, none, 0, 121},
        {"F12", Qt::Key_F12, none, 0, 123},
        {"Enter", Qt::Key_Return, none, 36, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(shell::Virtual_Key(r.qt_key, r.modifiers, r.keycode), r.expected);
    }
}

// ---- the main window offscreen ----

class Hot_Keys_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::vector<std::string> calls;
    size_t log_start = 0;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        // The file commands work on the stored file, without the chooser.
        shell::Settings().Show_Dialogs = 0;
        test_support::Main_Window()->show();
        test_support::Main_Window()->activateWindow();
        QApplication::setActiveWindow(test_support::Main_Window());
        // Every real button a hot key presses reports its click.
        for (const char* name : {"Button_CFG_Receiv", "Button_CFG_Transmitt", "Button_CFG_Save", "Button_CFG_Load",
                                 "Button_CFG_Default", "Button_INI_Save", "Button_INI_Load", "Button_INI_Default", "Button_OSC_StartStop", "Button_IN_No_New", "Button_WorkMode", "Button_Gas_Fors_All",
                                 "Button_Gas_Fors1", "Button_Gas_Fors2", "Button_Gas_Fors3", "Button_Gas_Fors4",
                                 "Button_Gas_Fors5", "Button_Gas_Fors6", "Button_Gas_Fors7", "Button_Gas_Fors8"}) {
            auto* b = test_support::Main_Window()->findChild<QAbstractButton*>(name);
            ASSERT_TRUE(b) << name;
            QObject::connect(b, &QAbstractButton::clicked, [this, name] { calls.emplace_back(name); });
        }
        log_start = shell::state().Step_Log.size();
    }
    void TearDown() override
    {
        // Text typed into a settings box takes effect as the box loses the focus: while the
        // windows still stand.
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        shell::Destroy_All_Windows();
    }

    static QWidget* W(const char* name) { return test_support::Main_Window()->findChild<QWidget*>(name); }

    // The calls since the last look: the buttons' clicks, then the named services' steps.
    std::vector<std::string> Calls()
    {
        std::vector<std::string> got = calls;
        const auto& log = shell::state().Step_Log;
        for (size_t i = log_start; i < log.size(); ++i)
            if (log[i].rfind("CLB_", 0) == 0 || log[i].rfind("Button_", 0) == 0)
                got.push_back(log[i]);
        calls.clear();
        log_start = log.size();
        return got;
    }

    // A key pressed and released as the keyboard delivers it: to the focused control, or to the
    // window while none has the focus.
    static void Key(int qt_key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
    {
        QWidget* to = QApplication::focusWidget();
        if (!to || to->window() != test_support::Main_Window())
            to = test_support::Main_Window();
        QKeyEvent press(QEvent::KeyPress, qt_key, modifiers, text);
        QApplication::sendEvent(to, &press);
        QKeyEvent release(QEvent::KeyRelease, qt_key, modifiers, text);
        QApplication::sendEvent(to, &release);
    }

    static void Focus(const char* name)
    {
        // A change of the window's title-bar buttons (the start panel) shows it anew, inactive.
        test_support::Main_Window()->activateWindow();
        QApplication::setActiveWindow(test_support::Main_Window());
        if (QWidget* f = QApplication::focusWidget())
            f->clearFocus();
        if (!*name)
            return;
        QWidget* w = W(name);
        ASSERT_TRUE(w) << name;
        // A Configuration page control shows with its option group; the client search field
        // with the client group, once its Find button is down.
        const bool search = std::string(name) == "Edit_CFG_User_Find";
        QWidget* in_group = search ? W("Edit_User_Name") : w;
        auto* cfg = test_support::Main_Window()->TabSheet_Configuration;
        for (int n = 1; n <= 18; ++n)
            if (cfg->Group_Boxes[static_cast<size_t>(n)]->isAncestorOf(in_group))
                cfg->Select_CFG_Option(n);
        if (search && w->isHidden())
            qobject_cast<QAbstractButton*>(W("Button_CFG_User_Find"))->click();
        w->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), w) << name;
    }
};

// One table of (page, focus, key, condition) giving what the key ran.
TEST_F(Hot_Keys_Window, Keys_Run_Their_Pages_Commands)
{
    using Names = std::vector<std::string>;
    auto* general = test_support::Main_Window()->TabSheet_General;
    auto gas = [general](int n, bool on) {
        QPushButton* b = n == 0 ? general->Button_Gas_Fors_All : general->Button_Gas_Fors[static_cast<size_t>(n - 1)];
        b->setEnabled(on);
    };
    auto start_panel = [] { test_support::Main_Window()->Show_New_Car_Panel(); };
    auto factor_view = [] { shell::Settings().CLB_Diagram = 1; };
    auto map_cell_edit = [] { calibration::state().Depend_Editing_Flag = 1; };
    const struct {
        const char* what;
        int page;
        const char* focus;
        int qt_key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::function<void()> condition;
        Names expected;
    } rows[] = {
        {"S in the client search field", 1, "Edit_CFG_User_Find", Qt::Key_S, Qt::NoModifier, "s", {}, {}},
        {"T in the client search field", 1, "Edit_CFG_User_Find", Qt::Key_T, Qt::NoModifier, "t", {}, {}},
        {"R in a car edit", 1, "Edit_Car_Num", Qt::Key_R, Qt::NoModifier, "r", {}, {}},
        {"F2 in a car edit", 1, "Edit_Car_Num", Qt::Key_F2, Qt::NoModifier, {}, {}, {}},
        {"S on page 1", 1, "", Qt::Key_S, Qt::NoModifier, "s", {}, {"Button_CFG_Save"}},
        {"Shift+S acts as S", 1, "", Qt::Key_S, Qt::ShiftModifier, "S", {}, {"Button_CFG_Save"}},
        {"S with an up-down focused", 1, "UpDown_CFG_PG_RPM", Qt::Key_S, Qt::NoModifier, "s", {}, {"Button_CFG_Save"}},
        {"S while a map cell is edited", 1, "", Qt::Key_S, Qt::NoModifier, "s", map_cell_edit, {}},
        {"R on page 1", 1, "", Qt::Key_R, Qt::NoModifier, "r", {}, {"Button_CFG_Receiv"}},
        {"T on page 1", 1, "", Qt::Key_T, Qt::NoModifier, "t", {}, {"Button_CFG_Transmitt"}},
        {"L on page 1", 1, "", Qt::Key_L, Qt::NoModifier, "l", {}, {"Button_CFG_Load"}},
        {"D on page 1", 1, "", Qt::Key_D, Qt::NoModifier, "d", {}, {"Button_CFG_Default"}},
        {"D on the General page", 0, "", Qt::Key_D, Qt::NoModifier, "d", {}, {}},
        {"R on page 2", 2, "", Qt::Key_R, Qt::NoModifier, "r", {}, {"Button_CLB_ReceivClick"}},
        {"T on page 2", 2, "", Qt::Key_T, Qt::NoModifier, "t", {}, {"Button_CLB_TransmittClick"}},
        {"S on the Oscilloscope page", 3, "", Qt::Key_S, Qt::NoModifier, "s", {}, {"Button_OSC_StartStop"}},
        {"S on page 4", 4, "", Qt::Key_S, Qt::NoModifier, "s", {}, {"Button_ACB_StartStopClick"}},
        {"keypad 5 in the factor view", 2, "", Qt::Key_5, Qt::KeypadModifier, "5", factor_view, {"CLB_Select_Key 53"}},
        {"top-row 5 in the factor view", 2, "", Qt::Key_5, Qt::NoModifier, "5", factor_view,
         {"CLB_Factor_Select_Key 53"}},
        {"top-row 0 in the times view", 0, "", Qt::Key_0, Qt::NoModifier, "0", {}, {"CLB_Select_Key 48"}},
        {"Right on page 2", 2, "", Qt::Key_Right, Qt::NoModifier, {}, {}, {"CLB_Move_Key 39"}},
        {"C without injector 3 at the start panel", 3, "", Qt::Key_C, Qt::NoModifier, "c",
         [&] { gas(3, false); start_panel(); }, {"Button_IN_No_New"}},
        {"C without injector 3 and no start panel", 0, "", Qt::Key_C, Qt::NoModifier, "c", [&] { gas(3, false); }, {}},
        {"C with injector 3", 0, "", Qt::Key_C, Qt::NoModifier, "c", [&] { gas(3, true); }, {"Button_Gas_Fors3"}},
        {"Z with injector 1", 5, "", Qt::Key_Z, Qt::NoModifier, "z", [&] { gas(1, true); }, {"Button_Gas_Fors1"}},
        {"N without injector 6", 0, "", Qt::Key_N, Qt::NoModifier, "n", [&] { gas(6, false); }, {}},
        {"keypad * with all injectors", 0, "", Qt::Key_Asterisk, Qt::KeypadModifier, "*", [&] { gas(0, true); },
         {"Button_Gas_Fors_All"}},
        {"M on any page", 7, "", Qt::Key_M, Qt::NoModifier, "m", {}, {"Button_WorkMode"}},
        {"D typed into the language box", 6, "ComboBox_Language", Qt::Key_D, Qt::NoModifier, "d", {}, {}},
        {"M typed into the skins box", 6, "ComboBox_Skins", Qt::Key_M, Qt::NoModifier, "m", {}, {}},
        {"S on the Settings page", 6, "", Qt::Key_S, Qt::NoModifier, "s", {}, {"Button_INI_Save"}},
        {"L on the Settings page", 6, "", Qt::Key_L, Qt::NoModifier, "l", {}, {"Button_INI_Load"}},
        {"L on the start panel", 6, "", Qt::Key_L, Qt::NoModifier, "l", start_panel, {}},
        {"D on the Settings page", 6, "", Qt::Key_D, Qt::NoModifier, "d", {}, {"Button_INI_Default"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        test_support::Main_Window()->Hide_New_Car_Panel();
        shell::Settings().Show_Dialogs = 0;
        shell::Settings().CLB_Diagram = 0;
        calibration::state().Depend_Editing_Flag = 0;
        // A row whose key started an auto-calibration run leaves the next row without it.
        if (calibration::ACB_Start_Down()) {
            calibration::ACB_Set_Start_Button(false);
            calibration::reset_acb_run();
            calibration::state().ACB_Run_Flag = 0;
            Q_EMIT tools::tools_events().ACB_Controls_Enabled(true);
        }
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(r.page);
        ASSERT_NO_FATAL_FAILURE(Focus(r.focus));
        if (r.condition)
            r.condition();
        Calls();
        Key(r.qt_key, r.modifiers, r.text);
        EXPECT_EQ(Calls(), r.expected);
    }
    // S on the Oscilloscope page put its start button down before its handler ran.
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(W("Button_OSC_StartStop"))->isChecked());
}

TEST_F(Hot_Keys_Window, The_Key_Still_Reaches_The_Focused_Control)
{
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(1);
    ASSERT_NO_FATAL_FAILURE(Focus("Edit_CFG_User_Find"));
    Key(Qt::Key_S, Qt::NoModifier, "s");
    Key(Qt::Key_T, Qt::ShiftModifier, "T");
    EXPECT_EQ(qobject_cast<QLineEdit*>(W("Edit_CFG_User_Find"))->text(), "sT");
    EXPECT_EQ(Calls(), std::vector<std::string>{});

    // A control that takes no text: the hot key acts and the control gets the key too.
    class Recorder : public QWidget {
    public:
        using QWidget::QWidget;
        QString keys;
    protected:
        void keyPressEvent(QKeyEvent* e) override { keys += e->text(); }
    };
    auto* recorder = new Recorder(test_support::Main_Window()->TabSheet_Configuration);
    recorder->setObjectName("Recorder");
    recorder->setFocusPolicy(Qt::StrongFocus);
    recorder->show();
    ASSERT_NO_FATAL_FAILURE(Focus("Recorder"));
    Key(Qt::Key_S, Qt::ShiftModifier, "S");
    EXPECT_EQ(recorder->keys, "S");
    EXPECT_EQ(Calls(), std::vector<std::string>{"Button_CFG_Save"});
}

TEST_F(Hot_Keys_Window, F_Keys_Choose_The_Page_And_Run_Its_Set_Up)
{
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    const struct {
        int qt_key;
        int page;
    } rows[] = {{Qt::Key_F2, 1}, {Qt::Key_F8, 7}, {Qt::Key_F8, 7}, {Qt::Key_F3, 2}, {Qt::Key_F1, 0}, {Qt::Key_F5, 4}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.page);
        shell::state().Active_Page = -1;
        Key(r.qt_key);
        EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), r.page);
        // The page's set-up ran, also when the page was the current one already.
        EXPECT_EQ(shell::state().Active_Page, r.page);
    }
    // F9, F11 and F12 change nothing.
    for (int key : {Qt::Key_F9, Qt::Key_F11, Qt::Key_F12}) {
        shell::state().Active_Page = -1;
        Key(key);
        EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), 4);
        EXPECT_EQ(shell::state().Active_Page, -1);
    }
}

TEST_F(Hot_Keys_Window, Chart_Keys_Set_Its_Flags)
{
    calibration::State& clb = calibration::state();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(2);
    ASSERT_NO_FATAL_FAILURE(Focus(""));

    // Esc: no point selected, no drag, the focus on the page.
    clb.CLB_Selected_Point = 3;
    clb.CLB_Factor_Selected = 5;
    clb.CLB_Drag_Flag = 1;
    clb.CLB_Key_Select_Flag = 1;
    Key(Qt::Key_Escape);
    EXPECT_EQ(clb.CLB_Selected_Point, -1);
    EXPECT_EQ(clb.CLB_Factor_Selected, -1);
    EXPECT_EQ(clb.CLB_Drag_Flag, 0);
    EXPECT_EQ(clb.CLB_Key_Select_Flag, 0);
    EXPECT_EQ(QApplication::focusWidget(), test_support::Main_Window()->TabSheet_Calibration);

    // P starts a knee choice; X11's repeat releases leave it held, the real release lets go.
    clb.CLB_Drag_Flag = 1;
    QKeyEvent p_down(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(QApplication::focusWidget(), &p_down);
    EXPECT_EQ(clb.CLB_Knick_Assign_Flag, 1);
    EXPECT_EQ(clb.CLB_Knick_Flag, 1);
    EXPECT_EQ(clb.CLB_Drag_Flag, 0);
    QKeyEvent p_repeat(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, "p", true);
    QApplication::sendEvent(QApplication::focusWidget(), &p_repeat);
    EXPECT_EQ(clb.CLB_Knick_Assign_Flag, 1);
    QKeyEvent p_up(QEvent::KeyRelease, Qt::Key_P, Qt::NoModifier, "p");
    QApplication::sendEvent(QApplication::focusWidget(), &p_up);
    EXPECT_EQ(clb.CLB_Knick_Assign_Flag, 0);
    EXPECT_EQ(clb.CLB_Knick_Flag, 1) << "the release clears the hold only";

    // O acts only while a knee point is set or being chosen.
    clb.CLB_Knick_Active = 0;
    Key(Qt::Key_O);
    EXPECT_EQ(clb.CLB_Knick_Assign_Flag, 0);
    clb.CLB_Knick_Active = 1;
    QKeyEvent o_down(QEvent::KeyPress, Qt::Key_O, Qt::NoModifier, "o");
    QApplication::sendEvent(QApplication::focusWidget(), &o_down);
    EXPECT_EQ(clb.CLB_Knick_Assign_Flag, 1);
    EXPECT_EQ(clb.CLB_Drag_Flag, 1);
    EXPECT_EQ(clb.CLB_Knick_Flag, 0);
    // Releasing O leaves the hold: only P's release ends it.
    QKeyEvent o_up(QEvent::KeyRelease, Qt::Key_O, Qt::NoModifier, "o");
    QApplication::sendEvent(QApplication::focusWidget(), &o_up);
    EXPECT_EQ(clb.CLB_Knick_Assign_Flag, 1);
}

TEST_F(Hot_Keys_Window, Up_And_Down_Step_The_Option_Groups)
{
    auto* page = test_support::Main_Window()->TabSheet_Configuration;
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(1);
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    const int first = page->CFG_Option_Current();
    Key(Qt::Key_Down);
    const int next = page->CFG_Option_Current();
    EXPECT_NE(next, first);
    Key(Qt::Key_Up);
    EXPECT_EQ(page->CFG_Option_Current(), first);
    // Elsewhere the arrows leave the groups alone.
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(0);
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    Key(Qt::Key_Down);
    EXPECT_EQ(page->CFG_Option_Current(), first);
}

TEST_F(Hot_Keys_Window, F_Switches_Between_Normal_And_Maximised)
{
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    test_support::Main_Window()->setWindowState(Qt::WindowNoState);
    Key(Qt::Key_F);
    EXPECT_TRUE(test_support::Main_Window()->windowState() & Qt::WindowMaximized);
    Key(Qt::Key_F);
    EXPECT_FALSE(test_support::Main_Window()->windowState() & Qt::WindowMaximized);
    // On the start panel the window keeps its size.
    test_support::Main_Window()->Show_New_Car_Panel();
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    Key(Qt::Key_F);
    EXPECT_FALSE(test_support::Main_Window()->windowState() & Qt::WindowMaximized);
}

// H opens the page's help document, on the AutoCalibration page its sub-page's, in the language's
// first three letters; the opener is called whether or not the document is there.
TEST_F(Hot_Keys_Window, H_Opens_The_Pages_Help_Document)
{
    std::vector<std::string> opened;
    struct Keep_Opener {
        platform::Shell_Opener saved = platform::Shell_Open_Handler();
        ~Keep_Opener() { platform::Shell_Open_Handler() = saved; }
    } keep;
    platform::Shell_Open_Handler() = [&](const std::string& path) { opened.push_back(path); };
    shell::Settings().Language = "Deutsch";
    const std::string help = dir.Root() + "/Help/";
    const struct {
        int page;
        int sub_page;
        std::string expected;
    } rows[] = {
        {4, 1, help + "F5-2_Deu.pdf"},
        {4, 0, help + "F5-1_Deu.pdf"},
        {0, 1, help + "F1_Deu.pdf"},
        {7, 0, help + "F8_Deu.pdf"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.expected);
        test_support::Main_Window()->TabSheet_AutoCalibration->PageControl_ACB->setCurrentIndex(r.sub_page);
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(r.page);
        ASSERT_NO_FATAL_FAILURE(Focus(""));
        opened.clear();
        Key(Qt::Key_H, Qt::NoModifier, "h");
        EXPECT_EQ(opened, std::vector<std::string>{r.expected});
    }
    // Typed into the language box, H is a letter of the name.
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(6);
    ASSERT_NO_FATAL_FAILURE(Focus("ComboBox_Language"));
    opened.clear();
    Key(Qt::Key_H, Qt::NoModifier, "h");
    EXPECT_TRUE(opened.empty());
}

} // namespace

// During a run the Calibration page stands disabled and nothing has the focus; the digit's hint is
// the first tooltip, whose label joins the application's event filters while the key is handled.
// The key still selects once.
TEST_F(Hot_Keys_Window, A_Keypad_Digit_During_A_Run_Selects_Once)
{
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(4);
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    Key(Qt::Key_S, Qt::NoModifier, "s");
    ASSERT_TRUE(calibration::ACB_Start_Down());
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(2);
    ASSERT_FALSE(test_support::Main_Window()->TabSheet_Calibration->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Focus(""));
    Calls();
    QTest::keyClick(test_support::Main_Window(), Qt::Key_5, Qt::KeypadModifier);
    EXPECT_EQ(Calls(), std::vector<std::string>{"CLB_Select_Key 53"});
}
