#include "model/Car_Calibration_Keys.h"

#include "core/Not_Built.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "model/Calibration_Map.h"
#include "model/CLB_Factors.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"
#include "model/Parameter_Table.h"
#include "model/RPM_Depend_Map.h"

#include <array>
#include <optional>
#include <string>

namespace calibration {

namespace {

shell::Param_File_Class& File() { return shell::Param_File(); }

// A point travels as a 16-bit word: a value outside 0..65535 would wrap on the wire, so it counts
// as no value, like a key that holds no integer, and is named with the other refused values.
template <class Key> std::optional<int32_t> Point_Key(const Key& key, const std::string& text)
{
    if (!File().Read_Int(key))
        return std::nullopt;
    const int32_t v = File().Param_Int;
    if (v < 0 || v > 0xFFFF) {
        configuration::Refuse_File_Value(text, v);
        return std::nullopt;
    }
    return v;
}

std::optional<int32_t> Point_Key(const std::string& key) { return Point_Key(key, key); }
std::optional<int32_t> Point_Key(const shell::Known_Key& key) { return Point_Key(key, key.Text); }

// The chart's time range: a petrol time up to the map's petrol axis end (the word's top bit marks
// the idle point on the wire), a gas time up to the widest gas axis. A point beyond it is refused
// and named; the point keeps its time.
constexpr int32_t Gas_Time_Max = 32000;

std::optional<int32_t> Chart_Point(const shell::Known_Key& key, int32_t max)
{
    const auto v = Point_Key(key);
    if (v && *v > max) {
        configuration::Refuse_File_Value(key.Text, *v);
        return std::nullopt;
    }
    return v;
}

// Deleted before it is set, so the key goes to the end of the file; a key found twice goes too.
void Delete_All(const std::string& key)
{
    while (File().Delete(key)) {
    }
}

int Table_Cells() { return Layer_Cells(configuration::Controller().Table_Block_Length); }

// The two layers' keys of cells 1..n, made once for every file read.
const std::vector<std::array<shell::Known_Key, 2>>& Layer_Keys(int n)
{
    static std::vector<std::array<shell::Known_Key, 2>> keys;
    for (int i = static_cast<int>(keys.size()) + 1; i <= n; ++i)
        keys.push_back({shell::Known_Key("MAP_Gas_" + std::to_string(i)),
                        shell::Known_Key("MAP_Petrol_" + std::to_string(i))});
    return keys;
}

// The chart's keys of points 0..8, made once for every file read.
struct Chart_Keys {
    shell::Known_Key Petrol, Gas;
};
const std::array<Chart_Keys, 9>& Chart_Point_Keys()
{
    static const std::array<Chart_Keys, 9> keys = [] {
        std::array<Chart_Keys, 9> k;
        for (size_t n = 0; n < k.size(); ++n)
            k[n] = {shell::Known_Key("Petrol_Point_" + std::to_string(n)),
                    shell::Known_Key("Gas_Point_" + std::to_string(n))};
        return k;
    }();
    return keys;
}

} // namespace

void CLB_Read_Points()
{
    CLB_Map& m = map_state().Map;
    const auto& keys = Chart_Point_Keys();
    int stored = 0;
    for (int n = 0; n <= 8; ++n)
        if (Point_Key(keys[size_t(n)].Petrol))
            ++stored;
    const int top = stored - 1;
    if (top == m.CLB_Point_Count) {
        for (int n = 0; n <= m.CLB_Point_Count; ++n) {
            if (auto g = Chart_Point(keys[size_t(n)].Gas, Gas_Time_Max))
                m.CLB_Gas_Points[size_t(n)] = *g;
            if (auto p = Chart_Point(keys[size_t(n)].Petrol, m.CLB_Petrol_Max))
                m.CLB_Petrol_Points[size_t(n)] = *p;
        }
    } else {
        CLB_Default_Map(top < 8);
        CLB_Default_Gas_Points();
    }
    if (!configuration::Controller().Link_Up)
        CLB_Read_MAP_Layers();
    if (shell::Settings().CLB_Diagram)
        CLB_Points_To_Factors();
}

void CLB_Read_MAP_Layers()
{
    CLB_Map& m = map_state().Map;
    const int n = Table_Cells();
    const auto& keys = Layer_Keys(n);
    for (int i = 1; i <= n; ++i) {
        // A value no controller records (a damaged file) is named and leaves the cell empty: map
        // control would take it as a pair.
        const auto cell = [&](const shell::Known_Key& key) -> int32_t {
            if (!File().Read_Int(key))
                return 0;
            const int32_t v = File().Param_Int;
            if (v < 0 || v > CLB_Layer_Value_Max) {
                configuration::Refuse_File_Value(key.Text, v);
                return 0;
            }
            return v;
        };
        m.CLB_MAP_Gas_Layer[size_t(i - 1)] = cell(keys[size_t(i - 1)][0]);
        m.CLB_MAP_Petrol_Layer[size_t(i - 1)] = cell(keys[size_t(i - 1)][1]);
    }
}

void CLB_Write_Points()
{
    CLB_Map& m = map_state().Map;
    const int top = std::min(m.CLB_Point_Count, 8);
    for (int n = 0; n <= 8; ++n) {
        const std::string num = std::to_string(n);
        Delete_All("Gas_Point_" + num);
        if (n <= top)
            File().Set("Gas_Point_" + num, std::to_string(m.CLB_Gas_Points[size_t(n)]),
                       num + " " + shell::Translate("Gas_Point_Rem"));
        Delete_All("Petrol_Point_" + num);
        if (n <= top)
            File().Set("Petrol_Point_" + num, std::to_string(m.CLB_Petrol_Points[size_t(n)]),
                       num + " " + shell::Translate("Petrol_Point_Rem"));
    }
    m.CLB_Top_At_Max = m.CLB_Petrol_Points[size_t(top)] >= m.CLB_Petrol_Max;
    CLB_Write_MAP_Layers();
}

void CLB_Write_MAP_Layers()
{
    const CLB_Map& m = map_state().Map;
    const int n = Table_Cells();
    for (int i = 1; i <= n; ++i) {
        const auto write = [&](const char* name, int32_t value, const char* remark) {
            const std::string key = name + std::to_string(i);
            Delete_All(key);
            if (value != 0)
                File().Set(key, std::to_string(value), shell::Translate(remark));
        };
        write("MAP_Gas_", m.CLB_MAP_Gas_Layer[size_t(i - 1)], "MAP_Gas_Rem");
        write("MAP_Petrol_", m.CLB_MAP_Petrol_Layer[size_t(i - 1)], "MAP_Petrol_Rem");
    }
}

// Keys the map cannot take are reported with the other values the load refused.
void Depend_Read_Keys()
{
    for (std::string& key : Depend_Read_Map_Keys())
        configuration::state().Out_Of_Limits.push_back(std::move(key));
}
void Depend_Write_Keys() { Depend_Write_Map_Keys(); }

namespace {

struct Lambda_Key {
    const char* Key;
    int32_t configuration::Configuration_Class::*Word;
};
constexpr Lambda_Key Lambda_Keys[] = {
    {"Lambda_Corr_U", &configuration::Configuration_Class::Lambda_Corr_U},
    {"Lambda_Corr_H", &configuration::Configuration_Class::Lambda_Corr_H},
    {"Lambda_Corr_L", &configuration::Configuration_Class::Lambda_Corr_L},
};

} // namespace

// A word read from a file that is not a 16-bit number leaves the word as it was.
void Lambda_Read_Keys()
{
    configuration::Configuration_Class& c = configuration::state().Configuration;
    for (const Lambda_Key& k : Lambda_Keys)
        if (auto w = Point_Key(k.Key))
            c.*k.Word = *w;
}

void Lambda_Hold_Keys()
{
    auto& held = configuration::state().Held_Lambda_Words;
    for (size_t i = 0; i < held.size(); ++i)
        held[i] = Point_Key(Lambda_Keys[i].Key);
}

void Lambda_Take_Held_Words()
{
    configuration::State& s = configuration::state();
    if (!s.Lambda_Button_Enabled)
        return;
    for (size_t i = 0; i < s.Held_Lambda_Words.size(); ++i) {
        if (s.Held_Lambda_Words[i])
            s.Configuration.*Lambda_Keys[i].Word = *s.Held_Lambda_Words[i];
        s.Held_Lambda_Words[i].reset();
    }
}

// The window's unsent edits first, while it shows them.
void Lambda_Write_Keys()
{
    if (state().Lambda_Form_Shown)
        Q_EMIT configuration::model_events().Lambda_Words_Due();
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    for (const Lambda_Key& k : Lambda_Keys)
        File().Set(k.Key, std::to_string(c.*k.Word), shell::Translate("Lambda_Corr_Rem"));
}

// Factory words for the mode the corrector is in: emulation 500 ms at 50 %, one value 0, or three
// zones to 4.0 ms and 8 ms with values 0; all on gas.
void Lambda_Default_Words()
{
    configuration::Configuration_Class& c = configuration::state().Configuration;
    struct Words {
        int32_t U, H, L;
    };
    static constexpr Words By_Mode[] = {{0x0000, 0, 0}, {0x5000, 250, 250}, {0x9000, 0, 0}, {0xD000, 0xA000, 0x2000}};
    const Words& w = By_Mode[(c.Lambda_Corr_U >> 14) & 3];
    c.Lambda_Corr_U = w.U;
    c.Lambda_Corr_H = w.H;
    c.Lambda_Corr_L = w.L;
}

} // namespace calibration
