#pragma once
// The lambda-sensor corrector window: the corrector's mode (translation, emulation or correction in
// one or three zones of petrol time) and whether it works on gas and petrol, which it puts into the
// configuration's three words, and the live input and output signals of the corrector. The window
// lives as long as the program; its controls show the words only after it has decoded them while
// shown, so it encodes only while shown.
#include "tools/calibration/Lambda_Corrector.h"

#include <QDialog>
#include <QImage>
#include <QString>
#include <QTimer>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace calibration {

class TForm_Lambda : public QDialog {
    Q_OBJECT
public:
    static constexpr int Designed_Client_Width = 600;
    static constexpr int Designed_Client_Height = 430;
    static constexpr int Trace_Panel_Height = 200;

    explicit TForm_Lambda(QWidget* parent = nullptr);
    ~TForm_Lambda() override;

    // Handlers named as the program knows them; tests call them directly.
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormActivate();
    void Timer_ActiveTimer();
    void Timer_Lambda_PeriodTimer();
    void RadioButton_Lambda_TranslationClick();
    void RadioButton_Lambda_EmulationClick();
    void RadioButton_Lambda_CorrectionClick();
    void Label_Lambda_TranslationClick();
    void Label_Lambda_EmulationClick();
    void Label_Lambda_CorrectionClick();
    void CheckBox_Lambda_GasClick();
    void CheckBox_Lambda_PetrolClick();
    void Label_Lambda_GasClick();
    void Label_Lambda_PetrolClick();
    void TrackBar_Lambda_PeriodChange();
    void Edit_Lambda_PeriodChange();
    void TrackBar_Lambda_DutyCycleChange();
    void Edit_Lambda_DutyCycleChange();
    void UpDown_Lambda_Range_1Click();
    void UpDown_Lambda_Range_2Click();
    void Edit_Lambda_Range_ms_Click(int zone); // 1..3
    void CheckBox_Factor_ALLClick();
    void RadioButton_Lambda_Make_RichClick();
    void RadioButton_Lambda_Make_PoorClick();
    void RadioButton_Lambda_Make_WithoutClick();
    void Button_Lambda_MAXClick();
    void Button_Lambda_Correct_CFGClick();
    void TrackBar_Lambda_ScanChange();
    void Button_Preview_Calc_CFGClick();

    // The words from the window into the configuration, shown in hex in the service edits.
    void Encode_Lambda_Words();
    // Shown beside the Configuration page's options: the main window's corner plus the options
    // panel's place.
    void Show_Beside(QWidget* options_panel);
    // The Configuration page's button names the words' mode; the shown window takes the words.
    void Decode_Lambda_Words();
    void Lambda_Apply_Mode();
    void Lambda_Add_Input_Sample(int32_t live_lambda, int32_t live_output);
    void Lambda_Set_Scan();
    void Lambda_Draw_Emulation();

    // What the controls hold, as the words see it.
    Lambda_Setting Setting() const;
    int Zone_Selected() const { return Zone_Selected_; }
    const Lambda_Trace& Trace() const { return Trace_; }
    const Lambda_Period& Period() const { return Period_; }
    QTimer* Timer_Active = nullptr;
    QTimer* Timer_Lambda_Period = nullptr;

