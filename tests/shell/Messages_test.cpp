// The status-message list and the message window.
#include "link/Link_Events.h"
#include "link/Link_State.h"
#include "platform/Win_Color.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "program/Served_Windows.h"
#include "windows/shell/TForm_MSG.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "core/Translate.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QWindow>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using shell::OstrelMSG_Class;

// ---------------------------------------------------------------- status list

// The panel as the list drives it: what shows, whether it is visible, whether Timer_Error runs and
// how often it was started afresh.
struct Fake_Panel : shell::Status_Panel_Seam {
    // visible, text and slot record the last calls the list made. Hide clears the text but leaves
    // slot as it was, so a slot means something only while the panel is visible.
    bool visible = false;
    std::string text;
    int slot = 0;
    bool timer = false;
    int timer_starts = 0;

    // The list keeps a plain pointer to this panel. A list that is assigned afresh loses it, so
    // Bind has to be called again after each such assignment.
    void Bind(OstrelMSG_Class& list) { list.Panel = this; }
    void Show(int s, const std::string& t) override
    {
        visible = true;
        slot = s;
        text = t;
    }
    void Hide() override
    {
        visible = false;
        text.clear();
    }
    void Timer_On() override
    {
        // Counts the change from off to on, not the calls. A list that wants a fresh period must
        // call Timer_Off and then Timer_On; Timer_On alone on a running timer adds nothing.
        if (!timer)
            ++timer_starts;
        timer = true;
    }
    void Timer_Off() override { timer = false; }
};

// Copies the first Msg_Count texts in list order. Msg_Count must lie within the array, because the
// end iterator is built from it without a check.
std::vector<std::string> Entries(const OstrelMSG_Class& list)
{
    return {list.Msg_Text.begin(), list.Msg_Text.begin() + list.Msg_Count};
}

// Drives a list of its own against the fake panel, with no window and no real timer. A tick is a
// direct call of Next_Status_Message, so the results do not depend on time.
class Status_List : public ::testing::Test {
protected:
    OstrelMSG_Class list;
    Fake_Panel panel;
    void SetUp() override
    {
        // The shown flag is global and outlives the fixture, so a value left by an earlier test
        // has to be cleared here.
        shell::Status_Shown_Flag() = 0;
        panel.Bind(list);
    }
    // "+A" adds A, "-A" removes A, "!A" shows A as a passing notice, "tick" is Timer_Error's tick,
    // "port" is the link emptying the list when the port opens.
    void Run(const std::vector<std::string>& ops)
    {
        // The operations run in order on the same list. One that matches none of the forms is
        // passed over without an error, so a misspelt operation shows up only through the row's
        // expected results.
        for (const std::string& op : ops) {
            if (op == "tick")
                list.Next_Status_Message();
            else if (op == "port")
                list.Msg_Count = 0;
            else if (op[0] == '+')
                list.Add_Status_Message(shell::Color_MSG_Error_BG, op.substr(1));
            else if (op[0] == '-')
                list.Remove_Status_Message(op.substr(1));
            else if (op[0] == '!')
                list.Show_Status_Message(shell::Color_MSG_Complete_BG, op.substr(1));
        }
    }
};

