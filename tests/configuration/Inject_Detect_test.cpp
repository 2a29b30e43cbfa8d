// The injection-type detection window offscreen, its timers' handlers called tick by tick, and the
// busy wheel it shares with the message window.
#include "windows/configuration/TForm_Inject_Detect.h"
#include "program/Served_Windows.h"
#include "windows/shell/TForm_MSG.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "tools/monitoring/Busy_Wheel.h"
#include "tools/configuration/CFG_Editors.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/Live_Data.h"
#include "platform/Win_Color.h"
#include "core/Message_Kind.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "windows/widgets/Main_Window_Ref.h"

#include <QAbstractButton>

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using configuration::TForm_Inject_Detect;

namespace {

const QColor Lime_Inject_Detect(0, 255, 0), Green(0, 128, 0), Yellow(255, 255, 0), Red_Inject_Detect(255, 0, 0), Black(0, 0, 0), White(255, 255, 255);

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y).toRgb(); }

// ---- the busy wheel ----

// A 64 x 64 wheel: centre (32, 32), spokes 32 long (less the margin). Spoke i of 20 points at
// 360 - 18 i degrees: spokes 0 and 20 straight down, spoke 5 (270) to the left, spoke 15 (90) to
// the right, spoke 10 (180) up.
TEST(Busy_Wheel, Spokes_Highlight_And_Next_Index)
{
    struct Case {
        int32_t steps, current, margin;
        int32_t next;
        QPoint highlighted;             // on the highlighted spoke
        std::vector<QPoint> plain;      // on other spokes
        std::vector<QPoint> empty;      // on none
    } cases[] = {
        // The last spoke wraps to spoke 0 (down); spokes 5 and 15 plain.
        {20, 20, 0, 0, {32, 58}, {{6, 32}, {58, 32}, {32, 6}}, {{20, 55}}},
        // Before the first call: spoke 0.
        {20, -1, 0, 0, {32, 50}, {{10, 32}}, {}},
        // Spoke 4 to 5: left highlighted, down plain.
        {20, 4, 0, 5, {10, 32}, {{32, 50}, {58, 32}}, {}},
        // A margin of 10 ends the spokes 22 from the centre.
        {20, 14, 10, 15, {50, 32}, {{32, 50}}, {{32, 60}, {60, 32}, {4, 32}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        QImage wheel;
        // 0xFFF75B is 5B F7 FF as red, green, blue; 0x0000FF is red.
        EXPECT_EQ(monitoring::Draw_Busy_Wheel(c.margin, 0, 360, c.steps, 4, 64, 64, c.current, 0xFFF75B, 0x0000FF, wheel), c.next);
        ASSERT_EQ(wheel.size(), QSize(64, 64));
        EXPECT_EQ(Pixel(wheel, c.highlighted.x(), c.highlighted.y()), Red_Inject_Detect);
        for (const QPoint& p : c.plain)
            EXPECT_EQ(Pixel(wheel, p.x(), p.y()), QColor(0x5B, 0xF7, 0xFF)) << p.x() << "," << p.y();
        for (const QPoint& p : c.empty)
            EXPECT_EQ(wheel.pixelColor(p).alpha(), 0) << p.x() << "," << p.y();
    }
}

TEST(Busy_Wheel, A_Negative_Step_Count_Draws_No_Spoke)
{
    QImage wheel;
    EXPECT_EQ(monitoring::Draw_Busy_Wheel(0, 0, 360, -1, 4, 40, 30, 5, 0x008000, 0x00FF00, wheel), 0);
    ASSERT_EQ(wheel.size(), QSize(40, 30));
    for (int y = 0; y < wheel.height(); ++y)
        for (int x = 0; x < wheel.width(); ++x)
            ASSERT_EQ(wheel.pixelColor(x, y).alpha(), 0) << x << "," << y;
}

// The message window's countdown turns the same wheel: 25 steps, pen 2, its colours, one spoke a
// tick, the highlight starting after spoke 0.
TEST(Busy_Wheel, The_Message_Windows_Countdown_Shows_The_Same_Wheel)
{
    program::Reset_Program_State();
    auto form = std::make_unique<shell::TForm_MSG>();
    program::Served().MSG = form.get();
    shell::Show_Message(shell::Kind_Timed_Text, "Done", 255);
    form->Timer_MSG_runTimer();
    ASSERT_TRUE(form->Image_MSG->isVisibleTo(form.get()));
    const QSize size = form->Image_MSG->size();
    for (int32_t spoke = 0; spoke < 3; ++spoke) {
        SCOPED_TRACE(spoke);
        form->Timer_MSGTimer();
        QImage expected;
        monitoring::Draw_Busy_Wheel(0, 0, 360, 25, 2, size.width(), size.height(), spoke, 0xFFF75B, 0x0000FF, expected);
        EXPECT_EQ(form->Image_MSG->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
                  expected.convertToFormat(QImage::Format_ARGB32));
    }
    form.reset();
    shell::reset_message_state();
}

// ---- the detection window ----

class Inject_Detect : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        test_support::Build_Configuration_Model();
        // A widget stands in for the main window's place; the wizard is the real one, hidden.
        main.setGeometry(100, 80, 800, 600);
        widgets::Set_Main_Window_Widget(&main);
        wizard = std::make_unique<configuration::TForm_OG_Input>();
        wizard->setGeometry(300, 200, 500, 400);
        Wizard_Before_Detection();
        form = std::make_unique<TForm_Inject_Detect>(wizard.get());
    }
    void TearDown() override
    {
        form.reset();
        wizard.reset();
        widgets::Set_Main_Window_Widget(nullptr);
    }

    // The wizard as it opens the detection: its toggle down, sequential injection shown, no refresh
    // pending.
    void Wizard_Before_Detection()
    {
        for (const char* r : {"RadioButton_CFG_SequentInjection", "Button_Inject_Detect"})
            if (auto* b = qobject_cast<QAbstractButton*>(wizard->Steps.Control(r)))
                b->setChecked(true);
        wizard->Timer_Wait_Save.stop();
    }
    // The kind the wizard's buttons show.
    std::string Wizard_Kind() const
    {
        for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"})
            if (auto* b = qobject_cast<QAbstractButton*>(wizard->Steps.Control(r)); b && b->isChecked())
                return r;
        return "";
    }
    // The wizard heard the close: its toggle up and its refresh 100 ms later.
    bool Wizard_Heard_The_Close() const
    {
        auto* b = qobject_cast<QAbstractButton*>(wizard->Steps.Control("Button_Inject_Detect"));
        const bool refresh = wizard->Timer_Wait_Save.isActive() && wizard->Timer_Wait_Save.interval() == 100;
        EXPECT_TRUE(b);
        EXPECT_EQ(b && !b->isChecked(), refresh) << "the toggle and the refresh go together";
        return refresh;
    }

    static void Set_RPM(int32_t rpm) { comm::live_decoder().Values.Live_RPM = rpm; }
    void Open(uint8_t caller = configuration::Caller_Main_Window)
    {
        form->Inject_Detect_Caller = caller;
        form->show();
    }
    // Which panel is red, 0 when none.
    int Red_Panel() const
    {
        const QWidget* panels[] = {form->Panel_WID_Sequent, form->Panel_WID_NoSequent, form->Panel_WID_Mono};
        int red = 0;
        for (int i = 0; i < 3; ++i)
            if (TForm_Inject_Detect::Panel_Color(panels[i]) == Red_Inject_Detect)
                red = i + 1;
            else
                EXPECT_EQ(TForm_Inject_Detect::Panel_Color(panels[i]), Yellow) << "panel " << i + 1;
        return red;
    }
    static void Choose_Kind(const char* radio)
    {
        for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection", "RadioButton_CFG_MonoInjection"})
            configuration::Ctl(r).Checked = std::string(r) == radio;
    }

    QWidget main;
    std::unique_ptr<configuration::TForm_OG_Input> wizard;
    std::unique_ptr<TForm_Inject_Detect> form;
};

