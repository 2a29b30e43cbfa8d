#pragma once
// The status-message list shown in turn in the main window's status panel.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace shell {

class OstrelMSG_Class {
public:
    struct Entry {
        int Color_Slot;
        std::string Text;
    };
    std::vector<Entry> Entries;
    uint8_t Status_Flags = 0;
};

// Null until the main window's creation makes it.
extern std::unique_ptr<OstrelMSG_Class> Status_Messages;

void Add_Status_Message(int color_slot, const std::string& text);
void Remove_Status_Message(const std::string& text);
void Next_Status_Message();

} // namespace shell
