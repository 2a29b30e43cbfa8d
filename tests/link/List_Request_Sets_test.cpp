// Request sets of the List_Protocol by firmware version and after one edit.
#include "link/List_Request_Sets.h"

#include <gtest/gtest.h>

#include <vector>

using namespace comm;

namespace {

// Reads the set through At, whose index runs from 1 to Request_Set_Count, so comparing the result
// checks the order and the count together.
std::vector<int> Letters(const Request_Set& s)
{
    std::vector<int> out;
    for (int i = 1; i <= s.Request_Set_Count; ++i)
        out.push_back(s.At(i));
    return out;
}

// Both ends are included: Span(134, 154) gives 21 letters. A start above the end gives an empty
// list.
std::vector<int> Span(int from, int to)
{
    std::vector<int> v;
    for (int l = from; l <= to; ++l)
        v.push_back(l);
    return v;
}

// Keeps the order of the parts and any duplicates, because the comparisons are made on whole
// vectors.
std::vector<int> Join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

// Expected in full at 230 and 240; the later versions from 241 on append to this run and leave its
// order alone.
const std::vector<int> Full_Base = Join({{'_', 'Z', 'A', 'B', 'C', 'R', '\\', 'D', 'E', 130, 131, 128, 129, 'O', '[',
                                          132, 133, 'S', 'T', 'U', 'V', 'W', 'X', 'F', 'G', 'Y', 'H', 'I', 'J'},
                                         Span(134, 154)});
// The run for the 155 to 159 cases. Letters such as 155 and 159 stand in the middle here, whereas
// the other versions append them at the end.
const std::vector<int> SL_Base =
    Join({{'_', 'Z', 'A', 'B', 'C', 155, 'R', '\\', 159, 'D', 165, 156, 'E', 130, 131, 166, 167, 129, 'O', '[', 132,
           133, 'S', 'T', 'U', 'V', 'W', 'X', 'F', 'G', 157, 158, 'H', 'I', 'J', 'Y', 164, 163},
          Span(146, 154), {168, 169}});

} // namespace

TEST(List_Request_Sets, Configuration_Set_By_Version)
{
    // Neighbouring versions pin the limits: 240 has the bare base and 241 adds 155. Versions 100
    // and 900 expect an empty set.
    struct Case {
        int version;
        std::vector<int> expect;
    } cases[] = {
        {450, Join({Full_Base, {155, 156, 157, 158, 159, 'K', 160, 161, 162, 163, 164, 165, 166, 167}})},
        {456, Join({Full_Base, {155, 156, 157, 158, 159, 'K', 160, 161, 162, 163, 164, 165, 166, 167, 170, 171, 172}})},
        {158, Join({SL_Base, {170, 171, 172}})},
        {159, Join({SL_Base, {170, 171, 172, 173}})},
        {155, SL_Base},
        {230, Full_Base},
        {240, Full_Base},
        {241, Join({Full_Base, {155}})},
        {301, Join({Full_Base, {155, 156, 157, 158, 159}})},
        {304, Join({Full_Base, {155, 156, 157, 158, 159, 164}})},
        {899, Join({Full_Base, {155, 156, 157, 158, 159, 'K', 160, 161, 162, 163, 164, 165, 166, 167, 170, 171, 172}})},
        {100, {}},
        {900, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(Letters(Build_Request_Set(c.version)), c.expect);
    }
}

TEST(List_Request_Sets, Every_Set_Fits_The_Length_Byte)
{
    // The sweep also meets versions with an empty set, where the frame length must be 3. Three
    // letters would give 3 * 3 + 3 = 12.
    for (int v = 0; v <= 999; ++v) {
        const auto s = Build_Request_Set(v);
        ASSERT_LE(s.Request_Set_Count, Request_Set::Max_Count) << v;
        EXPECT_EQ(s.Frame_Length(), 3 * s.Request_Set_Count + 3) << v;
    }
    Request_Set s;
    // Pushing 120 letters runs past the limit, so the count has to stop at Max_Count.
    for (int i = 0; i < 120; ++i)
        s.Push_Request_Set('A');
    EXPECT_EQ(s.Request_Set_Count, Request_Set::Max_Count);
}

TEST(List_Request_Sets, Write_Set_After_One_Edit)
{
    Write_Set_Inputs none;
    Write_Set_Inputs all{true, true, true, true, true};
    // Each expected set ends with '_', and an accepted letter comes first. The letter is an int so
    // that codes above 127 can be listed beside characters; the call narrows it to a byte.
    struct Case {
        int letter;
        Write_Set_Inputs in;
        std::vector<int> expect;
    } cases[] = {
        {'K', none, {'K', 'L', 'M', ']', '^', '_'}},
        {'B', none, {'B', 'D', '_'}},
        {'A', none, {'A', '_'}},
        {'A', all, {'A', 156, '_'}},
        {'F', none, {'F', 'G', 'H', 'I', 'J', '_'}},
        {'F', all, {'F', 'G', 'H', 'I', 'J', 157, 172, '_'}},
        {'\\', none, Join({{'\\', 'R', 'Y'}, Span(138, 145), {150, 151, '_'}})},
        {159, none, {159, '\\', '_'}},
        {159, all, {159, '\\', 'C', 166, 134, 135, '_'}},
        {'S', none, {'S', 'T', 'U', 'V', 'W', 'X', 154, '_'}},
        {137, none, Join({{137}, Span(138, 145), {'_'}})},
        {170, none, {170, 171, 172, '_'}},
        {'H', none, {'H', '_'}},
        // A letter the List_Protocol cannot send is left out rather than sent as a stray triplet.
        {'L', none, {'_'}},
        {96, none, {'_'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(Letters(Build_Write_Request_Set(uint8_t(c.letter), c.in)), c.expect);
    }
}

TEST(List_Request_Sets, Map_And_Factor_Sets)
{
    // Eight adds 'v' to '~' after a gap at 's' to 'u'; those letters belong to the factor sets
    // below.
    EXPECT_EQ(Letters(Build_Map_Request_Set(8)), Join({Span('a', 'r'), Span('v', '~'), {'_'}}));
    EXPECT_EQ(Letters(Build_Map_Request_Set(5)), Join({Span('a', 'r'), {'_'}}));
    EXPECT_EQ(Letters(Build_Factor_Request_Set(4)), (std::vector<int>{'s', 't', '_'}));
    EXPECT_EQ(Letters(Build_Factor_Request_Set(6)), (std::vector<int>{'s', 't', 'u', '_'}));
    EXPECT_EQ(Letters(Build_Factor_Request_Set(8)), (std::vector<int>{'s', 't', 'u', 0x7F, '_'}));
}
