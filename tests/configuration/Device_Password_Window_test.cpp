// The device password window offscreen: its panels, the counter and the field limits on a click,
// the keys that move between fields, what the edits accept, and the ok panel's timer.
#include "windows/link/TForm_PSW.h"
#include "core/Clock.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "tools/Tools_Events.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace comm;

// Runs the real window with no link and no main window behind it. The password code works on
// shared state and announces changes through tools_events(), so SetUp makes the connections that
// let it refresh, show, close and time this window. State and hooks are global, hence the resets
// around each test.
class Device_Password_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    std::unique_ptr<TForm_PSW> w;
    bool closed = false;

    void SetUp() override
    {
        // Cleared before the window is built, so that nothing a previous test left in the shared
        // state can reach its constructor.
        reset_psw_state();
        comm::reset_state();
        shell::reset_state();
        shell::Reset_Settings();
        // Passwords.txt is looked for under the start folder; the check test finds it there by
        // dir.Path.
        shell::state().Start_Folder = dir.Root();
        // The date goes into every record built here and always takes 10 bytes. Noon UTC keeps the
        // same day in any time zone less than 12 hours away.
        shell::Clock() = [] { return QDateTime::fromSecsSinceEpoch(1765627200); };  // 13.12.2025, noon
        w = std::make_unique<TForm_PSW>();
        using E = tools::Tools_Events;
        E& e = tools::tools_events();
        // The window is the context object of these connections, so Qt drops them when it is
        // destroyed and a later event cannot call into a dead window.
        QObject::connect(&e, &E::Password_Fields_Changed, w.get(), [this] { w->Refresh(); });
        QObject::connect(&e, &E::Show_Password_Window, w.get(), [this] { w->show(); });
        QObject::connect(&e, &E::Close_Password_Window, w.get(), [this] { w->close(); });
        QObject::connect(&e, &E::Start_Password_Ok_Timer, w.get(), [this] { w->Timer_PSW_OK.start(); });
        shell::Ask_Yes_No_Handler() = [](const std::string&, const std::string&) { return true; };
    }
    void TearDown() override
    {
        shell::Ask_Yes_No_Handler() = nullptr;
        shell::Clock() = nullptr;
        // The window goes before the state it displays is reset.
        w.reset();
        reset_psw_state();
    }
    // Opened by the Configuration page's button on a controller without a password, then Setting.
    void Open_Set_Panel()
    {
        // After SetUp the state holds no password, and that is what brings up the warning panel
        // with its Setting button.
        w->Show_Without_Not_Show();
        w->activateWindow();
        // QApplication::focusWidget() is null while no window of the program is active, so the
        // focus checks need this wait. A failed ASSERT leaves only this helper; callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        ASSERT_TRUE(w->Panel_PSW_Warning->isVisible());
        QTest::mouseClick(w->Button_PSW_Setting, Qt::LeftButton);
        ASSERT_TRUE(w->Panel_PSW_Set->isVisible());
    }
    // A real click and not setFocus(), because the counter and the read-only limit are checked
    // right after it.
    void Click_Into(QWidget* field) { QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5)); }
    QWidget* Focus() { return QApplication::focusWidget(); }
};

TEST_F(Device_Password_Window, One_Panel_At_A_Time)
{
    struct Row {
        PSW_Panel panel;
        // A pointer to the member, not to a widget: the table needs no window, and comparing two
        // of these pointers tells whether a row is the panel just asked for.
        QWidget* TForm_PSW::*shown;
    };
    const Row rows[] = {{PSW_Panel::Set, &TForm_PSW::Panel_PSW_Set},
                        {PSW_Panel::Check, &TForm_PSW::Panel_PSW_Check},
                        {PSW_Panel::Warning, &TForm_PSW::Panel_PSW_Warning},
                        {PSW_Panel::Ok, &TForm_PSW::Panel_PSW_Ok}};
    // A child of a hidden window reports isVisible() false, so without this even the chosen panel
    // would seem hidden.
    w->show();
    for (const Row& r : rows) {
        Show_PSW_Panels(r.panel);
        // Four panels against four requests, 16 checks: each request must also hide the panel
        // shown before it.
        for (const Row& other : rows)
            EXPECT_EQ((w.get()->*other.shown)->isVisible(), other.shown == r.shown) << int(r.panel);
    }
    // Stays on top with a fixed size.
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    // Equal minimum and maximum leave the user no size to drag to.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->windowTitle(), "Setting password and control");
}

