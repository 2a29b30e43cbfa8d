// The car record and the client search typed into the real Configuration page offscreen, and the
// clients window listing a folder of car files.
#include "Cfg_Page_Sight.h"
#include "Cfg_Test_Fixture.h"

#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/DTB_Clients.h"
#include "model/Car_Config_File.h"
#include "windows/configuration/TForm_DTB.h"
#include "link/Identification.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/shell/TabSheet_Settings.h"
#include "platform/Win_Color.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

using namespace configuration;

namespace {

// Pads the key with spaces to column 29, so "Car_Model" (9 characters) gets 20 of them. A key of
// 29 characters or more still gets one space, since key and value must stay apart.
std::string Line_Car_Record_Page(const std::string& key, const std::string& value)
{
    return key + std::string(key.size() < 29 ? 29 - key.size() : 1, ' ') + value + " {}\r\n";
}

// Keys as the keyboard gives them: each character, or a named key.
void Type(QWidget* w, const QString& text)
{
    // The events go straight to the given widget through its event handlers, so a field can be
    // typed into without holding the focus. Focus moves are not caused by this and need setFocus
    // in the test.
    for (QChar ch : text) {
        // The key code is that of the upper-case letter, while the text of the event keeps the
        // case as typed. A line break becomes the Return key with the text "\r".
        const int key = ch == '\n' ? int(Qt::Key_Return) : int(ch.toUpper().unicode());
        const QString t = ch == '\n' ? QString("\r") : QString(ch);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, t);
        QApplication::sendEvent(w, &release);
    }
}

// For keys that carry no text, such as Backspace, Return or the arrows; only the press is sent.
void Press_Key(QWidget* w, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// The real page over an empty car folder with no car chosen. Each test writes the car files it
// needs and works the controls by their names.
class Car_Record_Page : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::state().Start_Folder = folder.Root();
        QDir().mkpath(QString::fromStdString(folder.Path("Config")));
        shell::Settings().CFG_File_Path = folder.Path("Config");
        // No current car: the record's other fields stay disabled until a number is typed, which
        // the tests below rely on.
        shell::Settings().CFG_File_Name = "";
        page = std::make_unique<TabSheet_Configuration>();
        // Only a plain pointer is handed out here; the fixture keeps ownership of the page and
        // destroys it in TearDown.
        program::Served().Configuration = page.get();
        Show_Car_Record();
        // In sight, as the fitter types into it.
        page->show();
        page->Select_CFG_Option(16);
        page->Sync_Controls();
    }
    void TearDown() override
    {
        // The page goes before the base class cleans up, the reverse of the order in SetUp.
        page.reset();
        Cfg_Test::TearDown();
    }
    // Gives null when the control is not of the type asked for, so a test that names the wrong
    // type fails at its first use.
    template <class T> T* W(const char* name) { return qobject_cast<T*>(page->Control(name)); }
    QString Text(const char* edit) { return W<QLineEdit>(edit)->text(); }
    uint32_t Label_Color(const char* label)
    {
        // The mask drops the top byte and leaves the three colour bytes in Windows order, blue
        // highest: 0xFF0000 is blue and 0x0000FF is red.
        return platform::To_Win_Color(W<QLabel>(label)->palette().color(QPalette::WindowText)) & 0xFFFFFF;
    }
    void Write_Car(const std::string& name, const std::string& body) { folder.Write("Config/" + name, body); }

    // Declared before the page, so the folder is still there whenever the page is destroyed.
    Temp_Folder folder;
    std::unique_ptr<TabSheet_Configuration> page;
};

