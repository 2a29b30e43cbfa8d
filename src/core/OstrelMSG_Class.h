#pragma once
// The status-message list shown in turn in the main window's status panel.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace shell {

// The status panel and Timer_Error as the status list drives them: the main window's, or a
// test's fake.
class Status_Panel_Seam {
public:
    virtual ~Status_Panel_Seam() = default;
    virtual void Show(int slot, const std::string& text) = 0;  // visible, colours slot / slot + 1
    virtual void Hide() = 0;                                    // button-face colour, no text, hidden
    virtual void Timer_On() = 0;                                // a running timer keeps its period
    virtual void Timer_Off() = 0;
};

// Colour slot pairs of the status messages: background, and text in the slot after it.
inline constexpr int Color_MSG_Error_BG = 55;
inline constexpr int Color_MSG_Complete_BG = 57;
inline constexpr int Color_MSG_Info_BG = 59;
inline constexpr int Color_MSG_Transmit_BG = 61;
inline constexpr int Color_MSG_Service_BG = 63;

class OstrelMSG_Class {
public:
    static constexpr int Capacity = 10;

    // Entries 1..Msg_Count are valid; entry i is at index i - 1.
    std::array<int32_t, Capacity> Msg_Slot{};
    uint8_t Msg_Count = 0;
    uint8_t Msg_Current = 0;  // entry shown last, 0 before the first
    // Controller status bits last seen by the live-data pass.
    uint8_t Status_Flags = 0;
    std::array<std::string, Capacity> Msg_Text;

    // The status panel and Timer_Error, given by the owner of the list; none shows nothing.
    Status_Panel_Seam* Panel = nullptr;

    // Shows a passing notice now, without entering it in the list.
    void Show_Status_Message(int color_slot, const std::string& text);
    // Adds the text unless listed and shows it at once. With the list full the text is dropped.
    void Add_Status_Message(int color_slot, const std::string& text);
    void Remove_Status_Message(const std::string& text);
    // Shows the entry after the current one, or hides the panel when the list is empty.
    void Next_Status_Message();

private:
    int Count() const { return Msg_Count <= Capacity ? Msg_Count : Capacity; }
};


// Null until the main window's creation makes it.
extern std::unique_ptr<OstrelMSG_Class> Status_Messages;
// Set while the status panel shows a message; cleared when the list ran empty and the panel hid.
uint8_t& Status_Shown_Flag();

// On Status_Messages; each does nothing while it does not exist.
void Show_Status_Message(int color_slot, const std::string& text);
void Add_Status_Message(int color_slot, const std::string& text);
void Remove_Status_Message(const std::string& text);
void Next_Status_Message();

} // namespace shell
