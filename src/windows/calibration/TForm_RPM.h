#pragma once
// The engine-speed signal window: the Configuration page's threshold, filter, automatic filter
// and prescaler editors again, and the sensitivity sweep (tools/calibration/RPM_Sweep) with its plot of the
// speed per level, a cursor and a range chosen by mouse or by the steady-range search.
#include <QDialog>
#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

class QAbstractSpinBox;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace calibration {

class TForm_RPM : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RPM(QWidget* parent = nullptr);

    // The window closes however it is closed: its start button and the page's RPM button are
    // released and the open flag cleared; a sweep under way goes on.
    void FormClose();
    void RPM_Form_Translate();
    void RPM_Form_Init();
    // The editors show the configuration again (the page changed it).
    void Follow_Configuration();
    // Opened or closed as the Configuration page's handler asks.
    void Show_Asked(bool open);
    void RPM_Draw_Plot();
    void RPM_Analyse_Range(int32_t a, int32_t b);
    // Handlers named as the program knows them; tests call them directly.
    void Button_RPM_StartStopClick();
    void Button_RPM_ClearClick();
    void Button_RPM_AutoSelectClick();
    void Button_RPM_TransmittClick();
    void Button_RPM_ScalerClick();
    void UpDown_RPM_SensitivClick(bool up);
    void UpDown_RPM_TimerClick(bool up);
    void UpDown_RPM_FilterClick(bool up);
    void CheckBox_RPM_AutoFilterClick();
    void Label_RPM_AutoFilterClick();
    void ComboBox_RPM_SourceChange();
    void Image_RPMMouseDown(Qt::MouseButton button, int x, int y);
    void Image_RPMMouseMove(int x, int y);
    void Image_RPMMouseUp(int x, int y);
    // The sweep's state on the controls, after every reply while it runs.
    void Refresh_Sweep();
    void Enable_Sweep_Controls(bool on);

    // Plot geometry and state.
    int32_t Plot_Left = 0, Plot_Right = 0, Plot_Top = 0, Plot_Bottom = 0;
    double Horizontal_Step = 1.0;
    double Vertical_Scale = 0.0;  // pixels per rpm
    double Vertical_Step = 0.0;   // rpm per grid line
    int32_t First_Data = 0, Last_Data = 0, Min_Level = 1, Max_Level = 1;
    bool Selection_Shown = false, Dragging = false;
    int32_t Selection_Left = 0, Selection_Right = 0;
    bool Cursor_Shown = false;
    int32_t Cursor_Level = 0;
    QImage Plot;
    int32_t Level_X(int32_t level) const;
    int32_t Level_At(int x) const;

    QWidget* Panel_RPM = nullptr;
    QLabel* Image_RPM = nullptr;
    QLineEdit* Edit_RPM_Current = nullptr;
    QLineEdit* Edit_RPM_Cursor = nullptr;
    QLineEdit* Edit_RPM_Sensitiv = nullptr;
    QAbstractSpinBox* UpDown_RPM_Sensitiv = nullptr;
    QLineEdit* Edit_RPM_Sensitiv_Cursor = nullptr;
    QLabel* Label_RPM_New_Sensitiv_Min = nullptr;
    QLabel* Label_RPM_New_Sensitiv_Max = nullptr;
    QComboBox* ComboBox_RPM_Source = nullptr;
    QLineEdit* Edit_RPM_Filter = nullptr;
    QAbstractSpinBox* UpDown_RPM_Filter = nullptr;
    QCheckBox* CheckBox_RPM_AutoFilter = nullptr;
    QLabel* Label_RPM_AutoFilter = nullptr;
    QLabel* Label_RPM_Filter = nullptr;
    QLineEdit* Edit_RPM_Timer = nullptr;
    QAbstractSpinBox* UpDown_RPM_Timer = nullptr;
    QSpinBox* UpDown_RPM_Proc = nullptr;
    QRadioButton* RadioButton_RPM_Min_Diff = nullptr;
    QRadioButton* RadioButton_RPM_Min_Point = nullptr;
    QProgressBar* Gauge_RPM_Diagnistics = nullptr;
    QLineEdit* Edit_RPM_Gauge_Cnt = nullptr;
    QLabel* Label_RPM_Prompt = nullptr;
    QPushButton* Button_RPM_StartStop = nullptr;
    QPushButton* Button_RPM_Clear = nullptr;
    QPushButton* Button_RPM_AutoSelect = nullptr;
    QPushButton* Button_RPM_Transmitt = nullptr;
    QPushButton* Button_RPM_Scaler = nullptr;
    int32_t Filter_Position = 10;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* Caption(const char* name, int x, int y, int w, int h = 20);
    void Show_Sensitiv();
    void Show_Filter();
    void Show_Cursor_Displays(int32_t level);
    // The curve's extent (its first and last level with data, its lowest and highest speeds) and
    // the scale the next drawing takes: the highest speed at the top of the plot.
    void Take_Curve_Extent();
    bool Closing_ = false;
    // Asked to draw while hidden: drawn as the window shows.
    bool Plot_Stale_ = false;
};

} // namespace calibration
