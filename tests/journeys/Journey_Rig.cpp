/*
 * Drives the real program on a private X display: Xvfb and openbox run as helpers, xdotool gives
 * keys and mouse moves, and short X connections read the windows back. Journey ties the parts
 * together: SetUp makes the display and then the start folder, Start_Program runs the program on
 * both, and TearDown reports a failure before it kills the runs and drops the display. Child
 * processes start through Spawn and are polled until they end, and waits for windows and
 * conditions go through Wait_For. Constructors here do not throw on a failed step but keep a text,
 * so Ok() must be asked before an object is used.
 */
#include "Journey_Rig.h"
#include "X_Connection.h"

#include <QImage>
#include <QString>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

// POSIX leaves the declaration of environ to the program that uses it.
extern char** environ;

namespace journey {

namespace fs = std::filesystem;
using test_support::Bytes;
using test_support::Fake_Controller;
using Clock = std::chrono::steady_clock;

std::string Program_Path() { return DROVAN_JOURNEY_PROGRAM; }
std::string Pictures_Path() { return DROVAN_JOURNEY_PICTURES; }
std::string Temperature_Table_Path() { return DROVAN_JOURNEY_TEMPERATURE_TABLE; }
std::string Failure_Folder() { return DROVAN_JOURNEY_FAILURES; }
std::string Tests_Source_Folder() { return DROVAN_JOURNEY_TESTS_SOURCE; }

// The condition is tested before the clock, so it runs at least once even with a timeout of zero,
// and once more after the last sleep. With a timeout of 100 ms and a step of 250 ms it is tested
// at 0 and at 250 ms, so a wait can outlast its limit by a step and by the time the condition
// itself takes.
bool Wait_For(const std::function<bool()>& done, Millis timeout, Millis step)
{
    const auto end = Clock::now() + timeout;
    for (;;) {
        if (done())
            return true;
        if (Clock::now() >= end)
            return false;
        std::this_thread::sleep_for(step);
    }
}

// A file that is missing or cannot be read gives an empty string, the same as an empty file.
// Binary mode keeps the bytes as they are, which byte-for-byte comparisons need.
std::string Read_File(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole content. The folder must exist already, as an ofstream does not make one.
bool Write_File(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

// The error_code form does not throw on a file system error; such a path counts as not existing.
bool File_Exists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(path, ec);
}

namespace {

// ---- processes ----

// The test's own environment with DISPLAY replaced and the offscreen platform dropped, plus extras.
std::vector<std::string> Child_Environment(const std::string& display, const std::vector<std::string>& extra = {})
{
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        // Qt picks its platform from these variables, so an inherited value could send the program
        // somewhere other than the rig's own X display.
        if (entry.rfind("DISPLAY=", 0) == 0 || entry.rfind("QT_QPA_PLATFORM=", 0) == 0 ||
            entry.rfind("WAYLAND_DISPLAY=", 0) == 0)
            continue;
        bool replaced = false;
        // Compares names up to and including the '='. The extra "HOME=/tmp" replaces "HOME=/root"
        // but leaves "HOMEDIR=x", whose first five characters are "HOMED". An extra must hold an
        // '=': without one the compared length is npos + 1 = 0 and any entry matches.
        for (const std::string& x : extra)
            if (entry.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0)
                replaced = true;
        if (!replaced)
            env.push_back(entry);
    }
    // With an empty name the child gets no DISPLAY at all, which suits Xvfb and the tools that
    // write files.
    if (!display.empty())
        env.push_back("DISPLAY=" + display);
    for (const std::string& x : extra)
        env.push_back(x);
    return env;
}

struct Spawn_Options {
    std::string Cwd;
    int Out_Fd = -1;                        // stdout and stderr go there (else /dev/null)
    std::string Out_File;                   // or into this file
    std::vector<std::pair<int, int>> Dups;  // (from, to)
};

// Returns the child's pid, or -1 when it could not be started. The program is searched for in PATH
// when argv[0] has no slash. The caller has to wait for the child, or it stays a zombie after its
// end.
pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env, const Spawn_Options& o)
{
    // The child carries these actions out in the order they are added, so the order of the calls
    // below matters.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // A descriptor wins over a file when both are given.
    if (o.Out_Fd >= 0) {
        posix_spawn_file_actions_adddup2(&actions, o.Out_Fd, 1);
        posix_spawn_file_actions_adddup2(&actions, o.Out_Fd, 2);
    } else if (!o.Out_File.empty()) {
        // stderr becomes a copy of stdout and so shares one open file with it; with O_APPEND the
        // two streams land behind one another and do not overwrite what is there.
        posix_spawn_file_actions_addopen(&actions, 1, o.Out_File.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    // The copy made by dup2 has no close-on-exec flag, so the child keeps it while the original
    // ends from High_Pipe close at exec.
    for (const auto& [from, to] : o.Dups)
        posix_spawn_file_actions_adddup2(&actions, from, to);
    // The change of folder comes after the opens, so a relative Out_File is resolved against the
    // test's folder and not against Cwd.
    if (!o.Cwd.empty())
        posix_spawn_file_actions_addchdir_np(&actions, o.Cwd.c_str());
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    // Its own process group, so that a kill reaches what it starts too, and no terminal signal
    // meant for the test reaches it.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawnattr_setpgroup(&attr, 0);
    // Journey::SetUp ignores SIGPIPE, and an ignored signal stays ignored across exec. The full
    // default set gives the child the usual handling back, and the empty mask leaves no signal
    // blocked.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    // These arrays hold pointers into the strings of argv and env, which therefore must live until
    // the spawn call returns. Both arrays must end in a null pointer.
    std::vector<char*> args, envs;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env)
        envs.push_back(const_cast<char*>(e.c_str()));
    envs.push_back(nullptr);
    pid_t pid = -1;
    // The pid is unspecified after a failed spawn, so it is set back to -1 for the callers' test.
    if (posix_spawnp(&pid, argv[0].c_str(), &actions, &attr, args.data(), envs.data()) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    return pid;
}

// A pipe whose ends lie above the descriptors a child is given, closed in children.
bool High_Pipe(int fds[2])
{
    // The raw ends may well be 3 and 4, and 3 is the number Xvfb is given. Copied to the lowest
    // free numbers from 10 up, say 10 and 11, they cannot be overwritten by a dup2 onto a low
    // descriptor.
    int raw[2];
    if (::pipe2(raw, O_CLOEXEC) != 0)
        return false;
    for (int i = 0; i < 2; ++i) {
        fds[i] = ::fcntl(raw[i], F_DUPFD_CLOEXEC, 10);
        ::close(raw[i]);
    }
    return fds[0] >= 0 && fds[1] >= 0;
}

// Waits for the child to end; true when it did (status filled).
bool Wait_Child(pid_t pid, Millis timeout, int* status)
{
    return Wait_For(
        [&] {
            // ECHILD means that there is no such child left to wait for. That counts as ended too,
            // but *status then keeps the value the caller gave it.
            const pid_t r = ::waitpid(pid, status, WNOHANG);
            return r == pid || (r < 0 && errno == ECHILD);
        },
        timeout, 20ms);
}

// Ends a helper: SIGTERM, then SIGKILL when it lingers.
void End_Child(pid_t pid, Millis grace = 10s)
{
    // A helper that never started has no pid to signal: kill with 0 would reach the test's own
    // process group, and with -1 nearly all processes of the user.
    if (pid <= 0)
        return;
    int status = 0;
    ::kill(pid, SIGTERM);
    if (!Wait_Child(pid, grace, &status)) {
        ::kill(pid, SIGKILL);
        // The second wait also collects the killed child, so that no zombie is left.
        Wait_Child(pid, 10s, &status);
    }
}

// ---- X ----


bool Client_Message(const X_Connection& x, Window w, const char* type, std::initializer_list<long> values)
{
    // Sent to the root window with both substructure masks, the way window managers expect
    // requests from clients. True means that the event was sent, not that the window manager acted
    // on it, so callers that need the effect must wait for it.
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = x.atom(type);
    e.xclient.format = 32;
    int i = 0;
    // In format 32 the message holds five longs, so at most five values fit; those not given stay
    // zero.
    for (long v : values)
        e.xclient.data.l[i++] = v;
    const Status s = XSendEvent(x.get(), DefaultRootWindow(x.get()), False,
                                SubstructureRedirectMask | SubstructureNotifyMask, &e);
    // Xlib buffers requests. Without the flush the message could still sit in the buffer while the
    // caller waits for its effect.
    XFlush(x.get());
    return s != 0;
}

}  // namespace

Run_Result Run_Command(const std::vector<std::string>& argv, const std::string& display, Millis timeout)
{
    return Run_Command_In({}, argv, display, timeout);
}

// Gathers stdout and stderr into one text until the output ends or the time is up, then waits for
// the child. An empty cwd leaves the child in the test's folder.
Run_Result Run_Command_In(const std::string& cwd, const std::vector<std::string>& argv, const std::string& display,
                  Millis timeout)
{
    Run_Result result;
    int out[2];
    if (!High_Pipe(out))
        return result;
    Spawn_Options o;
    o.Cwd = cwd;
    o.Out_Fd = out[1];
    // The parent's copy of the write end is closed right after the start: while it stayed open,
    // the read below would never see the end of the output.
    const pid_t pid = Spawn(argv, Child_Environment(display), o);
    ::close(out[1]);
    if (pid <= 0) {
        ::close(out[0]);
        result.Output = "cannot start " + argv[0];
        return result;
    }
    const auto end = Clock::now() + timeout;
    char buf[4096];
    for (;;) {
        const auto left = std::chrono::duration_cast<Millis>(end - Clock::now()).count();
        if (left <= 0)
            break;
        pollfd p{out[0], POLLIN, 0};
        // Polls for a second at most, so that the time limit is looked at again even when the
        // child writes nothing. A poll that times out or is interrupted just goes round again.
        if (::poll(&p, 1, int(std::min<long long>(left, 1000))) <= 0)
            continue;
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n <= 0)
            break;
        result.Output.append(buf, size_t(n));
    }
    ::close(out[0]);
    int status = 0;
    // The child gets at least one second to end after its output has, even with the time used up:
    // with -5 ms left the wait is 1000 ms.
    if (!Wait_Child(pid, std::max<Millis>(std::chrono::duration_cast<Millis>(end - Clock::now()), 1000ms),
                    &status)) {
        ::kill(pid, SIGKILL);
        Wait_Child(pid, 10s, &status);
        result.Output += "\n(" + argv[0] + " did not end: killed)";
        return result;
    }
    // The exit status has a meaning only after a normal exit; a child ended by a signal gives -1.
    result.Exit_Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// ---- the display ----

X_Display::X_Display(int width, int height) : width_(width), height_(height)
{
    // Holds the helpers' logs and openbox's configuration. A step that fails below leaves its
    // reason in error_ and returns before ok_ is set; the destructor still ends what was started.
    home_ = std::make_unique<Temp_Folder>();
    int fds[2];
    if (!High_Pipe(fds)) {
        error_ = "no pipe";
        return;
    }
    Spawn_Options o;
    o.Out_File = home_->Path("xvfb.log");
    // The write end appears in Xvfb as descriptor 3, the number named after -displayfd.
    o.Dups = {{fds[1], 3}};
    // Xvfb picks a free display number itself and writes it to descriptor 3; no reset when the
    // rig's short connections come and go.
    xvfb_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0",
                   std::to_string(width) + "x" + std::to_string(height) + "x24", "-nolisten", "tcp", "-noreset"},
                  Child_Environment({}), o);
    ::close(fds[1]);
    // Since the parent's write end is closed by now, an Xvfb that dies early ends the loop below
    // at once instead of holding it for the whole Long_Wait.
    if (xvfb_ <= 0) {
        ::close(fds[0]);
        error_ = "Xvfb does not start";
        return;
    }
    // The number may come in several pieces, so reading goes on until its newline. "12\n" becomes
    // the display name ":12".
    std::string number;
    const auto end = Clock::now() + Long_Wait;
    while (Clock::now() < end && number.find('\n') == std::string::npos) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, 500) <= 0)
            continue;
        char c[64];
        const ssize_t n = ::read(fds[0], c, sizeof c);
        if (n <= 0)
            break;
        number.append(c, size_t(n));
    }
    ::close(fds[0]);
    if (number.empty() || !std::isdigit(static_cast<unsigned char>(number[0]))) {
        error_ = "Xvfb gave no display: " + Read_File(home_->Path("xvfb.log"));
        return;
    }
    name_ = ":" + number.substr(0, number.find('\n'));
    // The window manager needs the display's name, so it can start only now.
    if (!Start_Window_Manager())
        return;
    ok_ = true;
}

