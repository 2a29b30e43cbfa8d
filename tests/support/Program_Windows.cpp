/*
 * Looks up the program's windows, pages and panels for tests, afresh on each call, so no pointer
 * is kept here. A window lookup goes through Of_Set to the current window set; a page lookup goes
 * through Of_Main_Window and Main_Window to the same set, and a panel lookup starts from its page.
 * A null at one step is passed on as null by the next. The two Reach functions at the end stand
 * apart: they go to the first-use windows, not to the set.
 */
#include "support/Program_Windows.h"

#include "program/TForm_OstrelGAS.h"
#include "program/Window_Set.h"
#include "windows/calibration/ADJ_Panel.h"
#include "windows/configuration/Depend_Panel.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/link/TForm_OG_Error.h"
#include "windows/link/TForm_PSW.h"

#include <QString>

namespace test_support {

namespace {

// The argument picks the member and fixes T, so a getter whose return type does not fit its window
// fails to compile. The result is null without a set and also when the chosen unique_ptr is empty.
// The unique_ptr keeps ownership: callers must not delete the result.
template <typename T> T* Of_Set(const std::unique_ptr<T> program::Window_Set::*window)
{
    const program::Window_Set* set = program::Windows();
    // The const set makes the unique_ptr const, not the window it holds, so the test still gets a
    // window it can change.
    return set ? (set->*window).get() : nullptr;
}

// Pages are plain pointer members, so the member's value is returned as it is. The check for a
// missing set is made in Main_Window.
template <typename T> T* Of_Main_Window(T* shell::TForm_OstrelGAS::*page)
{
    const shell::TForm_OstrelGAS* main = Main_Window();
    return main ? main->*page : nullptr;
}

} // namespace

shell::TForm_OstrelGAS* Main_Window()
{
    const program::Window_Set* set = program::Windows();
    return set ? set->Main_Window() : nullptr;
}

monitoring::TabSheet_General* General_Page() { return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_General); }
configuration::TabSheet_Configuration* Configuration_Page()
{
    return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_Configuration);
}
calibration::TabSheet_Calibration* Calibration_Page()
{
    return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_Calibration);
}
monitoring::TabSheet_Oscilloscope* Oscilloscope_Page()
{
    return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_Oscilloscope);
}
calibration::TabSheet_AutoCalibration* AutoCalibration_Page()
{
    return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_AutoCalibration);
}
monitoring::TabSheet_Errors* Errors_Page() { return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_Errors); }
shell::TabSheet_Settings* Settings_Page() { return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_Settings); }
shell::TabSheet_About* About_Page() { return Of_Main_Window(&shell::TForm_OstrelGAS::TabSheet_About); }

// The panel is a plain frame to Qt's type system: found by its name, then by its class.
calibration::ADJ_Panel* Adjustment_Panel()
{
    calibration::TabSheet_AutoCalibration* page = AutoCalibration_Page();
    // findChild searches the whole tree below the page. A widget with this name but of another
    // class becomes null in the dynamic_cast, and a search without a hit stays null.
    return page ? dynamic_cast<calibration::ADJ_Panel*>(page->findChild<QWidget*>(QStringLiteral("Panel_ADJ")))
                : nullptr;
}

configuration::Depend_Panel* Depend_Map_Panel()
{
    configuration::TabSheet_Configuration* page = Configuration_Page();
    // Only direct children are searched, so the panel would no longer be found if it moved into a
    // container on the page.
    return page ? page->findChild<configuration::Depend_Panel*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

comm::TForm_Sim* Sim_Window() { return Of_Set(&program::Window_Set::Sim); }
configuration::TForm_OG_Input* OG_Input_Window() { return Of_Set(&program::Window_Set::OG_Input); }
configuration::TForm_DTB* DTB_Window() { return Of_Set(&program::Window_Set::DTB); }
firmware::TForm_Loader* Loader_Window() { return Of_Set(&program::Window_Set::Loader); }
calibration::TForm_RPM* RPM_Window() { return Of_Set(&program::Window_Set::RPM); }
monitoring::TForm_OG_Drive* OG_Drive_Window() { return Of_Set(&program::Window_Set::OG_Drive); }
calibration::TForm_RPM_Scaler* RPM_Scaler_Window() { return Of_Set(&program::Window_Set::RPM_Scaler); }
configuration::TForm_Inject_Detect* Inject_Detect_Window() { return Of_Set(&program::Window_Set::Inject_Detect); }
monitoring::TForm_History* History_Window() { return Of_Set(&program::Window_Set::History); }
comm::TForm_Port* Port_Window() { return Of_Set(&program::Window_Set::Port); }
calibration::TForm_Lambda* Lambda_Window() { return Of_Set(&program::Window_Set::Lambda); }
monitoring::TForm_Min_Max* Min_Max_Window() { return Of_Set(&program::Window_Set::Min_Max); }
monitoring::TForm_Sound* Sound_Window() { return Of_Set(&program::Window_Set::Sound); }
monitoring::TForm_ICO* ICO_Window() { return Of_Set(&program::Window_Set::ICO); }
configuration::TForm_MiniCFG* MiniCFG_Window() { return Of_Set(&program::Window_Set::MiniCFG); }
shell::TForm_MSG* MSG_Window() { return Of_Set(&program::Window_Set::MSG); }
shell::TForm_Font* Font_Window() { return Of_Set(&program::Window_Set::Font); }
shell::TForm_NY* NY_Window() { return Of_Set(&program::Window_Set::NY); }
shell::TForm_Color* Color_Window() { return Of_Set(&program::Window_Set::Color); }

// Get gives a reference, so the result needs no null check, but the call itself may build the
// window.
comm::TForm_OG_Error* Reach_Error_Window() { return &program::First_Use_Window<comm::TForm_OG_Error>::Get(); }
comm::TForm_PSW* Reach_Password_Window() { return &program::First_Use_Window<comm::TForm_PSW>::Get(); }

} // namespace test_support
