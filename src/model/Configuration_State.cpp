/*
 * Gives access to the single State held in model_layer() and gathers refused car-file values in
 * its Out_Of_Limits list.
 */
#include "model/Configuration_State.h"
#include "model/Model_Layer_State.h"

#include <algorithm>

namespace configuration {

namespace {
State& instance() { return model_layer().Configuration; }
} // namespace

State& state() { return instance(); }

// Assigns into the existing object, so a reference taken earlier from state() sees the fresh
// values.
void reset_state() { instance() = State{}; }

void Refuse_File_Value(const std::string& key, const std::string& value)
{
    std::vector<std::string>& refused = instance().Out_Of_Limits;
    std::string entry = key + " " + value;
    // Keys read twice (the switching keys) are named once.
    if (std::find(refused.begin(), refused.end(), entry) == refused.end())
        refused.push_back(std::move(entry));
}

void Refuse_File_Value(const std::string& key, int32_t value) { Refuse_File_Value(key, std::to_string(value)); }

} // namespace configuration
