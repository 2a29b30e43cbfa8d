// The monitoring subsystem: the live pass and its pages, the event sounds, the trends and the jets
// bar, the General, Errors and Oscilloscope pages and the floating indicator windows.
#include "program/wiring/Wire_Subsystems.h"

#include "core/Shell_Events.h"
#include "link/Link_State.h"
#include "link/List_Status.h"
#include "link/Live_Data.h"
#include "model/Model_Events.h"
#include "program/Served_Windows.h"
#include "program/Window_Set.h"
#include "tools/Tools_Events.h"
#include "tools/monitoring/Live_Page_Displays.h"
#include "tools/monitoring/Live_Pass.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "windows/monitoring/Live_Pass_Pages.h"
#include "windows/monitoring/Live_Status_View.h"
#include "windows/monitoring/Monitoring_SL_View.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/monitoring/TForm_Sound.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/widgets/Picture_View.h"

namespace program {

using shell::TForm_OstrelGAS;

namespace {

// The event sounds: their keys and defaults in the settings file, and event 13 from the
// short-pulse check (the check itself looks at Sound_ON). No event sound starts in the first
// 10 s of a link.
void Wire_Monitoring_Sounds()
{
    shell::Shell_Events& settings_file = shell::shell_events();
    Connect(settings_file, &shell::Shell_Events::Settings_Defaulted, monitoring::Sound_Defaults);
    Connect(settings_file, &shell::Shell_Events::Settings_Loading, monitoring::Load_Sound_Settings);
    Connect(settings_file, &shell::Shell_Events::Settings_Saving, monitoring::Save_Sound_Settings);
    Connect(comm::link_events(), &comm::Link_Events::Short_Pulse_Sounded, [] { monitoring::Sound_Event(13); });
    Connect(comm::link_events(), &comm::Link_Events::Short_Pulse_Sound_Rearmed,
            [] { monitoring::Sound_Event_Table()[13].Latch = 0; });
    // The main window holds the sounds back as its Timer_Sound_Access starts and stops; a renewed
    // program takes the hold as it stands now.
    const TForm_OstrelGAS* w = Main_Window();
    monitoring::Hold_Sound_Access(w && w->Timer_Sound_Access.isActive());
}

// The monitoring window from the set, while the set has all its windows.
template <typename W> W* Monitoring_Window(const std::unique_ptr<W> Window_Set::*member)
{
    const Window_Set* set = Windows();
    return set && set->All_Made() ? (set->*member).get() : nullptr;
}

// A page of the main window from the start of the window's construction, while both exist.
template <typename Page> Page* Main_Window_Page(Page* TForm_OstrelGAS::*member)
{
    const Window_Set* set = Windows();
    const TForm_OstrelGAS* w = set ? set->Main_Window() : nullptr;
    return w ? w->*member : nullptr;
}

// The monitoring windows' places in every live pass: each receiver finds its window and hands it
// its part, and does nothing while the window does not exist.
void Wire_Monitoring_Live_Places()
{
    using monitoring::Live_Pass_Events;
    using monitoring::TabSheet_General;
    Live_Pass_Events& places = monitoring::live_pass_events();
    const auto general = [](auto&& f) {
        if (TabSheet_General* p = Main_Window_Page(&TForm_OstrelGAS::TabSheet_General))
            f(*p);
    };
    Connect(places, &Live_Pass_Events::Inject_Set_Mode, [general](const comm::Live_Values& v) {
        general([&v](TabSheet_General& p) { monitoring::Inject_Set_Mode_Part(p, v); });
    });
    Connect(places, &Live_Pass_Events::Test_Drive, [](const comm::Live_Values& v) {
        if (monitoring::TForm_OG_Drive* f = Monitoring_Window(&Window_Set::OG_Drive))
            monitoring::Test_Drive_Part(*f, v);
    });
    Connect(places, &Live_Pass_Events::Status_Block, [](const comm::Live_Values&) {
        monitoring::Live_Status_Step(Main_Window_Page(&TForm_OstrelGAS::TabSheet_General));
    });
    Connect(places, &Live_Pass_Events::Injection_Diagram, [general](const comm::Live_Values& v) {
        general([&v](TabSheet_General& p) { p.Draw_Injection_Diagram(v); });
    });
    Connect(places, &Live_Pass_Events::Idle_Correction, [general](const comm::Live_Values&) {
        general([](TabSheet_General& p) { p.Check_Idle_Correction_Ready(); });
    });
    Connect(places, &Live_Pass_Events::Gas_Buttons, [general](const comm::Live_Values& v) {
        general([&v](TabSheet_General& p) { monitoring::Gas_Buttons_Part(p, v); });
    });
    Connect(places, &Live_Pass_Events::Inject_Set_Buttons, [general](const comm::Live_Values& v) {
        general([&v](TabSheet_General& p) { monitoring::Inject_Set_Buttons_Part(p, v); });
    });
    Connect(places, &Live_Pass_Events::Sensor_Errors, [](const comm::Live_Values&) {
        monitoring::Check_Sensor_Errors();
    });
    Connect(places, &Live_Pass_Events::General_Page, [general](const comm::Live_Values& v) {
        general([&v](TabSheet_General& p) { monitoring::General_Page_Part(p, v); });
    });
    for (const QMetaObject::Connection& c :
         monitoring::Take_OSC_Turns([] { return Main_Window_Page(&TForm_OstrelGAS::TabSheet_Oscilloscope); }))
        Wired_Connections().push_back(c);
    Connect(places, &Live_Pass_Events::Indicator_Windows, [](const comm::Live_Values& v) {
        if (monitoring::indicator_state().Any_Indicator_Open)
            monitoring::Show_Indicator_Values(v);
    });
}

// The pages' part of every live pass, at its steps: the windows take their places; the places
// that ask the main window (program layer) are taken here.
void Wire_Monitoring_Live_Pass()
{
    monitoring::Live_Pass_Take_Turn();
    Wire_Monitoring_Live_Places();
    Connect(monitoring::live_pass_events(), &monitoring::Live_Pass_Events::Processor_Clock, [](const comm::Live_Values& v) {
        const TForm_OstrelGAS* w = Main_Window();
        if (w && w->TabSheet_Errors)
            w->TabSheet_Errors->Show_Clock_Texts(
                monitoring::Clock_Texts_For(v.Reply_Bytes[4], comm::view().Firmware_Version));
    });
    Connect(monitoring::live_pass_events(), &monitoring::Live_Pass_Events::Configuration_Page, [](const comm::Live_Values& v) {
        if (Main_Page_Shown(TForm_OstrelGAS::Configuration))
            monitoring::Show_Configuration_Live_Values(v);
    });
    monitoring::Lambda_Trends_Take_Turn();
    monitoring::Jets_Bar_Take_Turn();
}

// The General page's controls: its gas buttons for both protocols, the short-pulse warning's timer
// and what an auto-calibration run asks of its gas buttons and cut-off timer.
void Wire_General_Page_Controls()
{
    On_Link_Event(&comm::Link_Events::Gas_Fors_Buttons_Enabled, [](bool on) {
        On_General_Page([on](monitoring::TabSheet_General& p) { p.Enable_Gas_Fors_Buttons(on); });
    });
    // The short-pulse warning leaves the status list when the page's Timer_Short_Pulse runs out. The
    // main window hands that timer as it makes the page; a program renewed under a standing main
    // window hands it to the fresh report here.
    On_General_Page([](monitoring::TabSheet_General& p) { comm::Short_Pulse().Take_Timer(&p.Timer_Short_Pulse); });

    tools::Tools_Events& e = tools::tools_events();
    Connect(e, &tools::Tools_Events::ACB_Gas_Fors_Down,
            [](int cylinder) { On_General_Page([cylinder](monitoring::TabSheet_General& p) { p.Gas_Fors_Down(cylinder); }); });
    Connect(e, &tools::Tools_Events::ACB_Cut_Off_Interval_Set,
            [](int ms) { On_General_Page([ms](monitoring::TabSheet_General& p) { p.Timer_Cut_Off.setInterval(ms); }); });
}

// What the page logic has the General page show: the work-mode label, the lambda and jets panels;
// with them the trends' and the jets bar's pictures, on whichever page holds them.
void Wire_General_Page_Displays()
{
    tools::Tools_Events& e = tools::tools_events();
    const auto general = [](auto&& f) {
        On_Main_Window([&](TForm_OstrelGAS& w) {
            if (w.TabSheet_General)
                f(*w.TabSheet_General);
        });
    };
    Connect(e, &tools::Tools_Events::Work_Label_Changed, [general](const std::string& text, int back, int font) {
        general([&](monitoring::TabSheet_General& p) { p.Show_Work_Label(text, back, font); });
    });
    Connect(e, &tools::Tools_Events::Automat_Blink_Changed,
            [general](bool on) { general([on](monitoring::TabSheet_General& p) { p.Blink_Automat(on); }); });
    // The lambda panels follow the configuration's lambda sensor.
    Connect(e, &tools::Tools_Events::Lambda_Sensor_Changed, [](bool on) {
        if (monitoring::TabSheet_General* p = Main_Page(&TForm_OstrelGAS::TabSheet_General))
            p->Show_Lambda_Panels(on);
    });
    // The trends' and the jets bar's pictures on whichever page holds their place.
    Connect(e, &tools::Tools_Events::Monitor_Picture_Drawn,
            [](const std::string& image, const QImage& picture, const QRect& changed, qint64 changed_since) {
        On_Main_Window([&](TForm_OstrelGAS& w) { widgets::Show_Named_Picture(&w, image, picture, changed, changed_since); });
    });
    Connect(e, &tools::Tools_Events::Jets_Panel_Shown, [general](bool visible) {
        general([visible](monitoring::TabSheet_General& p) {
            if (p.Panel_GEN_Jets)
                p.Panel_GEN_Jets->setVisible(visible);
        });
    });
}

// The main window's General page, while there is one.
monitoring::TabSheet_General* General_Page()
{
    const Window_Set* set = Windows();
    const TForm_OstrelGAS* main = set ? set->Main_Window() : nullptr;
    return main ? main->TabSheet_General : nullptr;
}

// What the shell's pages ask of the monitoring windows: the General page's injector rows the
// font settings size, the oscilloscope drawn in a new language, the sound and history windows.
void Wire_Monitoring_For_Shell()
{
    using shell::Shell_Window_Events;
    Shell_Window_Events& e = shell::shell_window_events();
    Connect(e, &Shell_Window_Events::General_Row_Count_Asked, [](int& count) {
        if (const monitoring::TabSheet_General* p = General_Page())
            count = p->Inject_Row_Count;
    });
    Connect(e, &Shell_Window_Events::General_Row_Control_Asked, [](int row, shell::Font_Row_Part part, QWidget*& control) {
        const monitoring::TabSheet_General* p = General_Page();
        if (!p || row < 1 || row > p->Inject_Row_Count)
            return;
        const monitoring::Inject_Row& r = p->Rows[size_t(row - 1)];
        if (part == shell::Font_Row_Part::GEN_Label_1)
            control = r.Petrol_Row_Label;
        else if (part == shell::Font_Row_Part::GEN_Label_2)
            control = r.Gas_Row_Label;
    });
    Connect(e, &Shell_Window_Events::Oscilloscope_Redraw_Asked,
            Served_Does(&Served_Windows::Oscilloscope, &monitoring::TabSheet_Oscilloscope::Redraw_Oscilloscope));
    Connect(e, &Shell_Window_Events::Sensor_Errors_Redraw_Asked, monitoring::Show_Current_Sensor_Errors);
    Connect(e, &Shell_Window_Events::OSC_Settings_Asked, [] { monitoring::Apply_OSC_Settings(); });
    Connect(e, &Shell_Window_Events::Indicators_Relayout_Asked, monitoring::Relayout_Indicators);
    Connect(e, &Shell_Window_Events::Sound_Window_Asked, [] {
        if (Window_Set* set = Windows(); set && set->Sound) {
            set->Sound->show();
            set->Sound->raise();
        }
    });
    Connect(e, &Shell_Window_Events::History_Window_Asked, [] {
        if (Window_Set* set = Windows(); set && set->History) {
            set->History->show();
            set->History->Show_History();
        }
    });
}

} // namespace

void Wire_Monitoring()
{
    configuration::Model_Events& m = configuration::model_events();
    using Model = configuration::Model_Events;
    Connect(m, &Model::Inject_Time_Range_Changed, monitoring::Setup_GEN_Jets_Bar);
    Connect(m, &Model::Inject_Time_Range_Changed, monitoring::Draw_GEN_Jets_Bar);
    Connect(m, &Model::Lambda_Divisor_Changed, monitoring::Restart_Lambda_Trends);

    Wire_Monitoring_Sounds();
    Wire_Monitoring_Live_Pass();
    // The floating indicator windows, kept in the settings.
    Connect(shell::shell_events(), &shell::Shell_Events::Settings_Loading, monitoring::Load_Indicator_Windows);
    Connect(shell::shell_events(), &shell::Shell_Events::Settings_Saving, monitoring::Save_Indicator_Windows);
    // A renewed tools layer has the main window's picture places handed again.
    monitoring::picture_places().clear();
    On_Main_Window([](TForm_OstrelGAS& w) { w.Hand_Picture_Places(); });
    Wire_General_Page_Controls();
    Wire_General_Page_Displays();
    Wire_Monitoring_For_Shell();
    // The Oscilloscope page: its scale words in the English menu.
    Connect(shell::shell_events(), &shell::Shell_Events::English_Menu_Applied,
            Served_Does(&Served_Windows::Oscilloscope, &monitoring::TabSheet_Oscilloscope::Redraw_Oscilloscope));
    // The General and Oscilloscope pages' part of the SL model's view.
    Connect(tools::tools_events(), &tools::Tools_Events::SL_View_Applied,
            [](const std::vector<configuration::SL_View_Item>& items) {
                monitoring::Apply_SL_View(Main_Page(&TForm_OstrelGAS::TabSheet_General), items);
                monitoring::Apply_SL_View(Served().Oscilloscope, items);
            });
}

} // namespace program