TEST_F(Car_Record_Page, Search_Typed_Into_The_Page)
{
    // AA1 can be found by its model and BB2 by its address. CC3 holds "ab" only in its e-mail and
    // comments, which the search does not look at.
    Write_Car("AA1.cfg", Line_Car_Record_Page("Car_Model", "ABC-3") + Line_Car_Record_Page("User_Name", "Petrov"));
    Write_Car("BB2.cfg", Line_Car_Record_Page("User_Address", "Abbey Road") + Line_Car_Record_Page("Car_Model", "Golf"));
    Write_Car("CC3.cfg", Line_Car_Record_Page("User_eMail", "ab@mail") + Line_Car_Record_Page("Car_Comments", "ab"));
    Write_Car("DD4.cfg", Line_Car_Record_Page("Car_Model", "Volvo"));
    // Three entries the search has to survive: an empty file, a single line of 100000 characters
    // with no line end, and a folder bearing a car file's name.
    Write_Car("e0.cfg", "");
    Write_Car("e1.cfg", "Car_Model " + std::string(100000, 'q'));
    std::filesystem::create_directories(folder.Path("Config/e2.cfg"));

    auto* find = W<QPushButton>("Button_CFG_User_Find");
    auto* text = W<QLineEdit>("Edit_CFG_User_Find");
    ASSERT_TRUE(find && text);
    // isHidden looks at the widget's own flag, whereas isVisible also needs every parent to be
    // shown.
    ASSERT_TRUE(find->isVisible() || !find->isHidden());
    EXPECT_TRUE(text->isHidden());
    // The button switches the search on and off. While it is on, the search field shows, Again can
    // be pressed and New cannot; the second click at the end of the test undoes this.
    find->click();
    EXPECT_FALSE(text->isHidden());
    EXPECT_TRUE(W<QPushButton>("Button_CFG_User_Find_Again")->isEnabled());
    EXPECT_FALSE(W<QPushButton>("Button_CFG_User_New")->isEnabled());

    // Typing alone runs the search, with no button pressed. The mixed case "aB" has to match
    // "ABC-3" here and "Abbey Road" later.
    Type(text, "a");
    Type(text, "B");
    EXPECT_EQ(Text("Edit_Car_Num"), "AA1");
    EXPECT_EQ(Text("Edit_Car_Model"), "ABC-3");
    EXPECT_EQ(Text("Edit_User_Name"), "Petrov");
    // The label of the field that matched turns blue and the others stay black. The number's label
    // is red here because the car was found by its model; it turns blue below when the number
    // itself matches.
    EXPECT_EQ(Label_Color("Label_Car_Model"), 0xFF0000u);
    EXPECT_EQ(Label_Color("Label_User_Name"), 0x000000u);
    EXPECT_EQ(Label_Color("Label_Car_Num"), 0x0000FFu);

    W<QPushButton>("Button_CFG_User_Find_Again")->click();
    EXPECT_EQ(Text("Edit_Car_Num"), "BB2");
    EXPECT_EQ(Text("Edit_User_Address"), "Abbey Road");
    // BB2 has no User_Name, so the name shown for AA1 must be emptied and not left standing beside
    // another car's data.
    EXPECT_EQ(Text("Edit_User_Name"), "");
    EXPECT_EQ(Label_Color("Label_User_Address"), 0xFF0000u);
    EXPECT_EQ(Label_Color("Label_Car_Model"), 0x000000u);
    // CC3 (e-mail and comments only) and the broken files are passed: Again wraps around.
    W<QPushButton>("Button_CFG_User_Find_Again")->click();
    EXPECT_EQ(Text("Edit_Car_Num"), "AA1");

    // The exact file name; then a text nobody holds clears the record.
    text->clear();
    Type(text, "DD4");
    EXPECT_EQ(Text("Edit_Car_Model"), "Volvo");
    EXPECT_EQ(Label_Color("Label_Car_Num"), 0xFF0000u);
    // The text is now "DD4x", which matches nothing. The current file name is emptied along with
    // the fields, so later edits cannot land in the car found before.
    Type(text, "x");
    EXPECT_EQ(Text("Edit_Car_Num"), "");
    EXPECT_EQ(Text("Edit_Car_Model"), "");
    EXPECT_EQ(shell::Settings().CFG_File_Name, "");

    find->click();
    EXPECT_TRUE(text->isHidden());
    EXPECT_TRUE(W<QPushButton>("Button_CFG_User_New")->isEnabled());
}

