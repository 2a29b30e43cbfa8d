/*
 * Exercises skin switching on real windows: parsing style sheets, choosing a sheet by name, laying
 * caption labels over group boxes, recolouring, and the New Year greeting. Tests that need windows
 * write an ini file, create the windows from it and then call the click, change and timer handlers
 * directly, so no test waits for a real timer. A switch works in two stages, part at the click and
 * the rest through the UI event queue, which is why several tests check state both before and
 * after draining it. Settings, queue, colours and link state are shared by the whole process, so
 * windows are destroyed and program state reset between runs.
 */
#include "core/Color_Slots.h"
#include "core/Clock.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/UI_Events.h"
#include "link/Link_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "support/Pixel_Count.h"
#include "platform/Win_Color.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/shell/Skins.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/shell/TForm_NY.h"
#include "tools/configuration/CFG_Show.h"
#include "windows/shell/TabSheet_About.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {


class Skins : public ::testing::Test {
protected:
    // Declared before cwd because cwd is built from dir.Root(). Members are destroyed in reverse
    // order, so cwd goes first, while the folder object still exists.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
    }
    // The settings text has to be on disk before the windows are created and started up, so tests
    // pass it in here rather than changing the file later. Lines in it end in \r\n.
    void Start(const std::string& settings)
    {
        dir.Write(Exe_Base() + ".ini", settings);
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
    }
    // Runs the queued steps as Timer_Event would, until the queue is empty.
    void Run_Queue()
    {
        // Ten passes are the limit, so a step that keeps queueing others ends in a failed check
        // instead of an endless loop. The ASSERT leaves only this helper; the calling test goes on
        // after it.
        for (int i = 0; i < 10 && shell::UI_Event_Queue().Count > 0; ++i)
            test_support::Main_Window()->Timer_EventTimer();
        ASSERT_EQ(shell::UI_Event_Queue().Count, 0);
    }
    // Gives an empty string both for a box with no caption and for a position with no group box
    // behind it, so callers that care check Caption_Box_Widget first.
    static QString Title(int position)
    {
        auto* box = qobject_cast<QGroupBox*>(shell::Caption_Box_Widget(position));
        return box ? box->title() : QString();
    }
    // Positions count from 1 while the list is indexed from 0, hence p - 1. For a name listed
    // twice the first position wins. An unknown name records a failure and returns 1, which keeps
    // the caller's later indexing within the list.
    static int Position_Of(const char* window, const char* box)
    {
        const auto& list = shell::Caption_List();
        for (int p = 1; p <= shell::Caption_Box_Count; ++p)
            if (std::string(list[static_cast<size_t>(p - 1)].Window) == window &&
                std::string(list[static_cast<size_t>(p - 1)].Box) == box)
                return p;
        ADD_FAILURE() << box;
        return 1;
    }
    // Counts real label widgets by object name, searching the children of the top-level windows at
    // any depth. This is independent of the count kept in Skin_Caption_Labels(), so a label left
    // behind after being dropped from that table would still show up.
    static int Labels_Alive()
    {
        int n = 0;
        for (QWidget* top : QApplication::topLevelWidgets())
            n += static_cast<int>(top->findChildren<QLabel*>(QRegularExpression("^Skin_Caption_Label_")).size());
        return n;
    }
};

TEST_F(Skins, Style_Sheets_Parse_Or_Not)
{
    const struct {
        const char* text;
        bool parses;
    } cases[] = {
        {"QLabel { color: #102030; }", true},
        {"/* note */ QPushButton:hover, QLabel#X { border: 1px solid red; padding: 2px }\nQLabel{}", true},
        {"QLabel { color: #102030; ", false},        // left open
        {"QLabel { color #102030; }", false},        // no colon
        {"QLabel { color: ; }", false},              // no value
        {"/* open comment QLabel { color: red; }", false},
        {"QLabel { QPushButton { color: red; } }", false},
        {"{ color: red; }", false},                  // no selector
        {"QLabel { color: red; } }", false},         // stray brace
        {"   \n", false},                            // nothing to skin with
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::Style_Sheet_Parses(QString::fromLatin1(c.text)), c.parses) << c.text;
    // The built-in ones are whole.
    for (const char* name : {shell::Skin_Air, shell::Skin_Mint})
        EXPECT_TRUE(shell::Style_Sheet_Parses(shell::Skin_Style_Sheet(name).Text)) << name;
}