TEST_F(Device_Password_Window, Opened_By_The_Button_Without_The_Not_Show_Box)
{
    w->Show_Without_Not_Show();
    EXPECT_TRUE(w->Panel_PSW_Warning->isVisible());
    EXPECT_FALSE(w->CheckBox_PSW_Not_Show->isVisible());
    EXPECT_FALSE(w->Label_PSW_Not_Show->isVisible());
    EXPECT_EQ(w->Label_PSW_Warning->text(), "The password is not installed or removed");
    // Cancel closes it.
    QTest::mouseClick(w->Button_PSW_Cancel, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    // A read without a password with CheckPassword on shows the box; ticking it turns the check off.
    shell::Settings().CheckPassword = 1;
    // Two empty strings make a block without a password. The decoder is not handed the window; it
    // appears through the Show_Password_Window connection.
    Decode_Password_Block(Build_Password_Block("", ""));
    ASSERT_TRUE(w->isVisible());
    EXPECT_TRUE(w->CheckBox_PSW_Not_Show->isVisible());
    // The box is the inverse of the setting: ticked means CheckPassword 0. A click on the caption
    // toggles it back to 1.
    QTest::mouseClick(w->CheckBox_PSW_Not_Show, Qt::LeftButton);
    EXPECT_EQ(shell::Settings().CheckPassword, 0);
    QTest::mouseClick(w->Label_PSW_Not_Show, Qt::LeftButton);
    EXPECT_EQ(shell::Settings().CheckPassword, 1);
}

TEST_F(Device_Password_Window, Password_Edits_Counter_And_Set_Button)
{
    ASSERT_NO_FATAL_FAILURE(Open_Set_Panel());
    EXPECT_EQ(w->Label_PSW_Date_Set->text(), "13.12.2025");
    EXPECT_EQ(Focus(), w->Edit_PSW_pass1);
    EXPECT_FALSE(w->Button_PSW_Set->isEnabled());
    // Stars, eight characters at most, the counter counting down.
    QTest::keyClicks(w->Edit_PSW_pass1, "abcdefghij");
    // Ten keys, eight kept, so 8 - 8 = 0 remain; the two Backspaces below leave six characters and
    // 2 free.
    EXPECT_EQ(w->Edit_PSW_pass1->text(), "abcdefgh");
    EXPECT_EQ(w->Edit_PSW_pass1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "Enter password.\nRemaining free symbols : 0");
    QTest::keyClick(w->Edit_PSW_pass1, Qt::Key_Backspace);
    QTest::keyClick(w->Edit_PSW_pass1, Qt::Key_Backspace);
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "Enter password.\nRemaining free symbols : 2");
    // Enter moves to the second edit; a different second password sends Enter back to the first.
    QTest::keyClick(w->Edit_PSW_pass1, Qt::Key_Return);
    EXPECT_EQ(Focus(), w->Edit_PSW_pass2);
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "Repeat password.\nRemaining free symbols : 8");
    // "abc" against the first edit's "abcdef": the passwords differ, so Set stays off and Down
    // returns to the first edit.
    QTest::keyClicks(w->Edit_PSW_pass2, "abc");
    EXPECT_FALSE(w->Button_PSW_Set->isEnabled());
    QTest::keyClick(w->Edit_PSW_pass2, Qt::Key_Down);
    EXPECT_EQ(Focus(), w->Edit_PSW_pass1);
    QTest::keyClick(w->Edit_PSW_pass1, Qt::Key_Down);
    // Typing goes on after the "abc" already there, giving "abcdef" in both edits.
    QTest::keyClicks(w->Edit_PSW_pass2, "def");
    EXPECT_TRUE(w->Button_PSW_Set->isEnabled());
    // Matching: on to the name, the phone, the comment; Up goes back.
    QTest::keyClick(w->Edit_PSW_pass2, Qt::Key_Return);
    EXPECT_EQ(Focus(), w->Edit_PSW_Name);
    // 45 = 56 bytes of record - 10 of date - 1 slash after the date.
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "By setting.\nRemaining free symbols : 45");
    QTest::keyClick(w->Edit_PSW_Name, Qt::Key_Down);
    EXPECT_EQ(Focus(), w->Edit_PSW_Phone);
    QTest::keyClick(w->Edit_PSW_Phone, Qt::Key_Return);
    EXPECT_EQ(Focus(), w->Memo_PSW_Comm);
    // Focus is placed by hand to leave the comment; the way back with Up is checked from the phone
    // on.
    w->Edit_PSW_Phone->setFocus();
    QTest::keyClick(w->Edit_PSW_Phone, Qt::Key_Up);
    EXPECT_EQ(Focus(), w->Edit_PSW_Name);
    QTest::keyClick(w->Edit_PSW_Name, Qt::Key_Up);
    EXPECT_EQ(Focus(), w->Edit_PSW_pass2);
    QTest::keyClick(w->Edit_PSW_pass2, Qt::Key_Up);
    EXPECT_EQ(Focus(), w->Edit_PSW_pass1);
}

