/*
 * Builds the ordered letter lists that List_Protocol frames carry: the configuration set of a
 * firmware version, the write set of one edit, and the map and factor sets. Every builder starts
 * from an empty Request_Set and appends through Push_Request_Set, so the order of the pushes is
 * the order in the frame. The configuration set begins with '_' and the other three end with it.
 */
#include "link/List_Request_Sets.h"

#include "model/Parameter_Table.h"
#include "link/List_Letters.h"

#include <initializer_list>
#include <utility>

namespace comm {

namespace {

using Ranges = std::initializer_list<std::pair<int, int>>;

// Both bounds belong to a range, so {155, 199} takes 199 and leaves 200 to the next one.
bool In(int v, Ranges ranges)
{
    for (auto [lo, hi] : ranges)
        if (v >= lo && v <= hi)
            return true;
    return false;
}

void Push_All(Request_Set& set, std::initializer_list<int> letters)
{
    for (int l : letters)
        set.Push_Request_Set(uint8_t(l));
}

void Push_Span(Request_Set& set, int from, int to)
{
    for (int l = from; l <= to; ++l)
        set.Push_Request_Set(uint8_t(l));
}

} // namespace

void Request_Set::Push_Request_Set(uint8_t letter)
{
    // A full set drops further letters silently. 84 letters give 3 × 84 + 3 = 255, the most
    // Frame_Length can return; an 85th would wrap it to 2.
    if (Request_Set_Count >= Max_Count)
        return;
    Letters[Request_Set_Count++] = letter;
}

bool Request_Set::Contains(uint8_t letter) const
{
    for (int i = 0; i < Request_Set_Count; ++i)
        if (Letters[std::size_t(i)] == letter)
            return true;
    return false;
}

Request_Set Build_Request_Set(int v)
{
    Request_Set s;
    // The two base lists cover 155 to 899 between them; any other version gets an empty set.
    if (In(v, {{155, 199}, {350, 399}})) {
        Push_All(s, {'_', 'Z', 'A', 'B', 'C', 155, 'R', '\\', 159, 'D', 165, 156, 'E', 130, 131, 166, 167, 129, 'O',
                     '[', 132, 133, 'S', 'T', 'U', 'V', 'W', 'X', 'F', 'G', 157, 158, 'H', 'I', 'J', 'Y', 164, 163});
        Push_Span(s, 146, 154);
        Push_All(s, {168, 169});
    } else if (In(v, {{200, 349}, {400, 899}})) {
        Push_All(s, {'_', 'Z', 'A', 'B', 'C', 'R', '\\', 'D', 'E', 130, 131, 128, 129, 'O', '[', 132, 133, 'S', 'T', 'U',
                     'V', 'W', 'X', 'F', 'G', 'Y', 'H', 'I', 'J'});
        Push_Span(s, 134, 154);
    }
    // From here on letters are only appended, so the order of these blocks matters as much as
    // their ranges. Version 441 gets its base list, then 155 to 159, then 'K'; version 600 gets
    // the base list alone.
    if (In(v, {{241, 349}, {420, 499}, {520, 599}, {620, 799}, {820, 899}}))
        s.Push_Request_Set(155);
    if (In(v, {{243, 349}, {423, 499}, {523, 599}, {623, 799}, {823, 899}}))
        s.Push_Request_Set(156);
    if (In(v, {{246, 349}, {426, 499}, {526, 599}, {626, 799}, {826, 899}}))
        s.Push_Request_Set(157);
    if (In(v, {{247, 349}, {427, 499}, {527, 599}, {627, 799}, {827, 899}}))
        s.Push_Request_Set(158);
    if (In(v, {{253, 349}, {438, 499}, {538, 599}, {638, 799}, {838, 899}}))
        s.Push_Request_Set(159);
    if (In(v, {{441, 499}, {541, 599}, {641, 799}, {841, 899}}))
        s.Push_Request_Set('K');
    if (In(v, {{446, 499}, {546, 599}, {646, 799}, {846, 899}}))
        Push_Span(s, 160, 163);
    // Versions 301 to 303 go without 164 although 300 and 304 have it, so the first two ranges
    // cannot be joined.
    if (In(v, {{258, 300}, {304, 349}, {448, 499}, {548, 599}, {648, 799}, {848, 899}}))
        s.Push_Request_Set(164);
    if (In(v, {{450, 499}, {550, 599}, {650, 799}, {850, 899}}))
        Push_Span(s, 165, 167);
    if (In(v, {{156, 199}, {356, 399}, {456, 499}, {556, 599}, {656, 799}, {856, 899}}))
        Push_Span(s, 170, 172);
    if (In(v, {{159, 199}, {359, 399}}))
        s.Push_Request_Set(173);
    return s;
}

Request_Set Build_Write_Request_Set(uint8_t letter, const Write_Set_Inputs& in)
{
    using configuration::Companion_If;
    Request_Set s;
    // A letter without a List_Protocol builder would go out as whatever the frame before left.
    if (Has_List_Builder(letter))
        s.Push_Request_Set(letter);
    if (const auto* group = configuration::Find_Write_Group(letter)) {
        for (const auto& c : group->companions) {
            // A zero letter ends the companion list before its array does.
            if (c.letter == 0)
                break;
            bool on = true;
            switch (c.when) {
            case Companion_If::Always: break;
            case Companion_If::GP_TempVap_Label: on = in.GP_TempVap_Enabled; break;
            case Companion_If::Inject_Auto_Label: on = in.Inject_Auto_Enabled; break;
            case Companion_If::GP_RPM_Petrol_Idle_Box: on = in.GP_RPM_Petrol_Idle_Enabled; break;
            case Companion_If::Has_Blow_Off: on = in.Has_Blow_Off; break;
            case Companion_If::Has_Service_Time: on = in.Has_Service_Time; break;
            }
            if (on)
                s.Push_Request_Set(c.letter);
        }
    }
    s.Push_Request_Set('_');
    return s;
}

Request_Set Build_Map_Request_Set(int clb_point_count)
{
    Request_Set s;
    Push_Span(s, 'a', 'r');
    // Five points give 'a' to 'r' and '_', 19 letters in 60 bytes; any other count adds nine
    // letters, 87 bytes. The gap holds 's' to 'u', which the factor set uses.
    if (clb_point_count != 5)
        Push_Span(s, 'v', '~');
    s.Push_Request_Set('_');
    return s;
}

Request_Set Build_Factor_Request_Set(int inject_num)
{
    Request_Set s;
    Push_All(s, {'s', 't'});
    // Four injectors need 's' and 't', five or six add 'u', and eight add 0x7F as well.
    if (inject_num > 4)
        s.Push_Request_Set('u');
    if (inject_num > 6)
        s.Push_Request_Set(0x7F);
    s.Push_Request_Set('_');
    return s;
}

} // namespace comm
