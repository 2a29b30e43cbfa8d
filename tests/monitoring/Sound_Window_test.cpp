// The sound settings window offscreen, driven through its controls: the event list and its ticks,
// the file box and Browse, Play and Stop, Default, sounds on and off, the parameter editor by event,
// the queue line, its captions; and the Settings page's button that opens it.
#include "core/File_Chooser.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "platform/Wave_Player.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/TForm_Sound.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

// The user's mouse and keys, delivered as the window system would.
void Mouse(QWidget* w, QEvent::Type type, QPoint at)
{
    // The point is in the widget's own coordinates and is mapped to the screen for the global
    // position. The held-buttons argument describes the state after the event, so a release passes
    // NoButton while a press still carries the left button.
    QMouseEvent e(type, at, w->mapToGlobal(at), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    // sendEvent runs the handlers before it returns and does not take ownership, so the event can
    // live on the stack and the caller can check results on the next line.
    QCoreApplication::sendEvent(w, &e);
}
// Sends a full stroke, press then release: a press alone would leave the widget believing that the
// key is still held, which matters for a spin box that repeats its steps while an arrow is down.
void Key(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &release);
}

// Builds the real window over a temporary Sound folder, a filled event table and a recording
// player. The tests act through the controls and then compare what the window shows with what the
// table, the settings and the player received, so a control that only changes its own look fails.
class Sound_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    platform::Recording_Wave_Player player;
    // A pointer, so that SetUp can create the window after the files and the table exist, and
    // TearDown can destroy it before the player and the program state go.
    std::unique_ptr<TForm_Sound> window;
    // The chooser handler is global. Its value is kept here so that a test may replace it and
    // TearDown can put it back.
    shell::File_Chooser saved_chooser;

    void SetUp() override
    {
        // Comes first, because resetting later would wipe the folders, the settings and the table
        // entries set below.
        program::Reset_Program_State();
        shell::State& s = shell::state();
        s.Start_Folder = dir.Root();
        s.Language_Folder = dir.Path("Language");
        shell::Settings().Language = "English";
        platform::Set_Wave_Player(&player);
        saved_chooser = shell::File_Chooser_Handler();
        // The Sound folder: three wave files (one in capitals), a text file and a folder that
        // only looks like a wave file.
        dir.Write("Sound/Welcome.wav", "RIFF");
        dir.Write("Sound/low_diffpress.wav", "RIFF");
        dir.Write("Sound/BEEP.WAV", "RIFF");
        dir.Write("Sound/Readme.txt", "text");
        // Writing a file inside it is what creates the directory Folder.wav. It must not turn up
        // among the entries of the file box.
        dir.Write("Sound/Folder.wav/inside.txt", "x");
        dir.Write("Elsewhere/Horn.wav", "RIFF");
        auto& t = Sound_Event_Table();
        // Only the path is set here, while the entries below give path, parameter and latch in
        // that order. Events 8, 12 and 14 start latched, so the tests can see which actions clear
        // a latch and which leave it.
        t[0].Path = dir.Path("Sound/Welcome.wav");
        t[8] = {dir.Path("Sound/low_diffpress.wav"), 70, 1};
        // This file is never written: the event has a path and so counts as switched on, but there
        // is nothing to play.
        t[9] = {dir.Path("Sound/Missing.wav"), 200, 0};
        t[10] = {dir.Path("Elsewhere/Horn.wav"), 400, 0};
        t[11] = {dir.Path("Sound/BEEP.WAV"), -55, 0};
        t[12] = {dir.Path("Sound/Welcome.wav"), 0, 1};
        t[14] = {dir.Path("Sound/Welcome.wav"), 10, 1};
        t[15] = {dir.Path("Sound/Welcome.wav"), 10, 0};
        configuration::Configuration_Class& c = configuration::state().Configuration;
        // These values set the lower limits of the parameter editor, which works in units ten
        // times finer: 5 gives 50 for event 8, 12 gives 120 for event 9, and 20 gives 200 for
        // event 10.
        c.GP_Pressure = 5;
        c.PG_Pressure = 12;
        c.GP_TempVap = 20;
        shell::Settings().Sound_ON = 1;
        // Created last, so that the folder, the table, the limits and the sound switch are all in
        // place when the window first reads them.
        window = std::make_unique<TForm_Sound>();
        window->show();
    }
    void TearDown() override
    {
        // The window goes first, while the player and the state it works with are still there.
        window.reset();
        shell::File_Chooser_Handler() = saved_chooser;
        platform::Set_Wave_Player(nullptr);
        program::Reset_Program_State();
    }

    QListWidget* List() const { return window->CheckListBox_Sound; }
    bool Ticked(int n) const { return List()->item(n)->checkState() == Qt::Checked; }
    std::string Box() const { return window->ComboBox_Sound->currentText().toStdString(); }
    std::vector<std::string> Box_Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; i < window->ComboBox_Sound->count(); ++i)
            entries.push_back(window->ComboBox_Sound->itemText(i).toStdString());
        return entries;
    }
    // A press on the event's caption, as the user chooses it.
    void Press(int n)
    {
        QListWidgetItem* item = List()->item(n);
        List()->scrollToItem(item);
        // visualItemRect answers in viewport coordinates, which is why the events go to the
        // viewport and not to the list itself. The item has to be scrolled into view beforehand,
        // or its rectangle could lie outside the visible part. The centre falls on the caption,
        // away from the tick box, so a press chooses the event without toggling it.
        const QPoint at = List()->visualItemRect(item).center();
        Mouse(List()->viewport(), QEvent::MouseButtonPress, at);
        Mouse(List()->viewport(), QEvent::MouseButtonRelease, at);
    }
    // The space bar on the chosen event toggles its box, as a click on the box does.
    void Toggle_Chosen() { Key(List(), Qt::Key_Space); }
    // Works like a user's choice only when the entry differs from the current one, since
    // setCurrentIndex signals nothing for an unchanged index. The text must match in full, case
    // included. A failed ASSERT leaves only this helper, and the calling test carries on.
    void Choose_In_Box(const std::string& text)
    {
        const int i = window->ComboBox_Sound->findText(QString::fromStdString(text));
        ASSERT_GE(i, 0) << text;
        window->ComboBox_Sound->setCurrentIndex(i);
    }
    // click() does nothing on a disabled button, so a test that relies on its effect also relies
    // on the button being enabled.
    static void Click(QAbstractButton* b) { b->click(); }
};

