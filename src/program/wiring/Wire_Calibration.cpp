// The calibration subsystem: the map and its chart, the RPM-dependence map, the RPM and lambda
// windows, auto-calibration and the injector adjustment.
#include "program/wiring/Wire_Subsystems.h"

#include "core/Shell_Events.h"
#include "core/Shell_Services.h"
#include "core/Translate.h"
#include "link/Block_Link.h"
#include "link/List_Link.h"
#include "model/ADJ_Data.h"
#include "model/Model_Events.h"
#include "program/Served_Windows.h"
#include "program/Window_Set.h"
#include "tools/Tools_Events.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/calibration/ADJ_Run.h"
#include "tools/calibration/CLB_Draw.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/calibration/Depend_Editor.h"
#include "tools/calibration/Depend_Transfer.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/monitoring/Live_Pass.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/calibration/CLB_Chart.h"
#include "windows/calibration/Calibration_Live_Places.h"
#include "windows/calibration/Calibration_SL_View.h"
#include "windows/calibration/CLB_Chart_Edit.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/shell/Window_Controls.h"

#include <QAbstractButton>
#include <QLabel>

namespace program {

using shell::TForm_OstrelGAS;

namespace {

// What the model tells the chart, the factors and the RPM-dependence grid.
void Wire_Calibration_Model()
{
    configuration::Model_Events& m = configuration::model_events();
    using Model = configuration::Model_Events;
    Connect(m, &Model::Configuration_Lists_Filled, calibration::Depend_Init_Grid);
    Connect(m, &Model::Injector_Factors_Loaded, calibration::ADJ_Show_Factors);
    Connect(m, &Model::Calibration_Loaded, calibration::CLB_Draw_Chart);
    Connect(m, &Model::RPM_Map_Defaulted, calibration::Depend_Rebuild_Grid);
    Connect(m, &Model::Inject_Time_Range_Changed, calibration::CLB_Draw_Chart);
    Connect(m, &Model::Depend_Size_Shown, [] {
        if (calibration::Depend_View* v = calibration::depend_view())
            v->Set_Size();
    });
    Connect(m, &Model::Depend_Texts_Changed, [] {
        if (calibration::Depend_View* v = calibration::depend_view())
            v->Refresh();
    });
    // The lambda corrector window's settings go into the words before the car file's keys and
    // before letter 160 go out, while it is shown.
    Connect(m, &Model::Lambda_Words_Due, [] {
        if (calibration::TForm_Lambda* f = Set_Window(&Window_Set::Lambda))
            f->Encode_Lambda_Words();
    });
}

// The calibration's part of the transfers: the RPM windows' and the map's steps after every
// reply, the dependence map's transfer, the map after its reply and after a configuration write.
void Wire_Calibration_Transfer()
{
    // The sweep steps first, then the prescaler search; each runs only while its flag is set.
    calibration::RPM_Sweep_Take_Turn();
    calibration::RPM_Scaler_Take_Turn();
    comm::Link_Events& events = comm::link_events();
    Connect(events, &comm::Link_Events::Write_Run_Complete, calibration::ACB_Write_Ended);
    calibration::Depend_Take_Turn();
    Connect(events, &comm::Link_Events::Map_Decoded, calibration::CLB_Map_Decoded);
    Connect(events, &comm::Link_Events::Gas_Layer_Decoded, calibration::CLB_MAP_Sound);
    Connect(events, &comm::Link_Events::Map_Write_Due, calibration::CLB_Transmit_Map);
    // The adjustment's samples while its sub-page is shown.
    Connect(monitoring::live_pass_events(), &monitoring::Live_Pass_Events::Adjustment_Samples, [](const comm::Live_Values&) {
        if (Main_Page_Shown(TForm_OstrelGAS::AutoCalibration) &&
            Main_Window()->TabSheet_AutoCalibration->PageControl_ACB->currentIndex() == 1)
            calibration::ADJ_Live_Sample_Texts();
    });
}

// The RPM windows and the lambda window, asked for by the Configuration page's handlers.
void Wire_Calibration_Windows()
{
    tools::Tools_Events& handlers = tools::tools_events();
    Connect(handlers, &tools::Tools_Events::RPM_Form_Asked, [](bool open) {
        if (calibration::TForm_RPM* w = Set_Window(&Window_Set::RPM))
            w->Show_Asked(open);
    });
    Connect(handlers, &tools::Tools_Events::RPM_Scaler_Form_Asked, [] {
        if (calibration::TForm_RPM_Scaler* w = Set_Window(&Window_Set::RPM_Scaler))
            w->show();
    });
    // The sensitivity window's editors follow the page's.
    Connect(handlers, &tools::Tools_Events::RPM_Form_Follow_Asked, [] {
        if (calibration::TForm_RPM* w = Set_Window(&Window_Set::RPM))
            w->Follow_Configuration();
    });
    Connect(handlers, &tools::Tools_Events::Lambda_Form_Asked, [] {
        configuration::TabSheet_Configuration* p = Main_Page(&TForm_OstrelGAS::TabSheet_Configuration);
        if (calibration::TForm_Lambda* f = Set_Window(&Window_Set::Lambda); f && p)
            f->Show_Beside(p->Panel_CFG_Options);
    });
}

calibration::CLB_Chart* Served_Chart()
{
    calibration::TabSheet_Calibration* page = Served().Calibration;
    return page ? page->Image_CLB : nullptr;
}

// The map's commands and a run's start set the page's layer, idling box and map view.
void Wire_Calibration_Page()
{
    using calibration::TabSheet_Calibration;
    using tools::Tools_Events;
    const auto page = &Served_Windows::Calibration;
    Tools_Events& e = tools::tools_events();
    Connect(e, &Tools_Events::CLB_Top_Layer_Set, Served_Does(page, &TabSheet_Calibration::Show_Top_Layer));
    Connect(e, &Tools_Events::CLB_Idling_Box_Set, Served_Does(page, &TabSheet_Calibration::Show_Idling_Box));
    Connect(e, &Tools_Events::MC_Method_Boxes_Ticked, Served_Does(page, &TabSheet_Calibration::Tick_Map_Ctrl_Boxes));
    Connect(e, &Tools_Events::ACB_Map_View_Off, Served_Does(page, &TabSheet_Calibration::Map_View_Off));
}

// The chart in the page's Image_CLB, drawn at the size it was designed with; its points edited
// with the mouse and the keys.
void Wire_Calibration_Chart()
{
    Connect(tools::tools_events(), &tools::Tools_Events::Chart_Drawn, [](const QImage& image) {
        if (calibration::CLB_Chart* c = Served_Chart())
            c->Set_Picture(image);
    });
    // A renewed tools layer has the served page's chart place handed again.
    calibration::chart_place() = Served_Chart();
    calibration::Connect_Chart_Edit();
}

// The auto-calibration run: the tick after every reply, the ends of the writes, and where the main
// window's AutoCalibration page stands.
void Wire_Auto_Calibration_Run()
{
    calibration::ACB_Take_Turn();
    // The older protocol: its identification gives the page back, a cut-off write ends the wait.
    On_Link_Event(&comm::Link_Events::ACB_Enable, calibration::ACB_Controller_Identified);
    On_Link_Event(&comm::Link_Events::Write_Run_Interrupted, calibration::ACB_Write_Interrupted);
    // The newer protocol's end of a write: the run's wait (the link then restarts the cut-off
    // window).
    On_Link_Event(&comm::Link_Events::End_Of_Write, calibration::ACB_Write_Ended);
    // The main window sets where its AutoCalibration page stands when it changes; a renewed
    // program takes it as it stands now (without a main window: not shown, sub-page 0).
    calibration::ACB_View_State& v = calibration::acb_view();
    v.Page_Shown = Main_Page_Shown(TForm_OstrelGAS::AutoCalibration);
    v.Sub_Page = 0;
    On_Main_Window([&v](TForm_OstrelGAS& w) { v.Sub_Page = w.TabSheet_AutoCalibration->PageControl_ACB->currentIndex(); });
    // What the run shows on the AutoCalibration page.
    Keep_Connections(calibration::TabSheet_AutoCalibration::Take_Run_Views([] { return Served().AutoCalibration.data(); }));
}

// The simulator window, closing, takes the map view off.
void Wire_Calibration_Sim_Closing()
{
    Connect(tools::tools_events(), &tools::Tools_Events::Sim_Map_View_Off_Asked, [] {
        const TForm_OstrelGAS* w = Windows() ? Windows()->Main_Window() : nullptr;
        if (calibration::TabSheet_Calibration* p = w ? w->TabSheet_Calibration : nullptr) {
            p->Button_CLB_Mapa->setChecked(false);
            p->Button_CLB_MapaClick();
        }
    });
}

// The auto-calibration page when it is in that window.
calibration::TabSheet_AutoCalibration* Auto_Calibration_Page(const QWidget* window)
{
    const Window_Set* set = Windows();
    const TForm_OstrelGAS* main = set ? set->Main_Window() : nullptr;
    calibration::TabSheet_AutoCalibration* page = main ? main->TabSheet_AutoCalibration : nullptr;
    return page && shell::In_Window(page, window) ? page : nullptr;
}

// The adjustment's rows on the main window's AutoCalibration page. The panel has no meta-object
// of its own: found by its name, checked by its type.
calibration::ADJ_Panel* Adjustment_Panel()
{
    const calibration::TabSheet_AutoCalibration* page = Main_Page(&TForm_OstrelGAS::TabSheet_AutoCalibration);
    return page ? dynamic_cast<calibration::ADJ_Panel*>(page->findChild<QFrame*>("Panel_ADJ")) : nullptr;
}

// What the shell's pages ask of the calibration pages: the adjustment's rows the font settings
// size, the auto-calibration prompt in a new language and the sub-page shown.
void Wire_Calibration_For_Shell()
{
    using shell::Shell_Window_Events;
    Shell_Window_Events& e = shell::shell_window_events();
    Connect(e, &Shell_Window_Events::Adjustment_Row_Control_Asked, [](int row, shell::Font_Row_Part part, QWidget*& control) {
        if (const calibration::ADJ_Panel* p = Adjustment_Panel())
            control = p->Row_Control(row, part);
    });
    Connect(e, &Shell_Window_Events::ACB_Prompt_Translate_Asked, [](const QWidget* window) {
        calibration::TabSheet_AutoCalibration* acb = Auto_Calibration_Page(window);
        if (acb && !acb->Button_ACB_StartStop->isChecked())
            acb->Label_ACB_Prompt->setText(shell::Decode_Text(shell::Translate_Once(
                acb->PageControl_ACB->currentIndex() == 1 ? "ACB_Prompt_Test_Start" : "ACB_Prompt_Start")));
    });
    Connect(e, &Shell_Window_Events::ACB_Sub_Page_Asked, [](const QWidget* window, int& sub_page) {
        if (const calibration::TabSheet_AutoCalibration* acb = Auto_Calibration_Page(window))
            sub_page = acb->PageControl_ACB->currentIndex();
    });
}

// The calibration windows' places in every live pass: each receiver finds its window and does
// nothing while the window does not exist.
void Wire_Calibration_Live_Places()
{
    const auto calibration_page = [] { return Main_Page(&TForm_OstrelGAS::TabSheet_Calibration); };
    const auto autocalibration_page = [] { return Main_Page(&TForm_OstrelGAS::TabSheet_AutoCalibration); };
    const auto lambda_window = [] {
        const Window_Set* set = Windows();
        return set && set->All_Made() ? set->Lambda.get() : nullptr;
    };
    Keep_Connections(calibration::Take_Live_Places(calibration_page, autocalibration_page, lambda_window));
}

} // namespace

void Wire_Calibration()
{
    Wire_Calibration_Model();
    Wire_Calibration_Transfer();
    Wire_Calibration_Windows();
    Wire_Calibration_Chart();
    Wire_Calibration_Page();
    Wire_Auto_Calibration_Run();
    Wire_Calibration_Sim_Closing();
    Wire_Calibration_For_Shell();

    Wire_Calibration_Live_Places();
    // The adjustment's factors as the controller reports them, its rows on the main window's panel.
    On_Link_Event(&comm::Link_Events::Factors_Decoded, calibration::ADJ_Show_Factors);
    Keep_Connections(calibration::ADJ_Panel::Take_Requests(Adjustment_Panel));
    // The map layer on the Calibration page while its map button is down.
    Connect(tools::tools_events(), &tools::Tools_Events::Map_Top_Layer_Changed, [](int layer) {
        On_Main_Window([layer](TForm_OstrelGAS& w) {
            if (w.TabSheet_Calibration)
                w.TabSheet_Calibration->Follow_Top_Layer(layer);
        });
    });
    // The Calibration page's part of the SL model's view.
    Connect(tools::tools_events(), &tools::Tools_Events::SL_View_Applied,
            [](const std::vector<configuration::SL_View_Item>& items) {
                calibration::Apply_SL_View(Main_Page(&TForm_OstrelGAS::TabSheet_Calibration), items);
            });
}

void Wire_Calibration_After_Monitoring()
{
    // A language applied and the English menu applied: the script list, after the oscilloscope's
    // scale words.
    shell::Shell_Events& lang = shell::shell_events();
    Connect(lang, &shell::Shell_Events::Language_Applied, calibration::ACB_Fill_Script_List);
    Connect(lang, &shell::Shell_Events::English_Menu_Applied, calibration::ACB_Fill_Script_List);
    // The lambda panels of the Calibration and AutoCalibration pages, after the General page's.
    Connect(tools::tools_events(), &tools::Tools_Events::Lambda_Sensor_Changed, [](bool on) {
        On_Main_Window([on](TForm_OstrelGAS& w) {
            if (w.TabSheet_Calibration)
                w.TabSheet_Calibration->Show_Lambda_Panel(on);
            if (w.TabSheet_AutoCalibration)
                w.TabSheet_AutoCalibration->Show_Lambda_Panels(on);
        });
    });
}

} // namespace program
