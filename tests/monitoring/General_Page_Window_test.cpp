// The General page in the started program, offscreen: the lambda trend and the jets bar are drawn
// onto the page's own pictures, which sit beside the other controls.
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "link/Reply_Participants.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "windows/widgets/Backdrop_Label.h"
#include "windows/widgets/Picture_View.h"
#include "windows/monitoring/TabSheet_General.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

namespace {

class General_Page_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
        dir.Write(exe + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\nColors_ON True\r\n");
        shell::Main_Block_Start("");
        ASSERT_NE(test_support::General_Page(), nullptr);
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    static monitoring::TabSheet_General& Page() { return *test_support::General_Page(); }
    static QColor Slot(int slot) { return platform::Win_Color(shell::Scheme_Color(slot)); }
};

// The trend's frame and the jets panel lie inside the page, clear of every other control of it,
// and each picture fills its place inside its own frame.
TEST_F(General_Page_Window, The_Pictures_Have_Their_Own_Places)
{
    monitoring::TabSheet_General& p = Page();
    const QRect page(0, 0, 776, 476);
    std::vector<QWidget*> others = {p.Button_WorkMode, p.Panel_WorkMode, p.Button_Gas_Fors_All,
                                    p.Label_GEN_PETROL, p.Label_GEN_GAS, p.Button_GEN_Injection_Diagram,
                                    p.Button_GEN_Averaging_Petrol_Gas, p.Button_GEN_Idle_Run_Correction,
                                    p.CheckBox_GEN_Averaging, p.Label_GEN_Averaging, p.Edit_GEN_Averaging,
                                    p.UpDown_GEN_Averaging, p.Button_GEN_Inject_Set, p.Panel_GEN_Petrol_Injectors,
                                    p.Panel_GEN_Gas_Injectors};
    for (QPushButton* b : p.Button_Gas_Fors)
        others.push_back(b);
    const struct {
        QFrame* frame;
        QWidget* picture;
        QRect place;
    } rows[] = {
        {p.Panel_GEN_Lambda_OSC, p.Image_GEN_Lambda, {2, 2, 206, 96}},
        // Under its caption (1, 1, 208, 16): as wide, as high as the panel less 16 and 2.
        {p.Panel_GEN_Jets, p.Image_GEN_Jets, {1, 17, 208, 38}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.frame->objectName().toStdString());
        ASSERT_EQ(r.picture->parentWidget(), r.frame);
        EXPECT_EQ(r.frame->parentWidget(), &p);
        EXPECT_TRUE(page.contains(r.frame->geometry()));
        for (QWidget* w : others)
            EXPECT_FALSE(r.frame->geometry().intersects(w->geometry())) << w->objectName().toStdString();
        EXPECT_EQ(r.picture->geometry(), r.place);
        EXPECT_TRUE(r.frame->rect().contains(r.picture->geometry()));
    }
    EXPECT_FALSE(p.Panel_GEN_Lambda_OSC->geometry().intersects(p.Panel_GEN_Jets->geometry()));
    EXPECT_EQ(p.Label_GEN_Jets->geometry(), QRect(1, 1, 208, 16));
    EXPECT_EQ(p.Label_GEN_Jets->text(), "Jets");
    // The main window keeps the trend picture's size at its creation.
    EXPECT_EQ(shell::state().Lambda_Image_Size[0], 206);
    EXPECT_EQ(shell::state().Lambda_Image_Size[1], 96);
}

// With the lambda sensor on, each reply's page work moves the trend on the page's picture; the
// frame follows the sensor option.
TEST_F(General_Page_Window, The_Lambda_Trend_Is_Drawn_On_The_Page)
{
    monitoring::TabSheet_General& p = Page();
    configuration::Configuration_Class& c = configuration::state().Configuration;
    c.Liambda_Sensor = 1;
    c.Lambda_Divisor = 5;  // "0 - 1 V": the full height is 1.00 V
    configuration::Show_Lambda_Panels(true);
    EXPECT_FALSE(p.Panel_GEN_Lambda_OSC->isHidden());
    monitoring::Init_GEN_Lambda_Trend();
    // Scale (96 - 4) / 100 pixels per hundredth: 0.75 V stands at 96 - 69 - 2 = 25. Ten points,
    // 2.06 pixels apart, reach x = 10 * 2.06, about 20.
    comm::live_decoder().Values.Live_Lambda = 75;
    for (int i = 0; i < 10; ++i)
        comm::run_reply_participants();
    const QImage& picture = p.Image_GEN_Lambda->Picture();
    ASSERT_EQ(picture.size(), QSize(206, 96));
    const QColor line = Slot(3);
    auto rows_at = [&](int x) {
        std::set<int> ys;
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixelColor(x, y) == line)
                ys.insert(y);
        return ys;
    };
    for (int x : {1, 10, 18}) {
        const std::set<int> ys = rows_at(x);
        ASSERT_FALSE(ys.empty()) << x;
        EXPECT_GE(*ys.begin(), 24) << x;
        EXPECT_LE(*ys.rbegin(), 26) << x;
    }
    EXPECT_TRUE(rows_at(40).empty());
    EXPECT_TRUE(rows_at(200).empty());

    configuration::Show_Lambda_Panels(false);
    EXPECT_TRUE(p.Panel_GEN_Lambda_OSC->isHidden());
}

