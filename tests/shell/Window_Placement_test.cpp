// Every window the program places itself opens where the fitter can reach it: inside the screen's
// available area, at the place it is meant for wherever that fits. The whole program started offscreen.
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/link/Device_Password.h"
#include "windows/widgets/Path_Label.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/link/TForm_PSW.h"
#include "windows/link/TForm_Port.h"
#include "windows/link/TForm_Sim.h"
#include "windows/shell/TabSheet_Settings.h"
#include "windows/widgets/Window_Placement.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

#include <string>

using namespace shell;

namespace {

QRect Area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

// A table of frames against a 1366x768 desktop with a 40-pixel panel at the bottom, and one against a
// second screen right of the first with a panel at its top.
TEST(Window_Placement, Keeps_The_Frame_Inside_The_Area_And_At_Its_Place_Where_It_Fits)
{
    const QRect desk(0, 0, 1366, 728);
    const QRect second(1366, 24, 1920, 1056);
    const struct {
        const char* what;
        QRect frame;
        QRect area;
        QPoint at;
    } cases[] = {
        {"fits: stays", {100, 50, 786, 540}, desk, {100, 50}},
        {"simulator below the main window: slides up", {0, 562, 527, 462}, desk, {0, 266}},
        {"stored 5000/6000", {5000, 6000, 786, 540}, desk, {580, 188}},
        {"indicator at left 99999", {99999, 100, 150, 120}, desk, {1216, 100}},
        {"left of and above the screen", {-300, -20, 400, 300}, desk, {0, 0}},
        {"exactly at the bottom-right corner", {580, 188, 786, 540}, desk, {580, 188}},
        {"wider and taller than the area: top-left corner in it", {-50, 400, 1500, 800}, desk, {0, 0}},
        {"taller only: top in, left kept", {200, 100, 400, 900}, desk, {200, 0}},
        {"second screen with a top panel", {3000, 0, 400, 300}, second, {2886, 24}},
        {"no area known: unchanged", {5000, 6000, 10, 10}, QRect(), {5000, 6000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(widgets::Keep_Inside(c.frame, c.area), c.at) << c.what;
}

// The "Are you sure" box of the password window: centred on 6 pixels per character plus 60, and 115
// high, worked out by hand.
TEST(Window_Placement, Password_Question_Corner_Inside_Its_Window)
{
    const struct {
        int left, top, width, height, length;
        int x, y;
    } cases[] = {
        {100, 50, 500, 400, 12, 100 + (500 - 132) / 2, 50 + (400 - 115) / 2},  // 284, 192
        {0, 0, 100, 100, 12, (100 - 132) / 2, (100 - 115) / 2},                // -16, -7: rounds toward zero
    };
    for (const auto& c : cases) {
        const comm::PSW_Box_Corner at = comm::PSW_Confirm_Corner(c.left, c.top, c.width, c.height, c.length);
        EXPECT_EQ(at.Left, c.x);
        EXPECT_EQ(at.Top, c.y);
    }
}

class Started_Program : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override { program::Reset_Program_State(); }
    void TearDown() override
    {
        comm::live_pass_settings().Sim_Checked = false;
        Destroy_All_Windows();
        Reset_Settings();
        reset_translation_state();
        reset_message_state();
    }
    void Start(const std::string& settings_text)
    {
        const std::string ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini";
        dir.Write(ini, settings_text);
        Create_All_Windows();
        test_support::Main_Window()->show();
    }
    static bool Inside(const QWidget* w) { return Area().contains(w->frameGeometry()); }
};

class Window_Placement_Program : public Started_Program {};

// A stored place off every screen opens the main window whole on the screen; one that fits is kept.
TEST_F(Window_Placement_Program, Stored_Main_Window_Place_Is_Kept_On_The_Screen)
{
    const struct {
        int left, top;
        bool kept;
    } cases[] = {{5000, 6000, false}, {-400, 30, false}, {4, 3, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        Start("Full_Screen False\r\nPosition_Left " + std::to_string(c.left) + "\r\nPosition_Top " +
              std::to_string(c.top) + "\r\n");
        EXPECT_TRUE(Inside(test_support::Main_Window())) << test_support::Main_Window()->frameGeometry().x() << ","
                                            << test_support::Main_Window()->frameGeometry().y();
        if (c.kept) {
            EXPECT_EQ(test_support::Main_Window()->pos(), QPoint(c.left, c.top));
        }
        Destroy_All_Windows();
        Reset_Settings();
    }
}

// Below the main window there is no room on the screen: the simulator slides up until its sliders and
// buttons are on it, and keeps its left edge under the main window's.
TEST_F(Window_Placement_Program, Simulator_Below_The_Main_Window_Stays_On_The_Screen)
{
    Start("Full_Screen False\r\nPosition_Left 10\r\nPosition_Top 40\r\n");
    comm::TForm_Sim* sim = test_support::Sim_Window();
    ASSERT_NE(sim, nullptr);
    ASSERT_GT(test_support::Main_Window()->frameGeometry().bottom() + sim->frameGeometry().height(), Area().bottom())
        << "the case needs a simulator that does not fit below";
    test_support::Main_Window()->TabSheet_Settings->CheckBox_Sim->click();
    ASSERT_TRUE(sim->isVisible());
    EXPECT_TRUE(Inside(sim)) << sim->frameGeometry().y() << "+" << sim->frameGeometry().height();
    EXPECT_EQ(sim->frameGeometry().bottom(), Area().bottom());
    EXPECT_EQ(sim->x(), test_support::Main_Window()->frameGeometry().left());
}

// The port search window, the new-car wizard and the password question stand where they belong on
// the main window (and the password window), worked out from the windows' frames.
TEST_F(Window_Placement_Program, Search_Wizard_And_Password_Question_Are_Placed_On_Their_Windows)
{
    Start("Full_Screen False\r\nPosition_Left 7\r\nPosition_Top 20\r\n");
    QRect main = test_support::Main_Window()->frameGeometry();
    auto centred = [&](const QWidget* w) {
        const QRect f = w->frameGeometry();
        return QPoint(main.x() + (main.width() - f.width()) / 2, main.y() + (main.height() - f.height()) / 2);
    };

    test_support::Port_Window()->show();
    EXPECT_EQ(test_support::Port_Window()->pos(), centred(test_support::Port_Window()));
    test_support::Port_Window()->close();

    test_support::OG_Input_Window()->Input_Open();
    EXPECT_EQ(test_support::OG_Input_Window()->pos(), centred(test_support::OG_Input_Window()));

    test_support::Reach_Password_Window()->show();
    const QRect psw = comm::TForm_PSW::Built()->frameGeometry();
    const auto box = comm::Make_PSW_Confirm_Box("Are you sure");
    EXPECT_EQ(box->pos(), QPoint(psw.x() + (psw.width() - 6 * 12 - 60) / 2, psw.y() + (psw.height() - 115) / 2));
    EXPECT_EQ(box->text(), "Are you sure");
    EXPECT_EQ(box->icon(), QMessageBox::Warning);
}

// The port status shows a long device path cut in its middle, so that the device's own name at its
// end shows; the whole path is its tool-tip. A short name shows whole, with no tool-tip.
TEST_F(Window_Placement_Program, Port_Status_Cuts_A_Long_Path_In_The_Middle)
{
    Start("Full_Screen False\r\n");
    auto* label = qobject_cast<widgets::Path_Label*>(test_support::Main_Window()->Label_PortStatus);
    ASSERT_NE(label, nullptr);
    const struct {
        QString path;
        QString head, tail;
    } cases[] = {
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/d", "port0"},
        {"/tmp/drovan-link/gui/portlock", "/t", "lock"},
        {"/dev/ttyUSB0", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"COM1", "COM1", "COM1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        test_support::Main_Window()->Show_Port_Status(c.path.toStdString(), 32);
        label->grab();
        const QString shown = label->Shown_Text();
        EXPECT_TRUE(shown.startsWith(c.head)) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.tail)) << shown.toStdString();
        EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width());
        EXPECT_EQ(label->text(), c.path);
        EXPECT_EQ(label->toolTip(), shown == c.path ? QString() : c.path);
    }
}

// The readable form of a control's own name, as shown when no text table holds its key: the name
// after its kind's prefix, words apart. Only names of two words and more: a one-word caption such as
// "Gas" is a proper text of its own.
QString Name_As_Caption(const QString& object)
{
    static const char* const prefixes[] = {"Label_CFG_", "CheckBox_CFG_", "RadioButton_CFG_", "Button_CFG_",
                                           "GroupBox_CFG_", "Label_", "CheckBox_", "RadioButton_", "Button_",
                                           "GroupBox_", "SpeedButton_"};
    for (const char* prefix : prefixes)
        if (object.startsWith(QLatin1String(prefix))) {
            const QString item = object.mid(int(qstrlen(prefix)));
            return item.contains('_') ? QString(item).replace('_', ' ') : QString();
        }
    return {};
}

class Control_Captions : public Started_Program {};

// No caption on any page of the main window is its control's own name or key: each has a text from
// the built-in table (which language files translate).
TEST_F(Control_Captions, No_Page_Caption_Is_Its_Controls_Name)
{
    Start("Full_Screen False\r\n");
    std::string offenders;
    for (QWidget* w : test_support::Main_Window()->findChildren<QWidget*>()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            text = b->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            text = g->title();
        text = text.trimmed();
        const QString object = w->objectName();
        if (text.isEmpty() || object.isEmpty())
            continue;
        if (text == object || text == Name_As_Caption(object))
            offenders += object.toStdString() + " \"" + text.toStdString() + "\"\n";
    }
    EXPECT_EQ(offenders, "");
}

} // namespace
