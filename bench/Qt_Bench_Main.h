// The main of a bench that makes widgets or runs the wired program (whose hooks draw with the
// application's palette): offscreen unless a display is chosen, one application.
#pragma once

#include "program/Program.h"
#include "Program_Start.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <functional>

// `setup` runs once the application exists, before the first benchmark.
inline int Run_Qt_Benchmarks(int argc, char** argv, const std::function<void()>& setup = {})
{
    Offscreen_Unless_Chosen();
    QApplication app(argc, argv);
    program::Program program;
    if (setup)
        setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
