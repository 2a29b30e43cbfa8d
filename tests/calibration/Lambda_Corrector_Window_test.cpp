// The lambda corrector window offscreen in the started program: what it starts with, the words it
// shows when activated and puts back, the rules between its controls driven through the widgets,
// the live traces and the preview as drawn, the settings button, the Configuration page's button
// caption, and the window closing when the controller turns out to have no corrector.
#include "windows/calibration/TForm_Lambda.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/link/Param_Controls.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Temp_Folder.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

using namespace calibration;

namespace {

const QColor Aqua(0x00, 0xFF, 0xFF);
const QColor Purple(0x80, 0x00, 0x80);

class Lambda_Window : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    static TForm_Lambda& W() { return *test_support::Lambda_Window(); }
    static void Words(int32_t u, int32_t h, int32_t l)
    {
        auto& c = configuration::state().Configuration;
        c.Lambda_Corr_U = u;
        c.Lambda_Corr_H = h;
        c.Lambda_Corr_L = l;
    }
    // Shown, activated and its one-shot run: the window takes the words.
    static void Open()
    {
        W().show();
        ASSERT_TRUE(W().Timer_Active->isActive());
        W().Timer_ActiveTimer();
    }
    static QString Page_Button_Text()
    {
        auto* b = test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_Lambda");
        // Wrapping breaks at blanks with LF and CR; the blank stays.
        return b ? b->text().remove("\n\r") : QString("(no button)");
    }
    static QColor Pixel(QLabel* image, int x, int y) { return image->pixmap().toImage().pixelColor(x, y); }
};

TEST_F(Lambda_Window, Starts_In_Translation_With_Its_Designed_Values)
{
    TForm_Lambda& w = W();
    EXPECT_FALSE(state().Lambda_Form_Shown);
    EXPECT_TRUE(w.RadioButton_Lambda_Translation->isChecked());
    EXPECT_TRUE(w.CheckBox_Lambda_Gas->isChecked());
    EXPECT_FALSE(w.CheckBox_Lambda_Petrol->isChecked());
    EXPECT_EQ(w.UpDown_Lambda_Period->value(), 500);
    EXPECT_EQ(w.TrackBar_Lambda_Period->value(), 50);
    EXPECT_EQ(w.UpDown_Lambda_DutyCycle->value(), 50);
    EXPECT_EQ(w.Edit_Lambda_Range_11(), "4");
    EXPECT_EQ(w.Edit_Lambda_Range_22(), "8");
    EXPECT_EQ(w.Edit_Lambda_Range_10->text(), "0");
    EXPECT_EQ(w.Edit_Lambda_Range_33->text(), "25");
    for (QSpinBox* v : w.UpDown_Lambda_Range_ms) {
        EXPECT_EQ(v->text(), "0");
        EXPECT_EQ(v->minimum(), -16000);
        EXPECT_EQ(v->maximum(), 16000);
        EXPECT_EQ(v->singleStep(), 32);
    }
    EXPECT_EQ(w.TrackBar_Lambda_Scan->value(), 300);
    EXPECT_EQ(w.Trace().Samples_Shown(), 300);
    // The service controls follow the setting.
    EXPECT_TRUE(w.Button_Preview_Calc_CFG->isHidden());
    EXPECT_TRUE(w.Edit_Liambda_Corr_U->isHidden());

    Open();
    EXPECT_TRUE(state().Lambda_Form_Shown);
    EXPECT_EQ(w.windowTitle(), "Lambda sensor corrector");
    EXPECT_EQ(w.Label_Lambda_Input_Period->text(), "Period (sec)");
    EXPECT_EQ(w.Label_Lambda_Set_Emul_Period->text(), "Period (ms)");
    EXPECT_EQ(w.Label_Lambda_Set_Emul_DutyCycle->text(), "Duty Cycle (%)");
    EXPECT_EQ(w.Label_Lambda_Set_Corr_Range->text(), "Range (ms)");
    EXPECT_EQ(w.Label_Lambda_Set_Corr_Rich->text(), "\"+\" - make to rich");
    EXPECT_EQ(w.Label_Lambda_Set_Corr_Without->text(), "\"0\" - without correction");
    EXPECT_EQ(w.GroupBox_Lambda_Mode->title(), "Corrctor work mode");
    EXPECT_EQ(w.Button_Lambda_Correct_CFG->text(), "Hide corrector settings");
    EXPECT_EQ(w.height(), 430);
}

