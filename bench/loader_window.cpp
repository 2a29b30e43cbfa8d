// The interface's CPU during a firmware upload, on the user-interface thread's CPU clock, against
// the paced fake boot loader (9600 baud) on a pseudo-terminal at the default reply delay:
//   bare     the loader's exchange alone owns the port, no window (the baseline);
//   window   the program as it starts, its windows offscreen (or on the display chosen), the
//            loader window opened from a List_Protocol controller and Load clicked.
// Both send the same image of full-length plain records. Reported: milliseconds of CPU per frame
// of each, the window's own share (window - bare) per frame and as a share of a core over the
// upload, how often the window's gauge changed and how many paint events its widgets got; and the
// whole program's CPU (every thread of the process but the fake's: the user interface, the port's
// reader, Qt's own) per frame and as a share of a core over the upload, of each.
// Under a display (QT_QPA_PLATFORM=xcb) the window is a real one.
//
// The default image is 512 full-length records (16 KB of code in a 64 KB address space): a short
// image mostly measures the General page's lambda trend, which the per-reply work pushes at every
// loader reply too and which repaints at each until it holds its 100 points, once per run.
//
//   bench_loader_window [records=512]
#include "Bare_Upload.h"
#include "Bench_Common.h"
#include "Program_Start.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/firmware/Loader_Protocol.h"
#include "windows/firmware/TForm_Loader.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Boot_Loader.h"
#include "support/Fake_Start.h"
#include "support/Hex_Files.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

using namespace test_support;

constexpr int Reply_Delay_Ms = 60;  // the setting's default
constexpr const char* Completed = "Software update process has been completed successfully";

hex_files::Hex_Image Image(int records)
{
    hex_files::Hex_Image img('E');
    img.Info("Celvaro4", "2026.01.15", "4.60");
    // Low address bytes 00, 40, 80 and C0: none of the records reads as an info record.
    for (int r = 1; r <= records; ++r)
        img.Plain(uint16_t(0x1000 + r * 0x40), hex_files::Counting(32, uint8_t(r * 7)));
    return img;
}

// CPU of every thread of the process so far, in seconds.
double Process_Cpu()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The event loop runs as the program's own does until the exchange has sent the whole image and
// what it told the window is done: the tests' wait, which wakes every 2 ms to look, would cost
// more than the upload.
bool Run_Until_Completed(int timeout_ms)
{
    QEventLoop loop;
    bool done = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(
        &firmware::loader(), &firmware::Loader_Protocol::Upload_Completed, &loop,
        [&] {
            done = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    limit.start(timeout_ms);
    loop.exec();
    return done;
}

struct Run {
    double cpu_s = 0;
    // The process's CPU, the fake controller's thread taken off.
    double program_s = 0;
    double wall_s = 0;
    size_t frames = 0;
    int gauge_changes = 0;
    int paints = 0;
    std::map<std::string, int> other_paints;
    bool ok = false;
};

Run Bare(const hex_files::Hex_Image& img)
{
    Run run;
    bench::Bare_Upload up(img.Device_Letter(), Reply_Delay_Ms);
    if (!up.Connect())
        return run;
    up.Load(img.Bytes_Text());
    const double cpu0 = bench::Thread_Cpu();
    const double program0 = Process_Cpu() - up.Fake.Thread_Cpu_Seconds();
    const auto t0 = std::chrono::steady_clock::now();
    up.Start();
    run.ok = Run_Until_Completed(60 * 60 * 1000);
    run.cpu_s = bench::Thread_Cpu() - cpu0;
    run.program_s = Process_Cpu() - up.Fake.Thread_Cpu_Seconds() - program0;
    run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.frames = up.Fake.Exchanges().size();
    return run;
}

// Paint events of the window's widgets.
class Paint_Counter : public QObject {
public:
    explicit Paint_Counter(QWidget* window) : window_(window) {}
    int Count = 0;
    // Paint events of every window's widgets, by window and widget name.
    std::map<std::string, int> Others;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() != QEvent::Paint || !o->isWidgetType())
            return false;
        QWidget* w = static_cast<QWidget*>(o);
        if (w->window() == window_)
            ++Count;
        ++Others[w->window()->objectName().toStdString() + "/" + w->objectName().toStdString() + " (" +
                     w->metaObject()->className() + ")"];
        return false;
    }

private:
    QWidget* window_;
};

