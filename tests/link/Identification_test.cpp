// Identification into the configuration and the link's globals, and the feature set it switches,
// from hand-made identify replies of both generations at versions around each threshold.
#include "program/Program_State.h"
#include "core/Shell_State.h"
#include "tools/calibration/Calibration_Services.h"
#include "model/Configuration_State.h"
#include "link/Identification.h"
#include "link/Link_Events.h"
#include "link/Link_State.h"

#include <QObject>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using comm::Feature;

// Appends the checksum, the sum of the bytes before it modulo 256. A frame of 0x35 and '!' (0x21)
// would end in 0x56. The vector is taken by value, so the caller's bytes stay as they were.
std::vector<uint8_t> Frame(std::vector<uint8_t> f)
{
    uint8_t sum = 0;
    for (uint8_t b : f)
        sum = static_cast<uint8_t>(sum + b);
    f.push_back(sum);
    return f;
}

// Adds the characters with no length or terminator, so a field's place in the frame depends on the
// exact size of each text before it.
void Put_Text(std::vector<uint8_t>& f, const std::string& text)
{
    f.insert(f.end(), text.begin(), text.end());
}

// [35]["!"][live cfg map table][gas 3][petrol 3][name 16][date 10][version 4][sum]
std::vector<uint8_t> Block_Reply(const std::string& name16, const std::string& version4,
                                 std::vector<uint8_t> lengths = {36, 62, 36, 32})
{
    // The fields are positional: name16 must be 16 characters and version4 must be 4, padded by
    // the caller, or the later fields shift. With four lengths the finished frame is 43 bytes.
    std::vector<uint8_t> f = {0x35, '!'};
    f.insert(f.end(), lengths.begin(), lengths.end());
    // Gas is big-endian: 0x00 0x01 0x2C is 300, the Work_Gas the first test expects. Petrol is 0.
    f.insert(f.end(), {0x00, 0x01, 0x2C, 0x00, 0x00, 0x00});
    Put_Text(f, name16 + "01.02.2007" + version4);
    return Frame(f);
}

// [17]["0"][protocol][name 16][date 10][version 4][gas 3][petrol 3][live cfg map inj table][sum]
std::vector<uint8_t> List_Reply(const std::string& name16, const std::string& version4, uint8_t injector_length = 8)
{
    std::vector<uint8_t> f = {0x17, '0', 5};
    Put_Text(f, name16 + "15.06.2013" + version4);
    // Petrol is 16, and the live, cfg and map lengths are 40, 80 and 54. This generation also
    // announces an injector length, which Block_Reply has no field for. The whole frame is 45
    // bytes.
    f.insert(f.end(), {0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 40, 80, 54, injector_length, 32});
    return Frame(f);
}

// Records what the link announces while a reply is decoded. Order-sensitive events go into calls,
// the last state of each feature control into controls, and single values into the int fields. The
// tests compare these with the global configuration and link state.
class Identification : public ::testing::Test {
protected:
    std::vector<std::string> calls;
    std::map<Feature, bool> controls;
    // -1 means that no event arrived. The two bool events store 0 or 1, so an event carrying false
    // can be told from a missing one.
    int cylinder_limit = -1;
    int work_hours = -1;
    int about_program = -1;

    // Also called by hand in the middle of a test to start a fresh row, so it has to work
    // repeatedly on the same fixture object.
    void SetUp() override
    {
        calls.clear();
        controls.clear();
        cylinder_limit = work_hours = about_program = -1;
        program::Reset_Program_State();
        // Only this test hears the link's events.
        comm::Link_Events& e = comm::link_events();
        // Drops the connections of an earlier SetUp too. Without this, a second call would connect
        // the lambdas twice and each event would be entered in calls twice.
        QObject::disconnect(&e, nullptr, nullptr, nullptr);
        QObject::connect(&e, &comm::Link_Events::Show_Work_Hours, &receiver, [this](bool v) { work_hours = v; });
        QObject::connect(&e, &comm::Link_Events::Show_About_Program, &receiver, [this](bool v) { about_program = v; });
        QObject::connect(&e, &comm::Link_Events::Set_Cylinder_Limit, &receiver, [this](int n) { cylinder_limit = n; });
        QObject::connect(&e, &comm::Link_Events::Enable_Feature_Controls, &receiver,
                         [this](Feature f, bool on) { controls[f] = on; });
        QObject::connect(&e, &comm::Link_Events::Feature_Set_Applied, &receiver, [this](comm::Feature_Set_Kind k) {
            calls.push_back(k == comm::Feature_Set_Kind::Basic ? "basic" : "by version");
        });
        QObject::connect(&e, &comm::Link_Events::Apply_SL_Model_View, &receiver, [this] { calls.push_back("SL view"); });
        QObject::connect(&e, &comm::Link_Events::ACB_Enable, &receiver, [this] { calls.push_back("ACB"); });
        QObject::connect(&e, &comm::Link_Events::Input_Sync_Enabled, &receiver,
                         [this] { calls.push_back("wizard sync"); });
        // With the main window enabled no "wizard sync" is expected in calls. The wizard test sets
        // this to false after SetUp.
        shell::state().Main_Window_Enabled = true;
    }
    // The flag is global, so the wizard test's false would otherwise outlast the fixture.
    void TearDown() override { shell::state().Main_Window_Enabled = true; }

