// The floating indicator windows end to end: the program wired as it starts and linked to the
// fake controller over a pseudo-terminal. Windows opened through the General page's mouse map
// follow the replies; while the Oscilloscope page replays a recording the windows of recorded
// values show its boxes with the red "OSC" mark and the others stay live; a right click on a
// window's value opens the configuration help of its value.
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"

#include "core/File_Chooser.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "program/TForm_OstrelGAS.h"
#include "tools/monitoring/Indicator_Slots.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QMouseEvent>
#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using namespace test_support;

namespace {

// Speeds that 30000000 divides read back unchanged. Vaporizer code 1000 reads 600 tenths, 905
// reads 505; voltage code 700 reads 1400 hundredths, 612 reads 1224, 650 reads 1300.
Engine_State Engine(int rpm, uint16_t temp_vap, uint16_t power)
{
    Engine_State s = Idle_Engine(rpm, 4);
    s.Work = Work_Gas;
    s.Injectors_On = 0x0F;
    s.Petrol.fill(3000);
    s.Gas.fill(3500);
    s.Temp_Vap = temp_vap;
    s.Power = power;
    return s;
}

// One 16-byte recording sample, little-endian words in the file's order: speed, gas time, petrol
// time (hundredths of a millisecond), vaporizer and gas temperature (tenths), differential
// pressure, lambda, collector pressure (hundredths).
std::string Sample(std::initializer_list<int16_t> words)
{
    std::string r;
    for (int16_t w : words) {
        r.push_back(char(uint16_t(w) & 0xFF));
        r.push_back(char(uint16_t(w) >> 8));
    }
    return r;
}

// Whether the widget as drawn has pixels of this colour (glyph interiors are drawn in it exactly;
// a small tolerance for the rasteriser).
bool Drawn_In(QWidget* w, const QColor& c)
{
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) <= 8 && std::abs(p.green() - c.green()) <= 8 &&
                std::abs(p.blue() - c.blue()) <= 8)
                return true;
        }
    return false;
}

class Indicator_E2E : public Live_Program_Rig {
protected:
    shell::File_Chooser saved_chooser;

    void SetUp() override
    {
        Live_Program_Rig::SetUp();
        QLocale::setDefault(QLocale::c());
        saved_chooser = shell::File_Chooser_Handler();
    }
    void TearDown() override
    {
        shell::File_Chooser_Handler() = saved_chooser;
        QLocale::setDefault(QLocale::system());
        Live_Program_Rig::TearDown();
    }
    static monitoring::TForm_ICO* Window(int slot) { return monitoring::indicator_state().Window[size_t(slot)].data(); }
    static std::string Value(int slot) { return Window(slot)->Label_ICO_Dig->text().toStdString(); }
    static bool Osc(int slot) { return Window(slot)->Label_ICO_OSC->isVisibleTo(Window(slot)); }
    // Waits until the windows show these texts, then one more reply.
    bool Wait_Shown(const char* rpm, const char* vap, const char* power)
    {
        const bool shown = Wait_Until([&] { return Value(1) == rpm && Value(4) == vap && Value(10) == power; }, 5000);
        return shown && Wait_Polling();
    }
};