TEST_F(Skins, Names_Without_A_Whole_Style_Sheet_Fall_Back_To_Air)
{
    // File and request differ in case in both the stem and the extension: night.QSS is asked for
    // as "Night". The path returned by Write is the expected source.
    const std::string night = dir.Write("Skins/night.QSS", "QLabel { color: #0000ff; }\n");
    dir.Write("Skins/Broken.qss", "QLabel { color: #0000ff;\n");
    dir.Write("Skins/Empty.qss", "");
    // Set directly in the shell state, since looking up a sheet needs no windows and this test
    // never calls Start.
    shell::state().Skin_Folder = dir.Path("Skins");
    // Source tells which sheet was taken: a file's path or a built-in name. "../Skins/night" would
    // lead back to the existing night file if joined to the folder, so getting Air shows that such
    // a name is not followed.
    const struct {
        const char* name;
        std::string source;
    } cases[] = {
        {" Air ", shell::Skin_Air},  // the default, with its blanks
        {"Air", shell::Skin_Air},
        {"Mint (internal)", shell::Skin_Mint},
        {" Mint (internal) ", shell::Skin_Mint},
        {"Night", night},  // found without regard to case
        {"Broken", shell::Skin_Air},
        {"Empty", shell::Skin_Air},
        {"Nowhere", shell::Skin_Air},
        {"", shell::Skin_Air},
        {"../Skins/night", shell::Skin_Air},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shell::Skin_Style_Sheet(c.name).Source, c.source) << "'" << c.name << "'";
    // The default's own name finds a style sheet of that name in the folder.
    const std::string air = dir.Write("Skins/Air.qss", "QLabel { color: #00ff00; }\n");
    // The same request gave the built-in Air in the table above. The file written since then now
    // wins, so the folder goes before the built-in sheet and blanks around the name do not count.
    EXPECT_EQ(shell::Skin_Style_Sheet(" Air ").Source, air);
    // Without a skins folder at all.
    shell::state().Skin_Folder = dir.Path("No_Skins");
    EXPECT_EQ(shell::Skin_Style_Sheet("Night").Source, shell::Skin_Air);
    EXPECT_TRUE(shell::Skin_Style_Sheet("Night").Text.contains("#1b3a5c"));
}

TEST_F(Skins, Caption_Texts_Of_The_Special_Boxes)
{
    Start("Skin_On False\r\nFirm_Box_Show True\r\nFirm_Box_Name Dealer North\r\n");
    // The quotes are part of the model caption itself, so the program box's text is "Program", two
    // blanks and this string as it stands.
    comm::state().Model_Caption = "\"SL-4\"";
    const auto& list = shell::Caption_List();
    auto position_of = Position_Of;
    EXPECT_EQ(list.size(), 67u);
    // Index 2 is position 3, the car-data box, whose caption is empty on purpose.
    EXPECT_STREQ(list[2].Box, "GroupBox_IN_Car");
    EXPECT_EQ(shell::Group_Box_Caption(3), QString());
    const int lambda = position_of("Form_OstrelGAS", "GroupBox_CFG_Lambda");
    // One box has two captions, picked by the flag at the moment of the call: "Power" for 1 and
    // "Lambda sensor" for 0.
    comm::state().Power_Input_Flag = 1;
    EXPECT_EQ(shell::Group_Box_Caption(lambda), "Power");
    comm::state().Power_Input_Flag = 0;
    EXPECT_EQ(shell::Group_Box_Caption(lambda), "Lambda sensor");
    EXPECT_EQ(shell::Group_Box_Caption(position_of("Form_OstrelGAS", "GroupBox_Averaging")), "Averaging");
    EXPECT_EQ(shell::Group_Box_Caption(position_of("Form_OstrelGAS", "GroupBox_CFG_Infl_Supp2")), "Influence");
    EXPECT_EQ(shell::Group_Box_Caption(position_of("Form_OstrelGAS", "GroupBox_About_OstrelAddress")), "Dealer North");
    EXPECT_EQ(shell::Group_Box_Caption(67), "Program  \"SL-4\"");
    // The RPM source box of the wizard is listed twice, with one text.
    EXPECT_STREQ(list[10].Box, "RadioGroup_IN_RPM_Source");
    EXPECT_STREQ(list[11].Box, "RadioGroup_IN_RPM_Source");
}

