// Pictures of the Calibration page: drovan_calibration_screenshot OUT_FOLDER. The program runs
// with all its windows in a fresh start folder: the 8-point and 5-point default maps with the grid,
// a point selected and one being dragged, the trace with its marks, the map view with both layers
// and the pair lines, and Idling ticked; each at the design size and maximised.
#include "support/Screen_Settle.h"
#include "core/Settings_Class.h"
#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "tools/CFG_Editors.h"
#include "tools/CLB_Draw.h"
#include "windows/CLB_Chart.h"
#include "windows/TabSheet_Calibration.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>

using namespace calibration;

namespace {

// The default maps of a 2.0 ms injector.
void Default_Map(bool eight)
{
    CLB_Map& m = map_state().Map;
    if (eight) {
        m.CLB_Point_Count = 8;
        m.CLB_Petrol_Max = 25000;
        m.CLB_Petrol_Points = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
        m.CLB_Gas_Points = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
    } else {
        m.CLB_Point_Count = 5;
        m.CLB_Petrol_Max = 20000;
        m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
        m.CLB_Gas_Points = {2000, 4300, 7750, 13500, 19250, 25000, 0, 0, 0};
    }
    m.CLB_Gas_Max = 32000;
    map_state().CLB_Trace_Count = m.CLB_Petrol_Max / 10;
}

void Live(int32_t rpm, int32_t petrol, int32_t gas, int32_t press_coll)
{
    comm::Live_Values& v = comm::live_decoder().Values;
    v.Live_RPM = rpm;
    v.Live_Petrol_Time = petrol;
    v.Live_Gas_Time = gas;
    v.Live_Press_Coll = press_coll;
    v.Live_Press_Diff = 118;
    v.Live_Temp_Gas = 356;
    v.Live_Temp_Vap = 612;
    v.Live_Petrol_Times = {petrol, petrol + 40, petrol - 30, petrol + 10, 0, 0, 0, 0};
    v.Live_Gas_Times = {gas, gas + 50, gas - 40, gas + 20, 0, 0, 0, 0};
}

void Redraw()
{
    CLB_Scale();
    CLB_Draw_Grid();
    TabSheet_Calibration::Instance()->Show_CLB_Live_Values();
}

void Shoot(const QString& out, const QString& name)
{
    Redraw();
    Settle();
    Form_OstrelGAS->showNormal();
    Settle();
    Form_OstrelGAS->grab().save(out + "/" + name + ".png");
    Form_OstrelGAS->showMaximized();
    Settle();
    Redraw();
    Settle();
    Form_OstrelGAS->grab().save(out + "/" + name + "_max.png");
    Form_OstrelGAS->showNormal();
    Settle();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    QDir().mkpath(out);
    QTemporaryDir start;
    QDir::setCurrent(start.path());
    program::Wire_Program();
    shell::Create_All_Windows();
    Form_OstrelGAS->move(0, 0);
    Form_OstrelGAS->show();
    TabSheet_Calibration* page = TabSheet_Calibration::Instance();
    Form_OstrelGAS->PageControl_OstrelGAS->setCurrentWidget(page);
    for (int i = 0; i < 10; ++i)
        Settle();
    // As after the identification of a 4.50 controller with the map-save feature.
    comm::state().Firmware_Version = 450;
    comm::Apply_Capabilities();
    comm::state().Cap_Map_Save = 1;
    comm::state().Table_Block_Length = 32;
    configuration::Controls_Changed();
    CLB_Init_Chart();
    shell::Settings().CLB_View_Grid = 1;

    Default_Map(true);
    Live(2450, 6350, 8120, 62);
    Shoot(out, "clb_default_8");
    Default_Map(false);
    Shoot(out, "clb_default_5");

    // Point 3 selected, then point 5 being dragged up (the frame follows the firmware).
    Default_Map(true);
    state().CLB_Selected_Point = 3;
    page->Label_CLB_Point_Num->setText("3");
    page->Edit_CLB_Petrol->setText("6.00");
    page->Edit_CLB_Gas->setText("7.52");
    Shoot(out, "clb_selected");
    state().CLB_Selected_Point = 5;
    map_state().Map.CLB_Gas_Points[5] = 14550;
    page->Label_CLB_Point_Num->setText("5");
    page->Edit_x_pos->setText("12.05");
    page->Edit_y_pos->setText("14.55");
    page->Edit_CLB_Petrol->setText("12.05");
    page->Edit_CLB_Gas->setText("14.55");
    Shoot(out, "clb_dragged");
    state().CLB_Selected_Point = -1;
    for (QLineEdit* e : {page->Edit_x_pos, page->Edit_y_pos, page->Edit_CLB_Petrol, page->Edit_CLB_Gas})
        e->clear();
    page->Label_CLB_Point_Num->clear();

    // The trace of a drive: a band of points, the highest above 10 ms, the leftmost at idle.
    Default_Map(true);
    page->Button_CLB_Trace->click();
    const int32_t petrol[] = {2600, 3100, 4200, 5500, 6800, 8200, 9600, 11200, 12800, 14500, 16100};
    for (int32_t p : petrol) {
        const int32_t gas = 2000 + p * 92 / 100;
        Live(900 + p / 4, p, gas, 40);
        const comm::Live_Values& v = comm::live_decoder().Values;
        CLB_Trace_Step(v.Live_Petrol_Times, v.Live_Gas_Times);
        Redraw();
    }
    Shoot(out, "clb_trace");
    page->Button_CLB_Trace->click();

    // The map view with both layers and the pair lines, the service texts on.
    shell::Settings().Service_View = 1;
    CLB_Map& m = map_state().Map;
    m.CLB_MAP_Gas_Layer.assign(32, 0);
    m.CLB_MAP_Petrol_Layer.assign(32, 0);
    for (int i = 0; i < 20; ++i) {
        m.CLB_MAP_Gas_Layer[size_t(i)] = 200 + i * 55;
        m.CLB_MAP_Petrol_Layer[size_t(i)] = i % 3 == 2 ? 0 : 190 + i * 48;
    }
    Live(2450, 6350, 8120, 62);
    page->Button_CLB_Mapa->click();
    Shoot(out, "clb_map_view");
    page->Button_CLB_Mapa->click();
    shell::Settings().Service_View = 0;

    // Idling ticked on the idle point 2.
    m.CLB_Idle_Point = 2;
    page->CheckBox_CLB_Idling->setEnabled(true);
    page->CheckBox_CLB_Idling->setChecked(true);
    Shoot(out, "clb_idling");

    shell::Destroy_All_Windows();
    return 0;
}
