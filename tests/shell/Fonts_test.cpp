// The user font, the value displays' sizes and the font window.
#include "core/Font_Settings.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/Served_Windows.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Window_Set.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/shell/Font_Tables.h"
#include "windows/shell/Font_Apply.h"
#include "windows/shell/Skins.h"
#include "windows/shell/TForm_Font.h"
#include "windows/shell/TForm_MSG.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/widgets/Font_Fit.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {


// Reads the WindowText role, which labels and panels draw their text with. The buttons in these
// tests are checked through ButtonText instead.
QColor Text_Color(const QWidget* w) { return w->palette().color(QPalette::WindowText); }

// ------------------------------------------------------------------ tables

TEST(Font_Tables, Cylinder_And_Row_Sizes)
{
    // Only 4, 5, 6 and 8 cylinders have sizes of their own. Other counts, 0 among them, fall back
    // to 24 points for the cylinder and give no row label size.
    const struct {
        int count;
        int cylinder;
        int row_label;  // 0: the labels keep their size
    } cases[] = {{4, 24, 18}, {5, 22, 16}, {6, 20, 14}, {8, 18, 10}, {3, 24, 0}, {7, 24, 0}, {0, 24, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(shell::Cylinder_Font_Size(c.count), c.cylinder);
        // An empty result becomes 0 here, so 0 in the table stands for "no size given" and not for
        // a size of 0 points.
        EXPECT_EQ(shell::GEN_Row_Label_Points(c.count).value_or(0), c.row_label);
    }
}

TEST(Font_Tables, Value_Displays_Take_The_Offset_Only_In_The_Graphic_Size_List)
{
    // The base size shows when the offset is taken away: Label_GEN_RPM is 14 + 2 = 16,
    // Label_ACB_Prompt 13 - 3 = 10. Panel_GEN_RPM stays at 70 whatever the offset.
    // Button_Gas_Fors3 takes its offset only with the tools bar on: 14 without it, 14 + 3 = 17
    // with it.
    const struct {
        const char* name;
        int offset;
        bool tools_bar;
        int points;
    } cases[] = {
        {"Label_GEN_RPM", 2, false, 16},     {"Panel_GEN_RPM", 2, false, 70},
        {"Label_ACB_Prompt", -3, false, 10}, {"Panel_ACB_Pet_Gas", 5, false, 55},
        {"Button_Gas_Fors3", 3, false, 14},  {"Button_Gas_Fors3", 3, true, 17},
        {"Panel_PortStatus", 2, true, 10},   {"Button_Input", -4, true, 6},
        // Brought below 1 point, a size shows at 1 point.
        {"Label_GEN_RPM", -100, false, 1},   {"Label_CLB_Gas", INT32_MIN, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.offset));
        EXPECT_EQ(shell::Value_Display_Points(c.name, c.offset, c.tools_bar), c.points);
    }
    // A name that is not a value display gives a result that tests false. It can't be mistaken for
    // a size, since sizes are held at 1 point or more.
    EXPECT_FALSE(shell::Value_Display_Points("Label_Car_File", 2, false));
}

// ------------------------------------------------------------------ start-up order

// The settings' start-up on value displays of their own: the defaults size them, the file's
// offset comes on top exactly once, and the language step applies the whole user font.
class Font_Startup : public ::testing::Test {
protected:
    // The order of these members matters: cwd is built from dir, so dir has to come first, and cwd
    // is destroyed before the folder object is.
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    // The labels and the panel are children of root, which deletes them. The fixture must not
    // delete them itself.
    QWidget root;
    QLabel* label = new QLabel(&root);
    QLabel* panel = new QLabel(&root);
    QWidget* main_panel = new QWidget(&root);

    // The state is reset before the folders and the file name are set, so that nothing of an
    // earlier test shows through. The widgets' object names are what the font routines know them
    // by.
    void SetUp() override
    {
        program::Reset_Program_State();
        label->setObjectName("Label_GEN_RPM");
        panel->setObjectName("Panel_GEN_RPM");
        main_panel->setObjectName("Panel_OstrelGAS");
        shell::State& s = shell::state();
        s.Start_Folder = dir.Root();
        s.Language_Folder = dir.Path("Language");
        s.Settings_File_Name = "Fonts.ini";
        shell::Shell_Events& events = shell::shell_events();
        // root is the context object of the three connections, so they end when root is destroyed.
        // Without it a later test's signal would run a lambda whose fixture is gone.
        QObject::connect(&events, &shell::Shell_Events::Graph_Fonts_Reset, &root, [this] { shell::Reset_Graph_Fonts(&root); });
        QObject::connect(&events, &shell::Shell_Events::Graph_Text_Size_Changed, &root,
                         [this] { shell::Apply_Graph_Text_Size(&root); });
        QObject::connect(&events, &shell::Shell_Events::Fonts_Changed, &root, [this] { shell::Apply_Fonts(&root); });
    }
};

