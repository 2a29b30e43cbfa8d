#pragma once
// The rig of the journeys: the real program started as the start command starts it, on an X display
// of its own with a window manager, driven through the X server as a fitter drives it (keys and
// mouse by xdotool), beside stand-in controllers on pseudo-terminals held in this process.
//
// A journey is a TEST_F of a fixture derived from Journey (suite name Journey_...). The fixture
// owns the display, the start folder and every program it started; when a journey fails it saves a
// screenshot of the whole screen and prints its path, the programs' output and the stand-ins' logs.
//
// Everything is waited for by its event (a window showing, a file changing, a process ending,
// bytes at a stand-in) with a generous time-out: the program may run three times slower under the
// sanitizers on a loaded machine.
#include "support/Fake_Start.h"
#include "support/Temp_Folder.h"

#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace journey {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// What the journeys wait for at most: far more than the program needs even when slow.
constexpr Millis Long_Wait = 90s;

// The built programs (set by the build).
std::string Program_Path();
std::string Pictures_Path();
std::string Temperature_Table_Path();
// The tests' source folder (for files the journeys lay out, such as a car file).
std::string Tests_Source_Folder();
// Where a failed journey leaves its screenshot and logs.
std::string Failure_Folder();

// Polls `done` until it holds or `timeout` passes; true when it held.
bool Wait_For(const std::function<bool()>& done, Millis timeout = Long_Wait, Millis step = 100ms);

// A finished helper process: exit code (-1 when it did not end or was killed) and its output.
struct Run_Result {
    int Exit_Code = -1;
    std::string Output;
    bool Ok() const { return Exit_Code == 0; }
};
// Runs a helper program with DISPLAY set (when `display` is not empty) and waits for it.
Run_Result Run_Command(const std::vector<std::string>& argv, const std::string& display = {}, Millis timeout = 60s);
// The same in another working folder.
Run_Result Run_Command_In(const std::string& cwd, const std::vector<std::string>& argv, const std::string& display = {},
                  Millis timeout = 60s);

// Reads and writes whole files.
std::string Read_File(const std::string& path);
bool Write_File(const std::string& path, const std::string& bytes);
bool File_Exists(const std::string& path);

// Where a window lies on the screen: its client area, outer corner excluded.
struct Window_Geometry {
    int X = 0, Y = 0, Width = 0, Height = 0;
};

// An X server of its own (Xvfb on a free display number) with openbox running on it.
class X_Display {
public:
    X_Display(int width = 1366, int height = 768);
    ~X_Display();
    X_Display(const X_Display&) = delete;
    X_Display& operator=(const X_Display&) = delete;

    // Empty when the server or the window manager did not come up; Error() says why.
    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    const std::string& Name() const { return name_; }  // ":N"
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The whole screen as a PNG; false when it could not be grabbed.
    bool Screenshot(const std::string& png_path) const;

    // --- windows ---
    // Visible windows whose title matches the regular expression (xdotool search --name), and of
    // the process when pid > 0.
    std::vector<unsigned long> Find_Windows(const std::string& name_regex, pid_t pid = 0) const;
    // Visible top-level windows of the process.
    std::vector<unsigned long> Windows_Of(pid_t pid) const;
    std::string Title(unsigned long window) const;
    std::optional<Window_Geometry> Geometry(unsigned long window) const;
    // The window another one is a dialog of (0: none).
    unsigned long Transient_For(unsigned long window) const;
    bool Is_Visible(unsigned long window) const;
    // Waits until a visible window with a matching title (of the process when pid > 0) shows; 0 when
    // none came.
    unsigned long Wait_For_Window(const std::string& name_regex, pid_t pid = 0, Millis timeout = Long_Wait) const;
    // Waits until no visible window matches any more.
    bool Wait_For_No_Window(const std::string& name_regex, pid_t pid = 0, Millis timeout = Long_Wait) const;
    // The window that has the keyboard focus (0: none).
    unsigned long Focused_Window() const;

