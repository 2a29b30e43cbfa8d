// Pictures of the live replies' status panel and the Errors page: drovan_live_status_screenshot
// OUT_FOLDER. A reply with the engine standing, low pressure and double injection lists three
// messages: status_1.png .. status_3.png show the panel on each in turn; status_saved.png the
// passing notice of the controller's save. errors_lines.png shows the
// Errors page with every sensor line, errors_clear.png with the all-clear line.
#include "program/Program.h"
#include "core/OstrelMSG_Class.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Program_Windows.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "tools/configuration/CFG_Editors.h"
#include "windows/monitoring/TabSheet_Errors.h"

#include <QApplication>
#include <QTabWidget>

#include <cstdio>
#include <string>

using namespace test_support;

namespace {

// One live reply as a linked controller sends it: status byte B and the two error bytes.
void Reply(uint8_t status_b, uint8_t errors_1, uint8_t errors_2)
{
    comm::State& l = comm::state();
    l.Link_Up_Flag = 1;
    l.Receive_Buf[6] = status_b;
    l.Receive_Buf[36] = errors_1;
    l.Receive_Buf[37] = errors_2;
    comm::Decode_Live_Data();
    l.Link_Up_Flag = 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    const QString out = Shot_Folder_Of(argc, argv);
    if (out.isEmpty())
        return 2;
    Shot_Start start(std::string(Offline_Settings) + "Full_Screen False\r\nSound_ON False\r\n");
    program::Reset_Program_State();
    shell::Create_All_Windows();
    test_support::Main_Window()->Startup_After_Create();
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::General);
    test_support::Main_Window()->show();
    Settle_For(1600);

    Reply(0x08, 0, 0);
    for (int k = 1; k <= 3; ++k) {
        if (k > 1)
            shell::Next_Status_Message();
        Settle();
        test_support::Main_Window()->grab().save(out + QString("/status_%1.png").arg(k));
    }

    // The saved bit rising: a passing notice in the completion colours.
    Reply(0x18, 0, 0);
    Settle();
    test_support::Main_Window()->grab().save(out + "/status_saved.png");

    configuration::Ctl("Label_CFG_GP_Link").Enabled = true;
    test_support::Main_Window()->PageControl_OstrelGAS->setCurrentIndex(shell::TForm_OstrelGAS::Errors);
    Reply(0xC0, 0x11, 0x1F);
    Settle();
    test_support::Main_Window()->grab().save(out + "/errors_lines.png");
    Reply(0xC0, 0, 0);
    Settle();
    test_support::Main_Window()->grab().save(out + "/errors_clear.png");
    shell::Destroy_All_Windows();
    return 0;
}