    // Context object of the connections. The lambdas capture this, and Qt disconnects them when
    // receiver is destroyed along with the fixture, so a later event can't reach a dead test.
    QObject receiver;

    std::vector<uint8_t> Yellow_Modes() const
    {
        // Element 0 holds the count and the modes follow it: 2, 1, 2 gives {1, 2}, and whatever
        // lies behind the counted entries is ignored.
        const auto& m = configuration::state().Yellow_Wire_Modes;
        return std::vector<uint8_t>(m.begin() + 1, m.begin() + 1 + m[0]);
    }
    std::vector<Feature> Controls_On() const
    {
        // Features after Pressure_High in the enum are left out. Polarity, Ignition_Delay and
        // Preheating_Box are among them, which is why the basic set can switch those on and still
        // give an empty list here.
        std::vector<Feature> on;
        for (auto [f, v] : controls)
            if (v && f <= Feature::Pressure_High)
                on.push_back(f);
        return on;
    }
};

TEST_F(Identification, Older_Controller_Reporting_3_00_Is_2_30_With_The_Basic_Set)
{
    // A non-zero start value, so that the 0 expected below shows that identification cleared it.
    configuration::state().Configuration.Service_Time = 90;
    comm::Decode_Identification(Block_Reply("kelvor          ", "3.00"));
    const auto& c = configuration::state().Configuration;
    const comm::State& s = comm::state();
    EXPECT_EQ(s.Firmware_Version, 230);
    EXPECT_EQ(c.Program_Version, "2.30");
    EXPECT_EQ(c.Program_Name, "Klv 4");
    EXPECT_EQ(c.Program_Date, "01.02.2007");
    EXPECT_EQ(s.Model_Caption, "\"Klv 4\"");
    EXPECT_EQ(c.Work_Gas, 300);
    EXPECT_EQ(work_hours, 1);
    EXPECT_EQ(about_program, 1);
    // The blank in the sixteenth name position is protocol 0 on these versions.
    EXPECT_EQ(s.Protocol_Version, 0);
    EXPECT_EQ(s.Applied_Feature_Set, comm::Feature_Set_Kind::Basic);
    EXPECT_EQ(s.Injector_Block_Length, 4);
    EXPECT_EQ(s.Map_Block_Length, 36);
    EXPECT_EQ(cylinder_limit, 4);
    EXPECT_TRUE(Controls_On().empty());
    // at() throws when the key is absent, so these three lines also require that the event for
    // each control was sent.
    EXPECT_TRUE(controls.at(Feature::Polarity));
    EXPECT_TRUE(controls.at(Feature::Ignition_Delay));
    EXPECT_TRUE(controls.at(Feature::Preheating_Box));
    EXPECT_EQ(s.Power_Input_Flag, 0);
    EXPECT_EQ(s.Pressure_Factor, 1.0);
    EXPECT_EQ(Yellow_Modes(), std::vector<uint8_t>{1});
    EXPECT_EQ(c.Service_Time, 0) << "no service time on this firmware";
    // Not the SL model: its view goes before the features, as on the newer generation.
    EXPECT_EQ(s.SL_Model_Flag, 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"ACB", "SL view", "basic"}));
}

TEST_F(Identification, Older_Controller_Lengths_Are_Bounded_And_The_Map_Length_Never_Wraps)
{
    // Live 255 and config 254 are both cut to 252, and the map length 3 ends at 0. The name is
    // eight letters and digits, seven blanks and ')', which puts ')' in the sixteenth position.
    comm::Decode_Identification(Block_Reply("Celvaro8       )", "4.46", {255, 254, 3, 0}));
    const comm::State& s = comm::state();
    EXPECT_EQ(s.Live_Block_Length, 252);
    EXPECT_EQ(s.Config_Block_Length, 252);
    EXPECT_EQ(s.Map_Block_Length, 0);
    EXPECT_EQ(s.Injector_Block_Length, 6);
    // The name matches no model, yet the limit is 8: it follows from version 4.46, not from the
    // name.
    EXPECT_EQ(cylinder_limit, 8);
    EXPECT_EQ(s.Protocol_Version, ')');
    // The protocol byte belongs to the name field, so such a name matches no model.
    EXPECT_EQ(configuration::state().Configuration.Program_Name, "Unknow");
}

