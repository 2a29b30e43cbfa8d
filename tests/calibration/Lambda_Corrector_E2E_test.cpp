// The lambda corrector end to end: the whole program offscreen, linked through the real port
// component to the newer-generation fake controller (firmware 4.50, which has the corrector) on a
// pseudo-terminal. Words set in the window leave with the configuration's Transmit; words the
// controller holds come in with Receive and show when the window is next activated; the live
// replies draw the traces while it is shown.
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"

#include "windows/calibration/TForm_Lambda.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Comm_Request.h"
#include "program/TForm_OstrelGAS.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

using namespace test_support;

namespace {

class Lambda_E2E : public Live_Program_Rig {
protected:
    static calibration::TForm_Lambda& W() { return *test_support::Lambda_Window(); }
    static void Press(const char* name)
    {
        auto* b = test_support::Main_Window()->findChild<QPushButton*>(name);
        ASSERT_TRUE(b) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
    }
    // The page's button opens the window; its one-shot decodes the words.
    void Open_Window()
    {
        ASSERT_NO_FATAL_FAILURE(Press("Button_CFG_Lambda"));
        ASSERT_TRUE(calibration::state().Lambda_Form_Shown);
        ASSERT_TRUE(Wait_Until([] { return !W().Timer_Active->isActive(); }, 2000));
    }
    static int32_t Word(const std::array<uint8_t, 2>& written) { return written[0] << 8 | written[1]; }
    static QString Page_Button_Text()
    {
        return test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_Lambda")->text().remove("\n\r");
    }
};

TEST_F(Lambda_E2E, Words_Set_In_The_Window_Leave_With_Transmit)
{
    ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine()));
    ASSERT_NO_FATAL_FAILURE(Open_Window());
    // Emulation of 1000 ms at 30 % on gas and petrol, not encoded by hand: Transmit does it.
    QTest::mouseClick(W().Label_Lambda_Emulation, Qt::LeftButton);
    W().TrackBar_Lambda_Period->setValue(100);
    W().UpDown_Lambda_DutyCycle->setValue(30);
    QTest::mouseClick(W().Label_Lambda_Petrol, Qt::LeftButton);
    ASSERT_TRUE(W().CheckBox_Lambda_Gas->isChecked());

    const int writes = list->Frames('2');
    ASSERT_NO_FATAL_FAILURE(Press("Button_CFG_Transmitt"));
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('2') > writes; }, 5000));
    ASSERT_TRUE(Wait_Polling(10000));
    // 0x4000 | petrol 0x2000 | gas 0x1000; 300 and 700 ms.
    EXPECT_EQ(Word(list->Letter(160)), 0x7000);
    EXPECT_EQ(Word(list->Letter(161)), 300);
    EXPECT_EQ(Word(list->Letter(162)), 700);
    EXPECT_EQ(Page_Button_Text(), "Corrector. Mode : Emulation");
}

TEST_F(Lambda_E2E, Receive_Shows_The_Controllers_Words_When_The_Window_Is_Next_Activated)
{
    ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine()));
    ASSERT_NO_FATAL_FAILURE(Open_Window());
    ASSERT_TRUE(W().RadioButton_Lambda_Translation->isChecked());

    // The controller now holds one value of -320 for all loads, on gas (0x900A), written as
    // high and low byte.
    list->Set_Letter(160, 0x90, 0x0A);
    list->Set_Letter(161, 0x00, 0x00);
    list->Set_Letter(162, 0x00, 0x00);
    const int reads = list->Frames('$');
    ASSERT_NO_FATAL_FAILURE(Press("Button_CFG_Receiv"));
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('$') > reads; }, 5000));
    ASSERT_TRUE(Wait_Polling(10000));
    EXPECT_EQ(configuration::state().Configuration.Lambda_Corr_U, 0x900A);
    // Not shown until the window is activated again.
    EXPECT_TRUE(W().RadioButton_Lambda_Translation->isChecked());

    W().FormActivate();
    ASSERT_TRUE(Wait_Until([] { return !W().Timer_Active->isActive(); }, 2000));
    EXPECT_TRUE(W().RadioButton_Lambda_Correction->isChecked());
    EXPECT_TRUE(W().CheckBox_Factor_ALL->isChecked());
    EXPECT_EQ(W().UpDown_Lambda_Range_ms[0]->text(), "-320");
    EXPECT_TRUE(W().RadioButton_Lambda_Make_Poor->isChecked());
    EXPECT_EQ(Page_Button_Text(), "Corrector. Mode : Correction");
}

TEST_F(Lambda_E2E, Live_Replies_Draw_The_Traces_While_The_Window_Is_Shown)
{
    ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine()));
    ASSERT_NO_FATAL_FAILURE(Open_Window());
    // Codes 92 and 246: 92 × 500 / 1023 = 44.97 and 246 × 500 / 1023 = 120.2 hundredths.
    Engine_State s = Idle_Engine();
    s.Lambda = 92;
    s.Lambda_Output = 246;
    Play(s);
    ASSERT_TRUE(Wait_Polling());
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(W().Label_Lambda_Input->text(), "Input signal 0.44 v");
    EXPECT_EQ(W().Label_Lambda_Output->text(), "Output signal 1.2 v");
    EXPECT_GE(W().Trace().Newest(), 1);
    // Closed, the window takes no more samples.
    W().close();
    const int newest = W().Trace().Newest();
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(W().Trace().Newest(), newest);
}

} // namespace