bool X_Display::Start_Window_Manager()
{
    // Its own home with the system's default configuration (new windows take the focus), less the
    // animation of minimising: a window is where it will stay as soon as it is shown again.
    const std::string rc = Read_File("/etc/xdg/openbox/rc.xml");
    // Without a system configuration no file is written; one that lacks the exact animation
    // element is copied unchanged.
    if (!rc.empty()) {
        std::string quiet = rc;
        const std::string on = "<animateIconify>yes</animateIconify>";
        if (const size_t at = quiet.find(on); at != std::string::npos)
            quiet.replace(at, on.size(), "<animateIconify>no</animateIconify>");
        home_->Write("config/openbox/rc.xml", quiet);
    }
    Spawn_Options o;
    o.Out_File = home_->Path("openbox.log");
    // HOME and the XDG folders point into the rig's own folder, so the user's openbox settings and
    // cache have no influence on the test.
    wm_ = Spawn({"openbox", "--sm-disable"},
                Child_Environment(name_, {"HOME=" + home_->Root(), "XDG_CONFIG_HOME=" + home_->Path("config"),
                                          "XDG_CACHE_HOME=" + home_->Path("cache")}),
                o);
    if (wm_ <= 0) {
        error_ = "openbox does not start";
        return false;
    }
    // A started process is not yet a working window manager. The window list, the focus and the
    // close requests depend on it, so the display is not ready before it announces itself.
    if (!Wait_For([this] { return Window_Manager_Runs(); })) {
        error_ = "openbox does not run: " + Read_File(home_->Path("openbox.log"));
        return false;
    }
    return true;
}

