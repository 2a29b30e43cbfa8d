/*
 * Holds the one status list and appends to it; a message added while the list is null is dropped.
 */
#include "shell/OstrelMSG_Class.h"

namespace shell {

std::unique_ptr<OstrelMSG_Class> Status_Messages;

void Add_Status_Message(int color_slot, const std::string& text)
{
    if (Status_Messages)
        Status_Messages->Entries.push_back({color_slot, text});
}

void Remove_Status_Message(const std::string&) {}
void Next_Status_Message() {}

} // namespace shell
