#pragma once
// What the chart's point editing and its factor view do alike. Each view keeps its own selection
// and its own values per point (gas times or factors) and hands them in; the petrol times, the
// idle and knee points and the page are shared.
#include "tools/calibration/CLB_Point_Edit.h"

#include <array>
#include <cstdint>
#include <string>

namespace calibration::edit_common {

// The highest point index the arrays can hold, whatever the count says.
int Top_Index();
bool Is_Point(int i);
bool Idling_Ticked();
bool Point_Select();

void Set_Cursor(CLB_Cursor c);
void Show_Hint(const std::string& text);

// The first point within six pixels of (petrol a, value b), or -1.
int Point_Under(int32_t a, int32_t b, const std::array<int32_t, 9>& values);
// Nothing under the pointer: plain edits, pointer and no hint (the chart redrawn when the pointer
// changes back).
void Show_Nothing_Under();
// The idle point (and the one below it with point selection) cannot be grabbed while Idling is
// ticked.
bool Idle_Protected(int found);
// The point becomes the selection: its pointer (the top point's is top_cursor), the chart and the
// hint.
void Take_Point(int found, int& selected, CLB_Cursor top_cursor);

// An inner point s to (petrol a, value b) between its neighbours' petrol times, and, unless the
// firmware lets points cross, between their values; false when it stays.
bool Move_Inner(int s, int32_t a, int32_t b, std::array<int32_t, 9>& values);

// A digit key (character codes '0'..'8') chooses or lets go of a point, and a knee choice under
// way is taken for the chosen point. The page is the one shown.
void Select_Digit(int key, int& selected);
// After a mouse step: with a knee choice under way the selected point is offered to select_key.
void Offer_Knee_Choice(int selected, void (*select_key)(int));

} // namespace calibration::edit_common
