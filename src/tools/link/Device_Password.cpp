/*
 * Keeps a controller's password and owner record, turns them into blocks and back, and drives the
 * password window. A block that was read ends in Decode_Password_Block, which fills psw_state()
 * and either grants access or opens the window, where PSW_Check compares what is typed. PSW_Set
 * and PSW_Clear change the same state first and raise a request last, because
 * Write_Device_Password builds its block from that state. The window is told of changes through
 * the tools events.
 */
#include "tools/link/Device_Password.h"
#include "tools/Tools_Layer_State.h"
#include "platform/Win_Color.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/Tools_Events.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_Class.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "core/Clock.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"

#include <QDateTime>

#include <algorithm>
#include <cstdio>

namespace comm {

namespace {

constexpr uint8_t Cmd_Write = '8';
constexpr uint8_t Cmd_Read = '9';
constexpr uint8_t Free_Byte = 0xFF;
constexpr size_t Info_Width = 45;
using platform::cl::Red;

int Len(std::string_view s) { return int(s.size()); }

// The number of slashes before a field tells which field it is, so these counts must agree with
// Join_Owner_Record, Split_Owner_Record and Free_Room.
int Separator_Length(Owner_Field f)
{
    switch (f) {
    case Owner_Field::Name: return 1;
    case Owner_Field::Phone: return 2;
    case Owner_Field::Comment: return 3;
    }
    return 1;
}

std::string Pad_Right(std::string s, size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

std::string Pad_Left(const std::string& s, int width)
{
    return width > Len(s) ? std::string(size_t(width - Len(s)), ' ') + s : s;
}

// An odd remainder goes to the right: 10 characters in 45 get 17 blanks before and 18 after. A
// text wider than the line is returned as it is, neither cut nor padded.
std::string Centred(const std::string& s)
{
    const size_t left = s.size() < Info_Width ? (Info_Width - s.size()) / 2 : 0;
    return Pad_Right(std::string(left, ' ') + s, Info_Width);
}

std::string Passwords_Path()
{
    const std::string& folder = shell::state().Start_Folder;
    // Without a start folder the bare name is used, which is relative to the working directory.
    return folder.empty() ? std::string(Passwords_File_Name) : folder + "/" + Passwords_File_Name;
}

void Changed() { Q_EMIT tools::tools_events().Password_Fields_Changed(); }

std::string Caption_Of(Owner_Field f)
{
    switch (f) {
    case Owner_Field::Name: return PSW_Text("Label_PSW_Name");
    case Owner_Field::Phone: return PSW_Text("Label_PSW_Phone");
    case Owner_Field::Comment: return PSW_Text("Label_PSW_Comm");
    }
    return {};
}

// Ends where a number can follow: the focus and typing routines append the count of free
// characters to it for Counter_Text.
void Set_Prompt(const std::string& caption)
{
    psw_state().PSW_Prompt = caption + ".\n\r" + PSW_Text("Label_PSW_Prompt") + " : ";
}

// The comment is counted trimmed because that is how it goes into the record; blanks around it
// cost no room.
int Room_Now()
{
    const PSW_State& s = psw_state();
    return Free_Room(Len(s.Name), Len(s.Phone), Len(Trim_Text(s.Comment)));
}

void Update_Set_Button()
{
    PSW_State& s = psw_state();
    // Two empty boxes are equal as well, so equality alone would allow setting an empty password.
    s.Set_Enabled = !s.Pass1.empty() && s.Pass1 == s.Pass2;
}

void Set_Request(uint8_t code) { Request_Job(code); }

// "U+044F"
std::string Code_Point_Text(char32_t c)
{
    // Holds "U+", up to 8 hexadecimal digits and the terminating zero.
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

void Queue(const std::vector<uint8_t>& frame, uint8_t request_length, uint8_t reply_length)
{
    // Without an active List_Protocol link nothing is queued, and the caller is not told.
    if (List_Protocol_Class* lp = Active_List_Protocol())
        lp->Queue_Frame(frame, request_length, reply_length);
}

} // namespace

// ---- Block and record ----

Password_Block Build_Password_Block(std::string_view password, std::string_view owner_record)
{
    Password_Block b;
    b.fill(Free_Byte);
    // Each text is cut to its own part of the block, so a long password cannot run into the
    // record, nor the record past the end. An empty password leaves its part all free bytes, which
    // reads back as no password.
    const size_t n = std::min(password.size(), Password_Length);
    std::copy_n(password.begin(), n, b.begin());
    const size_t m = std::min(owner_record.size(), Password_Block_Size - Password_Length);
    std::copy_n(owner_record.begin(), m, b.begin() + Password_Length);
    return b;
}

Block_Texts Read_Password_Block(std::span<const uint8_t> block)
{
    Block_Texts t;
    for (size_t i = 0; i < block.size() && i < Password_Block_Size; ++i) {
        if (block[i] == Free_Byte)
            continue;
        (i < Password_Length ? t.Password : t.Record).push_back(char(block[i]));
    }
    return t;
}

// Writes the date bare and each filled field behind its slashes, such as "dd.MM.yyyy/N//55///C";
// an empty field leaves no slashes. The values must hold no slash of their own, since
// Split_Owner_Record would cut there; PSW_Field_Typed takes them out of what is typed.
std::string Join_Owner_Record(std::string_view date, std::string_view name, std::string_view phone,
                              std::string_view comment)
{
    std::string r(date);
    if (!name.empty())
        r.append("/").append(name);
    if (!phone.empty())
        r.append("//").append(phone);
    if (!comment.empty())
        r.append("///").append(comment);
    return r;
}

Owner_Record Split_Owner_Record(std::string_view record)
{
    Owner_Record r;
    r.Date = std::string(record.substr(0, std::min(record.size(), Owner_Date_Length)));
    std::string_view rest = record.size() > Owner_Date_Length ? record.substr(Owner_Date_Length) : std::string_view{};
    // Each turn takes a run of slashes and the text up to the next slash, and the run's length
    // names the field: "/N//55" gives "N" with run 1, then "55" with run 2. At least one character
    // goes each turn, so the loop ends on odd input too.
    while (!rest.empty()) {
        size_t run = 0;
        while (run < rest.size() && rest[run] == '/')
            ++run;
        rest.remove_prefix(run);
        // With no further slash find returns npos, and the smaller value then takes the rest of
        // the record.
        const size_t end = std::min(rest.find('/'), rest.size());
        const std::string value(rest.substr(0, end));
        rest.remove_prefix(end);
        switch (run) {
        case 1: r.Name = value; break;
        case 2: r.Phone = value; break;
        case 3:
            // A second comment part is added to the first, while a repeated name or phone replaces
            // the earlier one.
            for (std::string& line : Split_Memo_Lines(value))
                r.Comment_Lines.push_back(std::move(line));
            break;
        default: break;  // no field: a record without separators, or a longer run
        }
    }
    return r;
}

// CR, LF and the pair CR LF each end one line. The last line is added even when empty, so an empty
// text gives one empty line and a text ending in a break gives an empty line after it.
std::vector<std::string> Split_Memo_Lines(std::string_view text)
{
    std::vector<std::string> lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is emptied before it collects
            // the next line.
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line.push_back(c);
        }
    }
    lines.push_back(std::move(line));
    return lines;
}

// Breaks come out as CR LF whatever they were before Split_Memo_Lines, and no break follows the
// last line.
std::string Join_Memo_Lines(const std::vector<std::string>& lines)
{
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += "\r\n";
        out += lines[i];
    }
    return out;
}

