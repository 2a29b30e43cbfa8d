#pragma once
// The lambda-sensor corrector's logic: the three configuration words and the window's settings they
// stand for, the rules the window's controls keep among themselves, the live traces of the
// corrector's input and output with the period measurement, and the emulation preview's wave.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace calibration {

struct Lambda_Words {
    uint16_t U = 0, H = 0, L = 0;
    bool operator==(const Lambda_Words&) const = default;
};

enum class Lambda_Mode { Translation, Emulation, Correction };

// Ranges and steps of the window's editors.
inline constexpr int Lambda_Period_Min = 10, Lambda_Period_Max = 4000, Lambda_Period_Step = 10;
inline constexpr int Lambda_Duty_Min = 5, Lambda_Duty_Max = 95;
inline constexpr int Lambda_Limit_1_Min = 10, Lambda_Limit_1_Max = 63; // tenths of a millisecond
inline constexpr int Lambda_Limit_2_Min = 2, Lambda_Limit_2_Max = 24;  // milliseconds
inline constexpr int Lambda_Value_Max = 16000;
inline constexpr int Lambda_Factor_Step_Small = 32, Lambda_Factor_Step_Large = 96;

// What the window's controls hold.
struct Lambda_Setting {
    Lambda_Mode Mode = Lambda_Mode::Translation;
    bool Gas = true;
    bool Petrol = false;
    int Period = 500; // ms
    int Duty = 50;    // %
    bool Same = false; // one value for all loads
    int Limit_1 = 40;  // tenths of a millisecond of petrol time
    int Limit_2 = 8;   // milliseconds
    std::array<int, 3> Value{0, 0, 0};
    bool operator==(const Lambda_Setting&) const = default;
};

Lambda_Words Encode_Lambda_Words(const Lambda_Setting& s);
// Sets what the words say on top of the controls as they are. The work boxes are taken from the
// words only where the window has them enabled (not in translation). An emulation pair summing to 0
// leaves period and duty as they were; values beyond the editors' ranges come back at their ends.
void Decode_Lambda_Words(const Lambda_Words& w, Lambda_Setting& s);

// The mode bits (U & 0xC000) of the words.
Lambda_Mode Lambda_Mode_Of(uint16_t u);
// The text key naming the mode of the mode bits on the Configuration page's button.
const char* Lambda_Mode_Key(uint16_t mode_bits);

// The up-down step for a value: fine near zero, coarse beyond.
int Lambda_Value_Step(int value);
// The sign buttons and MAX on one value.
int Lambda_Make_Rich(int value);
int Lambda_Make_Lean(int value);
int Lambda_Max(int value);
// The zone limits push each other so zone 2 never shrinks to nothing; each returns whether it
// moved the other limit.
bool Lambda_Limit_1_Changed(Lambda_Setting& s);
bool Lambda_Limit_2_Changed(Lambda_Setting& s);
// Text of a zone limit in tenths (41 -> "4.1", 40 -> "4").
std::string Lambda_Tenths_Text(int tenths);
// Text of a value: "0", "+320" or "-320".
std::string Lambda_Value_Text(int value);
// A value of hundredths as a plain number: 45 -> "0.45", 100 -> "1", 12 tenths -> "1.2".
std::string Lambda_Scaled_Text(int64_t value, int decimals);

// The live traces of the input and output signals: two rings of image rows, newest last.
class Lambda_Trace {
public:
    static constexpr int Ring_Size = 501;
    // Takes the scan length when it differs: new scale and step, empty rings. True when taken.
    bool Set_Scan(int samples, int width, int height, int lambda_divisor);
    // One live reply: the rows of both signals (hundredths of a volt) in the input image's height.
    void Add(int32_t live_lambda, int32_t live_output);
    // The rows of a ring, oldest first, and the x of the n-th.
    std::vector<int> Input_Rows() const { return Rows(In_); }
    std::vector<int> Output_Rows() const { return Rows(Out_); }
    double X(int n) const { return n * Step_; }
    int Samples_Shown() const { return Samples_; }
    int Newest() const { return Newest_; }
    double Scale() const { return Scale_; }

private:
    std::vector<int> Rows(const std::array<int, Ring_Size>& ring) const;
    int Row(int32_t value) const;
    int Samples_ = 0;
    int Newest_ = -1;
    int Width_ = 0, Height_ = 0;
    double Scale_ = 0, Step_ = 0;
    std::array<int, Ring_Size> In_{}, Out_{};
};

// The period of the input signal, counted in ticks of 100 ms between rises above 0.4 V.
struct Lambda_Period {
    int32_t Ticks = 1;
    bool Signal_High = false;
    // A sample: the ticks of the period just ended when it is a rise, then the count restarts.
    std::optional<int32_t> Sample(int32_t live_lambda);
};

// The emulation preview: a square wave from (5, height - 5), as the corners of one polyline.
struct Lambda_Point {
    int X, Y;
    bool operator==(const Lambda_Point&) const = default;
};
std::vector<Lambda_Point> Lambda_Emulation_Wave(int width, int height, int period, int duty);

} // namespace calibration
