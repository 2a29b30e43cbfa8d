#pragma once
// What the benches that run the whole program against the stand-alone fake controller share: a
// display of their own (Xvfb and openbox) when none is set, the fake with its live-reply count,
// and the median of a few rounds.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace bench {

inline void Sleep_Ms(int ms) { QThread::msleep(ulong(ms)); }

// The options every whole-program bench takes: the builds to run (a kept copy must be named Drovan,
// with Drovan_Pictures beside it: the program reads the settings named after itself), the fake
// controller, and the rounds' length and count.
struct Program_Options {
    QStringList programs;
    QString fake = QCoreApplication::applicationDirPath() + "/../tests/drovan_fake_controller";
    int seconds, rounds;

    Program_Options(int default_seconds, int default_rounds) : seconds(default_seconds), rounds(default_rounds) {}

    // False when the option is none of these.
    bool Take(const std::string& option, const QString& value, int least_seconds)
    {
        if (option == "--program")
            programs << QFileInfo(value).absoluteFilePath();
        else if (option == "--fake")
            fake = QFileInfo(value).absoluteFilePath();
        else if (option == "--seconds")
            seconds = std::max(least_seconds, value.toInt());
        else if (option == "--rounds")
            rounds = std::max(1, value.toInt());
        else
            return false;
        return true;
    }

    // The tree's own build when none was given. False, with the reason printed, when one of the
    // executables (and the others the bench names) is missing.
    bool Ready(const QStringList& others = {})
    {
        if (programs.isEmpty())
            programs << QCoreApplication::applicationDirPath() + "/../src/Drovan";
        for (const QString& p : programs + QStringList{fake} + others)
            if (!QFileInfo(p).isExecutable()) {
                std::fprintf(stderr, "no executable at %s\n", qPrintable(p));
                return false;
            }
        return true;
    }
};

// The median of the values that are numbers; NaN when none is.
inline double Median(std::vector<double> v)
{
    v.erase(std::remove_if(v.begin(), v.end(), [](double x) { return std::isnan(x); }), v.end());
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Xvfb 1920x1080 and openbox on a free display from first_number on, when no display is set.
struct Own_Display {
    QProcess x, wm;
    bool Start(int first_number)
    {
        if (qEnvironmentVariableIsSet("DISPLAY"))
            return true;
        int n = first_number;
        while (n < first_number + 130 && (QFileInfo::exists(QString("/tmp/.X%1-lock").arg(n)) ||
                                          QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n))))
            ++n;
        const QString display = QString(":%1").arg(n);
        x.start("Xvfb", {display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        if (!x.waitForStarted(5000))
            return false;
        for (int i = 0; i < 100 && !QFileInfo::exists(QString("/tmp/.X11-unix/X%1").arg(n)); ++i)
            Sleep_Ms(50);
        qputenv("DISPLAY", display.toLatin1());
        wm.start("openbox", {});
        wm.waitForStarted(5000);
        Sleep_Ms(500);
        std::printf("display %s (Xvfb 1920x1080 + openbox)\n", qPrintable(display));
        return true;
    }
    ~Own_Display()
    {
        for (QProcess* p : {&wm, &x})
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                p->waitForFinished(3000);
            }
    }
};

// The stand-alone fake controller: it prints its pseudo-terminal first and its live-reply count
// on SIGUSR1.
struct Fake {
    QProcess p;
    QString port;
    bool Start(const QString& path, const QStringList& args)
    {
        p.start(path, args);
        if (!p.waitForStarted(5000) || !p.waitForReadyRead(5000))
            return false;
        port = QString::fromLocal8Bit(p.readLine()).trimmed();
        return !port.isEmpty();
    }
    // Live replies answered so far.
    std::optional<long> Live()
    {
        ::kill(pid_t(p.processId()), SIGUSR1);
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 3000) {
            while (p.canReadLine()) {
                const QStringList w = QString::fromLocal8Bit(p.readLine()).trimmed().split(' ');
                if (w.size() == 3 && w[0] == "replies")
                    return w[2].toLong();
            }
            p.waitForReadyRead(100);
        }
        return std::nullopt;
    }
    // Polling under way: the configuration read done and live replies coming steadily. False
    // after a minute without.
    bool Wait_For_Polling()
    {
        long last = 0;
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            Sleep_Ms(1000);
            const auto live = Live();
            if (live && *live >= 20 && *live > last)
                return true;
            last = live.value_or(0);
            if (waited.elapsed() > 60000)
                return false;
        }
    }
    ~Fake()
    {
        if (p.state() != QProcess::NotRunning) {
            p.terminate();
            p.waitForFinished(3000);
        }
    }
};

} // namespace bench
