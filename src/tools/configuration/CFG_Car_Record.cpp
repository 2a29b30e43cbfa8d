/*
 * Keeps the car and client record of the page in step with the model: edits go into the
 * Configuration_Class fields, and the control states are set from them. The car number doubles as
 * the name of the car file, so code that changes one also sets the other, then refreshes the
 * flags, the enabled fields and the file label through Car_Number_Shown. A search walks a list of
 * file names held in the page state, loads the first file that matches and colours the labels of
 * the fields that did. Code that replaces the whole record clears or loads it first, shows it next
 * and handles the number last.
 */
#include "tools/configuration/CFG_Car_Record.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Show.h"
#include "model/Car_Config_File.h"
#include "model/Car_File_Search.h"
#include "model/Configuration_State.h"
#include "link/Link_State.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <algorithm>
#include <array>

namespace configuration {

namespace {

constexpr size_t Car_Number_Length = 8;
constexpr int Key_Enter = 13;
constexpr int Key_Up = 38;
constexpr int Key_Down = 40;

// A reference into the page state, so what the handlers write here lasts from one call to the
// next.
Car_Record_State& Rec() { return page_state().Car_Record; }

// The record's edits with their fields and labels, in the order of Match_Car_Search and of the
// labels Mark_Car_Matches colours (the date of the last save is display only).
struct Record_Field {
    // A name starting with "Label_" marks a field that is shown but not typed: it is built as a
    // label and Car_Field_Change skips it. Enabling and match colouring treat it like the rest.
    const char* Edit;
    const char* Label;
    // A pointer to member, so one loop over the table reaches each string as Cfg().*f.Field.
    std::string Configuration_Class::*Field;
};
constexpr Record_Field Fields[] = {
    {"Edit_Car_Model", "Label_Car_Model", &Configuration_Class::Car_Model},
    {"Edit_Car_Engine", "Label_Car_Engine", &Configuration_Class::Car_Engine},
    {"Edit_Car_Jet", "Label_Car_Jet", &Configuration_Class::Car_Jet},
    {"Label_Date_Save_set", "Label_Date_Save", &Configuration_Class::Date_Save},
    {"Edit_Date_Mounting_set", "Label_Date_Mounting", &Configuration_Class::Date_Mounting},
    {"Edit_User_Name", "Label_User_Name", &Configuration_Class::User_Name},
    {"Edit_User_Phone", "Label_User_Phone", &Configuration_Class::User_Phone},
    {"Edit_User_Address", "Label_User_Address", &Configuration_Class::User_Address},
    {"Edit_User_eMail", "Label_User_eMail", &Configuration_Class::User_eMail},
};

// The two focus chains of the record's edits.
constexpr const char* Car_Chain[] = {"Edit_Car_Num", "Edit_Car_Model", "Edit_Car_Engine", "Edit_Car_Jet",
                                     "Edit_Date_Mounting_set"};
// The chains are not joined: Enter on Edit_Date_Mounting_set does not lead to Edit_User_Name.
constexpr const char* User_Chain[] = {"Edit_User_Name", "Edit_User_Phone", "Edit_User_Address", "Edit_User_eMail"};


// The record emptied and no file chosen, as when a search finds nothing.
void Show_Empty_Record()
{
    // The model and the file name are emptied before the record is shown, and Car_Number_Shown
    // comes after that because it reads the number from the edit.
    Clear_Car_Record();
    shell::Settings().CFG_File_Name.clear();
    Show_Car_Record();
    Car_Number_Shown();
    Controls_Changed();
}

void Set_Label_File_State(const std::string& number)
{
    std::string key;
    bool visible = false;
    uint32_t color = Car_Label_Color;
    Car_File_State_Text(number, key, visible, color);
    Control_State& label = Ctl("Label_Car_File");
    label.Visible = visible;
    label.Text = key.empty() ? std::string() : shell::Translate_Once(key);
    // Reset_Car_Match_Colors does not touch this entry, so the file label keeps its colour while a
    // search recolours the others.
    Rec().Label_Colors["Label_Car_File"] = color;
}

} // namespace

void Build_Car_Record_Controls()
{
    auto add = [](const std::string& name, Control_Kind kind) {
        // A fresh state replaces whatever the control held, so Visible and Enabled can only be set
        // after the control's add.
        Control_State c;
        c.Kind = kind;
        Ctl(name) = c;
    };
    add("Edit_Car_Num", Control_Kind::Edit);
    add("Label_Car_Num", Control_Kind::Label);
    add("Label_Car_File", Control_Kind::Label);
    Ctl("Label_Car_File").Visible = false;
    for (const Record_Field& f : Fields) {
        add(f.Edit, std::string_view(f.Edit).starts_with("Label_") ? Control_Kind::Label : Control_Kind::Edit);
        add(f.Label, Control_Kind::Label);
    }
    add("Memo_Car_Comments", Control_Kind::Edit);
    // No number yet: the record's fields wait for one.
    Enable_Car_Fields(false);
    for (const char* b : {"Button_CFG_User_Find", "Button_CFG_User_Find_Again", "Button_CFG_User_New",
                          "Button_CFG_User_View", "Button_CFG_Clear_Comments", "Button_CFG_User_Password"})
        add(b, Control_Kind::Button);
    add("Edit_CFG_User_Find", Control_Kind::Edit);
    // The search edit and Again belong to a search that is switched on.
    Ctl("Edit_CFG_User_Find").Visible = false;
    // Button_CFG_User_FindClick enables this button when the search goes on and disables it when
    // it goes off.
    Ctl("Button_CFG_User_Find_Again").Enabled = false;
    // The device password needs the controller.
    Ctl("Button_CFG_User_Password").Enabled = false;
}

// ---- Fields ----

bool Edit_Car_NumChange(const std::string& typed)
{
    State& s = state();
    std::string text = typed;
    // The whole typed text is checked, before the cut to 8 characters, and a refusal returns
    // before any flag, control or file name has changed.
    if (!text.empty() && !Is_Safe_CFG_File_Name(text + ".cfg"))
        return false;
    s.Car_File_Named_Flag = s.Car_Number_Changed_Flag = text.empty() ? 0 : 1;
    // "AB1234567" is cut to "AB123456", and the file name made below is then "AB123456.cfg".
    if (text.size() > Car_Number_Length)
        text.resize(Car_Number_Length);
    Ctl("Edit_Car_Num").Text = text;
    // No number is no file chosen, rather than a file named ".cfg".
    shell::Settings().CFG_File_Name = text.empty() ? std::string() : text + ".cfg";
    Enable_Car_Fields(s.Car_File_Named_Flag != 0);
    Set_Label_File_State(text);
    return true;
}

// Unlike a typed change this neither checks nor cuts the number and leaves CFG_File_Name alone, so
// the caller must have set the file name already.
void Car_Number_Shown()
{
    State& s = state();
    const std::string& number = Ctl("Edit_Car_Num").Text;
    s.Car_File_Named_Flag = s.Car_Number_Changed_Flag = number.empty() ? 0 : 1;
    Enable_Car_Fields(s.Car_File_Named_Flag != 0);
    Set_Label_File_State(number);
}

void Show_Car_Number_State()
{
    const std::string& number = Ctl("Edit_Car_Num").Text;
    Enable_Car_Fields(!number.empty());
    Set_Label_File_State(number);
}

void Car_Field_Change(std::string_view edit, const std::string& text)
{
    for (const Record_Field& f : Fields)
        if (edit == f.Edit && !std::string_view(f.Edit).starts_with("Label_")) {
            // The model and the control are written together. An edit with no entry in the table,
            // such as Edit_Car_Num, changes nothing here.
            Cfg().*f.Field = text;
            Ctl(edit).Text = text;
            return;
        }
}

bool Car_Text_Left(std::string_view edit, const std::string& shown)
{
    if (shown.find('{') == std::string::npos)
        return false;
    for (const Record_Field& f : Fields)
        if (edit == f.Edit) {
            std::string& text = Cfg().*f.Field;
            // The text shown only decides whether there is work to do; the replacement is made in
            // the model's text and copied to the control. "Ann {2}" becomes "Ann (2}", as only the
            // opening brace is changed.
            std::replace(text.begin(), text.end(), '{', '(');
            Ctl(edit).Text = text;
        }
    shell::Show_Message(shell::Kind_Text, shell::Translate_Once("Error_CFG_Brace"));
    return true;
}

void Memo_Car_CommentsChange(const std::string& text)
{
    std::string crlf;
    crlf.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        const char ch = text[i];
        if (ch == '\r' || ch == '\n') {
            crlf += "\r\n";
            // The LF of a CR LF pair is skipped, so the pair counts as one line break. "a", CR,
            // "b", CR LF, "c" gives two breaks, both stored as CR LF.
            if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            crlf += ch;
        }
    }
    Cfg().Car_Comments = Encode_Car_Comments(crlf);
    // The memo's text is made from the stored comments, not from the text passed in, so the
    // control shows what the model holds.
    Ctl("Memo_Car_Comments").Text = Car_Comments_For_Memo(Cfg().Car_Comments);
}

