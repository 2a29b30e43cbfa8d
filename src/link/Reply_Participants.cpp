/*
 * Keeps the work in a list in the link's state, sorted as entries are added, so a run just walks
 * it from front to back.
 */
#include "link/Reply_Participants.h"

#include "link/Link_Layer_State.h"

#include <algorithm>

namespace comm {

namespace {

std::vector<Reply_Participant>& List() { return link_layer().Reply_Participants; }

} // namespace

void add_reply_participant(int order, std::function<void()> work)
{
    std::vector<Reply_Participant>& list = List();
    // Finds the first entry whose order is not lower: with 10 and 30 held, 20 goes in before 30,
    // while another 30 replaces that entry's work.
    const auto at = std::lower_bound(list.begin(), list.end(), order,
                                     [](const Reply_Participant& p, int o) { return p.Order < o; });
    if (at != list.end() && at->Order == order)
        at->Work = std::move(work);
    else
        list.insert(at, {order, std::move(work)});
}

void remove_reply_participant(int order)
{
    std::erase_if(List(), [order](const Reply_Participant& p) { return p.Order == order; });
}

const std::vector<Reply_Participant>& reply_participants() { return List(); }

void run_reply_participants()
{
    // Indexed: a participant may add another one while it runs.
    for (size_t i = 0; i < List().size(); ++i) {
        // A copy, since the work may change the list, which can move or destroy the stored
        // function while it is still running.
        const std::function<void()> work = List()[i].Work;
        if (work)
            work();
    }
}

void reset_reply_participants() { List().clear(); }

} // namespace comm
