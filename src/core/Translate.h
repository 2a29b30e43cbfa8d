#pragma once
// Texts by key in the current language, falling back to the built-in English texts.
//
// Texts stay 8-bit bytes as the language file holds them; they are decoded for display by the
// language's character set (Decode_Text). The current language is Settings().Language; the value
// "English" (exactly) means the built-in texts.
#include <QString>
#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace shell {

// The lists of one loaded language file, entry i of one belonging to entry i of the other.
struct Language_Lists {
    std::vector<std::string> Language_Keys;  // upper-cased (a to z)
    std::vector<std::string> Language_Texts;
    // First index of every key, so a lookup finds the first occurrence as a search in order would.
    std::unordered_map<std::string, size_t> First_Index;

    void Add(std::string key, std::string text);
    void Clear();
    // The text of an upper-cased key; nullptr when the file does not hold it.
    const std::string* Find(const std::string& upper_key) const;
};

struct Translation_State {
    Language_Lists Lists;          // the lists of the current load
    bool Lists_Loaded = false;     // between Load_Language_File and Release_Language_File
    std::string Saved_Language;    // Language while a routine forces "English"
    // Character set of the language's texts (0 or 1 Western, 204 Cyrillic, 238 Central European, ...).
    int Language_Charset = 0;
};

Translation_State& translation_state();
void reset_translation_state();

inline constexpr int Language_Slot_Count = 20;
using Language_Name_List = std::array<std::string, Language_Slot_Count>;

// Parses the bytes of a language file into lists: the first line is ignored; every further line
// loses its leading blanks and control characters, is skipped when then empty or starting with "{",
// and otherwise gives an upper-cased key (up to the first blank or TAB) and its trimmed text.
void Parse_Language_File(const std::string& bytes, Language_Lists& lists);

// Path of the language file of a language, or empty when the name cannot name one.
std::string Language_File_Path(const std::string& language);

// Creates the (empty) lists and fills them from Language_Folder/<Language>.lng when it exists.
// True when a file was read.
bool Load_Language_File();
// Releases the lists of the current load.
void Release_Language_File();

// Text of a key with the language lists already loaded; an unknown key gives an empty text.
std::string Translate(const std::string& key);
// Loads the language file, looks the key up and releases the lists again. Does not disturb a load
// that a caller may have open.
std::string Translate_Once(const std::string& key);
// With English_Menu on, the built-in English text; otherwise Translate (a load must be current).
std::string Translate_Menu(const std::string& key);
// With English_Menu on, Translate_Once in English; otherwise Translate_Once.
std::string Translate_For_File(const std::string& key);
// The built-in English text of a key through the whole English table; empty when no table holds it.
std::string English_Text(const std::string& key);
// The English caption that Set_Form_Caption_English gives a window, or empty when English_Menu is
// off (the window then keeps its translated caption).
std::string Form_Caption_English(const std::string& key);

// Load and release around a run of Translate calls, each only when Language is not "English".
void Begin_Translation();
void End_Translation();

// Languages offered: slot 1 "English", then the names of the language files in Language_Folder
// (sorted by name, cut before the first "."), up to the number of slots.
Language_Name_List Scan_Languages();

// Page tabs and captions that follow the English-menu option.
struct English_Menu_Captions {
    std::array<std::string, 8> Page_Tabs;  // "F1 " + General ... "F8 " + About
    std::string ACB_AutoCalibr;            // TabSheet_ACB_AutoCalibr
    std::string ACB_Adjustment;            // TabSheet_ACB_Adjustment
    std::string Form_DTB;                  // the client database window
};

// Re-captions the main window in the current language.
void Apply_Language();
// Re-captions the page tabs and the parts that follow the English-menu option; the language is
// forced to English for the duration when the option is on.
void Apply_English_Menu();

// Forces Language to "English" while it lives (with only_with_English_Menu, only when English_Menu
// is on) and puts the user's choice back when it ends.
class Scoped_English {
public:
    explicit Scoped_English(bool only_with_English_Menu = true);
    ~Scoped_English();
    Scoped_English(const Scoped_English&) = delete;
    Scoped_English& operator=(const Scoped_English&) = delete;

private:
    std::string saved_;
    std::string outer_saved_;
};

// The text of a key decoded for display in the current language's character set.
QString Ui_Text(const std::string& key);
// The same, or the fallback where the language has no text for the key.
QString Ui_Text_Or(const std::string& key, const char* fallback);
// 8-bit text of the current language decoded for display.
QString Decode_Text(const std::string& bytes);
// 8-bit bytes with their text as last decoded, kept while the bytes and the character set stay: for
// texts shown again at every reply or file that seldom change.
class Kept_Text {
public:
    const QString& Decoded(const std::string& bytes);
    // The text last decoded.
    const QString& Text() const { return Text_; }

private:
    bool Set_ = false;
    int Charset_ = 0;
    std::string Of_;
    QString Text_;
};
// Text typed by the user, in the current language's character set.
std::string Encode_Text(const QString& text);
// The first character of a typed text that the current language's character set cannot carry
// (Encode_Text gives "?" for it); 0 when there is none.
char32_t Foreign_Character(const QString& text);

} // namespace shell