std::string Car_Comments_For_Memo(const std::string& comments)
{
    const std::string decoded = Decode_Car_Comments(comments);
    std::string out;
    out.reserve(decoded.size());
    for (size_t i = 0; i < decoded.size(); ++i) {
        const char ch = decoded[i];
        // CR LF and a lone CR both become one LF; a lone LF is copied by the other branch.
        if (ch == '\r') {
            out += '\n';
            if (i + 1 < decoded.size() && decoded[i + 1] == '\n')
                ++i;
        } else {
            out += ch;
        }
    }
    return out;
}

void Enable_Car_Fields(bool on)
{
    for (const Record_Field& f : Fields) {
        Ctl(f.Edit).Enabled = on;
        Ctl(f.Label).Enabled = on;
    }
    Ctl("Memo_Car_Comments").Enabled = on;
}

bool Is_Car_Edit(std::string_view name)
{
    // Uses the focus chains themselves, so an edit added to a chain is recognised here too.
    for (const char* n : Car_Chain)
        if (name == n)
            return true;
    for (const char* n : User_Chain)
        if (name == n)
            return true;
    return name == "Edit_CFG_User_Find" || name == "Memo_Car_Comments";
}

std::string Car_Edit_Next_Focus(std::string_view edit, int key)
{
    // Returns an empty string both for an edit outside the chain and for a key that does not move.
    // Down on Edit_Car_Jet, index 3 of 5, gives index 4; Enter at index 4 gives nothing.
    auto step = [&](const auto& chain) -> std::string {
        const size_t n = std::size(chain);
        for (size_t i = 0; i < n; ++i) {
            if (edit != chain[i])
                continue;
            // The first edit of a chain only goes forward, the last only back.
            if ((key == Key_Enter || key == Key_Down) && i + 1 < n)
                return chain[i + 1];
            if (key == Key_Up && i > 0)
                return chain[i - 1];
            return {};
        }
        return {};
    };
    std::string next = step(Car_Chain);
    // Trying the second chain after any empty result does no harm, because no edit stands in both.
    return next.empty() ? step(User_Chain) : next;
}