TEST_F(Sound_Window, Opening_Lists_Events_Files_And_Leaves_Nothing_Chosen)
{
    // Opening the window leaves the latches alone.
    EXPECT_EQ(Sound_Event_Table()[8].Latch, 1);
    EXPECT_EQ(Sound_Event_Table()[14].Latch, 1);
    EXPECT_EQ(window->windowTitle().toStdString(), "Sound setting");
    // An ASSERT, because the lines below dereference items by number and item() returns null past
    // the end.
    ASSERT_EQ(List()->count(), 23);
    EXPECT_EQ(List()->item(0)->text().toStdString(), "Welcome");
    EXPECT_EQ(List()->item(13)->text().toStdString(), "Short pulses of petrol (extra injection)");
    EXPECT_EQ(List()->item(22)->text().toStdString(), "Blow off the gas in the Cut-Off at high diff. pressures");
    for (int n = 0; n < 23; ++n)
        EXPECT_EQ(Ticked(n), !Sound_Event_Table()[size_t(n)].Path.empty()) << n;
    // The no-sound choice, the folder's wave files by name whatever the case, then event files
    // whose names are not among them, once each.
    EXPECT_EQ(Box_Entries(), (std::vector<std::string>{"(no sound)", "BEEP.WAV", "low_diffpress.wav", "Welcome.wav",
                                                       dir.Path("Sound/Missing.wav"), dir.Path("Elsewhere/Horn.wav")}));
    EXPECT_EQ(window->CheckBox_Sound->isChecked(), true);
    EXPECT_EQ(window->Selected_Event(), -1);
    EXPECT_FALSE(window->Button_Browse->isEnabled());
    EXPECT_FALSE(window->Button_Sound_Play->isEnabled());
    EXPECT_FALSE(window->Button_Sound_Stop->isEnabled());
    // isHidden asks whether the panel itself was hidden, whatever its parents' state, so the
    // answer doesn't depend on the window being on screen.
    EXPECT_TRUE(window->Panel_AddParam->isHidden());
    const struct {
        QWidget* control;
        const char* text;
    } captions[] = {{window->Label_Sound_Events, "Events"}, {window->Label_Sound_Sound, "Sound"},
                    {window->Label_Sound_ON, "Sound on"},   {window->Button_Sound_Play, "Play"},
                    {window->Button_Sound_Stop, "Stop"},    {window->Button_Browse, "Browse"},
                    {window->Button_Default, "Default"}};
    for (const auto& c : captions) {
        // The table mixes labels and push buttons. The cast gives null for a button, and the text
        // is then read through the button type, so a row with a control of a third kind would
        // dereference null.
        const auto* label = qobject_cast<QLabel*>(c.control);
        const QString text = label ? label->text() : qobject_cast<QPushButton*>(c.control)->text();
        EXPECT_EQ(text.toStdString(), c.text) << c.control->objectName().toStdString();
    }
}

