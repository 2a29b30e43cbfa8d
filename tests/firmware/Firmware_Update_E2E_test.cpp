// The update check at connection, end to end: the program's windows offscreen, the real port and
// link, a fake controller of either generation on a pseudo-terminal, and a HEX folder beside the
// program. The offer is the message the controller's firmware version earns.
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Controller.h"
#include "support/Fake_Start.h"
#include "support/Hex_Files.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "tools/firmware/Firmware_Services.h"
#include "windows/shell/TForm_MSG.h"

#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

// The order of the members counts: cwd is built from dir and undone before it, and fake is
// destroyed before the list or block it was started with.
class Firmware_Update_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;

    void TearDown() override { Disconnect(); }
    // Runs at the end of each case and again in TearDown, which cleans up when an ASSERT leaves
    // the test early, so it must bear a second call and a null fake. The timer stops first, so
    // that it cannot open the loader while the windows go.
    void Disconnect()
    {
        firmware::Timer_Loader_UpDate().stop();
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
        firmware::reset_state();
        shell::reset_message_state();
    }

    // Brings the program up and waits up to 15 s for the link. The fake must be running and the
    // HEX files written before the call, since the port path comes from the fake and the check
    // runs at connection.
    void Connect()
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
        test_support::Main_Window()->show();
        // The delayed start-up events put the skin on.
        test_support::Main_Window()->Timer_EventTimer();
        test_support::Main_Window()->Timer_EventTimer();
        ASSERT_FALSE(qApp->styleSheet().isEmpty()) << "the program starts with a skin";
        // The settings and the link each hold a port name, so both are given the pseudo-terminal.
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag != 0; }, 15000)) << "no link";
    }
    // Whether the label as drawn has pixels of this colour (glyph interiors are exact).
    static bool Drawn_In(QWidget* w, const QColor& c)
    {
        const QImage image = w->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                // Each channel may be 8 off, so 250, 5, 5 still counts as red, while a glyph edge
                // well blended with its background does not. One matching pixel is enough.
                if (std::abs(p.red() - c.red()) <= 8 && std::abs(p.green() - c.green()) <= 8 &&
                    std::abs(p.blue() - c.blue()) <= 8)
                    return true;
            }
        return false;
    }
    // The message the check asked for, whether the message window has taken it yet or not.
    static shell::Message_Request Requested()
    {
        const shell::Message_State& m = shell::message_state();
        // A kind other than 0 is a request still waiting; once the window has taken it, it is
        // found in Shown. Without a message, Shown is what the reset left.
        if (m.Message_Kind != 0)
            return {m.Message_Kind, m.Message_Text, m.Message_Color};
        return m.Shown;
    }
};

TEST_F(Firmware_Update_E2E, The_Connected_Version_Earns_Its_Message)
{
    struct Case {
        std::string what;
        bool list_protocol;
        std::string version, name;
        std::vector<std::pair<std::string, hex_files::Hex_Image>> files;
        int kind;
        std::string text;
        int32_t offered;
    };
    // The file with 4.52 is refused like the controller's own version, so 4.60 is the offer. 4.50
    // lies above 4.43, the last updatable version of its family, and gets none although 4.60 is
    // newer. 1.56 lies within the updatable 155-157 and takes 1.99.
    const std::vector<Case> cases = {
        {"List_Protocol, refused 4.52: the loader follows in 3 s", true, "4.52", "Celvaro4",
         {{"c460.hex", hex_files::Small_Image('T', "Celvaro4", "4.60")},
          {"c452.hex", hex_files::Small_Image('T', "Celvaro4", "4.52")}},
         shell::Kind_Timed_Text, "Found defective version. Will be held firmware update.", 460},
        {"List_Protocol, refused 4.52 without files", true, "4.52", "Celvaro4", {}, shell::Kind_Text,
         "Found defective version. Necessary to update the firmware.", 0},
        {"List_Protocol, 4.50: neither", true, "4.50", "Celvaro4",
         {{"c460.hex", hex_files::Small_Image('T', "Celvaro4", "4.60")}}, 0, "", 0},
        {"Block_Protocol, 1.56: updatable", false, "1.56", "KelvorSL",
         {{"s199.hex", hex_files::Small_Image('T', "KelvorSL", "1.99")}}, shell::Kind_New_HEX_Version, "1.99", 199},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [name, image] : c.files)
            dir.Write("HEX/" + name, image.Bytes_Text());
        Fake_Identity id = c.list_protocol ? List_Identity(c.version, c.name) : Fake_Identity{};
        id.Name = c.name;
        id.Version = c.version;
        if (c.list_protocol)
            ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, id));
        else
            ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id));
        ASSERT_NO_FATAL_FAILURE(Connect());
        // Drops the point by its position: 4.52 gives 4 and 52, so 452. This holds only for
        // versions with one digit before the point.
        EXPECT_EQ(comm::state().Firmware_Version, std::stoi(c.version.substr(0, 1) + c.version.substr(2)));
        const shell::Message_Request m = Requested();
        EXPECT_EQ(m.Kind, c.kind);
        EXPECT_EQ(m.Text, c.text);
        EXPECT_EQ(firmware::state().Update_Version, c.offered);
        EXPECT_EQ(firmware::Timer_Loader_UpDate().isActive(), c.kind == shell::Kind_Timed_Text);
        if (c.kind != 0) {
            // Shown in its colour under the skin: red for the defect, blue for the offer.
            shell::TForm_MSG* msg = test_support::MSG_Window();
            // The window takes its request on a timer tick, and calling the tick here saves the
            // wait. The request was read above, before this call can move it.
            if (!msg->isVisible())
                msg->Timer_MSG_runTimer();
            ASSERT_TRUE(msg->isVisible());
            EXPECT_TRUE(Drawn_In(msg->Label_MSG_Text, c.kind == shell::Kind_New_HEX_Version ? Qt::blue : Qt::red));
        }

        // The next case needs a clean start: a c460.hex left behind would turn the case without
        // files into an offer. The fake is stopped before it is destroyed, and list and block go
        // after it.
        Disconnect();
        fake.reset();
        list.reset();
        block.reset();
        std::filesystem::remove_all(dir.Path("HEX"));
    }
}

} // namespace
