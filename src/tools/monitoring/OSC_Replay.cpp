/*
 * Cuts matching windows out of one or two recordings for drawing and turns sample integers into
 * display text without floating point. Read_OSC_Replay reads the loaded files from their own
 * positions, and OSC_Edit_Texts sends the fields of one sample, apart from the RPM, through
 * OSC_Value_Text.
 */
#include "tools/monitoring/OSC_Replay.h"

#include <algorithm>
#include <cstdlib>

namespace monitoring {

OSC_Replay_View Read_OSC_Replay(const OSC_Replay_File& file_1, const OSC_Replay_File& file_2, int active_slot,
                                int capacity)
{
    OSC_Replay_View view;
    // A negative capacity counts as 0, so at least one point is asked for. Widening before the + 1
    // keeps the largest int from overflowing.
    const int64_t points = int64_t(std::max(capacity, 0)) + 1;
    const OSC_Replay_File* files[2] = {&file_1, &file_2};
    std::vector<OSC_Sample> read[2];
    bool any = false;
    for (int k = 0; k < 2; ++k) {
        const OSC_Replay_File& f = *files[k];
        if (!f.Loaded)
            continue;
        any = true;
        // Slots count from 1, k from 0. The active file is asked for one sample more, because its
        // first one is moved to the edits.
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
    // With 101 samples from one file and 40 from the other, both sets end with 40. An unloaded
    // slot is skipped, or its size of 0 would empty the other set.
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

QString OSC_Value_Text(int32_t value, int decimals, const QLocale& locale)
{
    // Integer rounding: no binary fraction creeps into the digits shown.
    int64_t magnitude = std::llabs(int64_t(value));
    // For 12345 the loop reaches 100, and (12345 + 50) / 100 * 100 gives 12300, which is "123.00"
    // with two decimals.
    int64_t digits_power = 1;  // 10^(digits - 3) once the value has more than three digits
    for (int64_t m = magnitude; m >= 1000; m /= 10)
        digits_power *= 10;
    if (digits_power > 1)
        magnitude = (magnitude + digits_power / 2) / digits_power * digits_power;
    int64_t scale = 1;
    for (int i = 0; i < decimals; ++i)
        scale *= 10;
    QString text = QString::number(magnitude / scale);
    // The padding keeps zeros after the separator: 105 with two decimals is 1 and "05".
    if (decimals > 0)
        text += locale.decimalPoint() + QString::number(magnitude % scale).rightJustified(decimals, QLatin1Char('0'));
    if (value < 0 && magnitude != 0)
        text.prepend(locale.negativeSign());
    return text;
}

std::array<QString, 8> OSC_Edit_Texts(const OSC_Sample& s, const QLocale& locale)
{
    return {QString::number(s.RPM),
            OSC_Value_Text(s.Gas_Time, 2, locale),
            OSC_Value_Text(s.Petrol_Time, 2, locale),
            OSC_Value_Text(s.Temp_Vap, 1, locale),
            OSC_Value_Text(s.Temp_Gas, 1, locale),
            OSC_Value_Text(s.Press_Diff, 2, locale),
            OSC_Value_Text(s.Press_Coll, 2, locale),
            OSC_Value_Text(s.Lambda, 2, locale)};
}

std::string OSC_Edit_Name(const std::string& file_name)
{
    // A name of four characters or fewer gives an empty text.
    return file_name.size() > 4 ? file_name.substr(0, file_name.size() - 4) : std::string();
}

} // namespace monitoring
