#pragma once
#include <string>
// The program's windows, one instance each, reached through these globals once created.

namespace shell { class TForm_OstrelGAS; class TForm_MSG; class TForm_Font; class TForm_NY; class TForm_Color; }
namespace comm { class TForm_Sim; class TForm_OG_Error; class TForm_Port; class TForm_PSW; }
namespace configuration { class TForm_OG_Input; class TForm_DTB; class TForm_Inject_Detect; class TForm_MiniCFG; }
namespace firmware { class TForm_Loader; }
namespace calibration { class TForm_RPM; class TForm_RPM_Scaler; class TForm_Lambda; }
namespace monitoring { class TForm_OG_Drive; class TForm_History; class TForm_Min_Max; class TForm_Sound; class TForm_ICO; }

extern shell::TForm_OstrelGAS* Form_OstrelGAS;
extern comm::TForm_Sim* Form_Sim;
extern configuration::TForm_OG_Input* Form_OG_Input;
extern configuration::TForm_DTB* Form_DTB;
extern firmware::TForm_Loader* Form_Loader;
extern calibration::TForm_RPM* Form_RPM;
extern comm::TForm_OG_Error* Form_OG_Error;
extern monitoring::TForm_OG_Drive* Form_OG_Drive;
extern calibration::TForm_RPM_Scaler* Form_RPM_Scaler;
extern configuration::TForm_Inject_Detect* Form_Inject_Detect;
extern monitoring::TForm_History* Form_History;
extern comm::TForm_Port* Form_Port;
extern comm::TForm_PSW* Form_PSW;
extern calibration::TForm_Lambda* Form_Lambda;
extern monitoring::TForm_Min_Max* Form_Min_Max;
extern monitoring::TForm_Sound* Form_Sound;
extern monitoring::TForm_ICO* Form_ICO;
extern configuration::TForm_MiniCFG* Form_MiniCFG;
extern shell::TForm_MSG* Form_MSG;
extern shell::TForm_Font* Form_Font;
extern shell::TForm_NY* Form_NY;
extern shell::TForm_Color* Form_Color;

namespace shell {

// Creates the 22 windows in their fixed order; the main window first, so its creation handler runs
// before any other window exists. Returns the class names in creation order.
void Create_All_Windows();
void Destroy_All_Windows();
// Object names of the created windows, in creation order.
const char* const* Window_Order();
int Window_Count();

// The entry up to the message loop: the first argument kept, the first title, the 22 windows, the
// error window when the argument asks for it, then the start-up after creation.
void Main_Block_Start(const std::string& first_argument);

// The message loop of the started program: shows the main window and runs until the main window
// closes, whatever other window is open; then the main window's shutdown and the windows' release.
// Returns the loop's exit code.
int Run_Message_Loop();
// The main window's close has asked the running message loop to end.
bool Program_Ending();

} // namespace shell