// Detection starts at once exactly inside 600..950 rpm; outside it the window waits with the prompt.
TEST_F(Inject_Detect, Opening_Starts_Only_At_Idle_Speed)
{
    const struct {
        int32_t rpm;
        bool idle;
    } cases[] = {{599, false}, {600, true}, {950, true}, {951, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rpm);
        comm::state().Request_Code = 0;
        comm::list_state().Control_Word = 2;
        Set_RPM(c.rpm);
        EXPECT_EQ(configuration::Engine_Idles(c.rpm), c.idle);
        Open();
        EXPECT_EQ(form->Inject_Detect_Running, c.idle ? 1 : 0);
        EXPECT_EQ(comm::state().Request_Code, c.idle ? 24 : 0);
        EXPECT_EQ(comm::list_state().Control_Word, c.idle ? 3u : 2u);
        EXPECT_EQ(form->Timer_Inject_Detect.isActive(), !c.idle);
        EXPECT_EQ(form->Label_Inject_Detect->isVisible(), !c.idle);
        for (QWidget* w : {static_cast<QWidget*>(form->Image_Wait_Inject_Detect), form->Panel_WID_Sequent,
                           form->Panel_WID_NoSequent, form->Panel_WID_Mono})
            EXPECT_EQ(w->isVisible(), c.idle);
        form->close();
    }
}

