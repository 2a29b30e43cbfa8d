/*
 * Holds one pending message request and the one on screen, and works out what a message says and
 * where its buttons go. Show_Message fills the pending fields and signals; Take_Request moves them
 * into Shown, Button_Clicked acts on Shown, and Closed clears it and reports whether another
 * request came in meanwhile. Message_Look_Of and Layout_Button_Strip compute text and geometry
 * without touching that state.
 */
#include "core/Show_Message.h"
#include "core/Core_Layer_State.h"

#include "core/Shell_Events.h"
#include "core/Shell_State.h"
#include "core/Translate.h"

namespace shell {

Message_State& message_state() { return core_layer().Message; }

void reset_message_state() { message_state() = Message_State{}; }

void Show_Message(int message_kind, const std::string& text, uint32_t text_color)
{
    Message_State& m = message_state();
    m.Message_Kind = static_cast<uint8_t>(message_kind);
    m.Message_Text = text;
    m.Message_Color = text_color;
    // Emitted last, because a directly connected listener runs inside this call and must find the
    // request complete.
    Q_EMIT shell_events().Message_Requested();
}

bool Message_State::Take_Request()
{
    if (Message_Kind == 0)
        return false;
    Shown = {Message_Kind, Message_Text, Message_Color};
    Message_Kind = 0;
    Message_Text.clear();
    return true;
}

void Message_State::Button_Clicked(int button_kind)
{
    // Tests Shown, not the pending fields, which may already hold the next request.
    const bool confirm = (Shown.Kind == Kind_HEX_Version_Error && button_kind == Button_OK) ||
                         (Shown.Kind == Kind_New_HEX_Version && button_kind == Button_Yes);
    if (!confirm || !state().Link_Up)
        return;
    Q_EMIT shell_events().Loader_Asked();
}

bool Message_State::Closed()
{
    // Signalled before Message_Kind is read below, so a request a listener makes here still counts
    // as waiting.
    if (Shown.Kind == Kind_Version_Error)
        Q_EMIT shell_events().Version_Error_Closed();
    Shown.Kind = 0;
    Shown.Text.clear();
    return Message_Kind != 0;
}

Message_Look Message_Look_Of(const Message_Request& r)
{
    Message_Look look;
    look.Buttons = {Button_OK};
    switch (r.Kind) {
    case Kind_Temperature_File:
        look.Text = state().Temperature_File_Name + " " + Translate_For_File("Error_File_not_found") + " " +
                    Translate_For_File("Error_Temperature");
        break;
    case Kind_Full_File:
        look.Text = Translate_Once("Text_Full_File");
        break;
    case Kind_Loader_Save_CFG:
        look.Text = Translate_Once("Loader_Save_CFG") + " \"Temp.cfg\"";
        look.Countdown_Ms = 3000;
        break;
    case Kind_Text_Key:
        // An empty key shows no text and skips the lookup.
        look.Text = r.Text.empty() ? std::string() : Translate_Once(r.Text);
        break;
    case Kind_HEX_Version_Error:
        look.Text = Translate_Once("Error_HEX_Version");
        break;
    case Kind_New_HEX_Version:
        look.Text = Translate_Once("New_HEX_Version") + " " + r.Text;
        look.Buttons = {Button_Yes, Button_No};
        look.Percent = 40;
        break;
    case Kind_Version_Error:
        look.Text = Translate_Once("Error_Version");
        break;
    case Kind_Timed_Text:
        look.Text = r.Text;
        look.Countdown_Ms = 3000;
        break;
    default:
        // Kind_Text, and any kind without a look of its own: the given text, so nothing is lost.
        look.Text = r.Text;
        break;
    }
    return look;
}

Button_Strip Layout_Button_Strip(int strip_width, int buttons, int percent, bool countdown)
{
    Button_Strip s;
    const int n = buttons;
    if (countdown) {
        s.Strip_Height = 61;
        s.Picture_Side = s.Strip_Height - 4;
    }
    // Two buttons at 40 percent in a strip of 400 without countdown: free is 400 - 15 = 385, each
    // button is 154 wide, both with their gap take 313, and the first starts at 43.
    const int free = strip_width - (n + 1) * Button_Gap - s.Picture_Side;
    s.Button_Width = free * percent / 100;
    const int total = n * s.Button_Width + (n - 1) * Button_Gap;
    s.Button_Left = s.Picture_Side + (strip_width - total - s.Picture_Side) / 2;
    return s;
}

std::string Countdown_Text(const std::string& prefix, int32_t remaining_ms, const std::string& unit)
{
    if (remaining_ms < 0)
        remaining_ms = 0;
    // Tenths, rounded half up as a one-decimal float text would show them.
    const int32_t tenths = (remaining_ms + 50) / 100;
    // 2949 ms gives 29 tenths and shows 2.9; 2950 ms gives 30 and shows 3.0.
    return prefix + " " + std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + unit;
}

} // namespace shell