std::string Trim_Text(std::string_view text)
{
    size_t b = 0, e = text.size();
    // Everything up to code 32 counts as blank, tabs and line breaks included. Without the
    // unsigned cast, letters from 128 up could be negative where char is signed and would be
    // trimmed as well.
    while (b < e && uint8_t(text[b]) <= 32)
        ++b;
    while (e > b && uint8_t(text[e - 1]) <= 32)
        --e;
    return std::string(text.substr(b, e - b));
}

std::string Without_Separators(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != '/')
            out.push_back(c);
    return out;
}

// A field costs its text plus its slashes, and nothing while it is empty: a name of 5 and a phone
// of 7 use 6 + 9 = 15. Lengths beyond the shared room give 0, not a negative number.
int Free_Room(int name_length, int phone_length, int comment_length)
{
    int used = 0;
    if (name_length > 0)
        used += name_length + 1;
    if (phone_length > 0)
        used += phone_length + 2;
    if (comment_length > 0)
        used += comment_length + 3;
    return std::max(0, Owner_Field_Room - used);
}

// A field with text has already paid for its slashes, so all the room left is its own; an empty
// one must pay first. With 20 left, a phone of 5 may grow to 25 but an empty phone gets 18. With 2
// left, an empty comment gets 0 and becomes read-only. Without room, a filled field keeps its
// present length as the limit and can still be edited.
Field_Limit Limit_Field(Owner_Field field, int name_length, int phone_length, int comment_length)
{
    const int room = Free_Room(name_length, phone_length, comment_length);
    const int own = field == Owner_Field::Name ? name_length : field == Owner_Field::Phone ? phone_length : comment_length;
    Field_Limit l;
    if (room == 0) {
        l.Counter = 0;
        l.Limit = own;
    } else if (own > 0) {
        l.Counter = room;
        l.Limit = own + room;
    } else {
        l.Limit = std::max(0, room - Separator_Length(field));
        l.Counter = l.Limit;
    }
    l.Read_Only = l.Limit == 0;
    return l;
}