// The same widgets serve all the rounds, so each start-up has to set the base size anew before it
// adds the offset. After the round with 2 the label shows 16, and the round with 0 must bring it
// back to 14, not leave it at 16.
TEST_F(Font_Startup, The_Stored_Graphic_Size_Shifts_The_Base_Sizes_Once)
{
    // The size held and the size shown part only below 1 point: 14 - 100 is held as -86 while the
    // font shows 1. The unreadable "x" counts as offset 0, which leaves 14.
    const struct {
        const char* value;
        int label_points;  // held by the font routines
        int label_shown;
    } cases[] = {{"2", 16, 16}, {"0", 14, 14}, {"-3", 11, 11}, {"-100", -86, 1}, {"x", 14, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        dir.Write("Fonts.ini", std::string("Graph_Text_Size ") + c.value + "\r\nFont_Size 12\r\n");
        // The round before left Apply_Font_Sizes_Flag at 1. The font state is reset so that the
        // check at the end of this round proves that Create_Settings set the flag.
        shell::reset_font_state();
        shell::Create_Settings();
        EXPECT_EQ(widgets::Font_Points(label), c.label_points);
        EXPECT_EQ(label->font().pointSize(), c.label_shown);
        // A panel of the fixed sizes: the stored offset must not reach it in any round.
        EXPECT_EQ(panel->font().pointSize(), 70);
        EXPECT_EQ(Text_Color(label), QColor(0, 0, 255));  // 0xFF0000 is blue
        // The language step let the whole user font through, and leaves the flag set.
        EXPECT_EQ(main_panel->font().pointSize(), 12);
        EXPECT_TRUE(main_panel->font().bold());
        EXPECT_EQ(shell::font_state().Apply_Font_Sizes_Flag, 1);
    }
}

// ------------------------------------------------------------------ the real main window

class Fonts : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    // The dialog handler is shared by the whole program, so the one in force is kept here and put
    // back in TearDown.
    shell::Font_Dialog_Function saved_dialog = shell::Font_Dialog_Handler();

    void SetUp() override { program::Reset_Program_State(); }
    // A test's handler may hold references to its local variables, so it must not outlive the
    // test. The windows go here too, while the folder and the current directory still stand,
    // because members are destroyed only after TearDown.
    void TearDown() override
    {
        shell::Font_Dialog_Handler() = saved_dialog;
        shell::Destroy_All_Windows();
    }

    std::string Ini() const { return Exe_Base() + ".ini"; }
    // The settings file has to be there before the windows are created and started. The port name
    // points to a device that does not exist, so the start-up finds no real serial port to open.
    void Start(const std::string& settings)
    {
        dir.Write(Ini(), "Port_Name /nonexistent/ttyDrovan\r\n" + settings);
        shell::Create_All_Windows();
        test_support::Main_Window()->Startup_After_Create();
    }
    // A value display of a page not built yet, put on the main window's panel.
    template <class T = QLabel> T* Stand_In(const char* name)
    {
        // The window's own control where it has one.
        if (auto* own = test_support::Main_Window()->findChild<T*>(QLatin1String(name)))
            return own;
        auto* w = new T(test_support::Main_Window()->Panel_OstrelGAS);
        w->setObjectName(name);
        return w;
    }
};

TEST_F(Fonts, Start_Up_Sizes_The_Displays_That_Exist)
{
    Start("Graph_Text_Size 2\r\n");
    QLabel* prompt = test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt;
    EXPECT_EQ(prompt->font().pointSize(), 15);  // 13 and the offset
    // The status bar keeps its small font while the tools bar is off.
    EXPECT_EQ(test_support::Main_Window()->Label_PortStatus->font().pointSize(), 8);
    // Applying the offset to the displays leaves the setting itself as it was read.
    EXPECT_EQ(shell::Settings().Graph_Text_Size, 2);
}

