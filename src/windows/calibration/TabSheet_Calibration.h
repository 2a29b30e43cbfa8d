#pragma once
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "link/Live_Data.h"
#include "tools/calibration/CLB_Map_Control.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace widgets {
class Picture_View;
}

namespace calibration {

class CLB_Chart;
class CLB_Edit_View;

// Calibration page of the main window: the chart with its position edits, the live values beside it,
// the map view's and the trace's panels in the place of the gas temperature, and the page's buttons.
class TabSheet_Calibration : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Calibration(QWidget* parent = nullptr);
    ~TabSheet_Calibration() override;

    // The chart.
    CLB_Chart* Image_CLB = nullptr;
    QLabel* Label_CLB_Point_Num = nullptr;
    QLineEdit* Edit_x_pos = nullptr;
    QLineEdit* Edit_y_pos = nullptr;
    QLabel* Label_CLB_Petrol_Point = nullptr;
    QLineEdit* Edit_CLB_Petrol = nullptr;
    QLabel* Label_CLB_Gas_Point = nullptr;
    QLineEdit* Edit_CLB_Gas = nullptr;

    // The buttons and switches under the chart.
    QPushButton* Button_CLB_Default = nullptr;
    QPushButton* Button_CLB_Save = nullptr;
    QPushButton* Button_CLB_Load = nullptr;
    QPushButton* Button_CLB_Receiv = nullptr;
    QPushButton* Button_CLB_Transmitt = nullptr;
    QPushButton* Button_CLB_Trace = nullptr;
    QPushButton* Button_CLB_Mapa = nullptr;
    QCheckBox* CheckBox_CLB_Idling = nullptr;
    QLabel* Label_CLB_Idling = nullptr;
    QCheckBox* CheckBox_CLB_Grid = nullptr;
    QLabel* Label_CLB_Grid = nullptr;
    QFrame* Panel_CLB_Diagram = nullptr;
    QCheckBox* CheckBox_CLB_Diagram = nullptr;
    QLabel* Label_CLB_Diagram = nullptr;

    // The live values.
    QFrame* Panel_CLB_RPM_Panel = nullptr;
    QLabel* Label_CLB_RPM = nullptr;
    QLabel* Panel_CLB_RPM = nullptr;
    QFrame* Panel_CLB_Gas_Panel = nullptr;
    QLabel* Label_CLB_Gas = nullptr;
    QLabel* Panel_CLB_Gas = nullptr;
    QFrame* Panel_CLB_Petrol_Panel = nullptr;
    QLabel* Label_CLB_Petrol = nullptr;
    QLabel* Panel_CLB_Petrol = nullptr;
    QFrame* Panel_CLB_Lambda_Panel = nullptr;
    QLabel* Label_CLB_Lambda = nullptr;
    QLabel* Panel_CLB_Lambda = nullptr;
    widgets::Picture_View* Image_CLB_Lambda = nullptr;
    QLabel* Label_CLB_Lean = nullptr;
    QLabel* Label_CLB_Rich = nullptr;
    QFrame* Panel_CLB_Pressure_Panel = nullptr;
    QLabel* Label_CLB_Pressure = nullptr;
    QLabel* Label_CLB_PressDiff = nullptr;
    QLabel* Panel_CLB_PressDiff = nullptr;
    QLabel* Label_CLB_PressColl = nullptr;
    QLabel* Panel_CLB_PressColl = nullptr;
    QFrame* Panel_CLB_TempVap_Panel = nullptr;
    QLabel* Label_CLB_Temp = nullptr;
    QLabel* Label_CLB_TempVap = nullptr;
    QLabel* Panel_CLB_TempVap = nullptr;
    QFrame* Panel_CLB_TempGas_Panel = nullptr;
    QLabel* Label_CLB_TempGas = nullptr;
    QLabel* Panel_CLB_TempGas = nullptr;

    // The map view's panel.
    QFrame* Panel_Map = nullptr;
    QGroupBox* GroupBox_MAP_Clear = nullptr;
    QLabel* Label_MAP_Clear = nullptr;
    QPushButton* Button_MAP_Clear_Gas = nullptr;
    QPushButton* Button_MAP_Clear_Petrol = nullptr;
    QGroupBox* RadioGroup_MAP_TopLayer = nullptr;
    QLabel* Label_MAP_Top = nullptr;
    QRadioButton* RadioButton_MAP_TopLayer0 = nullptr;
    QRadioButton* RadioButton_MAP_TopLayer1 = nullptr;
    // The top-layer choice's button of that layer (0 or 1); nullptr for another.
    QRadioButton* Top_Layer_Button(int layer) const;
    // While the map button is down, the top-layer choice follows the map's top layer.
    void Follow_Top_Layer(int layer);
    void Show_Lambda_Panel(bool on);
    QCheckBox* CheckBox_CLB_Map_Ctrl = nullptr;
    QCheckBox* CheckBox_CLB_Map_Ctrl2 = nullptr;
    QPushButton* Button_CLB_Map_Ctrl = nullptr;

    // The trace's panel.
    QFrame* Panel_Trace = nullptr;
    QLabel* Label_TRC_Inject = nullptr;
    QSpinBox* UpDown_TRC_Inject = nullptr;
    QPushButton* Button_TRC_Clear = nullptr;

    // The page is the main window's current one (or stands alone).
    bool Is_Current_Page() const;

    // Handlers.
    void Button_CLB_DefaultClick();
    void Button_CLB_SaveClick();
    void Button_CLB_LoadClick();
    void Button_CLB_ReceivClick();
    void Button_CLB_TransmittClick();
    void Button_CLB_MapaClick();
    void Button_CLB_MapaMouseDown(Qt::MouseButton button);
    // The map view switched as Button_CLB_Mapa stands (the auto-calibration start and the
    // simulator's close release the button first).
    void CLB_Map_Toggle();
    // What the map's commands and a run's start set on the page.
    void Show_Top_Layer(int layer);
    void Show_Idling_Box(bool on);
    void Map_View_Off();
    void Button_CLB_TraceClick();
    void Button_TRC_ClearClick();
    void CheckBox_CLB_GridClick();
    void Label_CLB_GridClick();
    void CheckBox_CLB_DiagramClick();
    void Label_CLB_DiagramClick();
    void CheckBox_CLB_IdlingClick();
    void Label_CLB_IdlingClick();
    void Edit_x_posClick();
    void Button_MAP_Clear_GasClick();
    void Button_MAP_Clear_PetroClick();
    void Button_CLB_Map_CtrlClick();
    // Map control's needs of the page: both method boxes ticked, where its boxes go.
    void Tick_Map_Ctrl_Boxes();
    MC_Page_Geometry Map_Ctrl_Geometry() const;

    // The page's part of the live displays: the chart, then the value panels.
    void Show_CLB_Live_Values(const comm::Live_Values& v);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The point editing shows on the page made last, until it goes.
    std::unique_ptr<CLB_Edit_View> Edit_View_;
    void Build_Chart_Row();
    void Build_Value_Panels();
    void Build_Map_Panel();
    void Build_Trace_Panel();
};

// Map control's message box, over the page's labels where MC_Box_Position places it (at the top
// left without a page); true for Yes.
bool Run_Map_Control_Box(const TabSheet_Calibration* page, MC_Box box, const std::string& text);

} // namespace calibration