TEST_F(Device_Password_Window, Owner_Fields_Take_No_Slash_And_Keep_The_Record_In_56_Bytes)
{
    ASSERT_NO_FATAL_FAILURE(Open_Set_Panel());
    Click_Into(w->Edit_PSW_Name);
    // A slash separates the record's fields, so one inside a name would shift the fields after it
    // when the record is read back.
    QTest::keyClicks(w->Edit_PSW_Name, "A/n/n");
    EXPECT_EQ(w->Edit_PSW_Name->text(), "Ann");
    // Name 3: U = 4, R = 42.
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "By setting.\nRemaining free symbols : 42");
    Click_Into(w->Memo_PSW_Comm);
    // The comment's own separators: 42 - 3.
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "Comments.\nRemaining free symbols : 39");
    // The slash is dropped and x takes one of the 39 places, so 38 of the 50 y fit and 12 are
    // refused.
    QTest::keyClicks(w->Memo_PSW_Comm, "x/" + QString(50, QLatin1Char('y')));
    EXPECT_EQ(psw_state().Comment, "x" + std::string(38, 'y'));
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "Comments.\nRemaining free symbols : 0");
    // Name 3 + comment 39 leave R = 0: the empty phone cannot be typed into.
    Click_Into(w->Edit_PSW_Phone);
    EXPECT_TRUE(w->Edit_PSW_Phone->isReadOnly());
    EXPECT_EQ(w->Label_PSW_Cnt->text(), "Phone.\nRemaining free symbols : 0");
    QTest::keyClicks(w->Edit_PSW_Phone, "555");
    EXPECT_EQ(w->Edit_PSW_Phone->text(), "");
    // The record a Set would build is exactly 56 bytes.
    QTest::keyClicks(w->Edit_PSW_pass1, "ab");
    QTest::keyClicks(w->Edit_PSW_pass2, "ab");
    QTest::mouseClick(w->Button_PSW_Set, Qt::LeftButton);
    // With no phone its two slashes are left out and three stand between name and comment: 10 + 1
    // + 3 + 3 + 39 = 56.
    EXPECT_EQ(psw_state().PSW_Owner_Info, "13.12.2025/Ann///x" + std::string(38, 'y'));
    EXPECT_EQ(psw_state().PSW_Owner_Info.size(), 56u);
    // No link runs here, so the request code stays set and can be read; the ok panel does not wait
    // for a controller's answer.
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Set_Password);
    // The ok panel, closed by its timer.
    EXPECT_TRUE(w->Panel_PSW_Ok->isVisible());
    EXPECT_EQ(w->Label_PSW_Ok->text(), "Password establish");
    EXPECT_TRUE(w->Timer_PSW_OK.isActive());
    // The handler is called directly to save waiting out the interval. It has to stop the timer as
    // well as close the window.
    w->Timer_PSW_OKTimer();
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(w->Timer_PSW_OK.isActive());
}

