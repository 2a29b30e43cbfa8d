/*
 * Decides when a numbered event sounds and plays the queued sounds one after another in timer
 * slots. Sound_Event tests an event against the live values and its Latch; a hit goes to
 * Queue_Sound, which starts the slot timer if the link is up and sound access is not held.
 * Timer_Sound_Handler then drops the finished entry and starts the next. Live_Sound_Checks drives
 * the threshold events and the lambda tracking, whose own timer raises event 14 or 15. The event
 * number is at once the table index, the queue entry and part of the settings keys.
 */
#include "tools/monitoring/Sound_Events.h"
#include "tools/Tools_Layer_State.h"
#include "tools/Tools_Events.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "core/Shell_State.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/File_System.h"
#include "platform/Wave_Player.h"
#include "tools/monitoring/Monitoring_Services.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace monitoring {

// The position is the event number used by the case labels and by the stored "Sound_<n>" keys, so
// inserting or moving a row would attach saved files to other events. Event 7 has no default file
// and is silent after Sound_Defaults.
const std::array<Sound_Event_Info, Sound_Event_Count> Sound_Event_Infos = {{
    {"Label_Sound_Welcome", "Welcome", "Welcome.wav"},
    {"Label_Sound_Map_Points_Gas_New", "New MAP point \"Petrol/Gas\"", "New_Gas_Point_MAP.wav"},
    {"Label_Sound_Map_Points_Pet_New", "New MAP point \"Petrol/Petrol\"", "New_Petrol_Point_MAP.wav"},
    {"Label_Sound_Map_Points_Gas_Corr", "Correction MAP point \"Petrol/Gas\"", "Corr_Gas_Point_MAP.wav"},
    {"Label_Sound_Map_Points_Pet_Corr", "Correction MAP point \"Petrol/Petrol\"", "Corr_Petrol_Point_MAP.wav"},
    {"Label_Sound_Map_DIC", "DIC is made auto-correction", "DIC_made.wav"},
    {"Label_Sound_NotSave_CFG", "To save configuration set idle run", "NotSave_Data.wav"},
    {"Label_Sound_Save_CFG", "Data is stored", ""},
    {"Label_Sound_PressDiff_Low", "Low differential pressure", "Low_DiffPress.wav"},
    {"Label_Sound_PressDiff_High", "High differential pressure", "High_DiffPress.wav"},
    {"Label_Sound_TempVap_Low", "Low temperature of vaporizer", "Low_TempVap.wav"},
    {"Label_Sound_TempGas_Low", "Low gas temperature", "Low_TempGas.wav"},
    {"Label_Sound_Mazda_Mode", "Go to the double injection (MAZDA effect)", "Double_Injection.wav"},
    {"Label_Sound_Short_Pulse", "Short pulses of petrol (extra injection)", "Short_Petrol_Pulse.wav"},
    {"Label_Sound_Lambda_Rich", "The values of the lambda sensor, a rich mixture", "Rich_Mixture.wav"},
    {"Label_Sound_Lambda_Lean", "The values of the lambda sensor, a lean mixture", "Lean_Mixture.wav"},
    {"Label_Sound_ERR_Leakage_Gas", "Error : Leakage gas", "Error_Leakage_Gas.wav"},
    {"Label_Sound_ERR_Link_Inject", "Error : Always open gas injectors (\"sticking\")", "Error_Link_Injectors.wav"},
    {"Label_Sound_ERR_TempVap", "Error : Faulty temperature sensor of vaporizer", "Error_TempVap_Sensor.wav"},
    {"Label_Sound_ERR_TempGas", "Error : Faulty gas temperature sensor", "Error_TempGas_Sensor.wav"},
    {"Label_Sound_ERR_Press_Vap", "Error : Faulty pressure sensor of vaporizer", "Error_PressVap_Sensor.wav"},
    {"Label_Sound_ERR_Press_Col", "Error : Faulty pressure sensor of manifold", "Error_PressCol_Sensor.wav"},
    {"Label_Sound_Blow_Off_Gas", "Blow off the gas in the Cut-Off at high diff. pressures", "Blow_Off_Gas.wav"},
}};