// Skins on after a start without them, then off again: a label per box of the list, each with the
// box's caption while the box shows blanks; then all freed and the captions back.
TEST_F(Skins, On_Then_Off_Lays_Caption_Labels_Over_The_Boxes_And_Takes_Them_Away)
{
    Start("Full_Screen False\r\nSkin_On False\r\nFirm_Box_Show True\r\nFirm_Box_Name Dealer North\r\n");
    auto* w = test_support::Main_Window();
    w->show();
    Run_Queue();
    // Captioned at the first show while skins are off.
    std::map<int, QString> before;
    int boxes = 0;
    // Only positions with a live widget go into the map. Its keys are the positions checked after
    // each switch, and boxes is the number of labels expected.
    for (int p = 1; p <= shell::Caption_Box_Count; ++p)
        if (shell::Caption_Box_Widget(p)) {
            ++boxes;
            before[p] = Title(p);
        }
    // Guards the loops below, which would pass without checking anything if no box were found.
    ASSERT_GE(boxes, 20) << "the main window's boxes of the list";
    EXPECT_EQ(Title(Position_Of("Form_OstrelGAS", "GroupBox_Skins")), "Skins");

    // The wizard's car-data box stays without a caption.
    if (shell::Caption_Box_Widget(3)) {
        EXPECT_EQ(before[3], QString());
    }
    // An open floating value window goes down and comes back with the main window.
    test_support::ICO_Window()->show();

    auto* page = test_support::Settings_Page();
    // Everything up to the next Run_Queue is what the click does at once. The check box and its
    // label stay disabled until the queued step has run, so a second switch cannot begin halfway
    // through this one.
    page->Label_SkinnedClick();
    EXPECT_EQ(shell::Settings().Skin_On, 1);
    EXPECT_TRUE(test_support::ICO_Window()->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(page->CheckBox_Skinned->isEnabled());
    EXPECT_FALSE(page->Label_Skinned->isEnabled());
    EXPECT_EQ(shell::UI_Event_Queue().Entries[0].Kind, shell::UI_Event_Skin_Switch);
    // Prepared on post: minimised, labels made, skin applied.
    EXPECT_TRUE(w->windowState() & Qt::WindowMinimized);
    // The table's count covers the whole list of 67, while label widgets exist only for the boxes
    // that were found, hence the separate check on the next line.
    EXPECT_EQ(shell::Skin_Caption_Labels().Count, 67);
    EXPECT_EQ(Labels_Alive(), boxes);
    EXPECT_TRUE(shell::Skin_Manager().Active);
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
    for (const auto& [p, title] : before) {
        SCOPED_TRACE(shell::Caption_List()[static_cast<size_t>(p - 1)].Box);
        // Labels is indexed by the position itself, from 1, unlike Caption_List, which needs p -
        // 1.
        QLabel* label = shell::Skin_Caption_Labels().Labels[static_cast<size_t>(p)];
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), title);
        EXPECT_EQ(label->parentWidget(), shell::Caption_Box_Widget(p));
        EXPECT_EQ(label->pos(), QPoint(8, 2));
        // The box's own title becomes two blanks for each character of its caption: "Skins", five
        // characters, leaves ten blanks. An empty caption leaves an empty title.
        EXPECT_EQ(Title(p), QString(title.size() * 2, ' '));
    }
    // The dealer's box shows the dealer's name on its label too.
    const int dealer = Position_Of("Form_OstrelGAS", "GroupBox_About_OstrelAddress");
    ASSERT_NE(shell::Skin_Caption_Labels().Labels[static_cast<size_t>(dealer)], nullptr);
    EXPECT_EQ(shell::Skin_Caption_Labels().Labels[static_cast<size_t>(dealer)]->text(), "Dealer North");
    // The Configuration page's option list has its skinned rows.
    auto* cfg = test_support::Configuration_Page();
    EXPECT_FALSE(cfg->CFG_Option_Buttons().empty());
    // The queued step ends the switch: the check box is enabled again and both minimised windows
    // come back.
    Run_Queue();
    EXPECT_TRUE(page->CheckBox_Skinned->isEnabled());
    EXPECT_FALSE(w->windowState() & Qt::WindowMinimized);
    EXPECT_FALSE(test_support::ICO_Window()->windowState() & Qt::WindowMinimized);
    if (QLabel* car = shell::Skin_Caption_Labels().Labels[3]) {
        EXPECT_EQ(car->text(), QString());
    }

    // A second switch in the same run: off.
    page->Label_SkinnedClick();
    EXPECT_EQ(shell::Settings().Skin_On, 0);
    // Manager and application style sheet are already off at the click; labels, option rows and
    // captions are checked only after the queue has run.
    EXPECT_FALSE(shell::Skin_Manager().Active);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    Run_Queue();
    EXPECT_EQ(shell::Skin_Caption_Labels().Count, 0);
    EXPECT_EQ(Labels_Alive(), 0);
    EXPECT_TRUE(cfg->CFG_Option_Buttons().empty());
    for (const auto& [p, title] : before)
        EXPECT_EQ(Title(p), title) << shell::Caption_List()[static_cast<size_t>(p - 1)].Box;
    EXPECT_TRUE(page->CheckBox_Skinned->isEnabled());
}

