// The test drive window offscreen, driven through its own controls: captions, the spin boxes'
// cascade, the caption clicks that choose the mode, Set, the run's colours and its timer.
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "windows/monitoring/TForm_OG_Drive.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace monitoring;

namespace {

// Drives the real test drive window through its widgets, so the tests cover the wiring between
// controls and drive logic as well as the results. The fixture builds a shown window for each
// test; clicks, spin box changes and engine-speed updates go in, and captions, enabled states,
// palette colours and the timer are read back. Steps within a test build on each other: the mode
// is chosen before Set, and an engine speed is shown before Set ties it to a road speed.
QColor Back(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::Window); }
// Both helpers name the Active group outright, so the colour read does not depend on whether the
// offscreen window has the focus.
QColor Fore(const QWidget* w) { return w->palette().color(QPalette::Active, QPalette::WindowText); }

class Test_Drive_Window : public ::testing::Test {
protected:
    std::unique_ptr<TForm_OG_Drive> w;
    void SetUp() override
    {
        // Reset comes before construction, so the window is built on fresh program state.
        program::Reset_Program_State();
        w = std::make_unique<TForm_OG_Drive>();
        // The comma is what the run test expects in "0,0" and "1,2".
        w->Decimal_Separator = ",";
        w->show();
    }
    void TearDown() override
    {
        // The window goes before the state is reset, so no window is alive during the reset.
        w.reset();
        program::Reset_Program_State();
    }
};

TEST_F(Test_Drive_Window, Opens_In_RPM_Mode_With_Its_Texts)
{
    EXPECT_EQ(w->Drive.State.Drive_Window_Open, 1);
    EXPECT_EQ(w->windowTitle(), "Test drive");
    EXPECT_EQ(w->Label_Drive_Time->text(), "Dispersal time (sec)");
    EXPECT_EQ(w->Label_Drive_Speed->text(), "Speed (Km/h)");
    EXPECT_EQ(w->Label_Drive_RPM->text(), "R.P.M.");
    EXPECT_EQ(w->Label_Drive_From->text(), "From");
    EXPECT_EQ(w->Label_Drive_To->text(), "To");
    EXPECT_EQ(w->Button_Drive_Set->text(), "Set");
    // Wrapped after blanks into lines; the words are the hint's own.
    EXPECT_EQ(w->Button_Drive_Set->toolTip().remove('\n'),
              "For the coordination of R.P.M and speed press this button at achievement specified above speeds");
    // The comparison above strips the line breaks, so the wrapping needs its own check.
    EXPECT_TRUE(w->Button_Drive_Set->toolTip().contains('\n'));
    EXPECT_TRUE(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Equal minimum and maximum sizes keep the user from resizing the window.
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->RadioButton_Drive_RPM->isChecked());
    // The editors' ranges and steps.
    struct Row {
        QSpinBox* Box;
        int Min, Max, Step, Value;
        bool Enabled;
    };
    for (const Row& r : {Row{w->SpinEdit_Drive_Speed_From, 20, 200, 1, 60, false}, Row{w->SpinEdit_Drive_Speed_To, 20, 200, 1, 100, false},
                         Row{w->SpinEdit_Drive_RPM_From, 800, 8000, 100, 2000, true},
                         Row{w->SpinEdit_Drive_RPM_To, 800, 8000, 100, 4000, true}}) {
        SCOPED_TRACE(r.Box->objectName().toStdString());
        EXPECT_EQ(r.Box->minimum(), r.Min);
        EXPECT_EQ(r.Box->maximum(), r.Max);
        EXPECT_EQ(r.Box->singleStep(), r.Step);
        EXPECT_EQ(r.Box->value(), r.Value);
        EXPECT_EQ(r.Box->isEnabled(), r.Enabled);
    }
    EXPECT_FALSE(w->Button_Drive_Set->isEnabled());
    EXPECT_EQ(w->Timer_OG_Drive.interval(), 100);
    EXPECT_FALSE(w->Timer_OG_Drive.isActive());
}

TEST_F(Test_Drive_Window, Hint_Follows_The_Setting)
{
    shell::Settings().Show_Hint = 0;
    // The captions are applied again after the setting changes, so an already set hint has to be
    // cleared.
    w->Drive_Captions();
    EXPECT_TRUE(w->Button_Drive_Set->toolTip().isEmpty());
}