namespace {

// The re-arm margin of the threshold events.
constexpr double Hysteresis = 1.15;

Sound_State& sound() { return tools::tools_layer().Sound; }

// Makes the timer on the first call without starting it; later calls return the existing one and
// ignore interval and handler. The timer is also the context of its connection, so destroying it
// ends the connection.
QTimer* Make_Timer(std::unique_ptr<QTimer>& slot, int interval, void (*handler)())
{
    if (!slot) {
        slot = std::make_unique<QTimer>();
        slot->setInterval(interval);
        QObject::connect(slot.get(), &QTimer::timeout, slot.get(), handler);
    }
    return slot.get();
}
QTimer* Timer_Sound() { return Make_Timer(sound().Timer_Sound, Sound_Slot_ms, Timer_Sound_Handler); }
QTimer* Timer_Sound_Lambda()
{
    return Make_Timer(sound().Timer_Sound_Lambda, Sound_Slot_ms, Timer_Sound_Lambda_Handler);
}

bool Valid(int n) { return n >= 0 && n < Sound_Event_Count; }

bool Gas_Mode() { return comm::view().Work_State == comm::Work_Gas; }

// A folder without "." or ".." steps and without a trailing separator, for comparing.
std::string Normal_Folder(const std::string& folder)
{
    std::string s = std::filesystem::path(folder).lexically_normal().generic_string();
    // The size test keeps a root folder "/" from being cut to nothing.
    while (s.size() > 1 && s.back() == '/')
        s.pop_back();
    return s;
}

// A path stored on Windows (drive letter or backslashes) names a file of the Sound folder.
bool Windows_Path(const std::string& p)
{
    // The cast matters because isalpha is undefined for negative char values.
    return p.find('\\') != std::string::npos ||
           (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])));
}
std::string File_Name_Of(const std::string& p)
{
    // Both separators count on every platform, since a stored path may come from another one. A
    // text without a separator is returned whole.
    const size_t cut = p.find_last_of("/\\");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

// Blanks and control characters off both ends.
std::string Trim_Text(const std::string& text)
{
    // The comparison is made on unsigned bytes; as signed chars, the bytes of non-ASCII UTF-8
    // letters would be negative and be trimmed as blanks.
    size_t b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
        --e;
    return text.substr(b, e - b);
}

} // namespace

std::array<Sound_Event_Entry, Sound_Event_Count>& Sound_Event_Table() { return sound().Table; }

// While access is held, Queue_Sound still collects events but starts nothing. Sound_Access_Ends
// plays what has gathered; it does not clear this flag itself.
void Hold_Sound_Access(bool held) { sound().Access_Held = held; }

std::string Sound_Folder() { return shell::state().Start_Folder + "/Sound"; }

int32_t Limit_Lambda_Time(int32_t seconds) { return std::clamp<int32_t>(seconds, 1, 100); }

// Fills in thresholds that are still 0 and leaves set ones alone. It waits for a configuration
// because the gas type decides the values: 70 and 200 with LPG_on, otherwise 100 and 300.
void Fill_Zero_Pressure_Thresholds()
{
    const configuration::State& c = configuration::state();
    if (!c.Configuration_Exists)
        return;
    const bool lpg = c.Configuration.LPG_on != 0;
    auto& t = Sound_Event_Table();
    if (t[8].Param == 0)
        t[8].Param = lpg ? 70 : 100;
    if (t[9].Param == 0)
        t[9].Param = lpg ? 200 : 300;
}