TEST_F(Inject_Detect, From_1200_rpm_It_Waits_And_Starts_At_The_First_Tick_At_Idle)
{
    Set_RPM(1200);
    Open();
    EXPECT_EQ(form->Label_Inject_Detect->text(), "1200 r.p.m.\nSet the idling RPM from 600 to 950");
    EXPECT_EQ(form->windowTitle(), "Definition of type of injection");
    EXPECT_EQ(form->Label_WID_NoSequent->text(), "Non-sequent");
    Set_RPM(951);
    form->Timer_Inject_DetectTimer();
    EXPECT_EQ(form->Label_Inject_Detect->text(), "951 r.p.m.\nSet the idling RPM from 600 to 950");
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(form->Idle_Wait_Flag, 1);
    Set_RPM(950);
    form->Timer_Inject_DetectTimer();
    EXPECT_EQ(comm::state().Request_Code, 24);
    EXPECT_EQ(comm::list_state().Control_Word & 1u, 1u);
    EXPECT_EQ(form->Idle_Wait_Flag, 0);
    EXPECT_EQ(form->Inject_Detect_Running, 1);
    EXPECT_FALSE(form->Timer_Inject_Detect.isActive());
    EXPECT_FALSE(form->Label_Inject_Detect->isVisible());
    EXPECT_TRUE(form->Panel_WID_Mono->isVisible());
}

TEST_F(Inject_Detect, With_The_Extended_Features_It_Starts_At_Any_Speed)
{
    comm::state().Extended_Feature_Flag = 1;
    Set_RPM(3000);
    Open();
    EXPECT_EQ(form->Inject_Detect_Running, 1);
    EXPECT_EQ(comm::state().Request_Code, 24);
}

// Each reply turns the wheel one spoke and moves the red panel on: 1, 2, 3, 1.
TEST_F(Inject_Detect, Replies_Turn_The_Wheel_And_Blink_The_Panels_In_Turn)
{
    const struct {
        bool skin;
        QColor spoke, highlight;
    } looks[] = {{false, Green, Lime_Inject_Detect}, {true, White, Black}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.skin);
        shell::Settings().Skin_On = look.skin;
        Set_RPM(800);
        Open();
        EXPECT_EQ(TForm_Inject_Detect::Panel_Color(form->Panel_WID_Sequent), platform::Win_Color(0xFF00000F));
        std::vector<int> red;
        for (int i = 0; i < 4; ++i) {
            form->Inject_Detect_Tick();
            red.push_back(Red_Panel());
        }
        EXPECT_EQ(red, (std::vector<int>{1, 2, 3, 1}));
        EXPECT_EQ(form->Wheel_Spoke_Index, 3);
        // 64 x 64: spoke 3 of 20 (306 degrees) highlighted, spoke 15 (90, to the right) plain.
        const QImage wheel = form->Image_Wait_Inject_Detect->pixmap().toImage();
        ASSERT_EQ(wheel.size(), QSize(64, 64));
        EXPECT_EQ(Pixel(wheel, 58, 32), look.spoke);
        // Spoke 3 ends at (32 + int(sin 306 * 32), 32 + int(cos 306 * 32)) = (7, 50).
        EXPECT_EQ(Pixel(wheel, 13, 46), look.highlight);
        form->close();
    }
}

