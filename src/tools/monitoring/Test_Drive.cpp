#include "tools/monitoring/Test_Drive.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace monitoring {

std::string Drive_Time_Text(int32_t tenths, const std::string& separator)
{
    const int64_t t = tenths;
    const int64_t magnitude = t < 0 ? -t : t;
    std::string text;
    if (magnitude < 100000) {
        // Up to four digits before the point: fixed, one decimal.
        text = std::to_string(magnitude / 10) + separator + std::to_string(magnitude % 10);
    } else {
        // More digits than the precision holds: four significant digits and the exponent's own
        // digits, no padding ("1.000E+4").
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3E", static_cast<double>(magnitude) / 10.0);
        std::string s = buffer;
        const size_t e = s.find('E');
        const int exponent = std::atoi(s.c_str() + e + 1);
        s.replace(e, std::string::npos, std::string("E+") + std::to_string(exponent));
        s.replace(s.find('.'), 1, separator);
        text = s;
    }
    return t < 0 ? "-" + text : text;
}

void Test_Drive::Set_Value(Drive_Editor_Id id, int32_t value)
{
    Drive_Editor& e = Editors[id];
    value = std::clamp(value, e.Min, e.Max);
    if (value == e.Value)
        return;
    e.Value = value;
    Rule(id);
}

void Test_Drive::Rule(Drive_Editor_Id id)
{
    Drive_Editor& speed_from = Editors[Drive_Speed_From];
    Drive_Editor& speed_to = Editors[Drive_Speed_To];
    Drive_Editor& rpm_from = Editors[Drive_RPM_From];
    Drive_Editor& rpm_to = Editors[Drive_RPM_To];
    // A reference speed is at least the editor's minimum; a zero one maps nothing.
    const bool mapped = State.Speed_Reference_Set && State.Reference_Speed != 0;
    switch (id) {
    case Drive_Speed_From:
        if (!State.Speed_Reference_Set)
            return;
        if (mapped)
            Set_Value(Drive_RPM_From, speed_from.Value * State.Reference_RPM / State.Reference_Speed);
        // The road speeds stay at least 10 km/h apart.
        if (speed_from.Value > speed_to.Value - 10) {
            if (speed_to.Value + speed_to.Step > speed_to.Max)
                Set_Value(Drive_Speed_From, speed_from.Value - speed_from.Step);
            else
                Set_Value(Drive_Speed_To, speed_to.Value + speed_to.Step);
        }
        break;
    case Drive_Speed_To:
        if (!State.Speed_Reference_Set)
            return;
        if (mapped)
            Set_Value(Drive_RPM_To, speed_to.Value * State.Reference_RPM / State.Reference_Speed);
        if (speed_from.Value > speed_to.Value - 10) {
            if (speed_from.Value - speed_from.Step < speed_from.Min)
                Set_Value(Drive_Speed_To, speed_to.Value + speed_to.Step);
            else
                Set_Value(Drive_Speed_From, speed_from.Value - speed_from.Step);
        }
        break;
    case Drive_RPM_From:
        if (Speed_Mode)
            return;
        if (rpm_from.Value > rpm_to.Value - 200) {
            if (rpm_to.Value + 100 > 8000)
                Set_Value(Drive_RPM_From, rpm_from.Value - 100);
            else
                Set_Value(Drive_RPM_To, rpm_to.Value + 100);
        }
        break;
    case Drive_RPM_To:
        if (Speed_Mode)
            return;
        // Only more than 10 apart here: lowering To stops at one step above From.
        if (rpm_from.Value > rpm_to.Value - 10) {
            if (rpm_from.Value - 100 < 800)
                Set_Value(Drive_RPM_To, rpm_to.Value + 100);
            else
                Set_Value(Drive_RPM_From, rpm_from.Value - 100);
        }
        break;
    }
}

void Test_Drive::Set_Drive_Mode(bool speed)
{
    const bool reference = State.Speed_Reference_Set != 0;
    Editors[Drive_Speed_From].Enabled = speed;
    Editors[Drive_Speed_To].Enabled = speed && reference;
    Set_Enabled = speed;
    Editors[Drive_RPM_From].Enabled = !speed;
    Editors[Drive_RPM_To].Enabled = !speed;
    // In speed mode nothing is timed until Set has tied the speeds to the engine speed.
    Enable_Drive_Time(!(speed && !reference));
}

void Test_Drive::Activate()
{
    State.Drive_Started = 1;
    State.Drive_Window_Open = 1;
    Set_Drive_Mode(Speed_Mode);
}

void Test_Drive::Close()
{
    State.Drive_Window_Open = 0;
    Timer_On = false;
}

void Test_Drive::Mode_Click(bool speed)
{
    Speed_Mode = speed;
    Set_Drive_Mode(speed);
    if (speed) {
        Rule(Drive_Speed_From);
        Rule(Drive_Speed_To);
    } else {
        Set_Value(Drive_RPM_From, (Value(Drive_RPM_From) + 50) / 100 * 100);
        Set_Value(Drive_RPM_To, (Value(Drive_RPM_To) + 50) / 100 * 100);
    }
}

void Test_Drive::Set_Click()
{
    State.Drive_Tenths = 0;
    State.Drive_Started = 1;
    Timer_On = false;
    Panel_Color = Drive_Panel_Finished;
    Time_Color = Drive_Time_Finished;
    State.Speed_Reference_Set = 1;
    Set_Drive_Mode(Speed_Mode);
    // The editor keeps the speed shown within its range.
    Set_Value(Drive_RPM_From, Current_RPM);
    State.Reference_RPM = Value(Drive_RPM_From);
    State.Reference_Speed = Value(Drive_Speed_From);
    Rule(Drive_Speed_To);
}

void Test_Drive::Update(int32_t rpm, const std::string& separator)
{
    Current_RPM = rpm;
    if (!Time_Enabled)
        return;
    const int64_t speed = rpm;
    const int64_t from = Value(Drive_RPM_From);
    const int64_t to = Value(Drive_RPM_To);
    // Well below From: armed again; a run cut short is discarded.
    if (speed + 200 < from) {
        if (Timer_On)
            State.Drive_Tenths = 0;
        Time_Color = State.Drive_Tenths == 0 ? Drive_Time_Zero : Drive_Time_Result;
        State.Drive_Started = 0;
        Timer_On = false;
        Panel_Color = Drive_Panel_Armed;
    }
    if (from < speed && !State.Drive_Started) {
        State.Drive_Tenths = 0;
        State.Drive_Started = 1;
        Timer_On = true;
        Panel_Color = Drive_Panel_Running;
        Time_Color = Drive_Time_Result;
    }
    // Tested on the same speed as the start: a reply already above To starts and ends the run.
    if (to < speed) {
        Timer_On = false;
        Panel_Color = Drive_Panel_Finished;
        Time_Color = Drive_Time_Finished;
    }
    Time_Text = Drive_Time_Text(State.Drive_Tenths, separator);
}

} // namespace monitoring
