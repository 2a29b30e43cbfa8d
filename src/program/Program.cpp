#include "program/Program.h"

#include <cstdio>
#include <cstdlib>

namespace program {

namespace {
Program* current = nullptr;
} // namespace

Program::Program()
{
    if (current) {
        std::fputs("program made twice\n", stderr);
        std::abort();
    }
    States.emplace();
    current = this;
}

Program::~Program()
{
    States.reset();
    current = nullptr;
}

void Program::Renew()
{
    // The old states go first: a layer's state exists once at a time.
    States.reset();
    States.emplace();
}

Program& program()
{
    if (!current) {
        std::fputs("no program made\n", stderr);
        std::abort();
    }
    return *current;
}

} // namespace program
