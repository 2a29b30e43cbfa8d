#pragma once
// A seam for a participant of the live pass: each step runs what the test gives it, or nothing.
// Given straight to a decoder, or taking a turn of the program's pass while it lives: before
// monitoring::Live_Pass_Turn it sees a step before the pages do their part, after it once they have.
#include "link/Live_Data.h"

#include <cstdint>
#include <functional>
#include <utility>

namespace test_support {

class Live_Participant_Seam final : public comm::Live_Participant {
public:
    Live_Participant_Seam() = default;
    Live_Participant_Seam(int turn, std::function<void(comm::Live_Step)> on_step) : On_Step(std::move(on_step))
    {
        comm::add_live_participant(turn, this);
    }
    ~Live_Participant_Seam() override { comm::remove_live_participant(this); }
    Live_Participant_Seam(const Live_Participant_Seam&) = delete;
    Live_Participant_Seam& operator=(const Live_Participant_Seam&) = delete;

    std::function<void(comm::Live_Step)> On_Step;
    std::function<void(int32_t petrol_time)> On_Short_Pulse;

    void Step(comm::Live_Step step, const comm::Live_Values&) override
    {
        if (On_Step)
            On_Step(step);
    }
    void Short_Pulse(int32_t petrol_time) override
    {
        if (On_Short_Pulse)
            On_Short_Pulse(petrol_time);
    }
};

} // namespace test_support