std::vector<std::string> PSW_Info_Lines(const Info_Captions& captions, const Owner_Record& record)
{
    const int c = std::max({Len(captions.Name), Len(captions.Phone), Len(captions.Date), Len(captions.Comment)});
    const int v = std::max({Len(record.Name), Len(record.Phone), Len(record.Date)});
    // The width in which a caption and its " : " are right-aligned, so that the colons line up and
    // the block stands about the middle. With c = 8 and v = 14 it is 8 + 3 + (42 - 22) / 2 = 21.
    // When captions and values cannot share 45 columns it becomes 46, which makes the width tests
    // below choose the unaligned forms.
    int w = 0;
    if (c != 0)
        w = c + v + 3 > int(Info_Width) ? 46 : c + 3 + (42 - c - v) / 2;
    const auto head = [&](const std::string& caption) { return Pad_Left(caption + " : ", w); };
    const auto line = [&](const std::string& caption, const std::string& value) {
        // The widest value is tested, not this row's, so the three rows are either all aligned or
        // all plain.
        if (w + v > int(Info_Width))
            return caption + " : " + value;
        return Pad_Right(head(caption) + Trim_Text(value), Info_Width);
    };
    std::vector<std::string> out;
    const std::pair<const std::string*, const std::string*> rows[] = {
        {&captions.Name, &record.Name}, {&captions.Phone, &record.Phone}, {&captions.Date, &record.Date}};
    for (const auto& [caption, value] : rows)
        if (!value->empty())
            out.push_back(line(*caption, *value));
    const std::vector<std::string>& memo = record.Comment_Lines;
    // A comment of nothing but blanks and breaks counts as none. An empty list ends here too, so
    // memo[0] exists from this point on.
    if (Trim_Text(Join_Memo_Lines(memo)).empty())
        return out;
    if (memo.size() == 1 && Len(memo[0]) + w < 46) {
        out.push_back(Pad_Right(head(captions.Comment) + Trim_Text(memo[0]), Info_Width));
        return out;
    }
    // The first line shares the caption's row if both fit into 45 columns. Otherwise the caption
    // gets a row of its own with the line centred below it.
    if (Len(memo[0]) + w < 46) {
        out.push_back(Pad_Right(head(captions.Comment) + Trim_Text(memo[0]), Info_Width));
    } else {
        out.push_back(Pad_Right(head(captions.Comment), Info_Width));
        out.push_back(Centred(memo[0]));
    }
    for (size_t i = 1; i < memo.size(); ++i)
        out.push_back(Centred(memo[i]));
    return out;
}