// The result: the page's kind turns green, the countdown shows 3, 2, 1, then a 500 ms tick closes.
TEST_F(Inject_Detect, The_Result_Counts_Down_And_Closes)
{
    Choose_Kind("RadioButton_CFG_NoSequentInjection");
    configuration::Ctl("Button_Inject_Detect").Checked = true;
    Set_RPM(800);
    Open();
    form->Inject_Detect_Tick();
    form->Show_Inject_Detect_Result();
    EXPECT_EQ(TForm_Inject_Detect::Panel_Color(form->Panel_WID_NoSequent), Lime_Inject_Detect);
    EXPECT_EQ(TForm_Inject_Detect::Panel_Color(form->Panel_WID_Sequent), platform::Win_Color(0xFF00000F));
    EXPECT_EQ(TForm_Inject_Detect::Panel_Color(form->Panel_WID_Mono), platform::Win_Color(0xFF00000F));
    EXPECT_TRUE(form->Label_Wait_Inject_Detect->isVisible());
    EXPECT_TRUE(form->Timer_Inject_Detect.isActive());
    EXPECT_EQ(form->Timer_Inject_Detect.interval(), 1000);
    EXPECT_EQ(Wizard_Kind(), "RadioButton_CFG_SequentInjection");
    // Replies go on: the wheel turns and the digits follow; the panels stay as they are.
    form->Inject_Detect_Tick();
    EXPECT_EQ(form->Label_Wait_Inject_Detect->text(), "3");
    EXPECT_EQ(TForm_Inject_Detect::Panel_Color(form->Panel_WID_NoSequent), Lime_Inject_Detect);
    for (int left : {2, 1, 0}) {
        form->Timer_Inject_DetectTimer();
        form->Inject_Detect_Tick();
        EXPECT_EQ(form->Label_Wait_Inject_Detect->text(), QString::number(left));
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(form->Timer_Inject_Detect.interval(), 500);
    form->Timer_Inject_DetectTimer();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer_Inject_Detect.isActive());
    EXPECT_FALSE(form->Label_Wait_Inject_Detect->isVisibleTo(form.get()));
    EXPECT_EQ(form->Inject_Detect_Running, 0);
    EXPECT_EQ(shell::state().Read_CFG_On_Activate, 1);
    EXPECT_FALSE(configuration::Ctl("Button_Inject_Detect").Checked);
    EXPECT_FALSE(Wizard_Heard_The_Close());
}

// A result after the user closed the window leaves it closed: no countdown, no second close.
TEST_F(Inject_Detect, A_Result_After_The_Window_Closed_Changes_Nothing)
{
    Choose_Kind("RadioButton_CFG_MonoInjection");
    Set_RPM(800);
    Open(configuration::Caller_Wizard);
    form->Inject_Detect_Tick();
    form->close();
    EXPECT_TRUE(Wizard_Heard_The_Close());
    Wizard_Before_Detection();
    shell::state().Read_CFG_On_Activate = 0;
    form->Show_Inject_Detect_Result();
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->Timer_Inject_Detect.isActive());
    EXPECT_EQ(Wizard_Kind(), "RadioButton_CFG_SequentInjection");
    form->close();
    EXPECT_FALSE(Wizard_Heard_The_Close());
    EXPECT_EQ(shell::state().Read_CFG_On_Activate, 0);
}

