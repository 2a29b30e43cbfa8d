#pragma once
// The live polls of a run as the stand-alone fake controller saw them (it prints its exchanges on
// SIGUSR2): each poll's cycle, from the end of the reply before it to the end of its own reply,
// against the protocol floor (the reply delay plus its request and reply at 960 bytes/s), and the
// program's turn in it, from the end of the reply before to the request in (floor: the delay).
#include "Bench_Common.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <sys/types.h>
#include <vector>

namespace bench {

struct Fake_Exchange_Line {
    int Command = 0;
    int Request_Bytes = 0, Reply_Bytes = 0;
    double In_Ms = 0, Done_Ms = 0;  // steady clock
};

// Adds the exchanges the fake has finished since its last print; false when it did not answer.
inline bool Take_Fake_Exchanges(QProcess& fake, std::vector<Fake_Exchange_Line>& out, int timeout_ms = 3000)
{
    ::kill(pid_t(fake.processId()), SIGUSR2);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < timeout_ms) {
        while (fake.canReadLine()) {
            const QStringList w = QString::fromLocal8Bit(fake.readLine()).trimmed().split(' ');
            if (w.size() == 6 && w[0] == "exchange")
                out.push_back({w[1].toInt(), w[2].toInt(), w[3].toInt(), w[4].toLongLong() / 1000.0,
                               w[5].toLongLong() / 1000.0});
            else if (w.size() == 2 && w[0] == "exchanges")
                return true;
        }
        fake.waitForReadyRead(100);
    }
    return false;
}

struct Poll_Figures {
    int Polls = 0;
    double Floor_Ms = 0, Actual_Ms = 0;
    double Cycle_P50 = 0, Cycle_P99 = 0, Cycle_Max = 0, Floor_Cycle = 0;
    double Turn_P50 = 0, Turn_P99 = 0, Turn_Max = 0;
    int Over_10_Ms = 0;  // cycles more than 10 ms over their floor
    double Rate_Of_Floor() const { return Actual_Ms > 0 ? 100.0 * Floor_Ms / Actual_Ms : 0.0; }
};

// Live polls ('#') that follow a live poll, with their reply: a cycle with another frame in it
// (a car number, a map layer) is left out.
inline Poll_Figures Poll_Cycles(const std::vector<Fake_Exchange_Line>& ex, int reply_delay_ms)
{
    Poll_Figures f;
    std::vector<double> cycles, turns;
    for (size_t i = 1; i < ex.size(); ++i) {
        const Fake_Exchange_Line& a = ex[i - 1];
        const Fake_Exchange_Line& b = ex[i];
        if (a.Command != '#' || b.Command != '#' || a.Reply_Bytes == 0 || b.Reply_Bytes == 0)
            continue;
        const double floor = reply_delay_ms + (b.Request_Bytes + b.Reply_Bytes) * 1000.0 / 960.0;
        const double cycle = b.Done_Ms - a.Done_Ms;
        cycles.push_back(cycle);
        turns.push_back(b.In_Ms - a.Done_Ms);
        f.Floor_Ms += floor;
        f.Actual_Ms += cycle;
        f.Floor_Cycle = floor;
        f.Over_10_Ms += cycle > floor + 10;
    }
    f.Polls = int(cycles.size());
    f.Cycle_P50 = Percentile(cycles, 0.5);
    f.Cycle_P99 = Percentile(cycles, 0.99);
    f.Cycle_Max = Percentile(cycles, 1.0);
    f.Turn_P50 = Percentile(turns, 0.5);
    f.Turn_P99 = Percentile(turns, 0.99);
    f.Turn_Max = Percentile(turns, 1.0);
    return f;
}

inline void Print_Poll_Figures(const char* label, const Poll_Figures& f)
{
    std::printf("%s polls %d: rate %.1f %% of the floor; cycle p50 %.1f p99 %.1f max %.1f ms (floor %.1f), "
                "%d over it by 10 ms; program's turn p50 %.1f p99 %.1f max %.1f ms\n",
                label, f.Polls, f.Rate_Of_Floor(), f.Cycle_P50, f.Cycle_P99, f.Cycle_Max, f.Floor_Cycle,
                f.Over_10_Ms, f.Turn_P50, f.Turn_P99, f.Turn_Max);
}

} // namespace bench