    // --- keys and mouse, as the fitter uses them ---
    // Brings the window to the front and gives it the focus, and waits until it has it.
    bool Activate(unsigned long window) const;
    // Keys to the window, given the focus first, in xdotool's names ("Return", "F7", "ctrl+s", "Tab").
    // A chord with Alt was seen to arrive as the bare key now and then: the window manager's own
    // actions have functions of their own here.
    bool Key(unsigned long window, const std::string& keys) const;
    // Keys to whatever has the keyboard now (an open list of a combo box), the focus left alone.
    bool Key_To_Focus(const std::string& keys) const;
    // Types text into the focused control of the window.
    bool Type(unsigned long window, const std::string& text) const;
    // A click (button 1 by default) at a point of the window's client area.
    bool Click(unsigned long window, int x, int y, int button = 1) const;
    bool Double_Click(unsigned long window, int x, int y) const;
    // Presses at one point, moves to another and releases there.
    bool Drag(unsigned long window, int x1, int y1, int x2, int y2) const;
    // Closes the window through the window manager, as its close button does.
    bool Close_By_Window_Manager(unsigned long window) const;
    // Moves or sizes the window as the fitter's drag of its title or its edge does, and waits until
    // the window manager has done it: the frame's corner goes to x, y; the client area gets the size.
    bool Move_Window(unsigned long window, int x, int y) const;
    bool Size_Window(unsigned long window, int width, int height) const;
    // Asks the window manager to maximise or restore the window.
    bool Maximise(unsigned long window, bool on) const;
    // The window as it shows on the screen, as a PNG (its frame left out).
    bool Screenshot_Window(unsigned long window, const std::string& png_path) const;
    // A part of the window's client area as the screen shows it (null when it cannot be grabbed).
    QImage Grab_Part(unsigned long window, int x, int y, int width, int height) const;
    // Waits until that part has stopped changing (the window has redrawn after a change of size or
    // page): two grabs a quarter of a second apart alike.
    bool Wait_Still(unsigned long window, int x, int y, int width, int height, Millis timeout = Long_Wait) const;

private:
    bool Start_Window_Manager();
    bool Window_Manager_Runs() const;

    int width_, height_;
    bool ok_ = false;
    std::string error_;
    std::string name_;
    std::unique_ptr<Temp_Folder> home_;
    pid_t xvfb_ = -1;
    pid_t wm_ = -1;
};

// A start folder laid out as the start command lays it out: the program's own pictures from its
// picture maker, and (unless asked not to) the stand-in's temperature table, so that no warning of a
// missing table comes first.
class Start_Folder {
public:
    enum class Table { With, Without };
    explicit Start_Folder(Table table = Table::With);

    bool Ok() const { return ok_; }
    const std::string& Error() const { return error_; }
    const std::string& Root() const { return folder_.Root(); }
    std::string Path(const std::string& name) const { return folder_.Path(name); }
    std::string Read(const std::string& name) const { return folder_.Read(name); }
    std::string Write(const std::string& name, const std::string& bytes) const { return folder_.Write(name, bytes); }
    bool Exists(const std::string& name) const { return folder_.Exists(name); }
    // The settings file, and one setting's value as the file holds it ("" when absent). Keys
    // compare without regard to case, as the program reads them.
    std::string Settings() const { return Read("Drovan.ini"); }
    std::optional<std::string> Setting(const std::string& key) const;
    // Settings written before a start, one "Key Value" a line.
    void Write_Settings(const std::vector<std::string>& lines) const;

private:
    Temp_Folder folder_;
    bool ok_ = false;
    std::string error_;
};