TEST_F(Car_Record_Page, Number_Typed_Names_The_File)
{
    auto* number = W<QLineEdit>("Edit_Car_Num");
    ASSERT_TRUE(number);
    EXPECT_FALSE(W<QLineEdit>("Edit_Car_Model")->isEnabled());
    // The slash and the backslash are dropped and the characters around them kept, so five keys
    // give "AB1".
    Type(number, "AB/\\1");
    EXPECT_EQ(number->text(), "AB1");
    // The file name follows the number at each accepted key, with no need to leave the field.
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB1.cfg");
    EXPECT_TRUE(W<QLineEdit>("Edit_Car_Model")->isEnabled());
    EXPECT_FALSE(W<QLabel>("Label_Car_File")->isHidden());
    // The folder holds no AB1.cfg yet, and the label says so. The expected text is taken from the
    // translation table, not spelled out, so the check does not depend on the language.
    EXPECT_EQ(W<QLabel>("Label_Car_File")->text(), shell::Decode_Text(shell::Translate_Once("Error_NewWrite")));
    // The number holds at most 8 characters: "AB1" and six more would make 9, so the final "7" is
    // refused.
    Type(number, "234567");
    EXPECT_EQ(number->text(), "AB123456");
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB123456.cfg");

    Type(W<QLineEdit>("Edit_User_Name"), "Ivan");
    EXPECT_EQ(Cfg().User_Name, "Ivan");
    auto* memo = W<QPlainTextEdit>("Memo_Car_Comments");
    Bring_Into_Sight(*page, memo);
    memo->setFocus();
    Type(memo, "ab\ncd");
    // A line break in the comments is stored as the two characters 0x1D 0x1A, which keeps them on
    // one line of the car file. The literal is split because "cd" would otherwise be read as more
    // hex digits of the escape.
    EXPECT_EQ(Cfg().Car_Comments, "ab\x1D\x1A" "cd");
    W<QPushButton>("Button_CFG_Clear_Comments")->click();
    EXPECT_EQ(memo->toPlainText(), "");
    EXPECT_EQ(Cfg().Car_Comments, "");
}

// A character that would make the number a name no file may have is refused where it is typed:
// the number and the cursor stay as they were. A leading "." (a hidden file) is one of them.
TEST_F(Car_Record_Page, A_Refused_Character_Leaves_The_Number_And_The_Cursor)
{
    auto* number = W<QLineEdit>("Edit_Car_Num");
    ASSERT_TRUE(number);
    Type(number, "AB12");
    // The cases run in order on the same field, each starting from the text the one before left.
    // The fourth turns "AB12" into "AB.12"; the fifth then tries a second dot right after the
    // first, which would give "AB..12" and is refused.
    const struct {
        int at;
        const char* typed;
        const char* text;  // afterwards
        int cursor;
    } cases[] = {
        {2, "/", "AB12", 2},   {0, ".", "AB12", 0},  {4, "\\", "AB12", 4},
        {2, ".", "AB.12", 3},  {3, ".", "AB.12", 3}, {0, "x", "xAB.12", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " at " + std::to_string(c.at));
        number->setCursorPosition(c.at);
        Type(number, c.typed);
        EXPECT_EQ(number->text(), c.text);
        EXPECT_EQ(number->cursorPosition(), c.cursor);
        // Checked after refused keys too: the file name must not take up a character the field did
        // not.
        EXPECT_EQ(shell::Settings().CFG_File_Name, std::string(c.text) + ".cfg");
    }
    // A refused Backspace ("A." would name "A..cfg") leaves the cursor too.
    number->setText("A.B");
    number->setCursorPosition(3);
    Press_Key(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), "A.B");
    EXPECT_EQ(number->cursorPosition(), 3);
    // A leading "." already shown (an older settings file) goes with Backspace.
    number->setText(".AB");
    number->setCursorPosition(1);
    Press_Key(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), "AB");
    EXPECT_EQ(shell::Settings().CFG_File_Name, "AB.cfg");
}

