// Pictures of the Calibration page's factor view and map control, fed by the fake controller over
// its pseudo-terminal: drovan_mapctl_screenshot OUT_FOLDER. The fake (4.50, newer generation)
// holds a lean 8-point map and the layers a simulated engine records under it, and drives a petrol
// sweep on gas whose gas times follow the map. Pictures: the page in the factor view, a point
// selected there, the map view with the calculated curve beside the map, and the message boxes of
// map control (each over the main window, where the run places it).
#include "program/Program.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "link/Link_State.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Engine_Layers.h"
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
#include "tools/calibration/CLB_Factor_View.h"
#include "tools/calibration/CLB_Map_Control.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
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

const uint16_t Petrol_8[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};
// 1.5 ms plus 1.1 × petrol; the engine needs 1.5 ms plus 1.25 × petrol.
const uint16_t Lean_8[9] = {1500, 3700, 5900, 8100, 11400, 14700, 19100, 23500, 29000};
Simulated_Engine Engine()
{
    Simulated_Engine e;
    e.True_Gas = {{0, 1500}, {25000, 32750}};
    return e;
}

Fake_Map Lean_Map()
{
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, Lean_8[i], Petrol_8[i]};
    return m;
}

Engine_State Drive(int n, const Fake_Map& map)
{
    Engine_State s = Idle_Engine(800, 4);
    const int petrol = int(9800 + 7200 * std::sin(n / 6.0));
    s.Rpm = 900 + petrol / 4;
    s.Work = Work_Gas;
    for (int c = 0; c < 4; ++c) {
        const int p = petrol + 40 * c;
        s.Petrol[size_t(c)] = uint16_t(p);
        s.Gas[size_t(c)] = uint16_t(Fake_Engine::Map_Gas(map, p));
    }
    s.Injectors_On = 0x0F;
    s.Temp_Vap = 1012;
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

// The main window with a box drawn over it where the run placed it (screen positions made
// relative to the window).
void Shoot_With_Box(const QString& out, const QString& name, MC_Box box, const std::string& text, MC_Point at)
{
    QMessageBox m(box == MC_Box::Warning ? QMessageBox::Warning : QMessageBox::Question, QApplication::applicationName(),
                  shell::Decode_Text(text), box == MC_Box::Warning ? QMessageBox::Ok : QMessageBox::Yes | QMessageBox::No);
    m.show();
    Settle();
    // A box that stands out of the window widens the picture (the desktop shows white).
    const QPixmap window = test_support::Main_Window()->grab();
    const QPixmap boxed = m.grab();
    const QPoint origin = test_support::Main_Window()->mapToGlobal(QPoint(0, 0));
    const QRect box_rect(QPoint(at.X - origin.x(), at.Y - origin.y()), boxed.size());
    const QRect all = QRect(QPoint(0, 0), window.size()).united(box_rect);
    QImage shot(all.size(), QImage::Format_RGB32);
    shot.fill(Qt::white);
    QPainter p(&shot);
    p.drawPixmap(-all.topLeft(), window);
    p.drawPixmap(box_rect.topLeft() - all.topLeft(), boxed);
    p.end();
    shot.save(out + "/" + name + ".png");
    m.close();
}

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
    id.Map_Length = 54;
    Fake_Controller fake(id);
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    Fake_List list(id);
    const Fake_Map map = Lean_Map();
    list.Set_Map(map);
    const std::vector<int> cells = {0, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000};
    const Engine_Layers layers = Layers_From_Engine(Engine(), map, {128, 128, 128, 128, 128, 128, 128, 128}, 4, cells, 32);
    list.Set_Layers(layers.Gas, layers.Petrol);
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

    // The factor view, then point 4 selected in it.
    page->CheckBox_CLB_Diagram->click();
    Replies(list, 3);
    Shoot(out, "mapctl_factor_view");
    CLB_Factor_Hit_Test(9000, 12666);
    Replies(list, 2);
    Shoot(out, "mapctl_factor_selected");
    state().CLB_Factor_Selected = -1;
    page->CheckBox_CLB_Diagram->click();

    // The map view with the layers; "To count": each box shot where it stands, the second question
    // over the calculated curve; No keeps the map.
    page->Button_CLB_Mapa->click();
    Replies(list, 6);
    // Where the program's box stands over the page.
    const auto box_at = [page](const std::string& text) {
        return MC_Box_Position(page->Map_Ctrl_Geometry(), text);
    };
    int box = 0;
    MC_Prompt_Handler() = [&](MC_Box kind, const std::string& text) {
        ++box;
        if (box == 2) {
            Settle();
            Shoot(out, "mapctl_curve_beside_map");
        }
        Shoot_With_Box(out, QStringLiteral("mapctl_box_%1").arg(box), kind, text, box_at(text));
        return box == 1;
    };
    page->Button_CLB_Map_Ctrl->click();
    // The same in the factor view: the curve's factors beside the map's.
    page->CheckBox_CLB_Diagram->click();
    MC_Prompt_Handler() = [&](MC_Box, const std::string&) {
        ++box;
        if (box == 4)
            Shoot(out, "mapctl_curve_factor_view");
        return box == 3;
    };
    page->Button_CLB_Map_Ctrl->click();
    page->CheckBox_CLB_Diagram->click();

    // The warnings: no pair (the layers empty), and every pair in order.
    const Bytes empty(32, 0);
    list.Set_Layers(empty, empty);
    comm::state().Request_Code = 11;
    Wait_Until([] { return comm::state().Request_Code == 0; }, 10000);
    Replies(list, 2);
    MC_Prompt_Handler() = [&](MC_Box kind, const std::string& text) {
        Shoot_With_Box(out, "mapctl_box_no_pair", kind, text, box_at(text));
        return false;
    };
    page->Button_CLB_Map_Ctrl->click();
    list.Set_Layers(layers.Petrol, layers.Petrol);
    comm::state().Request_Code = 11;
    Wait_Until([] { return comm::state().Request_Code == 0; }, 10000);
    Replies(list, 2);
    MC_Prompt_Handler() = [&](MC_Box kind, const std::string& text) {
        Shoot_With_Box(out, "mapctl_box_no_calc", kind, text, box_at(text));
        return false;
    };
    page->Button_CLB_Map_Ctrl->click();

    shell::Destroy_All_Windows();
    return 0;
}
