// The shell subsystem: the main window, the Settings and About pages, the message and greeting
// windows, the language, the skins, the fonts and the colours.
#include "program/wiring/Wire_Subsystems.h"
#include "program/Served_Windows.h"
#include "program/Wiring.h"
#include "program/Window_Set.h"

#include "core/Font_Settings.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "core/UI_Events.h"
#include "link/Identification.h"
#include "model/Model_Events.h"
#include "tools/Tools_Events.h"
#include "tools/link/Port_Search.h"
#include "tools/shell/Link_Status_Look.h"
#include "windows/shell/Color_Scheme.h"
#include "windows/shell/Font_Apply.h"
#include "windows/shell/Hints.h"
#include "program/Hot_Keys.h"
#include "windows/shell/Main_Captions.h"
#include "windows/shell/Skins.h"
#include "windows/shell/TForm_MSG.h"
#include "windows/shell/TForm_NY.h"
#include "windows/shell/TabSheet_About.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace program {

using shell::TForm_OstrelGAS;
using shell::TabSheet_Settings;

namespace {

// The main window's Timer_Event, while the window exists.
struct Main_Window_Event_Timer : shell::UI_Event_Timer_Seam {
    bool Active() const override
    {
        const TForm_OstrelGAS* w = Main_Window();
        return w && w->Timer_Event.isActive();
    }
    void Arm(int32_t delay_ms) override
    {
        On_Main_Window([delay_ms](TForm_OstrelGAS& w) {
            w.Timer_Event.setInterval(delay_ms);
            w.Timer_Event.start();
        });
    }
    void Stop() override { On_Main_Window([](TForm_OstrelGAS& w) { w.Timer_Event.stop(); }); }
};

// A receiver that calls a member of the main window, while the window exists.
template <typename... Args>
auto Main_Window_Does(void (TForm_OstrelGAS::*member)(Args...))
{
    return [member](Args... args) { On_Main_Window([&](TForm_OstrelGAS& w) { (w.*member)(args...); }); };
}

template <typename... Args>
auto Settings_Page_Does(void (TabSheet_Settings::*member)(Args...))
{
    return [member](Args... args) { On_Settings_Page([&](TabSheet_Settings& p) { (p.*member)(args...); }); };
}

// The link's state on the main window's status bar and the Settings page.
void Wire_Shell_Link_Status()
{
    using comm::Link_Events;
    On_Link_Event(&Link_Events::Link_Established, Main_Window_Does(&TForm_OstrelGAS::Link_Established));
    On_Link_Event(&Link_Events::Link_Established, [] { On_Settings_Page([](TabSheet_Settings& p) { p.Link_Changed(true); }); });
    On_Link_Event(&Link_Events::Link_Lost, Main_Window_Does(&TForm_OstrelGAS::Link_Lost));
    On_Link_Event(&Link_Events::Link_Lost, [] { On_Settings_Page([](TabSheet_Settings& p) { p.Link_Changed(false); }); });
    // The service view: the link's byte dumps on the About page and its indicators.
    On_Link_Event(&Link_Events::Service_View_Changed, Settings_Page_Does(&TabSheet_Settings::Service_View_Changed));
    On_Link_Event(&Link_Events::Enable_Link_Controls, Main_Window_Does(&TForm_OstrelGAS::Enable_Link_Controls));
    On_Link_Event(&Link_Events::Watchdog_Report, Main_Window_Does(&TForm_OstrelGAS::Watchdog_Report));
    On_Link_Event(&Link_Events::Clear_Status_Messages, Main_Window_Does(&TForm_OstrelGAS::Clear_Status_Messages));
    // The status bar chooses the texts and colours of what the link reports.
    const auto show_port = [](bool open) {
        const shell::Status_Look look = shell::Port_Look(open);
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Show_Port_Status(look.Text, look.Back_Slot); });
    };
    On_Link_Event(&Link_Events::Port_Opened, [show_port] { show_port(true); });
    On_Link_Event(&Link_Events::Port_Closed, [show_port] { show_port(false); });
    On_Link_Event(&Link_Events::Frame_Sent, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Flash_Protokol_Status(shell::Protokol_Transmit_Slot); });
    });
    On_Link_Event(&Link_Events::Reply_Accepted, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.Flash_Protokol_Status(shell::Protokol_Reply_Slot); });
    });
    On_Link_Event(&Link_Events::Controller_Linked, [](bool linked) {
        const shell::Status_Look look = shell::Connect_Look(linked);
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Show_Connect_Status(look.Text, look.Back_Slot); });
    });
    On_Link_Event(&Link_Events::Show_Link_Quality, [](int32_t quality, int back_slot, int) {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.Show_Link_Quality(quality, back_slot); });
    });
    On_Link_Event(&Link_Events::Link_Quality_Stopped, Main_Window_Does(&TForm_OstrelGAS::Link_Quality_Stopped));
    // What the link leaves to the main window after a reply: closing after a version error.
    On_Link_Event(&Link_Events::Close_Main_Window, [] { On_Main_Window([](TForm_OstrelGAS& w) { w.close(); }); });
    // The About page's program and work-hours groups follow identification.
    On_Link_Event(&Link_Events::Show_About_Program, [](bool visible) {
        if (shell::TabSheet_About* p = Main_Page(&TForm_OstrelGAS::TabSheet_About))
            p->GroupBox_About_Program->setVisible(visible);
    });
    On_Link_Event(&Link_Events::Show_Work_Hours, [](bool visible) {
        if (shell::TabSheet_About* p = Main_Page(&TForm_OstrelGAS::TabSheet_About))
            p->GroupBox_About_Work->setVisible(visible);
    });
    // Identification: the main window's state as it stands (it keeps it from now on) and the
    // transfer buttons' hints.
    shell::state().Main_Window_Enabled = !Main_Window() || Main_Window()->isEnabled();
    On_Link_Event(&Link_Events::Protocol_Version_Checked, Main_Window_Does(&TForm_OstrelGAS::Protocol_Version_Checked));
    On_Link_Event(&Link_Events::Feature_Set_Applied,
                  [](comm::Feature_Set_Kind) { On_Main_Window([](TForm_OstrelGAS& w) { w.Hint_Transfer_Buttons_For_Model(); }); });
}

