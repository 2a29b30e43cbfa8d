// The controller's sensor error bytes (live bytes 36 and 37) as the Errors page's lines: when the
// page is written again, and the lines, sounds and all-clear rule, worked out by hand from the
// bits' meanings. Then the page itself: the memo's texts, the sounds queued, the latches of the
// error sounds re-armed by the all-clear line, and Clear with and without the link.
#include "tools/monitoring/Sensor_Errors.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/monitoring/Live_Status_Block.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Sound_Events.h"
#include "support/Temp_Folder.h"
#include "windows/monitoring/TabSheet_Errors.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

using namespace monitoring;

namespace {

// Lines as the keys past "Memo_ERR_", each with its sound event after a colon.
std::string Words(const Sensor_Error_View& v)
{
    std::string out;
    for (const Sensor_Error_Line& l : v.Lines) {
        if (!out.empty())
            out += ' ';
        out += std::string(l.Key).substr(9);
        if (l.Sound_Event)
            out += ":" + std::to_string(l.Sound_Event);
    }
    return out;
}

struct Row {
    const char* name;
    Sensor_Error_Bytes now, shown;
    bool refresh, sl, gp_link, corrector;
    bool rewritten;
    const char* lines;  // the lines written from `now`
    bool all_clear;
    Sensor_Error_Bytes stored;
};

const std::vector<Row> Rows = {
    {"nothing_changed", {0, 0}, {0, 0}, false, false, false, false, false, "OK", true, {0, 0}},
    {"asked_for_with_no_error", {0, 0}, {0, 0}, true, false, false, false, true, "OK", true, {0, 0}},
    {"vaporizer_temperature_on_sl_too", {0x01, 0}, {0, 0}, false, true, false, false, true, "TempVap_Current_1:18", false, {0x01, 0}},
    {"four_sensors_in_table_order", {0x11, 0x11}, {0, 0}, false, false, false, false, true,
     "TempVap_Current_1:18 TempGas_Current_1:19 PressVap_Current_1:20 PressCol_Current_1:21", false, {0x11, 0x11}},
    {"sl_keeps_only_the_vaporizer_temperature", {0x11, 0x11}, {0, 0}, false, true, false, false, true,
     "TempVap_Current_1:18", false, {0x01, 0}},
    // The SL controller's missing sensors neither count as a change nor hold back the all-clear.
    {"sl_missing_sensors_change_nothing", {0x10, 0x11}, {0, 0}, false, true, false, false, false, "OK", true, {0, 0}},
    {"sl_missing_sensors_cleared_when_asked", {0x10, 0x11}, {0, 0}, true, true, false, false, true, "OK", true, {0, 0}},
    {"gas_temperature_goes_away", {0, 0}, {0x10, 0}, false, false, false, false, true, "OK", true, {0, 0}},
    {"link_bits_without_the_link_check", {0, 0x0E}, {0, 0}, false, false, false, false, false, "", false, {0, 0x0E}},
    // Not shown and not clear either: the page is empty.
    {"link_bits_asked_for_without_the_link_check", {0, 0x0E}, {0, 0}, true, false, false, false, true, "", false,
     {0, 0x0E}},
    {"link_bits_with_the_link_check", {0, 0x0E}, {0, 0}, false, false, true, false, true,
     "Link_Inject_1:17 Link_Inject_2 Press_Leakage_Gas:16 Short_Circuit", false, {0, 0x0E}},
    {"short_circuit_alone", {0, 0x08}, {0, 0}, false, false, true, false, true, "Short_Circuit", false, {0, 0x08}},
    // Bit 7 of byte 36 has no line: it only holds back the all-clear, unless the corrector is there.
    {"bit_7_alone_is_no_change", {0x80, 0}, {0, 0}, false, false, false, false, false, "", false, {0x80, 0}},
    {"bit_7_without_corrector", {0x80, 0}, {0, 0}, true, false, false, false, true, "", false, {0x80, 0}},
    {"bit_7_with_corrector", {0x80, 0}, {0, 0}, true, false, false, true, true, "OK", true, {0x80, 0}},
    {"bit_7_and_an_error_with_corrector", {0x81, 0}, {0x80, 0}, false, false, false, true, true,
     "TempVap_Current_1:18", false, {0x81, 0}},
    {"bits_without_lines_in_byte_37", {0, 0xE0}, {0, 0}, true, false, true, true, true, "", false, {0, 0xE0}},
    {"every_bit_set", {0xFF, 0xFF}, {0, 0}, false, false, true, true, true,
     "TempVap_Current_1:18 TempGas_Current_1:19 PressVap_Current_1:20 PressCol_Current_1:21 Link_Inject_1:17 "
     "Link_Inject_2 Press_Leakage_Gas:16 Short_Circuit",
     false, {0xFF, 0xFF}},
};

} // namespace

TEST(Sensor_Errors, Change_Lines_And_All_Clear)
{
    for (const Row& r : Rows) {
        SCOPED_TRACE(r.name);
        Sensor_Error_Check c;
        c.Now = r.now;
        c.Shown = r.shown;
        c.Refresh = r.refresh;
        c.SL_Model = r.sl;
        c.GP_Link = r.gp_link;
        EXPECT_EQ(Sensor_Errors_Changed(c), r.rewritten);
        const Sensor_Error_View v = Sensor_Error_Lines(r.now, r.sl, r.gp_link, r.corrector);
        EXPECT_EQ(Words(v), r.lines);
        EXPECT_EQ(v.All_Clear, r.all_clear);
        EXPECT_EQ(v.Stored, r.stored);
    }
}

// The page: lines in the language's texts, sounds queued, the all-clear re-arming the error sounds.
class Errors_Page : public ::testing::Test {
protected:
    TabSheet_Errors page;