// Overwrites paths and thresholds and switches the sound on. Without a configuration the pressure
// thresholds keep their values, and Fill_Zero_Pressure_Thresholds can supply them later if they
// are 0.
void Sound_Defaults()
{
    auto& t = Sound_Event_Table();
    for (auto& e : t)
        e.Latch = 0;
    const configuration::State& c = configuration::state();
    if (c.Configuration_Exists) {
        const bool lpg = c.Configuration.LPG_on != 0;
        t[8].Param = lpg ? 70 : 100;
        t[9].Param = lpg ? 200 : 300;
    }
    // Temperatures are held in tenths: 400 is shown as 40.00 by Sound_Param_Text.
    t[10].Param = 400;
    t[11].Param = 100;
    t[14].Param = 10;
    t[15].Param = 10;
    for (int n = 0; n < Sound_Event_Count; ++n) {
        const std::string file = Sound_Event_Infos[n].Default_File;
        t[n].Path = file.empty() ? std::string() : Sound_Folder() + "/" + file;
    }
    shell::Settings().Sound_ON = 1;
}

std::string No_Sound_Text() { return "(" + shell::Translate_Once("Label_NoSound") + ")"; }

// A missing "Sound_<n>" key makes the event silent, while a missing "Sound_AP_<n>" key leaves its
// threshold as it was. Results are taken out of f straight after the lookup, before the next one
// can replace them.
void Load_Sound_Settings()
{
    shell::Param_File_Class& f = shell::Param_File();
    if (shell::Param_Read_Bool("Sound_ON"))
        shell::Settings().Sound_ON = f.Param_Bool;
    const std::string none = No_Sound_Text();
    auto& t = Sound_Event_Table();
    for (int n = 0; n < Sound_Event_Count; ++n) {
        const std::string number = std::to_string(n);
        std::string path;
        if (shell::Param_Find("Sound_" + number)) {
            path = Trim_Text(f.Param_Value);
            // The "no sound" text stands for an empty path; it is compared in the present
            // language.
            if (path == none)
                path.clear();
        }
        t[n].Path = path;
        if (shell::Param_Read_Int("Sound_AP_" + number)) {
            const int32_t v = f.Param_Int;
            // The lambda time is a timer's seconds: 0 would fire at every idle moment.
            if ((n != 14 && n != 15) || v == Limit_Lambda_Time(v))
                t[n].Param = v;
        }
    }
}

namespace {
// Without a remark text in the language the remark the file has stays, like any key's it does not
// know.
void Set_Sound_Key(const std::string& key, const std::string& value, const std::string& remark)
{
    // Find has to come before Param_Index is used, as the index picks the remark of the key just
    // found.
    shell::Param_File_Class& f = shell::Param_File();
    if (remark.empty() && f.Find(key))
        shell::Param_Set(key, value, std::string(f.Remark(size_t(f.Param_Index))));
    else
        shell::Param_Set(key, value, remark);
}
} // namespace

void Save_Sound_Settings()
{
    const std::string remark = shell::Translate("Sound_Rem");
    shell::Param_Set("Sound_ON", shell::Bool_To_Str(shell::Settings().Sound_ON != 0), shell::Translate("Sound_ON_Rem"));
    const auto& t = Sound_Event_Table();
    for (int n = 0; n < Sound_Event_Count; ++n) {
        const std::string number = std::to_string(n);
        // A silent event loses both keys, so its threshold is not kept in the file either.
        if (t[n].Path.empty()) {
            shell::Param_Delete("Sound_" + number);
            shell::Param_Delete("Sound_AP_" + number);
        } else {
            Set_Sound_Key("Sound_" + number, t[n].Path, remark);
            Set_Sound_Key("Sound_AP_" + number, std::to_string(t[n].Param), remark);
        }
    }
}

