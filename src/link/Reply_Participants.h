#pragma once
// The work that runs after every reply read (trends, recording, searches, bars): each participant
// adds itself at start-up with its turn, and the link runs them all without knowing any of them.
#include <functional>
#include <vector>

namespace comm {

struct Reply_Participant {
    int Order = 0;
    std::function<void()> Work;
};

// Adds the work at its turn (a lower order runs first). A second one at the same order takes the
// first one's place, so the program's start-up can run again without doubling the work.
void add_reply_participant(int order, std::function<void()> work);
void remove_reply_participant(int order);
// Every participant in its order, as the link runs them.
const std::vector<Reply_Participant>& reply_participants();
void run_reply_participants();
void reset_reply_participants();

} // namespace comm