TEST_F(Status_List, Operation_Sequences)
{
    // The texts expected after a removal follow from a position that stays put while the later
    // entries close up. With A, B, C and A shown, the position is 1; removing A leaves B, C, and
    // the entry after position 1 is C, not B. With B shown the position is 2; removing B leaves A,
    // C, nothing follows position 2, and the turn wraps to A.
    const struct {
        const char* name;
        std::vector<std::string> ops;
        std::vector<std::string> entries;
        const char* shown;  // nullptr: panel hidden
        bool timer;
    } cases[] = {
        {"same text twice keeps one entry", {"+A", "+B", "+A"}, {"A", "B"}, "B", true},
        {"re-added after removal", {"+A", "-A", "+A"}, {"A"}, "A", true},
        {"re-added after the port emptied the list", {"+A", "+B", "port", "tick", "+A"}, {"A"}, "A", true},
        {"removing the shown middle entry wraps to the first", {"+A", "+B", "+C", "tick", "tick", "-B"},
         {"A", "C"}, "A", true},
        {"removing the shown first entry shows the next", {"+A", "+B", "+C", "tick", "-A"}, {"B", "C"}, "C", true},
        {"removing the last entry hides the panel", {"+A", "-A"}, {}, nullptr, false},
        {"a text not listed changes no entry but moves on", {"+A", "+B", "-X"}, {"A", "B"}, "A", true},
        {"notice with an empty list goes with the next tick", {"!ok", "tick"}, {}, nullptr, false},
        {"notice stays until the next turn of the list", {"+A", "+B", "!ok"}, {"A", "B"}, "ok", true},
        {"removal on an empty list stops the timer, notice stays", {"!ok", "-X"}, {}, "ok", false},
        {"a single entry is shown again at each tick", {"+A", "tick", "tick"}, {"A"}, "A", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row starts from a new list, a new panel and a cleared flag, so no row depends on
        // the one before. Bind comes after both assignments because the new list has no panel yet.
        list = OstrelMSG_Class{};
        panel = Fake_Panel{};
        panel.Bind(list);
        shell::Status_Shown_Flag() = 0;
        Run(c.ops);
        EXPECT_EQ(Entries(list), c.entries);
        EXPECT_EQ(panel.visible, c.shown != nullptr);
        // The flag must agree with the panel in every row, also when what shows is a passing
        // notice that is not in the list.
        EXPECT_EQ(shell::Status_Shown_Flag(), c.shown != nullptr ? 1 : 0);
        // A null shown stands for a hidden panel and cannot be compared as a text.
        if (c.shown) {
            EXPECT_EQ(panel.text, c.shown);
        }
        EXPECT_EQ(panel.timer, c.timer);
        // Msg_Current counts from 1 for the shown entry, so it may equal Msg_Count. With an empty
        // list its value is left unchecked.
        if (list.Msg_Count) {
            EXPECT_LE(list.Msg_Current, list.Msg_Count);
        }
    }
}

TEST_F(Status_List, Ticks_Turn_Through_The_Entries_Each_In_Its_Own_Colours)
{
    list.Add_Status_Message(shell::Color_MSG_Error_BG, "engine off");
    list.Add_Status_Message(shell::Color_MSG_Transmit_BG, "transmission");
    list.Add_Status_Message(shell::Color_MSG_Service_BG, "service");
    EXPECT_EQ(panel.text, "service");  // a new entry shows at once
    // Five ticks over three entries: the last one added is showing, so the first tick wraps to the
    // first entry and the fourth wraps again. The slots are written as numbers, so the test pins
    // the values that reach the panel and not just the constants' names.
    const std::pair<const char*, int> turn[] = {
        {"engine off", 55}, {"transmission", 61}, {"service", 63}, {"engine off", 55}, {"transmission", 61}};
    for (const auto& [text, slot] : turn) {
        list.Next_Status_Message();
        EXPECT_EQ(panel.text, text);
        EXPECT_EQ(panel.slot, slot);
    }
    // Every entry gets its full period; a passing notice keeps the running one.
    const int starts = panel.timer_starts;
    // The timer already runs here, so the notice must not switch it off and on again. The tick
    // after it does, which is the one additional start expected below.
    list.Show_Status_Message(shell::Color_MSG_Complete_BG, "saved");
    EXPECT_EQ(panel.timer_starts, starts);
    list.Next_Status_Message();
    EXPECT_EQ(panel.timer_starts, starts + 1);
}

TEST_F(Status_List, Never_Holds_More_Than_Ten_Entries)
{
    // Eleven different texts for a list of ten. The tenth, Error_Blow_Off, must stay last, and the
    // eleventh, Error_Mode_LANOS, is dropped.
    const char* const sources[] = {"Short pulse 1.2 ms",    "Error_Receiv_Data_On", "Error_Transmission",
                                   "ST_Message_Din_Indic",  "ST_Message_Block_Indic", "Error_Engine_off",
                                   "Error_Low_pressure",    "Error_Not_Save_Data",  "Error_Mode_MAZDA",
                                   "Error_Blow_Off",        "Error_Mode_LANOS"};
    for (const char* s : sources)
        list.Add_Status_Message(shell::Color_MSG_Error_BG, s);
    // The lines below read the last entry, which needs a filled list, so a wrong count ends the
    // test here.
    ASSERT_EQ(list.Msg_Count, OstrelMSG_Class::Capacity);
    EXPECT_EQ(Entries(list).back(), "Error_Blow_Off");
    EXPECT_EQ(panel.text, "Error_Blow_Off");  // the dropped text is not shown either
    // Twelve ticks make more than a full turn of ten. From the tenth entry the first tick wraps to
    // the first entry and the twelfth reaches the second, so the position is checked after a wrap
    // on a full list.
    for (int i = 0; i < 12; ++i)
        list.Next_Status_Message();
    EXPECT_LE(list.Msg_Current, list.Msg_Count);

    // Room again: the eleventh condition is listed when it comes again.
    list.Remove_Status_Message("Error_Engine_off");
    // The removal above leaves nine entries, so this text takes the tenth place, at the end of the
    // list.
    list.Add_Status_Message(shell::Color_MSG_Error_BG, "Error_Mode_LANOS");
    EXPECT_EQ(list.Msg_Count, OstrelMSG_Class::Capacity);
    EXPECT_EQ(Entries(list).back(), "Error_Mode_LANOS");

    // A count set past the end by mistake is read as a full list, never past it.
    list.Msg_Count = 200;
    // With the count at 200 the list has to act as if it held ten: the new text finds no room, and
    // the removal of the first entry then leaves nine. Entries is not called here, since it would
    // read up to the false count.
    list.Add_Status_Message(shell::Color_MSG_Error_BG, "new");
    list.Remove_Status_Message("Short pulse 1.2 ms");
    EXPECT_EQ(list.Msg_Count, OstrelMSG_Class::Capacity - 1);
}

TEST(Status_Messages_Global, Calls_Before_The_List_Exists_Do_Nothing)
{
    // The global list is put aside and given back at the end, so tests that run later in the same
    // process find it as it was.
    auto saved = std::move(shell::Status_Messages);
    shell::Status_Messages.reset();
    shell::Status_Shown_Flag() = 0;
    shell::Add_Status_Message(55, "A");
    shell::Remove_Status_Message("A");
    shell::Show_Status_Message(57, "B");
    shell::Next_Status_Message();
    // No list is made on the way and nothing is marked as shown.
    EXPECT_EQ(shell::Status_Messages, nullptr);
    EXPECT_EQ(shell::Status_Shown_Flag(), 0);
    shell::Status_Messages = std::move(saved);
}

// ---------------------------------------------------------------- status panel of the main window

class Status_Panel : public ::testing::Test {
protected:
    // dir must be declared before cwd, whose initializer reads its root. Members are destroyed in
    // reverse order, so cwd is gone before the folder is.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    void SetUp() override
    {
        // The state is reset before the windows are made, so they are built from fresh values and
        // not from what an earlier test left.
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override { shell::Destroy_All_Windows(); }
};

TEST_F(Status_Panel, Shows_Turns_And_Hides_On_The_Main_Window)
{
    // The reference is good until TearDown destroys the windows, which is after the last check of
    // this test.
    shell::TForm_OstrelGAS& w = *test_support::Main_Window();
    shell::Settings().Colors_ON = 1;
    EXPECT_TRUE(w.Panel_ErrorStatus->isHidden());

    shell::Add_Status_Message(shell::Color_MSG_Error_BG, "Engine off");
    shell::Add_Status_Message(shell::Color_MSG_Service_BG, "Service");
    EXPECT_FALSE(w.Panel_ErrorStatus->isHidden());
    EXPECT_TRUE(w.Timer_Error.isActive());
    EXPECT_EQ(w.Label_ErrorStatus->text(), "Service");
    // Win_Color takes the value with red in the lowest byte: 0x0000FF is red and 0xFF0000 is blue.
    // The magenta here reads the same in both orders, so the error colour further down is the one
    // that shows a mix-up.
    EXPECT_EQ(w.Label_ErrorStatus->palette().color(QPalette::Window), platform::Win_Color(0xFF00FF));
    EXPECT_EQ(w.Label_ErrorStatus->palette().color(QPalette::WindowText), platform::Win_Color(0x000000));

    // The timer's handler is called directly, so the test need not wait out the period. Service
    // was showing as the last entry, and the turn wraps to Engine off.
    w.Timer_ErrorTimer();
    EXPECT_EQ(w.Label_ErrorStatus->text(), "Engine off");
    EXPECT_EQ(w.Label_ErrorStatus->palette().color(QPalette::Window), platform::Win_Color(0x0000FF));
    EXPECT_EQ(w.Label_ErrorStatus->palette().color(QPalette::WindowText), platform::Win_Color(0xFFFFFF));

    // Removing the shown entry moves the panel on to the one left; removing that one as well
    // empties the list, which must hide the panel, clear its label, stop the timer and clear the
    // flag.
    shell::Remove_Status_Message("Engine off");
    shell::Remove_Status_Message("Service");
    EXPECT_TRUE(w.Panel_ErrorStatus->isHidden());
    EXPECT_TRUE(w.Label_ErrorStatus->text().isEmpty());
    EXPECT_FALSE(w.Timer_Error.isActive());
    EXPECT_EQ(shell::Status_Shown_Flag(), 0);

    // Opening the port forgets the messages of the controller that was on it.
    shell::Add_Status_Message(shell::Color_MSG_Error_BG, "Engine off");
    // No event loop runs between this signal and the checks, so the panel must be hidden and the
    // timer stopped by the time the emit returns, without waiting for a tick.
    Q_EMIT comm::link_events().Clear_Status_Messages();
    EXPECT_EQ(shell::Status_Messages->Msg_Count, 0);
    EXPECT_TRUE(w.Panel_ErrorStatus->isHidden());
    EXPECT_FALSE(w.Timer_Error.isActive());
}

// ---------------------------------------------------------------- message window

class Message_Window : public ::testing::Test {
protected:
    int loader_opened = 0;
    // Context object for the loader connection. Qt drops the connection when guard is destroyed,
    // so the lambda, which holds this, cannot run after the fixture is gone.
    QObject guard;
    std::unique_ptr<shell::TForm_MSG> form;

    void SetUp() override
    {
        program::Reset_Program_State();
        // The loader asked for, not opened: the program's receiver set aside.
        QObject::disconnect(&shell::shell_events(), &shell::Shell_Events::Loader_Asked, nullptr, nullptr);
        // Must follow the disconnect, which removes every receiver of this signal and would take
        // this one away too.
        QObject::connect(&shell::shell_events(), &shell::Shell_Events::Loader_Asked, &guard, [this] { ++loader_opened; });
        form = std::make_unique<shell::TForm_MSG>();
        // Registers the window under test as the program's message window, the place from which
        // the rest of the program reaches it.
        program::Served().MSG = form.get();
    }
    void TearDown() override
    {
        // The window goes first, so no open message is left to act on a state that has already
        // been cleared.
        form.reset();
        shell::reset_message_state();
    }

    // A request and the show tick after it.
    void Show(int kind, const std::string& text = "", uint32_t color = 255)
    {
        // The request only stores the message; the handler called next is what opens the window.
        // The default colour 255 is 0x0000FF, red in this byte order. If a message is already
        // open, the new one waits and this tick does not show it.
        shell::Show_Message(kind, text, color);
        form->Timer_MSG_runTimer();
    }
    // The label is null while no message is shown. The placeholder turns that into a failed
    // comparison instead of a crash.
    QString Text() const { return form->Label_MSG_Text ? form->Label_MSG_Text->text() : QString("<none>"); }
    std::vector<QPushButton*> Buttons() const
    {
        std::vector<QPushButton*> v;
        // Unused places in MSG_Buttons are null and are skipped. The others keep their order, so
        // for a question Yes comes before No.
        for (QPushButton* b : form->MSG_Buttons)
            if (b)
                v.push_back(b);
        return v;
    }
    QPushButton* Button(const QString& caption) const
    {
        for (QPushButton* b : Buttons())
            if (b->text() == caption)
                return b;
        return nullptr;
    }
    // Runs Timer_MSG's ticks until the window closes (at most n).
    int Tick_Until_Closed(int n)
    {
        // Returns the number of the tick that closed the window, counted from 1, or -1 if it is
        // still open after n. The window must be open at the start, because one already closed
        // would also give 1.
        for (int i = 1; i <= n; ++i) {
            form->Timer_MSGTimer();
            if (!form->isVisible())
                return i;
        }
        return -1;
    }
};

TEST(Message_Layout, Button_Strip_Geometry)
{
    // The button group is centred. Two buttons of 156 with a gap of 5 make 317, and (405 - 317) /
    // 2 = 44; one of 118 gives 287 / 2 = 143, rounded down. Beside a picture of 57 the centring
    // uses the remaining 348: (348 - 101) / 2 = 123, plus 57 is 180.
    const struct {
        int buttons, percent;
        bool countdown;
        int width, left, strip, picture;
    } cases[] = {
        {2, 40, false, 156, 44, 40, 0},   // Yes and No: the pair with its gap is 317 wide
        {1, 30, false, 118, 143, 40, 0},  // OK alone
        {1, 30, true, 101, 180, 61, 57},  // OK beside the turning wheel
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttons << " x " << c.percent << "% countdown " << c.countdown);
        // 405 is the fixed width of the message window, so these positions are the ones the real
        // buttons must have.
        const shell::Button_Strip s = shell::Layout_Button_Strip(405, c.buttons, c.percent, c.countdown);
        EXPECT_EQ(s.Button_Width, c.width);
        EXPECT_EQ(s.Button_Left, c.left);
        EXPECT_EQ(s.Strip_Height, c.strip);
        EXPECT_EQ(s.Picture_Side, c.picture);
    }
}

TEST_F(Message_Window, Each_Kind_Shows_Its_Text_Buttons_And_Colour)
{
    // Kind 3 builds its text from this file name and takes nothing from the request.
    shell::state().Temperature_File_Name = "Drovan.dat";
    const std::string save_cfg = shell::English_Text("Loader_Save_CFG");
    // What the given text means depends on the kind: 4 and 11 show it as it is, 7 looks it up as a
    // key, and 9 puts it at the end of its sentence as the version. An empty text for 4 or 7 still
    // opens a window with an OK button.
    const struct {
        int kind;
        const char* given;
        std::string text;
        std::vector<QString> buttons;
        std::vector<int> lefts;
        bool countdown;
    } cases[] = {
        {3, "", "Drovan.dat file not found Temperature ERROR", {"OK"}, {143}, false},
        {4, "Port busy", "Port busy", {"OK"}, {143}, false},
        {4, "", "", {"OK"}, {143}, false},
        {5, "", "Too big oscilloscope file. Record is stoped", {"OK"}, {143}, false},
        {6, "", save_cfg + " \"Temp.cfg\"", {"OK"}, {180}, true},
        {7, "Error_ID", shell::English_Text("Error_ID"), {"OK"}, {143}, false},
        {7, "", "", {"OK"}, {143}, false},
        {8, "", "Recommended to change the firmware (software in the ECU)", {"OK"}, {143}, false},
        {9, "4.12", "Recommended to change the firmware (software in the unit) to the newer 4.12",
         {"Yes", "No"}, {44, 205}, false},
        {10, "", "To work with this device you need to install a new version of the program", {"OK"}, {143}, false},
        {11, "Saved", "Saved", {"OK"}, {180}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " \"" << c.given << "\"");
        Show(c.kind, c.given, 0xFF0000);
        ASSERT_TRUE(form->isVisible());
        EXPECT_FALSE(form->isModal());
        EXPECT_EQ(form->windowTitle(), "Message");
        EXPECT_EQ(Text().toStdString(), c.text);
        EXPECT_EQ(form->Label_MSG_Text->palette().color(QPalette::WindowText), platform::Win_Color(0xFF0000));
        const auto buttons = Buttons();
        // The loop below uses the same index for the expected captions and positions, so a
        // different number of buttons has to end the test here.
        ASSERT_EQ(buttons.size(), c.buttons.size());
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->text(), c.buttons[i]);
            // For Yes and No the second position is 44 + 156 + 5 = 205, the first button's left
            // edge plus its width and the gap.
            EXPECT_EQ(buttons[i]->x(), c.lefts[i]);
            EXPECT_EQ(buttons[i]->cursor().shape(), Qt::PointingHandCursor);
        }
        EXPECT_EQ(form->Label_MSG_Countdown != nullptr, c.countdown);
        EXPECT_EQ(form->Image_MSG->isVisibleTo(form.get()), c.countdown);
        EXPECT_EQ(form->Panel_MSG_Btn->height(), c.countdown ? 61 : 40);
        EXPECT_EQ(form->Panel_MSG_Btn->y(), form->Panel_MSG_Txt->height());
        if (c.countdown) {
            // The seconds are added by the first countdown tick; until then the label holds the
            // bare sentence.
            EXPECT_EQ(form->Label_MSG_Countdown->text(), "The window will close after");
            EXPECT_EQ(form->Label_MSG_Countdown->palette().color(QPalette::WindowText), platform::Win_Color(0xFFF75B));
        }
        form->close();
        EXPECT_FALSE(form->isVisible());
        // Closing must leave the label and button pointers null, so that the next message builds
        // its own and nothing refers to widgets of the last one.
        EXPECT_EQ(form->Label_MSG_Text, nullptr);
        EXPECT_EQ(Buttons().size(), 0u);
    }
}