// The jets bar of "REG" (4000..5500 us) over the page's 208-pixel picture: lower end 3050, scale
// 208 / 3400; zones m1 = 29, m2 = 58, m4 = 149, m3 = 178; 4750 us puts the pointer round 104.
// From 1200 rpm the panel hides.
TEST_F(General_Page_Window, The_Jets_Bar_Is_Drawn_On_The_Page)
{
    monitoring::TabSheet_General& p = Page();
    configuration::state().Configuration.Inject_Type = "REG";
    monitoring::Setup_GEN_Jets_Bar();
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_RPM = 800;
    v.Live_Gas_Time = 4750;
    comm::run_reply_participants();
    EXPECT_FALSE(p.Panel_GEN_Jets->isHidden());
    const QImage& picture = p.Image_GEN_Jets->Picture();
    ASSERT_EQ(picture.size(), QSize(208, 38));
    const QColor bad = Slot(28), medium = Slot(27), good = Slot(26), pointer = Slot(29);
    const struct {
        int x;
        QColor color;
    } pixels[] = {{0, bad},    {28, bad},      {29, medium}, {57, medium}, {58, good},  {99, good},
                  {102, pointer}, {103, pointer}, {107, good}, {148, good}, {149, medium}, {177, medium},
                  {178, bad},  {207, bad}};
    for (const auto& px : pixels)
        for (int y : {0, 18, 37})
            EXPECT_EQ(picture.pixelColor(px.x, y), px.color) << px.x << "," << y;
    v.Live_RPM = 1200;
    comm::run_reply_participants();
    EXPECT_TRUE(p.Panel_GEN_Jets->isHidden());
}

// A program started from settings that leave averaging on over 20 replies (the defaults): the
// petrol replies after the change to petrol fill cylinder 1's buffer, and the blink ends with the
// twentieth. Petrol times 3010, 3020, ... : after the 21st reply (3210) the mean shown is that of
// the 20 held before it, 3010..3200, (3010 + 3200) / 2 = 3105.
TEST_F(General_Page_Window, The_Averaging_Blink_Ends_When_The_Settings_Count_Of_Replies_Is_In)
{
    monitoring::TabSheet_General& p = Page();
    ASSERT_EQ(shell::Settings().GEN_Averaging, 1);
    ASSERT_EQ(shell::Settings().GEN_Averaging_Num, 20);
    ASSERT_TRUE(p.CheckBox_GEN_Averaging->isChecked());
    auto reply = [](int k) {
        comm::State& s = comm::state();
        std::fill(std::begin(s.Receive_Buf), std::end(s.Receive_Buf), uint8_t(0));
        s.Receive_Buf[0] = 0x35;
        s.Receive_Buf[1] = '#';
        s.Receive_Buf[4] = 0x10;  // petrol
        const int petrol = 3000 + 10 * k;
        for (int c = 0; c < 4; ++c) {
            s.Receive_Buf[20 + 2 * c] = uint8_t(petrol >> 8);
            s.Receive_Buf[21 + 2 * c] = uint8_t(petrol & 0xFF);
        }
        comm::Run_Live_Data_Pass();
    };
    for (int k = 1; k <= 19; ++k) {
        reply(k);
        p.Timer_AVR_BlinkTimer();
        ASSERT_TRUE(p.Timer_AVR_Blink.isActive()) << k;
    }
    reply(20);
    p.Timer_AVR_BlinkTimer();
    EXPECT_FALSE(p.Timer_AVR_Blink.isActive());
    EXPECT_EQ(p.Button_GEN_Averaging_Petrol_Gas->text(), "A");
    EXPECT_FALSE(p.Rows[0].Petrol_Row_Label->autoFillBackground());
    reply(21);
    EXPECT_EQ(comm::live_decoder().Values.Avg_Petrol_Times[0], 3105);
}

// The names of the controls painted while it is installed.
struct Paint_Log : QObject {
    std::set<std::string> painted;
    Paint_Log() { qApp->installEventFilter(this); }
    ~Paint_Log() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            painted.insert(o->objectName().toStdString());
        return false;
    }
};

void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A blink of the averaging repaints the four petrol labels and the "A" button, and a flash of the
// protocol lamp the lamp: nothing under them (the page, the tabs, the window) paints again.
TEST_F(General_Page_Window, The_Blink_And_The_Lamp_Repaint_Only_Themselves)
{
    monitoring::TabSheet_General& p = Page();
    auto* w = test_support::Main_Window();
    ASSERT_EQ(configuration::state().Configuration.Inject_Num, 4);
    // As while linked: the lamp's panel in place of the port button.
    w->Button_Select_ComPort->hide();
    w->Panel_ProtokolStatus->show();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    p.Restart_Averaging();
    p.Timer_AVR_BlinkTimer();
    // What two steps paint once the window is quiet. A timer of the window that fires late on a
    // busy machine may paint more, so a try is repeated; a control that repaints its parents does
    // so every time.
    auto painted = [&](const std::function<void()>& first, const std::function<void()>& second) {
        for (bool quiet = false; !quiet;) {
            Paint_Log log;
            Settle();
            quiet = log.painted.empty();
        }
        Paint_Log log;
        first();
        Settle();
        second();
        Settle();
        return log.painted;
    };
    const std::set<std::string> blink{"Petrol_Row_Label1", "Petrol_Row_Label2", "Petrol_Row_Label3",
                                      "Petrol_Row_Label4", "Button_GEN_Averaging_Petrol_Gas"};
    std::set<std::string> seen;
    for (int attempt = 0; attempt < 3 && seen != blink; ++attempt)
        seen = painted([&] { p.Timer_AVR_BlinkTimer(); }, [&] { p.Timer_AVR_BlinkTimer(); });
    EXPECT_EQ(seen, blink);
    const std::set<std::string> lamp{"Label_ProtokolStatus"};
    seen.clear();
    for (int attempt = 0; attempt < 3 && seen != lamp; ++attempt)
        seen = painted([&] { w->Flash_Protokol_Status(30); }, [&] { w->Flash_Protokol_Status(31); });
    EXPECT_EQ(seen, lamp);
}

} // namespace