// ---- Remembered passwords ----

bool Password_Key_Allowed(std::string_view password)
{
    if (password.empty() || password.front() == '{' || password.front() == '[')
        return false;
    return std::none_of(password.begin(), password.end(), [](char c) { return uint8_t(c) <= 32 || c == '='; });
}

bool Password_Remembered(const std::string& path, std::string_view password)
{
    if (!Password_Key_Allowed(password))
        return false;
    // A file object of its own leaves the shared shell::Param_File() and its contents alone.
    shell::Param_File_Class file;
    // A file that cannot be loaded gives the same answer as an unknown password, and
    // Decode_Password_Block then asks for the password.
    return file.Load(path) && file.Find(std::string(password));
}

bool Remember_Password(const std::string& path, std::string_view password, const std::string& moment,
                       std::string_view record, std::string* error)
{
    if (!Password_Key_Allowed(password)) {
        if (error)
            *error = "the password cannot be a key of the file";
        return false;
    }
    shell::Param_File_Class file;
    file.Open(path);
    file.Set(std::string(password), moment, shell::Join_Lines(record));
    if (file.Save(path))
        return true;
    if (error)
        *error = file.Last_Error.empty() ? path + ": cannot be written" : file.Last_Error;
    return false;
}

std::string Remember_Moment_Now() { return shell::Now().toString(QStringLiteral("yyyy.MM.dd hh:mm:ss")).toStdString(); }
// Gives exactly 10 characters, the length by which Split_Owner_Record cuts the date off.
std::string Date_Label_Today() { return shell::Now().toString(QStringLiteral("dd.MM.yyyy")).toStdString(); }

// ---- State ----

PSW_State& psw_state() { return tools::tools_layer().Password; }

void reset_psw_state() { psw_state() = PSW_State{}; }

std::string PSW_Text(const std::string& key) { return shell::Translate_Once(key); }

bool Password_Check_Enabled() { return configuration::Ctl("Label_checkPassword").Enabled; }

void Enable_Password_Controls(bool on)
{
    // Access is granted whether the controls are switched on or off; the next decoded block may
    // withdraw it.
    psw_state().PSW_Access_Granted = true;
    Q_EMIT tools::tools_events().Show_Check_Password_Feature(on);
}

// ---- The link's actions ----

void Write_Device_Password()
{
    const PSW_State& s = psw_state();
    // The block takes Pass1 and the joined PSW_Owner_Info, not PSW_Password or the single fields,
    // so PSW_Set has to fill both before it raises the request.
    const Password_Block b = Build_Password_Block(s.Pass1, s.PSW_Owner_Info);
    std::vector<uint8_t> frame(2 + Password_Block_Size);
    frame[0] = Protocol_In_Use();
    frame[1] = Cmd_Write;
    std::copy(b.begin(), b.end(), frame.begin() + 2);
    Queue(frame, uint8_t(Password_Block_Size + 3), 3);
}

void Read_Device_Password()
{
    Queue({Protocol_In_Use(), Cmd_Read, uint8_t(Password_Block_Size), uint8_t(Password_Block_Size)}, 5,
          uint8_t(Password_Block_Size + 3));
}