bool X_Display::Window_Manager_Runs() const
{
    X_Connection x(name_);
    if (!x)
        return false;
    // A window manager that follows the EWMH standard puts the id of a window of its own in this
    // root property and its name on that window. Both must be readable before it counts as
    // running.
    const auto check = x.Longs(DefaultRootWindow(x.get()), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
    if (check.empty())
        return false;
    return !x.Text(check[0], "_NET_WM_NAME", x.atom("UTF8_STRING")).empty();
}

X_Display::~X_Display()
{
    // The window manager is a client of Xvfb and so goes first, while its server still runs. The
    // folder with the logs is a member and outlives both helpers.
    End_Child(wm_);
    End_Child(xvfb_);
}

namespace {

// A part of the root window as the screen shows it.
QImage Grab_Image(const std::string& display, int x, int y, int width, int height)
{
    // An empty rectangle gives a null image, which Grab turns into false. The rectangle must lie
    // wholly on the screen, as XGetImage refuses one that reaches beyond it.
    X_Connection c(display);
    if (!c || width <= 0 || height <= 0)
        return {};
    Display* d = c.get();
    XImage* image = XGetImage(d, DefaultRootWindow(d), x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage out(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        auto* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < width; ++col) {
            const unsigned long p = XGetPixel(image, col, row);
            // The shifts rely on the 24-bit layout with red on top: the pixel 0x12AB34 gives red
            // 0x12, green 0xAB and blue 0x34.
            line[col] = qRgb(int((p & image->red_mask) >> 16), int((p & image->green_mask) >> 8),
                             int(p & image->blue_mask));
        }
    }
    XDestroyImage(image);
    return out;
}

bool Grab(const std::string& display, int x, int y, int width, int height, const std::string& png_path)
{
    const QImage image = Grab_Image(display, x, y, width, height);
    if (image.isNull())
        return false;
    std::error_code ec;
    // An error here is not looked at, because without the folder the save below fails and returns
    // false.
    fs::create_directories(fs::path(png_path).parent_path(), ec);
    return image.save(QString::fromStdString(png_path), "PNG");
}

}  // namespace

bool X_Display::Screenshot(const std::string& png_path) const
{
    return Grab(name_, 0, 0, width_, height_, png_path);
}

bool X_Display::Screenshot_Window(unsigned long window, const std::string& png_path) const
{
    auto g = Geometry(window);
    if (!g)
        return false;
    // Only the part on the screen.
    const int x = std::max(g->X, 0), y = std::max(g->Y, 0);
    // A window 300 wide at X = -20 gives x = 0 and w = 280, provided the screen is at least that
    // wide. A window wholly off the screen gives a size of zero or less, and the grab fails.
    const int w = std::min(g->X + g->Width, width_) - x, h = std::min(g->Y + g->Height, height_) - y;
    return Grab(name_, x, y, w, h, png_path);
}

QImage X_Display::Grab_Part(unsigned long window, int x, int y, int width, int height) const
{
    // The rectangle is relative to the window's client area and, unlike in Screenshot_Window, is
    // not cut to the screen.
    const auto g = Geometry(window);
    if (!g)
        return {};
    return Grab_Image(name_, g->X + x, g->Y + y, width, height);
}

bool X_Display::Wait_Still(unsigned long window, int x, int y, int width, int height, Millis timeout) const
{
    // Still means that two grabs in a row, 250 ms apart, are equal. The first one has nothing to
    // match, so at least two are needed, and the null test keeps two failed grabs from passing as
    // equal. A change undone between two grabs goes unseen.
    QImage last;
    return Wait_For([&] {
        const QImage now = Grab_Part(window, x, y, width, height);
        const bool still = !now.isNull() && now == last;
        last = now;
        return still;
    }, timeout, 250ms);
}

// Lists the windows the window manager manages, without its frames. A pid of zero or less asks for
// those of all programs.
std::vector<unsigned long> X_Display::Windows_Of(pid_t pid) const
{
    std::vector<unsigned long> out;
    X_Connection x(name_);
    if (!x)
        return out;
    for (const unsigned long w : x.Longs(DefaultRootWindow(x.get()), "_NET_CLIENT_LIST", XA_WINDOW)) {
        XWindowAttributes a{};
        // A window may vanish between the list and this query. Minimised windows are not viewable
        // and are left out too.
        if (!XGetWindowAttributes(x.get(), w, &a) || a.map_state != IsViewable)
            continue;
        if (pid > 0) {
            const auto p = x.Longs(w, "_NET_WM_PID", XA_CARDINAL);
            // When a pid is asked for, a window that does not state its own is skipped.
            if (p.empty() || pid_t(p[0]) != pid)
                continue;
        }
        out.push_back(w);
    }
    return out;
}

std::vector<unsigned long> X_Display::Find_Windows(const std::string& name_regex, pid_t pid) const
{
    // The pattern may match anywhere in the title, so a caller who wants the whole title must
    // anchor it. A malformed pattern throws std::regex_error.
    const std::regex pattern(name_regex);
    std::vector<unsigned long> out;
    for (const unsigned long w : Windows_Of(pid))
        if (std::regex_search(Title(w), pattern))
            out.push_back(w);
    return out;
}

std::string X_Display::Title(unsigned long window) const
{
    X_Connection x(name_);
    if (!x)
        return {};
    std::string t = x.Text(window, "_NET_WM_NAME", x.atom("UTF8_STRING"));
    // WM_NAME is the older property; it is read when the UTF-8 title is missing or empty.
    if (t.empty())
        t = x.Text(window, "WM_NAME", XA_STRING);
    return t;
}

std::optional<Window_Geometry> X_Display::Geometry(unsigned long window) const
{
    X_Connection x(name_);
    if (!x)
        return std::nullopt;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x.get(), window, &a))
        return std::nullopt;
    // The position in the attributes is relative to the parent, which is the window manager's
    // frame once the window is managed. Translating the point 0,0 to the root gives the client
    // area's place on the screen, which the mouse methods add to their coordinates.
    int rx = 0, ry = 0;
    Window child = 0;
    if (!XTranslateCoordinates(x.get(), window, DefaultRootWindow(x.get()), 0, 0, &rx, &ry, &child))
        return std::nullopt;
    return Window_Geometry{rx, ry, a.width, a.height};
}