// The main window's pages and lists, as the page logic asks.
void Wire_Shell_Main_Window()
{
    tools::Tools_Events& e = tools::tools_events();
    Connect(e, &tools::Tools_Events::Main_Page_Asked, Main_Window_Does(&TForm_OstrelGAS::Show_Page_Asked));
    Connect(e, &tools::Tools_Events::Main_Shutdown_Asked, Main_Window_Does(&TForm_OstrelGAS::FormDestroy));
    Connect(configuration::model_events(), &configuration::Model_Events::Type_List_Filled,
            [](const std::string& name, const std::vector<std::string>& items) {
                On_Main_Window([&](TForm_OstrelGAS& w) { w.Fill_Combo(name, items); });
            });
    Connect(e, &tools::Tools_Events::ACB_Calibration_Page_Asked, Main_Window_Does(&TForm_OstrelGAS::Show_Calibration_Page));
    Connect(e, &tools::Tools_Events::ACB_Calibration_Page_Asked, [] { shell::Apply_Color_Scheme(); });
    Connect(e, &tools::Tools_Events::ADJ_Controls_Restored, Main_Window_Does(&TForm_OstrelGAS::ADJ_Controls_Restored));
}

// The settings and the language on the Settings page, the branding on the About page.
void Wire_Shell_Settings()
{
    shell::Shell_Events& settings = shell::shell_events();
    using Shell = shell::Shell_Events;
    Connect(settings, &Shell::Service_View_Set, Settings_Page_Does(&TabSheet_Settings::Show_Service_View));
    Connect(settings, &Shell::Settings_Shown, Settings_Page_Does(&TabSheet_Settings::Show_Settings_Page));
    // The tool-tip box's handler runs only when the box changes; a setting equal to the box's
    // first state is applied here.
    Connect(settings, &Shell::Settings_Shown, [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Show_Hint(&w); }); });
    Connect(settings, &Shell::Language_Chosen, Settings_Page_Does(&TabSheet_Settings::Show_Language_Box));
    Connect(settings, &Shell::Settings_Shown_After_Language, Settings_Page_Does(&TabSheet_Settings::Show_Settings_Rest));
    Connect(settings, &Shell::Settings_File_Known, Settings_Page_Does(&TabSheet_Settings::Enable_INI_Load));
    Connect(settings, &Shell::Skin_Names_Listed, [](const std::vector<std::string>& names) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Show_Skin_List(names); });
    });
    Connect(settings, &Shell::Settings_Applied, Settings_Page_Does(&TabSheet_Settings::Show_Skin_Choice));
    // After the option list's new layout, the new captions get fonts that fit their boxes, as at
    // a start in that language.
    Connect(settings, &Shell::Language_Settings_Applied, Main_Window_Does(&TForm_OstrelGAS::Fit_Fonts_To_Captions));
    Connect(settings, &Shell::Settings_Changes_Marked, Settings_Page_Does(&TabSheet_Settings::Mark_Changes));
    Connect(settings, &Shell::Branding_Changed, [] {
        if (shell::TabSheet_About* p = Main_Page(&TForm_OstrelGAS::TabSheet_About))
            p->Show_Branding();
    });
    // The main window keeps what it shows of the settings from now on; a renewed program takes it
    // as it stands now.
    On_Main_Window([](TForm_OstrelGAS& w) { w.Keep_Settings_View(); });
    // A car file chosen on the way of a save, with Save_Dir its folder and name.
    Connect(configuration::model_events(), &configuration::Model_Events::Car_File_Named,
            Settings_Page_Does(&TabSheet_Settings::Car_File_Named));
}