TEST_F(Identification, Newer_Controller_Features_Around_Each_Threshold)
{
    struct Row {
        const char* version;
        int32_t firmware;
        int cylinders;
        int injector_length;
        bool sl;
        std::vector<uint8_t> yellow;
        bool extended, corrector, level_software, rpm_map;
        double pressure_factor;
        size_t gates_on;
    };
    // A higher number doesn't mean more features: 3.99 has 17 gates on and 4.00 has none. Each
    // leading digit has its own thresholds, so neighbouring rows such as 4.46 and 4.47 pin one
    // down. Yellow-wire mode 2, the extended flag and the factor 0.8479 appear together in these
    // rows.
    const Row rows[] = {
        {"1.55", 155, 4, 4, true, {1, 2, 4}, true, true, true, true, 0.8479, 17},
        {"1.99", 199, 4, 4, true, {1, 2, 4}, true, true, true, true, 0.8479, 17},
        {"2.30", 230, 4, 4, false, {1}, false, false, false, false, 1.0, 0},
        {"2.40", 240, 4, 4, false, {1}, false, false, true, false, 1.0, 2},
        {"2.57", 257, 4, 4, false, {1, 2}, true, false, true, true, 0.8479, 14},
        {"3.01", 301, 4, 4, false, {1}, false, false, true, true, 1.0, 13},
        {"3.50", 350, 4, 4, false, {1, 2}, true, true, true, true, 0.8479, 17},
        {"3.52", 352, 4, 4, false, {1, 2, 4}, true, true, true, true, 0.8479, 17},
        {"3.99", 399, 4, 4, false, {1, 2, 4}, true, true, true, true, 0.8479, 17},
        {"4.00", 400, 8, 8, false, {1}, false, false, false, false, 1.0, 0},
        {"4.46", 446, 8, 8, false, {1}, false, true, true, true, 1.0, 15},
        {"4.47", 447, 8, 8, false, {1, 2}, true, true, true, true, 0.8479, 16},
        {"5.99", 599, 4, 8, false, {1, 2, 4}, true, true, true, true, 0.8479, 18},
        {"6.00", 600, 6, 8, false, {1}, false, false, false, false, 1.0, 0},
        {"8.46", 846, 8, 8, false, {1}, false, true, true, true, 1.0, 15},
        {"8.99", 899, 8, 8, false, {1, 2, 4}, true, true, true, true, 0.8479, 18},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        // Starts each row from reset state, so a flag left by the previous version can't satisfy
        // this one and calls holds the events of one reply.
        SetUp();
        // The same name serves all rows, so the differences in cylinder limit, SL flag and gates
        // come from the version alone.
        comm::Parse_Identification(List_Reply("Celvaro6        ", r.version));
        const comm::State& s = comm::state();
        EXPECT_EQ(s.Firmware_Version, r.firmware);
        EXPECT_EQ(s.Applied_Feature_Set, comm::Feature_Set_Kind::By_Version);
        EXPECT_EQ(cylinder_limit, r.cylinders);
        // The reply announces 8 every time. The 4 expected below version 4.00 therefore replaces
        // the announced length.
        EXPECT_EQ(s.Injector_Block_Length, r.injector_length);
        EXPECT_EQ(s.SL_Model_Flag, r.sl);
        EXPECT_EQ(Yellow_Modes(), r.yellow);
        EXPECT_EQ(s.Extended_Feature_Flag, r.extended);
        EXPECT_EQ(s.Corrector_Feature_Flag, r.corrector);
        EXPECT_EQ(s.Level_Software_Flag, r.level_software);
        EXPECT_EQ(calibration::state().RPM_Map_Enabled, r.rpm_map);
        EXPECT_EQ(s.Pressure_Factor, r.pressure_factor);
        EXPECT_EQ(Controls_On().size(), r.gates_on);
        // The SL model's view comes after the features there, before them elsewhere.
        EXPECT_EQ(calls, r.sl ? (std::vector<std::string>{"by version", "SL view"})
                              : (std::vector<std::string>{"SL view", "by version"}));
        EXPECT_EQ(s.Live_Block_Length, 40);
        EXPECT_EQ(s.Table_Block_Length, 32);
    }
}