// Gives 0 when the window names no owner, as well as when it cannot be asked.
unsigned long X_Display::Transient_For(unsigned long window) const
{
    X_Connection x(name_);
    Window owner = 0;
    if (!x || !XGetTransientForHint(x.get(), window, &owner))
        return 0;
    return owner;
}

// Viewable means mapped together with its parents; a window covered by others still counts.
bool X_Display::Is_Visible(unsigned long window) const
{
    X_Connection x(name_);
    XWindowAttributes a{};
    return x && XGetWindowAttributes(x.get(), window, &a) && a.map_state == IsViewable;
}

unsigned long X_Display::Wait_For_Window(const std::string& name_regex, pid_t pid, Millis timeout) const
{
    // Stays 0 when the time runs out. When several windows match, the first in the window
    // manager's list is taken.
    unsigned long found = 0;
    Wait_For(
        [&] {
            const auto w = Find_Windows(name_regex, pid);
            if (!w.empty())
                found = w.front();
            return found != 0;
        },
        timeout);
    return found;
}

// A minimised window counts as gone, because Find_Windows looks at viewable ones.
bool X_Display::Wait_For_No_Window(const std::string& name_regex, pid_t pid, Millis timeout) const
{
    return Wait_For([&] { return Find_Windows(name_regex, pid).empty(); }, timeout);
}