TEST_F(Sound_Window, Choosing_An_Event_Shows_Its_File_And_Its_Parameter)
{
    // One row per event to press: the text in the file box, whether Play and Stop are enabled, and
    // whether the parameter editor shows. The label, the limits and the shown text count only when
    // the editor is expected, as the loop skips them otherwise.
    const struct {
        int event;
        std::string box;
        bool playable;
        bool editor;
        const char* label;
        int min, max, step;
        const char* shown;
    } rows[] = {
        // In the Sound folder: by name.
        {0, "Welcome.wav", true, false, "", 0, 0, 0, ""},
        // Limits: the switch-over pressure 5 (x 10) to 2.00 bar, in hundredths.
        {8, "low_diffpress.wav", true, true, "If the differential pressure is less than (bar)", 50, 200, 1, "0.70"},
        // A file that is not there: named, but nothing to play.
        {9, "Missing.wav", false, true, "If the differential pressure is large than (bar)", 120, 400, 1, "2.00"},
        // Outside the Sound folder: the full path.
        {10, dir.Path("Elsewhere/Horn.wav"), true, true, "If the temperature of vaporizer is less than (\u00b0C)",
         200, 1000, 5, "40.00"},
        {11, "BEEP.WAV", true, true, "If the gas temperature is less than (\u00b0C)", -400, 1000, 5, "-5.50"},
        {15, "Welcome.wav", true, true,
         "Time of stable values of the lambda sensor, the rich/lean gas mixture (sec)", 1, 100, 1, "10"},
        {7, "(no sound)", false, false, "", 0, 0, 0, ""},
    };
    // The rows share one window, so each also checks that nothing is left from the row before: the
    // last one, event 7, must hide the editor that event 15 had opened.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.event);
        Press(r.event);
        EXPECT_EQ(window->Selected_Event(), r.event);
        EXPECT_EQ(Box(), r.box);
        EXPECT_TRUE(window->Button_Browse->isEnabled());
        EXPECT_EQ(window->Button_Sound_Play->isEnabled(), r.playable);
        EXPECT_EQ(window->Button_Sound_Stop->isEnabled(), r.playable);
        EXPECT_EQ(!window->Panel_AddParam->isHidden(), r.editor);
        if (!r.editor)
            continue;
        EXPECT_EQ(window->Label_AddParam->text().toStdString(), r.label);
        EXPECT_EQ(window->UpDown_AddParam->minimum(), r.min);
        EXPECT_EQ(window->UpDown_AddParam->maximum(), r.max);
        EXPECT_EQ(window->UpDown_AddParam->singleStep(), r.step);
        // The stored integer is scaled by the kind of event: 70 hundredths of a bar reads 0.70,
        // -55 tenths of a degree reads -5.50, and a time of 10 seconds stays 10.
        EXPECT_EQ(window->UpDown_AddParam->text().toStdString(), r.shown);
    }
    // The arrow keys choose the next event up or down.
    Press(8);
    Key(List(), Qt::Key_Down);
    EXPECT_EQ(window->Selected_Event(), 9);
    EXPECT_EQ(Box(), "Missing.wav");
    // The selection is at 9 here, so two steps up pass 8 and end at 7, an event without a file or
    // a parameter.
    Key(List(), Qt::Key_Up);
    Key(List(), Qt::Key_Up);
    EXPECT_EQ(window->Selected_Event(), 7);
    EXPECT_EQ(Box(), "(no sound)");
    EXPECT_TRUE(window->Panel_AddParam->isHidden());
    // Choosing an event changes nothing in the table.
    EXPECT_EQ(Sound_Event_Table()[9].Path, dir.Path("Sound/Missing.wav"));
    EXPECT_EQ(Sound_Event_Table()[11].Param, -55);
}