TEST_F(Test_Drive_Window, Spin_Boxes_Cascade_And_Captions_Choose_The_Mode)
{
    // Lowering To onto From pushes From down, whose own rule pushes To back up.
    w->SpinEdit_Drive_RPM_To->setValue(2000);
    EXPECT_EQ(w->SpinEdit_Drive_RPM_From->value(), 1900);
    EXPECT_EQ(w->SpinEdit_Drive_RPM_To->value(), 2100);

    QTest::mouseClick(w->Label_Drive_Speed, Qt::LeftButton);
    EXPECT_TRUE(w->RadioButton_Drive_Speed->isChecked());
    // Until Set is pressed, speed mode has no engine speeds to time against: the time panel is
    // off, and only the From speed, which Set will use, can be edited.
    EXPECT_FALSE(w->Panel_Drive_Time->isEnabled());
    EXPECT_FALSE(w->Label_Drive_Current_Time->isEnabled());
    EXPECT_FALSE(w->SpinEdit_Drive_RPM_From->isEnabled());
    EXPECT_TRUE(w->SpinEdit_Drive_Speed_From->isEnabled());
    EXPECT_FALSE(w->SpinEdit_Drive_Speed_To->isEnabled());
    EXPECT_TRUE(w->Button_Drive_Set->isEnabled());
    EXPECT_TRUE(w->Label_Drive_Set_Right->isEnabled());

    // Set ties 60 km/h to the speed shown: 2600 rpm, so 100 km/h is 4333.
    w->Test_Drive_Update(2600);
    EXPECT_EQ(w->Label_Drive_RPM_Current->text(), "2600");
    QTest::mouseClick(w->Button_Drive_Set, Qt::LeftButton);
    EXPECT_EQ(w->SpinEdit_Drive_RPM_From->value(), 2600);
    // 100 x 2600 / 60 is 4333.3, cut to a whole number; the box's step of 100 does not round a
    // value set by code.
    EXPECT_EQ(w->SpinEdit_Drive_RPM_To->value(), 4333);
    EXPECT_TRUE(w->SpinEdit_Drive_Speed_To->isEnabled());
    EXPECT_TRUE(w->Panel_Drive_Time->isEnabled());
    // Set leaves the panel in the colours of a finished run, although none was timed.
    EXPECT_EQ(Back(w->Panel_Drive_Time), QColor(255, 140, 140));
    EXPECT_EQ(Fore(w->Label_Drive_Current_Time), QColor(0, 255, 255));

    // 95 km/h against 100: the speeds settle 10 apart and the engine speeds follow.
    w->SpinEdit_Drive_Speed_From->setValue(95);
    EXPECT_EQ(w->SpinEdit_Drive_Speed_From->value(), 93);
    EXPECT_EQ(w->SpinEdit_Drive_Speed_To->value(), 103);
    EXPECT_EQ(w->SpinEdit_Drive_RPM_From->value(), 4030);
    EXPECT_EQ(w->SpinEdit_Drive_RPM_To->value(), 4463);

    // Back to RPM mode by its caption: both rounded to hundreds.
    QTest::mouseClick(w->Label_Drive_RPM, Qt::LeftButton);
    EXPECT_TRUE(w->RadioButton_Drive_RPM->isChecked());
    // 4030 goes down to 4000 and 4463 up to 4500.
    EXPECT_EQ(w->SpinEdit_Drive_RPM_From->value(), 4000);
    EXPECT_EQ(w->SpinEdit_Drive_RPM_To->value(), 4500);
}

TEST_F(Test_Drive_Window, Run_Shows_Its_State_In_Colours_And_The_Timer_Follows)
{
    // 1500 is more than 200 below From (2000), which arms the run; an armed window without an
    // earlier result shows its time in green.
    w->Test_Drive_Update(1500);
    EXPECT_EQ(Back(w->Panel_Drive_Time), QColor(255, 255, 128));
    EXPECT_EQ(Fore(w->Label_Drive_Current_Time), QColor(0, 128, 0));
    EXPECT_EQ(w->Label_Drive_Current_Time->text(), "0,0");

    // The first reply above From starts the count.
    w->Test_Drive_Update(2500);
    EXPECT_TRUE(w->Timer_OG_Drive.isActive());
    EXPECT_EQ(Back(w->Panel_Drive_Time), QColor(159, 254, 1));
    EXPECT_EQ(Fore(w->Label_Drive_Current_Time), QColor(255, 0, 0));
    // Calling the handler directly gives exactly 12 ticks of 100 ms, 1.2 s, without waiting on the
    // real clock.
    for (int i = 0; i < 12; ++i)
        w->Timer_OG_DriveTimer();
    // The time shows at the next reply.
    EXPECT_EQ(w->Label_Drive_Current_Time->text(), "0,0");
    // 4100 is above To (4000), so this reply both stops the timer and shows the time.
    w->Test_Drive_Update(4100);
    EXPECT_EQ(w->Label_Drive_Current_Time->text(), "1,2");
    EXPECT_FALSE(w->Timer_OG_Drive.isActive());
    EXPECT_EQ(Back(w->Panel_Drive_Time), QColor(255, 140, 140));
    EXPECT_EQ(Fore(w->Label_Drive_Current_Time), QColor(0, 255, 255));

    // 1700 is below 1800, so the run is armed again; red text marks the time as the previous run's
    // result.
    w->Test_Drive_Update(1700);
    EXPECT_EQ(Back(w->Panel_Drive_Time), QColor(255, 255, 128));
    EXPECT_EQ(Fore(w->Label_Drive_Current_Time), QColor(255, 0, 0));
    w->Test_Drive_Update(2500);
    // Closing must be tried with the timer running, or the last check would pass without proving
    // anything.
    ASSERT_TRUE(w->Timer_OG_Drive.isActive());
    w->close();
    EXPECT_EQ(w->Drive.State.Drive_Window_Open, 0);
    EXPECT_FALSE(w->Timer_OG_Drive.isActive());
}

} // namespace