void Button_CFG_User_NewClick()
{
    Clear_Car_Record();
    shell::Settings().CFG_File_Name.clear();
    Show_Car_Record();
    Car_Number_Shown();
    Controls_Changed();
}

void Button_CFG_Clear_CommentsClick()
{
    Cfg().Car_Comments.clear();
    Ctl("Memo_Car_Comments").Text.clear();
    Controls_Changed();
}

// ---- The controller's car number ----

void Car_Number_From_Reply()
{
    const comm::State& l = comm::view();
    Car_Number_From_Bytes(l.Receive_Buf + 2, Car_Number_Length);
}

void Car_Number_From_Bytes(const uint8_t* bytes, size_t count)
{
    Configuration_Class& c = Cfg();
    shell::Settings_Class& settings = shell::Settings();
    // Cleared before the bytes are read, so a reply without a usable number leaves no old base
    // name behind.
    c.Car_File_Base.clear();
    std::string number;
    for (size_t i = 0; i < count && i < Car_Number_Length; ++i) {
        // The first 00h or FFh ends the number: 41h 42h 31h 00h gives "AB1", and the bytes after
        // it are ignored.
        if (bytes[i] == 0x00 || bytes[i] == 0xFF)
            break;
        number += static_cast<char>(bytes[i]);
    }
    // A number that would leave the configuration folder, or that no system could open, is no
    // number, like an empty one.
    if (number.empty() || !Is_Safe_CFG_File_Name(number + ".cfg")) {
        // No car: the number shown and the named flag agree with the file name.
        settings.CFG_File_Name.clear();
        // Only the number and the file name are emptied on this path; the other fields of the
        // record keep their text.
        Ctl("Edit_Car_Num").Text.clear();
        Car_Number_Shown();
        Controls_Changed();
        return;
    }
    c.Car_File_Base = number;
    settings.CFG_File_Name = number + ".cfg";
    Load_Car_Record_File(settings.CFG_File_Name);
    Show_Car_Record();
    Car_Number_Shown();
    Controls_Changed();
}

