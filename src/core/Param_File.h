#pragma once
// The program's one key/value text format: settings file, car files and remembered passwords.
//
// A file is loaded whole, its lines kept as places in its bytes, queried and changed there, then
// written back or released. The free functions below act on the program's one loaded
// file, as every caller expects; tests may build their own Param_File_Class.
#include "core/Name_Index.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// One entry line taken apart. Returns false for a line that is skipped (empty, "{" or "[", or
// without a key: "=value").
bool Parse_Param_Line(const std::string& line, std::string& key, std::string& value, std::string& remark);

// The key column: padded with blanks to 29 characters, or a longer key whole and one blank.
std::string Pad_Key(const std::string& key);

// 32-bit conversion with the file's rules: optional blanks and sign, decimal or "$", "x", "0x" hex.
bool Param_Str_To_Int(const std::string& text, int32_t& result);

std::string Upper_Ascii(std::string text);
// Keys compare without regard to ASCII case, as the files come from Windows installations.
bool Equal_No_Case(std::string_view a, std::string_view b);

// A key asked of every file read: upper-cased, as a load keeps its keys, and hashed once.
struct Known_Key {
    Known_Key() = default;
    explicit Known_Key(std::string_view key);
    std::string Text;  // as given, for messages
    std::string Upper;
    uint32_t Hash = 0;
};

class Param_File_Class {
public:
    bool Loaded = false;
    // The last load's file ends inside a line (its last byte is no line end): it was cut short.
    bool Ends_Inside_Line = false;

    int32_t Param_Index = -1;
    std::string Param_Value;
    std::string Param_Remark;
    int32_t Param_Int = 0;
    uint8_t Param_Bool = 0;
    std::string Split_Folder;
    std::string Split_File_Name;

    // Why the last load or save failed (empty when it did not).
    std::string Last_Error;

    // The entry lines in file order: a load's keys upper-cased, a key set later as its caller
    // spelled it. The views hold until the next change of the lines.
    size_t Line_Count() const { return Lines.size(); }
    std::string_view Key(size_t line) const { return View(Lines[line].Key); }
    std::string_view Value(size_t line) const { return View(Lines[line].Value); }
    std::string_view Remark(size_t line) const { return View(Lines[line].Remark); }
    // The same, copied whole.
    std::vector<std::string> Keys() const;
    std::vector<std::string> Values() const;
    std::vector<std::string> Remarks() const;

    bool Load(const std::string& path);
    bool Load_Prefix(const std::string& path, int n);
    // Takes the lines of a file's bytes already read, as Load takes them from the file.
    void Load_Text(const std::string& bytes);
    bool Open(const std::string& path);
    bool Find(std::string_view key);
    // The same with the key's hash (Key_Rule::Hash) known: a caller that asks for the same keys of
    // every file it reads hashes them once.
    bool Find(std::string_view key, uint32_t hash);
    bool Find_Value(const std::string& text);
    // Read_Int and Read_Bool set Param_Value, not Param_Remark: a car file's keys are read by the
    // hundred, and only a Find is asked for its remark.
    bool Read_Int(std::string_view key);
    bool Read_Int(std::string_view key, uint32_t hash);
    bool Read_Bool(std::string_view key);
    bool Read_Bool(std::string_view key, uint32_t hash);
    bool Find(const Known_Key& key) { return Find(key.Upper, key.Hash); }
    // The same for a known key, reading the value where it lies: Param_Value is left as it was.
    // A car file's numbers and flags are read by the hundred, and none of them as a text.
    bool Read_Int(const Known_Key& key);
    bool Read_Bool(const Known_Key& key);
    // The first line of the key takes the texts, or a new last line when the key has none.
    void Set(const std::string& key, const std::string& value, const std::string& remark);
    // A new last line, whether or not an earlier line holds the key.
    void Add_Line(const std::string& key, const std::string& value, const std::string& remark);
    // Line i's texts replaced, its place kept.
    void Set_Line(size_t line, const std::string& key, const std::string& value, const std::string& remark);
    void Drop_Last_Line();
    // Removes every entry of the key; Param_Index is the first one's place.
    bool Delete(const std::string& key);
    bool Save(const std::string& path);
    void Release();
    bool Write_Key(const std::string& path, const std::string& key, const std::string& value,
                   const std::string& remark);
    bool File_Has_Key(const std::string& path, const std::string& key);
    bool Split_Path(const std::string& path);