    void SetUp() override
    {
        comm::reset_state();
        shell::Settings().Language = "English";
        shell::Settings().Sound_ON = 1;
        Forget_Live_Texts();
        Sound_Defaults();
        Sound_Queue().clear();
        for (int n = 16; n <= 22; ++n)
            Sound_Event_Table()[size_t(n)].Path = "err.wav";
    }
    void TearDown() override
    {
        Sound_Defaults();
        Sound_Queue().clear();
        comm::reset_state();
    }
    // A live reply's error bytes, then the pass's check.
    void Reply(uint8_t b36, uint8_t b37)
    {
        comm::State& l = comm::state();
        l.Live_Block_Length = 36;
        l.Receive_Buf[36] = b36;
        l.Receive_Buf[37] = b37;
        Check_Sensor_Errors();
    }
    std::string Memo() const { return page.Memo_ERR_Current->toPlainText().toStdString(); }
};

TEST_F(Errors_Page, Lines_Sounds_And_Refresh)
{
    // The first reply writes the page whatever the bits.
    Reply(0, 0);
    EXPECT_EQ(Memo(), "Errors are not present. The ECU works normally.");
    EXPECT_EQ(Sound_Queue_Text(), "");

    Reply(0x11, 0x01);
    EXPECT_EQ(Memo(), "Vaporizer temperature sensor - fatal error\n"
                      "Gas temperature sensor - fatal error\n"
                      "Vaporizer pressure sensor - fatal error");
    EXPECT_EQ(Sound_Queue_Text(), " 18 19 20");
    EXPECT_EQ(comm::state().Controller_Error_Bits[0], 0x11);
    EXPECT_EQ(comm::state().Controller_Error_Bits[1], 0x01);

    // Unchanged: not written again, no sound again.
    Sound_Queue().clear();
    page.Memo_ERR_Current->setPlainText("stale");
    Reply(0x11, 0x01);
    EXPECT_EQ(Memo(), "stale");
    EXPECT_EQ(Sound_Queue_Text(), "");

    // All clear again: the latches of the error sounds 16 to 21 are cleared, not 22's.
    for (int n = 15; n <= 22; ++n)
        Sound_Event_Table()[size_t(n)].Latch = 1;
    Reply(0, 0);
    EXPECT_EQ(Memo(), "Errors are not present. The ECU works normally.");
    for (int n = 15; n <= 22; ++n)
        EXPECT_EQ(Sound_Event_Table()[size_t(n)].Latch, (n >= 16 && n <= 21) ? 0 : 1) << n;
}

TEST_F(Errors_Page, Link_Lines_Follow_The_Options_Label)
{
    configuration::Ctl("Label_CFG_GP_Link").Enabled = true;
    Reply(0, 0x02);
    EXPECT_EQ(Memo(), "Insufficient productivity of atomizers\nIt is necessary to increase diameters of jets");
    EXPECT_EQ(Sound_Queue_Text(), " 17");
    configuration::Ctl("Label_CFG_GP_Link").Enabled = false;
    comm::state().Sensor_Errors_Refresh = 1;
    Reply(0, 0x02);
    EXPECT_EQ(Memo(), "");
}

TEST_F(Errors_Page, Clear_With_And_Without_The_Link)
{
    Reply(0x01, 0);
    ASSERT_EQ(comm::state().Sensor_Errors_Refresh, 0);

    page.Button_ERR_ClearClick();
    EXPECT_EQ(comm::state().Request_Code, 0) << "nothing asked of a controller that is not there";
    EXPECT_EQ(comm::state().Sensor_Errors_Refresh, 1);
    page.Memo_ERR_Current->setPlainText("stale");
    Reply(0x01, 0);
    EXPECT_EQ(Memo(), "Vaporizer temperature sensor - fatal error");
    EXPECT_EQ(comm::state().Sensor_Errors_Refresh, 0);

    comm::state().Link_Up_Flag = 1;
    page.Button_ERR_ClearClick();
    EXPECT_EQ(comm::state().Request_Code, comm::Comm_Request_Clear_Errors);
    EXPECT_EQ(comm::state().Sensor_Errors_Refresh, 1);
}

// A change of language writes the lines again in the new language. The texts are looked up once per
// language, not at every reply: the language file gone, the page still has its texts.
TEST_F(Errors_Page, Lines_In_The_Language_Chosen)
{
    Temp_Folder dir;
    shell::state().Language_Folder = dir.Path("Language");
    dir.Write("Language/Deutsch.lng", "Deutsch\r\nMemo_ERR_OK Keine Fehler\r\n"
                                      "Memo_ERR_TempVap_Current_1 Verdampfertemperatur\r\n");
    Reply(0x01, 0);
    EXPECT_EQ(Memo(), "Vaporizer temperature sensor - fatal error");

    shell::Settings().Language = "Deutsch";
    Show_Current_Sensor_Errors();
    EXPECT_EQ(Memo(), "Verdampfertemperatur");
    std::filesystem::remove(dir.Path("Language/Deutsch.lng"));
    Reply(0, 0);
    EXPECT_EQ(Memo(), "Keine Fehler");
    // A text the file does not hold comes in English.
    Reply(0x10, 0);
    EXPECT_EQ(Memo(), "Gas temperature sensor - fatal error");

    shell::Settings().Language = "English";
    Show_Current_Sensor_Errors();
    EXPECT_EQ(Memo(), "Gas temperature sensor - fatal error");
    Reply(0, 0);
    EXPECT_EQ(Memo(), "Errors are not present. The ECU works normally.");
    shell::state().Language_Folder.clear();
}
