#pragma once
// The model's helper for its remaining hooks (what it tells the layers above goes through
// Model_Events).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace configuration {

// Runs a hook when it is bound.
template <class Hook, class... Args>
void Call(const Hook& hook, Args&&... args)
{
    if (hook)
        hook(std::forward<Args>(args)...);
}

} // namespace configuration