    // Traces.
    QWidget* Panel_Lambda_Trace = nullptr;
    QLabel* Label_Lambda_Input = nullptr;
    QLabel* Label_Lambda_Output = nullptr;
    QLabel* Image_Lambda_Input = nullptr;
    QLabel* Image_Lambda_Output = nullptr;
    QSlider* TrackBar_Lambda_Scan = nullptr;
    QLabel* Label_Lambda_Input_Period = nullptr;
    QPushButton* Button_Lambda_Correct_CFG = nullptr;
    // Mode and work.
    QGroupBox* GroupBox_Lambda_Mode = nullptr;
    QRadioButton* RadioButton_Lambda_Translation = nullptr;
    QRadioButton* RadioButton_Lambda_Emulation = nullptr;
    QRadioButton* RadioButton_Lambda_Correction = nullptr;
    QLabel* Label_Lambda_Translation = nullptr;
    QLabel* Label_Lambda_Emulation = nullptr;
    QLabel* Label_Lambda_Correction = nullptr;
    QGroupBox* GroupBox_Lambda_Work = nullptr;
    QCheckBox* CheckBox_Lambda_Gas = nullptr;
    QCheckBox* CheckBox_Lambda_Petrol = nullptr;
    QLabel* Label_Lambda_Gas = nullptr;
    QLabel* Label_Lambda_Petrol = nullptr;
    QWidget* Panel_Lambda_Setting = nullptr;
    // Emulation.
    QGroupBox* GroupBox_Lambda_Set_Emulation = nullptr;
    QLabel* Label_Lambda_Set_Emul_Period = nullptr;
    QSpinBox* UpDown_Lambda_Period = nullptr; // with its edit, Edit_Lambda_Period
    QSlider* TrackBar_Lambda_Period = nullptr;
    QLabel* Label_Lambda_Set_Emul_DutyCycle = nullptr;
    QSpinBox* UpDown_Lambda_DutyCycle = nullptr;
    QSlider* TrackBar_Lambda_DutyCycle = nullptr;
    QLabel* Image_Lambda_Emul = nullptr;
    // Correction.
    QGroupBox* GroupBox_Lambda_Set_Correction = nullptr;
    QCheckBox* CheckBox_Factor_ALL = nullptr;
    QLabel* Label_Lambda_Set_Corr_Same = nullptr;
    QLabel* Label_Lambda_Set_Corr_Range = nullptr;
    QLabel* Label_Lambda_Set_Corr_Factor = nullptr;
    QLineEdit* Edit_Lambda_Range_10 = nullptr;
    QLineEdit* Edit_Lambda_Range_20 = nullptr;
    QLineEdit* Edit_Lambda_Range_30 = nullptr;
    QLineEdit* Edit_Lambda_Range_33 = nullptr;
    QSpinBox* UpDown_Lambda_Range_1 = nullptr; // tenths of a ms, shown as Edit_Lambda_Range_11
    QSpinBox* UpDown_Lambda_Range_2 = nullptr; // ms, shown as Edit_Lambda_Range_22
    QSpinBox* UpDown_Lambda_Range_ms[3] = {};  // the values, shown as Edit_Lambda_Range_ms_1..3
    QRadioButton* RadioButton_Lambda_Make_Rich = nullptr;
    QRadioButton* RadioButton_Lambda_Make_Poor = nullptr;
    QRadioButton* RadioButton_Lambda_Make_Without = nullptr;
    QLabel* Label_Lambda_Set_Corr_Rich = nullptr;
    QLabel* Label_Lambda_Set_Corr_Poor = nullptr;
    QLabel* Label_Lambda_Set_Corr_Without = nullptr;
    QPushButton* Button_Lambda_MAX = nullptr;
    // Service view.
    QPushButton* Button_Preview_Calc_CFG = nullptr;
    QLineEdit* Edit_Liambda_Corr_U = nullptr;
    QLineEdit* Edit_Liambda_Corr_H = nullptr;
    QLineEdit* Edit_Liambda_Corr_L = nullptr;

    // Zone texts as the user reads them: limit 1 ("4", "6.3") and limit 2.
    QString Edit_Lambda_Range_11() const;
    QString Edit_Lambda_Range_22() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Lambda_Captions();
    void Lambda_Mark_Zone();
    void Lambda_Show_Sign(int value);
    void Lambda_Clear_Sign();
    void Lambda_Show_Zones();
    void Lambda_Make(int (*rule)(int));
    void Lambda_Copy_Factor_1();
    void Set_Value(int zone, int value); // 1..3, signals blocked, step kept
    void Show_Words_Hex();
    void Work_Box_Cleared(QCheckBox* cleared);
    void Draw_Trace(QLabel* image, const std::vector<int>& rows);
    void Centre_In_Setting_Panel(QWidget* box);

    // Set as the window is taken down: from then on it follows no notification.
    bool Taken_Down_ = false;
    // Asked to draw a picture while hidden: all three are drawn as the window shows.
    bool Pictures_Stale_ = false;
    bool Out_Of_Sight();
    Lambda_Trace Trace_;
    Lambda_Period Period_;
    int Zone_Selected_ = 0;
    std::string Text_Input_, Text_Output_, Text_Period_, Text_Volt_, Text_Sec_;
};

} // namespace calibration
