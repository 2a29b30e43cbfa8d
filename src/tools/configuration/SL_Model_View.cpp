#include "tools/configuration/SL_Model_View.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/Tools_Events.h"
#include "model/Configuration_State.h"
#include "link/Firmware_Features.h"
#include "link/Link_State.h"
#include "core/Shell_State.h"
#include "core/Translate.h"

#include <initializer_list>

namespace configuration {

namespace {

constexpr const char* Preheating_Group[] = {"Label_CFG_PG_Preheating", "CheckBox_CFG_PG_Preheating",
                                            "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating"};

// Every Configuration-page control that only concerns pressure (or that the SL model does not
// offer), enabled on the other models.
constexpr const char* Pressure_Editors[] = {
    // Petrol to gas by pressure, and the preheating pulse.
    "Label_CFG_PG_Pressure", "Edit_CFG_PG_Pressure", "UpDown_CFG_PG_Pressure",
    "CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", "Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating",
    // Gas to petrol by pressure, low and high.
    "Label_CFG_GP_Pressure", "Edit_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure",
    "Label_CFG_GP_Pressure_High", "Edit_CFG_GP_Pressure_High", "UpDown_CFG_GP_Pressure_High",
    // The automatic injector.
    "CheckBox_CFG_Inject_Auto", "Label_CFG_Inject_Auto", "Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto",
    // Map saving.
    "GroupBox_CFG_Save_Map", "Label_CFG_Save_Map", "CheckBox_CFG_Save_Map", "Label_CFG_Auto_Corr_Map",
    "CheckBox_CFG_Auto_Corr_Map", "Label_CFG_SaveMap_TempVap", "Edit_CFG_SaveMap_TempVap", "UpDown_CFG_SaveMap_TempVap",
    "Label_CFG_SaveMap_RPM", "Label_CFG_SaveMap_RPM_From", "Edit_CFG_SaveMap_RPM_From", "UpDown_CFG_SaveMap_RPM_From",
    "Label_CFG_SaveMap_RPM_To", "Edit_CFG_SaveMap_RPM_To", "UpDown_CFG_SaveMap_RPM_To",
    // The pressure sensor.
    "GroupBox_CFG_PressureSensor", "Label_CFG_Map_Type", "ComboBox_CFG_Map_Type", "Label_CFG_PressureVap",
    "Edit_CFG_PressureVap", "Label_CFG_PressureCol", "Edit_CFG_PressureCol", "Label_CFG_Pressure_1_Bar",
    "Edit_CFG_Pressure_1_Bar", "UpDown_CFG_Pressure_1_Bar",
    // Influence and support of the differential pressure.
    "GroupBox_CFG_DiffPress", "Label_CFG_Infl_DiffPress_S", "Edit_CFG_Infl_DiffPress_S", "UpDown_CFG_Infl_DiffPress_S",
    "Label_CFG_Infl_DiffPress_B", "Edit_CFG_Infl_DiffPress_B", "UpDown_CFG_Infl_DiffPress_B",
    "Label_CFG_Supp_DiffPress", "Edit_CFG_Supp_DiffPress", "UpDown_CFG_Supp_DiffPress", "Label_CFG_Supp_DiffPress_Dim",
    // Influence and support of the gas temperature.
    "GroupBox_CFG_TempGas", "Label_CFG_Infl_TempGas_S", "Edit_CFG_Infl_TempGas_S", "UpDown_CFG_Infl_TempGas_S",
    "Label_CFG_Infl_TempGas_B", "Edit_CFG_Infl_TempGas_B", "UpDown_CFG_Infl_TempGas_B",
    "Label_CFG_Supp_TempGas", "Edit_CFG_Supp_TempGas", "UpDown_CFG_Supp_TempGas", "Label_CFG_Supp_TempGas_Dim",
};

constexpr const char* Oscilloscope_Pressure[] = {
    "GroupBox_OSC_Pressure", "CheckBox_OSC_Differential", "Label_OSC_Differential", "Edit_OSC_Differential",
    "CheckBox_OSC_Collector", "Label_OSC_Collector", "Edit_OSC_Collector", "CheckBox_OSC_TempGas",
    "Label_OSC_TempGas", "Edit_OSC_TempGas",
};


// Boxes cleared by the view run their handlers, so the model follows them; nothing is asked to be
// written meanwhile: the configuration of the controller just identified has not been read yet.
class No_Writes {
public:
    No_Writes() : saved_(shell::state().UI_Ready_Flag) { shell::state().UI_Ready_Flag = 0; }
    ~No_Writes() { shell::state().UI_Ready_Flag = saved_; }
    No_Writes(const No_Writes&) = delete;
    No_Writes& operator=(const No_Writes&) = delete;

private:
    uint8_t saved_;
};

void Show_Preheating_Texts(const char* caption_key, const char* hint_key)
{
    Q_EMIT tools::tools_events().SL_Preheating_Texts(shell::Translate_Once(caption_key), shell::Translate_Once(hint_key));
}

} // namespace

SL_View SL_Model_View(bool sl, int32_t firmware)
{
    SL_View v;
    auto add = [&v](SL_Page page, const char* control, SL_Change change, bool on) {
        v.Items.push_back({page, control, change, on});
    };
    // The panels: pressures and gas temperature, or the vaporizer temperature alone.
    add(SL_Page::General, "Panel_GEN_Pressure_Panel", SL_Change::Visible, !sl);
    add(SL_Page::General, "Panel_GEN_Temp_Panel", SL_Change::Visible, !sl);
    add(SL_Page::General, "Panel_GEN_Temp_SL_Panel", SL_Change::Visible, sl);
    for (const char* c : Pressure_Editors)
        add(SL_Page::Configuration, c, SL_Change::Enabled, !sl);
    add(SL_Page::Calibration, "Button_CLB_Mapa", SL_Change::Enabled, !sl);
    add(SL_Page::Calibration, "Button_CLB_Map_Ctrl", SL_Change::Enabled, !sl);
    // This page gives the vaporizer temperature a panel of its own above the gas temperature's, so
    // every model keeps it; only the SL model's pressures and gas temperature go.
    add(SL_Page::Calibration, "Panel_CLB_TempVap_Panel", SL_Change::Visible, true);
    add(SL_Page::Calibration, "Panel_CLB_TempGas_Panel", SL_Change::Visible, !sl);
    add(SL_Page::Calibration, "Panel_CLB_Pressure_Panel", SL_Change::Visible, !sl);
    for (const char* c : Oscilloscope_Pressure)
        add(SL_Page::Oscilloscope, c, SL_Change::Enabled, !sl);
    if (sl) {
        for (const char* c : {"CheckBox_CFG_PG_Preheating", "CheckBox_CFG_Inject_Auto", "CheckBox_CFG_Save_Map",
                              "CheckBox_CFG_Auto_Corr_Map"})
            add(SL_Page::Configuration, c, SL_Change::Uncheck, false);
        for (const char* c : {"CheckBox_OSC_Differential", "CheckBox_OSC_Collector", "CheckBox_OSC_TempGas"})
            add(SL_Page::Oscilloscope, c, SL_Change::Uncheck, false);
        add(SL_Page::Calibration, "Button_CLB_Mapa", SL_Change::Button_Up, false);
    }
    v.Gas_Temperature_Caption = !sl;
    // The SL firmware has the preheating group from 1.56 on; elsewhere the feature enablers that
    // follow the view decide it.
    if (sl) {
        const bool preheating = comm::Has_Feature(comm::Feature::SL_Preheating, firmware);
        for (const char* c : Preheating_Group)
            add(SL_Page::Configuration, c, SL_Change::Enabled, preheating);
    }
    return v;
}

void Apply_SL_Model_View()
{
    const comm::State& link = comm::view();
    const bool sl = link.SL_Model_Flag != 0;
    const SL_View v = SL_Model_View(sl, link.Firmware_Version);
    {
        const No_Writes guard;
        for (const SL_View_Item& i : v.Items) {
            if (i.Page != SL_Page::Configuration || !Has_Ctl(i.Control))
                continue;
            if (i.Change == SL_Change::Enabled)
                Ctl(i.Control).Enabled = i.On;
            else if (i.Change == SL_Change::Uncheck)
                Set_Checked(i.Control, false);
        }
    }
    if (v.Gas_Temperature_Caption) {
        // The hint follows the model as the caption does.
        Show_Preheating_Texts("Label_CFG_PG_Preheating_TempGas", "PG_Preheating_PM_Hint");
        Show_Editor("PG_Preheating_Temp", Cfg().PG_Preheating_Temp);
    }
    Controls_Changed();
    Q_EMIT tools::tools_events().SL_View_Applied(v.Items);
}

void Show_SL_Preheating()
{
    if (!comm::view().SL_Model_Flag)
        return;
    Configuration_Class& c = Cfg();
    if (!comm::Has_SL_Preheat_Temp())
        c.PG_Preheating_Temp = c.PG_Temper;
    Show_Preheating_Texts("Label_CFG_PG_Preheating_TempVap", "PG_Preheating_SL_Hint");
    Show_Editor("PG_Preheating_Temp", c.PG_Preheating_Temp);
    Controls_Changed();
}

} // namespace configuration
