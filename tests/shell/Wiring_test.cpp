// The program started through its entry, offscreen and without a controller, has every hook bound
// but those listed as waiting for a later feature.
#include "core/Settings_Class.h"
#include "program/Program_State.h"
#include "program/Ui_Windows.h"
#include "program/Wiring.h"
#include "support/Temp_Folder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

namespace {

class Wiring : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};

    void SetUp() override
    {
        program::Reset_Program_State();
        // No port of this system: the start-up step identifies on no line.
        const std::string exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toStdString();
        dir.Write(exe + ".ini", "Search_Port False\r\nPort_Name /nonexistent/drovan-port\r\n");
    }
    void TearDown() override { shell::Destroy_All_Windows(); }

    static std::map<std::string, bool> Hooks()
    {
        std::map<std::string, bool> hooks;
        program::Visit_Hooks([&](const std::string& hook, bool bound) { hooks[hook] = bound; });
        return hooks;
    }
};

TEST_F(Wiring, AfterStartUpEveryHookIsBoundButTheWaitingOnes)
{
    shell::Main_Block_Start("");
    std::set<std::string> waiting;
    for (const program::Waiting_Hook& w : program::Waiting_Hooks()) {
        EXPECT_FALSE(w.waits_for.empty()) << w.hook << " names the feature it waits for";
        EXPECT_TRUE(waiting.insert(w.hook).second) << w.hook << " is listed once";
    }
    const std::map<std::string, bool> hooks = Hooks();
    // The visitors reach every hook struct the program has.
    EXPECT_GT(hooks.size(), 150u);
    for (const auto& [hook, bound] : hooks) {
        if (waiting.count(hook))
            EXPECT_FALSE(bound) << hook << " is bound: it waits no more, take it off the list";
        else
            EXPECT_TRUE(bound) << hook << " is not bound after start-up";
    }
    for (const std::string& hook : waiting)
        EXPECT_TRUE(hooks.count(hook)) << hook << " is listed as waiting but is no hook";
}

} // namespace
