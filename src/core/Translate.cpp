/*
 * Finds display texts by key, either in the lists read from the current language's file or in the
 * built-in English tables. Parsing walks the file's lines and fills paired key and text lists,
 * which stay in the shared translation state between a load and its release; lookups in between
 * use them and fall back to English. One-off lookups scan the file's bytes instead and leave those
 * lists alone. The language setting steers all of this, so a scope object can force English for a
 * while simply by changing it. Found texts remain 8-bit until they are decoded with the state's
 * character set.
 */
#include "core/Translate.h"
#include "core/Core_Layer_State.h"
#include "core/Param_File.h"

#include "platform/Code_Page.h"
#include "platform/File_System.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "texts/Text_Table.h"
#include "texts/Window_Texts.h"

#include <algorithm>
#include <filesystem>
#include <optional>

namespace shell {

namespace {

Translation_State& Storage() { return core_layer().Translation; }

bool Is_English() { return Settings().Language == "English"; }

// The cast matters where char is signed: a byte such as 0xC0 would be negative there, count as
// blank, and be trimmed off texts in non-Latin code pages.
bool Is_Blank_Or_Control(char c) { return static_cast<unsigned char>(c) <= 32; }

texts::Text_Table General_Table() { return texts::English_Text; }
texts::Text_Table Tool_Tip_Table() { return texts::English_Text_2; }

bool Read_Language_File(Language_Lists& lists)
{
    // Cleared before anything can fail, so a missing or unreadable file leaves empty lists and
    // lookups fall through to English instead of finding a previous language's texts.
    lists.Clear();
    const std::string path = Language_File_Path(Settings().Language);
    if (path.empty())
        return false;
    std::string bytes;
    if (!platform::Read_File(path, bytes))
        return false;
    Parse_Language_File(bytes, lists);
    return true;
}

std::string Lookup(const Language_Lists& lists, const std::string& key)
{
    if (Is_English())
        return English_Text(key);
    // Only a key absent from the lists falls back to English; a key present with an empty text
    // returns that empty text. The lists hold upper-cased keys, while the English tables are asked
    // with the key as given.
    if (const std::string* text = lists.Find(Upper_Ascii(key)))
        return *text;
    return English_Text(key);
}

} // namespace

void Language_Lists::Add(std::string key, std::string text)
{
    // Must run before the push_back calls: the current size is the index the new entry is about to
    // get, and the key is moved from on the next line. try_emplace leaves an existing key's index
    // alone, so with duplicates the first entry wins.
    First_Index.try_emplace(key, Language_Keys.size());
    Language_Keys.push_back(std::move(key));
    Language_Texts.push_back(std::move(text));
}

void Language_Lists::Clear()
{
    Language_Keys.clear();
    Language_Texts.clear();
    First_Index.clear();
}

const std::string* Language_Lists::Find(const std::string& upper_key) const
{
    // The returned pointer refers into Language_Texts, so it holds only until the next Add or
    // Clear.
    auto it = First_Index.find(upper_key);
    return it == First_Index.end() ? nullptr : &Language_Texts[it->second];
}

Translation_State& translation_state() { return Storage(); }

void reset_translation_state() { Storage() = Translation_State{}; }

namespace {

// Walks the entry lines of a language file; visit(key, text) returns false to stop.
template <class Visit>
void For_Each_Language_Line(const std::string& bytes, Visit visit)
{
    size_t pos = 0;
    bool first_line = true;
    while (pos < bytes.size()) {
        // A line ends at CR, LF or CR LF.
        size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = bytes.size();
        std::string_view line(bytes.data() + pos, end - pos);
        pos = end + 1;
        // CR LF counts as one line end. Without this step the LF would form an empty line of its
        // own, and for a file starting with a blank line that would use up the first-line skip
        // below.
        if (end < bytes.size() && bytes[end] == '\r' && pos < bytes.size() && bytes[pos] == '\n')
            ++pos;
        if (first_line) {
            first_line = false;
            continue;
        }
        size_t start = 0;
        while (start < line.size() && Is_Blank_Or_Control(line[start]))
            ++start;
        line.remove_prefix(start);
        if (line.empty() || line.front() == '{')
            continue;
        // For "Key_A  Some text " the key is "Key_A" and the text "Some text". A line without
        // blank or TAB is all key: cut is npos, substr takes the whole line and the text stays
        // empty.
        size_t cut = line.find_first_of(" \t");
        std::string_view key = line.substr(0, cut);
        std::string_view text;
        if (cut != std::string_view::npos) {
            text = line.substr(cut);
            while (!text.empty() && Is_Blank_Or_Control(text.front()))
                text.remove_prefix(1);
            while (!text.empty() && Is_Blank_Or_Control(text.back()))
                text.remove_suffix(1);
        }
        if (!visit(key, text))
            return;
    }
}

// Folds only the first argument, so the second must already be upper-cased. Comparing in place
// spares building an upper-cased string for each line scanned.
bool Equal_Upper_Ascii(std::string_view a, std::string_view upper)
{
    if (a.size() != upper.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != upper[i])
            return false;
    }
    return true;
}

// The text of the first line with the key, read straight from the file's bytes.
std::optional<std::string> Find_In_Language_File(const std::string& bytes, const std::string& upper_key)
{
    std::optional<std::string> found;
    For_Each_Language_Line(bytes, [&](std::string_view key, std::string_view text) {
        if (!Equal_Upper_Ascii(key, upper_key))
            return true;
        // Copied, because the view points into the file's bytes; returning false then ends the
        // walk, so the first of several equal keys is taken, as in Language_Lists::Find.
        found.emplace(text);
        return false;
    });
    return found;
}

} // namespace

