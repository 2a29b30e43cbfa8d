// Screenshot programs: the start they share. Each puts its pictures in the folder its command line
// names and starts the program in a fresh folder of its own, whose settings file keeps it off
// every real port.
#pragma once

#include "support/Temp_Folder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <string>

namespace test_support {

// Settings lines that keep the program off any real port and out of the port search.
inline constexpr const char* Offline_Settings = "Port_Name /nonexistent/ttyDrovan\r\nSearch_Port False\r\n";

// The settings file the program reads at start-up: named after this executable.
inline std::string Settings_File_Name()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString() + ".ini";
}

// The pictures' folder, made when missing; absolute, since the program then starts in a folder of
// its own.
inline QString Shot_Folder(const char* arg)
{
    const QString out = QDir(QString::fromLocal8Bit(arg)).absolutePath();
    QDir().mkpath(out);
    return out;
}

// The pictures' folder named by the program's one argument; empty, after saying how to call the
// program, when it is missing.
inline QString Shot_Folder_Of(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER\n", argv[0]);
        return {};
    }
    return Shot_Folder(argv[1]);
}

// A picture's file named on the command line: absolute, its folder made when missing.
inline QString Shot_File(const char* arg)
{
    const QFileInfo file(QString::fromLocal8Bit(arg));
    QDir().mkpath(file.absolutePath());
    return file.absoluteFilePath();
}

// A fresh start folder, the current folder while this lives, holding the settings file.
class Shot_Start {
public:
    explicit Shot_Start(const std::string& settings) : cwd_(folder.Root()) { Write_Settings(settings); }
    void Write_Settings(const std::string& settings) const { folder.Write(Settings_File_Name(), settings); }

    Temp_Folder folder;

private:
    Scoped_Current_Dir cwd_;
};

} // namespace test_support
