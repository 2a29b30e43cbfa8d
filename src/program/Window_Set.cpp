#include "program/Window_Set.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "program/Served_Windows.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/calibration/TForm_RPM.h"
#include "windows/calibration/TForm_RPM_Scaler.h"
#include "windows/configuration/TForm_DTB.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/configuration/TabSheet_Configuration.h"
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
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/shell/TForm_Color.h"
#include "windows/shell/TForm_Font.h"
#include "windows/shell/TForm_MSG.h"
#include "windows/shell/TForm_NY.h"
#include "windows/shell/TabSheet_Settings.h"

#include <string>

namespace program {

namespace {
Window_Set* g_current = nullptr;

// The log names each window as it is made, by its place in the order; it is handed the windows
// of its subsystem made before it.
template <typename T, typename... Handed> std::unique_ptr<T> Make(int place, Handed... handed)
{
    shell::Log_Step(std::string("Create ") + shell::Window_Order()[place]);
    return std::make_unique<T>(handed...);
}
} // namespace

template <typename T> void First_Use_Window<T>::Release() { delete T::Built(); }
// The window builds itself on first use, with its own log line.
template <typename T> T& First_Use_Window<T>::Get() { return *T::Reach(); }

template struct First_Use_Window<comm::TForm_OG_Error>;
template struct First_Use_Window<comm::TForm_PSW>;

Window_Set::Current::Current(Window_Set* set) { g_current = set; }
Window_Set::Current::~Current() { g_current = nullptr; }

Window_Set* Windows() { return g_current; }

Window_Set::Window_Set() : Current_(this)
{
    Main = Make<shell::TForm_OstrelGAS>(0);
    Sim = Make<comm::TForm_Sim>(1);
    OG_Input = Make<configuration::TForm_OG_Input>(2);
    DTB = Make<configuration::TForm_DTB>(3);
    Loader = Make<firmware::TForm_Loader>(4);
    RPM = Make<calibration::TForm_RPM>(5);
    // 6: the transmission error window, built on first use.
    OG_Drive = Make<monitoring::TForm_OG_Drive>(7);
    RPM_Scaler = Make<calibration::TForm_RPM_Scaler>(8);
    Inject_Detect = Make<configuration::TForm_Inject_Detect>(9, OG_Input.get());
    History = Make<monitoring::TForm_History>(10);
    Port = Make<comm::TForm_Port>(11);
    // 12: the device password window, built on first use.
    Lambda = Make<calibration::TForm_Lambda>(13);
    Min_Max = Make<monitoring::TForm_Min_Max>(14);
    Sound = Make<monitoring::TForm_Sound>(15);
    ICO = Make<monitoring::TForm_ICO>(16);
    MiniCFG = Make<configuration::TForm_MiniCFG>(17, Main->TabSheet_Configuration);
    MSG = Make<shell::TForm_MSG>(18);
    Served().MSG = MSG.get();
    Font = Make<shell::TForm_Font>(19);
    NY = Make<shell::TForm_NY>(20);
    Color = Make<shell::TForm_Color>(21);

    // Messages are centred on the main window, and the font window sets its fonts.
    MSG->Owner_Window = Main.get();
    Font->Owner_Window = Main.get();
    // The configuration subsystem's windows made after the ones that open them.
    Main->TabSheet_Configuration->Set_MiniCFG(MiniCFG.get());
    Main->TabSheet_Configuration->Set_DTB(DTB.get());
    OG_Input->Steps.Set_Inject_Detect(Inject_Detect.get());
    // The Settings page opens the colour and font windows and shows the link's dumps on the About
    // page; the colour window follows the page's colour box.
    Main->TabSheet_Settings->Hand_Windows(Main->TabSheet_About, Color.get(), Font.get());
    Color->Hand_Settings_Page(Main->TabSheet_Settings);

    // The new-car wizard's last step starts auto-calibration on the main window.
    QObject::connect(OG_Input.get(), &configuration::TForm_OG_Input::AutoCalibration_Start_Asked, Main.get(),
                     &shell::TForm_OstrelGAS::Start_AutoCalibration);
    // The loader disables the main window while it runs and gives it its form style back.
    QObject::connect(Loader.get(), &firmware::TForm_Loader::Main_Window_Enable_Asked, Main.get(), &QWidget::setEnabled);
    QObject::connect(Loader.get(), &firmware::TForm_Loader::Main_Form_Style_Restore_Asked, Main.get(), [main = Main.get()] {
        shell::Set_Stay_On_Top(main, shell::Settings().Form_Style != 0);
    });
    // The Oscilloscope page's button shows the test drive window.
    Main->TabSheet_Oscilloscope->Set_Test_Drive_Window(OG_Drive.get());
    All_Made_ = true;
}

// reset() clears the member before the window goes.
Window_Set::~Window_Set()
{
    All_Made_ = false;
    Color.reset();
    NY.reset();
    Font.reset();
    Served().Forget(MSG.get());
    MSG.reset();
    MiniCFG.reset();
    ICO.reset();
    Sound.reset();
    Min_Max.reset();
    Lambda.reset();
    PSW.Release();
    Port.reset();
    History.reset();
    Inject_Detect.reset();
    RPM_Scaler.reset();
    OG_Drive.reset();
    OG_Error.Release();
    RPM.reset();
    Loader.reset();
    DTB.reset();
    OG_Input.reset();
    Sim.reset();
    Main.reset();
}

} // namespace program