TEST_F(Fonts, Steps_Move_The_Graphic_Size_List_And_Not_The_Panels)
{
    Start("Graph_Text_Size 1\r\n");
    QLabel* label = Stand_In("Label_GEN_RPM");
    QLabel* panel = Stand_In("Panel_GEN_RPM");
    // The order counts: Reset_Graph_Fonts puts back the bare base sizes and Apply_Graph_Text_Size
    // adds the offset, here 14 + 1 = 15. The other way round the offset would be lost.
    shell::Reset_Graph_Fonts(test_support::Main_Window());
    shell::Apply_Graph_Text_Size(test_support::Main_Window());
    ASSERT_EQ(label->font().pointSize(), 15);
    QLabel* prompt = test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt;
    ASSERT_EQ(prompt->font().pointSize(), 14);

    test_support::Font_Window()->show();
    const std::string file = dir.Read(Ini());
    // Three steps up and one down from 1 give 1 + 3 - 1 = 3. The label goes to 14 + 3 = 17 and the
    // prompt to 13 + 3 = 16, while the panel stays at 70.
    for (int i = 0; i < 3; ++i)
        test_support::Font_Window()->Button_FONT_Text_Size_P->click();
    test_support::Font_Window()->Button_FONT_Text_Size_M->click();
    EXPECT_EQ(shell::Settings().Graph_Text_Size, 3);
    EXPECT_EQ(test_support::Font_Window()->Label_FONT_Text_Size_Data->text(), "3");
    EXPECT_EQ(label->font().pointSize(), 17);
    EXPECT_EQ(prompt->font().pointSize(), 16);
    EXPECT_EQ(panel->font().pointSize(), 70);
    // Nothing reached the settings file yet.
    EXPECT_EQ(dir.Read(Ini()), file);
}

TEST_F(Fonts, A_Step_Made_On_The_Scaled_Window_Outlives_The_Next_Rescale)
{
    Start("");
    QLabel* prompt = test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt;
    // 10000 is the window's natural scale, so 20000 doubles the prompt's 13 points to 26.
    test_support::Main_Window()->Scale_Panel(20000);
    ASSERT_EQ(prompt->font().pointSize(), 26);
    // The step changes the unscaled size, from 13 to 14, and the scale comes on top: 28 and not
    // 27. That is why the next rescale, to 10000, finds 14.
    shell::Step_Graph_Text_Size(test_support::Main_Window(), true);
    EXPECT_EQ(prompt->font().pointSize(), 28);
    test_support::Main_Window()->Scale_Panel(10000);
    EXPECT_EQ(prompt->font().pointSize(), 14);
    // The reset drops the step as well, back to 13 points, and 13 times 1.5 is 19.5. The size is
    // read with pointSizeF because pointSize gives whole points only.
    shell::Reset_Graph_Fonts(test_support::Main_Window());
    test_support::Main_Window()->Scale_Panel(15000);
    EXPECT_EQ(prompt->font().pointSizeF(), 19.5);
}

// The adjustment's rows sit on the AutoCalibration page: a step of the graphic size moves their
// numbers, averages and factors, not their reset buttons.
TEST_F(Fonts, A_Step_Moves_The_Adjustment_Rows_But_Not_Their_Reset_Buttons)
{
    Start("");
    // The injector count has to be set before the panel is built. With 4 injectors Rows[3] is the
    // last row, so a row missed at the end would show up here.
    configuration::state().Configuration.Inject_Num = 4;
    calibration::ADJ_Build_Panel();
    shell::TForm_OstrelGAS* main = program::Windows()->Main.get();
    // The panel is looked up as a QFrame by its name and then cast. A frame of another type gives
    // null, which stops the test before the rows are touched.
    const auto* panel = dynamic_cast<const calibration::ADJ_Panel*>(
        main->TabSheet_AutoCalibration->findChild<QFrame*>(QStringLiteral("Panel_ADJ")));
    ASSERT_NE(panel, nullptr);
    const calibration::ADJ_Row& row = panel->Rows[3];
    ASSERT_NE(row.Petrol_Number_Label, nullptr);
    // The sizes are taken before the steps and only the differences are checked, so the test does
    // not depend on the rows' base sizes.
    const int number = widgets::Font_Points(row.Petrol_Number_Label);
    const int factor = widgets::Font_Points(row.Factor_Panel);
    const int reset = widgets::Font_Points(row.Reset_Button);
    shell::Step_Graph_Text_Size(main, true);
    shell::Step_Graph_Text_Size(main, true);
    EXPECT_EQ(widgets::Font_Points(row.Petrol_Number_Label), number + 2);
    EXPECT_EQ(widgets::Font_Points(row.Factor_Panel), factor + 2);
    EXPECT_EQ(widgets::Font_Points(row.Reset_Button), reset);
}