// A latched event is only tested for re-arming and then left, so it can sound again at the next
// call at the earliest. The 1.15 margin stops a value that hovers at the threshold from repeating
// the sound: event 8 with Param 100 sounds at 100 or below and re-arms above 115; event 9 with 300
// sounds above 300 and re-arms below about 260.9.
void Sound_Event(int n)
{
    if (!Valid(n))
        return;
    Sound_Event_Entry& e = Sound_Event_Table()[n];
    const comm::Live_Values& v = comm::live_values();
    const double param = e.Param;
    if (e.Latch) {
        switch (n) {
        // Event 12 re-arms without a condition, so in a run of calls it sounds at every second
        // one.
        case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 12: e.Latch = 0; break;
        case 8:
            if (v.Live_Press_Diff > Hysteresis * param && Gas_Mode())
                e.Latch = 0;
            break;
        case 9:
            if (v.Live_Press_Diff < param / Hysteresis && Gas_Mode())
                e.Latch = 0;
            break;
        case 10:
            if (v.Live_Temp_Vap > Hysteresis * param)
                e.Latch = 0;
            break;
        case 11:
            if (v.Live_Temp_Gas > Hysteresis * param)
                e.Latch = 0;
            break;
        default: break;  // 13, 14 and 15 are re-armed by their own checks
        }
        return;
    }
    if (e.Path.empty())
        return;
    // These events have no threshold and are queued without setting the latch here. If the latch
    // of an event from 16 on is set, this function does not clear it, and the event stays quiet
    // until it is cleared elsewhere.
    if ((n >= 1 && n <= 7) || n >= 16) {
        Queue_Sound(n);
        return;
    }
    bool sounds = false;
    switch (n) {
    // Outside gas mode the two pressure events neither sound nor re-arm.
    case 8: sounds = e.Param >= v.Live_Press_Diff && Gas_Mode(); break;
    case 9: sounds = v.Live_Press_Diff > e.Param && Gas_Mode(); break;
    case 10: sounds = v.Live_Temp_Vap < e.Param; break;
    case 11: sounds = v.Live_Temp_Gas < e.Param; break;
    case 12: case 13: case 14: case 15: sounds = true; break;
    default: break;  // the welcome plays at start-up only
    }
    e.Latch = sounds ? 1 : 0;
    if (sounds)
        Queue_Sound(n);
}

void Queue_Sound(int n)
{
    if (!Valid(n))
        return;
    std::vector<uint8_t>& q = Sound_Queue();
    // A number stands in the queue at most once, so an event raised again while it waits or plays
    // adds nothing.
    if (std::find(q.begin(), q.end(), n) == q.end()) {
        q.push_back(static_cast<uint8_t>(n));
        const bool held = sound().Access_Held;
        if (!Timer_Sound_Running() && comm::view().Link_Up_Flag && !held) {
            Start_Timer_Sound();
            // Plays the front and not n, because earlier events may have gathered while the link
            // was down or access was held.
            Play_Sound_File(q.front());
        }
    }
    Show_Sound_Queue();
}

std::string Sound_Queue_Text()
{
    // Each number gets a leading blank: 3 and 8 give " 3 8", an empty queue an empty text.
    std::string text;
    for (uint8_t n : Sound_Queue())
        text += " " + std::to_string(n);
    return text;
}

void Show_Sound_Queue()
{
    Q_EMIT tools::tools_events().Sound_Queue_Changed(Sound_Queue_Text());
}

// Maps an event's stored path to the file for the present language. A file outside the Sound
// folder is returned unchanged; one inside it is looked up by name, in the language's subfolder if
// that exists. Once the subfolder is there, the search does not fall back to the Sound folder.
std::string Sound_File_To_Play(int n)
{
    if (!Valid(n))
        return {};
    std::string p = Sound_Event_Table()[n].Path;
    if (p.empty())
        return {};
    const std::string sound_folder = Sound_Folder();
    // The stored folder is dropped: "D:\Old\Welcome.wav" becomes Welcome.wav in this program's
    // Sound folder.
    if (Windows_Path(p))
        p = sound_folder + "/" + File_Name_Of(p);
    const std::string folder = std::filesystem::path(p).parent_path().generic_string();
    if (Normal_Folder(folder) != Normal_Folder(sound_folder))
        return p;
    const std::string name = File_Name_Of(p);
    const std::string& language = shell::Settings().Language;
    if (language != "English") {
        const std::string language_folder = platform::Find_File_No_Case(sound_folder, language);
        if (platform::Folder_Exists(language_folder))
            return platform::Find_File_No_Case(language_folder, name);
    }
    return platform::Find_File_No_Case(sound_folder, name);
}