// The window has its system menu (the close box) only, and a long text wraps inside the text
// area, 5 pixels clear of its edges, in a smaller size when 16 points would not fit.
TEST_F(Message_Window, System_Menu_Only_And_Long_Texts_Stay_Inside_The_Margins)
{
    const Qt::WindowFlags flags = form->windowFlags();
    // Given exactly, so neither the toolkit nor the window manager adds buttons.
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes keep the user from resizing the window, on which the fixed
    // layout depends.
    EXPECT_EQ(form->minimumSize(), QSize(405, 205));
    EXPECT_EQ(form->maximumSize(), QSize(405, 205));

    std::string lines;
    for (int i = 1; i <= 14; ++i)
        lines += "Line " + std::to_string(i) + "\n";
    // The word of 90 letters has no space to break at, so it must be broken inside the word, and
    // it still fits at the full size. The prose and the fourteen lines do not fit and must shrink.
    const struct {
        const char* what;
        std::string text;
        bool smaller;
    } cases[] = {
        {"short", "Port busy", false},
        {"prose", "The controller did not answer while the configuration was written, so it may hold a mix of "
                  "the old and the new values. Check the cable and the ignition, then transmit the whole "
                  "configuration again before the car is driven.",
         true},
        {"one long word", std::string(90, 'W'), false},
        {"many lines", lines, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Show(4, c.text, 0x0000FF);
        ASSERT_TRUE(form->isVisible());
        EXPECT_EQ(form->Label_MSG_Text->font().pointSize() < 16, c.smaller);
        // Where the red text landed, read from the drawn window.
        const QImage image = form->grab().toImage();
        // The panel's rectangle is compared directly with pixel positions in the grabbed image,
        // which fits a device pixel ratio of 1.
        const QRect area = form->Panel_MSG_Txt->geometry();
        // Starts as a null rectangle; the first matching pixel replaces it and each further one
        // widens it to the bounding box of the text.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // The limits let in the darker part of the smoothed letter edges: pure red (255,
                // 0, 0) counts, while an even mix with white, about (255, 128, 128), does not.
                if (p.red() > 150 && p.green() < 110 && p.blue() < 110)
                    ink |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_TRUE(area.adjusted(5, 5, -5, -5).contains(ink)) << "ink " << ink.x() << "," << ink.y() << " "
                                                                << ink.width() << "x" << ink.height();
        // Forty characters part the three long texts from "Port busy", which has nine and stays on
        // one line.
        if (c.text.size() > 40) {
            // Wrapped onto several lines across the area.
            EXPECT_GT(ink.height(), area.height() / 3);
            // The numbered lines are short and end at their own line breaks, so they need not
            // reach across the area and are left out of the width check.
            if (c.text.find('\n') == std::string::npos) {
                EXPECT_GT(ink.width(), area.width() / 2);
            }
        }
        form->close();
    }
}

TEST_F(Message_Window, Requests_Before_The_Tick_Leave_Only_The_Last)
{
    // There is a single place for a waiting request, so the second one replaces text, colour and
    // kind of the first. The countdown label checked below proves that the kind was replaced as
    // well.
    shell::Show_Message(shell::Kind_Text, "first", 255);
    shell::Show_Message(shell::Kind_Timed_Text, "second", 0xFF0000);
    EXPECT_FALSE(form->isVisible());  // nothing shows before the tick
    ASSERT_TRUE(form->Timer_MSG_run.isActive());
    form->Timer_MSG_runTimer();
    EXPECT_EQ(Text(), "second");
    EXPECT_NE(form->Label_MSG_Countdown, nullptr);
    EXPECT_FALSE(form->Timer_MSG_run.isActive());
    // Once: a further tick has nothing left to show.
    QLabel* label = form->Label_MSG_Text;
    form->Timer_MSG_runTimer();
    // The same label object shows that the tick did not build the message again.
    EXPECT_EQ(form->Label_MSG_Text, label);
    form->close();
    form->Timer_MSG_runTimer();
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Message_Window, A_Later_Request_Does_Not_Put_Off_The_Tick)
{
    // A long tick, so that the first request's tick is still counting when the second comes.
    form->Timer_MSG_run.setInterval(60000);
    shell::Show_Message(shell::Kind_Text, "first", 255);
    ASSERT_TRUE(form->Timer_MSG_run.isActive());
    // Waits until at least 100 of the 60000 milliseconds have gone. Had the second request
    // restarted the timer, the remaining time would be back near 60000 and above the limit checked
    // below.
    ASSERT_TRUE(test_support::Wait_Until([&] { return form->Timer_MSG_run.remainingTime() <= 59900; }, 5000));
    shell::Show_Message(shell::Kind_Text, "second", 255);
    ASSERT_TRUE(form->Timer_MSG_run.isActive());
    EXPECT_LE(form->Timer_MSG_run.remainingTime(), 59900) << "the second request started the tick afresh";
    EXPECT_FALSE(form->isVisible());
    // Called by hand, so the test does not wait out the minute.
    form->Timer_MSG_runTimer();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(Text(), "second");
}

TEST_F(Message_Window, Shows_Only_From_Its_Own_Tick_And_Never_Modal)
{
    // A link timer reporting a failure: the request returns at once and no window opens inside it.
    bool inside_checked = false;
    QTimer link_timer;
    link_timer.setSingleShot(true);
    QObject::connect(&link_timer, &QTimer::timeout, [&] {
        shell::Show_Message(shell::Kind_Version_Error, "", 255);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        inside_checked = true;
    });
    link_timer.start(0);
    // The wait runs the event loop, so here the window's own timer opens the message without any
    // call from the test.
    ASSERT_TRUE(test_support::Wait_Until([&] { return form->isVisible(); }, 2000));
    // Without this flag the checks inside the lambda could be missed and the test would still
    // pass.
    EXPECT_TRUE(inside_checked);
    EXPECT_FALSE(form->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Text().toStdString(), shell::English_Text("Error_Version"));
}

TEST_F(Message_Window, Countdown_Closes_After_Thirty_Ticks)
{
    Show(shell::Kind_Timed_Text, "Done");
    // Thirty ticks of a tenth of a second make three seconds, and the first tick leaves 2.9.
    EXPECT_EQ(form->Ticks_Left(), 30);
    EXPECT_TRUE(form->Timer_MSG.isActive());
    form->Timer_MSGTimer();
    EXPECT_EQ(form->Label_MSG_Countdown->text(), "The window will close after 2.9 sec");
    // With the tick above this makes thirty. The label then reads 0.0 but the window stays open;
    // it is the thirty-first tick that closes it.
    for (int i = 2; i <= 30; ++i)
        form->Timer_MSGTimer();
    EXPECT_EQ(form->Label_MSG_Countdown->text(), "The window will close after 0.0 sec");
    EXPECT_TRUE(form->isVisible());
    form->Timer_MSGTimer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer_MSG.isActive());
}