// The window manager's resize and the skin's steps reach a starting window in any order; the
// value displays come out alike, at their base sizes times the window's scale.
TEST_F(Fonts, The_First_Look_Does_Not_Hang_On_Whether_The_Rescale_Or_The_Skin_Comes_First)
{
    enum class Order { Rescale_First, Rescale_Inside_The_Skin_Switch, Rescale_Last };
    struct Look {
        double rpm_label, port, rpm_value;
        QRect rpm_label_box;
    };
    // Plain values are kept for each order, not widgets, because every round destroys its windows.
    std::vector<Look> looks;
    for (const Order order : {Order::Rescale_First, Order::Rescale_Inside_The_Skin_Switch, Order::Rescale_Last}) {
        SCOPED_TRACE(static_cast<int>(order));
        program::Reset_Program_State();
        Start("Full_Screen False\r\nSkin_On True\r\nSkin_Data Air (internal)\r\n");
        auto* w = test_support::Main_Window();
        QLabel* rpm_label = Stand_In("Label_GEN_RPM");
        QLabel* rpm_value = Stand_In("Panel_GEN_RPM");
        shell::Reset_Graph_Fonts(w);
        w->show();
        // The skin's steps: switch prepared, switch finished, recolour.
        if (order == Order::Rescale_First)
            w->Scale_Panel(15000);
        // The timer's handler is called directly, one call for each of the skin's three steps, so
        // the rescale can be put at an exact place between them.
        w->Timer_EventTimer();
        if (order == Order::Rescale_Inside_The_Skin_Switch)
            w->Scale_Panel(15000);
        w->Timer_EventTimer();
        w->Timer_EventTimer();
        if (order == Order::Rescale_Last)
            w->Scale_Panel(15000);
        // Without an active skin the three orders would agree without having tested anything.
        ASSERT_TRUE(shell::Skin_Manager().Active);
        // 14 and 8 points, one and a half times.
        EXPECT_EQ(rpm_label->font().pointSizeF(), 21.0);
        EXPECT_EQ(w->Label_PortStatus->font().pointSizeF(), 12.0);
        // Controls with the panel's font (10 points) under the skin's sheet take it scaled too:
        // a page's caption and the tabs.
        for (const char* name : {"Label_GEN_Averaging", "qt_tabwidget_tabbar"}) {
            const QWidget* c = w->findChild<QWidget*>(name);
            ASSERT_TRUE(c) << name;
            EXPECT_EQ(c->font().pointSizeF(), 15.0) << name;
        }
        // The rpm_value size and the label's box have no fixed number to be checked against, so
        // they are compared between the rounds after the loop.
        looks.push_back({rpm_label->font().pointSizeF(), w->Label_PortStatus->font().pointSizeF(),
                         rpm_value->font().pointSizeF(), rpm_label->geometry()});
        shell::Destroy_All_Windows();
        // The style sheet belongs to the application and outlives the windows, so it is cleared to
        // keep this round's skin out of the next.
        qApp->setStyleSheet(QString());
    }
    // The first round is the yardstick, so the comparison starts at the second.
    for (size_t i = 1; i < looks.size(); ++i) {
        EXPECT_EQ(looks[i].rpm_value, looks[0].rpm_value) << i;
        EXPECT_EQ(looks[i].rpm_label_box, looks[0].rpm_label_box) << i;
    }
}

TEST_F(Fonts, The_Margin_Stays_Within_Its_Range)
{
    Start("ICO_Disp_OffSet 3\r\n");
    test_support::Font_Window()->show();
    const struct {
        bool up;
        int presses;
        // The margin is held between 0 and 20, and presses past an end are not saved up. From 3,
        // two down give 1, nine more stop at 0, five up give 5, forty stop at 20, and a single
        // press down then gives 19 at once.
        int margin;
    } steps[] = {{false, 2, 1}, {false, 9, 0}, {true, 5, 5}, {true, 40, 20}, {false, 1, 19}};
    for (const auto& s : steps) {
        for (int i = 0; i < s.presses; ++i)
            (s.up ? test_support::Font_Window()->Button_FONT_ICO_OffSet_P : test_support::Font_Window()->Button_FONT_ICO_OffSet_M)->click();
        EXPECT_EQ(shell::Settings().ICO_Disp_OffSet, s.margin);
        EXPECT_EQ(test_support::Font_Window()->Label_FONT_ICO_OffSet_Data->text(), QString::number(s.margin));
    }
}