void Play_Sound_File(int n)
{
    shell::Log_Step("Play_Sound_File " + std::to_string(n));
    const std::string file = Sound_File_To_Play(n);
    if (!file.empty())
        platform::wave_player().Play(file);
}

void Play_Welcome_Sound()
{
    shell::Log_Step("Play_Welcome_Sound");
    Sound_Event_Entry& e = Sound_Event_Table()[0];
    if (e.Path.empty())
        return;
    // Played directly, since Queue_Sound would start nothing before the link is up.
    Play_Sound_File(0);
    e.Latch = 1;
}

void Start_Timer_Sound()
{
    shell::Log_Step("Timer_Sound");
    Timer_Sound()->start(Sound_Slot_ms);
}

// Looks at the pointer first, so that asking does not create the timer.
bool Timer_Sound_Running() { return sound().Timer_Sound && sound().Timer_Sound->isActive(); }

// Ends one slot. The playing sound stays at the front of the queue for its whole slot and is
// removed here, which is also what lets the same event be queued again.
void Timer_Sound_Handler()
{
    // The timer repeats by itself, so it is stopped first; with an empty queue it then stays
    // stopped, and the next Queue_Sound can play at once.
    if (sound().Timer_Sound)
        sound().Timer_Sound->stop();
    std::vector<uint8_t>& q = Sound_Queue();
    if (!q.empty())
        q.erase(q.begin());
    if (!q.empty()) {
        Play_Sound_File(q.front());
        Start_Timer_Sound();
    }
    Show_Sound_Queue();
}

// Restarts the queue from its front with a full slot, if the sound is on and something has
// gathered.
void Sound_Access_Ends()
{
    const std::vector<uint8_t>& q = Sound_Queue();
    if (shell::Settings().Sound_ON && !q.empty()) {
        Start_Timer_Sound();
        Play_Sound_File(q.front());
    }
}

// Follows the lambda value across a limit chosen by the sensor type's place in the list. A value
// equal to the limit keeps the present side.
void Track_Lambda_Mixture()
{
    const configuration::State& c = configuration::state();
    const int position = configuration::List_Index_Of(c.Configuration.Liambda_Type, c.Lambda_Type_List);
    const int32_t limit = position == 1 ? 40 : position == 2 ? 250 : 120;
    const int32_t lambda = comm::live_values().Live_Lambda;
    bool& rich = sound().Lambda_Rich;
    if ((!rich && lambda > limit) || (rich && lambda < limit)) {
        rich = !rich;
        auto& t = Sound_Event_Table();
        // A crossing re-arms both lambda events and restarts the wait, so the mixture must stay on
        // one side for the set time before it sounds; a Param of 10 gives 10000 ms. Event 14
        // supplies the time for both, as Set_Sound_Param keeps the two equal.
        t[14].Latch = 0;
        t[15].Latch = 0;
        Timer_Sound_Lambda()->start(Limit_Lambda_Time(t[14].Param) * 1000);
    }
}

bool Lambda_Rich_Flag() { return sound().Lambda_Rich; }

// Uses the interval the timer already has: Sound_Slot_ms until a crossing has set another.
void Start_Timer_Sound_Lambda() { Timer_Sound_Lambda()->start(); }

bool Timer_Sound_Lambda_Running()
{
    return sound().Timer_Sound_Lambda && sound().Timer_Sound_Lambda->isActive();
}

int Timer_Sound_Lambda_Interval() { return Timer_Sound_Lambda()->interval(); }

void Timer_Sound_Lambda_Handler()
{
    if (!shell::Settings().Sound_ON || !configuration::state().Configuration.Liambda_Sensor)
        return;
    // The timer goes on firing, but the latch set by the first sound keeps later ticks quiet until
    // Track_Lambda_Mixture clears it.
    Sound_Event(sound().Lambda_Rich ? 14 : 15);
}

