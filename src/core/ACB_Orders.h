#pragma once
// Order strings of the auto-calibration: stages separated by "+", each a run of cylinder digits;
// a stage switches its own cylinders and those of every stage before it to gas. Here, below the
// auto-calibration, since the settings file's load refuses an order the script editor could not make.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace calibration {

inline constexpr int ACB_Max_Stages = 6;

// One stage from the order: the scan starts at character 1 and collects the cylinder runs until
// it reaches `order_pos` (1-based, the position just past the previous stage's end); `group` gets
// the cumulative cylinders. Returns the new order position: the "+" that ended the stage, or the
// last character.
int32_t ACB_Scan_Stage(std::string_view order, int32_t order_pos, std::string& group);

enum class ACB_Order_Fault {
    None,
    Empty,            // no stage at all
    Bad_Character,    // anything but "1".."8" and "+"
    Leading_Plus,
    Double_Plus,
    Cylinder_Twice,
    Cylinder_Beyond,  // above the configuration's injector count
    Too_Many_Stages,  // more than six
};

struct ACB_Order_Info {
    ACB_Order_Fault Fault = ACB_Order_Fault::None;
    // Cumulative cylinder groups per stage, as the step buttons show them.
    std::vector<std::string> Groups;
    int Stage_Count() const { return int(Groups.size()); }
    bool Ok() const { return Fault == ACB_Order_Fault::None; }
};

// An order as the script editor can make it: a trailing "+" (the editor's text before the next
// cylinder) is allowed and counts no stage. Groups are filled only for an order without fault.
ACB_Order_Info ACB_Parse_Order(std::string_view order, int inject_num);
// The message for a refused order, translated.
std::string ACB_Order_Fault_Text(ACB_Order_Fault fault);
// The order refused, and its message ("" when acceptable) for Start and for a settings load.
std::string ACB_Order_Refusal(const std::string& order, int inject_num);
// The order as it is stored: without a trailing "+".
std::string ACB_Stored_Order(std::string_view edited);

} // namespace calibration
