// The Configuration page's help line, driven the way a user drives it: mouse moves delivered
// through the main window (so only controls with mouse tracking on receive them), the focus
// entering an edit and keys typed into it. The program runs as at start-up, offscreen.
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Help_Line.h"
#include "tools/configuration/CFG_Option_List.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "model/Configuration_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWindow>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace configuration;

namespace {

using Names = std::set<std::string>;

TEST(Help_Bindings, Each_Control_Event_Has_One_Handler)
{
    std::map<std::pair<std::string, Help_Event>, std::string> seen;
    std::set<std::pair<std::string, Help_Event>> handlers;
    int specials = 0;
    for (const Help_Binding& b : CFG_Help_Bindings()) {
        EXPECT_TRUE(handlers.insert({b.Handler, b.Event}).second) << b.Handler;
        EXPECT_FALSE(b.Text_From.empty()) << b.Handler;
        for (const std::string& c : b.Bound) {
            const auto [it, fresh] = seen.insert({{c, b.Event}, b.Handler});
            EXPECT_TRUE(fresh) << c << " bound by " << it->second << " and " << b.Handler;
        }
        // Buttons highlight nothing.
        if (b.Kind == Help_Kind::Text) {
            EXPECT_TRUE(b.Highlighted.empty()) << b.Handler;
        }
        if (b.Handler == "Label_CFG_PG_PreheatingMouseMove" || specials > 0)
            ++specials;
    }
    // The special handlers, from the preheating one to the end.
    EXPECT_EQ(specials, 44);
    // The item rule: a label's edit, up-down, check box and radio button.
    const Help_Binding* b = Find_Help_Binding("UpDown_CFG_GP_RPM_Petrol_Idle", Help_Event::Mouse_Move);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Handler, "Label_CFG_GP_RPM_Petrol_IdleMouseMove");
    b = Find_Help_Binding("RadioButton_CFG_Check_Sensors2", Help_Event::Mouse_Move);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Text_From, "RadioGroup_CFG_Check_Sensors2");
    b = Find_Help_Binding("Edit_Car_Jet", Help_Event::Key_Press);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->Handler, "Edit_Car_JetKeyPress");
    EXPECT_EQ(b->Highlighted, std::vector<std::string>{"Label_Car_Jet"});
    EXPECT_FALSE(Find_Help_Binding("Edit_Car_Jet", Help_Event::Mouse_Move) == nullptr);
    EXPECT_EQ(Find_Help_Binding("Edit_CFG_PG_Temper", Help_Event::Key_Press), nullptr);
}


