/*
 * Holds the pointer to the current state object and reaches it through the layer's mark.
 */
#include "model/Model_Layer_State.h"

namespace configuration {

Model_Layer_State* Model_Layer_State::Current = nullptr;

Model_Layer_State& model_layer() { return shell::Layer_State_Mark<Model_Layer_State>::In_Place(Model_Layer_State::Current, "model"); }

} // namespace configuration