TEST_F(Indicator_E2E, Windows_1_4_10_Follow_The_Replies_And_A_Replay_Marks_1_And_4)
{
    ASSERT_NO_FATAL_FAILURE(Start(Engine(1500, 1000, 700)));
    monitoring::TabSheet_General& general = *test_support::General_Page();
    monitoring::TabSheet_Oscilloscope& osc = *test_support::Oscilloscope_Page();
    ASSERT_TRUE(osc.Button_OSC_StartStop->isEnabled());

    // Left presses on the page's speed, vaporizer temperature and supply voltage values.
    EXPECT_FALSE(monitoring::indicator_state().Any_Indicator_Open);
    for (const char* control : {"Panel_GEN_RPM", "Label_GEN_TempVap", "Panel_GEN_Power"})
        general.Value_MouseDown(QString::fromLatin1(control), Qt::LeftButton);
    for (int slot = 1; slot <= monitoring::Indicator_Slot_Count; ++slot) {
        const bool wanted = slot == 1 || slot == 4 || slot == 10;
        EXPECT_EQ(monitoring::indicator_state().Open[size_t(slot)], wanted) << slot;
        EXPECT_EQ(Window(slot) != nullptr, wanted) << slot;
    }
    EXPECT_TRUE(monitoring::indicator_state().Any_Indicator_Open);
    EXPECT_EQ(Window(1)->windowTitle(), "R.P.M.");
    EXPECT_EQ(Window(10)->Label_ICO_Dim->text().toStdString(), "Voltage,  ");

    ASSERT_TRUE(Wait_Shown("1500", "60.0", "14.00"));
    // The main window shows and its delayed start-up events put the skin on (their timer's
    // handler called twice), with the windows already open.
    shell::TForm_OstrelGAS* main = test_support::Main_Window();
    main->show();
    main->Timer_EventTimer();
    main->Timer_EventTimer();
    ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the program starts with a skin";
    Play(Engine(2000, 905, 612));
    ASSERT_TRUE(Wait_Shown("2000", "50.5", "12.24"))
        << Value(1) << " / " << Value(4) << " / " << Value(10);
    for (int slot : {1, 4, 10})
        EXPECT_FALSE(Osc(slot)) << slot;

    // A recording replayed: speed 2345, vaporizer 45.2 degrees at the first sample.
    const std::string file = dir.Write(
        "drive.osc", Sample({2345, 1234, 987, 452, 301, 95, 44, 35}) + Sample({2346, 1234, 987, 453, 301, 95, 44, 35}));
    shell::File_Chooser_Handler() = [file](const shell::File_Choice&) { return file; };
    osc.Button_OSC_FromFile->click();
    ASSERT_FALSE(osc.Button_OSC_StartStop->isEnabled());
    ASSERT_EQ(osc.findChild<QLineEdit*>("Edit_OSC_RPM")->text(), "2345");
    ASSERT_EQ(osc.findChild<QLineEdit*>("Edit_OSC_TempVap")->text(), "45.2");
    // The live values move on; 1 and 4 keep the recording's, 10 follows the engine.
    Play(Engine(2500, 1000, 650));
    ASSERT_TRUE(Wait_Until([&] { return Value(10) == "13.00"; }, 5000)) << Value(10);
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(comm::live_decoder().Values.Live_RPM, 2500);
    EXPECT_EQ(Value(1), "2345");
    EXPECT_EQ(Value(4), "45.2");
    EXPECT_TRUE(Osc(1));
    EXPECT_TRUE(Osc(4));
    EXPECT_FALSE(Osc(10));
    EXPECT_EQ(Window(1)->Label_ICO_OSC->text(), "OSC");
    // Drawn in their colours under the skin's style sheet: the mark red, window 4's value maroon.
    EXPECT_TRUE(Drawn_In(Window(1)->Label_ICO_OSC, QColor(255, 0, 0)));
    EXPECT_TRUE(Drawn_In(Window(4)->Label_ICO_Dig, QColor(128, 0, 0)));

    // Back to live use: the mark goes at the next reply and every window is live again.
    osc.Button_OSC_Clear->click();
    ASSERT_TRUE(osc.Button_OSC_StartStop->isEnabled());
    ASSERT_TRUE(Wait_Shown("2500", "60.0", "13.00")) << Value(1) << " / " << Value(4);
    for (int slot : {1, 4, 10})
        EXPECT_FALSE(Osc(slot)) << slot;
}

// A right press on a window's value asks the configuration help of its value; window 1 alternates
// between 19 and 20. Slots 6 and 7, and other buttons, open nothing. This firmware has the
// 17-option order and the engine-speed map: slot 8's type 26 then opens nothing and leaves the
// last type 0, and slot 10's 24 opens.
TEST_F(Indicator_E2E, A_Right_Press_On_The_Value_Opens_Its_Help)
{
    ASSERT_NO_FATAL_FAILURE(Start(Engine(1500, 1000, 700)));
    configuration::TForm_MiniCFG* popup = test_support::MiniCFG_Window();
    ASSERT_NE(popup, nullptr);
    struct Case {
        int slot;
        Qt::MouseButton button;
        int shown;  // help type on show, 0: none opens
        int after;  // the last help type afterwards; -1: as before
    } cases[] = {
        {1, Qt::RightButton, 19, 19}, {1, Qt::RightButton, 20, 20}, {1, Qt::RightButton, 19, 19},
        {1, Qt::LeftButton, 0, -1},   {2, Qt::RightButton, 5, 5},   {3, Qt::RightButton, 27, 27},
        {4, Qt::RightButton, 23, 23}, {5, Qt::RightButton, 22, 22}, {6, Qt::RightButton, 0, -1},
        {7, Qt::RightButton, 0, -1},  {8, Qt::RightButton, 0, 0},   {1, Qt::RightButton, 19, 19},
        {9, Qt::RightButton, 21, 21}, {10, Qt::RightButton, 24, 24}, {10, Qt::MiddleButton, 0, -1},
        {11, Qt::RightButton, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slot << " button " << int(c.button));
        monitoring::Show_Indicator_Window(c.slot);
        monitoring::TForm_ICO* w = Window(c.slot);
        ASSERT_NE(w, nullptr);
        if (popup->isVisible())
            popup->close();
        ASSERT_FALSE(popup->isVisible());
        const int before = configuration::state().MiniCFG_Type;
        const QPointF at = w->Panel_ICO_Dig->rect().center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->Panel_ICO_Dig->mapToGlobal(at), c.button, c.button,
                          Qt::NoModifier);
        QApplication::sendEvent(w->Panel_ICO_Dig, &press);
        EXPECT_EQ(popup->isVisible(), c.shown != 0);
        EXPECT_EQ(int(configuration::state().MiniCFG_Type), c.after < 0 ? before : c.after);
    }
}

} // namespace
