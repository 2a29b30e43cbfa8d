/*
 * Turns one live reply into what the pages show. The functions ahead of the last one work only on
 * their arguments and return texts, flags or button moves, leaving it to the caller to apply them.
 * The last function gathers the level inputs from the reply, the configuration and the page's
 * controls, has the level display worked out, then writes the result to the controls and back into
 * the link's live values. The level code must be stored before the marker is drawn.
 */
#include "tools/monitoring/Live_Page_Displays.h"

#include "core/Color_Slots.h"
#include "core/Text_Helpers.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Level.h"

namespace monitoring {

namespace {

// The software sensor's reference count in its work mode.
constexpr uint8_t Level_Mode_Work = 8;

} // namespace

bool Gas_Button_In_Use(int k, int32_t n)
{
    if (k < 4)
        return true;
    if (k == 4)
        return n >= 5;
    if (k == 5)
        return n >= 6;
    // An exact test: a count of 7 uses buttons 1 to 6 and leaves both of the last two out.
    return n == 8;
}

bool Preheating_For(int32_t inject_num, uint8_t work_state, int32_t live_gas_time,
                    const std::array<int32_t, 8>& gas_times, bool kept)
{
    // This also bounds the loop below: no count past 8 gets through to index the eight gas times.
    if (inject_num != 4 && inject_num != 5 && inject_num != 6 && inject_num != 8)
        return kept;
    bool any_gas = false;
    for (int32_t c = 0; c < inject_num; ++c)
        any_gas = any_gas || gas_times[static_cast<size_t>(c)] != 0;
    return work_state == comm::Work_Automat && live_gas_time == 0 && any_gas;
}

std::vector<Panel_Text> General_Panel_Texts(const comm::Live_Values& v, bool lambda_sensor)
{
    std::vector<Panel_Text> t = {
        {"Panel_GEN_RPM", std::to_string(v.Live_RPM)},
        {"Panel_GEN_PressVap", shell::Hundredths_To_Str4(v.Live_Press_Vap)},
        {"Panel_GEN_PressColl", shell::Hundredths_To_Str4(v.Live_Press_Coll)},
        {"Panel_GEN_PressDiff", shell::Hundredths_To_Str4(v.Live_Press_Diff)},
        {"Panel_GEN_TempVap", shell::Tenths_To_Str(v.Live_Temp_Vap)},
        {"Panel_GEN_TempVap_SL", shell::Tenths_To_Str(v.Live_Temp_Vap)},
        {"Panel_GEN_TempGas", shell::Tenths_To_Str(v.Live_Temp_Gas)},
        {"Panel_GEN_TempInside", shell::Tenths_To_Str(v.Live_Temp_Inside)},
        {"Panel_GEN_Power", shell::Hundredths_To_Str(v.Live_Power)},
    };
    if (lambda_sensor)
        t.push_back({"Panel_GEN_Lambda", shell::Hundredths_To_Str3(v.Live_Lambda)});
    return t;
}

Gas_Button_Moves Gas_Buttons_In_Gas(const std::array<bool, 8>& injector_on, int32_t inject_num)
{
    // Entries start empty, so with 6 cylinders the last two stay empty and those buttons are left
    // alone.
    Gas_Button_Moves m;
    for (size_t k = 0; k < 8; ++k)
        if (Gas_Button_In_Use(int(k), inject_num))
            m[k] = injector_on[k];
    return m;
}

Gas_Button_Moves Gas_Buttons_In_Inject_Set(const std::array<bool, 8>& injector_on)
{
    Gas_Button_Moves m;
    for (size_t k = 0; k < 8; ++k)
        m[k] = injector_on[k];
    return m;
}

bool Inject_Set_Asked(uint8_t status_a, bool button_down) { return (status_a & 0x08) != 0 && !button_down; }

Clock_Texts Clock_Texts_For(uint8_t status_a, int32_t firmware_version)
{
    if (status_a & 0x80)
        return {"8", true};
    // Two separate ranges are fast: 180 and 350 give 64, while 200 to 349 and anything below 155
    // give 32.
    const bool fast = firmware_version >= 350 || (firmware_version >= 155 && firmware_version <= 199);
    return {fast ? "64" : "32", false};
}

Level_Display Level_Display_For(const Level_Display_In& in)
{
    Level_Display out;
    out.Live_Level_Code = in.Level_Code;
    const bool gas = in.Work_State == comm::Work_Gas;
    if (in.Software) {
        uint32_t count = in.Counter;
        // The product needs more than 32 bits: the counter runs up to 2^32 - 1.
        const double units = static_cast<double>(static_cast<uint64_t>(count) * 32u) / 3.6e9;
        // Taken from the full counter, before the shift below: 112500000 * 32 / 3.6e9 shows as 1
        // with five decimals.
        out.Current_Text = configuration::Format_Fixed(units, 5);
        if (gas) {
            // Leaves the top 11 bits, 0 to 2047, the range compared with the reference.
            count >>= 21;
            if (in.Level_Mode == Level_Mode_Work) {
                out.Counter_LEDs = true;
                // Whole-number sixth of the reference's low 16 bits. With a reference of 600, d is
                // 100; a count of 250 puts out greens 5 and 4, keeps 3, 2 and 1 lit, and red waits
                // for 500. A reference below 6 makes d 0, so every green is out and red is lit.
                const uint32_t d = static_cast<uint16_t>(in.Level_Etalon) / 6u;
                // Green 5 goes out first, green 1 last; the red one lights past five steps.
                for (uint32_t k = 1; k <= 5; ++k)
                    out.Lit[6 - k] = count < k * d;
                out.Lit[0] = !(count < 5 * d);
                out.Lit[6] = false;
            }
        } else {
            // Outside gas the marker and the stored count go to zero, though the text above still
            // shows the real counter.
            count = 0;
        }
        out.Count = count;
        out.Marker_Scale = static_cast<uint16_t>(in.Level_Etalon);
        out.Live_Level_Code = static_cast<int32_t>(count);
    } else {
        out.Marker_Scale = 1023;
        out.Threshold_LEDs = gas;
    }
    // Uses the reply's own code, not the count that may have replaced it in the output; the mask
    // keeps the result within 0 to 5 V, so 512 gives 2.50.
    out.Voltage_Text = configuration::Format_Fixed((in.Level_Code & 0x3FF) * 5.0 / 1023.0, 2);
    // A software reference whose low 16 bits are 0 hides the picture, so no marker is drawn
    // against a zero scale.
    out.Image_Shown = gas && out.Marker_Scale != 0;
    if (!out.Image_Shown)
        out.Threshold_LEDs = false;
    return out;
}

void Show_Configuration_Live_Values(const comm::Live_Values& v)
{
    using configuration::Ctl;
    const configuration::Configuration_Class& cfg = configuration::state().Configuration;
    Level_Display_In in;
    // The type comes from the box as it stands on the page, while the reference comes from the
    // configuration.
    in.Software = configuration::Is_Software_Level_Type(Ctl("ComboBox_CFG_Level_Type").Text);
    in.Counter = v.Software_Level_Count;
    in.Level_Code = v.Live_Level_Code;
    in.Work_State = comm::view().Work_State;
    in.Level_Mode = v.Level_Mode[0];
    in.Level_Etalon = cfg.Level_Etalon;
    const Level_Display out = Level_Display_For(in);

    // The text is filled only for the software sensor, so other types leave the stored counter
    // untouched.
    if (out.Current_Text) {
        Ctl("Edit_CFG_Level_Current").Text = *out.Current_Text;
        comm::set_software_level_count(out.Count);
    }
    // Counts down from 6 to 0; testing before the decrement keeps the unsigned index from
    // wrapping.
    if (out.Counter_LEDs)
        for (size_t n = 7; n-- > 0;) {
            const int slot = !out.Lit[n] ? configuration::Slot_Level_Led_Off
                             : n == 0    ? configuration::Slot_Level_Reserve
                                         : configuration::Slot_Level_Led_Gas;
            configuration::Paint_Level_LED(configuration::Level_LED_Images[n], shell::Scheme_Color(slot),
                                           static_cast<int>(n));
        }
    comm::set_live_level_code(out.Live_Level_Code);
    Ctl("Edit_CFG_Level0").Text = out.Voltage_Text;
    Ctl(configuration::Level_Marker_Image_Name).Visible = out.Image_Shown;
    if (out.Image_Shown) {
        configuration::Draw_Level_Marker(out.Marker_Scale);
        if (out.Threshold_LEDs)
            configuration::Show_Level_LEDs();
    }

    Ctl("Edit_CFG_PressureVap").Text = configuration::Format_General(v.Live_Press_Vap / 100.0);
    Ctl("Edit_CFG_PressureCol").Text = configuration::Format_General(v.Live_Press_Coll / 100.0);
    const std::string rpm = std::to_string(v.Live_RPM);
    Ctl("Edit_CFG_RPM_Source").Text = rpm;
    Ctl("Edit_CFG_GP_RPM_Current").Text = rpm;
    configuration::Controls_Changed();
}

} // namespace monitoring
