#pragma once
// The AutoCalibration page: Start and Stop of a run, its progress, prompt and averages, the script
// choice and the script editor with its six step editors, the lambda and map options, and the
// adjustment sub-page's settings. The run itself is plain logic below the windows; this page shows
// it and takes the user's choices.
#include "link/Live_Data.h"
#include "tools/calibration/ACB_Page.h"

#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace calibration {

enum class ACB_Prompt_Colors;

class TabSheet_AutoCalibration : public QWidget, public ACB_Page_Iface {
    Q_OBJECT
public:
    explicit TabSheet_AutoCalibration(QWidget* parent = nullptr);
    ~TabSheet_AutoCalibration() override;

    QTabWidget* PageControl_ACB = nullptr;
    QWidget* TabSheet_ACB_AutoCalibr = nullptr;
    QWidget* TabSheet_ACB_Adjustment = nullptr;
    QLabel* Label_ACB_Prompt = nullptr;
    QPushButton* Button_ACB_StartStop = nullptr;
    QPushButton* Button_ACB_Script = nullptr;
    QProgressBar* Gauge_ACB_Process = nullptr;
    QLabel* Label_ACB_Process = nullptr;
    // Covers the page for mono injection.
    QLabel* Panel_ACB = nullptr;

    // Script choice and options.
    QLabel* Label_ACB_Script_Mode = nullptr;
    QComboBox* ComboBox_ACB_Script = nullptr;
    QCheckBox* CheckBox_ACB_Animate = nullptr;
    QLabel* Label_ACB_Animate = nullptr;
    QCheckBox* CheckBox_ACB_Default_CLB = nullptr;
    QLabel* Label_ACB_Default_CLB = nullptr;
    QGroupBox* GroupBox_Lambda_function = nullptr;
    QRadioButton* RadioButton_ACB_Lambda = nullptr;
    QLabel* Label_ACB_with_Lambda = nullptr;
    QRadioButton* RadioButton_ACB_not_Lambda = nullptr;
    QLabel* Label_ACB_not_Lambda = nullptr;
    QLabel* Label_ACB_Lambda_Diagram = nullptr;
    QLabel* Image_ACB_Lambda_Normal = nullptr;
    QLabel* Image_ACB_not_Lambda = nullptr;

    // The script editor.
    QFrame* Panel_ACB_Script = nullptr;
    QLabel* Label_ACB_SCR_Type_Name = nullptr;
    QLabel* Label_ACB_SCR_Type = nullptr;
    QLabel* Label_ACB_SCR_Order_Name = nullptr;
    QLabel* Label_ACB_SCR_Order = nullptr;
    QLabel* Label_ACB_SCR = nullptr;
    QGroupBox* GroupBox_ACB_SCR_Inject = nullptr;
    QLineEdit* Edit_ACB_SCR_Inject = nullptr;
    QSpinBox* UpDown_ACB_SCR_Inject = nullptr;
    QGroupBox* GroupBox_ACB_SCR_Add = nullptr;
    QPushButton* Button_ACB_SCR_Add_Symbol = nullptr;
    QPushButton* Button_ACB_SCR_Add_plius = nullptr;
    QGroupBox* GroupBox_ACB_SCR_Clear = nullptr;
    QPushButton* Button_ACB_SCR_Clear_Symbol = nullptr;
    QPushButton* Button_ACB_SCR_Clear_All = nullptr;
    QPushButton* Button_ACB_SCR_Default = nullptr;
    std::array<QLabel*, 6> Label_ACB_SCR_Step{};
    std::array<QPushButton*, 6> Button_ACB_SCR_Step{};

    // The step editors (on the adjustment sub-page: its pause and stabilisation).
    QGroupBox* GroupBox_ACB_Settings = nullptr;
    QLabel* Label_ACB_Pause = nullptr;
    QLineEdit* Edit_ACB_Pause = nullptr;
    QSpinBox* UpDown_ACB_Pause = nullptr;
    QLabel* Label_ACB_Pause_Dim = nullptr;
    QLabel* Label_ACB_StabilizationTime = nullptr;
    QLineEdit* Edit_ACB_Stabil_Time = nullptr;
    QSpinBox* UpDown_ACB_Stabil_Time = nullptr;
    QLabel* Label_ACB_Stabil_Time_Dim = nullptr;
    QLabel* Label_ACB_CompareRange = nullptr;
    QLineEdit* Edit_ACB_Compar_Range = nullptr;
    QSpinBox* UpDown_ACB_Compar_Range = nullptr;
    QLabel* Label_ACB_Compar_Range_Dim = nullptr;
    QPushButton* Button_ACB_Save = nullptr;
    QPushButton* Button_ACB_Load = nullptr;
    QPushButton* Button_ACB_Default = nullptr;