void Remember_Device_Password()
{
    PSW_State& s = psw_state();
    // With no password there is no key to store under, and PSW_Owner_Info is left as it was.
    if (s.PSW_Password.empty())
        return;
    s.PSW_Owner_Info = Join_Owner_Record(s.Date_Set, s.Name, s.Phone, shell::Join_Lines(Trim_Text(s.Comment)));
    std::string error;
    if (Remember_Password(Passwords_Path(), s.PSW_Password, Remember_Moment_Now(), s.PSW_Owner_Info, &error)) {
        s.Remember_Error.clear();
        return;
    }
    // Only a file that cannot be written is worth a message; a password that cannot be a key still
    // unlocks when typed.
    if (!Password_Key_Allowed(s.PSW_Password))
        return;
    s.Remember_Error = error;
    shell::Show_Message(shell::Kind_Text, std::string(Passwords_File_Name) + ": " + error, Red);
}

void Decode_Device_Password()
{
    const State& st = view();
    // The answer's first two bytes are its head; the block begins at byte 2, as in the frame that
    // Write_Device_Password builds.
    Decode_Password_Block(std::span<const uint8_t>(st.Receive_Buf + 2, Password_Block_Size));
}

// Takes over what the controller holds and settles whether the window must open. A remembered
// password fills both boxes and opens nothing. An unknown one withdraws access and opens the
// window for typing. With no password access stays granted, and the window appears only while
// CheckPassword is set, with its "not show" box visible.
void Decode_Password_Block(std::span<const uint8_t> block)
{
    PSW_State& s = psw_state();
    const Block_Texts t = Read_Password_Block(block);
    s.PSW_Password = t.Password;
    // Emptied first, so the previous controller's owner does not stay when this one has no
    // password; any record in such a block is not looked at.
    s.Name.clear();
    s.Phone.clear();
    s.Comment.clear();
    if (!s.PSW_Password.empty()) {
        const Owner_Record r = Split_Owner_Record(t.Record);
        s.Date_Set = r.Date;
        s.Name = r.Name;
        s.Phone = r.Phone;
        s.Comment = Join_Memo_Lines(r.Comment_Lines);
    }
    s.PSW_Access_Granted = true;
    bool show = false;
    if (!s.PSW_Password.empty()) {
        if (Password_Remembered(Passwords_Path(), s.PSW_Password)) {
            s.Pass1 = s.PSW_Password;
            s.Pass2 = s.PSW_Password;
        } else {
            s.PSW_Access_Granted = false;
            show = true;
        }
    } else if (shell::Settings().CheckPassword) {
        s.Not_Show_Visible = true;
        show = true;
    }
    if (show) {
        // Called only when the decision is final, since it picks the panel by PSW_Access_Granted
        // and PSW_Password, and before the window is shown, so that it opens with the right panel.
        PSW_Form_Show();
        Q_EMIT tools::tools_events().Show_Password_Window();
    }
    // Needed when no window opens as well, because it also passes the access on and renews the
    // owner in the title.
    Show_PSW_Info();
    Changed();
}

// ---- Window routines ----

void Apply_PSW_Access()
{
    Q_EMIT tools::tools_events().Set_Password_Access(psw_state().PSW_Access_Granted);
    Show_Title_With_Owner();
}

std::string Title_With_Owner()
{
    const bool english = shell::Settings().English_Menu != 0;
    const auto text = [english](const std::string& key) {
        return english ? shell::English_Text(key) : shell::Translate_Once(key);
    };
    std::string title = shell::state().Exe_Base_Name + "  " + text("Version") + " " + App_Version_Text + "  " +
                        text("Date") + " " + App_Date_Text;
    const PSW_State& s = psw_state();
    // A name alone is not enough: with the password control disabled, or before the main form has
    // been shown, the title stays without the owner.
    if (Password_Check_Enabled() && shell::state().Form_Shown_Flag && !s.Name.empty())
        title += std::string(15, ' ') + text("Label_PSW_Name") + " - " + s.Name;
    return title;
}

void Show_Title_With_Owner() { Q_EMIT tools::tools_events().Set_Password_Title(Title_With_Owner()); }