TEST_F(Identification, Impossible_Identity_Falls_Back_To_No_Version)
{
    std::string name("\x01\x02\x03\x04Zq\xFE\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10", 16);
    // The explicit length 4 keeps the zero byte, which would otherwise end the string. The literal
    // is split because a hex escape takes in following hex digits, so the 1 would become part of
    // it.
    comm::Parse_Identification(List_Reply(name, std::string("\xFF.\x00" "1", 4)));
    const auto& c = configuration::state().Configuration;
    EXPECT_EQ(comm::state().Firmware_Version, 0);
    EXPECT_EQ(c.Program_Name, "Unknow");
    // The zero byte became a blank while 0xFF was kept. Such text is no number, hence firmware 0.
    EXPECT_EQ(c.Program_Version, std::string("\xFF. 1"));
    EXPECT_TRUE(Controls_On().empty());
    EXPECT_EQ(Yellow_Modes(), std::vector<uint8_t>{1});
    EXPECT_EQ(comm::state().Extended_Feature_Flag, 0);
    EXPECT_EQ(cylinder_limit, 4);
    // Without a name nothing is known at all.
    configuration::state().Configuration.Program_Name.clear();
    configuration::state().Configuration.Program_Version = "4.46";
    // Works from the name and version held in the configuration, with no frame involved. The
    // well-formed "4.46" still gives 0 because the name is empty.
    comm::Parse_Firmware_Version();
    EXPECT_EQ(comm::state().Firmware_Version, 0);
    EXPECT_EQ(comm::state().Model_Caption, "");
    EXPECT_EQ(about_program, 0);
}

TEST_F(Identification, Wizard_Open_Mirrors_The_Editors_After_Either_Identification)
{
    shell::state().Main_Window_Enabled = false;
    comm::Decode_Identification(Block_Reply("Kelvor          ", "2.10"));
    EXPECT_EQ(calls.back(), "wizard sync");
    // Emptied so that the second check can't pass on the entry left by the first reply.
    calls.clear();
    comm::Parse_Identification(List_Reply("KelvorSL        ", "1.58"));
    EXPECT_EQ(calls.back(), "wizard sync");
    EXPECT_EQ(configuration::state().Configuration.Program_Name, "Klv SL");
}

TEST_F(Identification, Capabilities_Without_A_Controller_Follow_The_Stored_Version)
{
    auto& c = configuration::state().Configuration;
    struct Row {
        const char* name;
        const char* version;
        comm::Feature_Set_Kind set;
        int32_t firmware;
    };
    // 4.46 appears twice to show the name's part: without one it counts as firmware 0 and gets the
    // basic set, with one it is 446 and gets the set by version.
    const Row rows[] = {
        {"Kelvor", "2.10", comm::Feature_Set_Kind::Basic, 210},
        {"", "4.46", comm::Feature_Set_Kind::Basic, 0},
        {"Klv 6", "4.46", comm::Feature_Set_Kind::By_Version, 446}, // as saved while linked
        {"Clv PM", "1.54", comm::Feature_Set_Kind::By_Version, 154},
    };
    // There is no reset between rows, so the third row also shows a change from the basic set to
    // the one by version.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.version);
        c.Program_Name = r.name;
        c.Program_Version = r.version;
        comm::Parse_Firmware_Version();
        comm::Apply_Capabilities();
        EXPECT_EQ(comm::state().Firmware_Version, r.firmware);
        EXPECT_EQ(comm::state().Applied_Feature_Set, r.set);
    }
    // A stored display name reads back as itself.
    EXPECT_EQ(c.Program_Name, "Clv PM");
    // A yellow-wire mode read from a car file stays when the firmware offers it.
    for (auto [version, kept] : {std::pair{"4.56", 4}, std::pair{"4.50", 1}}) {
        c.Program_Name = "Clv 8";
        c.Program_Version = version;
        // Set anew on each pass, before the capabilities are applied. Version 4.56 offers mode 4
        // and keeps it; 4.50 doesn't, and the value falls back to 1.
        c.PG_Yellow_Wire = 4;
        comm::Parse_Firmware_Version();
        comm::Apply_Capabilities();
        EXPECT_EQ(c.PG_Yellow_Wire, kept) << version;
    }
    // Single gates follow the set last applied: 4.46 by version has the injector correction.
    c.Program_Name = "Klv 6";
    c.Program_Version = "4.46";
    comm::Parse_Firmware_Version();
    comm::Apply_Version_Features();
    // Forgets what applying the whole set sent, so the entry read below must come from the single
    // gate call.
    controls.clear();
    comm::Version_Gate_Inject_Correction();
    EXPECT_TRUE(controls.at(Feature::Inject_Correction));
    // The firmware number is still 446 here. The gate now answers false because the basic set was
    // applied last, and the corrector flag goes to 0 with it.
    comm::Apply_Basic_Features();
    comm::Version_Gate_Inject_Correction();
    EXPECT_FALSE(controls.at(Feature::Inject_Correction));
    EXPECT_EQ(comm::state().Corrector_Feature_Flag, 0);
}

} // namespace