Run Window(const hex_files::Hex_Image& img, const std::string& root)
{
    Run run;
    program::Reset_Program_State();
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Controller> fake;
    Fake_Boot_Loader boot(5, img.Device_Letter());
    Start_List_Fake(fake, list, List_Identity(), [&](Fake_List& l) { boot.Wake_After_List(l); });
    if (!fake) {
        std::fprintf(stderr, "no fake controller\n");
        return run;
    }
    fake->Register(0xF1, boot.Protocol());
    shell::state().Start_Folder = root;
    shell::Settings().Reply_Delay = Reply_Delay_Ms;
    shell::Create_All_Windows();
    if (shell::TForm_OstrelGAS* main = test_support::Main_Window())
        main->show();
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    if (!comm::Open_Port()) {
        std::fprintf(stderr, "port not opened\n");
        return run;
    }
    if (!Wait_Until([] {
            const comm::List_Protocol_Class* lp = comm::Active_List_Protocol();
            return comm::state().Link_Up_Flag && lp && lp->Interpreter.Loaded == comm::Comm_Program_Id::Monitoring_Loop &&
                   comm::state().Request_Code == 0;
        }, 20000)) {
        std::fprintf(stderr, "no live polling\n");
        return run;
    }
    firmware::Open_Loader();
    firmware::TForm_Loader* w = test_support::Loader_Window();
    if (!w || !Wait_Until([&] { return w->isVisible() && firmware::state().Loader_Connected_Flag == 1; }, 20000) ||
        !Wait_Until([&] { return !w->Timer_Loader_List.isActive() && !w->Line_Files.empty(); }, 20000)) {
        std::fprintf(stderr, "no loader window with its list\n");
        return run;
    }
    w->ListBox_Loader_File_List->setCurrentRow(0);
    w->ListBox_Loader_File_ListClick();
    QObject::connect(w->Gauge_Loader_Transmit, &QProgressBar::valueChanged, w, [&] { ++run.gauge_changes; });
    Paint_Counter paints(w);
    qApp->installEventFilter(&paints);
    fake->Clear_Exchanges();
    const double cpu0 = bench::Thread_Cpu();
    const double program0 = Process_Cpu() - fake->Thread_Cpu_Seconds();
    const auto t0 = std::chrono::steady_clock::now();
    w->Button_Loader_Load->click();
    run.ok = Run_Until_Completed(60 * 60 * 1000) && w->Label_Loader_Prompt->text().toStdString() == Completed;
    run.cpu_s = bench::Thread_Cpu() - cpu0;
    run.program_s = Process_Cpu() - fake->Thread_Cpu_Seconds() - program0;
    run.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    run.frames = fake->Exchanges().size();
    qApp->removeEventFilter(&paints);
    run.paints = paints.Count;
    run.other_paints = paints.Others;
    w->Button_Loader_ExitClick();
    Wait_Until([&] { return !w->isVisible(); }, 5000);
    shell::Destroy_All_Windows();
    fake->Stop();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    const bench::Program_Start start(argc, argv);
    const int records = argc > 1 ? std::max(4, std::atoi(argv[1])) : 512;
    const hex_files::Hex_Image img = Image(records);
    // The program's start folder is the current one, where the window looks for its files.
    const std::string root = start.Folder().toStdString();
    std::filesystem::create_directories(root + "/HEX");
    std::ofstream(root + "/HEX/bench.hex", std::ios::binary) << img.Bytes_Text();

    const Run bare = Bare(img);
    const Run window = Window(img, root);
    if (!bare.ok || !window.ok) {
        std::fprintf(stderr, "upload did not complete (bare %d, window %d)\n", int(bare.ok), int(window.ok));
        return 1;
    }
    auto per_frame_ms = [](const Run& r) { return r.frames ? 1000.0 * r.cpu_s / double(r.frames) : 0.0; };
    const double own_ms = per_frame_ms(window) - per_frame_ms(bare);
    std::printf("records %d\n", records);
    std::printf("bare    frames %zu  wall %.2f s  cpu %.3f s  %.3f ms/frame\n", bare.frames, bare.wall_s, bare.cpu_s,
                per_frame_ms(bare));
    std::printf("window  frames %zu  wall %.2f s  cpu %.3f s  %.3f ms/frame\n", window.frames, window.wall_s,
                window.cpu_s, per_frame_ms(window));
    std::printf("window's own CPU: %.3f ms/frame, %.2f %% of a core\n", own_ms,
                window.wall_s > 0 ? 100.0 * (window.cpu_s - bare.cpu_s * double(window.frames) / double(std::max<size_t>(bare.frames, 1))) / window.wall_s
                                  : 0.0);
    std::printf("gauge changes %d (%.2f per frame, %.1f per s)\n", window.gauge_changes,
                double(window.gauge_changes) / double(std::max<size_t>(window.frames, 1)),
                double(window.gauge_changes) / std::max(window.wall_s, 1e-9));
    std::printf("widget paints %d (%.2f per frame)\n", window.paints,
                double(window.paints) / double(std::max<size_t>(window.frames, 1)));
    for (const auto& [name, count] : window.other_paints)
        std::printf("  paints of %-64s %d (%.2f per frame)\n", name.c_str(), count,
                    double(count) / double(std::max<size_t>(window.frames, 1)));
    auto program_ms = [](const Run& r) { return r.frames ? 1000.0 * r.program_s / double(r.frames) : 0.0; };
    auto program_pct = [](const Run& r) { return r.wall_s > 0 ? 100.0 * r.program_s / r.wall_s : 0.0; };
    std::printf("process bare    %.3f ms/frame  %.2f %% of a core  (%.1f frames/s)\n", program_ms(bare),
                program_pct(bare), double(bare.frames) / std::max(bare.wall_s, 1e-9));
    std::printf("process window  %.3f ms/frame  %.2f %% of a core  (%.1f frames/s)\n", program_ms(window),
                program_pct(window), double(window.frames) / std::max(window.wall_s, 1e-9));
    return 0;
}