// ---- Client search ----

void Close_Car_Search()
{
    // The search text and the saved file name are kept: Find_First_Car_File calls this before it
    // walks with that text, and switching the search off still needs the saved name afterwards.
    Car_Record_State& r = Rec();
    r.Car_Search_Open = 0;
    r.Search_Files.clear();
    r.Search_Index = 0;
}

void Button_CFG_User_FindClick(bool down)
{
    Car_Record_State& r = Rec();
    Ctl("Button_CFG_User_Find").Checked = down;
    if (down) {
        Control_State& edit = Ctl("Edit_CFG_User_Find");
        edit.Visible = true;
        edit.Text.clear();
        r.Search_Text.clear();
        Ctl("Button_CFG_User_Find_Again").Enabled = true;
        Ctl("Button_CFG_User_New").Enabled = false;
        // Taken before any match can overwrite CFG_File_Name, so the earlier car can be brought
        // back.
        r.Search_Saved_File_Name = shell::Settings().CFG_File_Name;
        Controls_Changed();
        return;
    }
    Ctl("Edit_CFG_User_Find").Visible = false;
    Ctl("Button_CFG_User_Find_Again").Enabled = false;
    Ctl("Button_CFG_User_New").Enabled = true;
    Close_Car_Search();
    // An empty number means no car is on show, as after a search without a match, so the car from
    // before the search is loaded again. A car that was found stays.
    if (Ctl("Edit_Car_Num").Text.empty()) {
        shell::Settings().CFG_File_Name = r.Search_Saved_File_Name;
        Load_Car_Record_File(r.Search_Saved_File_Name);
        Show_Car_Record();
        Car_Number_Shown();
    }
    Ctl("Edit_CFG_User_Find").Text.clear();
    r.Search_Text.clear();
    Reset_Car_Match_Colors(Car_Label_Color);
    Controls_Changed();
}

void Edit_CFG_User_FindChange(const std::string& text)
{
    Car_Record_State& r = Rec();
    Ctl("Edit_CFG_User_Find").Text = text;
    r.Search_Text = text;
    // The text is kept even while the search is off, but files are walked only while the button is
    // down.
    if (!Ctl("Button_CFG_User_Find").Checked)
        return;
    if (text.empty()) {
        Close_Car_Search();
        Reset_Car_Match_Colors(Car_Label_Color);
        Show_Empty_Record();
        return;
    }
    // Each change of the text starts again at the first file, not at the present match.
    Find_First_Car_File();
}

void Button_CFG_User_Find_AgainClick()
{
    // An empty text matches no file, so walking with it would end by emptying the record on show.
    if (!Rec().Search_Text.empty())
        Find_Next_Car_File();
}

bool Find_First_Car_File()
{
    Car_Record_State& r = Rec();
    Close_Car_Search();
    r.Search_Files = List_Car_Files(CFG_Folder());
    // An empty folder changes nothing.
    if (r.Search_Files.empty())
        return false;
    // The index in the page state is the loop variable because Find_Car_File_Match reads it.
    // Returning on a match leaves it there for Find_Next_Car_File.
    for (r.Search_Index = 0; r.Search_Index < r.Search_Files.size(); ++r.Search_Index)
        if (Find_Car_File_Match()) {
            r.Car_Search_Open = 1;
            return true;
        }
    Close_Car_Search();
    Reset_Car_Match_Colors(Car_Label_Color);
    Show_Empty_Record();
    return false;
}