void Live_Sound_Checks()
{
    if (!shell::Settings().Sound_ON)
        return;
    // The pass also runs on frames no controller sent (the all-zero frame at start-up, a page
    // change without a link); their zero temperatures would queue false warnings that play once
    // a controller answers.
    if (!comm::view().Link_Up_Flag && !comm::live_pass_settings().Sim_Checked)
        return;
    // The four threshold events; the remaining ones are not raised from this pass.
    for (int n = 8; n <= 11; ++n)
        Sound_Event(n);
    Track_Lambda_Mixture();
}

// Gives the editor's texts, range and scale for the events that have a parameter; other numbers
// get the default entry. The lower bounds of 8, 9 and 10 follow the configuration, times 10 to
// match the unit of Param: a GP_Pressure of 8 gives 80, shown as 0.80.
Sound_Param_Editor Sound_Param_Editor_Of(int n)
{
    const configuration::Configuration_Class& c = configuration::state().Configuration;
    Sound_Param_Editor e;
    switch (n) {
    case 8:
        e = {true, "Label_Sound_PressDiff_Low_Rem", "Dim_Bar_Long", c.GP_Pressure * 10, 200, 1, 100, 2};
        break;
    case 9:
        e = {true, "Label_Sound_PressDiff_High_Rem", "Dim_Bar_Long", c.PG_Pressure * 10, 400, 1, 100, 2};
        break;
    case 10:
        e = {true, "Label_Sound_TempVap_Low_Rem", "Dim_Degree_Short", c.GP_TempVap * 10, 1000, 5, 10, 2};
        break;
    case 11: e = {true, "Label_Sound_TempGas_Low_Rem", "Dim_Degree_Short", -400, 1000, 5, 10, 2}; break;
    case 14:
    case 15: e = {true, "Label_Sound_Lambda_Rem", "Dim_Sec_Long", 1, 100, 1, 1, 0}; break;
    default: break;
    }
    // A switch-over limit above the editor's top leaves a range of one value rather than none.
    e.Max = std::max(e.Max, e.Min);
    return e;
}

std::string Sound_Param_Text(int n, int32_t value)
{
    const Sound_Param_Editor e = Sound_Param_Editor_Of(n);
    if (e.Decimals == 0)
        return std::to_string(value);
    // Whole hundredths or tenths: formatted from the integer, so no rounding creeps in.
    const bool negative = value < 0;
    // Negated in 64 bits, because the smallest int32_t has no positive counterpart. With the sign
    // kept apart, -5 in tenths still shows it: "-0.50".
    const int64_t magnitude = negative ? -int64_t(value) : int64_t(value);
    const int64_t whole = magnitude / e.Divisor;
    int64_t fraction = magnitude % e.Divisor;
    std::string digits = std::to_string(fraction);
    // Zeros go in front up to the divisor's digits and behind up to Decimals: 105 in hundredths
    // gives "1.05", 405 in tenths "40.50".
    const int fraction_digits = e.Divisor == 100 ? 2 : 1;
    digits.insert(0, size_t(std::max(0, fraction_digits - int(digits.size()))), '0');
    digits.append(size_t(std::max(0, e.Decimals - fraction_digits)), '0');
    return (negative ? "-" : "") + std::to_string(whole) + "." + digits;
}

void Set_Sound_Param(int n, int32_t value)
{
    if (!Valid(n))
        return;
    auto& t = Sound_Event_Table();
    // The lambda events share one time, so a change to either is written to both. The value is not
    // limited here; Track_Lambda_Mixture limits it when it starts the timer.
    if (n == 14 || n == 15) {
        t[14].Param = value;
        t[15].Param = value;
    } else {
        t[n].Param = value;
    }
}

