#pragma once
// The General page's jets bar: where the mean gas injection time lies against the range
// recommended for the configured injector type, shown below 1200 rpm.
#include <QImage>

#include <cstdint>

namespace monitoring {

struct Jets_Bar {
    int W = 200;
    int H = 20;
    // False for an injector type without a recommended range: the bar stays hidden.
    bool Has_Range = false;
    int32_t Lower_End = 0;  // microseconds at the left edge
    double Scale = 0.0;     // pixels per microsecond
    int32_t M1 = 0, M2 = 0, M3 = 0, M4 = 0;  // zone limits in pixels

    // The range lo..hi (microseconds of gas time) with a fifth of its middle either side.
    void Setup(int32_t lo, int32_t hi);
    // The zones and, for a gas time above 0, the pointer.
    QImage Draw(int32_t gas_time, uint32_t bad, uint32_t medium, uint32_t good, uint32_t indicator) const;

private:
    // The last picture and what it was drawn from: a pointer that stays where it was asks for the
    // same picture again.
    struct Drawn {
        int W = 0, H = 0;
        int32_t M1 = 0, M2 = 0, M3 = 0, M4 = 0;
        int Pointer_From = 0, Pointer_To = 0;
        uint32_t Bad = 0, Medium = 0, Good = 0, Indicator = 0;
        QImage Picture;
    };
    mutable Drawn Last_;
    mutable QImage Spare_;
};
Jets_Bar& jets_bar();

inline constexpr const char* Image_GEN_Jets = "Image_GEN_Jets";
inline constexpr int32_t Jets_Bar_Max_RPM = 1200;

// The range from the configuration's injector type (injector-type change, start-up).
void Setup_GEN_Jets_Bar();
// Last in every reply's page work: hidden from 1200 rpm and without a range, else drawn.
void Draw_GEN_Jets_Bar();
// Takes its turn after every reply: the drawing above.
void Jets_Bar_Take_Turn();

} // namespace monitoring
