#pragma once
// Event sounds: the table of 23 events (wave file, threshold or time, latch), the rules that raise
// and re-arm them, the queue that plays one event per 10 s while the link is up, and the lambda
// mixture tracker. Everything runs on the user-interface thread.
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace monitoring {

inline constexpr int Sound_Event_Count = 23;
inline constexpr int Sound_Slot_ms = 10000;

struct Sound_Event_Entry {
    std::string Path;  // empty: the event is off
    int32_t Param = 0;
    uint8_t Latch = 0;
};

struct Sound_Event_Info {
    const char* Caption_Key;
    const char* Caption;
    const char* Default_File;  // empty: no sound by default
};
extern const std::array<Sound_Event_Info, Sound_Event_Count> Sound_Event_Infos;

// The engine's state, kept in the tools layer's state so that a renewed program starts silent.
struct Sound_State {
    std::array<Sound_Event_Entry, Sound_Event_Count> Table;
    bool Lambda_Rich = false;
    std::vector<uint8_t> Queue;
    // What an event number outside the table reads and writes.
    int32_t Outside_Param = 0;
    // The first 10 s of a link (the main window's Timer_Sound_Access): events queue without sounding.
    bool Access_Held = false;
    // Made on first use.
    std::unique_ptr<QTimer> Timer_Sound;
    std::unique_ptr<QTimer> Timer_Sound_Lambda;
};

std::array<Sound_Event_Entry, Sound_Event_Count>& Sound_Event_Table();

// The main window holds the sounds back while its Timer_Sound_Access runs.
void Hold_Sound_Access(bool held);

// Start_Folder + "/Sound".
std::string Sound_Folder();

// All latches cleared, default files and parameters, Sound_ON on. The pressure thresholds of 8 and
// 9 need the gas kind: they are set only once the configuration exists.
void Sound_Defaults();
// Thresholds of 8 and 9 still 0 (defaults run before the configuration existed) take the gas
// kind's defaults; does nothing before the configuration exists.
void Fill_Zero_Pressure_Thresholds();
// Events 14 and 15 share one time of 1..100 s.
int32_t Limit_Lambda_Time(int32_t seconds);

// The sound keys of the open settings file: Sound_ON, then per event Sound_n (the file) and
// Sound_AP_n (the parameter). Load only after the file was read; save deletes the keys of events
// without a file.
void Load_Sound_Settings();
void Save_Sound_Settings();
// The file box's no-sound choice: "(" + the text of "Label_NoSound" + ")".
std::string No_Sound_Text();

// Raises event n with the current live values; callers check Sound_ON first.
void Sound_Event(int n);
void Queue_Sound(int n);
void Show_Sound_Queue();
// A blank and the number of each queued event, in order; empty for an empty queue.
std::string Sound_Queue_Text();
// The file event n plays: Windows paths and the language sub-folder resolved.
std::string Sound_File_To_Play(int n);
void Play_Sound_File(int n);

// Timer_Sound: each queued sound gets a 10 s slot; the handler moves to the next one.
void Start_Timer_Sound();
bool Timer_Sound_Running();
void Timer_Sound_Handler();

// The end of the main window's 10 s hold-back after the link came up: with Sound_ON, the head of
// the queue plays in its slot.
void Sound_Access_Ends();

// Lambda mixture: per live reply, and the timer that sounds a lasting rich or lean mixture.
void Track_Lambda_Mixture();
bool Lambda_Rich_Flag();
void Start_Timer_Sound_Lambda();
bool Timer_Sound_Lambda_Running();
int Timer_Sound_Lambda_Interval();
void Timer_Sound_Lambda_Handler();

// The checks of every live reply while Sound_ON: events 8 to 11, then the lambda tracker.
void Live_Sound_Checks();

// The sound window's parameter editor for event n: shown only for events 8..11, 14 and 15.
struct Sound_Param_Editor {
    bool Shown = false;
    const char* Label_Key = "";
    const char* Unit_Key = "";
    int32_t Min = 0;
    int32_t Max = 0;
    int32_t Step = 1;
    int Divisor = 1;   // the edit shows the value divided by this
    int Decimals = 0;  // with this many decimals
};
// The ranges of 8 to 10 start at the configuration's switch-over limits.
Sound_Param_Editor Sound_Param_Editor_Of(int n);
// The parameter as the editor's edit shows it ("0.70", "40.00", "10").
std::string Sound_Param_Text(int n, int32_t value);
// The editor's new position; events 14 and 15 share one time.
void Set_Sound_Param(int n, int32_t value);

// The sound window's file box. Entries after the no-sound choice: the wave files of the Sound
// folder by name, then the full path of each event file whose name is not among them.
std::vector<std::string> Sound_Box_Entries();
// What the box shows for a path: the bare name when the file lies in the Sound folder, else the
// path as stored.
std::string Sound_Box_Text_Of(const std::string& path);
// The file a box text names: a text with a folder as it is (a Windows path: that name in the Sound
// folder), a bare name in the Sound folder; empty when that file does not exist.
std::string Resolve_Sound_Box_Text(const std::string& text);
// What the Play button plays for a box text: a full path as it is, a bare name from the language
// sub-folder of the Sound folder when it exists and the language is not English.
std::string Sound_Box_File_To_Play(const std::string& text);

// Empty queue, stopped timers, cleared table and flag; tests start from here.
void Reset_Sounds();

} // namespace monitoring
