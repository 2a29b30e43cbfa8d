/*
 * Reads up to two recorded oscilloscope files into one aligned view, and turns a sample into the
 * texts of the edit fields. Each loaded file is read from its own position, and the sets are then
 * cut to a common length.
 */
#include "tools/OSC_Replay.h"

#include "tools/OSC_Class.h"

#include <algorithm>

namespace monitoring {

OSC_Replay_View Read_OSC_Replay(const OSC_Replay_File& file_1, const OSC_Replay_File& file_2, int active_slot,
                                int capacity)
{
    OSC_Replay_View view;
    // The active file is asked for one sample more, because its first goes to Shown: capacity 100
    // gives 101 points, so 102 are read and 101 remain.
    const int64_t points = int64_t(std::max(capacity, 0)) + 1;
    const OSC_Replay_File* files[2] = {&file_1, &file_2};
    std::vector<OSC_Sample> read[2];
    bool any = false;
    for (int k = 0; k < 2; ++k) {
        const OSC_Replay_File& f = *files[k];
        if (!f.Loaded)
            continue;
        any = true;
        const bool active = active_slot == k + 1;
        // An unreadable file (deleted since it was loaded) has simply ended.
        if (!Read_OSC_Samples(f.Path, std::max<int64_t>(f.Position, 0), points + (active ? 1 : 0), read[k]))
            read[k].clear();
        if (active) {
            if (!read[k].empty()) {
                view.Shown = read[k].front();
                read[k].erase(read[k].begin());
            }
        }
    }
    if (!any)
        return view;
    // The shorter loaded file sets the length of both, so one that has ended empties both sets.
    size_t n = size_t(points);
    for (int k = 0; k < 2; ++k)
        if (files[k]->Loaded)
            n = std::min(n, read[k].size());
    for (int k = 0; k < 2; ++k)
        if (files[k]->Loaded)
            read[k].resize(n);
    view.Set_1 = std::move(read[0]);
    view.Set_2 = std::move(read[1]);
    return view;
}

std::array<QString, 8> OSC_Edit_Texts(const OSC_Sample& s, const QLocale& locale)
{
    const QString point = locale.decimalPoint();
    // The text builder takes a single char, so a decimal point that is not one ASCII character
    // falls back to a dot.
    const char separator = point.size() == 1 && point.at(0).unicode() < 128 ? char(point.at(0).unicode()) : '.';
    const int32_t raw[OSC_Channel_Count] = {s.RPM,      s.Gas_Time,   s.Petrol_Time, s.Temp_Vap,
                                            s.Temp_Gas, s.Press_Diff, s.Press_Coll,  s.Lambda};
    std::array<QString, 8> texts;
    for (int c = 0; c < OSC_Channel_Count; ++c)
        texts[size_t(c)] = QString::fromStdString(OSC_Edit_Text(c, raw[c], separator));
    return texts;
}

std::string OSC_Edit_Name(const std::string& file_name)
{
    // Cuts the last four characters, whatever they are; a name of four or fewer gives an empty
    // text.
    return file_name.size() > 4 ? file_name.substr(0, file_name.size() - 4) : std::string();
}

} // namespace monitoring