TEST_F(Message_Window, After_A_Button_Click_Later_Countdowns_Tick_In_Two_Tenths)
{
    Show(shell::Kind_Text, "Read this");
    Button("OK")->click();
    EXPECT_TRUE(form->isVisible());  // closes at the next tick, not inside the click
    // The click lengthens the tick from a tenth to two tenths of a second, and the form keeps that
    // interval for later messages.
    EXPECT_EQ(form->Timer_MSG.interval(), 200);
    EXPECT_EQ(Tick_Until_Closed(1), 1);

    Show(shell::Kind_Loader_Save_CFG);
    // Fifteen ticks of 0.2 seconds again make three seconds. One is run by hand and leaves 2.8,
    // fourteen more bring it to 0.0, and one further tick closes the window, hence fifteen from
    // Tick_Until_Closed.
    EXPECT_EQ(form->Ticks_Left(), 15);
    form->Timer_MSGTimer();
    EXPECT_EQ(form->Label_MSG_Countdown->text(), "The window will close after 2.8 sec");
    EXPECT_EQ(Tick_Until_Closed(20), 15);
}

TEST_F(Message_Window, Closing_Acts_On_The_Shown_Kind)
{
    // The version error ends the program however it is closed and whether linked or not. The
    // loader needs both a link and a button that agrees: Yes for new firmware, OK for firmware
    // that is too old. The close box and No never ask for it.
    const struct {
        const char* name;
        int kind;
        const char* button;  // nullptr: the close box
        bool linked;
        bool closes_program;
        int loader;
    } cases[] = {
        {"version error by OK", shell::Kind_Version_Error, "OK", false, true, 0},
        {"version error by close box", shell::Kind_Version_Error, nullptr, true, true, 0},
        {"plain text by OK", shell::Kind_Text, "OK", true, false, 0},
        {"new firmware, Yes, linked", shell::Kind_New_HEX_Version, "Yes", true, false, 1},
        {"new firmware, Yes, not linked", shell::Kind_New_HEX_Version, "Yes", false, false, 0},
        {"new firmware, No, linked", shell::Kind_New_HEX_Version, "No", true, false, 0},
        {"new firmware, close box, linked", shell::Kind_New_HEX_Version, nullptr, true, false, 0},
        {"firmware too old, OK, linked", shell::Kind_HEX_Version_Error, "OK", true, false, 1},
        {"firmware too old, OK, not linked", shell::Kind_HEX_Version_Error, "OK", false, false, 0},
        {"timed text by OK, linked", shell::Kind_Timed_Text, "OK", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The flag, the link and the counter carry over between rows, so each is set before the
        // message is shown.
        comm::state().Close_After_Reply_Flag = 0;
        shell::state().Link_Up = c.linked;
        loader_opened = 0;
        Show(c.kind, "4.12");
        ASSERT_TRUE(form->isVisible());
        if (c.button) {
            QPushButton* b = Button(c.button);
            ASSERT_NE(b, nullptr);
            b->click();
            // A button click leaves the closing to the next Timer_MSG tick, also for kinds without
            // a countdown, while the close box closes at once.
            EXPECT_EQ(Tick_Until_Closed(1), 1);
        } else {
            form->close();
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(comm::state().Close_After_Reply_Flag, c.closes_program ? 1 : 0);
        EXPECT_EQ(loader_opened, c.loader);
        // Kind 0 means that no message is shown, so the next request is not held back.
        EXPECT_EQ(shell::message_state().Shown.Kind, 0);
    }
}

TEST_F(Message_Window, A_Request_While_Shown_Waits_For_The_Close)
{
    shell::state().Link_Up = true;
    Show(shell::Kind_Text, "Port busy");
    // The controller turns out too new for the program while the notice is still open.
    shell::Show_Message(shell::Kind_Version_Error, "", 255);
    // The tick must leave the open message alone and keep the waiting one.
    form->Timer_MSG_runTimer();
    EXPECT_EQ(Text(), "Port busy");
    // Closing the notice neither ends the program nor loses the waiting message.
    Button("OK")->click();
    EXPECT_EQ(Tick_Until_Closed(1), 1);
    // Closing acts on the kind that was shown, the plain text. Going by the waiting version error
    // instead would end the program before the user had read it.
    EXPECT_EQ(comm::state().Close_After_Reply_Flag, 0);
    // Closing starts the show tick again; without that the waiting message would stay unseen until
    // some later request.
    ASSERT_TRUE(form->Timer_MSG_run.isActive());
    form->Timer_MSG_runTimer();
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(Text().toStdString(), shell::English_Text("Error_Version"));
    Button("OK")->click();
    EXPECT_EQ(Tick_Until_Closed(1), 1);
    EXPECT_EQ(comm::state().Close_After_Reply_Flag, 1);

    // Likewise a firmware offer's Yes opens the loader only for the offer the user sees.
    Show(shell::Kind_New_HEX_Version, "4.12");
    shell::Show_Message(shell::Kind_Text, "Saved", 0xFF0000);
    form->Timer_MSG_runTimer();
    Button("Yes")->click();
    // No Timer_MSG tick has run since the click, so the loader must be asked for inside the click
    // itself, before the window closes.
    EXPECT_EQ(loader_opened, 1);
}

// A message stands above the window the fitter works in: it is a dialog of the active window (the
// wizard here), not of the main window behind it, and one that waits for a button takes the
// focus. With no window active it belongs to the main window.
TEST_F(Message_Window, Stands_Above_The_Window_The_Fitter_Works_In)
{
    QWidget main;
    main.setGeometry(0, 0, 600, 400);
    main.show();
    // The window to fall back on when no window of the program is active.
    form->Owner_Window = &main;
    QDialog wizard;
    wizard.setGeometry(50, 50, 300, 200);
    const struct {
        const char* what;
        int kind;
        QWidget* active;
    } rows[] = {
        {"OK over the wizard", shell::Kind_Text, &wizard},
        {"Yes/No over the wizard", shell::Kind_New_HEX_Version, &wizard},
        {"timed over the wizard", shell::Kind_Timed_Text, &wizard},
        {"OK with the main window active", shell::Kind_Text, &main},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The wizard is hidden for the last row, so that the main window can become the active
        // one.
        wizard.setVisible(row.active == &wizard);
        row.active->activateWindow();
        // The owner is picked when the message opens, so the row's window must really be active
        // before the request is made.
        ASSERT_TRUE(QTest::qWaitForWindowActive(row.active));
        Show(row.kind, "Check the wiring");
        ASSERT_TRUE(form->isVisible());
        // The owner is compared on the native window handles, since it is that relation that tells
        // the window manager to keep the message above its owner.
        EXPECT_EQ(form->windowHandle()->transientParent(), row.active->windowHandle());
        if (row.kind != shell::Kind_Timed_Text) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        }
        // The message has to be closed before the next row, whose request would otherwise wait
        // behind it.
        form->close();
    }
}

TEST_F(Message_Window, A_Request_Before_The_Window_Exists_Shows_Once_It_Does)
{
    form.reset();
    // The request is kept in the shared message state and not in a window, so it can wait until
    // one is made.
    shell::Show_Message(shell::Kind_Text, "Early", 255);
    form = std::make_unique<shell::TForm_MSG>();
    program::Served().MSG = form.get();
    // The new window must find the waiting request by itself and start its show tick, as no
    // further request comes to start it.
    EXPECT_TRUE(form->Timer_MSG_run.isActive());
    form->Timer_MSG_runTimer();
    EXPECT_EQ(Text(), "Early");
}

} // namespace
