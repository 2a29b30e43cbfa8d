#include "support/Fake_Speed_Signal.h"

#include <algorithm>

namespace test_support {

void Fake_Speed_Signal::Start_From(int prescaler, uint16_t threshold_word)
{
    applied_prescaler_ = pending_prescaler_ = std::clamp(prescaler, 1, 7);
    applied_word_ = pending_word_ = threshold_word;
    settle_left_ = 0;
}

void Fake_Speed_Signal::Prescaler_Written(int prescaler)
{
    pending_prescaler_ = std::clamp(prescaler, 1, 7);
    settle_left_ = std::max(1, signal_.Settle_Replies);
}

void Fake_Speed_Signal::Threshold_Written(uint16_t word)
{
    pending_word_ = word;
    settle_left_ = std::max(1, signal_.Settle_Replies);
}

int Fake_Speed_Signal::Zone(uint16_t word) const
{
    const double v = Hundredths(word);
    if (v > signal_.Window_To)
        return 0;
    return v < signal_.Window_From ? 2 : 1;
}

int Fake_Speed_Signal::Next_Rpm()
{
    ++replies_;
    if (settle_left_ > 0 && --settle_left_ == 0) {
        applied_prescaler_ = pending_prescaler_;
        applied_word_ = pending_word_;
    }
    const int base = signal_.Idle_Rpm * signal_.True_Prescaler / applied_prescaler_;
    // A little jitter: a few rpm, changing every reply.
    static constexpr int Small[] = {0, 4, -3, 2, -4, 3};
    // Below the window: the reading swings from reply to reply by 8 % steps over seven replies,
    // so two readings fewer than seven replies apart never agree within 5 %.
    static constexpr int Swing[] = {-24, 8, -16, 16, -8, 24, 0};
    switch (Zone(applied_word_)) {
    case 0: return 0;
    case 1: return std::max(0, base + Small[replies_ % 6]);
    default: {
        return std::max(0, 2 * base * (100 + Swing[replies_ % 7]) / 100);
    }
    }
}

} // namespace test_support