class Help_Line : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    TabSheet_Configuration* page = nullptr;

    void SetUp() override
    {
        program::Reset_Program_State();
        dir.Write(Exe_Base() + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n");
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        page = test_support::Configuration_Page();
        ASSERT_TRUE(page);
        test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(page);
        test_support::Main_Window()->PageControl_OstrelGASChange();
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    QWidget* W(const std::string& name) const
    {
        if (QWidget* w = page->Control(name))
            return w;
        return test_support::Main_Window()->findChild<QWidget*>(QString::fromStdString(name));
    }
    // Every hint a distinct, known text.
    void Set_Hints() const
    {
        for (const Help_Binding& b : CFG_Help_Bindings()) {
            std::vector<std::string> names = b.Bound;
            names.push_back(b.Text_From);
            for (const std::string& n : names)
                if (QWidget* w = W(n)) {
                    w->setToolTip(QString::fromStdString(n + " hint"));
                    // The page puts a button's own hint back on it at each sync.
                    if (configuration::Has_Ctl(n) && configuration::Ctl(n).Kind == configuration::Control_Kind::Button)
                        configuration::Ctl(n).Hint = n + " hint";
                }
        }
    }
    // The option group holding a control made current, so that the control is in view.
    void Bring_Into_View(QWidget* w) const
    {
        for (int n = 1; n <= 18; ++n)
            if (page->Group_Boxes[static_cast<size_t>(n)]->isAncestorOf(w)) {
                page->Select_CFG_Option(n);
                break;
            }
    }
    // A mouse move without a button, as the window system delivers it to the top-level window.
    static void Move(QWidget* w, QPoint at)
    {
        QWidget* top = w->window();
        const QPoint in_window = w->mapTo(top, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(in_window), QPointF(in_window), QPointF(w->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(top->windowHandle(), &move);
    }
    // Two moves over the control, the line spoiled between them: the second, which brings no
    // entering with it, must write the line again by itself.
    void Move_Over(QWidget* w) const
    {
        Move(w, QPoint(w->width() / 2 - 1, w->height() / 2));
        cfg_options().Help_Text = "spoiled";
        page->Show_CFG_Option_View();
        Move(w, QPoint(w->width() / 2, w->height() / 2));
    }
    Names Highlighted() const
    {
        Names on;
        for (QLabel* l : page->CFG_Param_Labels())
            if (l->autoFillBackground())
                on.insert(l->objectName().toStdString());
        return on;
    }
    std::string Help() const { return page->Label_CFG_Help->text().toStdString(); }
};

TEST_F(Help_Line, Moving_Over_A_Control_Shows_Its_Hint_And_Highlights_Its_Labels)
{
    Set_Hints();
    const struct {
        const char* control;
        const char* text_from;
        Names highlighted;
    } cases[] = {
        // Label handlers: the label, its edit, up-down, check box, radio button.
        {"Label_CFG_PG_Temper", "Label_CFG_PG_Temper", {"Label_CFG_PG_Temper"}},
        {"Edit_CFG_PG_Temper", "Label_CFG_PG_Temper", {"Label_CFG_PG_Temper"}},
        {"UpDown_CFG_GP_Pressure", "Label_CFG_GP_Pressure", {"Label_CFG_GP_Pressure"}},
        {"CheckBox_CFG_GP_Pressure_High", "Label_CFG_GP_Pressure_High", {"Label_CFG_GP_Pressure_High"}},
        // An item the page shows by its radio button alone: the button's own hint.
        {"RadioButton_CFG_LPG", "RadioButton_CFG_LPG", {}},
        {"Label_User_eMail", "Label_User_eMail", {"Label_User_eMail"}},
        // Button handlers: the button's own hint, nothing highlighted; a main button too.
        {"Button_CFG_Save", "Button_CFG_Save", {}},
        {"Button_CFG_Load", "Button_CFG_Load", {}},
        {"Button_Input", "Button_Input", {}},
        // Special rows.
        {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", {"Label_CFG_PG_Preheating", "Label_CFG_PG_Preheating_Temp"}},
        {"CheckBox_CFG_Level_DIN1", "CheckBox_CFG_Level_DIN1", {}},
        {"Edit_CFG_Infl_CollPress_S2", "UpDown_CFG_Infl_CollPress_S0", {}},
        {"Edit_CFG_Influence_CollectorPressure", "UpDown_CFG_Influence_CollectorPressure",
         {"Label_CFG_Influence_CollectorPressure"}},
        {"Edit_CFG_Infl_Lambda", "UpDown_CFG_Infl_Lambda", {}},
        {"Memo_Car_Comments", "GroupBox_IN_Comments", {}},
        {"UpDown_CFG_ST_Speed", "Label_CFG_ST_Mileage", {"Label_CFG_ST_Mileage", "Label_CFG_ST_Speed"}},
        {"Edit_Date_Mounting_set", "Label_Date_Mounting", {"Label_Date_Mounting"}},
    };
    for (const auto& c : cases) {
        QWidget* w = W(c.control);
        ASSERT_TRUE(w) << c.control;
        Bring_Into_View(w);
        EXPECT_TRUE(w->isVisible()) << c.control;
        Move_Over(w);
        EXPECT_EQ(Help(), std::string(c.text_from) + " hint") << c.control;
        EXPECT_EQ(Highlighted(), c.highlighted) << c.control;
    }
}

TEST_F(Help_Line, Label_To_Up_Down_Keeps_The_Line_And_A_Button_Clears_The_Highlight)
{
    Set_Hints();
    QWidget* label = W("Label_CFG_PG_Temper");
    QWidget* updown = W("UpDown_CFG_PG_Temper");
    ASSERT_TRUE(label && updown);
    Bring_Into_View(label);
    Move(label, QPoint(3, 3));
    EXPECT_EQ(Help(), "Label_CFG_PG_Temper hint");
    // Onto the up-down's text, then its arrows.
    Move(updown, QPoint(4, updown->height() / 2));
    EXPECT_EQ(Help(), "Label_CFG_PG_Temper hint");
    EXPECT_EQ(Highlighted(), Names{"Label_CFG_PG_Temper"});
    Move(updown, QPoint(updown->width() - 3, 3));
    EXPECT_EQ(Help(), "Label_CFG_PG_Temper hint");
    EXPECT_EQ(Highlighted(), Names{"Label_CFG_PG_Temper"});
    // Leaving for empty page space changes nothing.
    Move(page, QPoint(page->width() - 2, 2));
    EXPECT_EQ(Help(), "Label_CFG_PG_Temper hint");
    EXPECT_EQ(Highlighted(), Names{"Label_CFG_PG_Temper"});
    Move(W("Button_CFG_Save"), QPoint(5, 5));
    EXPECT_EQ(Help(), "Button_CFG_Save hint");
    EXPECT_TRUE(Highlighted().empty());
    // A label whose hint is empty empties the line and is still highlighted.
    W("Label_CFG_PG_Pressure")->setToolTip(QString());
    Move(W("Label_CFG_PG_Pressure"), QPoint(3, 3));
    EXPECT_EQ(Help(), "");
    EXPECT_EQ(Highlighted(), Names{"Label_CFG_PG_Pressure"});
}

TEST_F(Help_Line, Entering_And_Typing_Into_A_Client_Field)
{
    Set_Hints();
    auto* phone = qobject_cast<QLineEdit*>(W("Edit_User_Phone"));
    ASSERT_TRUE(phone);
    Bring_Into_View(phone);
    test_support::Main_Window()->activateWindow();
    QApplication::setActiveWindow(test_support::Main_Window());
    phone->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(phone->hasFocus());
    EXPECT_EQ(Help(), "Label_User_Phone hint");
    EXPECT_EQ(Highlighted(), Names{"Label_User_Phone"});
    // Each key shows it again and is typed as it is.
    page->Select_CFG_Option(page->CFG_Option_Current());
    EXPECT_NE(Help(), "Label_User_Phone hint");
    for (char ch : {'5', '+'}) {
        QKeyEvent press(QEvent::KeyPress, ch == '5' ? Qt::Key_5 : Qt::Key_Plus, Qt::NoModifier, QString(QChar(ch)));
        QCoreApplication::sendEvent(phone, &press);
        EXPECT_EQ(Help(), "Label_User_Phone hint");
        EXPECT_EQ(Highlighted(), Names{"Label_User_Phone"});
    }
    EXPECT_EQ(phone->text(), "5+");
}

TEST_F(Help_Line, Yellow_Wire_Adds_The_Wires_Function)
{
    Set_Hints();
    QWidget* label = W("Label_CFG_PG_Yellow_Wire");
    ASSERT_TRUE(label);
    Bring_Into_View(label);
    const std::pair<int, std::string> modes[] = {
        {1, "Label_CFG_PG_Yellow_Wire hint. Turn off petrol pump after switching to gas"},
        {2, "Label_CFG_PG_Yellow_Wire hint. Dublication of the gas valve petrol valve"},
        {4, "Label_CFG_PG_Yellow_Wire hint. Resetting the petrol fuel level sensor"},
        {3, "Label_CFG_PG_Yellow_Wire hint. "},
    };
    for (const auto& [mode, text] : modes) {
        configuration::state().Configuration.PG_Yellow_Wire = static_cast<uint8_t>(mode);
        Move_Over(label);
        EXPECT_EQ(Help(), text) << mode;
        EXPECT_EQ(Highlighted(), Names{"Label_CFG_PG_Yellow_Wire"}) << mode;
    }
}

TEST_F(Help_Line, Open_Pop_Up_Shows_The_Text_Too_But_Not_The_Yellow_Wire)
{
    Set_Hints();
    TForm_MiniCFG* popup = test_support::MiniCFG_Window();
    ASSERT_TRUE(popup);
    QWidget* yellow = W("Label_CFG_PG_Yellow_Wire");
    ASSERT_TRUE(yellow);
    Bring_Into_View(yellow);
    Show_MiniCFG(popup, 20);
    ASSERT_TRUE(popup->Is_Open());
    QWidget* borrowed = W("Label_CFG_PG_RPM");
    ASSERT_TRUE(borrowed);
    ASSERT_EQ(borrowed->window(), popup);
    Move_Over(borrowed);
    EXPECT_EQ(popup->Label_MiniCFG_Help->text(), "Label_CFG_PG_RPM hint");
    EXPECT_EQ(Help(), "Label_CFG_PG_RPM hint");
    EXPECT_EQ(Highlighted(), Names{"Label_CFG_PG_RPM"});
    QWidget* edit = W("Edit_CFG_PG_RPM");
    ASSERT_TRUE(edit);
    Move(edit, QPoint(3, 3));
    EXPECT_EQ(popup->Label_MiniCFG_Help->text(), "Label_CFG_PG_RPM hint");
    // The yellow wire writes the main window's line only.
    configuration::state().Configuration.PG_Yellow_Wire = 1;
    ASSERT_TRUE(yellow->isVisible());
    Move(yellow, QPoint(3, 3));
    EXPECT_EQ(Help(), "Label_CFG_PG_Yellow_Wire hint. Turn off petrol pump after switching to gas");
    EXPECT_EQ(popup->Label_MiniCFG_Help->text(), "Label_CFG_PG_RPM hint");
    // A button on the main window reaches both lines again.
    Move(W("Button_CFG_Save"), QPoint(5, 5));
    EXPECT_EQ(popup->Label_MiniCFG_Help->text(), "Button_CFG_Save hint");
    EXPECT_EQ(Help(), "Button_CFG_Save hint");
    popup->close();
}

TEST_F(Help_Line, Line_Fills_Its_Panel_Centred_And_Wrapped)
{
    QWidget* panel = page->Panel_CFG_Options_Help;
    ASSERT_TRUE(panel);
    EXPECT_EQ(page->Label_CFG_Help->parentWidget(), panel);
    EXPECT_EQ(page->Label_CFG_Help->geometry(), panel->rect().adjusted(4, 4, -4, -4));
    EXPECT_EQ(page->Label_CFG_Help->alignment(), Qt::AlignCenter);
    EXPECT_TRUE(page->Label_CFG_Help->wordWrap());
}

} // namespace
