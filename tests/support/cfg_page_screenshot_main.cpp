// Pictures of the Configuration page filled from the fake controller over a pseudo-terminal:
// drovan_cfg_page_screenshot OUT_FOLDER [list|block]. Saves one picture per option group shown
// (cfg_page_<group>.png), so that each group's layout can be looked at.
#include "program/Program.h"
#include "program/Wiring.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "link/Block_Sequencer.h"
#include "link/Link.h"
#include "link/Identification.h"
#include "link/Link_Protocols.h"
#include "support/Link_Protocols_Seam.h"
#include "link/Link_State.h"
#include "link/List_Letters.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "support/Cfg_Model_Setup.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Qt_Wait.h"
#include "support/Screen_Settle.h"
#include "support/Screen_Start.h"
#include "support/Temperature_Table.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

using namespace test_support;

// Both modes fill the same page and share the picture loop. They differ in how the link comes up:
// in list mode the program connects by itself, in block mode the state after a connection is set
// by hand and the read is started as by its button.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    program::Program program;
    program::Wire_Program();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUT_FOLDER [list|block]\n", argv[0]);
        return 2;
    }
    const QString out = Shot_Folder(argv[1]);
    const Shot_Start start(Offline_Settings);
    // Only the exact word block selects the block protocol; a missing or different second argument
    // gives the list protocol.
    const bool list_protocol = argc < 3 || std::string(argv[2]) != "block";

    shell::Reset_Settings();
    shell::Settings().Reply_Delay = 10;
    shell::Settings().CFG_File_Name = "AB123.cfg";
    test_support::Build_Configuration_Model();
    comm::Read_Codes() = comm::Read_Code_Memory();
    // The fake's own table, so that the picture shows the temperatures it holds.
    Use_Linear_Temperature_Table(1);

    // The block identity names only the version; its other fields keep their defaults.
    const Fake_Identity id = list_protocol ? List_Identity() : Fake_Identity{.Version = "2.30"};
    Fake_Controller fake(id);
    if (!fake.Ok()) {
        std::fprintf(stderr, "no pseudo-terminal\n");
        return 1;
    }
    // Both fakes are built from the same identity, but only the chosen one is registered, under
    // the code its protocol answers to.
    Fake_List list(id);
    Fake_Block block(id);
    if (list_protocol)
        fake.Register(0x17, list.Protocol());
    else
        fake.Register(0x35, block.Protocol());
    fake.Start();

    // The page exists before the link opens, so it is there when the first values arrive, but it
    // is shown only after the reading is over.
    auto page = std::make_unique<configuration::TabSheet_Configuration>();
    page->resize(776, 476);
    auto link = std::make_unique<comm::Link>();
    bool ready = false;
    // Declared outside the branch so that the hooks installed in block mode stay in place through
    // the pictures and the teardown, until main returns.
    std::optional<test_support::Link_Protocols_Seam> protocols;
    if (list_protocol) {
        comm::Install_List_Protocol(*link);
        link->ComPort.Set_Port_Name(fake.Port_Path());
        link->ComPort.Open_Port();
        ready = Wait_Until([] { return comm::state().Link_Up_Flag && comm::state().Request_Code == 0; }, 10000);
        Settle_For(1500);
    } else {
        test_support::Link_Protocols_Seam& h = protocols.emplace();
        // The start hook does nothing, so connecting does not run the usual start sequence; the
        // lines after opening the port supply its results instead. Replies are passed on to the
        // block sequencer with the length expected for them.
        h.On_Start_Connect_Program = [] {};
        h.On_Reply_Sequencer = [] {
            const comm::State& s = comm::state();
            comm::Reply_Sequencer(s.Receive_Buf, s.Rx_Expected_Length);
        };
        link->ComPort.Set_Port_Name(fake.Port_Path());
        link->ComPort.Open_Port();
        // Version, link flag and the request code 0x35, the one the fake is registered under, are
        // set before Apply_Capabilities and the first request, so that both work on a connected
        // state.
        comm::state().Firmware_Version = block.Version();
        comm::state().Link_Up_Flag = 1;
        comm::state().Sending_Buf[0] = 0x35;
        comm::Apply_Capabilities();
        configuration::Show_CFG();
        comm::Request_Live_Data();
        // Live data gets half a second to run before the configuration is requested.
        Settle_For(500);
        configuration::Button_CFG_ReceivClick();
        ready = Wait_Until([] { return comm::state().Request_Code == 0; }, 5000);
        Settle_For(1500);
    }
    // A failed read does not stop the program or change its exit code; the layout can still be
    // checked with the factory values.
    if (!ready)
        std::fprintf(stderr, "the controller was not read; the page shows the factory values\n");

    int rc = 0;
    page->show();
    for (int group = 1; group <= 18; ++group) {
        page->Select_CFG_Option(group);
        Settle_For(50);
        // The group number is padded to two digits, so group 1 gives cfg_page_01.png and the files
        // sort in group order.
        if (!page->grab().save(out + QString("/cfg_page_%1.png").arg(group, 2, 10, QChar('0'))))
            rc = 1;
    }
    // The link goes before the page that shows its data. The protocol removal runs in both modes.
    link.reset();
    comm::Remove_List_Protocol();
    page.reset();
    return rc;
}
