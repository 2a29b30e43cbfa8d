#include "program/Ui_Windows.h"

#include "core/Shell_State.h"

#include "link/Link_Services.h"
#include "program/Wiring.h"
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include "windows/TForm_Lambda.h"
#include "windows/TForm_RPM.h"
#include "windows/TForm_RPM_Scaler.h"
#include "windows/TForm_DTB.h"
#include "windows/TForm_Inject_Detect.h"
#include "windows/TForm_MiniCFG.h"
#include "windows/TForm_OG_Input.h"
#include "windows/TForm_Loader.h"
#include "windows/TForm_OG_Error.h"
#include "windows/TForm_PSW.h"
#include "windows/TForm_Port.h"
#include "windows/TForm_Sim.h"
#include "windows/TForm_History.h"
#include "windows/TForm_ICO.h"
#include "windows/TForm_Min_Max.h"
#include "windows/TForm_OG_Drive.h"
#include "windows/TForm_Sound.h"
#include "windows/TForm_Color.h"
#include "windows/TForm_Font.h"
#include "windows/TForm_MSG.h"
#include "windows/TForm_NY.h"
#include "program/TForm_OstrelGAS.h"

shell::TForm_OstrelGAS* Form_OstrelGAS = nullptr;
comm::TForm_Sim* Form_Sim = nullptr;
configuration::TForm_OG_Input* Form_OG_Input = nullptr;
configuration::TForm_DTB* Form_DTB = nullptr;
firmware::TForm_Loader* Form_Loader = nullptr;
calibration::TForm_RPM* Form_RPM = nullptr;
comm::TForm_OG_Error* Form_OG_Error = nullptr;
monitoring::TForm_OG_Drive* Form_OG_Drive = nullptr;
calibration::TForm_RPM_Scaler* Form_RPM_Scaler = nullptr;
configuration::TForm_Inject_Detect* Form_Inject_Detect = nullptr;
monitoring::TForm_History* Form_History = nullptr;
comm::TForm_Port* Form_Port = nullptr;
comm::TForm_PSW* Form_PSW = nullptr;
calibration::TForm_Lambda* Form_Lambda = nullptr;
monitoring::TForm_Min_Max* Form_Min_Max = nullptr;
monitoring::TForm_Sound* Form_Sound = nullptr;
monitoring::TForm_ICO* Form_ICO = nullptr;
configuration::TForm_MiniCFG* Form_MiniCFG = nullptr;
shell::TForm_MSG* Form_MSG = nullptr;
shell::TForm_Font* Form_Font = nullptr;
shell::TForm_NY* Form_NY = nullptr;
shell::TForm_Color* Form_Color = nullptr;

namespace shell {

namespace {
const char* const Order[] = {
    "TForm_OstrelGAS", "TForm_Sim",          "TForm_OG_Input", "TForm_DTB",     "TForm_Loader",
    "TForm_RPM",       "TForm_OG_Error",     "TForm_OG_Drive", "TForm_RPM_Scaler", "TForm_Inject_Detect",
    "TForm_History",   "TForm_Port",         "TForm_PSW",      "TForm_Lambda",  "TForm_Min_Max",
    "TForm_Sound",     "TForm_ICO",          "TForm_MiniCFG",  "TForm_MSG",     "TForm_Font",
    "TForm_NY",        "TForm_Color",
};

template <typename T> void Make(T*& global, const char* name)
{
    Log_Step(std::string("Create ") + name);
    global = new T;
}
} // namespace

const char* const* Window_Order() { return Order; }
int Window_Count() { return static_cast<int>(sizeof Order / sizeof Order[0]); }

void Create_All_Windows()
{
    Make(Form_OstrelGAS, Order[0]);
    Make(Form_Sim, Order[1]);
    Make(Form_OG_Input, Order[2]);
    Make(Form_DTB, Order[3]);
    Make(Form_Loader, Order[4]);
    Make(Form_RPM, Order[5]);
    Make(Form_OG_Error, Order[6]);
    Make(Form_OG_Drive, Order[7]);
    Make(Form_RPM_Scaler, Order[8]);
    Make(Form_Inject_Detect, Order[9]);
    Make(Form_History, Order[10]);
    Make(Form_Port, Order[11]);
    Make(Form_PSW, Order[12]);
    Make(Form_Lambda, Order[13]);
    Make(Form_Min_Max, Order[14]);
    Make(Form_Sound, Order[15]);
    Make(Form_ICO, Order[16]);
    Make(Form_MiniCFG, Order[17]);
    Make(Form_MSG, Order[18]);
    Form_MSG->Owner_Window = Form_OstrelGAS;
    Make(Form_Font, Order[19]);
    Form_Font->Owner_Window = Form_OstrelGAS;
    Make(Form_NY, Order[20]);
    Make(Form_Color, Order[21]);
}

namespace {
template <typename T> void Drop(T*& global)
{
    delete global;
    global = nullptr;
}
} // namespace

void Destroy_All_Windows()
{
    // Secondary windows first: the main window's shutdown has already run.
    Drop(Form_Color);
    Drop(Form_NY);
    Drop(Form_Font);
    Drop(Form_MSG);
    Drop(Form_MiniCFG);
    Drop(Form_ICO);
    Drop(Form_Sound);
    Drop(Form_Min_Max);
    Drop(Form_Lambda);
    Drop(Form_PSW);
    Drop(Form_Port);
    Drop(Form_History);
    Drop(Form_Inject_Detect);
    Drop(Form_RPM_Scaler);
    Drop(Form_OG_Drive);
    Drop(Form_OG_Error);
    Drop(Form_RPM);
    Drop(Form_Loader);
    Drop(Form_DTB);
    Drop(Form_OG_Input);
    Drop(Form_Sim);
    Drop(Form_OstrelGAS);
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
        if (event->type() == QEvent::Close && watched == Form_OstrelGAS && !g_ending) {
            g_ending = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), [] { QCoreApplication::quit(); },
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
    Form_OstrelGAS->installEventFilter(&watch);
    Form_OstrelGAS->show();
    const int rc = QCoreApplication::exec();
    Form_OstrelGAS->removeEventFilter(&watch);
    Form_OstrelGAS->FormDestroy();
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
    Form_OstrelGAS->Startup_After_Create();
}

} // namespace shell
