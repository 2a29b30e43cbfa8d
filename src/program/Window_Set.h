#pragma once
#include <memory>

namespace calibration { class TForm_Lambda; class TForm_RPM; class TForm_RPM_Scaler; }
namespace comm { class TForm_OG_Error; class TForm_PSW; class TForm_Port; class TForm_Sim; }
namespace configuration { class TForm_DTB; class TForm_Inject_Detect; class TForm_MiniCFG; class TForm_OG_Input; }
namespace firmware { class TForm_Loader; }
namespace monitoring { class TForm_History; class TForm_ICO; class TForm_Min_Max; class TForm_OG_Drive; class TForm_Sound; }
namespace shell { class TForm_Color; class TForm_Font; class TForm_MSG; class TForm_NY; class TForm_OstrelGAS; }

namespace program {

// Releases a window built on first use, if it was, at its place in the set's order.
template <typename T> struct First_Use_Window {
    First_Use_Window() = default;
    First_Use_Window(const First_Use_Window&) = delete;
    First_Use_Window& operator=(const First_Use_Window&) = delete;
    ~First_Use_Window() { Release(); }
    void Release();
    // The window, built now if it was not yet (with or without a set: a log entry or the device
    // password opens its window either way).
    static T& Get();
};

// The program's windows as one owned set, made in the order of the windows' list (the main window
// first, so that its creation handler runs before any other window exists) and released in
// reverse. A member is null until its window is made and again before its window goes, so a
// handler that runs while windows come and go never reaches a window half made or half gone.
class Window_Set {
public:
    Window_Set();
    ~Window_Set();
    Window_Set(const Window_Set&) = delete;
    Window_Set& operator=(const Window_Set&) = delete;

    // The main window from the start of its construction to the end of its destruction: its
    // creation handler already reports through it, before the member below holds it.
    shell::TForm_OstrelGAS* Main_Window() const { return Main_Window_; }
    // The main window registers itself as it is made and goes.
    void Main_Window_Made(shell::TForm_OstrelGAS* window) { Main_Window_ = window; }
    // Every window of the set made and none released yet: only then may the members after the
    // main window be read (the main window's creation already runs a live pass).
    bool All_Made() const { return All_Made_; }

private:
    // First member: the set is the program's set from before its first window is made until
    // after its last is gone, so a window's handlers find the set while windows come and go.
    struct Current {
        explicit Current(Window_Set* set);
        ~Current();
    } Current_;
    shell::TForm_OstrelGAS* Main_Window_ = nullptr;
    bool All_Made_ = false;

public:
    std::unique_ptr<shell::TForm_OstrelGAS> Main;
    std::unique_ptr<comm::TForm_Sim> Sim;
    std::unique_ptr<configuration::TForm_OG_Input> OG_Input;
    std::unique_ptr<configuration::TForm_DTB> DTB;
    std::unique_ptr<firmware::TForm_Loader> Loader;
    std::unique_ptr<calibration::TForm_RPM> RPM;
    First_Use_Window<comm::TForm_OG_Error> OG_Error;
    std::unique_ptr<monitoring::TForm_OG_Drive> OG_Drive;
    std::unique_ptr<calibration::TForm_RPM_Scaler> RPM_Scaler;
    std::unique_ptr<configuration::TForm_Inject_Detect> Inject_Detect;
    std::unique_ptr<monitoring::TForm_History> History;
    std::unique_ptr<comm::TForm_Port> Port;
    First_Use_Window<comm::TForm_PSW> PSW;
    std::unique_ptr<calibration::TForm_Lambda> Lambda;
    std::unique_ptr<monitoring::TForm_Min_Max> Min_Max;
    std::unique_ptr<monitoring::TForm_Sound> Sound;
    std::unique_ptr<monitoring::TForm_ICO> ICO;
    std::unique_ptr<configuration::TForm_MiniCFG> MiniCFG;
    std::unique_ptr<shell::TForm_MSG> MSG;
    std::unique_ptr<shell::TForm_Font> Font;
    std::unique_ptr<shell::TForm_NY> NY;
    std::unique_ptr<shell::TForm_Color> Color;
};

// The program's window set while it is made, lives and is released; null before and after.
Window_Set* Windows();

// The main window while the set knows it (from the start of its construction to the end of its
// destruction), else null.
inline shell::TForm_OstrelGAS* Main_Window()
{
    const Window_Set* set = Windows();
    return set ? set->Main_Window() : nullptr;
}

// A window made at start, e.g. Set_Window(&Window_Set::Port), while the set holds it.
template <typename W>
W* Set_Window(const std::unique_ptr<W> Window_Set::*window)
{
    const Window_Set* set = Windows();
    return set ? (set->*window).get() : nullptr;
}

} // namespace program
