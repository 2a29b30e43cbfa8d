#include "program/Ui_Windows.h"

#include "core/Shell_State.h"

#include "link/Link_Services.h"
#include "program/Wiring.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include <string_view>

#include "windows/calibration/TForm_Lambda.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "windows/configuration/TForm_DTB.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/firmware/TForm_Loader.h"
#include "windows/link/TForm_OG_Error.h"
#include "windows/link/TForm_PSW.h"
#include "windows/link/TForm_Port.h"
#include "windows/link/TForm_Sim.h"
#include "windows/monitoring/TForm_History.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/monitoring/TForm_Min_Max.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/monitoring/TForm_Sound.h"
#include "windows/shell/TForm_Color.h"
#include "windows/shell/TForm_Font.h"
#include "windows/shell/TForm_MSG.h"
#include "windows/shell/TForm_NY.h"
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

// Each window registers itself as its class's one instance when it is made.
template <typename T> void Make(const char* name)
{
    Log_Step(std::string("Create ") + name);
    new T;
}
} // namespace

const char* const* Window_Order() { return Order; }
int Window_Count() { return static_cast<int>(sizeof Order / sizeof Order[0]); }

bool Built_On_First_Use(const char* name)
{
    return std::string_view(name) == "TForm_OG_Error" || std::string_view(name) == "TForm_PSW";
}

void Create_All_Windows()
{
    Make<TForm_OstrelGAS>(Order[0]);
    Make<comm::TForm_Sim>(Order[1]);
    Make<configuration::TForm_OG_Input>(Order[2]);
    Make<configuration::TForm_DTB>(Order[3]);
    Make<firmware::TForm_Loader>(Order[4]);
    Make<calibration::TForm_RPM>(Order[5]);
    // Order[6], the transmission error window, is built when first reached.
    Make<monitoring::TForm_OG_Drive>(Order[7]);
    Make<calibration::TForm_RPM_Scaler>(Order[8]);
    Make<configuration::TForm_Inject_Detect>(Order[9]);
    Make<monitoring::TForm_History>(Order[10]);
    Make<comm::TForm_Port>(Order[11]);
    // Order[12], the device password window, is built when first reached.
    Make<calibration::TForm_Lambda>(Order[13]);
    Make<monitoring::TForm_Min_Max>(Order[14]);
    Make<monitoring::TForm_Sound>(Order[15]);
    Make<monitoring::TForm_ICO>(Order[16]);
    Make<configuration::TForm_MiniCFG>(Order[17]);
    Make<TForm_MSG>(Order[18]);
    TForm_MSG::Instance()->Owner_Window = TForm_OstrelGAS::Instance();
    Make<TForm_Font>(Order[19]);
    TForm_Font::Instance()->Owner_Window = TForm_OstrelGAS::Instance();
    Make<TForm_NY>(Order[20]);
    Make<TForm_Color>(Order[21]);
}

namespace {
// The window's destructor clears its class's instance.
template <typename T> void Drop() { delete T::Instance(); }
// A window built on first use that was never reached has nothing to release.
template <typename T> void Drop_If_Built() { delete T::Built(); }
} // namespace

void Destroy_All_Windows()
{
    // Secondary windows first: the main window's shutdown has already run.
    Drop<TForm_Color>();
    Drop<TForm_NY>();
    Drop<TForm_Font>();
    Drop<TForm_MSG>();
    Drop<configuration::TForm_MiniCFG>();
    Drop<monitoring::TForm_ICO>();
    Drop<monitoring::TForm_Sound>();
    Drop<monitoring::TForm_Min_Max>();
    Drop<calibration::TForm_Lambda>();
    Drop_If_Built<comm::TForm_PSW>();
    Drop<comm::TForm_Port>();
    Drop<monitoring::TForm_History>();
    Drop<configuration::TForm_Inject_Detect>();
    Drop<calibration::TForm_RPM_Scaler>();
    Drop<monitoring::TForm_OG_Drive>();
    Drop_If_Built<comm::TForm_OG_Error>();
    Drop<calibration::TForm_RPM>();
    Drop<firmware::TForm_Loader>();
    Drop<configuration::TForm_DTB>();
    Drop<configuration::TForm_OG_Input>();
    Drop<comm::TForm_Sim>();
    Drop<TForm_OstrelGAS>();
}

namespace {

bool g_ending = false;

// Ends the message loop once the main window has closed; its close handler always lets it close.
class Main_Window_Close_Watch : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Close && watched == TForm_OstrelGAS::Instance() && !g_ending) {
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
    TForm_OstrelGAS* main_window = TForm_OstrelGAS::Instance();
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
    TForm_OstrelGAS::Instance()->Startup_After_Create();
}

} // namespace shell