unsigned long X_Display::Focused_Window() const
{
    X_Connection x(name_);
    if (!x)
        return 0;
    const auto active = x.Longs(DefaultRootWindow(x.get()), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    return active.empty() ? 0 : active[0];
}

bool X_Display::Activate(unsigned long window) const
{
    // The window manager raises it and gives it the focus when asked; a click on its title would do
    // the same.
    for (int attempt = 0; attempt < 5; ++attempt) {
        {
            X_Connection x(name_);
            if (!x)
                return false;
            // The 2 tells the window manager that the request stands for a direct action of the
            // user; one marked as coming from an ordinary application may be refused the focus.
            Client_Message(x, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
        }
        if (Wait_For([&] { return Focused_Window() == window; }, 10s, 50ms))
            return true;
        // A window that is closed or minimised by now ends the attempts early. Otherwise there are
        // up to five requests of 10 s each, so a failure can take 50 s.
        if (!Is_Visible(window))
            return false;
    }
    return false;
}

// xdotool sends the keys to whatever has the focus, so the window must hold it first.
bool X_Display::Key(unsigned long window, const std::string& keys) const
{
    if (!Activate(window))
        return false;
    return Run_Command({"xdotool", "key", "--delay", "60", keys}, name_).Ok();
}

// Unlike Key, this leaves the focus where it is.
bool X_Display::Key_To_Focus(const std::string& keys) const
{
    return Run_Command({"xdotool", "key", "--delay", "60", keys}, name_).Ok();
}

bool X_Display::Move_Window(unsigned long window, int x, int y) const
{
    // The wanted place must differ from the present one, because success below asks for a change
    // from this geometry.
    const auto before = Geometry(window);
    if (!before)
        return false;
    // A program busy sizing its window may put it back where it was: the fitter drags it again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!Run_Command({"xdotool", "windowmove", std::to_string(window), std::to_string(x), std::to_string(y)},
                         name_)
                 .Ok())
            return false;
        // The window manager places the frame there: the client area lands a border further in.
        if (Wait_For([&] {
                // Asked for 100,100, a client area that lands at 101,122 is accepted: it is 1 off
                // across, under 40, and 22 off down, under 60.
                const auto g = Geometry(window);
                return g && (g->X != before->X || g->Y != before->Y) && std::abs(g->X - x) < 40 &&
                       std::abs(g->Y - y) < 60;
            }, 10s, 50ms))
            return true;
    }
    return false;
}

bool X_Display::Size_Window(unsigned long window, int width, int height) const
{
    if (!Run_Command({"xdotool", "windowsize", std::to_string(window), std::to_string(width), std::to_string(height)},
                     name_)
             .Ok())
        return false;
    // The client area must reach the size exactly. A window whose own limits forbid that size
    // makes this fail after 20 s.
    return Wait_For([&] {
        const auto g = Geometry(window);
        return g && g->Width == width && g->Height == height;
    }, 20s, 50ms);
}

bool X_Display::Type(unsigned long window, const std::string& text) const
{
    if (!Activate(window))
        return false;
    // The "--" ends xdotool's options, so that a text beginning with '-' is typed and not read as
    // an option.
    return Run_Command({"xdotool", "type", "--delay", "60", "--", text}, name_).Ok();
}

bool X_Display::Click(unsigned long window, int x, int y, int button) const
{
    // x and y count from the client area's corner: 10,5 in a window at 50,80 clicks the screen at
    // 60,85.
    const auto g = Geometry(window);
    if (!g || !Activate(window))
        return false;
    // With --sync xdotool waits until the pointer has moved, so the click does not land at its old
    // place.
    return Run_Command({"xdotool", "mousemove", "--sync", std::to_string(g->X + x), std::to_string(g->Y + y), "click",
                std::to_string(button)},
               name_)
        .Ok();
}

bool X_Display::Double_Click(unsigned long window, int x, int y) const
{
    const auto g = Geometry(window);
    if (!g || !Activate(window))
        return false;
    // Two clicks 80 ms apart, close enough to be taken as one double click.
    return Run_Command({"xdotool", "mousemove", "--sync", std::to_string(g->X + x), std::to_string(g->Y + y), "click",
                "--repeat", "2", "--delay", "80", "1"},
               name_)
        .Ok();
}

