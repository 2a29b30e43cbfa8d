#pragma once
// Replay of one or two recordings into the oscilloscope's two trace sets, and the value edits'
// texts.
#include "model/OSC_File.h"

#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace monitoring {

// A file slot as the replay reads it.
struct OSC_Replay_File {
    bool Loaded = false;      // slot 1: the first set is in use; slot 2: file 2 is loaded
    std::string Path;
    int64_t Position = 0;     // the track bar's position
};

struct OSC_Replay_View {
    // The sample the value edits show: the active file's at its position; none when that slot
    // holds no file or the file has no sample there.
    std::optional<OSC_Sample> Shown;
    // The samples drawn, point 0 first; both loaded sets hold the same count (the traces end where
    // the shorter file ends), a set without a file holds none.
    std::vector<OSC_Sample> Set_1, Set_2;
    int Points() const { return int(std::max(Set_1.size(), Set_2.size())); }
};

// Reads the loaded files at their positions. The active file's traces start one sample after its
// position (the sample at the position fills the edits), the other's at its position; at most
// capacity + 1 points.
OSC_Replay_View Read_OSC_Replay(const OSC_Replay_File& file_1, const OSC_Replay_File& file_2, int active_slot,
                                int capacity);

// The eight value edits' texts for a sample, in the traces' order (RPM, gas, petrol, vaporizer,
// gas temperature, differential, collector, lambda): RPM as a whole number, the times, pressures
// and lambda / 100 with two decimals, temperatures / 10 with one, each rounded to three
// significant digits first, with the locale's decimal separator.
std::array<QString, 8> OSC_Edit_Texts(const OSC_Sample& sample, const QLocale& locale = QLocale::system());

// A value in units of 10^-decimals, rounded to three significant digits (halves away from zero),
// written with that many decimals.
QString OSC_Value_Text(int32_t value, int decimals, const QLocale& locale = QLocale::system());

// "name.osc" -> "name": the name without its last four characters, as the name edits show it.
std::string OSC_Edit_Name(const std::string& file_name);

} // namespace monitoring
