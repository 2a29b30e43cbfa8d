#pragma once
// The engine-speed signal as the controller reads it, for the RPM searches: a pulse train that
// reaches the controller through a true prescaler, read cleanly only while the sensitivity
// threshold lies inside the signal's amplitude window. The controller reports the idle speed
// scaled by the true over the set prescaler (a little jitter) inside the window, nothing above
// it, and a doubled, jittery speed below it (it counts the ringing too). A new prescaler or
// threshold shows only after a few live replies.
//
// The threshold arrives as the controller's 10-bit code (letter 128's word, bit 7 of the high byte
// being a flag); it stands for code x 25 V / 1023. Written here by hand, sharing nothing with the
// program's codecs.
#include <cstdint>

namespace test_support {

struct Speed_Signal {
    int Idle_Rpm = 750;
    int True_Prescaler = 3;    // 1..7
    int Window_From = 5;       // hundredths of a volt, both ends included
    int Window_To = 8;
    int Settle_Replies = 2;    // the new setting shows from this live reply after its write on
};

class Fake_Speed_Signal {
public:
    Fake_Speed_Signal() = default;
    explicit Fake_Speed_Signal(Speed_Signal signal) : signal_(signal), active_(true) {}

    bool Active() const { return active_; }
    const Speed_Signal& Signal() const { return signal_; }

    // The setting in force when the model starts (no settling).
    void Start_From(int prescaler, uint16_t threshold_word);
    // A write of letter 69 (p2: the prescaler 1..7) or 128 (the threshold word): settles anew.
    void Prescaler_Written(int prescaler);
    void Threshold_Written(uint16_t word);
    // The speed of the next live reply.
    int Next_Rpm();

    // What the controller reads at a setting, without the jitter's reply count: inside the window
    // 1, above 0, below 2 (the doubled reading).
    int Zone(uint16_t word) const;
    // Threshold of a word in hundredths of a volt, exactly: code x 2500 / 1023.
    static double Hundredths(uint16_t word) { return (word & 0x3FF) * 2500.0 / 1023.0; }
    int Applied_Prescaler() const { return applied_prescaler_; }
    uint16_t Applied_Word() const { return applied_word_; }
    int Replies() const { return replies_; }

private:
    Speed_Signal signal_{};
    bool active_ = false;
    int applied_prescaler_ = 5, pending_prescaler_ = 5;
    uint16_t applied_word_ = 103, pending_word_ = 103;
    int settle_left_ = 0;
    int replies_ = 0;
};

} // namespace test_support