void Parse_Language_File(const std::string& bytes, Language_Lists& lists)
{
    For_Each_Language_Line(bytes, [&](std::string_view key, std::string_view text) {
        lists.Add(Upper_Ascii(std::string(key)), std::string(text));
        return true;
    });
}

std::string Language_File_Path(const std::string& language)
{
    // A language names a file in the language folder, never a path elsewhere.
    if (language.empty() || language.find_first_of("/\\") != std::string::npos || language == "." ||
        language == "..")
        return {};
    const std::string folder = state().Language_Folder;
    if (folder.empty())
        return {};
    return platform::Find_File_No_Case(folder, language + ".lng");
}

bool Load_Language_File()
{
    Translation_State& s = Storage();
    // Set before the read and regardless of its outcome: the flag marks an open load, not that a
    // file was found. The return value tells the latter.
    s.Lists_Loaded = true;
    return Read_Language_File(s.Lists);
}

void Release_Language_File()
{
    Translation_State& s = Storage();
    s.Lists.Clear();
    s.Lists_Loaded = false;
}

std::string Translate(const std::string& key) { return Lookup(Storage().Lists, key); }

std::string Translate_Once(const std::string& key)
{
    if (Is_English())
        return English_Text(key);
    // Read on every call, as a single text needs; the lists of an open load stay as they are.
    const std::string path = Language_File_Path(Settings().Language);
    std::string bytes;
    if (!path.empty() && platform::Read_File(path, bytes))
        if (std::optional<std::string> text = Find_In_Language_File(bytes, Upper_Ascii(key)))
            return *text;
    return English_Text(key);
}

std::string Translate_Menu(const std::string& key)
{
    if (Settings().English_Menu)
        return English_Text(key);
    return Translate(key);
}

std::string Translate_For_File(const std::string& key)
{
    // Lives until after the return value is built, so Translate_Once sees "English" when
    // English_Menu is on and the user's language otherwise.
    Scoped_English english;
    return Translate_Once(key);
}

std::string English_Text(const std::string& key)
{
    // The general tables first, then the windows' own, in the order they are asked.
    for (texts::Text_Table table : {General_Table(), Tool_Tip_Table()})
        if (const texts::Text_Pair* pair = texts::Find_Text(table, key))
            return std::string(pair->Text);
    for (texts::Table_Source source : texts::Window_Text_Tables())
        if (const texts::Text_Pair* pair = texts::Find_Text(source(), key))
            return std::string(pair->Text);
    return {};
}

std::string Form_Caption_English(const std::string& key)
{
    if (!Settings().English_Menu)
        return {};
    Scoped_English english;
    return Translate_Once(key);
}

void Begin_Translation()
{
    // Begin and End each test the language for themselves, so it has to be the same at both calls
    // for the load and release to pair up.
    if (!Is_English())
        Load_Language_File();
}

void End_Translation()
{
    if (!Is_English())
        Release_Language_File();
}

Language_Name_List Scan_Languages()
{
    Language_Name_List names;
    names[0] = "English";
    const std::string folder = state().Language_Folder;
    std::vector<std::string> found;
    std::error_code ec;
    if (!folder.empty()) {
        // The error_code overloads keep a missing or unreadable folder from throwing; the loop
        // just ends and the names found so far are kept.
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code type_ec;
            if (it->is_directory(type_ec))
                continue;
            std::string name = it->path().filename().string();
            // The length test comes first because size() - 4 would wrap around for shorter names
            // and make substr throw.
            if (name.size() < 4 || Upper_Ascii(name.substr(name.size() - 4)) != ".LNG")
                continue;
            // The name before its first dot: "Rus.old.lng" lists "Rus".
            found.push_back(name.substr(0, name.find('.')));
        }
    }
    // Directory iteration has no specified order. The sort compares bytes, so upper-case ASCII
    // letters come before lower-case ones.
    std::sort(found.begin(), found.end());
    // Slot 0 is taken by "English", so with 20 slots at most 19 files are listed; further names
    // are dropped and unused slots stay empty.
    for (size_t i = 0; i < found.size() && i + 1 < names.size(); ++i)
        names[i + 1] = found[i];
    return names;
}

