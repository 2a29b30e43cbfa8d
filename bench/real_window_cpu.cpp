// CPU per accepted live reply of the whole program (its own executable, in a real window on an X
// display with a window manager) while it polls the stand-alone fake controller, against a bare
// Qt window (this bench started again with --bare) over the same wall time in the same run, and
// against the same bare window flipping one small label's colour twice per reply: the protocol
// lamp's two flashes per exchange, the least repainting a polling window can show; and against the
// lamp window that also writes a page of 30 value labels anew at each reply ("page30"), what a page
// of plain Qt labels showing every reply's values costs. With indicator windows open, also against
// the lamp window with as many small windows beside it, each writing one label anew at each reply
// ("lamp+N"): every top-level window repainted per reply is one more flush to the X server. On the
// Oscilloscope page, against the lamp window with a trace area of the page's size that moves left
// by a step per reply and draws only its new strip, beside 8 value labels ("lamp+scroll"): the
// least a scrolling trace with its values can cost.
// Without DISPLAY it starts Xvfb 1920x1080 and openbox on a free display number itself.
//
// The program is driven as a fitter would: its settings file in a fresh folder (the port, the
// start page, the indicator windows open) and keys sent through X (xdotool). The fake prints its
// live-reply count on SIGUSR1; CPU is read from /proc (all threads of each process).
//
//   bench_real_window_cpu [--program PATH]... [--fake PATH] [--fake-arg ARG]... [--seconds S]
//                         [--rounds N] [--scenario general|osc|indicators|configuration|calibration]...
// The fake runs a running engine (--idle) unless --fake-arg says otherwise ("" for none).
// Several --program paths (a build before and after a change) run scenario by scenario, one after
// the other, so both see the same machine.
#include "Exchange_Timing.h"
#include "Real_Window_Rig.h"
#include "support/Temperature_Table.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

using bench::Fake;
using bench::Own_Display;
using bench::Sleep_Ms;

constexpr int Indicator_Windows = 11;

// A trace area that moves its picture left by a step at each reply and draws only the strip let in.
class Scrolled_Trace : public QWidget
{
public:
    static constexpr int Step = 8, Traces = 8;
    explicit Scrolled_Trace(QWidget* parent) : QWidget(parent)
    {
        // Opaque, so scroll() moves the pixels already drawn and repaints only the strip let in.
        setAttribute(Qt::WA_OpaquePaintEvent);
        last_.fill(0);
        next_.fill(0);
    }
    void Next()
    {
        last_ = next_;
        for (int c = 0; c < Traces; ++c)
            next_[c] = (next_[c] * 7 + 13 + c * 31) % std::max(height(), 1);
        scroll(-Step, 0);
    }

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        p.fillRect(e->rect(), Qt::black);
        p.setClipRect(e->rect());
        for (int c = 0; c < Traces; ++c) {
            p.setPen(QColor::fromHsv(c * 40, 255, 255));
            p.drawLine(width() - Step - 1, last_[c], width() - 1, next_[c]);
        }
    }

private:
    std::array<int, Traces> last_{}, next_{};
};