void Show_PSW_Info()
{
    PSW_State& s = psw_state();
    const Info_Captions captions{PSW_Text("Label_PSW_Name"), PSW_Text("Label_PSW_Phone"), PSW_Text("Label_PSW_Date"),
                                 PSW_Text("Label_PSW_Comm")};
    Owner_Record r{s.Date_Set, s.Name, s.Phone, {}};
    if (!s.Comment.empty())
        r.Comment_Lines = Split_Memo_Lines(s.Comment);
    s.Info_Lines = PSW_Info_Lines(captions, r);
    // Whoever refreshes the record's lines thereby announces the access and the title too, so
    // callers must have set PSW_Access_Granted before.
    Apply_PSW_Access();
}

// Without a password there is nothing to unlock, so access is granted. The date goes as well;
// PSW_Clear and PSW_Setting put today's in afterwards.
void Clear_PSW_Fields()
{
    PSW_State& s = psw_state();
    s.PSW_Password.clear();
    s.PSW_Access_Granted = true;
    s.Pass1.clear();
    s.Pass2.clear();
    s.Date_Set.clear();
    s.Name.clear();
    s.Phone.clear();
    s.Comment.clear();
    Apply_PSW_Access();
}

void Show_PSW_Panels(PSW_Panel panel)
{
    psw_state().Panel = panel;
    Changed();
}

void Show_PSW_Result(const std::string& text)
{
    // Set before the panel changes, because Show_PSW_Panels signals the window at once. The timer
    // started last leads to PSW_Ok_Timer, which closes the window.
    psw_state().Ok_Text = text;
    Show_PSW_Panels(PSW_Panel::Ok);
    Q_EMIT tools::tools_events().Start_Password_Ok_Timer();
}

PSW_Box_Corner PSW_Confirm_Corner(int left, int top, int width, int height, int text_length)
{
    // Centres a box reckoned as 6 per character plus 60 wide and 115 high. For a window 400 wide
    // and a text of 12, (400 - 72 - 60) / 2 puts it 134 from the left edge. A box larger than the
    // window gets a corner outside it.
    return {left + (width - 6 * text_length - 60) / 2, top + (height - 115) / 2};
}

// A prompt stored here answers in place of the yes/no box; while it is empty, Confirm_PSW_Action
// asks through the shell.
PSW_Confirm_Prompt& PSW_Confirm_Handler()
{
    static PSW_Confirm_Prompt prompt;
    return prompt;
}

bool Confirm_PSW_Action()
{
    static const std::string question = "Are you sure";
    if (const PSW_Confirm_Prompt& prompt = PSW_Confirm_Handler())
        return prompt(question);
    return shell::Ask_Yes_No("Warning", question);
}

void PSW_Form_Show()
{
    PSW_State& s = psw_state();
    Update_Set_Button();
    // With access, an empty password leads to the warning and a known one to the fields for
    // changing it. Without access, earlier input is wiped and only the check panel is offered.
    if (s.PSW_Access_Granted) {
        s.Counter_Text = PSW_Text("Label_PSW_Input");
        s.Panel = s.PSW_Password.empty() ? PSW_Panel::Warning : PSW_Panel::Set;
    } else {
        s.Input.clear();
        s.Input_Warning = false;
        s.Panel = PSW_Panel::Check;
    }
    // What activating the window sets: the captions, the prompt, the record.
    s.Input_Label = PSW_Text("Label_PSW_Input") + " " + PSW_Text("Label_PSW_Recom2");
    s.PSW_Prompt = PSW_Text("Label_PSW_Cnt") + " ";
    Show_PSW_Info();
    Changed();
}

