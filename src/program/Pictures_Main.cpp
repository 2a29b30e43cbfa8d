// Writes the program's own option and injector pictures into a start folder (the current folder
// when none is given), keeping any picture already there. The start command runs it.
#include "tools/configuration/Program_Pictures.h"

#include <QGuiApplication>

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    // Drawing text needs the fonts of a GUI application, not a display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string folder = argc > 1 ? argv[1] : ".";
    int failed = 0;
    for (const std::string& line : configuration::Write_Program_Pictures(folder)) {
        std::cout << line << "\n";
        failed += line.rfind("not written: ", 0) == 0;
    }
    return failed ? 1 : 0;
}
