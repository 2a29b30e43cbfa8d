// Every hook of the program, bound once, read top to bottom in start-up order: the core services
// first, then the model, the link, the page logic and last the windows.
#include "program/Wiring.h"

namespace program {

namespace {

void Wire_Core()
{
}

void Wire_Model()
{
}

void Wire_Link()
{
}

void Wire_Tools()
{
}

void Wire_Windows()
{
}

} // namespace

void Wire_Program()
{
    Wire_Core();
    Wire_Model();
    Wire_Link();
    Wire_Tools();
    Wire_Windows();
}

const std::vector<Waiting_Hook>& Waiting_Hooks()
{
    static const std::vector<Waiting_Hook> waiting = {
    };
    return waiting;
}

} // namespace program