// The car file uses "{" for its remarks: a "{" typed into a record field or the comments is
// stored as "(", and the fitter is told when he leaves the field, which then shows what is stored.
TEST_F(Car_Record_Page, A_Brace_Typed_Is_Told_When_The_Field_Is_Left)
{
    page->show();
    page->activateWindow();
    // Qt delivers focus changes only in the active window, and activation comes from the window
    // system some time later. Without this wait the handlers for leaving a field might not run.
    ASSERT_TRUE(test_support::Wait_Until([&] { return page->isActiveWindow(); }, 3000));
    Type(W<QLineEdit>("Edit_Car_Num"), "A1");
    auto* model = W<QLineEdit>("Edit_Car_Model");
    auto* memo = W<QPlainTextEdit>("Memo_Car_Comments");
    for (QWidget* field : {static_cast<QWidget*>(model), static_cast<QWidget*>(memo)}) {
        SCOPED_TRACE(field->objectName().toStdString());
        shell::reset_message_state();
        field->setFocus();
        Type(field, "Golf {GTI}");
        // The replacement is made while typing but stays silent; the message comes only when the
        // focus moves on to the next field.
        EXPECT_EQ(shell::message_state().Message_Kind, 0);
        W<QLineEdit>("Edit_Car_Engine")->setFocus();
        EXPECT_EQ(shell::message_state().Message_Kind, 4);
        EXPECT_EQ(shell::message_state().Message_Text, "The car file cannot hold the character \"{\"; it is stored as \"(\".");
        // Leaving it again says nothing more.
        shell::reset_message_state();
        field->setFocus();
        W<QLineEdit>("Edit_Car_Engine")->setFocus();
        EXPECT_EQ(shell::message_state().Message_Kind, 0);
    }
    // Only the opening brace is replaced; the closing one is kept, in the field and in the model
    // alike.
    EXPECT_EQ(model->text(), "Golf (GTI}");
    EXPECT_EQ(Cfg().Car_Model, "Golf (GTI}");
    EXPECT_EQ(memo->toPlainText(), "Golf (GTI}");
    EXPECT_EQ(Cfg().Car_Comments, "Golf (GTI}");
}

TEST_F(Car_Record_Page, Enter_Down_And_Up_Move_Along_The_Record)
{
    page->show();
    page->activateWindow();
    ASSERT_TRUE(test_support::Wait_Until([&] { return page->isActiveWindow(); }, 3000));
    // The number comes first because the fields after it are disabled without one, and a disabled
    // field cannot take the focus.
    Type(W<QLineEdit>("Edit_Car_Num"), "A1");
    auto* number = W<QLineEdit>("Edit_Car_Num");
    number->setFocus();
    EXPECT_TRUE(page->Is_Car_Edit_Focused());
    Press_Key(number, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), W<QLineEdit>("Edit_Car_Model"));
    // Each key goes to whichever field has the focus now, so a wrong step shows up in the checks
    // that follow.
    Press_Key(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), W<QLineEdit>("Edit_Car_Engine"));
    Press_Key(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), W<QLineEdit>("Edit_Car_Model"));
    page->Control("Edit_CFG_PG_RPM")->setFocus();
    EXPECT_FALSE(page->Is_Car_Edit_Focused());
}

TEST_F(Car_Record_Page, Password_Button_Follows_The_Link_And_The_Firmware)
{
    auto* password = W<QPushButton>("Button_CFG_User_Password");
    EXPECT_FALSE(password->isEnabled());
    // Versions are held times 100, so 445 is 4.45. The rule is no simple minimum: 444 is refused
    // although the lower 255 is allowed.
    for (const auto& [version, enabled] : {std::pair{445, true}, std::pair{444, false}, std::pair{255, true}}) {
        comm::state().Firmware_Version = version;
        comm::state().Applied_Feature_Set = comm::Feature_Set_Kind::By_Version;
        // The gate works from the version and feature set kind assigned just above; Sync_Controls
        // then carries its result to the button.
        comm::Version_Gate_Password();
        page->Sync_Controls();
        EXPECT_EQ(password->isEnabled(), enabled) << version;
    }
}

// ---- Clients window ----

