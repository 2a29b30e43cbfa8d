// The port search on its own: the trying order, the window's states driven by calling the timer's
// handler, and ports that cannot be opened. The ports are links to a pseudo-terminal in a scan
// folder of the test's own; opening is recorded instead of done (the link is tested end to end in
// Port_Search_E2E_test.cpp).
#include "tools/link/Port_Search.h"

#include "link/Link_State.h"
#include "program/Program_State.h"
#include "core/Settings_Class.h"
#include "support/Pty_Pair.h"
#include "support/Temp_Folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using test_support::Pty_Pair;

namespace {

using Names = std::vector<std::string>;

class Port_Search_Test : public ::testing::Test {
protected:
    void SetUp() override { Fresh(); }

    // A new search over an empty scan folder.
    void Fresh()
    {
        program::Reset_Program_State();
        ASSERT_TRUE(pty.Ok());
        opened.clear();
        fail_open.clear();
        shown = no_port = cleared = 0;
        fs::remove_all(dir.Root() + "/dev");
        fs::create_directories(dir.Root() + "/dev");
        fs::create_directories(dir.Root() + "/sys");
        owned = std::make_unique<comm::Port_Search>();
        comm::Port_Search& search = *owned;
        search.Roots.Dev = dir.Root() + "/dev";
        search.Roots.Sys_Tty = dir.Root() + "/sys";
        shell::Settings().Search_Port = 1;
        // Opening through the link is stood in for: the port counts as open, as the link's
        // after-open handler marks it, unless the test lets it fail.
        search.Open = [this](const std::string& name) {
            opened.push_back(name);
            if (fail_open.count(name))
                comm::state().Port_Fault_Flag = 1;
            comm::state().Port_Open_Flag = 1;
        };
        using S = comm::Port_Search;
        QObject::connect(&search, &S::Window_Asked, &search, [this] { ++shown; });
        QObject::connect(&search, &S::No_Port, &search, [this] { ++no_port; });
        QObject::connect(&search, &S::Port_Status_Cleared, &search, [this] { ++cleared; });
        QObject::connect(&search, &S::Port_Name_Shown, &search, [this](const std::string& n) { edit_name = n; });
        QObject::connect(&search, &S::Setup_Port_Enabled, &search, [this](bool on) { setup_enabled = on; });
    }
    void TearDown() override { comm::state().Port_Search_Flag = 0; }
    comm::Port_Search& S() { return *owned; }

    // A port named like the system's: /dev/ttyUSBn, /dev/serial/by-id/..., a link to the pty.
    std::string Port(const std::string& name)
    {
        const std::string path = S().Roots.Dev + "/" + name;
        fs::create_directories(fs::path(path).parent_path());
        if (!fs::is_symlink(path))
            fs::create_symlink(pty.Slave_Path(), path);
        return path;
    }
    void Remove(const std::string& name) { fs::remove(S().Roots.Dev + "/" + name); }
    std::string D(const std::string& name) { return S().Roots.Dev + "/" + name; }

    // The link's part: the current port had its identify requests.
    void Next() { S().Try_Next_Port(); }

