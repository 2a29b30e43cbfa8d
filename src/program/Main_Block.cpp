// Program entry: the windows in their fixed order, the start-up connection step, the message loop.
#include "program/Program.h"
#include "program/Served_Windows.h"
#include "core/Shell_State.h"
#include "program/Stop_Signals.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "windows/shell/File_Dialogs.h"
#include "windows/link/TForm_PSW.h"
#include "windows/calibration/TabSheet_Calibration.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    program::Program program;
    shell::Install_Stop_Signals();
    shell::Ask_Yes_No_Handler() = shell::Run_Yes_No_Box;
    shell::Ask_Yes_No_Cancel_Handler() = shell::Run_Yes_No_Cancel_Box;
    shell::File_Chooser_Handler() = shell::Run_File_Dialog;
    // Map control's boxes come from the fitter's click and stand over the served Calibration page.
    calibration::MC_Prompt_Handler() = [](calibration::MC_Box box, const std::string& text) {
        return calibration::Run_Map_Control_Box(program::Served().Calibration, box, text);
    };
    comm::PSW_Confirm_Handler() = comm::Run_PSW_Confirm_Box;
    // A warning may be asked for inside the link's receive handler: the box then waits until the
    // handler returns. At close, after the event loop, it shows at once.
    shell::Warning_Handler() = shell::Run_Warning_Box;
    shell::Main_Block_Start(argc > 1 ? argv[1] : "");
    return shell::Run_Message_Loop();
}
