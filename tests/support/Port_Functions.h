#pragma once
// A port listener made of functions, for the port's own tests; an empty one does nothing and
// wants no bytes.
#include "link/TComPort.h"

#include <functional>

namespace test_support {

struct Port_Functions final : comm::Port_Listener {
    std::function<void()> After_Open;
    std::function<void()> After_Close;
    std::function<void()> Rx_Begin;
    std::function<void(int count)> Rx_Char;
    std::function<int()> Rx_Wanted;

    void Port_After_Open() override
    {
        if (After_Open)
            After_Open();
    }
    void Port_After_Close() override
    {
        if (After_Close)
            After_Close();
    }
    void Port_Rx_Begin() override
    {
        if (Rx_Begin)
            Rx_Begin();
    }
    void Port_Rx_Char(int count) override
    {
        if (Rx_Char)
            Rx_Char(count);
    }
    int Port_Rx_Wanted() override { return Rx_Wanted ? Rx_Wanted() : 0; }
};

} // namespace test_support
