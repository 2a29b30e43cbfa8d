// Pictures of the Calibration page fed by the fake controller over its pseudo-terminal:
// drovan_calibration_screenshot OUT_FOLDER. The program starts in a temporary folder whose settings
// file names the fake's port; the fake (4.50, newer generation) holds the
// 8-point default map and drives a petrol sweep on gas whose gas times follow that map. Pictures:
// the 8-point map with the grid, a point selected and one dragged, the
// trace with its Max R.P.M. and Min petrol marks, the map view with both layers and the pair lines,
// Idling ticked, and the 5-point default map.
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Engine.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/CLB_Point_Edit.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace test_support;
using namespace calibration;

namespace {

// The 8-point default map of a 2.0 ms injector; point 2 flagged as the idle point.
Fake_Map Default_Map()
{
    const uint16_t petrol[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
    const uint16_t gas[9] = {2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, gas[i], petrol[i]};
    m[2].Petrol |= 0x8000;
    return m;
}

// A drive on gas: the petrol time sweeps between 2.6 and 17 ms, the gas times follow the map.
Engine_State Drive(int n, const Fake_Map& map)
{
    Engine_State s = Idle_Engine(800, 4);
    const double t = n / 6.0;
    const int petrol = int(9800 + 7200 * std::sin(t));
    s.Rpm = 900 + petrol / 4;
    s.Work = Work_Gas;
    for (int c = 0; c < 4; ++c) {
        const int p = petrol + 40 * c;
        s.Petrol[size_t(c)] = uint16_t(p);
        s.Gas[size_t(c)] = uint16_t(Fake_Engine::Map_Gas(map, p));
    }
    s.Injectors_On = 0x0F;
    s.Temp_Vap = 1012;  // 61.2 degrees on the fake's linear table
    s.Temp_Gas = 756;
    s.Press_Coll = uint16_t(60 + petrol / 80);
    s.Press_Vap = uint16_t(s.Press_Coll + 260);
    return s;
}

void Shoot(const QString& out, const QString& name)
{
    Settle();
    test_support::Main_Window()->grab().save(out + "/" + name + ".png");
}

// Some live replies more, the chart redrawn by each.
void Replies(Fake_List& list, int n)
{
    const int from = list.Frames('#');
    Wait_Until([&] { return list.Frames('#') >= from + n; }, 30000);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;

    Fake_Identity id = List_Identity();
    id.Live_Length = uint8_t(Fake_Live_Length(450));
    id.Map_Length = 54;  // nine points of six bytes
    Fake_Controller fake(id);
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    Fake_List list(id);
    const Fake_Map map = Default_Map();
    list.Set_Map(map);
    std::vector<Script_Step> steps;
    for (int n = 0; n < 20000; ++n)
        steps.push_back({Drive(n, map), 1});
    list.Play(std::move(steps));
    fake.Register(0x17, list.Protocol());
    fake.Start();

    const Shot_Start start("Port_Name " + fake.Port_Path() +
                           "\r\nSearch_Port False\r\nSkin_On False\r\nColors_ON True\r\n"
                           "Reply_Delay 10\r\nSave_Load_Data False\r\nCLB_View_Grid True\r\n");

    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->move(0, 0);
    test_support::Main_Window()->show();
    Use_Linear_Temperature_Table(1);
    if (!Wait_Until([] { return comm::state().Link_Up_Flag != 0 && comm::state().Request_Code == 0; }, 20000))
        std::fprintf(stderr, "the link did not come up\n");
    TabSheet_Calibration* page = test_support::Calibration_Page();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(page);
    // The 8-point grid of this controller, and the map read again into it.
    CLB_Map& m = map_state().Map;
    m.CLB_Point_Count = 8;
    m.CLB_Petrol_Max = 25000;
    m.CLB_Gas_Max = 32000;
    map_state().CLB_Trace_Count = 2500;
    comm::state().Request_Code = 5;
    Wait_Until([] { return comm::state().Request_Code == 0; }, 10000);
    CLB_Init_Chart();
    CLB_Scale();
    CLB_Draw_Grid();
    Replies(list, 5);
    Shoot(out, "clb_default_8");

    // Point 3 selected; point 5 dragged up to 14.55 ms at 12.05 ms.
    state().CLB_Selected_Point = 3;
    page->Label_CLB_Point_Num->setText("3");
    page->Edit_CLB_Petrol->setText("6.00");
    page->Edit_CLB_Gas->setText("7.52");
    Replies(list, 2);
    Shoot(out, "clb_selected");
    state().CLB_Selected_Point = 5;
    state().CLB_Drag_Flag = 1;
    const auto undragged = m.CLB_Gas_Points;
    m.CLB_Gas_Backup = m.CLB_Gas_Points;
    CLB_Move_Point(12050, 14550);
    page->Label_CLB_Point_Num->setText("5");
    page->Edit_x_pos->setText("12.05");
    page->Edit_y_pos->setText("14.55");
    page->Edit_CLB_Petrol->setText("12.05");
    page->Edit_CLB_Gas->setText("14.55");
    Replies(list, 2);
    Shoot(out, "clb_dragged");
    state().CLB_Drag_Flag = 0;
    state().CLB_Selected_Point = -1;
    m.CLB_Gas_Points = undragged;
    m.CLB_Gas_Backup = undragged;
    for (QLineEdit* e : {page->Edit_x_pos, page->Edit_y_pos, page->Edit_CLB_Petrol, page->Edit_CLB_Gas})
        e->clear();
    page->Label_CLB_Point_Num->clear();

    // The trace of the sweep.
    page->Button_CLB_Trace->click();
    Replies(list, 60);
    Shoot(out, "clb_trace");
    page->Button_CLB_Trace->click();

    // The map view: the layers are read with every reply; the service texts on.
    shell::Settings().Service_View = 1;
    page->Button_CLB_Mapa->click();
    Replies(list, 6);
    Shoot(out, "clb_map_view");
    page->Button_CLB_Mapa->click();
    shell::Settings().Service_View = 0;

    // Idling ticked on the flagged idle point.
    page->CheckBox_CLB_Idling->setChecked(true);
    Replies(list, 2);
    Shoot(out, "clb_idling");
    page->CheckBox_CLB_Idling->setChecked(false);

    // The 5-point default map of the same injector.
    m.CLB_Point_Count = 5;
    m.CLB_Petrol_Max = 20000;
    m.CLB_Petrol_Points = {0, 2000, 5000, 10000, 15000, 20000, 0, 0, 0};
    m.CLB_Gas_Points = {2000, 4300, 7750, 13500, 19250, 25000, 0, 0, 0};
    CLB_Scale();
    CLB_Draw_Grid();
    Replies(list, 2);
    Shoot(out, "clb_default_5");

    shell::Destroy_All_Windows();
    return 0;
}
