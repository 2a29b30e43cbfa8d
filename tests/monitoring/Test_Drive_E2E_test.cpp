// The test drive end to end: the program as it starts, linked through the real port component to
// the fake controller on a pseudo-terminal, the window opened by the Oscilloscope page's button.
// The fake's engine idles at 1500 rpm, then runs up past 2000 and past 4000 rpm, one speed a
// reply; the window's 100 ms handler is called ten times between replies while its timer runs,
// so five reply intervals of the climb are 5.0 s without waiting for them.
#include "support/Live_Program_Rig.h"

#include "link/Live_Data.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "support/Live_Participant_Seam.h"
#include "support/Program_Windows.h"
#include "tools/monitoring/Live_Pass.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using namespace test_support;

namespace {

class Test_Drive_E2E : public Live_Program_Rig {
protected:
    // Before the pages' turn in every pass.
    std::optional<test_support::Live_Participant_Seam> ticking;
    int ticks = 0;

    void TearDown() override
    {
        ticking.reset();
        Live_Program_Rig::TearDown();
    }

    // Opens the window through the page's button and counts ten ticks before each reply's pass
    // while the window's timer runs; the real timer's signal is held back by the caller.
    monitoring::TForm_OG_Drive* Open_Window()
    {
        monitoring::TabSheet_Oscilloscope* page = test_support::Oscilloscope_Page();
        EXPECT_NE(page, nullptr);
        if (!page)
            return nullptr;
        page->Button_OSC_Test_Drive->click();
        monitoring::TForm_OG_Drive* w = test_support::OG_Drive_Window();
        EXPECT_TRUE(w->isVisible());
        w->Decimal_Separator = ".";
        // Activation blocks a start until the next fall: let it come before the run.
        Wait_Until([w] { return w->isActiveWindow(); }, 1000);
        ticking.emplace(monitoring::Live_Pass_Turn - 1, [this, w](comm::Live_Step step) {
            if (step == comm::Live_Step::Engine_Speed && w->Timer_OG_Drive.isActive())
                for (int i = 0; i < 10; ++i, ++ticks)
                    w->Timer_OG_DriveTimer();
        });
        return w;
    }

    void Run_Up_Shows_Five_Seconds()
    {
        monitoring::TForm_OG_Drive* w = Open_Window();
        ASSERT_NE(w, nullptr);
        const QSignalBlocker quiet(&w->Timer_OG_Drive);
        // 1500 x 3, then 2100, 2500, 2900, 3300, 3700, 4100 rpm.
        Play(Run_Up_Script(Idle_Engine(1500), Run_Up_Profile{}));
        ASSERT_TRUE(Wait_Until([w] { return w->Drive.Current_RPM > 4000; }, 15000)) << w->Drive.Current_RPM;
        // More replies at 4100: the run stays finished.
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(ticks, 50);
        EXPECT_EQ(w->Label_Drive_Current_Time->text(), "5.0");
        EXPECT_EQ(w->Panel_Drive_Time->palette().color(QPalette::Active, QPalette::Window), QColor(255, 140, 140));
        EXPECT_FALSE(w->Timer_OG_Drive.isActive());

        // Closed, the window is no longer fed.
        const QString shown = w->Label_Drive_RPM_Current->text();
        w->close();
        Play(Idle_Engine(1000));
        ASSERT_TRUE(Wait_Polling());
        ASSERT_TRUE(Wait_Polling());
        EXPECT_EQ(comm::live_decoder().Values.Live_RPM, 1000);
        EXPECT_EQ(w->Label_Drive_RPM_Current->text(), shown);
    }
};

TEST_F(Test_Drive_E2E, Run_Up_Shows_Five_Seconds_On_The_Newer_Generation)
{
    ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine(1500)));
    Run_Up_Shows_Five_Seconds();
}

TEST_F(Test_Drive_E2E, Run_Up_Shows_Five_Seconds_On_The_Older_Generation)
{
    ASSERT_NO_FATAL_FAILURE(Start_Block(Idle_Engine(1500)));
    Run_Up_Shows_Five_Seconds();
}

} // namespace
