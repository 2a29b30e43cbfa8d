/*
 * Puts the one living Program back to its start-up condition without making a second one, which
 * its constructor would refuse by aborting. Three steps run in a fixed order: the layer states are
 * replaced, the status list is dropped, and the wiring is made again. The served windows are
 * members of Program outside its layer states, so they stay registered throughout.
 */
#include "program/Program_State.h"
#include "program/Program.h"
#include "tools/monitoring/Live_Pass.h"
#include "tools/monitoring/Sound_Events.h"

#include "core/Font_Settings.h"
#include "core/Color_Slots.h"
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "core/UI_Events.h"
#include "model/Calibration_Map.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "link/Block_Sequencer.h"
#include "link/Identification.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "link/List_Status.h"
#include "link/Live_Data.h"
#include "link/TxRx_Error_Log.h"
#include "link/Value_Codecs.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/monitoring/TForm_ICO.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/configuration/DTB_Clients.h"
#include "tools/calibration/ACB_Steps.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "tools/monitoring/Work_Mode_Display.h"
#include "link/Link_Services.h"
#include "tools/link/Param_Controls.h"
#include "tools/link/Device_Password.h"
#include "program/Wiring.h"
#include "windows/shell/Skins.h"
#include "model/RPM_Depend_Map.h"
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/calibration/ADJ_Factors.h"

namespace program {

// A Program must already exist, because program() aborts the process when none does.
void Reset_Program_State()
{
    // Every layer's state made afresh, in start-up order.
    program().Renew();
    // This list is not part of the layer states, so Renew leaves it alone; the pointer stays null
    // until a main window's FormCreate makes a new list.
    shell::Status_Messages.reset();
    // Wiring comes last because the senders of its connections live in the layer states: bound
    // before Renew, they would be lost with the old ones.
    Wire_Program();
}

} // namespace program