// A bare window with a tab widget and a label, shown: the floor any Qt program pays. Given a rate,
// the label's colour flips that many times a second; given a count of labels too, the first tab
// shows that many value labels, all written anew at every second flip (once per reply); given a
// count of windows, that many small windows show one such label each; given "scroll", the first
// tab also holds a scrolled trace area.
int Run_Bare_Window(int argc, char** argv)
{
    const double flips = argc > 2 ? std::atof(argv[2]) : 0.0;
    const int values = argc > 3 ? std::atoi(argv[3]) : 0;
    const int windows = argc > 4 ? std::atoi(argv[4]) : 0;
    const bool scrolled = argc > 5 && std::strcmp(argv[5], "scroll") == 0;
    Scrolled_Trace* trace = nullptr;
    QApplication app(argc, argv);
    QWidget w;
    auto* tabs = new QTabWidget(&w);
    std::vector<QLabel*> page;
    for (int i = 0; i < 8; ++i) {
        auto* sheet = new QWidget;
        if (i == 0)
            for (int k = 0; k < values; ++k) {
                auto* l = new QLabel("0", sheet);
                l->setGeometry(10 + (k % 5) * 150, 10 + (k / 5) * 60, 140, 50);
                page.push_back(l);
            }
        if (i == 0 && scrolled) {
            trace = new Scrolled_Trace(sheet);
            trace->setGeometry(4, 130, 767, 295);
        }
        tabs->addTab(sheet, QString::number(i));
    }
    tabs->setGeometry(0, 0, 785, 480);
    auto* status = new QLabel("status", &w);
    status->setGeometry(0, 490, 785, 20);
    w.resize(785, 517);
    w.setWindowTitle("Bare Qt window");
    w.move(1100, 40);
    w.show();
    std::vector<std::unique_ptr<QWidget>> others;
    for (int n = 0; n < windows; ++n) {
        auto& o = others.emplace_back(std::make_unique<QWidget>());
        auto* l = new QLabel("0", o.get());
        l->setGeometry(10, 40, 280, 60);
        page.push_back(l);
        o->setWindowTitle(QString("Bare window %1").arg(n + 1));
        o->setGeometry((n % 6) * 310, 660 + (n / 6) * 200, 300, 180);
        o->show();
    }
    QTimer::singleShot(0, [] {
        std::printf("shown\n");
        std::fflush(stdout);
    });
    QTimer flip;
    if (flips > 0) {
        status->setAutoFillBackground(true);
        QObject::connect(&flip, &QTimer::timeout, status, [status, &page, trace] {
            QPalette p = status->palette();
            p.setColor(QPalette::Window, p.color(QPalette::Window) == Qt::green ? Qt::gray : Qt::green);
            status->setPalette(p);
            // Once per reply (every second flip): every label a new text, a value moving in its
            // last digits, and the trace area a step on.
            static int reply = 0;
            if (p.color(QPalette::Window) != Qt::green)
                return;
            ++reply;
            for (size_t k = 0; k < page.size(); ++k)
                page[k]->setText(QString::number(1000 + int(k) * 37 + reply % 100) + ".0");
            if (trace)
                trace->Next();
        });
        flip.start(int(1000 / flips));
    }
    return app.exec();
}

// CPU of every thread of the process so far, in seconds (scheduler run time, nanoseconds).
double Process_Cpu(qint64 pid)
{
    double total = 0;
    const QDir tasks(QString("/proc/%1/task").arg(pid));
    for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile f(tasks.filePath(t) + "/schedstat");
        if (f.open(QIODevice::ReadOnly))
            total += QString::fromLatin1(f.readAll()).split(' ').value(0).toDouble() / 1e9;
    }
    return total;
}

bool Run(const QString& program, const QStringList& args, QString* out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(10000))
        return false;
    if (out)
        *out = QString::fromLocal8Bit(p.readAllStandardOutput());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

std::string Pad(const std::string& key) { return key.size() < 29 ? key + std::string(29 - key.size(), ' ') : key + " "; }

// The settings file of a fitter who left the program on this page (and these indicator windows
// open) with the port of the fake, and the fake's temperature file.
void Write_Settings(const QString& folder, const QString& port, int page, bool indicators)
{
    std::string text;
    auto key = [&](const std::string& k, const std::string& v) { text += Pad(k) + v + " {}\r\n"; };
    key("Port_Name", port.toStdString());
    key("Search_Port", "False");
    key("Save_Load_Data", "False");
    key("UpDate", "False");
    key("Sound_ON", "False");
    key("Select_Page", "True");
    key("Page_Number", std::to_string(page));
    if (indicators)
        for (int n = 1; n <= Indicator_Windows; ++n) {
            const std::string s = std::to_string(n);
            key("Form_ICO_Flag_" + s, "True");
            key("Form_ICO_Left_" + s, std::to_string(((n - 1) % 6) * 310));
            key("Form_ICO_Top_" + s, std::to_string(660 + ((n - 1) / 6) * 200));
            key("Form_ICO_Width_" + s, "300");
            key("Form_ICO_Height_" + s, "180");
        }
    QFile f(folder + "/Drovan.ini");
    f.open(QIODevice::WriteOnly);
    f.write(text.c_str());
    // The fake's temperature table as the program's temperature file.
    test_support::Write_Fake_Temperature_File((folder + "/Drovan.dat").toStdString());
}

// A scenario's own reference beside the lamp: the lamp window with that many value labels, small
// windows or a scrolled trace area. No name: none.
struct Floor {
    const char* Name = nullptr;
    int Values = 0, Windows = 0;
    bool Scroll = false;
};

struct Scenario {
    const char* Name;
    const char* Title;
    int Page;
    bool Indicators;
    const char* Keys;  // sent to the main window once it polls; empty: none
    Floor Own_Floor;
};