TEST_F(Device_Password_Window, Check_Panel_Shows_The_Record_And_The_Warning)
{
    // The temporary folder remembers no password yet, so this block leads to the check panel and
    // not straight to access.
    Decode_Password_Block(Build_Password_Block("Key1", "01.02.2026/Ann//555///hi"));
    ASSERT_TRUE(w->isVisible());
    ASSERT_TRUE(w->Panel_PSW_Check->isVisible());
    EXPECT_EQ(w->Label_PSW_Input->text(), "Enter password to gain access to configuration management");
    EXPECT_EQ(w->Memo_PSW->toPlainText().split('\n').size(), 4);
    EXPECT_TRUE(w->Memo_PSW->toPlainText().startsWith("            By setting : Ann"));
    // Differs from "Key1" only in case, which is enough to be refused.
    QTest::keyClicks(w->Edit_PSW_Input, "key1");
    QTest::keyClick(w->Edit_PSW_Input, Qt::Key_Return);
    EXPECT_TRUE(w->Panel_PSW_Check->isVisible());
    // The refused text is cleared; otherwise the next attempt would be typed after it as
    // "key1Key1".
    EXPECT_EQ(w->Edit_PSW_Input->text(), "");
    EXPECT_EQ(w->Label_PSW_Input->text(),
              "Invalid password, try once more otherwise it will be blocked can configure the device");
    EXPECT_TRUE(w->Label_PSW_Input->styleSheet().contains("#FF0000"));
    // "Remember" through its label, then the right password.
    QTest::mouseClick(w->Label_PSW_Save, Qt::LeftButton);
    EXPECT_TRUE(w->CheckBox_PSW_Save->isChecked());
    QTest::keyClicks(w->Edit_PSW_Input, "Key1");
    QTest::mouseClick(w->Button_PSW_Check, Qt::LeftButton);
    EXPECT_TRUE(w->Panel_PSW_Ok->isVisible());
    EXPECT_EQ(w->Label_PSW_Ok->text(), "Correct password");
    EXPECT_TRUE(Password_Remembered(dir.Path("Passwords.txt"), "Key1"));
}

// The window stays on top, so its "Are you sure" box must be its own dialog, standing inside it:
// a box of no window opens under it, where the fitter cannot answer. The box is the program's
// own (run modal from the click), answered No by a watcher of its event loop.
TEST_F(Device_Password_Window, Are_You_Sure_Is_A_Dialog_Inside_The_Window)
{
    // Puts the handler back on every way out, including an ASSERT that returns early. It copies
    // the old one on construction, so it must stand before the replacement.
    struct Prompt_Back {
        PSW_Confirm_Prompt saved = PSW_Confirm_Handler();
        ~Prompt_Back() { PSW_Confirm_Handler() = saved; }
    } back;
    PSW_Confirm_Handler() = Run_PSW_Confirm_Box;
    struct Seen {
        QWidget* parent = nullptr;
        QWindow* transient = nullptr;
        QRect frame;
        bool on_top = false;
    };
    // Declared before the watcher, whose callback refers to it, and so destroyed after it.
    std::vector<Seen> seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        // The click on Set or Default does not return while the box is open; this timer fires
        // inside the box's own event loop, and without it the test would hang.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A box not yet on screen may have no window handle or final frame, so it is left for the
        // next tick.
        if (!box || !box->isVisible())
            return;
        // Copied out before No is clicked, as the box may be gone once the click that opened it
        // returns.
        seen.push_back({box->parentWidget(), box->windowHandle()->transientParent(), box->frameGeometry(),
                        box->windowFlags().testFlag(Qt::WindowStaysOnTopHint)});
        box->button(QMessageBox::No)->click();
    });
    watcher.start(1);

    const struct {
        const char* what;
        bool set_panel;
    } rows[] = {{"Set", true}, {"factory settings", false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        seen.clear();
        if (row.set_panel) {
            ASSERT_NO_FATAL_FAILURE(Open_Set_Panel());
            QTest::keyClicks(w->Edit_PSW_pass1, "ab");
            QTest::keyClicks(w->Edit_PSW_pass2, "ab");
            QTest::mouseClick(w->Button_PSW_Set, Qt::LeftButton);
        } else {
            // A password known but access not granted brings up the check panel, where the factory
            // settings button stands.
            psw_state().PSW_Password = "Key1";
            psw_state().PSW_Access_Granted = false;
            w->Show_Without_Not_Show();
            ASSERT_TRUE(w->Panel_PSW_Check->isVisible());
            QTest::mouseClick(w->Button_PSW_Default, Qt::LeftButton);
        }
        // Exactly one box per click: none would mean no question was asked, two that No did not
        // end it.
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].parent, w.get());
        EXPECT_EQ(seen[0].transient, w->windowHandle());
        EXPECT_TRUE(seen[0].on_top);
        // The whole frame, title bar included, must lie within the window's frame.
        EXPECT_TRUE(w->frameGeometry().contains(seen[0].frame))
            << seen[0].frame.x() << "," << seen[0].frame.y() << " " << seen[0].frame.width() << "x" << seen[0].frame.height()
            << " in " << w->frameGeometry().x() << "," << w->frameGeometry().y() << " " << w->frameGeometry().width() << "x"
            << w->frameGeometry().height();
        // Answered No: nothing changed.
        EXPECT_EQ(comm::state().Request_Code, 0);
        // Closed so that the next row opens the window afresh and its panel is chosen from the
        // state again.
        w->close();
    }
}

} // namespace