// The About page's program box follows the controller's model whenever a configuration is shown,
// on its label while a skin is on.
TEST_F(Skins, The_About_Program_Box_Names_The_Model_With_Skins_On_And_Off)
{
    Start("Full_Screen False\r\nSkin_On False\r\n");
    QGroupBox* box = test_support::Main_Window()->TabSheet_About->GroupBox_About_Program;
    test_support::Main_Window()->show();
    Run_Queue();
    comm::state().Model_Caption = "\"SL-4\"";
    configuration::Show_About_Fields();
    EXPECT_EQ(box->title(), "Program  \"SL-4\"");

    test_support::Settings_Page()->Label_SkinnedClick();
    Run_Queue();
    comm::state().Model_Caption = "\"GT-8\"";
    configuration::Show_About_Fields();
    QLabel* label = shell::Skin_Caption_Labels().Labels[67];
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Program  \"GT-8\"");
    EXPECT_EQ(label->parentWidget(), box);
    // "Program" with its two blanks is 9 characters and the quoted model 6, so 15 doubled makes
    // 30. The later model change reaches the label and leaves the box's blanks alone.
    EXPECT_EQ(box->title(), QString(30, ' '));  // twice "Program  \"SL-4\"", the text at the switch
}

TEST_F(Skins, Before_The_First_Show_The_Check_Box_Changes_Only_The_Setting)
{
    Start("Skin_On True\r\n");
    auto* page = test_support::Settings_Page();
    EXPECT_TRUE(page->CheckBox_Skinned->isChecked());
    // The main window has not been shown, so the click turns the setting from 1 to 0 without
    // disabling the check box or queueing a switch.
    page->Label_SkinnedClick();
    EXPECT_EQ(shell::Settings().Skin_On, 0);
    EXPECT_TRUE(page->CheckBox_Skinned->isEnabled());
    EXPECT_EQ(shell::UI_Event_Queue().Count, 0);
}