TEST_F(Fonts, Tools_Bar_Off_And_On)
{
    Start("Tools_Bar True\r\nGraph_Text_Size 3\r\n");
    // The General page's own gas button.
    QPushButton* gas = test_support::Main_Window()->findChild<QPushButton*>("Button_Gas_Fors1");
    ASSERT_TRUE(gas);
    QLabel* port = test_support::Main_Window()->Label_PortStatus;
    test_support::Font_Window()->show();
    ASSERT_TRUE(test_support::Font_Window()->CheckBox_FONT_Tools_Bar->isChecked());

    // The box starts checked, so the first click turns the bar off, and the steps have to
    // alternate. With the bar off the sizes are the bare 14 and 8. With it on the stored offset of
    // 3 comes back: 14 + 3 = 17 and 8 + 3 = 11.
    const struct {
        bool on;
        int gas_points;
        int port_points;
    } steps[] = {{false, 14, 8}, {true, 17, 11}, {false, 14, 8}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.on);
        test_support::Font_Window()->CheckBox_FONT_Tools_Bar->click();
        EXPECT_EQ(shell::Settings().Tools_Bar, s.on ? 1 : 0);
        EXPECT_EQ(gas->font().pointSize(), s.gas_points);
        EXPECT_TRUE(gas->font().bold());
        // Green from the tools bar's fixed fonts, kept when it follows the graphic size again.
        EXPECT_EQ(gas->palette().color(QPalette::ButtonText), QColor(0, 128, 0));
        EXPECT_EQ(port->font().pointSize(), s.port_points);
    }
    // The label beside the box toggles it.
    test_support::Font_Window()->Label_FONT_Tools_BarClick();
    EXPECT_EQ(shell::Settings().Tools_Bar, 1);
    EXPECT_EQ(gas->font().pointSize(), 17);
}

TEST_F(Fonts, A_Language_Change_After_The_First_Show_Brings_Only_The_Name_And_Character_Set)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        program::Reset_Program_State();
        Start("Font_Size 11\r\nFont_Color clBlue\r\n");
        QWidget* panel = test_support::Main_Window()->Panel_OstrelGAS;
        QWidget* car_file = test_support::Main_Window()->findChild<QWidget*>("Label_Car_File");
        ASSERT_TRUE(car_file);
        ASSERT_EQ(panel->font().pointSize(), 11);
        // The flag is set by hand, so both cases run without showing the window. With 0 the
        // language step applies the whole font, with 1 only its name and character set.
        shell::state().Form_Shown_Flag = shown ? 1 : 0;
        // The user's size and colour change, and the language's font name and character set.
        shell::Settings().Font_Size = 20;
        shell::Settings().Font_Color = 0x0000FF;
        // This replaces the whole file, which now holds no size or colour. The 20 points and the
        // red seen in the first round can therefore come only from the settings in memory.
        dir.Write(Ini(), "English_N Courier New\r\nEnglish_C 204\r\n");
        shell::Apply_Language_Settings();
        EXPECT_EQ(panel->font().family(), "Courier New");
        EXPECT_EQ(car_file->font().family(), "Courier New");
        EXPECT_EQ(shell::Settings().Language_Charset, 204);
        EXPECT_EQ(shell::translation_state().Language_Charset, 204);
        EXPECT_EQ(panel->font().pointSize(), shown ? 11 : 20);
        EXPECT_EQ(car_file->font().pointSize(), shown ? 11 : 20);
        // The low byte of a stored colour is red, so 0x0000FF shows as red. The blue of the shown
        // case is the clBlue read at the start.
        EXPECT_EQ(Text_Color(panel), shown ? QColor(0, 0, 255) : QColor(255, 0, 0));
        EXPECT_EQ(shell::font_state().Apply_Font_Sizes_Flag, 1);
        // The windows must go before the next round resets the state and builds new ones. TearDown
        // calls this again after the last round, so it has to accept that no windows are left.
        shell::Destroy_All_Windows();
    }
}