// A language applied: the English-menu box, the main window's captions and hints.
void Wire_Shell_Language()
{
    shell::Shell_Events& lang = shell::shell_events();
    Connect(lang, &shell::Shell_Events::English_Menu_Offered, Settings_Page_Does(&TabSheet_Settings::Show_English_Menu_Box));
    Connect(lang, &shell::Shell_Events::Language_Loaded, [] { shell::Caption_Main_Window(Main_Window()); });
    Connect(lang, &shell::Shell_Events::English_Menu_Loaded, [](const shell::English_Menu_Captions& captions) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Show_English_Menu_Captions(captions); });
    });
    Connect(lang, &shell::Shell_Events::English_Menu_Loaded,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Hint_Main_Window(&w); }); });
}

// Delayed UI events on the main window's Timer_Event, the skin steps they run, the message and
// greeting windows; the user font, the value displays' sizes and the colour scheme.
void Wire_Shell_Steps_And_Looks()
{
    static Main_Window_Event_Timer timer;
    shell::Set_UI_Event_Timer(&timer);
    shell::Shell_Events& steps = shell::shell_events();
    Connect(steps, &shell::Shell_Events::Message_Requested, Served_Does(&Served_Windows::MSG, &shell::TForm_MSG::Request_Show));
    Connect(steps, &shell::Shell_Events::Skin_Start_Posted, shell::Skin_Start_Prepare);
    Connect(steps, &shell::Shell_Events::Skin_Switch_Posted, shell::Skin_Switch_Prepare);
    Connect(steps, &shell::Shell_Events::Skin_Switch_Due, [] {
        Window_Set* set = Windows();
        shell::Skin_Switch_Finish(set ? set->NY.get() : nullptr);
    });
    Connect(steps, &shell::Shell_Events::General_Page_Due, [] {
        On_Main_Window([](TForm_OstrelGAS& w) { w.PageControl_OstrelGAS->setCurrentIndex(TForm_OstrelGAS::General); });
    });
    Connect(steps, &shell::Shell_Events::Greeting_Due, [] {
        if (shell::TForm_NY* w = Set_Window(&Window_Set::NY))
            w->Arm_New_Year_Greeting();
    });
    Connect(steps, &shell::Shell_Events::Group_Box_Captions_Due, shell::Caption_Group_Boxes_Text);
    Connect(steps, &shell::Shell_Events::About_Fields_Due, [] { shell::Caption_About_Program(); });

    Connect(steps, &shell::Shell_Events::Fonts_Changed, [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Fonts(&w); }); });
    Connect(steps, &shell::Shell_Events::Graph_Fonts_Reset,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Reset_Graph_Fonts(&w); }); });
    Connect(steps, &shell::Shell_Events::Graph_Text_Size_Changed,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { shell::Apply_Graph_Text_Size(&w); }); });
    Connect(steps, &shell::Shell_Events::Color_Scheme_Changed, [] {
        On_Main_Window([](TForm_OstrelGAS& w) {
            shell::Apply_Color_Scheme_To(&w, w.TabSheet_Settings ? w.TabSheet_Settings->Colors() : nullptr);
        });
    });
    Connect(steps, &shell::Shell_Events::Mark_Colors_Cached, Settings_Page_Does(&TabSheet_Settings::Paint_No_Default_Editors));
}

