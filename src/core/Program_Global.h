#pragma once
// Each subsystem's state object lives once per process; a test starts from a fresh one by assigning
// a new value to it.
namespace shell {

template <typename T> T& Program_Global()
{
    static T value;
    return value;
}

} // namespace shell