// One run of the real program: started in a start folder on a display, as tools/run.sh starts it.
class Program_Run {
public:
    Program_Run(const X_Display& display, const Start_Folder& folder, const std::string& name = "Drovan");
    ~Program_Run();
    Program_Run(const Program_Run&) = delete;
    Program_Run& operator=(const Program_Run&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    const std::string& Name() const { return name_; }
    bool Running();
    // For a failure's message after the main window's close box was tried while a window that
    // holds the fitter was open: says so when the program has ended since.
    const char* Ended_At_Close_Box() { return Running() ? "" : ": the program ended at the main window's close box"; }
    // The exit code once it ended (-1 until then, or when a signal ended it).
    int Exit_Code();
    std::string Output() const;  // what it wrote to stdout and stderr

    // Waits for the main window (the program's big window titled by the program's name); the small
    // boxes bearing the program's title before it (the warning of a missing temperature table) are
    // answered with Enter when `answer_warnings` is set, each shown to `on_warning` first, and counted.
    // 0 when it did not show or the program ended.
    unsigned long Wait_For_Main_Window(bool answer_warnings = true, Millis timeout = Long_Wait,
                                       const std::function<void(unsigned long box)>& on_warning = {});
    unsigned long Main_Window() const { return main_window_; }
    int Warnings_Answered() const { return warnings_answered_; }
    // The program's visible windows other than its main window, with their titles.
    std::vector<std::pair<unsigned long, std::string>> Other_Windows() const;

    // Closes the main window through the window manager and waits for the process to end.
    bool Close(Millis timeout = Long_Wait);
    // Sends the signal and waits for the process to end.
    bool Signal(int signal, Millis timeout = Long_Wait);
    bool Wait_For_Exit(Millis timeout = Long_Wait);
    // Kills it at once (clean-up).
    void Kill();

private:
    void Reap(bool block);

    const X_Display& display_;
    std::string name_;
    std::string log_;
    std::unique_ptr<Temp_Folder> log_folder_;
    pid_t pid_ = -1;
    int status_ = -1;
    bool ended_ = false;
    unsigned long main_window_ = 0;
    int warnings_answered_ = 0;
};

// The stand-in answered a live-data request ("#") among its exchanges from `from` on: the program is
// linked and watching.
bool Live_Answered(test_support::Fake_Controller& fake, size_t from = 0);
// Requests of this command byte (the one after the header) among the exchanges from `from` on.
size_t Requests_Of(test_support::Fake_Controller& fake, uint8_t command, size_t from = 0);

// The bytes of frames as the log shows them: "35 23 23 23 9E".
std::string Hex(const test_support::Bytes& bytes);
// The last exchanges a stand-in had, one a line, for the failure report.
std::string Exchange_Log(test_support::Fake_Controller& fake, size_t last = 30);

// The fixture of every journey: a 1366x768 display with its window manager and a start folder with
// the temperature table. Programs started through Start_Program are ended and reported with it.
class Journey : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A display of another size, made before anything is started on it.
    void Use_Screen(int width, int height);
    X_Display& Display() { return *display_; }
    Start_Folder& Folder() { return *folder_; }
    // A start folder without the temperature table: the one the start command lays out.
    void Use_Folder_Without_Table();

    // Starts the program in the start folder (or another one) on the display.
    Program_Run& Start_Program(const Start_Folder* folder = nullptr);
    // A started stand-in controller of this identity on a pseudo-terminal of its own (its slave path
    // is the port to give the program), kept until the journey ends and listed in its failure report.
    test_support::Fake_Of_Generation& Start_Stand_In(const test_support::Fake_Identity& identity,
                                                     const std::string& name = "controller");
    // A stand-in the journey keeps itself (it must outlive the journey's body), listed in the report.
    void Report_Stand_In(const std::string& name, test_support::Fake_Controller* fake);
    // A line for the failure report.
    void Note(const std::string& line) { notes_.push_back(line); }
    // Saves a screenshot now under this label and gives its path.
    std::string Screenshot(const std::string& label);

    std::unique_ptr<X_Display> display_;
    std::unique_ptr<Start_Folder> folder_;
    std::vector<std::unique_ptr<Program_Run>> programs_;
    std::vector<std::pair<std::string, test_support::Fake_Controller*>> stand_ins_;
    std::vector<std::unique_ptr<test_support::Fake_Of_Generation>> own_stand_ins_;
    std::vector<std::string> notes_;
};

// The settings file writes a setting "Key   Value {remark}": the value of one key.
std::optional<std::string> Setting_In(const std::string& settings_text, const std::string& key);

} // namespace journey