TEST_F(Fonts, The_Font_Dialog_Writes_At_Once_And_A_Cancel_Writes_Nothing)
{
    Start("Font_Size 10\r\nLanguage_Rem_Kept 1 {stays}\r\n");
    const std::string before = dir.Read(Ini());
    test_support::Font_Window()->show();
    shell::Font_Choice asked;
    // This handler stands in for a cancelled dialog: it notes the values it was offered and
    // returns false. The checks that follow then expect the file and the setting to be unchanged.
    shell::Font_Dialog_Handler() = [&](QWidget*, shell::Font_Choice& c) {
        asked = c;
        return false;
    };
    test_support::Font_Window()->Button_FONT_SettingClick();
    EXPECT_EQ(asked.Name, "Tahoma");
    EXPECT_EQ(asked.Size, 10);
    EXPECT_EQ(asked.Style, shell::fsBold);
    EXPECT_EQ(dir.Read(Ini()), before);
    EXPECT_EQ(shell::Settings().Font_Size, 10);

    // Returning true accepts the choice. The fields are the name, character set, size, style and
    // colour, and each one comes back below as its own line of the file.
    shell::Font_Dialog_Handler() = [](QWidget*, shell::Font_Choice& c) {
        c = {"Courier New", 204, 14, shell::fsItalic, 0x0000FF};
        return true;
    };
    test_support::Font_Window()->Button_FONT_SettingClick();
    // The file is read straight after the dialog, with no save by the test. The colour 0x0000FF is
    // written by its name, clRed. The key the program does not know keeps its value and remark,
    // but its name comes back in capitals.
    const std::string after = dir.Read(Ini());
    // Keys padded to 29 characters, no remarks, the rest of the file as it was.
    for (const char* line : {"English_N                    Courier New {}\r\n",
                             "English_C                    204 {}\r\n",
                             "Font_Size                    14 {}\r\n",
                             "Font_Style                   fsItalic  {}\r\n",
                             "Font_Color                   clRed {}\r\n",
                             "LANGUAGE_REM_KEPT            1 {stays}\r\n"})
        EXPECT_NE(after.find(line), std::string::npos) << line << "in\n" << after;
    QWidget* panel = test_support::Main_Window()->Panel_OstrelGAS;
    EXPECT_EQ(panel->font().family(), "Courier New");
    EXPECT_EQ(panel->font().pointSize(), 14);
    EXPECT_TRUE(panel->font().italic());
    EXPECT_FALSE(panel->font().bold());
    EXPECT_EQ(Text_Color(panel), QColor(255, 0, 0));
    // The font window's own panel follows the new font as well, not only the main window.
    EXPECT_EQ(test_support::Font_Window()->Panel_Font->font().pointSize(), 14);
}

TEST_F(Fonts, The_Default_Button_Writes_The_Defaults_And_Keeps_The_Character_Set)
{
    // Each value starts away from its default, so a line left unwritten would be noticed. The
    // character set 238 is the one that must survive.
    Start("Font_Size 15\r\nGraph_Text_Size 4\r\nEnglish_N Arial\r\nEnglish_C 238\r\n");
    test_support::Font_Window()->show();
    test_support::Font_Window()->Button_FONT_DefaultClick();
    const std::string after = dir.Read(Ini());
    for (const char* line : {"English_N                    Tahoma {}\r\n", "English_C                    238 {}\r\n",
                             "Font_Size                    10 {}\r\n", "Graph_Text_Size              0 {}\r\n"})
        EXPECT_NE(after.find(line), std::string::npos) << line << "in\n" << after;
    EXPECT_EQ(test_support::Font_Window()->Label_FONT_Text_Size_Data->text(), "0");
    // The prompt is back at its bare 13 points, so the old offset of 4 is gone from the display as
    // well as from the file.
    EXPECT_EQ(test_support::Main_Window()->TabSheet_AutoCalibration->Label_ACB_Prompt->font().pointSize(), 13);
}