TEST_F(Skins, Choosing_A_Skin_Applies_It_And_Recolours_Later)
{
    Start("Full_Screen False\r\nSkin_On True\r\n");
    test_support::Main_Window()->show();
    Run_Queue();
    EXPECT_EQ(shell::Skin_Manager().Sheet_Source, shell::Skin_Air);
    // The slot holds blue in the high byte and red in the low one, the reverse of the style
    // sheet's order: 1b 3a 5c becomes 5C 3A 1B.
    EXPECT_EQ(shell::color_state().Skin_Text_Color, 0x5C3A1Bu);  // Air's navy #1b3a5c
    auto* page = test_support::Settings_Page();
    page->ComboBox_Skins->setCurrentIndex(page->ComboBox_Skins->findText(shell::Skin_Mint));
    page->ComboBox_SkinsChange();
    EXPECT_EQ(shell::Settings().Skin_Data, shell::Skin_Mint);
    EXPECT_EQ(shell::Skin_Manager().Sheet_Source, shell::Skin_Mint);
    EXPECT_EQ(shell::color_state().Skin_Text_Color, 0x354A1Du);
    // The sheet and text colour change at once; the recolouring waits in the queue, with the event
    // timer set to 200 ms.
    EXPECT_EQ(shell::UI_Event_Queue().Entries[0].Kind, shell::UI_Event_Recolor);
    EXPECT_EQ(test_support::Main_Window()->Timer_Event.interval(), 200);
    // Typed instead of chosen: an empty name, and the built-in Air.
    page->ComboBox_Skins->lineEdit()->setText("Whatever");
    // Index -1 means that no item is chosen. The handler then stores an empty name, which falls
    // back to Air like other names without a sheet.
    page->ComboBox_Skins->setCurrentIndex(-1);
    page->ComboBox_SkinsChange();
    EXPECT_EQ(shell::Settings().Skin_Data, "");
    EXPECT_EQ(shell::Skin_Manager().Sheet_Source, shell::Skin_Air);
}

class Greeting : public Skins {
protected:
    // Removes the fixed clock first, so that a test's date does not carry over into later tests,
    // then runs the base cleanup.
    void TearDown() override
    {
        shell::Clock() = nullptr;
        Skins::TearDown();
    }
};

// Both end dates are inside the range, and it crosses the turn of the year; the cases are the two
// end dates and the days just outside them.
TEST_F(Greeting, Shows_Once_From_The_Twenty_First_Of_December_To_The_Fourteenth_Of_January)
{
    Start("Skin_On False\r\n");
    const struct {
        QDate today;
        bool shown;
    } cases[] = {
        {QDate(2026, 12, 20), false},
        {QDate(2026, 12, 21), true},
        {QDate(2027, 1, 14), true},
        {QDate(2027, 1, 15), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today.toString().toStdString());
        // The greeting appears once per run, so each date needs new windows and fresh state.
        shell::Destroy_All_Windows();
        program::Reset_Program_State();
        shell::Create_All_Windows();
        // Set before the window is shown, because draining the queue arms the greeting and that is
        // when the date matters. The date is captured by value.
        shell::Clock() = [d = c.today] { return d.startOfDay(); };
        test_support::Main_Window()->show();
        Run_Queue();  // skins off: kind 1 alone arms the greeting
        ASSERT_TRUE(test_support::NY_Window()->Has_Picture());
        EXPECT_EQ(test_support::NY_Window()->Timer_NY.isActive(), c.shown);
        if (!c.shown)
            continue;
        // The timer has two stages: after 500 ms the first tick shows the window and sets 3000 ms,
        // and the second tick hides it and stops the timer.
        EXPECT_EQ(test_support::NY_Window()->Timer_NY.interval(), 500);
        test_support::NY_Window()->Timer_NYTimer();
        EXPECT_TRUE(test_support::NY_Window()->isVisible());
        EXPECT_EQ(test_support::NY_Window()->size(), QSize(300, 390));
        EXPECT_TRUE(test_support::NY_Window()->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(test_support::NY_Window()->Timer_NY.interval(), 3000);
        test_support::NY_Window()->Timer_NYTimer();
        EXPECT_FALSE(test_support::NY_Window()->isVisible());
        EXPECT_FALSE(test_support::NY_Window()->Timer_NY.isActive());
        // Never twice in one run.
        test_support::NY_Window()->Arm_New_Year_Greeting();
        EXPECT_FALSE(test_support::NY_Window()->Timer_NY.isActive());
    }
}

TEST_F(Greeting, A_Corrupt_Picture_Shows_No_Greeting)
{
    Start("Skin_On False\r\n");
    shell::Clock() = [] { return QDate(2026, 12, 24).startOfDay(); };
    // The JPEG start marker, then nothing whole.
    test_support::NY_Window()->Load_Picture(std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));
    EXPECT_FALSE(test_support::NY_Window()->Has_Picture());
    test_support::NY_Window()->Arm_New_Year_Greeting();
    // The date lies within the greeting's range and the tick is forced by hand, so only the
    // missing picture can keep the window hidden.
    test_support::NY_Window()->Timer_NYTimer();
    EXPECT_FALSE(test_support::NY_Window()->isVisible());
}

} // namespace