void Apply_Language()
{
    Shell_Events& events = shell_events();
    if (!Is_English()) {
        Q_EMIT events.English_Menu_Offered(true);
        Load_Language_File();
        // Emitted while the lists are loaded, so directly connected receivers can call Translate.
        // By the time Language_Applied follows, the lists are released and Translate would give
        // English texts.
        Q_EMIT events.Language_Loaded();
        Release_Language_File();
    } else {
        Q_EMIT events.English_Menu_Offered(false);
        Q_EMIT events.Language_Loaded();
    }
    Q_EMIT events.Language_Applied();
}

void Apply_English_Menu()
{
    // Declared first so that it outlives both signals below. With English_Menu on, Translate then
    // answers from the built-in tables whatever the load brings; with it off, the load reads the
    // user's language.
    Scoped_English english;
    Load_Language_File();
    static constexpr const char* Tab_Keys[8] = {
        "TabSheet_General", "TabSheet_Configuration", "TabSheet_Calibration", "TabSheet_Oscilloscope",
        "TabSheet_AutoCalibration", "TabSheet_Errors", "TabSheet_Settings", "TabSheet_About",
    };
    English_Menu_Captions captions;
    // The tab number is the index plus one: index 0 gives "F1 " and the General text, index 7 "F8
    // " and the About text. Tab_Keys must keep the order of Page_Tabs.
    for (size_t i = 0; i < captions.Page_Tabs.size(); ++i)
        captions.Page_Tabs[i] = "F" + std::to_string(i + 1) + " " + Translate(Tab_Keys[i]);
    captions.ACB_AutoCalibr = Translate("TabSheet_ACB_AutoCalibration");
    captions.ACB_Adjustment = Translate("TabSheet_ACB_Adjustment");
    captions.Form_DTB = Translate("Form_DTB");
    Q_EMIT shell_events().English_Menu_Loaded(captions);
    Release_Language_File();
    // The oscilloscope's scale words and the script list still see the forced language.
    Q_EMIT shell_events().English_Menu_Applied();
}

Scoped_English::Scoped_English(bool only_with_English_Menu)
{
    Settings_Class& st = Settings();
    // Saved even when nothing is forced, since the destructor restores unconditionally. In nested
    // scopes the inner one saves what the outer one set, so they must end in reverse order, as
    // local objects do.
    saved_ = st.Language;
    outer_saved_ = Storage().Saved_Language;
    Storage().Saved_Language = saved_;
    if (!only_with_English_Menu || st.English_Menu)
        st.Language = "English";
}

Scoped_English::~Scoped_English()
{
    // Overwrites whatever Language holds by now, so a language chosen while the scope lives is
    // lost.
    Settings().Language = saved_;
    Storage().Saved_Language = outer_saved_;
}

// Relies on an open load when the language is not English; without one the lists are empty and the
// English text comes back.
QString Ui_Text(const std::string& key) { return Decode_Text(Translate(key)); }

QString Ui_Text_Or(const std::string& key, const char* fallback)
{
    const QString t = Ui_Text(key);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

QString Decode_Text(const std::string& bytes)
{
    // A text asked for at every car file shown (the program box's caption) is converted once.
    thread_local Kept_Text last;
    return last.Decoded(bytes);
}

const QString& Kept_Text::Decoded(const std::string& bytes)
{
    const int charset = Storage().Language_Charset;
    // The character set is compared too, because the same bytes decode to other characters under
    // another one.
    if (!Set_ || Charset_ != charset || Of_ != bytes) {
        // Every code page the texts may be in keeps ASCII as it is: the converter is only needed
        // for the other bytes.
        const bool ascii =
            std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        Text_ = ascii ? QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()))
                      : platform::To_Unicode(bytes, charset);
        Of_ = bytes;
        Charset_ = charset;
        Set_ = true;
    }
    // A reference to the member: a later call with other bytes changes the text the caller sees,
    // so copy it to keep it.
    return Text_;
}

std::string Encode_Text(const QString& text) { return platform::From_Unicode(text, Storage().Language_Charset); }

char32_t Foreign_Character(const QString& text) { return platform::First_Unencodable(text, Storage().Language_Charset); }

} // namespace shell