TEST_F(Sound_Window, Ticks_Switch_Events_Off_But_Never_On)
{
    // A ticked box unticks itself: an event is switched on only by choosing its file.
    Press(7);
    // Space acts on the current item, so the event has to be pressed first. The box is ticked for
    // a moment and the window takes the tick back, because event 7 has no file.
    Toggle_Chosen();
    EXPECT_FALSE(Ticked(7));
    EXPECT_EQ(Sound_Event_Table()[7].Path, "");
    EXPECT_EQ(Box(), "(no sound)");

    // Unticking clears the file and the latch, and the box offers no sound.
    Press(12);
    EXPECT_TRUE(window->Button_Sound_Play->isEnabled());
    Toggle_Chosen();
    EXPECT_FALSE(Ticked(12));
    EXPECT_EQ(Sound_Event_Table()[12].Path, "");
    EXPECT_EQ(Sound_Event_Table()[12].Latch, 0);
    EXPECT_EQ(Box(), "(no sound)");
    EXPECT_FALSE(window->Button_Sound_Play->isEnabled());
    EXPECT_FALSE(window->Button_Sound_Stop->isEnabled());
    // The others keep theirs.
    EXPECT_EQ(Sound_Event_Table()[14].Latch, 1);
    EXPECT_EQ(Sound_Event_Table()[8].Path, dir.Path("Sound/low_diffpress.wav"));
}

TEST_F(Sound_Window, The_File_Box_Sets_The_Chosen_Events_File)
{
    // Nothing chosen: only Play and Stop follow the box.
    Choose_In_Box("BEEP.WAV");
    // The box can be used with no event chosen. Play then follows the file shown, and the table
    // must stay as it was, checked here on event 7, which has no file.
    EXPECT_TRUE(window->Button_Sound_Play->isEnabled());
    EXPECT_EQ(Sound_Event_Table()[7].Path, "");

    // A name of the folder becomes its full path and ticks the event.
    Press(7);
    // Pressing event 7 has just set the box back to the no-sound entry, so picking BEEP.WAV again
    // is a real change of index and reaches the window.
    Choose_In_Box("BEEP.WAV");
    EXPECT_EQ(Sound_Event_Table()[7].Path, dir.Path("Sound/BEEP.WAV"));
    EXPECT_TRUE(Ticked(7));
    EXPECT_TRUE(window->Button_Sound_Play->isEnabled());

    // A full path of a file that is not there switches the event off.
    Choose_In_Box(dir.Path("Sound/Missing.wav"));
    // Choosing a missing file in the box clears the path, whereas merely pressing an event that
    // already names one, as event 9 does, leaves its path alone.
    EXPECT_EQ(Sound_Event_Table()[7].Path, "");
    EXPECT_FALSE(Ticked(7));
    EXPECT_FALSE(window->Button_Sound_Play->isEnabled());

    // The no-sound choice clears the file.
    Press(10);
    Choose_In_Box("(no sound)");
    EXPECT_EQ(Sound_Event_Table()[10].Path, "");
    EXPECT_FALSE(Ticked(10));
}