class Clients_Window : public Car_Record_Page {
protected:
    void SetUp() override
    {
        Car_Record_Page::SetUp();
        // The names mix upper and lower case, and one extension is in capitals, so that listing
        // and sorting are both tried without regard to case.
        Write_Car("b2.cfg", Line_Car_Record_Page("Car_Model", "golf") + Line_Car_Record_Page("User_Name", "Zed") + Line_Car_Record_Page("Car_Comments", "one\x1D\x1Atwo"));
        // A1 fills every column of the list. Its GP_Time is no column; it shows in the load test
        // that the whole configuration was loaded and not just the record.
        Write_Car("A1.cfg", Line_Car_Record_Page("Car_Model", "Audi") + Line_Car_Record_Page("Car_Engine", "1.8") + Line_Car_Record_Page("Car_Jet", "2.0") +
                                Line_Car_Record_Page("Date_Save", "01.02.2024") + Line_Car_Record_Page("Date_Mounting", "03.04.2023") +
                                Line_Car_Record_Page("User_Name", "adam") + Line_Car_Record_Page("User_Phone", "555") + Line_Car_Record_Page("User_Address", "Main 1") +
                                Line_Car_Record_Page("User_eMail", "a@b") + Line_Car_Record_Page("Car_Comments", "fine") + Line_Car_Record_Page("GP_Time", "25"));
        Write_Car("C3.CFG", Line_Car_Record_Page("Car_Model", "BMW") + Line_Car_Record_Page("User_Name", "Bob"));
        // Files that give an empty row or none, and must not stop the list.
        Write_Car("d4.cfg", "");
        // The length is given because the bytes begin with zeros, where a plain literal would end
        // at once.
        Write_Car("e5.cfg", std::string("\0\0\xFF\x01", 4) + std::string(100000, 'x'));
        std::filesystem::create_directories(folder.Path("Config/f6.cfg"));
        dtb = std::make_unique<TForm_DTB>();
        // The page keeps a pointer for its View button; the window itself belongs to this fixture.
        page->Set_DTB(dtb.get());
    }
    void TearDown() override
    {
        // The window goes before the page and the folder it was built on.
        dtb.reset();
        Car_Record_Page::TearDown();
    }
    QTreeWidget* List() { return dtb->ListView_DTB; }
    QString Cell(int row, int column) { return List()->topLevelItem(row)->text(column); }
    QStringList Column(int column)
    {
        QStringList out;
        for (int r = 0; r < List()->topLevelItemCount(); ++r)
            out << Cell(r, column);
        return out;
    }
    std::unique_ptr<TForm_DTB> dtb;
};