// The page's button names the corrector's mode from the start, before its window was ever opened.
TEST_F(Lambda_Window, Page_Button_Names_The_Mode_From_The_Start)
{
    EXPECT_EQ(Page_Button_Text(), "Corrector. Mode : Translation");
    EXPECT_FALSE(state().Lambda_Form_Shown);
}

// Activated, the window takes the words: its mode and settings panel, the page button's caption,
// the values and their steps; a pair of 0 / 0 keeps period and duty.
TEST_F(Lambda_Window, Activation_Shows_The_Words)
{
    struct Row {
        const char* what;
        int32_t u, h, l;
        const char* button;
        const char* panel; // the settings box shown, or none
        std::function<void(TForm_Lambda&)> check;
    };
    const Row rows[] = {
        {"translation", 0x0000, 0, 0, "Corrector. Mode : Translation", nullptr,
         [](TForm_Lambda& w) { EXPECT_FALSE(w.GroupBox_Lambda_Work->isEnabled()); }},
        {"emulation 300 / 700 on gas and petrol", 0x7000, 300, 700, "Corrector. Mode : Emulation",
         "GroupBox_Lambda_Set_Emulation",
         [](TForm_Lambda& w) {
             EXPECT_EQ(w.UpDown_Lambda_Period->value(), 1000);
             EXPECT_EQ(w.TrackBar_Lambda_Period->value(), 100);
             EXPECT_EQ(w.UpDown_Lambda_DutyCycle->value(), 30);
             EXPECT_EQ(w.TrackBar_Lambda_DutyCycle->value(), 30);
             EXPECT_TRUE(w.GroupBox_Lambda_Work->isEnabled());
             EXPECT_TRUE(w.CheckBox_Lambda_Gas->isChecked());
             EXPECT_TRUE(w.CheckBox_Lambda_Petrol->isChecked());
         }},
        // What the row before left.
        {"emulation 0 / 0 keeps the period", 0x5000, 0, 0, "Corrector. Mode : Emulation", "GroupBox_Lambda_Set_Emulation",
         [](TForm_Lambda& w) {
             EXPECT_EQ(w.UpDown_Lambda_Period->value(), 1000);
             EXPECT_EQ(w.UpDown_Lambda_DutyCycle->value(), 30);
         }},
        {"one value +320 on petrol", 0xAA0A, 0, 0, "Corrector. Mode : Correction", "GroupBox_Lambda_Set_Correction",
         [](TForm_Lambda& w) {
             EXPECT_TRUE(w.CheckBox_Factor_ALL->isChecked());
             EXPECT_EQ(w.UpDown_Lambda_Range_ms[0]->text(), "+320");
             EXPECT_EQ(w.UpDown_Lambda_Range_ms[0]->singleStep(), 96);
             EXPECT_TRUE(w.RadioButton_Lambda_Make_Rich->isChecked());
             EXPECT_TRUE(w.UpDown_Lambda_Range_ms[1]->isHidden());
             EXPECT_TRUE(w.UpDown_Lambda_Range_1->isHidden());
             EXPECT_FALSE(w.CheckBox_Lambda_Gas->isChecked());
             EXPECT_TRUE(w.CheckBox_Lambda_Petrol->isChecked());
         }},
        {"zones 4.1 and 9 ms, -64 in zone 2", 0xD000, 0xA402, 0x2400, "Corrector. Mode : Correction",
         "GroupBox_Lambda_Set_Correction",
         [](TForm_Lambda& w) {
             EXPECT_FALSE(w.CheckBox_Factor_ALL->isChecked());
             EXPECT_EQ(w.Edit_Lambda_Range_11(), "4.1");
             EXPECT_EQ(w.Edit_Lambda_Range_20->text(), "4.1");
             EXPECT_EQ(w.Edit_Lambda_Range_22(), "9");
             EXPECT_EQ(w.Edit_Lambda_Range_30->text(), "9");
             EXPECT_EQ(w.UpDown_Lambda_Range_ms[1]->text(), "-64");
             EXPECT_EQ(w.UpDown_Lambda_Range_ms[1]->singleStep(), 32);
             EXPECT_FALSE(w.UpDown_Lambda_Range_ms[1]->isHidden());
         }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Words(r.u, r.h, r.l);
        Open();
        TForm_Lambda& w = W();
        EXPECT_EQ(Page_Button_Text(), r.button);
        const bool panel = r.panel != nullptr;
        EXPECT_EQ(!w.Panel_Lambda_Setting->isHidden(), panel);
        if (panel) {
            QWidget* box = w.findChild<QWidget*>(r.panel);
            ASSERT_TRUE(box);
            EXPECT_FALSE(box->isHidden());
            // Centred in the panel.
            EXPECT_EQ(box->x(), (w.Panel_Lambda_Setting->width() - box->width()) / 2);
        }
        r.check(w);
        w.close();
    }
}

TEST_F(Lambda_Window, Controls_Keep_Their_Rules)
{
    // The service controls are shown or not as the window is made.
    shell::Settings().Service_View = 1;
    W().FormCreate();
    Open();
    TForm_Lambda& w = W();
    EXPECT_FALSE(w.Button_Preview_Calc_CFG->isHidden());

    // The mode by its label; the work box last ticked stays ticked.
    QTest::mouseClick(w.Label_Lambda_Correction, Qt::LeftButton);
    EXPECT_TRUE(w.RadioButton_Lambda_Correction->isChecked());
    EXPECT_TRUE(w.GroupBox_Lambda_Work->isEnabled());
    QTest::mouseClick(w.CheckBox_Lambda_Gas, Qt::LeftButton);
    EXPECT_TRUE(w.CheckBox_Lambda_Gas->isChecked());
    QTest::mouseClick(w.Label_Lambda_Petrol, Qt::LeftButton);
    QTest::mouseClick(w.CheckBox_Lambda_Gas, Qt::LeftButton);
    EXPECT_FALSE(w.CheckBox_Lambda_Gas->isChecked());
    EXPECT_TRUE(w.CheckBox_Lambda_Petrol->isChecked());
    QTest::mouseClick(w.Label_Lambda_Petrol, Qt::LeftButton);
    EXPECT_TRUE(w.CheckBox_Lambda_Petrol->isChecked());

    // Limit 2 at 5 ms, then limit 1 up to 6.3 ms pushes limit 2 to 7 ms; the zone starts follow.
    w.UpDown_Lambda_Range_2->setValue(5);
    w.UpDown_Lambda_Range_1->setValue(63);
    EXPECT_EQ(w.Edit_Lambda_Range_11(), "6.3");
    EXPECT_EQ(w.Edit_Lambda_Range_22(), "7");
    EXPECT_EQ(w.Edit_Lambda_Range_20->text(), "6.3");
    EXPECT_EQ(w.Edit_Lambda_Range_30->text(), "7");
    // Limit 2 down to 4 ms pulls limit 1 to 3.0 ms.
    w.UpDown_Lambda_Range_2->setValue(4);
    EXPECT_EQ(w.Edit_Lambda_Range_11(), "3");
    EXPECT_EQ(w.Edit_Lambda_Range_20->text(), "3");

    // Zone 2 chosen by its arrows: 0 → 32 → 64 → 96 → 128, then 96 apart.
    QSpinBox* v2 = w.UpDown_Lambda_Range_ms[1];
    for (int n = 0; n < 5; ++n)
        v2->stepUp();
    EXPECT_EQ(v2->value(), 224);
    EXPECT_EQ(w.Zone_Selected(), 2);
    EXPECT_TRUE(w.RadioButton_Lambda_Make_Rich->isChecked());
    // Lean, then MAX to its own side.
    QTest::mouseClick(w.RadioButton_Lambda_Make_Poor, Qt::LeftButton);
    EXPECT_EQ(v2->text(), "-224");
    QTest::mouseClick(w.Button_Lambda_MAX, Qt::LeftButton);
    EXPECT_EQ(v2->text(), "-16000");
    EXPECT_TRUE(w.RadioButton_Lambda_Make_Poor->isChecked());
    // Without: 0, and rich and lean are out of use; MAX counts 0 as positive.
    QTest::mouseClick(w.RadioButton_Lambda_Make_Without, Qt::LeftButton);
    EXPECT_EQ(v2->text(), "0");
    EXPECT_FALSE(w.RadioButton_Lambda_Make_Rich->isEnabled());
    EXPECT_FALSE(w.RadioButton_Lambda_Make_Poor->isEnabled());
    QTest::mouseClick(w.Button_Lambda_MAX, Qt::LeftButton);
    EXPECT_EQ(v2->text(), "+16000");
    EXPECT_TRUE(w.RadioButton_Lambda_Make_Rich->isEnabled());
    EXPECT_EQ(v2->singleStep(), 96);

    // Zones: U 0xC000 | petrol 0x2000, H 30 << 10 | +0x200 | 500, L 4 << 10.
    QTest::mouseClick(w.Button_Preview_Calc_CFG, Qt::LeftButton);
    EXPECT_EQ(w.Edit_Liambda_Corr_U->text(), "E000");
    EXPECT_EQ(w.Edit_Liambda_Corr_H->text(), "7BF4");
    EXPECT_EQ(w.Edit_Liambda_Corr_L->text(), "1000");
    EXPECT_EQ(configuration::state().Configuration.Lambda_Corr_H, 0x7BF4);

    // Same factors: value 1 chosen and copied to the others as its sign changes; zones hidden.
    QSpinBox* v1 = w.UpDown_Lambda_Range_ms[0];
    v1->setValue(320);
    QTest::mouseClick(w.CheckBox_Factor_ALL, Qt::LeftButton);
    EXPECT_EQ(w.Zone_Selected(), 1);
    EXPECT_TRUE(w.UpDown_Lambda_Range_ms[2]->isHidden());
    EXPECT_TRUE(w.Edit_Lambda_Range_33->isHidden());
    QTest::mouseClick(w.RadioButton_Lambda_Make_Poor, Qt::LeftButton);
    for (QSpinBox* v : w.UpDown_Lambda_Range_ms)
        EXPECT_EQ(v->text(), "-320");
    // One value -320 on petrol: 0x8000 | 0x2000 | 10.
    w.Button_Preview_Calc_CFGClick();
    EXPECT_EQ(w.Edit_Liambda_Corr_U->text(), "A00A");
    EXPECT_EQ(w.Edit_Liambda_Corr_H->text(), "0000");
    // Off again: no zone chosen, no sign shown, zones back.
    QTest::mouseClick(w.CheckBox_Factor_ALL, Qt::LeftButton);
    EXPECT_EQ(w.Zone_Selected(), 0);
    EXPECT_FALSE(w.RadioButton_Lambda_Make_Poor->isChecked());
    EXPECT_FALSE(w.UpDown_Lambda_Range_ms[2]->isHidden());

    // Emulation: track bar and editor follow each other; 1000 ms at 30 % on petrol.
    QTest::mouseClick(w.Label_Lambda_Emulation, Qt::LeftButton);
    w.TrackBar_Lambda_Period->setValue(100);
    EXPECT_EQ(w.UpDown_Lambda_Period->value(), 1000);
    w.UpDown_Lambda_DutyCycle->setValue(30);
    EXPECT_EQ(w.TrackBar_Lambda_DutyCycle->value(), 30);
    w.Button_Preview_Calc_CFGClick();
    EXPECT_EQ(w.Edit_Liambda_Corr_U->text(), "6000");
    EXPECT_EQ(w.Edit_Liambda_Corr_H->text(), "012C");
    EXPECT_EQ(w.Edit_Liambda_Corr_L->text(), "02BC");
    // Translation stores 0 with the petrol box ticked.
    QTest::mouseClick(w.RadioButton_Lambda_Translation, Qt::LeftButton);
    EXPECT_TRUE(w.Panel_Lambda_Setting->isHidden());
    w.Button_Preview_Calc_CFGClick();
    EXPECT_EQ(w.Edit_Liambda_Corr_U->text(), "0000");
    EXPECT_EQ(w.Edit_Liambda_Corr_L->text(), "0000");
}

// Hidden, the window draws none of its three pictures; shown, it draws them with what came meanwhile.
TEST_F(Lambda_Window, Hidden_Window_Draws_Its_Pictures_As_It_Shows)
{
    TForm_Lambda& w = W();
    ASSERT_FALSE(w.isVisible());
    configuration::state().Configuration.Lambda_Divisor = 1;
    w.TrackBar_Lambda_Scan->setValue(10);
    w.Lambda_Add_Input_Sample(45, 120);
    w.Lambda_Add_Input_Sample(45, 120);
    for (QLabel* image : {w.Image_Lambda_Input, w.Image_Lambda_Output, w.Image_Lambda_Emul})
        EXPECT_TRUE(image->pixmap().isNull()) << image->objectName().toStdString();
    Open();
    EXPECT_EQ(Pixel(w.Image_Lambda_Input, 10, 99), Purple);
    EXPECT_EQ(Pixel(w.Image_Lambda_Output, 10, 83), Purple);
    EXPECT_FALSE(w.Image_Lambda_Emul->pixmap().isNull());
}

TEST_F(Lambda_Window, Preview_Traces_And_Period_As_Drawn)
{
    Words(0x5000, 250, 250);
    Open();
    TForm_Lambda& w = W();
    // 500 ms: 16000 / 500 = 32 periods of 270 / 32 = 8 px, 4 high: up at x = 5, down at 9.
    QLabel* e = w.Image_Lambda_Emul;
    EXPECT_EQ(Pixel(e, 5, 20), Purple);
    EXPECT_EQ(Pixel(e, 7, 5), Purple);
    EXPECT_EQ(Pixel(e, 7, 25), Aqua);
    EXPECT_EQ(Pixel(e, 11, 45), Purple);
    EXPECT_EQ(Pixel(e, 11, 25), Aqua);

    // Ten samples across the 285 px image, for a sensor of 0 to 5 V: 0.45 V in, 1.20 V out; the
    // first rise is a period.
    configuration::state().Configuration.Lambda_Divisor = 1;
    w.TrackBar_Lambda_Scan->setValue(10);
    w.Lambda_Add_Input_Sample(45, 120);
    w.Lambda_Add_Input_Sample(45, 120);
    EXPECT_EQ(w.Label_Lambda_Input->text(), "Input signal 0.45 v");
    EXPECT_EQ(w.Label_Lambda_Output->text(), "Output signal 1.2 v");
    EXPECT_EQ(w.Label_Lambda_Input_Period->text(), "Period 0.1 sec");
    EXPECT_TRUE(w.Timer_Lambda_Period->isActive());
    // Height 110: scale 106 / 500; 45 → 110 - 9 - 2 = 99, 120 → 110 - 25 - 2 = 83.
    EXPECT_EQ(Pixel(w.Image_Lambda_Input, 10, 99), Purple);
    EXPECT_EQ(Pixel(w.Image_Lambda_Input, 10, 60), Aqua);
    EXPECT_EQ(Pixel(w.Image_Lambda_Output, 10, 83), Purple);
    for (int n = 0; n < 11; ++n)
        w.Timer_Lambda_PeriodTimer();
    w.Lambda_Add_Input_Sample(30, 0);
    w.Lambda_Add_Input_Sample(80, 0);
    EXPECT_EQ(w.Label_Lambda_Input_Period->text(), "Period 1.2 sec");

    // The settings button shows the traces alone, then all again.
    QTest::mouseClick(w.Button_Lambda_Correct_CFG, Qt::LeftButton);
    EXPECT_EQ(w.Button_Lambda_Correct_CFG->text(), "Show corrector settings");
    EXPECT_EQ(w.height(), TForm_Lambda::Trace_Panel_Height);
    QTest::mouseClick(w.Button_Lambda_Correct_CFG, Qt::LeftButton);
    EXPECT_EQ(w.Button_Lambda_Correct_CFG->text(), "Hide corrector settings");
    EXPECT_EQ(w.height(), 430);

    // Closed: the period timer stops and the one-shot names the words' mode on the page.
    w.close();
    EXPECT_FALSE(state().Lambda_Form_Shown);
    EXPECT_FALSE(w.Timer_Lambda_Period->isActive());
    Words(0xC000, 0, 0);
    ASSERT_TRUE(w.Timer_Active->isActive());
    w.Timer_ActiveTimer();
    EXPECT_EQ(Page_Button_Text(), "Corrector. Mode : Correction");
}

// The corrector's button follows the firmware's feature; an open window closes when the button
// ends disabled, and the car file keeps the words only while it is enabled.
TEST_F(Lambda_Window, Closes_When_The_Controller_Has_No_Corrector)
{
    struct Row {
        const char* what;
        int32_t firmware;
        bool on;
        bool button;
    };
    const Row rows[] = {
        {"4.50 with the feature", 450, true, true},
        {"8.46 never", 846, true, false},
        {"no feature", 450, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Open();
        comm::state().Firmware_Version = r.firmware;
        comm::Enable_Feature_Controls(comm::Feature::Inject_Correction, r.on);
        EXPECT_EQ(configuration::Ctl("Button_CFG_Lambda").Enabled, r.button);
        EXPECT_EQ(configuration::state().Lambda_Button_Enabled, r.button);
        EXPECT_EQ(W().isVisible(), r.button);
        EXPECT_EQ(bool(state().Lambda_Form_Shown), r.button);
        W().close();
    }
}

// The corrector works with a "0 - 1 V" sensor only: another type chosen on the Configuration page
// takes the button away (and the car file's corrector keys with it) and puts the shown window into
// translation; "0 - 1 V" on a controller with the corrector gives the button back.
TEST_F(Lambda_Window, Another_Sensor_Type_Takes_The_Corrector_Away)
{
    struct Row {
        const char* type;
        bool button;
        bool translation;
    };
    const Row rows[] = {
        {"0 - 5 V +", false, true},
        {"0 - 1 V", true, false},
        {"0,8 - 1,6 V", false, true},
    };
    // A 4.50 controller identified with the version's feature set: it has the corrector.
    comm::state().Firmware_Version = 450;
    comm::state().Applied_Feature_Set = comm::Feature_Set_Kind::By_Version;
    comm::Enable_Feature_Controls(comm::Feature::Inject_Correction, true);
    auto* page_button = test_support::Main_Window()->findChild<QPushButton*>("Button_CFG_Lambda");
    ASSERT_TRUE(page_button);
    Open();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.type);
        W().Label_Lambda_CorrectionClick();
        ASSERT_TRUE(W().RadioButton_Lambda_Correction->isChecked());
        configuration::Ctl("ComboBox_CFG_Liambda_Type").Text = r.type;
        configuration::ComboBox_CFG_Liambda_TypeChange();
        EXPECT_EQ(configuration::state().Configuration.Liambda_Type, r.type);
        EXPECT_EQ(configuration::Ctl("Button_CFG_Lambda").Enabled, r.button);
        EXPECT_EQ(page_button->isEnabled(), r.button);
        EXPECT_EQ(bool(configuration::state().Lambda_Button_Enabled), r.button);
        EXPECT_EQ(W().RadioButton_Lambda_Translation->isChecked(), r.translation);
        EXPECT_TRUE(W().isVisible());
    }
}

} // namespace
