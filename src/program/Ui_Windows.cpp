#include "program/Ui_Windows.h"

#include "core/Shell_State.h"

#include "link/Link_Services.h"
#include "program/Wiring.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <memory>
#include <string_view>

#include "program/Window_Set.h"
#include "program/TForm_OstrelGAS.h"

namespace shell {

namespace {
const char* const Order[] = {
    "TForm_OstrelGAS", "TForm_Sim",          "TForm_OG_Input", "TForm_DTB",     "TForm_Loader",
    "TForm_RPM",       "TForm_OG_Error",     "TForm_OG_Drive", "TForm_RPM_Scaler", "TForm_Inject_Detect",
    "TForm_History",   "TForm_Port",         "TForm_PSW",      "TForm_Lambda",  "TForm_Min_Max",
    "TForm_Sound",     "TForm_ICO",          "TForm_MiniCFG",  "TForm_MSG",     "TForm_Font",
    "TForm_NY",        "TForm_Color",
};

std::unique_ptr<program::Window_Set> g_windows;
} // namespace

const char* const* Window_Order() { return Order; }
int Window_Count() { return static_cast<int>(sizeof Order / sizeof Order[0]); }

bool Built_On_First_Use(const char* name)
{
    return std::string_view(name) == "TForm_OG_Error" || std::string_view(name) == "TForm_PSW";
}

void Create_All_Windows()
{
    g_windows.reset();
    g_windows = std::make_unique<program::Window_Set>();
}

// The main window's shutdown has already run when the set goes.
void Destroy_All_Windows() { g_windows.reset(); }

namespace {

bool g_ending = false;

// Ends the message loop once the main window closes; its close handler lets every close through
// that it does not refuse.
class Main_Window_Close_Watch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && g_windows && watched == g_windows->Main.get() && !g_ending &&
            !TForm_OstrelGAS::Refuses_Close(event)) {
            g_ending = true;
            // exit, not quit: quit would close every other window first, running each one's
            // close handler as if the fitter had closed it (an indicator window then drops its
            // keys before the shutdown's save). The windows stay as they are until released.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

bool Program_Ending() { return g_ending; }

int Run_Message_Loop()
{
    g_ending = false;
    // Every window is a top-level window of its own: the last one closed is not the program's end,
    // the main window's close is.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    Main_Window_Close_Watch watch;
    TForm_OstrelGAS* main_window = g_windows->Main.get();
    main_window->installEventFilter(&watch);
    main_window->show();
    const int rc = QCoreApplication::exec();
    main_window->removeEventFilter(&watch);
    main_window->FormDestroy();
    Destroy_All_Windows();
    return rc;
}

void Main_Block_Start(const std::string& first_argument)
{
    State& s = state();
    s.Command_Line_Arg = first_argument;
    s.Application_Title = First_Application_Title;
    QCoreApplication::setApplicationName(QString::fromLatin1(First_Application_Title));
    program::Wire_Program();
    Create_All_Windows();
    if (Errors_Show_Requested(s.Command_Line_Arg))
        comm::Log_TxRx_Error(0, 0, 0, 0);
    g_windows->Main->Startup_After_Create();
}

} // namespace shell
