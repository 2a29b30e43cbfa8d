#include "tools/configuration/CFG_Page_State.h"
#include "tools/Tools_Layer_State.h"

namespace configuration {

namespace {

Page_State& Instance() { return tools::tools_layer().CFG_Page; }

} // namespace

Page_State& page_state() { return Instance(); }

void reset_page_state() { Instance() = Page_State{}; }

} // namespace configuration