TEST_F(Fonts, The_Main_Window_Cannot_Be_Maximised_While_The_Font_Window_Is_Open)
{
    Start("");
    test_support::Main_Window()->show();
    // The window is maximised first, so that closing the font window has a state to bring back.
    test_support::Main_Window()->setWindowState(Qt::WindowMaximized);
    test_support::Font_Window()->show();
    EXPECT_FALSE(test_support::Main_Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(test_support::Main_Window()->windowState() & Qt::WindowMaximized);
    // Qt hides a window when its flags are changed, so it has to be shown again after the maximise
    // button is taken away, and once more after it is given back.
    EXPECT_TRUE(test_support::Main_Window()->isVisible());
    test_support::Font_Window()->close();
    EXPECT_TRUE(test_support::Main_Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(test_support::Main_Window()->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(test_support::Main_Window()->isVisible());
}

TEST_F(Fonts, The_Font_Windows_Texts_And_Layout)
{
    Start("");
    // The Settings page opens it.
    auto* opener = test_support::Main_Window()->findChild<QPushButton*>("Button_Setup_Font");
    ASSERT_TRUE(opener);
    // The window is opened through the page's button and not directly, so the button's connection
    // is tested too.
    opener->click();
    ASSERT_TRUE(test_support::Font_Window()->isVisible());
    EXPECT_EQ(test_support::Font_Window()->size(), QSize(365, 169));
    EXPECT_TRUE(test_support::Font_Window()->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(test_support::Font_Window()->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(test_support::Font_Window()->windowTitle(), "Font, Size, Style, Color");
    EXPECT_EQ(test_support::Font_Window()->Label_FONT_ICO_OffSet->text(), "Frame indication display");
    EXPECT_EQ(test_support::Font_Window()->Button_FONT_Default->text(), "Default");
    // The settings are empty here, so 4 is the margin's default.
    EXPECT_EQ(test_support::Font_Window()->Label_FONT_ICO_OffSet_Data->text(), "4");
    // The casts give both buttons one pointer type, which the braced list needs. Both size buttons
    // stay disabled.
    for (QWidget* w : {static_cast<QWidget*>(test_support::Font_Window()->Button_FONT_Data_Size_M),
                       static_cast<QWidget*>(test_support::Font_Window()->Button_FONT_Data_Size_P)})
        EXPECT_FALSE(w->isEnabled());
}

// ------------------------------------------------------------------ the message window

TEST_F(Fonts, Messages_Take_The_User_Fonts_Name_And_Style_But_Not_Its_Size)
{
    // No windows are started here: the message window works from the settings in memory alone.
    // Apply_Font_Sizes_Flag is therefore set by hand further down, as the start-up's language step
    // would leave it.
    program::Reset_Program_State();
    shell::Settings().Language_Font_Name = "Courier New";
    shell::Settings().Font_Size = 30;
    shell::Settings().Font_Style = shell::fsItalic;
    shell::Settings().Font_Color = 0xFF0000;
    shell::font_state().Apply_Font_Sizes_Flag = 1;
    for (const bool skin : {false, true}) {
        SCOPED_TRACE(skin);
        shell::Settings().Skin_On = skin ? 1 : 0;
        // The form is built anew in each round, after Skin_On is set. The unique_ptr owns it, and
        // Served() is given only a plain pointer to it.
        auto form = std::make_unique<shell::TForm_MSG>();
        program::Served().MSG = form.get();
        // The message is red and the user font's colour is blue, so the checks can tell which of
        // the two the text and the button have taken.
        shell::Show_Message(4, "Port busy", 0x0000FF);
        // The handler is called directly instead of waiting for the timer. The label and the
        // button are looked at only after this call.
        form->Timer_MSG_runTimer();
        ASSERT_TRUE(form->Label_MSG_Text);
        const QFont text = form->Label_MSG_Text->font();
        EXPECT_EQ(text.family(), "Courier New");
        EXPECT_TRUE(text.italic());
        // The text has the message window's own 16 points and not the user's 30. The button's size
        // is only checked not to be 30.
        EXPECT_EQ(text.pointSize(), 16);
        EXPECT_EQ(Text_Color(form->Label_MSG_Text), QColor(255, 0, 0));  // the message's colour
        QPushButton* ok = form->MSG_Buttons[0];
        ASSERT_TRUE(ok);
        EXPECT_EQ(ok->font().family(), "Courier New");
        EXPECT_TRUE(ok->font().italic());
        EXPECT_NE(ok->font().pointSize(), 30);
        EXPECT_EQ(ok->palette().color(QPalette::ButtonText), QColor(0, 0, 255));  // the user font's colour
        EXPECT_EQ(ok->property("skinned").toBool(), skin);
        form->close();
        form.reset();
        // The message state is cleared after the form is gone, so the second round's message does
        // not meet what is left of the first.
        shell::reset_message_state();
    }
}

} // namespace