    // The text a save would write, without writing it.
    std::string Serialize() const;

    // Keys compare without regard to ASCII case.
    struct Key_Rule {
        static uint32_t Hash(std::string_view key);
        static bool Same(std::string_view a, std::string_view b) { return Equal_No_Case(a, b); }
    };
    using Key_Places = Name_Places<Key_Rule>;

private:
    // A text of the lines: its place and length in Text, or the one blank that stands for a part
    // the line lacks.
    struct Span {
        uint32_t At = 0;
        uint32_t Size = 0;
    };
    static constexpr uint32_t Blank_At = UINT32_MAX;
    struct Line {
        Span Key, Value, Remark;
        uint32_t Hash = 0;
    };

public:
    // A load's lines set aside, the object left released, and put back later as that load left
    // them: a file read once serves readers before and after work that may load other files.
    class Held_Lines {
        friend class Param_File_Class;
        std::string Text;
        std::vector<Line> Lines;
        Key_Places Index;
        bool Ends_Inside_Line = false;
    };
    Held_Lines Hold_Lines();
    void Restore_Lines(Held_Lines held);

private:
    std::string_view View(Span s) const
    {
        return s.At == Blank_At ? std::string_view(" ") : std::string_view(Text.data() + s.At, s.Size);
    }
    // The text kept at the end of Text.
    Span Keep(std::string_view text);
    std::vector<std::string> Column(Span Line::*part) const;
    bool Load_Lines(const std::string& path, int prefix);
    // Takes the lines of the bytes in Spare, which then become Text.
    void Take_Lines(int prefix);
    // Find without the remark: Param_Index and Param_Value.
    bool Find_Line(std::string_view key, uint32_t hash);
    // The line of the key (Param_Index), or nullptr; nothing is copied.
    const Line* Line_Of(std::string_view key, uint32_t hash);
    void Rebuild_Index();
    // A line's key, or nothing past the last line.
    auto Key_Of() const
    {
        return [this](size_t line) {
            return line < Lines.size() ? std::optional<std::string_view>(View(Lines[line].Key)) : std::nullopt;
        };
    }
    void Clear_Lists();

    // The file's bytes, each line's key upper-cased in place, and after them the texts set since.
    std::string Text;
    std::vector<Line> Lines;
    // The bytes of the next load are read here, beside the lines they replace only once read; the
    // two take turns, so that a folder of car files read one by one keeps its room.
    std::string Spare;
    // Key -> its first line, so that a look-up does not walk the file; the keys stay in the lines.
    // A line dropped at the end may leave its place, naming no line or a later line of another key:
    // a look-up passes it, as it passes any other key of the same hash.
    Key_Places Key_Index;
    // Set when a file exists but could not be read: a save must not replace what it never saw.
    bool Open_Failed = false;
};

Param_File_Class& Param_File();

bool Param_Load(const std::string& path);
bool Param_Load_Prefix(const std::string& path, int n);
bool Param_Open(const std::string& path);
bool Param_Find(const std::string& key);
bool Param_Find_Value(const std::string& text);
bool Param_Read_Int(const std::string& key);
bool Param_Read_Bool(const std::string& key);
void Param_Set(const std::string& key, const std::string& value, const std::string& remark);
bool Param_Delete(const std::string& key);
bool Param_Save(const std::string& path);
void Param_Release();
bool Param_Write_Key(const std::string& path, const std::string& key, const std::string& value,
                     const std::string& remark);
bool Param_File_Has_Key(const std::string& path, const std::string& key);

std::string Strip_Extension(const std::string& text);
bool Split_Path(const std::string& path);
std::string Wrap_Hint(const std::string& text, int hint_length);

} // namespace shell