    Temp_Folder dir;
    Pty_Pair pty;
    std::unique_ptr<comm::Port_Search> owned;
    Names opened;
    std::set<std::string> fail_open;
    int shown = 0, no_port = 0, cleared = 0;
    std::string edit_name;
    bool setup_enabled = false;
};

// The trying order: a new port (or at the first search the remembered one) first and again between
// every two others; the others in the system's order. Each row runs an optional earlier search, then
// lists the ports and searches.
TEST_F(Port_Search_Test, Try_List_Prefers_A_New_Or_Remembered_Port)
{
    struct Row {
        const char* what;
        Names before;        // ports of an earlier search (empty: this is the first one)
        Names now;           // ports listed now
        std::string remembered;
        Names expect;        // try list, by port
    };
    const std::string comma = "serial/by-id/usb-Maker_Cable,Rev2-if00";
    const Row rows[] = {
        {"a port attached since the last search", {"ttyUSB0", "ttyUSB1"}, {"ttyUSB0", "ttyUSB1", "ttyUSB2"}, "",
         {"ttyUSB2", "ttyUSB0", "ttyUSB2", "ttyUSB1"}},
        {"the remembered port at the first search", {}, {"ttyUSB0", "ttyUSB1", "ttyUSB2"}, "ttyUSB1",
         {"ttyUSB1", "ttyUSB0", "ttyUSB1", "ttyUSB2"}},
        {"one port, preferred", {}, {"ttyACM0"}, "ttyACM0", {"ttyACM0"}},
        {"no preferred port", {}, {"ttyUSB0", "ttyACM0", "ttyAMA0"}, "ttyUSB7", {"ttyUSB0", "ttyACM0", "ttyAMA0"}},
        {"two ports attached at once", {"ttyUSB0", "ttyUSB1"}, {"ttyUSB0", "ttyUSB1", "ttyUSB2", "ttyUSB3"}, "",
         {"ttyUSB3", "ttyUSB2", "ttyUSB3", "ttyUSB0", "ttyUSB3", "ttyUSB1"}},
        {"a name with a comma, remembered", {}, {"ttyUSB0", comma}, comma, {comma, "ttyUSB0"}},
        {"a remembered Windows port no longer listed", {}, {"ttyUSB0", "ttyUSB1"}, "COM3", {"ttyUSB0", "ttyUSB1"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Fresh();
        S().Remembered_Port_Name = r.remembered.empty() || r.remembered == "COM3" ? r.remembered : D(r.remembered);
        S().Remembered_Set = true;
        if (!r.before.empty()) {
            for (const auto& p : r.before)
                Port(p);
            S().Search_Ports();
            while (S().Port_Index < S().Port_Count - 1)
                Next();
            opened.clear();
        }
        for (const auto& p : r.now)
            Port(p);
        S().Search_Ports();
        Names expect;
        for (const auto& e : r.expect)
            expect.push_back(D(e));
        EXPECT_EQ(S().Port_Try_List, expect);
        EXPECT_EQ(S().Port_Count, int32_t(expect.size()));
        // The first of them is tried at once and is the stored port.
        ASSERT_EQ(opened, Names{expect.front()});
        EXPECT_EQ(shell::Settings().Port_Name, expect.front());
        EXPECT_EQ(edit_name, expect.front());
        EXPECT_TRUE(setup_enabled);
        // The rest follow one by one, each once in its place.
        while (S().Port_Index < S().Port_Count - 1)
            Next();
        EXPECT_EQ(opened, expect);
    }
}

// No port at all: the waiting state with the wheel turning one spoke a tick; a port that appears
// is announced in green and tried at the next tick; the used-up list clears name and number and
// starts again from the first port a second later.
TEST_F(Port_Search_Test, States_From_Waiting_To_Trying_And_Round_Again)
{
    const comm::Port_Search_View& v = S().View();
    S().Search_Ports();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(comm::state().Port_Search_Flag, 1);
    EXPECT_EQ(no_port, 1);
    EXPECT_TRUE(v.Search_Panel_Visible);
    EXPECT_FALSE(v.Port_Panel_Visible);
    EXPECT_EQ(v.Search_Label_Key, "Search_Port");
    EXPECT_EQ(v.Search_Label_Color, 0xFF0000u);
    EXPECT_TRUE(S().Timer_Select_ComPort.isActive());
    EXPECT_EQ(S().Timer_Select_ComPort.interval(), 100);

    // Twenty spokes and the wrap: 1, 2, ..., 20, 0, 1.
    std::vector<int> steps;
    QImage before;
    for (int tick = 0; tick < 22; ++tick) {
        S().Timer_Select_ComPortTimer();
        steps.push_back(S().Busy_Wheel_Step);
        ASSERT_FALSE(v.Wheel.isNull());
        EXPECT_EQ(v.Wheel.size(), QSize(v.Wheel_Width, v.Wheel_Height));
        // The last spoke of a turn lies on the first: the wrap shows the same picture.
        if (tick != 20) {
            EXPECT_NE(v.Wheel, before) << "tick " << tick;
        }
        before = v.Wheel;
    }
    std::vector<int> expect;
    for (int i = 1; i <= 20; ++i)
        expect.push_back(i);
    expect.push_back(0);
    expect.push_back(1);
    EXPECT_EQ(steps, expect);
    // Waiting goes on unchanged: no second window, no second "No_port".
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(no_port, 1);
    EXPECT_EQ(S().Timer_Select_ComPort.interval(), 100);
    EXPECT_TRUE(opened.empty());

    // A port appears: announced, not yet tried.
    const std::string a = Port("ttyUSB0");
    const std::string b = Port("ttyUSB1");
    S().Timer_Select_ComPortTimer();
    EXPECT_EQ(v.Search_Label_Key, "Finds_Port");
    EXPECT_EQ(v.Search_Label_Color, 0x008000u);
    EXPECT_EQ(S().Timer_Select_ComPort.interval(), 1000);
    EXPECT_TRUE(S().Timer_Select_ComPort.isActive());
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(v.Quantity, "2");
    EXPECT_EQ(v.Ports, (Names{a, b}));

    // The next tick tries the first one.
    S().Timer_Select_ComPortTimer();
    EXPECT_FALSE(S().Timer_Select_ComPort.isActive());
    EXPECT_EQ(opened, Names{a});
    EXPECT_TRUE(v.Port_Panel_Visible);
    EXPECT_FALSE(v.Search_Panel_Visible);
    EXPECT_EQ(v.Port_Number, "1");
    EXPECT_EQ(v.Port_Name, a);
    EXPECT_EQ(v.Progress, 1);
    EXPECT_EQ(v.Progress_Max, 2);
    EXPECT_EQ(shown, 1);

    // The link asks for the next port twice: the second port, then the list is used up.
    Next();
    EXPECT_EQ(v.Port_Number, "2");
    EXPECT_EQ(v.Port_Name, b);
    EXPECT_EQ(v.Progress, 2);
    EXPECT_EQ(comm::state().Identify_Tries, 0);
    Next();
    EXPECT_EQ(v.Port_Number, "");
    EXPECT_EQ(v.Port_Name, "");
    EXPECT_EQ(v.Progress, 0);
    EXPECT_EQ(cleared, 1);
    EXPECT_TRUE(S().Timer_Select_ComPort.isActive());
    EXPECT_EQ(S().Timer_Select_ComPort.interval(), 1000);
    EXPECT_EQ(opened, (Names{a, b}));

    // A second later: a fresh list, from the first port again.
    S().Timer_Select_ComPortTimer();
    EXPECT_FALSE(S().Timer_Select_ComPort.isActive());
    EXPECT_EQ(opened, (Names{a, b, a}));
    EXPECT_EQ(v.Port_Number, "1");

    // The ports go away: back to waiting, "No_port" once more.
    Remove("ttyUSB0");
    Remove("ttyUSB1");
    Next();
    S().Timer_Select_ComPortTimer();
    EXPECT_TRUE(v.Search_Panel_Visible);
    EXPECT_EQ(v.Search_Label_Key, "Search_Port");
    EXPECT_EQ(S().Timer_Select_ComPort.interval(), 100);
    EXPECT_EQ(no_port, 2);

    // Closing the window ends the S().
    S().Form_Close();
    EXPECT_EQ(comm::state().Port_Search_Flag, 0);
    EXPECT_FALSE(S().Timer_Select_ComPort.isActive());
}

// Entries that are no port, ports that will not open, and a port gone before its turn: none holds
// the search, whether the setting or the button started it.
TEST_F(Port_Search_Test, A_Port_That_Cannot_Be_Opened_Never_Stops_The_Search)
{
    for (int setting : {1, 0}) {
        SCOPED_TRACE(setting ? "started by the setting" : "started by the button");
        Fresh();
        shell::Settings().Search_Port = uint8_t(setting);
        S().Remembered_Set = true;

        // Not ports at all: a regular file and a folder where devices go, a dangling by-id link,
        // the null device under a port's name. Only the null device is listed (a character device);
        // it is passed over without an open.
        std::ofstream(D("ttyUSB4")) << "junk";
        fs::create_directories(D("ttyUSB5"));
        fs::create_directories(D("serial/by-id"));
        fs::create_symlink(dir.Root() + "/gone", D("serial/by-id/usb-gone-if00"));
        fs::create_symlink("/dev/null", D("ttyACM0"));
        const std::string bad = Port("ttyUSB0");
        const std::string good = Port("ttyUSB1");
        const std::string late = Port("ttyUSB2");
        fail_open.insert(bad);

        S().Search_Ports();
        // The port that would not open is passed at once; the next one is open.
        EXPECT_EQ(S().Port_Try_List, (Names{bad, good, late, D("ttyACM0")}));
        EXPECT_EQ(opened, (Names{bad, good}));
        EXPECT_EQ(comm::state().Port_Fault_Flag, 0);
        EXPECT_EQ(comm::state().Port_Open_Flag, 1);
        EXPECT_EQ(shell::Settings().Port_Name, good);

        // A port gone between the listing and its turn is passed over like the null device; the
        // list used up, a fresh one a second later.
        Remove("ttyUSB2");
        Next();
        EXPECT_EQ(opened, (Names{bad, good}));
        EXPECT_EQ(S().View().Port_Name, "");
        EXPECT_TRUE(S().Timer_Select_ComPort.isActive());
        EXPECT_EQ(S().Timer_Select_ComPort.interval(), 1000);
        // A new round tries the port that would not open once more.
        S().Timer_Select_ComPortTimer();
        EXPECT_EQ(S().Port_Try_List, (Names{bad, good, D("ttyACM0")}));
        EXPECT_EQ(opened, (Names{bad, good, bad, good}));

        // The good port fails while tried (it hangs up): the link reports the lost port and the
        // search goes on a second later, that port too left for the next round.
        S().Port_Search_Continue();
        EXPECT_TRUE(S().Timer_Select_ComPort.isActive());
        EXPECT_EQ(S().Timer_Select_ComPort.interval(), 1000);
        S().Timer_Select_ComPortTimer();
        EXPECT_EQ(opened, (Names{bad, good, bad, good})) << "every listed port waits for the next round";
        EXPECT_TRUE(S().Timer_Select_ComPort.isActive());
        S().Timer_Select_ComPortTimer();
        EXPECT_EQ(opened, (Names{bad, good, bad, good, bad, good}));
        EXPECT_EQ(comm::state().Port_Search_Flag, 1);
    }
}

// The lost-port report restarts a search only while one runs or the setting asks for it.
TEST_F(Port_Search_Test, Lost_Port_Restarts_With_The_Setting_Or_A_Running_Search)
{
    struct Row {
        uint8_t setting;
        uint8_t searching;
        bool restarts;
    };
    for (const Row& r : {Row{1, 0, true}, Row{0, 1, true}, Row{1, 1, true}, Row{0, 0, false}}) {
        SCOPED_TRACE(std::to_string(r.setting) + "/" + std::to_string(r.searching));
        S().Timer_Select_ComPort.stop();
        shell::Settings().Search_Port = r.setting;
        comm::state().Port_Search_Flag = r.searching;
        S().Port_Search_Continue();
        EXPECT_EQ(S().Timer_Select_ComPort.isActive(), r.restarts);
        if (r.restarts) {
            EXPECT_EQ(S().Timer_Select_ComPort.interval(), 1000);
        }
    }
}

} // namespace