bool X_Display::Drag(unsigned long window, int x1, int y1, int x2, int y2) const
{
    const auto g = Geometry(window);
    if (!g || !Activate(window))
        return false;
    // The pointer stops halfway with the button held, so the program sees movement on the way and
    // not just a jump: from 10,20 to 50,40 it passes 30,30. Press, moves and release go in one
    // command.
    const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
    return Run_Command({"xdotool", "mousemove", "--sync", std::to_string(g->X + x1), std::to_string(g->Y + y1), "mousedown",
                "1", "mousemove", "--sync", std::to_string(g->X + mx), std::to_string(g->Y + my), "mousemove",
                "--sync", std::to_string(g->X + x2), std::to_string(g->Y + y2), "mouseup", "1"},
               name_)
        .Ok();
}

bool X_Display::Close_By_Window_Manager(unsigned long window) const
{
    // The window manager's Close, as its close button gives it: the program is asked to close the
    // window (WM_DELETE_WINDOW). Alt+F4 would do the same, but a key with a modifier now and then
    // reaches the program as the bare F4 (its Oscilloscope page key) instead of the window manager.
    X_Connection x(name_);
    if (!x)
        return false;
    // True says that the request went out; the window may still be open. The time comes before the
    // source here, the reverse of the order in Activate.
    return Client_Message(x, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

bool X_Display::Maximise(unsigned long window, bool on) const
{
    X_Connection x(name_);
    if (!x)
        return false;
    // The first value adds the state (1) or removes it (0), and both directions change in one
    // request. The caller must wait for the new size itself.
    return Client_Message(x, window, "_NET_WM_STATE",
                          {on ? 1 : 0, long(x.atom("_NET_WM_STATE_MAXIMIZED_VERT")),
                           long(x.atom("_NET_WM_STATE_MAXIMIZED_HORZ")), 1});
}

// ---- the start folder ----

Start_Folder::Start_Folder(Table table)
{
    // As the start command does: the picture maker writes the program's own pictures into the
    // folder the program starts in.
    const Run_Result pictures = Run_Command_In(folder_.Root(), {Pictures_Path(), "."}, {}, 120s);
    if (!pictures.Ok()) {
        error_ = "picture maker: " + pictures.Output;
        return;
    }
    if (table == Table::With) {
        const Run_Result t = Run_Command_In(folder_.Root(), {Temperature_Table_Path(), "Drovan.dat"}, {}, 60s);
        if (!t.Ok()) {
            error_ = "temperature table: " + t.Output;
            return;
        }
    }
    ok_ = true;
}

std::optional<std::string> Start_Folder::Setting(const std::string& key) const
{
    return Setting_In(Settings(), key);
}

void Start_Folder::Write_Settings(const std::vector<std::string>& lines) const
{
    // Lines end in CR LF; Setting_In takes the CR off again when it reads them.
    std::string text;
    for (const std::string& l : lines)
        text += l + "\r\n";
    Write("Drovan.ini", text);
}

// Gives the first line whose key matches, without regard to case. "CFG_File_Name = KA345.cfg {last
// car}" yields "KA345.cfg": the spaces and '=' before the value, the part from the brace on and
// the spaces before it are dropped. A key without a value gives an empty string, a missing key
// nullopt.
std::optional<std::string> Setting_In(const std::string& settings_text, const std::string& key)
{
    const auto upper = [](std::string s) {
        for (char& c : s)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        return s;
    };
    const std::string wanted = upper(key);
    std::istringstream in(settings_text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t start = line.find_first_not_of(' ');
        // Blank lines, section headings and lines that are wholly a comment hold no setting.
        if (start == std::string::npos || line[start] == '{' || line[start] == '[')
            continue;
        const size_t key_end = line.find_first_of(" =", start);
        // When the key ends the line, key_end is npos and the length is still large enough for
        // substr to take the rest.
        if (upper(line.substr(start, key_end - start)) != wanted)
            continue;
        if (key_end == std::string::npos)
            return std::string();
        size_t v = line.find_first_not_of(" =", key_end);
        if (v == std::string::npos)
            return std::string();
        const size_t brace = line.find('{', v);
        std::string value = line.substr(v, brace == std::string::npos ? std::string::npos : brace - v);
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        return value;
    }
    return std::nullopt;
}

// ---- the program ----

Program_Run::Program_Run(const X_Display& display, const Start_Folder& folder, const std::string& name)
    : display_(display), name_(name)
{
    // The output goes to a folder of its own, so the log does not appear among the files of the
    // start folder. The display is held by reference and must outlive the run.
    log_folder_ = std::make_unique<Temp_Folder>();
    log_ = log_folder_->Path("output.txt");
    Spawn_Options o;
    o.Cwd = folder.Root();
    o.Out_File = log_;
    // As tools/run.sh ends: the program itself, in the start folder, on the display.
    pid_ = Spawn({Program_Path()}, Child_Environment(display.Name()), o);
}

Program_Run::~Program_Run() { Kill(); }

void Program_Run::Reap(bool block)
{
    // A child's status can be collected once. After that its pid may belong to another process, so
    // an ended run is not waited for again.
    if (pid_ <= 0 || ended_)
        return;
    int status = 0;
    const pid_t r = ::waitpid(pid_, &status, block ? 0 : WNOHANG);
    if (r == pid_) {
        ended_ = true;
        status_ = status;
    } else if (r < 0 && errno == ECHILD) {
        // The child is gone but its status was not obtained here, so status_ is left as it was.
        ended_ = true;
    }
}

bool Program_Run::Running()
{
    Reap(false);
    return pid_ > 0 && !ended_;
}

// Gives -1 while the program runs and also when a signal ended it, as after Kill.
int Program_Run::Exit_Code()
{
    Reap(false);
    return ended_ && status_ >= 0 && WIFEXITED(status_) ? WEXITSTATUS(status_) : -1;
}

std::string Program_Run::Output() const { return Read_File(log_); }

unsigned long Program_Run::Wait_For_Main_Window(bool answer_warnings, Millis timeout,
                                               const std::function<void(unsigned long box)>& on_warning)
{
    // The program's boxes bear its title, as its main window does; the main window is the big one.
    const std::regex titled("^Drovan  ");
    // Holds one entry for each Enter sent, so counting a window's entries tells how often it was
    // answered.
    std::vector<unsigned long> answered;
    Wait_For(
        [&] {
            // True here just ends the wait: a program that has ended will show no window any more.
            if (!Running())
                return true;
            for (const unsigned long w : display_.Windows_Of(pid_)) {
                if (!std::regex_search(display_.Title(w), titled))
                    continue;
                const auto g = display_.Geometry(w);
                if (!g)
                    continue;
                // The width decides: 600 or more is the main window, anything narrower with that
                // title is a box.
                if (g->Width >= 600) {
                    main_window_ = w;
                    return true;
                }
                // A box that stays after its Enter gets another, a few times at most.
                const auto times = std::count(answered.begin(), answered.end(), w);
                // A count of 0 to 3 lets the Enter through, so a box gets four at most. Without
                // answer_warnings the boxes are left standing.
                if (!answer_warnings || times > 3)
                    continue;
                // The counter and the callback apply to a box once, not to its repeated Enters.
                // The callback runs while the box is still open, so it can be examined or
                // photographed.
                if (times == 0) {
                    ++warnings_answered_;
                    if (on_warning)
                        on_warning(w);
                }
                answered.push_back(w);
                display_.Key(w, "Return");
            }
            return false;
        },
        timeout, 200ms);
    return main_window_;
}

std::vector<std::pair<unsigned long, std::string>> Program_Run::Other_Windows() const
{
    // The main window is told apart by main_window_, so Wait_For_Main_Window must have found it
    // first. Being const, this does not check for an exit itself but goes by the last one noticed.
    std::vector<std::pair<unsigned long, std::string>> out;
    if (pid_ <= 0 || ended_)
        return out;
    for (const unsigned long w : display_.Windows_Of(pid_))
        if (w != main_window_)
            out.emplace_back(w, display_.Title(w));
    return out;
}

bool Program_Run::Wait_For_Exit(Millis timeout)
{
    return Wait_For([this] { return !Running(); }, timeout, 50ms);
}

bool Program_Run::Close(Millis timeout)
{
    // Needs an earlier Wait_For_Main_Window that found the window. A program that stays open, for
    // instance with a question, gives false when the time is up.
    if (!main_window_ || !Running())
        return false;
    if (!display_.Close_By_Window_Manager(main_window_))
        return false;
    return Wait_For_Exit(timeout);
}

bool Program_Run::Signal(int signal, Millis timeout)
{
    // An ended child keeps its pid until it is collected, so after this check the signal cannot
    // reach a different process.
    if (!Running())
        return false;
    ::kill(pid_, signal);
    return Wait_For_Exit(timeout);
}

void Program_Run::Kill()
{
    if (!Running())
        return;
    ::kill(pid_, SIGKILL);
    // SIGKILL takes effect a little later; the wait also collects the child.
    Wait_For_Exit(30s);
}

// ---- the stand-ins ----

bool Live_Answered(Fake_Controller& fake, size_t from)
{
    // The command is the second byte of a request. Counting from an index the caller noted earlier
    // leaves out the exchanges before that moment.
    const auto ex = fake.Exchanges();
    for (size_t i = from; i < ex.size(); ++i)
        if (ex[i].Request.size() > 1 && ex[i].Request[1] == '#' && !ex[i].Reply.empty())
            return true;
    return false;
}

size_t Requests_Of(Fake_Controller& fake, uint8_t command, size_t from)
{
    // Unlike Live_Answered, this counts requests that got no reply as well.
    const auto ex = fake.Exchanges();
    size_t n = 0;
    for (size_t i = from; i < ex.size(); ++i)
        if (ex[i].Request.size() > 1 && ex[i].Request[1] == command)
            ++n;
    return n;
}

// ---- reports ----

std::string Hex(const Bytes& bytes)
{
    std::ostringstream s;
    // The width holds for one output, so it is set again for each byte. The cast to int prints a
    // number instead of a character: the bytes 10 and 255 give "0A FF".
    for (size_t i = 0; i < bytes.size(); ++i)
        s << (i ? " " : "") << std::uppercase << std::hex << std::setw(2) << std::setfill('0') << int(bytes[i]);
    return s.str();
}

std::string Exchange_Log(Fake_Controller& fake, size_t last)
{
    const auto all = fake.Exchanges();
    std::ostringstream s;
    s << all.size() << " exchanges";
    if (all.size() > last)
        s << ", the last " << last;
    s << ":\n";
    // Of 50 exchanges with last = 20 the log starts at index 30. The comparison comes first
    // because the sizes are unsigned, and 5 - 20 would wrap to a huge start.
    for (size_t i = all.size() > last ? all.size() - last : 0; i < all.size(); ++i)
        s << "  -> " << Hex(all[i].Request) << "\n  <- " << Hex(all[i].Reply) << "\n";
    s << "  discarded bytes: " << fake.Discarded_Bytes() << "\n";
    return s.str();
}

// ---- the fixture ----

void Journey::SetUp()
{
    ::signal(SIGPIPE, SIG_IGN);
    // A failed assertion returns from here, and the test framework then skips the test body but
    // still calls TearDown. That is why TearDown and Screenshot check these pointers before use.
    display_ = std::make_unique<X_Display>();
    ASSERT_TRUE(display_->Ok()) << display_->Error();
    folder_ = std::make_unique<Start_Folder>();
    ASSERT_TRUE(folder_->Ok()) << folder_->Error();
}

void Journey::Use_Screen(int width, int height)
{
    // Runs hold a reference to the display, so it cannot be exchanged once one exists.
    ASSERT_TRUE(programs_.empty()) << "the screen is chosen before the program starts";
    // Ends the old Xvfb before the new one starts; the assignment alone would build the new
    // display first.
    display_.reset();
    display_ = std::make_unique<X_Display>(width, height);
    ASSERT_TRUE(display_->Ok()) << display_->Error();
}

void Journey::Use_Folder_Without_Table()
{
    // Start_Program takes the folder as it is at the call, so this has to come before it.
    folder_ = std::make_unique<Start_Folder>(Start_Folder::Table::Without);
    ASSERT_TRUE(folder_->Ok()) << folder_->Error();
}

Program_Run& Journey::Start_Program(const Start_Folder* folder)
{
    // Runs are held through pointers, so the returned reference stays valid when further programs
    // are added, until TearDown clears the list.
    programs_.push_back(std::make_unique<Program_Run>(*display_, folder ? *folder : *folder_));
    EXPECT_TRUE(programs_.back()->Started()) << Program_Path();
    return *programs_.back();
}

void Journey::Report_Stand_In(const std::string& name, Fake_Controller* fake) { stand_ins_.emplace_back(name, fake); }

test_support::Fake_Of_Generation& Journey::Start_Stand_In(const test_support::Fake_Identity& identity,
                                                          const std::string& name)
{
    own_stand_ins_.push_back(std::make_unique<test_support::Fake_Of_Generation>(identity));
    test_support::Fake_Of_Generation& f = *own_stand_ins_.back();
    EXPECT_TRUE(f.fake && f.fake->Ok()) << "stand-in " << name << " did not start";
    if (f.fake)
        Report_Stand_In(name, f.fake.get());
    return f;
}

std::string Journey::Screenshot(const std::string& label)
{
    // There is no test info outside a running test, hence the fallback name.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "journey";
    for (char& c : name)
        if (c == '/')
            c = '_';
    // The process id keeps test processes running side by side from overwriting each other's
    // pictures.
    const std::string path = Failure_Folder() + "/" + name + "-" + std::to_string(::getpid()) + "-" + label + ".png";
    if (!display_ || !display_->Ok() || !display_->Screenshot(path))
        return "(no screenshot)";
    return path;
}

void Journey::TearDown()
{
    // The report comes before the kills, because it needs the windows and the display as they were
    // at the failure.
    if (HasFailure()) {
        std::ostringstream report;
        report << "Screenshot at the failure: " << Screenshot("failure") << "\n";
        if (display_ && display_->Ok())
            for (const auto& p : programs_)
                if (p->Running())
                    for (const unsigned long w : display_->Windows_Of(p->Pid())) {
                        const auto g = display_->Geometry(w);
                        // std::hex stays in force on the stream, so std::dec follows at once; the
                        // position and size would otherwise be printed in hexadecimal.
                        report << "  window 0x" << std::hex << w << std::dec << " \"" << display_->Title(w) << "\"";
                        if (g)
                            report << " at " << g->X << "," << g->Y << " " << g->Width << "x" << g->Height;
                        report << "\n";
                    }
        for (const auto& p : programs_) {
            report << "Program " << p->Pid() << (p->Running() ? " (still running)" : "")
                   << " output:\n" << p->Output() << "\n";
        }
        for (const auto& [name, fake] : stand_ins_)
            if (fake)
                report << "Stand-in " << name << ": " << Exchange_Log(*fake) << "\n";
        if (folder_)
            report << "Start folder " << folder_->Root() << ", Drovan.ini:\n" << folder_->Settings() << "\n";
        for (const std::string& n : notes_)
            report << n << "\n";
        std::printf("%s", report.str().c_str());
        std::fflush(stdout);
    }
    for (auto& p : programs_)
        p->Kill();
    programs_.clear();
    stand_ins_.clear();
    own_stand_ins_.clear();
    display_.reset();
}

} // namespace journey
