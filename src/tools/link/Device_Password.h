#pragma once
// The device password of the newer controllers: the 64-byte block of frames "8" and "9", the
// owner record inside it, the passwords remembered on this computer ("Passwords.txt") and the
// access to the configuration pages that a read withdraws and the right password gives back.
//
// Texts here are 8-bit, in the language's code page, as the controller holds them; every limit
// counts bytes. The window (TForm_PSW) shows the fields and calls the handlers below; what the
// logic tells the windows goes out as Tools_Events.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace comm {

inline constexpr size_t Password_Block_Size = 64;
inline constexpr size_t Password_Length = 8;
inline constexpr size_t Owner_Record_Size = 56;
inline constexpr size_t Owner_Date_Length = 10;
inline constexpr int Owner_Field_Room = 46;  // the record less its date
inline constexpr const char* Passwords_File_Name = "Passwords.txt";

using Password_Block = std::array<uint8_t, Password_Block_Size>;

// The password bytes padded with 0xFF to 8, the owner record after them, 0xFF to the end; what
// passes 64 bytes is cut.
Password_Block Build_Password_Block(std::string_view password, std::string_view owner_record);

// The block read back: the password and the record, each without its 0xFF bytes.
struct Block_Texts {
    std::string Password;
    std::string Record;
};
Block_Texts Read_Password_Block(std::span<const uint8_t> block);

// The owner record's parts. The comment keeps its line breaks (CR LF) as the record carries them.
struct Owner_Record {
    std::string Date;
    std::string Name;
    std::string Phone;
    std::vector<std::string> Comment_Lines;
};

// Date, then "/" name, "//" phone, "///" comment, each only when given.
std::string Join_Owner_Record(std::string_view date, std::string_view name, std::string_view phone,
                              std::string_view comment);
// The first 10 characters are the date; in the rest a run of "/" names the field of the text up to
// the next "/" (1 name, 2 phone, 3 comment; each comment text is one more memo line). Text after
// no run or after a longer run belongs to no field.
Owner_Record Split_Owner_Record(std::string_view record);

// The memo's lines (CR LF, or a lone LF) as a list, and back.
std::vector<std::string> Split_Memo_Lines(std::string_view text);
std::string Join_Memo_Lines(const std::vector<std::string>& lines);
// Blanks and control characters off both ends.
std::string Trim_Text(std::string_view text);

// "/" cannot be typed into the name, the phone or the comment: the record has no way to tell it
// from a separator.
std::string Without_Separators(std::string_view text);

// The fields of the set panel and what a click into one of them allows.
enum class Owner_Field { Name, Phone, Comment };
struct Field_Limit {
    int Counter = 0;    // remaining characters shown
    int Limit = 0;      // most characters the field takes
    bool Read_Only = false;
};
// R = max(0, 46 - U); U counts each given field with its separator (name + 1, phone + 2, trimmed
// comment + 3). An empty field keeps room for its own separator, so no record passes 56 bytes.
int Free_Room(int name_length, int phone_length, int comment_length);
Field_Limit Limit_Field(Owner_Field field, int name_length, int phone_length, int comment_length);

// Memo_PSW: the owner record in two columns, caption right-aligned to a common column.
struct Info_Captions {
    std::string Name, Phone, Date, Comment;
};
std::vector<std::string> PSW_Info_Lines(const Info_Captions& captions, const Owner_Record& record);

// ---- Remembered passwords ----
// A Param_File key cannot hold a blank or control byte, "=", or a leading "{" or "["; such a
// password would come back as another one, so it is never remembered.
bool Password_Key_Allowed(std::string_view password);
// The file holds the password as a key (without regard to case). A missing file holds nothing.
bool Password_Remembered(const std::string& path, std::string_view password);
// Adds or replaces the line: key the password, value the moment, remark the record with its line
// breaks joined. False (with the reason) when not allowed or not written.
bool Remember_Password(const std::string& path, std::string_view password, const std::string& moment,
                       std::string_view record, std::string* error = nullptr);