const Scenario Scenarios[] = {
    {"general", "General page, older generation", 0, false, "", {}},
    {"osc", "Oscilloscope page, recording", 3, false, "s", {"lamp+scroll", 8, 0, true}},
    {"indicators", "all 11 indicator windows open", 0, true, "", {"lamp+11 windows", 0, Indicator_Windows, false}},
    {"configuration", "Configuration page", 1, false, "", {}},
    {"calibration", "Calibration page, live point", 2, false, "", {}},
};

struct Figures {
    double Seconds = 0, Replies = 0, Program = 0, Bare = 0, Lamp = 0, Page30 = 0, Own_Floor = 0;
    bool Ok = false;
    // The live polls of the measured time as the fake timed them.
    std::optional<bench::Poll_Figures> Polls;
};

// The main window's X id (its title starts with the program's name and version).
QString Main_Window(qint64 pid)
{
    QString out;
    if (!Run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(pid), "--name", "  V"}, &out))
        return {};
    return out.split('\n', Qt::SkipEmptyParts).value(0);
}

Figures Measure(const QString& program, const QString& fake_path, const QStringList& fake_args, const QString& self,
                const Scenario& sc, int seconds)
{
    Figures f;
    QTemporaryDir folder;
    // DROVAN_BENCH_KEEP=1 leaves the folder (settings, the program's error output) for a look.
    folder.setAutoRemove(!qEnvironmentVariableIsSet("DROVAN_BENCH_KEEP"));
    Fake fake;
    if (!fake.Start(fake_path, fake_args)) {
        std::fprintf(stderr, "the fake controller did not start\n");
        return f;
    }
    Write_Settings(folder.path(), fake.port, sc.Page, sc.Indicators);
    QProcess app;
    app.setWorkingDirectory(folder.path());
    app.setStandardOutputFile(QProcess::nullDevice());
    app.setStandardErrorFile(folder.path() + "/stderr.txt");
    app.start(program, {});
    if (!app.waitForStarted(5000)) {
        std::fprintf(stderr, "%s did not start\n", qPrintable(program));
        return f;
    }
    // Polling: the configuration read done and live replies coming steadily.
    if (!fake.Wait_For_Polling()) {
        std::fprintf(stderr, "%s: no live polling\n", sc.Name);
        app.terminate();
        app.waitForFinished(5000);
        return f;
    }
    if (*sc.Keys) {
        const QString window = Main_Window(app.processId());
        if (window.isEmpty() || !Run("xdotool", {"windowactivate", "--sync", window}) ||
            !Run("xdotool", {"key", "--window", window, sc.Keys})) {
            std::fprintf(stderr, "%s: keys not sent\n", sc.Name);
        }
    }
    // The reply rate, for the lamp window's flips.
    QElapsedTimer rate_wall;
    rate_wall.start();
    const auto rate0 = fake.Live();
    Sleep_Ms(2000);
    const auto rate1 = fake.Live();
    const double rate = rate0 && rate1 ? double(*rate1 - *rate0) / (rate_wall.nsecsElapsed() / 1e9) : 0.0;
    QProcess bare, lamp, page30, own_floor;
    bare.start(self, {"--bare"});
    lamp.start(self, {"--bare", QString::number(2 * rate)});
    page30.start(self, {"--bare", QString::number(2 * rate), "30"});
    std::vector<QProcess*> refs{&bare, &lamp, &page30};
    if (const Floor& fl = sc.Own_Floor; fl.Name) {
        own_floor.start(self, {"--bare", QString::number(2 * rate), QString::number(fl.Values),
                               QString::number(fl.Windows), fl.Scroll ? "scroll" : ""});
        refs.push_back(&own_floor);
    }
    for (QProcess* p : refs)
        if (!p->waitForStarted(5000) || !p->waitForReadyRead(10000)) {
            std::fprintf(stderr, "the bare window did not show\n");
            return f;
        }
    Sleep_Ms(2000);  // all settle: first paints, the page's first draw

    std::vector<bench::Fake_Exchange_Line> exchanges;
    bench::Take_Fake_Exchanges(fake.p, exchanges);
    exchanges.clear();
    const auto live0 = fake.Live();
    const double p0 = Process_Cpu(app.processId()), b0 = Process_Cpu(bare.processId()),
                 l0 = Process_Cpu(lamp.processId()), g0 = Process_Cpu(page30.processId()),
                 o0 = own_floor.processId() ? Process_Cpu(own_floor.processId()) : 0;
    QElapsedTimer wall;
    wall.start();
    Sleep_Ms(seconds * 1000);
    const double p1 = Process_Cpu(app.processId()), b1 = Process_Cpu(bare.processId()),
                 l1 = Process_Cpu(lamp.processId()), g1 = Process_Cpu(page30.processId()),
                 o1 = own_floor.processId() ? Process_Cpu(own_floor.processId()) : 0;
    const auto live1 = fake.Live();
    if (bench::Take_Fake_Exchanges(fake.p, exchanges))
        f.Polls = bench::Poll_Cycles(exchanges, 60);
    f.Seconds = wall.nsecsElapsed() / 1e9;
    f.Program = p1 - p0;
    f.Bare = b1 - b0;
    f.Lamp = l1 - l0;
    f.Page30 = g1 - g0;
    f.Own_Floor = o1 - o0;
    f.Replies = live0 && live1 ? double(*live1 - *live0) : 0;
    f.Ok = f.Replies > 0;

    for (QProcess* p : refs) {
        p->terminate();
        p->waitForFinished(3000);
    }
    app.terminate();
    if (!app.waitForFinished(10000)) {
        app.kill();
        app.waitForFinished(3000);
    }
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--bare") == 0)
        return Run_Bare_Window(argc, argv);
    QCoreApplication app(argc, argv);
    bench::Program_Options o(20, 1);
    // A running engine whose values move from reply to reply (on gas after 30 replies).
    QStringList fake_args{"--idle"};
    bool fake_args_given = false;
    QStringList wanted;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        const QString v = QString::fromLocal8Bit(argv[i + 1]);
        if (o.Take(a, v, 3))
            continue;
        if (a == "--fake-arg") {
            if (!fake_args_given)
                fake_args.clear();
            fake_args_given = true;
            if (!v.isEmpty())
                fake_args << v;
        } else if (a == "--scenario")
            wanted << v;
        else {
            std::fprintf(stderr, "unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (!o.Ready())
        return 1;
    Own_Display display;
    if (!display.Start(80)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    std::printf("%-32s %-10s %8s %9s %9s %9s %9s %9s %9s %9s %9s %7s %7s\n", "scenario", "program", "replies/s",
                "prog %", "prog ms/r", "bare %", "bare ms/r", "lamp %", "lamp ms/r", "page30 %", "p30 ms/r", "x lamp",
                "x p30");
    bool all_ok = true;
    for (const Scenario& sc : Scenarios) {
        if (!wanted.isEmpty() && !wanted.contains(sc.Name))
            continue;
        for (int r = 0; r < o.rounds; ++r)
            for (int k = 0; k < o.programs.size(); ++k) {
                const Figures f = Measure(o.programs[k], o.fake, fake_args, self, sc, o.seconds);
                all_ok = all_ok && f.Ok;
                const QString label = o.programs.size() > 1 ? QString("#%1").arg(k + 1) : QString("Drovan");
                const double s = std::max(f.Seconds, 1e-9);
                auto per_reply = [&](double cpu) { return f.Replies ? 1000 * cpu / f.Replies : 0.0; };
                auto ratio = [&](double ref) { return ref > 0 ? f.Program / ref : 0.0; };
                std::printf("%-32s %-10s %8.1f %8.2f%% %9.2f %8.2f%% %9.2f %8.2f%% %9.2f %8.2f%% %9.2f %7.2f %7.2f\n",
                            sc.Title, qPrintable(label), f.Replies / s, 100 * f.Program / s, per_reply(f.Program),
                            100 * f.Bare / s, per_reply(f.Bare), 100 * f.Lamp / s, per_reply(f.Lamp),
                            100 * f.Page30 / s, per_reply(f.Page30), ratio(f.Lamp), ratio(f.Page30));
                if (const char* name = sc.Own_Floor.Name; name && f.Own_Floor > 0)
                    std::printf("    %s %.2f%% %.2f ms/r; program x %s %.2f\n", name, 100 * f.Own_Floor / s,
                                per_reply(f.Own_Floor), name, ratio(f.Own_Floor));
                if (f.Polls)
                    bench::Print_Poll_Figures("    live", *f.Polls);
                std::fflush(stdout);
            }
    }
    if (o.programs.size() > 1)
        for (int k = 0; k < o.programs.size(); ++k)
            std::printf("#%d %s\n", k + 1, qPrintable(o.programs[k]));
    return all_ok ? 0 : 1;
}
