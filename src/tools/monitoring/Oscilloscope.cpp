/*
 * Ties the oscilloscope to the rest of the program: its one scope object, the view flags in the
 * settings, the live values it samples and the keys it writes to the parameter file. The scope
 * lives in the tools layer's state and is made by osc_scope when absent. Flags and values travel
 * as arrays in channel order, so the functions that fill and read them must keep to the same
 * order.
 */
#include "tools/monitoring/Oscilloscope.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/Tools_Layer_State.h"

#include <string>

namespace monitoring {

namespace {

// Made on first use, in the tools layer's state: a renewed program starts with empty traces.
std::unique_ptr<OSC_Scope>& Scope_Holder() { return tools::tools_layer().OSC_Scope; }

// The remark is looked up under the key plus "_Rem": "OSC_Max_mls" takes the text
// "OSC_Max_mls_Rem".
void Set_Int(const char* key, int32_t value)
{
    shell::Param_Set(key, std::to_string(value), shell::Translate(std::string(key) + "_Rem"));
}

void Set_Bool(const char* key, uint8_t value)
{
    shell::Param_Set(key, shell::Bool_To_Str(value != 0), shell::Translate(std::string(key) + "_Rem"));
}

} // namespace

OSC_Scope& osc_scope()
{
    std::unique_ptr<OSC_Scope>& scope = Scope_Holder();
    if (!scope)
        scope = std::make_unique<OSC_Scope>();
    return *scope;
}
// The old scope is destroyed here, so a reference taken from osc_scope before this call must not
// be used afterwards.
void Reset_OSC_Scope() { Scope_Holder() = std::make_unique<OSC_Scope>(); }

std::array<bool, OSC_Channel_Count> OSC_View_Keys(const shell::Settings_Class& s)
{
    // The order is positional and has to match the OSC_Channel_* indices that Set_OSC_View_Keys
    // reads by; a swapped pair would change which trace a key switches.
    return {s.OSC_View_RPM != 0,      s.OSC_View_Gas != 0,       s.OSC_View_Petrol != 0,
            s.OSC_View_DegVap != 0,   s.OSC_View_DegGas != 0,    s.OSC_View_PressDiff != 0,
            s.OSC_View_PressColl != 0, s.OSC_View_Liamb != 0};
}

void Set_OSC_View_Keys(shell::Settings_Class& s, const std::array<bool, OSC_Channel_Count>& v)
{
    s.OSC_View_RPM = v[OSC_Channel_RPM];
    s.OSC_View_Gas = v[OSC_Channel_Gas];
    s.OSC_View_Petrol = v[OSC_Channel_Petrol];
    s.OSC_View_DegVap = v[OSC_Channel_TempVap];
    s.OSC_View_DegGas = v[OSC_Channel_TempGas];
    s.OSC_View_PressDiff = v[OSC_Channel_PressDiff];
    s.OSC_View_PressColl = v[OSC_Channel_PressColl];
    s.OSC_View_Liamb = v[OSC_Channel_Lambda];
}

OSC_Values OSC_Live_Values()
{
    const comm::Live_Values& v = comm::live_values();
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    // Lambda alone is converted on the way, by the configuration's sensor type and divisor; the
    // other seven values are passed on as they are.
    return {v.Live_RPM,       v.Osc_Gas_Time,    v.Osc_Petrol_Time,
            v.Live_Temp_Vap,  v.Live_Temp_Gas,   v.Live_Press_Diff,
            v.Live_Press_Coll, OSC_Lambda_Value(v.Live_Lambda, c.Liambda_Type, c.Lambda_Divisor)};
}

void Save_OSC_Settings()
{
    shell::Log_Step("Save_OSC_Settings");
    // The values come from the settings, not from the scope, so view flags changed on the page
    // must have gone through the settings first.
    const shell::Settings_Class& s = shell::Settings();
    Set_Int("OSC_Max_mls", s.OSC_Max_mls);
    Set_Int("OSC_Max_RPM", s.OSC_Max_RPM);
    Set_Int("OSC_Max_Deg", s.OSC_Max_Deg);
    Set_Int("OSC_Max_Bar", s.OSC_Max_Bar);
    Set_Bool("OSC_View_RPM", s.OSC_View_RPM);
    Set_Bool("OSC_View_Gas", s.OSC_View_Gas);
    Set_Bool("OSC_View_Petrol", s.OSC_View_Petrol);
    Set_Bool("OSC_View_DegVap", s.OSC_View_DegVap);
    Set_Bool("OSC_View_DegGas", s.OSC_View_DegGas);
    Set_Bool("OSC_View_PressDiff", s.OSC_View_PressDiff);
    Set_Bool("OSC_View_PressColl", s.OSC_View_PressColl);
    Set_Bool("OSC_View_Liamb", s.OSC_View_Liamb);
    Set_Bool("OSC_View_Grid", s.OSC_View_Grid);
    Set_Int("OSC_Step_Grid", s.OSC_Step_Grid);
}

} // namespace monitoring
