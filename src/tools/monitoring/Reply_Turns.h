#pragma once
// The turns of the page work after every reply read, in a fixed order: the lambda trends first,
// the jets bar last. Each unit takes its own turn at start-up; the link runs the turns
// (link/Reply_Participants.h) and knows none of them.
#include "link/Reply_Participants.h"

#include <functional>
#include <utility>

namespace monitoring {

enum class Reply_Turn : int {
    Lambda_Trends = 10,
    OSC_Sample = 20,
    ACB_Tick = 30,
    RPM_Sweep_Tick = 40,  // the sweep steps first, then the prescaler search
    RPM_Scaler_Tick = 50,
    Inject_Detect_Tick = 60,
    Depend_Operating_Point = 70,
    Jets_Bar = 80,
};

inline void Take_Reply_Turn(Reply_Turn turn, std::function<void()> work)
{
    comm::add_reply_participant(int(turn), std::move(work));
}

} // namespace monitoring
