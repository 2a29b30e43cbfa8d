// Peak resident memory (VmHWM) of the whole program, started in a fresh folder, linked to the
// stand-alone fake controller and polling on the General page for a while, against the bare Qt
// window (bench_bare_window_program) shown for the same time in the same round, at its own size and
// maximised as the program's window is (its backing store is the screen's size).
//
//   bench_peak_memory [--program PATH]... [--fake PATH] [--seconds S] [--rounds N]
// Without DISPLAY it starts Xvfb 1920x1080 and openbox on a free display number itself. Several
// --program paths (a build before and after a change) run one after the other in each round; the
// program reads the settings named after its executable, so a kept copy is named Drovan too
// (e.g. /tmp/before/Drovan).
#include "Real_Window_Rig.h"
#include "support/Temperature_Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace {

using bench::Fake;
using bench::Median;
using bench::Own_Display;
using bench::Sleep_Ms;

// VmHWM of the process, in MB; NaN when it cannot be read.
double Peak_Rss_MB(qint64 pid)
{
    QFile f(QString("/proc/%1/status").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return NAN;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return NAN;
}

void Stop(QProcess& p)
{
    p.terminate();
    if (!p.waitForFinished(10000)) {
        p.kill();
        p.waitForFinished(3000);
    }
}

// The settings of a fitter who left the program on the General page, with the fake's port.
void Write_Settings(const QString& folder, const QString& port)
{
    std::string text;
    auto key = [&](std::string k, const std::string& v) {
        k.resize(std::max<size_t>(k.size() + 1, 30), ' ');
        text += k + v + " {}\r\n";
    };
    key("Port_Name", port.toStdString());
    key("Search_Port", "False");
    key("Save_Load_Data", "False");
    key("UpDate", "False");
    key("Sound_ON", "False");
    key("Select_Page", "True");
    key("Page_Number", "0");
    QFile f(folder + "/Drovan.ini");
    f.open(QIODevice::WriteOnly);
    f.write(text.c_str());
    test_support::Write_Fake_Temperature_File((folder + "/Drovan.dat").toStdString());
}

// The program polling the fake for `seconds` once live replies come steadily; NaN if it never polls.
double Program_Peak(const QString& program, const QString& fake_path, int seconds)
{
    QTemporaryDir folder;
    Fake fake;
    if (!fake.Start(fake_path, {"--idle"})) {
        std::fprintf(stderr, "the fake controller did not start\n");
        return NAN;
    }
    Write_Settings(folder.path(), fake.port);
    QProcess app;
    app.setWorkingDirectory(folder.path());
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(QProcess::nullDevice());
    app.start(program, {});
    if (!app.waitForStarted(5000))
        return NAN;
    if (!fake.Wait_For_Polling()) {
        std::fprintf(stderr, "%s: no live polling\n", qPrintable(program));
        Stop(app);
        return NAN;
    }
    Sleep_Ms(seconds * 1000);
    const double peak = Peak_Rss_MB(app.processId());
    Stop(app);
    return peak;
}

double Bare_Peak(const QString& bare, int seconds, const QStringList& arguments)
{
    QProcess p;
    p.start(bare, arguments);
    if (!p.waitForStarted(5000))
        return NAN;
    Sleep_Ms(2000 + seconds * 1000);
    const double peak = Peak_Rss_MB(p.processId());
    Stop(p);
    return peak;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString here = QCoreApplication::applicationDirPath();
    bench::Program_Options o(10, 3);
    const QString bare = here + "/bench_bare_window_program";
    for (int i = 1; i + 1 < argc; i += 2)
        if (!o.Take(argv[i], QString::fromLocal8Bit(argv[i + 1]), 1)) {
            std::fprintf(stderr, "usage: %s [--program PATH]... [--fake PATH] [--seconds S] [--rounds N]\n", argv[0]);
            return 2;
        }
    if (!o.Ready({bare}))
        return 1;
    Own_Display display;
    if (!display.Start(120)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    // The programs draw on the display, not offscreen.
    qunsetenv("QT_QPA_PLATFORM");
    std::vector<double> bare_peaks, maximised_peaks;
    std::vector<std::vector<double>> program_peaks(size_t(o.programs.size()));
    for (int r = 0; r < o.rounds; ++r) {
        bare_peaks.push_back(Bare_Peak(bare, o.seconds, {}));
        maximised_peaks.push_back(Bare_Peak(bare, o.seconds, {QStringLiteral("--maximised")}));
        for (int k = 0; k < o.programs.size(); ++k)
            program_peaks[size_t(k)].push_back(Program_Peak(o.programs[k], o.fake, o.seconds));
    }
    const double floor = Median(bare_peaks);
    const double maximised = Median(maximised_peaks);
    std::printf("peak RSS (VmHWM) after %d s polling on the General page, %d rounds, medians\n", o.seconds, o.rounds);
    std::printf("%-44s %9s %7s %11s\n", "program", "peak MB", "ratio", "ratio max.");
    std::printf("%-44s %9.1f %7.2f %11.2f\n", "bare Qt window", floor, 1.0, floor / maximised);
    std::printf("%-44s %9.1f %7.2f %11.2f\n", "bare Qt window, maximised", maximised, maximised / floor, 1.0);
    bool ok = !std::isnan(floor) && !std::isnan(maximised);
    for (int k = 0; k < o.programs.size(); ++k) {
        const double m = Median(program_peaks[size_t(k)]);
        ok = ok && !std::isnan(m);
        std::printf("%-44s %9.1f %7.2f %11.2f\n", qPrintable(o.programs[k]), m, m / floor, m / maximised);
    }
    return ok ? 0 : 1;
}