// "yyyy.mm.dd hh:mm:ss" and "dd.mm.yyyy" of the local time by the program's clock.
std::string Remember_Moment_Now();
std::string Date_Label_Today();

// ---- The password state and what the window does with it ----

// Which panels of the window show.
enum class PSW_Panel { None, Set, Check, Warning, Ok };

struct PSW_State {
    std::string PSW_Password;     // what the controller holds, as last read, set or cleared
    std::string PSW_Owner_Info;   // the record of the last Set (and of a remembered password)
    bool PSW_Access_Granted = true;
    std::string PSW_Prompt;
    // The window's fields.
    std::string Pass1, Pass2, Date_Set, Name, Phone, Comment, Input;
    bool Save_Checked = false;
    bool Not_Show_Visible = true;
    PSW_Panel Panel = PSW_Panel::None;
    // Label_PSW_Input in red (a wrong password) or blue.
    bool Input_Warning = false;
    std::string Input_Label;
    std::string Ok_Text;
    std::string Counter_Text;
    bool Set_Enabled = false;
    std::vector<std::string> Info_Lines;
    // Why the last remember failed (shown once).
    std::string Remember_Error;
};
PSW_State& psw_state();
void reset_psw_state();

// What the logic tells the windows goes out as Tools_Events (the password window, the main
// window's access and title, the Settings page's password box).

// The program's version and date texts of the main window's caption.
inline constexpr const char* App_Version_Text = "3.11";
inline constexpr const char* App_Date_Text = "13.12.2026";

// The password feature (Label_checkPassword enabled): condition 211.
bool Password_Check_Enabled();
// The feature applied, on or off: access granted, the feature's Settings controls switched.
void Enable_Password_Controls(bool on);

// The link's actions 80 to 83.
void Write_Device_Password();   // "8" with the block
void Read_Device_Password();    // "9", reply 67 bytes
void Remember_Device_Password();
void Decode_Device_Password();  // from the "9" reply in Receive_Buf
// The same decoding from a block, for the link's action and for tests.
void Decode_Password_Block(std::span<const uint8_t> block);

void Apply_PSW_Access();
void Show_Title_With_Owner();
std::string Title_With_Owner();
void Show_PSW_Info();
void Clear_PSW_Fields();
void Show_PSW_Panels(PSW_Panel panel);
void Show_PSW_Result(const std::string& text);
bool Confirm_PSW_Action();
// The warning box's corner inside the password window (its outer left, top, width, height): centred
// on a width of 6 pixels per character of the question plus 60, and a height of 115.
struct PSW_Box_Corner { int Left = 0, Top = 0; };
PSW_Box_Corner PSW_Confirm_Corner(int left, int top, int width, int height, int text_length);
// Asks the question; with no handler set it goes to the plain yes/no prompt.
using PSW_Confirm_Prompt = std::function<bool(const std::string& question)>;
PSW_Confirm_Prompt& PSW_Confirm_Handler();

// The window's handlers.
void PSW_Form_Show();
// The text of a key of the window (8-bit, in the language's code page).
std::string PSW_Text(const std::string& key);
// foreign: a typed character that the language's code page cannot carry (0: none). The typed bytes
// hold "?" in its place, so such a text is never compared, stored or sent.
void PSW_Check(const std::string& typed, char32_t foreign = 0);
void PSW_Set(char32_t foreign = 0);
void PSW_Clear();
void PSW_Default();
void PSW_Setting();
void PSW_Not_Show_Click(bool ticked);
void PSW_Ok_Timer();
void PSW_Form_Close();
void PSW_Opened_By_Button();  // Button_CFG_User_PasswordClick
// A click into a field: its prompt and the counter; for the owner fields the limit too.
void PSW_Focus_Password(int which);  // 1 or 2
Field_Limit PSW_Focus_Field(Owner_Field field);
// Typing: the state takes the text, the counter and the Set button follow.
void PSW_Password_Typed(int which, const std::string& text);
void PSW_Field_Typed(Owner_Field field, const std::string& text);

} // namespace comm