    // What the live pass shows here.
    QLabel* Label_ACB_Pet_Pet = nullptr;
    QLabel* Panel_ACB_Pet_Pet = nullptr;
    QLabel* Label_ACB_Pet_Gas = nullptr;
    QLabel* Panel_ACB_Pet_Gas = nullptr;
    QLabel* Label_ACB_Gas = nullptr;
    QLabel* Panel_ACB_Gas = nullptr;
    QLabel* Label_ACB_RPM = nullptr;
    QLabel* Panel_ACB_RPM = nullptr;
    QLabel* Label_ACB_Lambda = nullptr;
    QLabel* Panel_ACB_Lambda = nullptr;
    QLabel* Image_ACB_Lambda = nullptr;

    // The lambda panels follow the configuration's lambda sensor.
    void Show_Lambda_Panels(bool on);

    // The step 1..6 the step editors show.
    int ACB_Edit_Step = 1;

    // Shows the page the run left for the Calibration page again (2000 ms, one shot).
    QTimer Timer_ACB_View;

    // The page's services (ACB_Page_Iface).
    void Init_Page() override;
    void Page_View() override;
    void Enable_Start(bool on) override;
    void Enable_Start_Button(bool on) override;
    void Enable_Options(bool on) override;
    void Enable_Script_Buttons(bool on) override;
    void Show_Panel(bool on) override;
    void Show_Settings() override;
    void ADJ_Show_Settings() override;
    void Fill_Script_List() override;
    void Prepare_Progress() override;
    void Stop_View_Timer() override;

    // Control groups.
    void ACB_Enable_Controls(bool on);
    void ACB_Enable_Script_Editor(bool on);
    void ACB_Enable_Lambda_Options(bool on);
    void ACB_Show_Script_Controls(bool on);
    void ACB_Enable_Pause_Editor(bool on);
    void ACB_Enable_Stabil_Editor(bool on);
    void ACB_Enable_Compare_Editor(bool on);
    void ACB_Enable_Step_Buttons(bool on);
    void ACB_Show_Step_Buttons(bool on);
    void ACB_Release_Step_Buttons();
    void ACB_Prompt_Error_Colors();
    void ACB_Prompt_Complete_Colors();
    void ACB_Prompt_Info_Colors();
    void Set_Prompt_Colors(ACB_Prompt_Colors colors);
    // The prompt's text (bytes in the language's character set).
    void Show_Prompt(const std::string& text);
    // The gauge and the replies left, from the run's progress count.
    void Show_Gauge();
    // What the run shows (gauge, prompt and its colours, Start button, enabled controls, view
    // timer, sample texts), on the page `page` finds when the run shows it (none: nothing). The
    // connections made, for the caller to drop.
    static std::vector<QMetaObject::Connection> Take_Run_Views(std::function<TabSheet_AutoCalibration*()> page);
    // While the page is shown: the live gas time, speed and lambda (the run's averages come
    // with its own sample texts).
    void Show_Live_Values(const comm::Live_Values& v);
    bool Is_Current_Page() const;

    // Operations of the page.
    void ACB_Select_Script();
    void ACB_Check_Script_Edit();
    void ACB_Select_Script_Item();
    void ACB_Select_Step(bool on, int step);

    // Handlers.
    void Button_ACB_StartStopClick();
    void Button_ACB_ScriptClick();
    void Button_ACB_SaveClick();
    void Button_ACB_LoadClick();
    void Button_ACB_DefaultClick();
    void UpDown_ACB_PauseClick();
    void UpDown_ACB_Stabil_TimeClick();
    void UpDown_ACB_Compar_RangeClick();
    void CheckBox_ACB_AnimateClick();
    void CheckBox_ACB_Default_CLBClick();
    void Label_ACB_AnimateClick();
    void Label_ACB_Default_CLBClick();
    void RadioButton_ACB_LambdaClick();
    void RadioButton_ACB_not_LambdaClick();
    void Label_ACB_with_LambdaClick();
    void Label_ACB_not_LambdaClick();
    void Timer_ACB_ViewTimer();
    void PageControl_ACBChange();
    void ComboBox_ACB_ScriptClick(int item);
    void Button_ACB_SCR_Add_SymbolClick();
    void Button_ACB_SCR_Add_pliusClick();
    void Button_ACB_SCR_Clear_SymbolClick();
    void Button_ACB_SCR_Clear_AllClick();
    void Button_ACB_SCR_DefaultClick();
    void Edit_ACB_SCR_InjectChange();
    void Button_ACB_SCR_StepClick(int step);

Q_SIGNALS:
    // PageControl_ACB shows another sub-page (also when the page turns it back itself).
    void Sub_Page_Changed(int sub_page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Options(QWidget* sheet);
    void Build_Script_Editor(QWidget* sheet);
    void Build_Step_Editors();
    void Build_Live_Panels(QWidget* sheet);
    // The step editors over the sub-page shown: beside the script on sub-page 0, in one row
    // right of the adjustment's buttons on sub-page 1.
    void Place_Step_Editors();
    void Build_Run_Controls();
    int Sub_Page() const;
    void Set_Lambda(bool on);
    void After_Symbol_Edit();
};

} // namespace calibration