// The window stands centred over its caller; from the wizard the result reaches the wizard's kind
// buttons and the close reaches the wizard, not the page's toggle.
TEST_F(Inject_Detect, Centred_Over_Its_Caller)
{
    const struct {
        uint8_t caller;
        QRect over;
    } cases[] = {{configuration::Caller_Main_Window, QRect(100, 80, 800, 600)}, {configuration::Caller_Wizard, {}}};
    for (auto c : cases) {
        // The wizard keeps its own size where it was put.
        if (c.caller == configuration::Caller_Wizard)
            c.over = wizard->frameGeometry();
        SCOPED_TRACE(int(c.caller));
        Wizard_Before_Detection();
        Choose_Kind("RadioButton_CFG_MonoInjection");
        configuration::Ctl("Button_Inject_Detect").Checked = true;
        Set_RPM(800);
        Open(c.caller);
        const QRect w = form->frameGeometry();
        EXPECT_EQ(w.x(), c.over.x() + (c.over.width() - w.width()) / 2);
        EXPECT_EQ(w.y(), c.over.y() + (c.over.height() - w.height()) / 2);
        form->Show_Inject_Detect_Result();
        const bool wizard_call = c.caller == configuration::Caller_Wizard;
        EXPECT_EQ(Wizard_Kind(), wizard_call ? "RadioButton_CFG_MonoInjection" : "RadioButton_CFG_SequentInjection");
        form->close();
        EXPECT_EQ(Wizard_Heard_The_Close(), wizard_call);
        EXPECT_EQ(configuration::Ctl("Button_Inject_Detect").Checked, wizard_call);
    }
}

// Opened from the wizard, as the program wires it: centred over the wizard, the result in the
// wizard's kind buttons, and on closing the wizard's button up and its refresh 100 ms later.
TEST(Inject_Detect_Wizard, The_Wizard_Gets_The_Kind_And_Refreshes_After_The_Close)
{
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    program::Reset_Program_State();
    shell::Create_All_Windows();
    configuration::TForm_OG_Input& wizard = *test_support::OG_Input_Window();
    wizard.Input_Open();
    wizard.move(150, 120);
    TForm_Inject_Detect& w = *test_support::Inject_Detect_Window();
    auto* button = qobject_cast<QPushButton*>(wizard.Steps.Control("Button_Inject_Detect"));
    ASSERT_TRUE(button);
    auto wizard_kind = [&](const char* radio) {
        auto* b = qobject_cast<QAbstractButton*>(wizard.Steps.Control(radio));
        return b && b->isChecked();
    };

    comm::live_decoder().Values.Live_RPM = 800;
    button->click();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.Inject_Detect_Caller, configuration::Caller_Wizard);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint) << "above the wizard, which stays on top";
    const QRect over = wizard.frameGeometry();
    const QRect at = w.frameGeometry();
    EXPECT_EQ(at.x(), over.x() + (over.width() - at.width()) / 2);
    EXPECT_EQ(at.y(), over.y() + (over.height() - at.height()) / 2);
    EXPECT_EQ(comm::state().Request_Code, 24);

    // The link read the controller's kind (mono) into the model and the page.
    configuration::state().Configuration.MonoInject = 1;
    for (const char* r : {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection"})
        configuration::Ctl(r).Checked = false;
    configuration::Ctl("RadioButton_CFG_MonoInjection").Checked = true;
    w.Show_Inject_Detect_Result();
    EXPECT_TRUE(wizard_kind("RadioButton_CFG_MonoInjection"));
    EXPECT_FALSE(wizard_kind("RadioButton_CFG_SequentInjection"));

    for (int i = 0; i < 4; ++i)
        w.Timer_Inject_DetectTimer();
    EXPECT_FALSE(w.isVisible());
    EXPECT_FALSE(button->isChecked());
    EXPECT_TRUE(wizard.Timer_Wait_Save.isActive());
    EXPECT_EQ(wizard.Timer_Wait_Save.interval(), 100);
    // What the model holds when the refresh comes is what the wizard shows.
    configuration::state().Configuration.MonoInject = 0;
    configuration::state().Configuration.NoSequentInject = 1;
    EXPECT_TRUE(wizard_kind("RadioButton_CFG_MonoInjection"));
    wizard.Timer_Wait_SaveTimer();
    EXPECT_TRUE(wizard_kind("RadioButton_CFG_NoSequentInjection"));
    EXPECT_FALSE(wizard.Timer_Wait_Save.isActive());
    shell::Destroy_All_Windows();
}

} // namespace