void PSW_Check(const std::string& typed, char32_t foreign)
{
    PSW_State& s = psw_state();
    // A typed character the code page cannot carry fails the check whatever the text says, since
    // its replacement might happen to equal the stored character.
    if (foreign != 0 || typed != s.PSW_Password) {
        s.PSW_Access_Granted = false;
        s.Input.clear();
        s.Input_Warning = true;
        s.Input_Label = PSW_Text("Label_PSW_Incorrect") + " " + PSW_Text("Label_PSW_Recom1");
        Changed();
        return;
    }
    s.PSW_Access_Granted = true;
    // The boxes get the password so that Write_Device_Password, which takes Pass1, sends the same
    // one again when only the owner's fields are changed.
    s.Pass1 = s.PSW_Password;
    s.Pass2 = s.PSW_Password;
    Show_Title_With_Owner();
    if (s.Save_Checked)
        Remember_Device_Password();
    Show_PSW_Result(PSW_Text("Label_PSW_Ok"));
}

void PSW_Set(char32_t foreign)
{
    PSW_State& s = psw_state();
    // A character the code page cannot carry would go out as "?", and any other such character
    // would then match it. It cannot be shown in the 8-bit message either: its code is.
    if (foreign != 0) {
        shell::Show_Message(shell::Kind_Text, PSW_Text("Error_PSW_Character") + " " + Code_Point_Text(foreign), Red);
        return;
    }
    // The block pads with 0xFF and the read skips it: a text holding that byte ("я" in code page
    // 1251) would come back without it, and a password never match again. Refused before the
    // question, so nothing is sent.
    for (const std::string* text : {&s.Pass1, &s.Name, &s.Phone, &s.Comment}) {
        if (text->find(char(Free_Byte)) != std::string::npos) {
            shell::Show_Message(shell::Kind_Text,
                                PSW_Text("Error_PSW_Character") + " \"" + std::string(1, char(Free_Byte)) + "\"", Red);
            return;
        }
    }
    // The last way out: up to here nothing has changed, and a refusal leaves the state as it was.
    if (!Confirm_PSW_Action())
        return;
    s.PSW_Access_Granted = true;
    Apply_PSW_Access();
    // PSW_Check compares with this field, so the new password counts in the program at once,
    // without waiting for the controller's answer.
    s.PSW_Password = s.Pass1;
    // The record is read back by position: its first 10 characters are the date. A controller that
    // held no record leaves the label empty, and the name would be read as the date.
    if (s.Date_Set.size() != Owner_Date_Length)
        s.Date_Set = Date_Label_Today();
    s.PSW_Owner_Info = Join_Owner_Record(s.Date_Set, s.Name, s.Phone, Trim_Text(s.Comment));
    shell::Settings().CheckPassword = 1;
    Q_EMIT tools::tools_events().Check_Password_Box(true);
    Show_PSW_Result(PSW_Text("Label_PSW_Set"));
    Show_Title_With_Owner();
    // Raised last, when Pass1 and PSW_Owner_Info hold what the write has to send.
    Set_Request(Comm_Request_Set_Password);
}

void PSW_Clear()
{
    if (!Confirm_PSW_Action())
        return;
    // Empties Pass1 too, so the request PSW_Set also uses now carries a block whose password part
    // is all free bytes.
    Clear_PSW_Fields();
    psw_state().Date_Set = Date_Label_Today();
    Show_PSW_Result(PSW_Text("Label_PSW_Clr"));
    Set_Request(Comm_Request_Set_Password);
    Show_Title_With_Owner();
}

void PSW_Default()
{
    if (Confirm_PSW_Action()) {
        // Removing the password this way costs the settings: configuration and gas points go back
        // to their defaults before the fields are emptied, and the request is Clear_Password, not
        // Set_Password.
        configuration::Set_CFG_Default();
        configuration::Show_CFG();
        calibration::CLB_Default_Gas_Points();
        calibration::CLB_Draw_Chart();
        if (calibration::state().RPM_Map_Enabled)
            calibration::Depend_Default();
        Clear_PSW_Fields();
        Show_PSW_Result(PSW_Text("Label_PSW_Def"));
        Set_Request(Comm_Request_Clear_Password);
        Show_Title_With_Owner();
    }
    // Runs after a refused question too, so the window's access is renewed from the state either
    // way.
    Apply_PSW_Access();
}

