/*
 * Checks the text of a stage order and splits it into the cylinder groups of its stages.
 * ACB_Parse_Order walks the characters once and stops at the first fault; only an order that
 * passes goes on to ACB_Scan_Stage, called once per stage with the position just after the one
 * last returned. ACB_Order_Refusal turns the result into a message, empty when the order is
 * accepted.
 */
#include "core/ACB_Orders.h"

#include "core/Translate.h"

namespace calibration {

int32_t ACB_Scan_Stage(std::string_view order, int32_t order_pos, std::string& group)
{
    const int32_t len = int32_t(order.size());
    group.clear();
    int32_t i = 1;
    for (;;) {
        while (i <= len && order[size_t(i - 1)] != '+') {
            group += order[size_t(i - 1)];
            ++i;
        }
        // Runs before the wanted stage stay in the group, which makes it cumulative: for "12+3",
        // position 1 gives "12" and returns 3, then position 4 gives "123" and returns 4.
        if (i < order_pos && i <= len) {
            ++i;  // over the "+" into the next run
            continue;
        }
        break;
    }
    return i > len ? len : i;
}

ACB_Order_Info ACB_Parse_Order(std::string_view order, int inject_num)
{
    ACB_Order_Info info;
    using F = ACB_Order_Fault;
    if (order.empty()) {
        info.Fault = F::Empty;
        return info;
    }
    bool seen[9] = {};
    int stages = 0;
    // Acts as a "+" before the text, so the first digit opens a stage; a leading "+" must
    // therefore be tested before a double one.
    char prev = '+';
    for (size_t k = 0; k < order.size(); ++k) {
        const char c = order[k];
        if (c == '+') {
            if (k == 0) {
                info.Fault = F::Leading_Plus;
                return info;
            }
            if (prev == '+') {
                info.Fault = F::Double_Plus;
                return info;
            }
        } else if (c >= '1' && c <= '8') {
            const int d = c - '0';
            if (seen[d]) {
                info.Fault = F::Cylinder_Twice;
                return info;
            }
            if (d > inject_num) {
                info.Fault = F::Cylinder_Beyond;
                return info;
            }
            seen[d] = true;
            if (prev == '+')
                ++stages;
        } else {
            info.Fault = F::Bad_Character;
            return info;
        }
        prev = c;
    }
    if (stages == 0) {
        info.Fault = F::Empty;
        return info;
    }
    // Judged after the whole text, so a fault in a character is reported first. Eight different
    // digits could otherwise make eight stages.
    if (stages > ACB_Max_Stages) {
        info.Fault = F::Too_Many_Stages;
        return info;
    }
    int32_t pos = 0;
    std::string group;
    while (pos < int32_t(order.size()) && int(info.Groups.size()) < stages) {
        pos = ACB_Scan_Stage(order, pos + 1, group);
        info.Groups.push_back(group);
    }
    return info;
}

std::string ACB_Order_Fault_Text(ACB_Order_Fault fault)
{
    switch (fault) {
    case ACB_Order_Fault::None: return {};
    case ACB_Order_Fault::Empty: return shell::Translate("ACB_Order_Empty");
    case ACB_Order_Fault::Bad_Character: return shell::Translate("ACB_Order_Bad_Character");
    case ACB_Order_Fault::Leading_Plus: return shell::Translate("ACB_Order_Leading_Plus");
    case ACB_Order_Fault::Double_Plus: return shell::Translate("ACB_Order_Double_Plus");
    case ACB_Order_Fault::Cylinder_Twice: return shell::Translate("ACB_Order_Cylinder_Twice");
    case ACB_Order_Fault::Cylinder_Beyond: return shell::Translate("ACB_Order_Cylinder_Beyond");
    case ACB_Order_Fault::Too_Many_Stages: return shell::Translate("ACB_Order_Too_Many_Stages");
    }
    return {};
}

std::string ACB_Order_Refusal(const std::string& order, int inject_num)
{
    const ACB_Order_Info info = ACB_Parse_Order(order, inject_num);
    return info.Ok() ? std::string() : ACB_Order_Fault_Text(info.Fault);
}

std::string ACB_Stored_Order(std::string_view edited)
{
    std::string s(edited);
    // Only one "+" is dropped: "12+3+" becomes "12+3".
    if (!s.empty() && s.back() == '+')
        s.pop_back();
    return s;
}

} // namespace calibration