TEST_F(Clients_Window, Lists_Every_Car_File)
{
    // Load is disabled until the list has been filled; FormActivate fills it and the button is
    // checked again below.
    EXPECT_FALSE(dtb->Button_DTB_Load->isEnabled());
    dtb->FormActivate();
    EXPECT_EQ(dtb->windowTitle(), "Clients database");
    EXPECT_EQ(List()->headerItem()->text(0), "Number");
    EXPECT_EQ(List()->headerItem()->text(3), "Jets");
    EXPECT_EQ(List()->headerItem()->text(9), "eMail");
    EXPECT_EQ(dtb->Button_DTB_Load->text(), "Load");
    EXPECT_EQ(List()->columnWidth(0), 80);
    EXPECT_EQ(List()->columnWidth(6), 110);
    // The comments sit in a hidden column, from which the label under the list is filled when a
    // row is selected.
    EXPECT_TRUE(List()->isColumnHidden(10));
    EXPECT_EQ(List()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(List()->editTriggers(), QAbstractItemView::NoEditTriggers);

    // Sorted by number without regard to case; by character code C3 would come before b2. The
    // empty and the binary file each give a row, the folder f6.cfg gives none.
    ASSERT_EQ(Column(0), (QStringList{"A1", "b2", "C3", "d4", "e5"}));
    const QStringList a1 = {"A1", "Audi", "1.8", "2.0", "01.02.2024", "03.04.2023", "adam", "555", "Main 1", "a@b", "fine"};
    for (int c = 0; c < 11; ++c)
        EXPECT_EQ(Cell(0, c), a1[c]) << c;
    // Missing keys are empty sub-items.
    EXPECT_EQ(Cell(2, 1), "BMW");
    EXPECT_EQ(Cell(2, 2), "");
    EXPECT_EQ(Cell(3, 1), "");
    EXPECT_TRUE(dtb->Button_DTB_Load->isEnabled());

    // A row's comments, their line breaks shown.
    List()->setCurrentItem(List()->topLevelItem(1));
    EXPECT_EQ(dtb->Label_DTB_Comment->text(), "one\ntwo");

    // Rebuilt at every activation.
    Write_Car("A0.cfg", Line_Car_Record_Page("Car_Model", "Fiat"));
    // Filling the list again drops the selection, so the comment of the row chosen before must go
    // as well.
    dtb->FormActivate();
    EXPECT_EQ(Column(0).front(), "A0");
    EXPECT_EQ(dtb->Label_DTB_Comment->text(), "");
}

TEST_F(Clients_Window, Placed_Below_The_Main_Windows_Top)
{
    QWidget main;
    // The main window is looked up by this object name, so a bare widget can take its place. The
    // clients window shares its left edge and sits 55 pixels lower: 80 + 55 = 135.
    main.setObjectName("Form_OstrelGAS");
    main.move(10, 80);
    dtb->FormActivate();
    EXPECT_EQ(dtb->pos(), QPoint(10, 135));
}

TEST_F(Clients_Window, Sorts_By_A_Column_Without_Regard_To_Case)
{
    dtb->FormActivate();
    dtb->ListView_DTBColumnClick(6);
    // Empty names come first. By character code "adam" would follow "Zed", since capitals sort
    // before small letters.
    EXPECT_EQ(Column(6), (QStringList{"", "", "adam", "Bob", "Zed"}));
    EXPECT_EQ(dtb_state().DTB_Sort_Column, 6);
    // The same column again keeps the ascending order.
    List()->header()->sectionClicked(6);
    EXPECT_EQ(Column(6), (QStringList{"", "", "adam", "Bob", "Zed"}));
    // The whole rows move with the sorted column, and d4 and e5, both without a name, stay in
    // number order.
    EXPECT_EQ(Column(0), (QStringList{"d4", "e5", "A1", "C3", "b2"}));
    dtb->ListView_DTBColumnClick(1);
    EXPECT_EQ(Column(1), (QStringList{"", "", "Audi", "BMW", "golf"}));
    dtb->ListView_DTBColumnClick(0);
    EXPECT_EQ(Column(0), (QStringList{"A1", "b2", "C3", "d4", "e5"}));
}

TEST_F(Clients_Window, Load_Without_A_Link_Loads_The_Car)
{
    shell::state().Active_Page = 1;
    dtb->show();
    dtb->FormActivate();
    // Nothing selected: nothing loaded.
    dtb->Button_DTB_LoadClick();
    EXPECT_EQ(shell::Settings().CFG_File_Name, "");
    List()->setCurrentItem(List()->topLevelItem(0));
    // A double click on a row does what the Load button does.
    dtb->ListView_DTBDblClick();
    EXPECT_EQ(shell::Settings().CFG_File_Name, "A1.cfg");
    EXPECT_EQ(shell::Settings().CFG_File_Path, folder.Path("Config"));
    EXPECT_EQ(Cfg().GP_Time, 25);
    EXPECT_EQ(Cfg().User_Name, "adam");
    // Without a link the load runs at once and leaves no request behind; while linked it would
    // wait as a request for the next reply.
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_FALSE(dtb->isVisible());
}

TEST_F(Clients_Window, View_Button_Opens_It)
{
    page->Select_CFG_Option(18);
    page->Sync_Controls();
    W<QPushButton>("Button_CFG_User_View")->click();
    EXPECT_TRUE(dtb->isVisible());
    // Closed here so that no open window is left for TearDown.
    dtb->close();
}

TEST(Settings_New_Car, Box_And_Label_Set_No_More_Show)
{
    // This test has no fixture, so it resets the shared program state itself before the page is
    // built.
    program::Reset_Program_State();
    shell::TabSheet_Settings page;
    shell::Settings().Show_New_Car = 1;
    page.Show_Settings_Page();
    EXPECT_TRUE(page.CheckBox_New_Car->isChecked());
    // A click on the label flips the box and stores the new value, the same as a click on the box;
    // the two clicks here take the setting from 1 to 0 and back.
    page.Label_New_CarClick();
    EXPECT_FALSE(page.CheckBox_New_Car->isChecked());
    EXPECT_EQ(shell::Settings().Show_New_Car, 0);
    page.CheckBox_New_Car->click();
    EXPECT_EQ(shell::Settings().Show_New_Car, 1);
}

} // namespace
