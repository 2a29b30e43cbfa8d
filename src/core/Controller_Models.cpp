/*
 * Keeps the model table as one constant array and hands out views of it, whole or display names
 * only.
 */
#include "core/Controller_Models.h"

#include <array>
#include <iterator>

namespace shell {

namespace {

constexpr Controller_Model Models[] = {
    {"Kelvor", "Klv 4"},     {"Kelvor6", "Klv 6"},    {"KelvorSL", "Klv SL"},   {"Celvaro4", "Clv 4"},
    {"Celvaro6", "Clv 6"},   {"Celvaro8", "Clv 8"},   {"CelvaroPM", "Clv PM"}, {"CelvaroPS", "Clv PS"},
};

} // namespace

std::span<const Controller_Model> Controller_Models() { return Models; }

std::span<const char* const> Model_Display_Names()
{
    // Built once, on the first call; static because the returned span only points into it.
    static const auto names = [] {
        std::array<const char*, std::size(Models)> a{};
        for (size_t i = 0; i < a.size(); ++i)
            a[i] = Models[i].Display_Name;
        return a;
    }();
    return names;
}

} // namespace shell