// The colours that tell the fitter what he changed, and the work mode's, show under every skin's
// style sheet as without one; a mark taken away leaves the skin's own background.
TEST_F(Skins, Marks_And_The_Work_Mode_Show_Under_Every_Skin)
{
    for (const char* skin : {"Skin_On True\r\nSkin_Data Air\r\n", "Skin_On True\r\nSkin_Data Mint (internal)\r\n",
                             "Skin_On False\r\n"}) {
        SCOPED_TRACE(skin);
        // The framework calls SetUp once per test, not once per pass, so the state is reset by
        // hand for each skin.
        SetUp();
        Start(std::string("Port_Name /nonexistent/ttyDrovan\r\nSearch_Port False\r\n") + skin);
        test_support::Main_Window()->show();
        Run_Queue();
        // Lets pending show and layout events be handled before pixels are counted.
        QCoreApplication::processEvents();

        auto* edit = test_support::Main_Window()->findChild<QLineEdit*>("Edit_CFG_PG_RPM");
        ASSERT_NE(edit, nullptr);
        const QColor mark = platform::Win_Color(shell::Scheme_Color(52));
        configuration::Ctl("Edit_CFG_PG_RPM").Color = configuration::Mark_Color::Not_Default;
        configuration::Controls_Changed();
        // The mark must fill over half of the field, and once removed under a tenth: for a field
        // of 100 by 20 pixels, more than 1000 and then fewer than 200. The margins leave room for
        // text and border.
        EXPECT_GT(test_support::Pixels_Of(edit, mark), edit->width() * edit->height() / 2);
        configuration::Ctl("Edit_CFG_PG_RPM").Color = configuration::Mark_Color::Normal;
        configuration::Controls_Changed();
        EXPECT_LT(test_support::Pixels_Of(edit, mark), edit->width() * edit->height() / 10);

        // The work mode painted for gas, then for petrol: petrol's colour, none of gas's.
        QWidget* mode = test_support::Main_Window()->findChild<QWidget*>("Label_WorkMode");
        ASSERT_NE(mode, nullptr);
        const QColor gas = platform::Win_Color(shell::Scheme_Color(12));
        const QColor petrol = platform::Win_Color(shell::Scheme_Color(14));
        // With equal colours the two pixel counts below would contradict each other.
        ASSERT_NE(gas, petrol);
        // Gas is painted first so that any of its colour surviving the change to petrol is caught
        // by the zero count.
        comm::state().Work_State = comm::Work_Gas;
        shell::Apply_Color_Scheme();
        comm::state().Work_State = comm::Work_Petrol;
        shell::Apply_Color_Scheme();
        // Pixels are compared only where the widget fills its own background; otherwise the
        // scheme's colour need not appear there.
        if (mode->autoFillBackground()) {
            EXPECT_GT(test_support::Pixels_Of(mode, petrol), mode->width() * mode->height() / 4);
            EXPECT_EQ(test_support::Pixels_Of(mode, gas), 0);
        }
        // Windows go before the next pass resets the state, the same order as in TearDown.
        shell::Destroy_All_Windows();
    }
}