bool Find_Next_Car_File()
{
    Car_Record_State& r = Rec();
    if (!r.Car_Search_Open)
        return Find_First_Car_File();
    // Steps past the present match first. With five files and a match at index 3, index 4 is
    // tried, then a new list from index 0, which can end at the same file again.
    for (++r.Search_Index; r.Search_Index < r.Search_Files.size(); ++r.Search_Index)
        if (Find_Car_File_Match())
            return true;
    // The files ran out: start again from the first, so the search wraps around.
    return Find_First_Car_File();
}

bool Find_Car_File_Match()
{
    Car_Record_State& r = Rec();
    if (r.Search_Index >= r.Search_Files.size() || r.Search_Text.empty())
        return false;
    // Refers into Search_Files, so the list must not be changed or closed before the name is
    // copied to CFG_File_Name below.
    const std::string& name = r.Search_Files[r.Search_Index];
    const std::string path = CFG_Folder() + "/" + name;
    // Only the compared keys are read; the file is loaded whole only when it matches.
    Car_Key_Values<Car_Search_Keys.size()> keys;
    if (!Read_Car_Keys(path, Car_Search_Keys, keys))
        return false;
    // A file also matches when its name without the extension equals the search text exactly,
    // including case.
    if (!Match_Car_Search(keys.Values, r.Search_Text) && shell::Strip_Extension(name) != r.Search_Text)
        return false;
    if (r.Before_Full_Load)
        r.Before_Full_Load(path);
    shell::Param_File_Class& f = shell::Param_File();
    // Gone or unreadable since its keys were read: no match.
    if (!f.Load(path))
        return false;
    // The old record is cleared only once the new file has loaded, so a failed load leaves the
    // record on show as it was.
    Clear_Car_Record();
    Load_Car_Keys();
    // The parameter file object is shared, so it is released as soon as the keys have been taken
    // from it.
    f.Release();
    shell::Settings().CFG_File_Name = name;
    Show_Car_Record();
    Car_Number_Shown();
    // Comes after the record and number are in place, because the colouring compares the search
    // text with both.
    Mark_Car_Matches(Car_Match_Color);
    Controls_Changed();
    return true;
}

void Reset_Car_Match_Colors(uint32_t color)
{
    Car_Record_State& r = Rec();
    // The number's label goes back to its own colour whatever colour is passed for the others.
    r.Label_Colors["Label_Car_Num"] = Car_Number_Color;
    for (const Record_Field& f : Fields)
        r.Label_Colors[f.Label] = color;
}

void Mark_Car_Matches(uint32_t color)
{
    Car_Record_State& r = Rec();
    // Colours of the previous match are removed first, so an empty search text leaves no label
    // marked.
    Reset_Car_Match_Colors(Car_Label_Color);
    const std::string s = shell::Upper_Ascii(r.Search_Text);
    if (s.empty())
        return;
    if (Ctl("Edit_Car_Num").Text == s)
        r.Label_Colors["Label_Car_Num"] = color;
    for (const Record_Field& f : Fields) {
        const std::string& value = Cfg().*f.Field;
        // Compares the start of the value without regard to ASCII case: "fo" marks a field holding
        // "Ford". A value shorter than the search text is never marked.
        if (value.size() >= s.size() && shell::Upper_Ascii(value.substr(0, s.size())) == s)
            r.Label_Colors[f.Label] = color;
    }
}

uint32_t Car_Label_Color_Of(std::string_view label)
{
    const auto& colors = Rec().Label_Colors;
    // A look-up by find adds no entry for a label without a colour, as indexing would.
    auto it = colors.find(label);
    if (it != colors.end())
        return it->second;
    // With no colour stored, the number's label is red and any other label black.
    return label == "Label_Car_Num" ? Car_Number_Color : Car_Label_Color;
}

} // namespace configuration
