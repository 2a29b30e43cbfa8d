#pragma once
// The start a bench of the whole program shares: offscreen unless a display is chosen, one
// application, and a temporary folder of its own as the current folder (the program keeps its
// settings file there) with the program's state as at start-up.
#include "program/Program.h"
#include "program/Program_State.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>

inline void Offscreen_Unless_Chosen()
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

namespace bench {

class Program_Start {
public:
    Program_Start(int& argc, char** argv) : app_((Offscreen_Unless_Chosen(), argc), argv)
    {
        QDir::setCurrent(folder_.path());
        program::Reset_Program_State();
    }

    QString Folder() const { return folder_.path(); }

private:
    QApplication app_;
    program::Program program_;
    QTemporaryDir folder_;
};

} // namespace bench
