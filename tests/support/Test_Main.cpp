// Test entry: a QApplication on the offscreen platform, so window tests need no display.
#include <QApplication>
#include <cstdlib>
#include <gtest/gtest.h>

#include "program/Program.h"
#include "program/Wiring.h"

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    program::Program program;
    // The program's hooks, bound as at start-up; suites that reset a subsystem keep them.
    program::Wire_Program();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