void PSW_Setting()
{
    PSW_State& s = psw_state();
    // Only this program's copy is emptied, without a question or a request; the controller is not
    // written until PSW_Set.
    Clear_PSW_Fields();
    s.Date_Set = Date_Label_Today();
    PSW_Focus_Password(1);
    // Switched off directly, because emptying the boxes in Clear_PSW_Fields does not go through
    // Update_Set_Button.
    s.Set_Enabled = false;
    Show_PSW_Panels(PSW_Panel::Set);
}

void PSW_Not_Show_Click(bool ticked)
{
    // The box asks not to show the window, so a tick turns the check off, and the other check box
    // gets the opposite of this one.
    shell::Settings().CheckPassword = ticked ? 0 : 1;
    Q_EMIT tools::tools_events().Check_Password_Box(!ticked);
}

void PSW_Ok_Timer() { Q_EMIT tools::tools_events().Close_Password_Window(); }

void PSW_Form_Close()
{
    // Closing the window without the right password leaves access refused, so the general page is
    // asked for before the access is applied.
    if (!psw_state().PSW_Access_Granted)
        Q_EMIT tools::tools_events().Show_General_Page_After_Password();
    Apply_PSW_Access();
}

void PSW_Opened_By_Button()
{
    // The "not show" box is for the window that opens by itself; Decode_Password_Block makes it
    // visible in that case.
    psw_state().Not_Show_Visible = false;
    PSW_Form_Show();
    Q_EMIT tools::tools_events().Show_Password_Window();
}

// A value of 1 means the first box, and any other the repeated entry. The counter shows how many
// characters the focused box can still take.
void PSW_Focus_Password(int which)
{
    PSW_State& s = psw_state();
    Set_Prompt(PSW_Text(which == 1 ? "Label_PSW_Input" : "Label_PSW_pass2"));
    const std::string& text = which == 1 ? s.Pass1 : s.Pass2;
    s.Counter_Text = s.PSW_Prompt + std::to_string(int(Password_Length) - Len(text));
    Changed();
}

// The returned limit is what bounds the input: PSW_Field_Typed takes out slashes but does not
// shorten the text.
Field_Limit PSW_Focus_Field(Owner_Field field)
{
    PSW_State& s = psw_state();
    Set_Prompt(Caption_Of(field));
    const Field_Limit l = Limit_Field(field, Len(s.Name), Len(s.Phone), Len(Trim_Text(s.Comment)));
    s.Counter_Text = s.PSW_Prompt + std::to_string(l.Counter);
    Changed();
    return l;
}

void PSW_Password_Typed(int which, const std::string& text)
{
    PSW_State& s = psw_state();
    // Cut to the password's part of the block, so what is compared with the second box is also
    // what Build_Password_Block sends.
    std::string t = text.substr(0, std::min(text.size(), Password_Length));
    (which == 1 ? s.Pass1 : s.Pass2) = t;
    // The prompt is the one the last focus change left, and only the number is new, so a focus
    // routine must run before typing.
    s.Counter_Text = s.PSW_Prompt + std::to_string(int(Password_Length) - Len(t));
    Update_Set_Button();
}

void PSW_Field_Typed(Owner_Field field, const std::string& text)
{
    PSW_State& s = psw_state();
    std::string t = Without_Separators(text);
    switch (field) {
    case Owner_Field::Name: s.Name = std::move(t); break;
    case Owner_Field::Phone: s.Phone = std::move(t); break;
    case Owner_Field::Comment: s.Comment = std::move(t); break;
    }
    // The first character also pays for the field's slashes: with 20 left, an empty phone shows 18
    // on focus and 17 after one character.
    s.Counter_Text = s.PSW_Prompt + std::to_string(Room_Now());
}

} // namespace comm
