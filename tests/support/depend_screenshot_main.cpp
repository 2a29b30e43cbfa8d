// Pictures of the RPM-dependence map on the Configuration page: drovan_depend_screenshot
// OUT_FOLDER. The program runs with all its windows in a fresh start folder; the map is the
// factory one with a few corrections, the engine has driven through some cells (the operating cell
// and its tail), on petrol and on gas; a column is being edited; a small map has no size editors.
#include "program/Program.h"
#include "link/Identification.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "tools/configuration/CFG_Editors.h"
#include "model/Calibration_Run_State.h"
#include "model/RPM_Depend_Map.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/calibration/Depend_Editor.h"
#include "windows/configuration/Depend_Panel.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QApplication>
#include <QPixmap>
#include <QItemSelectionModel>
#include <QTableView>
#include <QToolButton>

#include <cstdio>
#include <utility>

namespace {

// As after the identification of a controller with the map: 4.59 has the large one, 2.58 the small.
void Show_Map(bool small)
{
    comm::state().Firmware_Version = small ? 258 : 459;
    comm::Apply_Capabilities();
    configuration::Controls_Changed();
    calibration::state().RPM_Map_Enabled = 1;
    calibration::state().Depend_Small_Map_Flag = small;
    calibration::Depend_Default();
    calibration::Depend_Map& m = calibration::depend_map();
    // A few corrections, so both cell colours show.
    const std::pair<int, int> corrected[] = {{2, 3}, {3, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 8}};
    for (const auto& [c, r] : corrected)
        if (c < m.Shown_Cols && r < m.Shown_Rows)
            m.Cells[size_t(c)][size_t(r)] = "0.92";
    if (m.Shown_Cols > 7)
        m.Cells[7][2] = "1.08";
    calibration::depend_view()->Refresh();
    configuration::Select_CFG_Option(14);
    configuration::Controls_Changed();
    Settle();
}

// The engine speeds up through a few cells; the last is the operating cell, the others the tail.
void Drive(uint8_t work_state)
{
    comm::live_decoder().Work_State = work_state;
    const std::pair<int, int> path[] = {{900, 2500}, {1300, 3200}, {1700, 3900}, {2100, 4600}, {2400, 5300}, {2800, 6100}};
    for (const auto& [rpm, us] : path)
        calibration::Depend_Show_Operating_Point(rpm, us);
    Settle();
}

void Shoot(const QString& out, const QString& name)
{
    Settle();
    test_support::Main_Window()->grab().save(out + "/" + name + ".png");
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = test_support::Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    const test_support::Shot_Start start(test_support::Offline_Settings);
    program::Wire_Program();
    shell::Create_All_Windows();
    test_support::Main_Window()->move(0, 0);
    test_support::Main_Window()->show();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentWidget(test_support::Configuration_Page());
    Settle_For(2000);

    Show_Map(false);
    Drive(comm::Work_Petrol);
    Shoot(out, "depend_13x24_petrol");
    Drive(comm::Work_Gas);
    calibration::Depend_Show_Operating_Point(3300, 7200);
    Shoot(out, "depend_13x24_gas");

    // Column 4 being edited: its button down, the range in the label.
    configuration::Depend_Panel* panel = test_support::Depend_Map_Panel();
    panel->Col_Buttons[3]->click();
    Shoot(out, "depend_column_edit");
    calibration::Depend_Edit_Key(27);

    // A block of cells being edited.
    panel->Grid_RPM->selectionModel()->select(
        QItemSelection(panel->Model->index(5, 2), panel->Model->index(8, 4)), QItemSelectionModel::ClearAndSelect);
    calibration::Depend_Edit_Cells();
    Shoot(out, "depend_cells_edit");
    calibration::Depend_Edit_Key(27);

    Show_Map(true);
    Drive(comm::Work_Petrol);
    Shoot(out, "depend_8x12_small");

    shell::Destroy_All_Windows();
    return 0;
}