namespace {

std::string Lower(std::string s)
{
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool Has_Folder(const std::string& text) { return text.find_first_of("/\\") != std::string::npos; }

} // namespace

std::vector<std::string> Sound_Box_Entries()
{
    std::vector<std::string> names;
    std::error_code ec;
    // With the error_code forms a missing or unreadable folder ends the loop instead of throwing,
    // and the list then holds just the events' own files.
    for (std::filesystem::directory_iterator it(Sound_Folder(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test comes first because substr needs it, and it also skips a file named just
        // ".wav".
        if (name.size() > 4 && Lower(name.substr(name.size() - 4)) == ".wav" && it->is_regular_file(ec))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return Lower(a) < Lower(b); });
    std::vector<std::string> entries = names;
    const auto listed = [&](const std::string& path) {
        const std::string name = Lower(File_Name_Of(path));
        for (const std::string& e : entries)
            if (e == path || Lower(e) == name)
                return true;
        return false;
    };
    // Adds event files the folder scan did not give. listed looks at the growing list, so a path
    // shared by two events is added once.
    for (const Sound_Event_Entry& e : Sound_Event_Table())
        if (!e.Path.empty() && !listed(e.Path))
            entries.push_back(e.Path);
    return entries;
}

// The counterpart of Resolve_Sound_Box_Text: a file in the Sound folder is shown by its bare name,
// others keep their whole path.
std::string Sound_Box_Text_Of(const std::string& path)
{
    if (Windows_Path(path))
        return path;
    const std::string folder = std::filesystem::path(path).parent_path().generic_string();
    if (!folder.empty() && Normal_Folder(folder) == Normal_Folder(Sound_Folder()))
        return File_Name_Of(path);
    return path;
}

// Turns the box's text into a path to store. Bare names and Windows paths are looked up in the
// Sound folder, other paths are taken as written, and a file that does not exist gives an empty
// path, which means silence.
std::string Resolve_Sound_Box_Text(const std::string& text)
{
    if (text.empty())
        return {};
    std::string file;
    if (Windows_Path(text))
        file = platform::Find_File_No_Case(Sound_Folder(), File_Name_Of(text));
    else if (Has_Folder(text))
        file = text;
    else
        file = platform::Find_File_No_Case(Sound_Folder(), text);
    return platform::File_Exists(file) ? file : std::string();
}

// Reads the same three forms as Resolve_Sound_Box_Text, but a bare name follows the language as in
// Sound_File_To_Play, and the result is not checked for existence.
std::string Sound_Box_File_To_Play(const std::string& text)
{
    if (text.empty())
        return {};
    if (Windows_Path(text))
        return platform::Find_File_No_Case(Sound_Folder(), File_Name_Of(text));
    if (Has_Folder(text))
        return text;
    const std::string& language = shell::Settings().Language;
    if (language != "English") {
        const std::string language_folder = platform::Find_File_No_Case(Sound_Folder(), language);
        if (platform::Folder_Exists(language_folder))
            return platform::Find_File_No_Case(language_folder, text);
    }
    return platform::Find_File_No_Case(Sound_Folder(), text);
}

void Reset_Sounds()
{
    Sound_State& s = sound();
    if (s.Timer_Sound)
        s.Timer_Sound->stop();
    if (s.Timer_Sound_Lambda) {
        s.Timer_Sound_Lambda->stop();
        // Track_Lambda_Mixture changes the interval when it starts the timer, so the first value
        // has to be put back.
        s.Timer_Sound_Lambda->setInterval(Sound_Slot_ms);
    }
    s.Table = {};
    s.Lambda_Rich = false;
    Sound_Queue().clear();
}

int32_t& Sound_Event_Param(int event)
{
    if (!Valid(event)) {
        // An invalid number gets a spare variable, set to 0 at each such call, so the caller can
        // read or write through the reference without reaching the table.
        int32_t& outside = sound().Outside_Param;
        outside = 0;
        return outside;
    }
    return Sound_Event_Table()[event].Param;
}

} // namespace monitoring