TEST_F(Sound_Window, Browse_Chooses_A_Wave_File_In_The_Sound_Folder)
{
    std::vector<shell::File_Choice> asked;
    std::string answer = dir.Path("Elsewhere/Horn.wav");
    // Stands in for the file dialog: it records each request and returns the current answer. It
    // refers to locals of this test, so it must not be called after the body ends; TearDown puts
    // the saved handler back.
    shell::File_Chooser_Handler() = [&](const shell::File_Choice& c) {
        asked.push_back(c);
        return answer;
    };
    Press(13);
    Click(window->Button_Browse);
    // An ASSERT, since asked[0] is read next and would not exist if Browse had opened no chooser.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].Save);
    EXPECT_EQ(asked[0].Folder, dir.Path("Sound"));
    EXPECT_EQ(asked[0].Filter, "sound files (*.wav)");
    EXPECT_EQ(Box(), dir.Path("Elsewhere/Horn.wav"));
    EXPECT_EQ(Sound_Event_Table()[13].Path, dir.Path("Elsewhere/Horn.wav"));
    EXPECT_TRUE(Ticked(13));
    EXPECT_TRUE(window->Button_Sound_Play->isEnabled());

    // Cancelled: nothing changes.
    answer.clear();
    // The empty answer means that the user cancelled. The count of 2 below proves that the chooser
    // was really asked again, so the unchanged path is not just the result of a click that did
    // nothing.
    Click(window->Button_Browse);
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(Sound_Event_Table()[13].Path, dir.Path("Elsewhere/Horn.wav"));
    EXPECT_EQ(Box(), dir.Path("Elsewhere/Horn.wav"));
}

TEST_F(Sound_Window, Play_Takes_A_Bare_Name_From_The_Language_Folder)
{
    // Event 0 is shown by its bare name and goes through the language sub-folder, while event 10
    // is shown by its full path and skips it. The third row has the language set but no such
    // folder, and falls back to the Sound folder.
    const struct {
        const char* language;
        bool folder;
        int event;
        std::string played;
    } rows[] = {
        {"English", true, 0, dir.Path("Sound/Welcome.wav")},
        {"Lietuviu", true, 0, dir.Path("Sound/Lietuviu/Welcome.wav")},
        {"Lietuviu", false, 0, dir.Path("Sound/Welcome.wav")},
        // A full path plays as it is.
        {"Lietuviu", true, 10, dir.Path("Elsewhere/Horn.wav")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.language) + (r.folder ? " with folder" : " without folder"));
        // Each row puts the folder into the state it needs, because the rows before it may have
        // created or removed it.
        if (r.folder)
            dir.Write("Sound/Lietuviu/Welcome.wav", "RIFF");
        else
            std::filesystem::remove_all(dir.Path("Sound/Lietuviu"));
        shell::Settings().Language = r.language;
        Press(r.event);
        player.Played.clear();
        Click(window->Button_Sound_Play);
        EXPECT_EQ(player.Played, std::vector<std::string>{r.played});
    }
    Click(window->Button_Sound_Stop);
    // One stop in total after four plays, so neither choosing an event nor pressing Play calls the
    // player's Stop.
    EXPECT_EQ(player.Stops, 1);
}

TEST_F(Sound_Window, Sound_On_Box_And_Its_Label_Clear_Every_Latch)
{
    // SetUp leaves the sounds on, so this click turns them off. The three events checked below are
    // those that started latched.
    Click(window->CheckBox_Sound);
    EXPECT_EQ(shell::Settings().Sound_ON, 0);
    for (int n : {8, 12, 14})
        EXPECT_EQ(Sound_Event_Table()[size_t(n)].Latch, 0) << n;
    // Latched again by hand, because the click above has cleared it and the switch back on must be
    // seen to clear it too.
    Sound_Event_Table()[8].Latch = 1;
    // A press without a release is enough for the label: it acts on the mouse going down, and the
    // check box has to follow.
    Mouse(window->Label_Sound_ON, QEvent::MouseButtonPress, {5, 5});
    EXPECT_EQ(shell::Settings().Sound_ON, 1);
    EXPECT_TRUE(window->CheckBox_Sound->isChecked());
    EXPECT_EQ(Sound_Event_Table()[8].Latch, 0);
}

