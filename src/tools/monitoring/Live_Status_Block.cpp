/*
 * Compares one reply's status bits with those kept from earlier replies and lists, in order, what
 * the window side has to do; separately, it looks up display texts. Status_Block holds no state:
 * the caller hands the returned Kept_Flags back with the next reply, otherwise the same changes
 * would be reported again. Live_Text works from one static cache that ties the parsed language
 * file and the texts found so far to a single language, and starts afresh when the language
 * setting changes or Forget_Live_Texts is called.
 */
#include "tools/monitoring/Live_Status_Block.h"

#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "platform/File_System.h"

#include <map>

namespace monitoring {

namespace {

constexpr uint8_t Bit_Engine = 0x80;
constexpr uint8_t Bit_Pressure = 0x40;
constexpr uint8_t Bit_Not_Saved = 0x20;
constexpr uint8_t Bit_Saved = 0x10;
constexpr uint8_t Bit_MAZDA = 0x08;
constexpr uint8_t Bit_Blow_Off = 0x04;
// Used in Kept_Flags alone: the mode arrives in Byte_16, and Status_Block clears the two low bits
// of Status_B before keeping it, which leaves this one free.
constexpr uint8_t Bit_LANOS_Kept = 0x02;
constexpr uint8_t Bit_LANOS_Byte_16 = 0x04;

} // namespace

const char* Status_Text_Key(Status_Text t)
{
    switch (t) {
    case Status_Text::Engine_On: return "Error_Engine_on";
    case Status_Text::Engine_Off: return "Error_Engine_off";
    case Status_Text::Low_Pressure: return "Error_Low_pressure";
    case Status_Text::Normal_Pressure: return "Error_Normal_pressure";
    case Status_Text::Not_Save_Data: return "Error_Not_Save_Data";
    case Status_Text::Save_Data: return "Error_Save_Data";
    case Status_Text::Mode_MAZDA: return "Error_Mode_MAZDA";
    case Status_Text::Blow_Off: return "Error_Blow_Off";
    case Status_Text::Mode_LANOS: return "Error_Mode_LANOS";
    }
    return "";
}

Status_Block_Result Status_Block(const Status_Block_Input& in)
{
    Status_Block_Result r;
    // Copied before the early return, so a reply that is not evaluated leaves the comparison state
    // as it was.
    r.Kept_Flags = in.Kept_Flags;
    if (!in.Link_Up && !in.Sim_Checked)
        return r;
    r.Ran = true;
    const uint8_t b = in.Status_B;
    const uint8_t f = in.Kept_Flags;
    auto act = [&r](Status_Op op, int arg = 0) { r.Actions.push_back({op, arg}); };
    auto text = [&act](Status_Op op, Status_Text t) { act(op, int(t)); };
    auto sound = [&](int n) {
        if (in.Sound_ON)
            act(Status_Op::Sound_Event, n);
    };
    // With the default kept flags 0xC0, a first reply of 0xC0 shows no change in engine or
    // pressure, while 0x40 lists Engine_Off at once.
    auto changed = [&](uint8_t bit) { return (b & bit) != (f & bit); };
    // A listed message for a bit: added when the bit comes, with its sound; removed when it goes.
    auto listed = [&](bool now, Status_Text t, int event) {
        if (now) {
            text(Status_Op::Add_Message, t);
            sound(event);
        } else
            text(Status_Op::Remove_Message, t);
    };
    const bool engine = (b & Bit_Engine) != 0;
    const bool pressure = (b & Bit_Pressure) != 0;
    r.Engine_Turning_Flag = engine ? 1 : 0;

    if (b & 0xF0)
        act(Status_Op::Show_Input_Button);

    if (changed(Bit_Engine)) {
        if (engine) {
            text(Status_Op::Remove_Message, Status_Text::Engine_Off);
            text(Status_Op::Show_Message, Status_Text::Engine_On);
            if (in.Link_Up)
                act(Status_Op::ACB_Start_Enabled, 1);
            // The buttons need engine and pressure together, so whichever bit comes second enables
            // them, here or in the pressure step; when both come in one reply and that step runs,
            // the action is listed twice with the same argument.
            if (pressure && !in.Mono_Inject)
                act(Status_Op::Gas_Fors_Buttons, 1);
        } else {
            text(Status_Op::Add_Message, Status_Text::Engine_Off);
            act(Status_Op::Gas_Fors_Buttons, 0);
            act(Status_Op::ACB_Start_Enabled, 0);
            // An auto-calibration cannot go on with the engine stopped.
            if (in.ACB_Start_Down)
                act(Status_Op::ACB_Stop);
        }
    }

    // The SL controller has no pressure sensor.
    if (!in.SL_Model) {
        if (pressure && !(f & Bit_Pressure)) {
            text(Status_Op::Remove_Message, Status_Text::Low_Pressure);
            text(Status_Op::Show_Message, Status_Text::Normal_Pressure);
            if (engine && !in.Mono_Inject)
                act(Status_Op::Gas_Fors_Buttons, 1);
        }
        // At every reply with low pressure; the list holds the text once.
        if (!pressure) {
            text(Status_Op::Add_Message, Status_Text::Low_Pressure);
            act(Status_Op::Gas_Fors_Buttons, 0);
        }
    }

    // While an auto-calibration runs the run itself asks for idling speed.
    if (!in.ACB_Start_Down && changed(Bit_Not_Saved))
        listed((b & Bit_Not_Saved) != 0, Status_Text::Not_Save_Data, 6);

    // Acts on the bit's arrival alone. Kept 0xC0 and a reply of 0xD0 give the message, sound 7 if
    // sounds are on, and Save_Reported; a second 0xD0 gives none of them.
    if (changed(Bit_Saved) && (b & Bit_Saved)) {
        text(Status_Op::Show_Message, Status_Text::Save_Data);
        sound(7);
        act(Status_Op::Save_Reported);
    }

    if (changed(Bit_MAZDA))
        listed((b & Bit_MAZDA) != 0, Status_Text::Mode_MAZDA, 12);

    if (in.Has_Blow_Off && changed(Bit_Blow_Off))
        listed((b & Bit_Blow_Off) != 0, Status_Text::Blow_Off, 22);

    const bool lanos = (in.Byte_16 & Bit_LANOS_Byte_16) != 0;
    // The mode sits at different bits in the two bytes, so both sides are reduced to bool before
    // comparing.
    if (in.Has_LANOS_Inject && lanos != ((f & Bit_LANOS_Kept) != 0))
        listed(lanos, Status_Text::Mode_LANOS, 12);

    // For example, Status_B 0xC3 with the LANOS mode on is kept as 0xC2.
    r.Kept_Flags = uint8_t(b & 0xFC);
    if (in.Has_LANOS_Inject && lanos)
        r.Kept_Flags |= Bit_LANOS_Kept;
    return r;
}

namespace {

// The language file read once per language; Translate's own lists are left alone, so a caller's
// open load is not disturbed.
struct Text_Cache {
    bool Filled = false;
    std::string Language;
    shell::Language_Lists Lists;
    // Map nodes stay in place as keys are added, so a reference given out by Live_Text survives
    // later lookups in the same language.
    std::map<std::string, std::string, std::less<>> Texts;
};

Text_Cache& Cache()
{
    static Text_Cache cache;
    return cache;
}

std::string Upper_Ascii(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return s;
}

} // namespace

const std::string& Live_Text(const char* key)
{
    Text_Cache& c = Cache();
    const std::string& language = shell::Settings().Language;
    if (!c.Filled || c.Language != language) {
        c = Text_Cache{};
        // Set whether or not the file can be read: a failed read is not tried again at every
        // reply, and the texts come from English_Text meanwhile.
        c.Filled = true;
        c.Language = language;
        std::string bytes;
        const std::string path = language == "English" ? std::string() : shell::Language_File_Path(language);
        if (!path.empty() && platform::Read_File(path, bytes))
            shell::Parse_Language_File(bytes, c.Lists);
    }
    auto it = c.Texts.find(key);
    if (it == c.Texts.end()) {
        const std::string* text = c.Lists.Find(Upper_Ascii(key));
        it = c.Texts.emplace(key, text ? *text : shell::English_Text(key)).first;
    }
    return it->second;
}

void Forget_Live_Texts()
{
    Cache() = Text_Cache{};
}

} // namespace monitoring
