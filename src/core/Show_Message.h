#pragma once
// Requests for the message dialog. Show_Message only stores the request and returns; the dialog
// shows it at its next 100 ms tick, so a link handler or a timer can report without a window
// opening inside its own event.
#include "core/Message_Kind.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace shell {

// Button kinds, kept as each message button's tag.
inline constexpr int Button_OK = 1;
inline constexpr int Button_Yes = 2;
inline constexpr int Button_No = 3;

struct Message_Request {
    uint8_t Kind = 0;
    std::string Text;      // the text or text key given with the request
    uint32_t Color = 0;    // 00BBGGRR
};

// The message dialog's state, apart from its window.
//
// The pending request (Message_Kind, Message_Text, Message_Color) is what Show_Message stored last.
// The show tick moves it into Shown when the window is free; buttons and closing act on the
// message the user actually sees, and a request that arrives while a message is shown waits for
// the close (a later one replacing it, as before the tick).
struct Message_State {
    uint8_t Message_Kind = 0;
    std::string Message_Text;
    uint32_t Message_Color = 0;

    Message_Request Shown;  // Kind 0 while no message shows

    // Show tick with the window free: takes the pending request as the shown one. False when none.
    bool Take_Request();
    // A message button: kind 8 OK and kind 9 Yes open the loader while the controller is linked.
    void Button_Clicked(int button_kind);
    // The window closed: kind 10 makes the program close after the controller's next reply.
    // True when a request waits to be shown.
    bool Closed();
};

Message_State& message_state();
void reset_message_state();

void Show_Message(int message_kind, const std::string& text, uint32_t text_color = 0);

// What a message of a kind shows. Texts come by key through Translate_Once, so the caller
// needs no language lists loaded.
struct Message_Look {
    std::string Text;         // 8-bit, in the language's character set
    std::vector<int> Buttons; // button kinds, left to right
    int Percent = 30;         // width of each button, in percent of the strip's free width
    int Countdown_Ms = 0;     // 0: no countdown, the window stays until a button or its close box
};
Message_Look Message_Look_Of(const Message_Request& request);

// Where the buttons of the strip go.
struct Button_Strip {
    int Strip_Height = 40;
    int Picture_Side = 0;     // the turning wheel's side; 0 when hidden
    int Button_Left = 0;      // left of the first button
    int Button_Width = 0;
};
inline constexpr int Button_Gap = 5;
Button_Strip Layout_Button_Strip(int strip_width, int buttons, int percent, bool countdown);

// "<prefix> 2.9 <unit>": the time left in seconds with one decimal.
std::string Countdown_Text(const std::string& prefix, int32_t remaining_ms, const std::string& unit);

} // namespace shell
