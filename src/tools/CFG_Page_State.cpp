/*
 * Keeps one Page_State, built on first use; a reset assigns into it, so references stay valid.
 */
#include "tools/CFG_Page_State.h"

namespace configuration {

namespace {

Page_State& Instance()
{
    static Page_State state;
    return state;
}

} // namespace

Page_State& page_state() { return Instance(); }

void reset_page_state() { Instance() = Page_State{}; }

} // namespace configuration
