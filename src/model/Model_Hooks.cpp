/*
 * Keeps one hook set, built at the first call and shared by reference.
 */
#include "model/Model_Hooks.h"

namespace configuration {

Model_Hooks& hooks()
{
    static Model_Hooks h;
    return h;
}

} // namespace configuration