TEST_F(Sound_Window, Parameter_Steps_By_Event_With_The_Lambda_Times_Linked)
{
    // The key moves the value by the event's own step: 400 becomes 405 for event 10, shown as
    // 40.50. At a limit it stays: event 9 cannot go below 120, which is the 12 from SetUp times
    // ten, and event 11 steps from -395 to its minimum of -400.
    const struct {
        int event;
        Qt::Key key;
        int32_t start;
        int32_t stored;
        const char* shown;
    } rows[] = {
        {8, Qt::Key_Up, 70, 71, "0.71"},
        {8, Qt::Key_Down, 70, 69, "0.69"},
        // At the top of its range it stays.
        {8, Qt::Key_Up, 200, 200, "2.00"},
        {9, Qt::Key_Down, 120, 120, "1.20"},
        {10, Qt::Key_Up, 400, 405, "40.50"},
        {11, Qt::Key_Down, -395, -400, "-40.00"},
        {14, Qt::Key_Up, 10, 11, "11"},
        {15, Qt::Key_Down, 1, 1, "1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.event) + " from " + std::to_string(r.start));
        // Set before the press, so that the editor shows the new start. The first three rows stay
        // on event 8, and the value must be taken up even so: if the editor kept the 71 left by
        // the first row, Down would give 70 and not 69.
        Set_Sound_Param(r.event, r.start);
        Press(r.event);
        Key(window->UpDown_AddParam, r.key);
        EXPECT_EQ(Sound_Event_Table()[size_t(r.event)].Param, r.stored);
        EXPECT_EQ(window->UpDown_AddParam->text().toStdString(), r.shown);
        // Events 14 and 15 share one time. In the last row the key changes nothing, as 1 is
        // already the minimum, yet event 14 must read 1 although the row before left it at 11. The
        // link therefore has to hold without a step in the editor.
        if (r.event == 14 || r.event == 15) {
            EXPECT_EQ(Sound_Event_Table()[14].Param, r.stored);
            EXPECT_EQ(Sound_Event_Table()[15].Param, r.stored);
        }
    }
}

TEST_F(Sound_Window, Default_Restores_Files_Parameters_And_Sound_On)
{
    // Both values decide what Default writes: with a configuration present and LPG_on at 1 the
    // pressure thresholds become 70 and 200. The parameters set below differ from their defaults,
    // so each check sees a real change.
    configuration::state().Configuration_Exists = true;
    configuration::state().Configuration.LPG_on = 1;
    Set_Sound_Param(8, 150);
    Set_Sound_Param(9, 350);
    Set_Sound_Param(14, 40);
    Click(window->CheckBox_Sound);
    Press(8);
    Toggle_Chosen();
    // Makes sure that the event was really switched off; otherwise the restored path below would
    // prove less.
    ASSERT_EQ(Sound_Event_Table()[8].Path, "");
    Click(window->Button_Default);
    EXPECT_EQ(shell::Settings().Sound_ON, 1);
    EXPECT_TRUE(window->CheckBox_Sound->isChecked());
    // The table receives the default spelling, although the file on disk is low_diffpress.wav.
    // Play is still enabled further down because the name is looked up without regard to case.
    EXPECT_EQ(Sound_Event_Table()[8].Path, dir.Path("Sound/Low_DiffPress.wav"));
    EXPECT_EQ(Sound_Event_Table()[8].Param, 70);
    EXPECT_EQ(Sound_Event_Table()[9].Param, 200);
    EXPECT_EQ(Sound_Event_Table()[14].Param, 10);
    EXPECT_EQ(Sound_Event_Table()[15].Param, 10);
    // Event 7 has no default file and stays off. The others are ticked because they have a path,
    // even though most of those files were never written to this folder.
    for (int n = 0; n < 23; ++n)
        EXPECT_EQ(Ticked(n), n != 7) << n;
    // The chosen event shows its default: the name, found whatever its case, and 0.70 bar.
    EXPECT_EQ(Box(), "Low_DiffPress.wav");
    EXPECT_TRUE(window->Button_Sound_Play->isEnabled());
    EXPECT_EQ(window->UpDown_AddParam->text().toStdString(), "0.70");
}

TEST_F(Sound_Window, Queue_Line_Follows_The_Queue)
{
    // With the link down nothing starts to play, so the test alone decides when a sound leaves the
    // queue.
    comm::state().Link_Up_Flag = 0;
    EXPECT_EQ(window->Label_Evets_msg->text().toStdString(), "");
    Queue_Sound(8);
    Queue_Sound(16);
    // Event 8 is still waiting, so this second request adds nothing and the line reads 8 16.
    Queue_Sound(8);
    EXPECT_EQ(window->Label_Evets_msg->text().toStdString(), " 8 16");
    EXPECT_TRUE(window->Label_Evets_msg->isVisible());
    // Called directly instead of waiting for the timer. Each call drops the head of the queue, and
    // the label must follow at once.
    Timer_Sound_Handler();
    EXPECT_EQ(window->Label_Evets_msg->text().toStdString(), " 16");
    Timer_Sound_Handler();
    EXPECT_EQ(window->Label_Evets_msg->text().toStdString(), "");
}

TEST_F(Sound_Window, Captions_In_The_Language_With_The_Title_In_English_For_An_English_Menu)
{
    // After the heading line each line holds a key, a space and the text. Button_Browse is left
    // out on purpose, to check the fallback further down.
    dir.Write("Language/Test.lng", "Test language\r\nForm_Sound Garso nustatymai\r\nLabel_Sound_ON Garsas\r\n"
                                   "Label_NoSound be garso\r\nLabel_Sound_Welcome Sveiki\r\n");
    shell::Settings().Language = "Test";
    window->FormActivate();
    EXPECT_EQ(window->windowTitle().toStdString(), "Garso nustatymai");
    EXPECT_EQ(window->Label_Sound_ON->text().toStdString(), "Garsas");
    EXPECT_EQ(List()->item(0)->text().toStdString(), "Sveiki");
    // Not in the language: the built-in text.
    EXPECT_EQ(window->Button_Browse->text().toStdString(), "Browse");
    // The no-sound entry belongs to the file box, which is filled again when the window is shown.
    // The parentheses are added by the window, as the language file holds only the words.
    window->FormShow();
    EXPECT_EQ(window->ComboBox_Sound->itemText(0).toStdString(), "(be garso)");
    // The English menu affects only the window title: the label checked below keeps the language's
    // text.
    shell::Settings().English_Menu = 1;
    window->FormActivate();
    EXPECT_EQ(window->windowTitle().toStdString(), "Sound setting");
    EXPECT_EQ(window->Label_Sound_ON->text().toStdString(), "Garsas");
}

// The Settings page's button on the started program opens the one sound window.
TEST(Sound_Window_Program, Settings_Button_Opens_The_Window)
{
    Temp_Folder dir;
    // Declared after the folder, so it is destroyed first and the current directory is no longer
    // inside the folder when that goes.
    Scoped_Current_Dir cwd(dir.Root());
    program::Reset_Program_State();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    QPushButton* button = test_support::Main_Window()->TabSheet_Settings->Button_INI_Sound;
    EXPECT_EQ(button->text().toStdString(), "Sound");
    // The window already exists at this point, created with all the others, and the button only
    // has to show it.
    EXPECT_FALSE(test_support::Sound_Window()->isVisible());
    test_support::Main_Window()->TabSheet_Settings->Button_INI_SoundClick();
    EXPECT_TRUE(test_support::Sound_Window()->isVisible());
    EXPECT_EQ(test_support::Sound_Window()->windowTitle().toStdString(), "Sound setting");
    EXPECT_EQ(test_support::Sound_Window()->CheckListBox_Sound->count(), 23);
    test_support::Sound_Window()->close();
    // The main window's own shutdown runs while the other windows still exist. Only then are they
    // destroyed and the shared state reset, so the button pointer taken above must not be used
    // from there on.
    test_support::Main_Window()->FormDestroy();
    shell::Destroy_All_Windows();
    program::Reset_Program_State();
}

} // namespace
