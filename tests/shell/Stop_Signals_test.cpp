// The built program as a child process, offscreen in an empty folder of its own (its start-up then
// warns of a missing file in a box): SIGTERM and SIGINT end it as the main window's close does, with
// its settings written whole and exit code 0.
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <gtest/gtest.h>

#include <csignal>
#include <string>

using namespace test_support;

namespace {

// The process has its own handler for the signal: its caught-signals mask has the bit.
bool Catches(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

TEST(Stop_Signals, Term_And_Int_End_The_Program_As_Its_Close_Does)
{
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/../src/Drovan";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(program))) << program;
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGINT");
        Temp_Folder dir;
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(dir.Root()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(program), {});
        ASSERT_TRUE(p.waitForStarted(30000));
        ASSERT_TRUE(Wait_Until([&] { return Catches(p.processId(), signal); }, 60000)) << "no handler";
        ::kill(pid_t(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(60000)) << "did not end";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // The close writes every setting; the start-up alone writes only its first line.
        const std::string settings = dir.Read("Drovan.ini");
        EXPECT_NE(settings.find("\r\nPORT_NAME                    COM1 {"), std::string::npos) << settings;
        EXPECT_NE(settings.find("\r\nSAVE_BY_CLOSED               True {"), std::string::npos);
    }
}

// Indicator windows open when SIGTERM comes keep their keys, whether the close saves every setting
// or not.
TEST(Stop_Signals, Term_Keeps_The_Keys_Of_Open_Indicator_Windows)
{
    const std::string program = QCoreApplication::applicationDirPath().toStdString() + "/../src/Drovan";
    ASSERT_TRUE(QFile::exists(QString::fromStdString(program))) << program;
    for (const char* save_all : {"True", "False"}) {
        SCOPED_TRACE(std::string("Save_by_Closed ") + save_all);
        Temp_Folder dir;
        dir.Write("Drovan.ini", std::string("Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n") +
                                    "Save_by_Closed " + save_all + "\r\n" +
                                    "Form_ICO_Flag_4 True\r\nForm_ICO_Top_4 150\r\nForm_ICO_Left_4 250\r\n"
                                    "Form_ICO_Flag_10 True\r\nForm_ICO_Top_10 300\r\nForm_ICO_Left_10 350\r\n");
        QProcess p;
        p.setWorkingDirectory(QString::fromStdString(dir.Root()));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        p.start(QString::fromStdString(program), {});
        ASSERT_TRUE(p.waitForStarted(30000));
        ASSERT_TRUE(Wait_Until([&] { return Catches(p.processId(), SIGTERM); }, 60000)) << "no handler";
        ::kill(pid_t(p.processId()), SIGTERM);
        ASSERT_TRUE(p.waitForFinished(60000)) << "did not end";
        EXPECT_EQ(p.exitCode(), 0);
        // Keys in any letter case: a file only loaded and written back keeps them as they were.
        const std::string settings = QString::fromStdString(dir.Read("Drovan.ini")).toUpper().toStdString();
        for (const char* key : {"FORM_ICO_FLAG_4 ", "FORM_ICO_TOP_4 ", "FORM_ICO_LEFT_4 ", "FORM_ICO_FLAG_10 ",
                                "FORM_ICO_TOP_10 ", "FORM_ICO_LEFT_10 "})
            EXPECT_NE(settings.find(std::string("\r\n") + key), std::string::npos) << key << "\n" << settings;
    }
}

} // namespace
