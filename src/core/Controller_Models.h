#pragma once
// The controller models this program knows: the name a controller gives in its identification and
// the name shown for it. Settings take their defaults from the display names, identification maps
// a controller's name to its display name.
#include <span>

namespace shell {

struct Controller_Model {
    const char* Controller_Name;
    const char* Display_Name;
};

// The model table, in its fixed order.
std::span<const Controller_Model> Controller_Models();

// The display names of the models, in the model table's order.
std::span<const char* const> Model_Display_Names();

} // namespace shell
