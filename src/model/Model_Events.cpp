#include "model/Model_Events.h"
#include "model/Model_Layer_State.h"

namespace configuration {

// Made and dropped with the layer's state: a renewed program has no listener of the one before.
Model_Events& model_events() { return model_layer().Events; }

} // namespace configuration
