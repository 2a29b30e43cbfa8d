#pragma once
// How the status bar shows what the link reports: the port label, the controller label and the
// protocol mark, each a text and a colour slot pair (the background's slot; the text's is the next).
#include <string>

namespace shell {

inline constexpr int Port_Open_Slot = 32;
inline constexpr int Port_Closed_Slot = 34;
inline constexpr int Linked_Slot = 36;
inline constexpr int Not_Linked_Slot = 48;
// The protocol mark as a frame goes out, and as a reply is accepted.
inline constexpr int Protokol_Transmit_Slot = 30;
inline constexpr int Protokol_Reply_Slot = 31;

struct Status_Look {
    std::string Text;
    int Back_Slot = 0;
};

// The port label: the stored port's name, open or closed.
Status_Look Port_Look(bool open);
// The controller label: the linked controller's program name, or "not connected".
Status_Look Connect_Look(bool linked);

} // namespace shell
