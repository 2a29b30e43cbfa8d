#pragma once
// The program's windows as a test reaches them: through the program's window set, each null while
// there is no set (before the windows are made and after they are released), as the program itself
// finds them. The two windows built on first use are read through their own Built(); a test that
// reaches one first builds it as the program's first use does.

namespace calibration {
class ADJ_Panel;
class TabSheet_AutoCalibration;
class TabSheet_Calibration;
class TForm_Lambda;
class TForm_RPM;
class TForm_RPM_Scaler;
} // namespace calibration
namespace comm { class TForm_OG_Error; class TForm_Port; class TForm_PSW; class TForm_Sim; }
namespace configuration {
class Depend_Panel;
class TabSheet_Configuration;
class TForm_DTB;
class TForm_Inject_Detect;
class TForm_MiniCFG;
class TForm_OG_Input;
} // namespace configuration
namespace firmware { class TForm_Loader; }
namespace monitoring {
class TabSheet_Errors;
class TabSheet_General;
class TabSheet_Oscilloscope;
class TForm_History;
class TForm_ICO;
class TForm_Min_Max;
class TForm_OG_Drive;
class TForm_Sound;
} // namespace monitoring
namespace shell {
class TabSheet_About;
class TabSheet_Settings;
class TForm_Color;
class TForm_Font;
class TForm_MSG;
class TForm_NY;
class TForm_OstrelGAS;
} // namespace shell

namespace test_support {

// The main window from the start of its construction, so that a test hooked into its creation
// finds it too.
shell::TForm_OstrelGAS* Main_Window();

// The main window's pages.
monitoring::TabSheet_General* General_Page();
configuration::TabSheet_Configuration* Configuration_Page();
calibration::TabSheet_Calibration* Calibration_Page();
monitoring::TabSheet_Oscilloscope* Oscilloscope_Page();
calibration::TabSheet_AutoCalibration* AutoCalibration_Page();
monitoring::TabSheet_Errors* Errors_Page();
shell::TabSheet_Settings* Settings_Page();
shell::TabSheet_About* About_Page();

// The injector adjustment rows on the auto-calibration page's Adjustment sub-page.
calibration::ADJ_Panel* Adjustment_Panel();
// The RPM-dependence map on the Configuration page.
configuration::Depend_Panel* Depend_Map_Panel();

// The windows made at start, besides the main window.
comm::TForm_Sim* Sim_Window();
configuration::TForm_OG_Input* OG_Input_Window();
configuration::TForm_DTB* DTB_Window();
firmware::TForm_Loader* Loader_Window();
calibration::TForm_RPM* RPM_Window();
monitoring::TForm_OG_Drive* OG_Drive_Window();
calibration::TForm_RPM_Scaler* RPM_Scaler_Window();
configuration::TForm_Inject_Detect* Inject_Detect_Window();
monitoring::TForm_History* History_Window();
comm::TForm_Port* Port_Window();
calibration::TForm_Lambda* Lambda_Window();
monitoring::TForm_Min_Max* Min_Max_Window();
monitoring::TForm_Sound* Sound_Window();
monitoring::TForm_ICO* ICO_Window();
configuration::TForm_MiniCFG* MiniCFG_Window();
shell::TForm_MSG* MSG_Window();
shell::TForm_Font* Font_Window();
shell::TForm_NY* NY_Window();
shell::TForm_Color* Color_Window();

// The windows built on first use, built now (with their log line) if they were not yet.
comm::TForm_OG_Error* Reach_Error_Window();
comm::TForm_PSW* Reach_Password_Window();

} // namespace test_support
