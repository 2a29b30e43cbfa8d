/*
 * Hands out and resets the page state held in the tools layer.
 */
#include "tools/configuration/CFG_Page_State.h"
#include "tools/Tools_Layer_State.h"

namespace configuration {

Page_State& page_state() { return tools::tools_layer().CFG_Page; }

// Assigned in place, so Page_State references stay valid but pointers into Controls do not.
void reset_page_state() { page_state() = Page_State{}; }

} // namespace configuration