// The port search's and the port settings' results on the main window and the Settings page,
// and what the device password changes there.
void Wire_Shell_Port_And_Password()
{
    comm::Port_Search& search = comm::port_search();
    Connect(search, &comm::Port_Search::No_Port, Main_Window_Does(&TForm_OstrelGAS::Port_Search_No_Port));
    Connect(search, &comm::Port_Search::No_Port, Settings_Page_Does(&TabSheet_Settings::No_Port));
    Connect(search, &comm::Port_Search::Port_Name_Shown, [](const std::string& name) {
        On_Settings_Page([&](TabSheet_Settings& p) { p.Edit_Port_Name->setText(QString::fromStdString(name)); });
    });
    Connect(search, &comm::Port_Search::Port_Status_Cleared,
            [] { On_Main_Window([](TForm_OstrelGAS& w) { w.Label_PortStatus->clear(); }); });
    Connect(search, &comm::Port_Search::Port_Status_Cleared,
            [] { On_Settings_Page([](TabSheet_Settings& p) { p.Edit_Port_Name->clear(); }); });
    Connect(search, &comm::Port_Search::Setup_Port_Enabled, [](bool on) {
        On_Settings_Page([on](TabSheet_Settings& p) { p.Button_Setup_Port->setEnabled(on); });
    });
    On_Link_Event(&comm::Link_Events::Port_Setup_Asked, [] { TForm_OstrelGAS::Port_Setup_Asked(); });

    tools::Tools_Events& password = tools::tools_events();
    Connect(password, &tools::Tools_Events::Set_Password_Access, Main_Window_Does(&TForm_OstrelGAS::Set_Password_Access));
    Connect(password, &tools::Tools_Events::Set_Password_Title, [](const std::string& title) {
        On_Main_Window([&](TForm_OstrelGAS& w) { w.setWindowTitle(shell::Decode_Text(title)); });
    });
    Connect(password, &tools::Tools_Events::Show_General_Page_After_Password,
            Main_Window_Does(&TForm_OstrelGAS::Show_General_Page_After_Password));
    Connect(password, &tools::Tools_Events::Check_Password_Box, Settings_Page_Does(&TabSheet_Settings::Check_Password_Box));
    Connect(password, &tools::Tools_Events::Show_Check_Password_Feature,
            Settings_Page_Does(&TabSheet_Settings::Show_Check_Password_Feature));
}

// What windows of other subsystems ask of the main window's key preview and the Settings page.
void Wire_Shell_Windows_Asking()
{
    tools::Tools_Events& e = tools::tools_events();
    Connect(e, &tools::Tools_Events::Key_Taken_Asked, [](const QEvent* key, bool& taken) {
        const TForm_OstrelGAS* w = Windows() ? Windows()->Main_Window() : nullptr;
        if (w && w->Key_Preview)
            taken = w->Key_Preview->Took(key);
    });
    Connect(e, &tools::Tools_Events::Sim_Box_Off_Asked, [] {
        const TForm_OstrelGAS* w = Windows() ? Windows()->Main_Window() : nullptr;
        if (TabSheet_Settings* p = w ? w->TabSheet_Settings : nullptr; p && p->CheckBox_Sim->isChecked()) {
            p->CheckBox_Sim->setChecked(false);
            p->CheckBox_SimClick();
        }
    });
}

} // namespace

void Wire_Shell()
{
    Wire_Shell_Link_Status();
    Wire_Shell_Main_Window();
    Wire_Shell_Settings();
    Wire_Shell_Language();
    Wire_Shell_Steps_And_Looks();
    if (shell::Status_Messages)
        Wire_Status_List(*shell::Status_Messages);
    Wire_Shell_Port_And_Password();
    Wire_Shell_Windows_Asking();
}

} // namespace program
