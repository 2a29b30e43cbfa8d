// The live pass's status block and the Errors page end to end: the program wired as it starts,
// its windows offscreen, the real port component and the fake controller on a pseudo-terminal,
// both generations. The engine stands, starts, the pressure rises, the controller reports saved
// data for three replies, a sensor error comes and goes; the status list, the passing notices and
// the Errors page follow. Clear reaches the controller once with the link, never without it.
#include "core/OstrelMSG_Class.h"
#include "core/Settings_Class.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "program/Ui_Windows.h"
#include "support/Live_Program_Rig.h"
#include "windows/monitoring/TabSheet_Errors.h"
#include "support/Live_Participant_Seam.h"
#include "support/Program_Windows.h"
#include "tools/monitoring/Live_Pass.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <optional>

using namespace test_support;

namespace {

const std::string All_Clear = "Errors are not present. The ECU works normally.";
const std::string Vaporizer_Temperature = "Vaporizer temperature sensor - fatal error";

class Live_Side_Effects_E2E : public ::testing::TestWithParam<Fake_Generation>, public Live_Program {
protected:
    void SetUp() override { Begin(); }
    void TearDown() override { End(); }

    bool On_Older() const { return GetParam() == Fake_Generation::Block; }
    static monitoring::TabSheet_Errors& Errors() { return *test_support::Errors_Page(); }
    static std::string Memo() { return Errors().Memo_ERR_Current->toPlainText().toStdString(); }
    // The status list without the newer generation's notice of its initial read.
    static std::string Listed()
    {
        const shell::OstrelMSG_Class& m = *shell::Status_Messages;
        std::string out;
        for (int i = 0; i < std::min<int>(m.Msg_Count, shell::OstrelMSG_Class::Capacity); ++i)
            if (m.Msg_Text[size_t(i)] != "Data loaded")
                out += (out.empty() ? "" : "|") + m.Msg_Text[size_t(i)];
        return out;
    }

    // Older generation 2.30 (layout below 4.00), newer 4.50; the engine reports `first` from its
    // first live reply on. The windows exist; the port is not open yet.
    void Start(const Engine_State& first)
    {
        Fake_Identity id = On_Older() ? Block_Identity() : List_Identity();
        id.Live_Length = uint8_t(Fake_Live_Length(On_Older() ? 230 : 450));
        ASSERT_NO_FATAL_FAILURE(Start_Fake(
            id, [&](Fake_List& l) { l.Play({{first, 1}}); }, [&](Fake_Block& b) { b.Play({{first, 1}}); }));
        shell::Create_All_Windows();
        ASSERT_NE(test_support::Errors_Page(), nullptr);
        Use_Linear_Temperature_Table(1);
        shell::Settings().Reply_Delay = 10;
        // The passing notices as the status panel gets them.
        panel.Shown = &shown;
        panel.Main = shell::Status_Messages->Panel;
        shell::Status_Messages->Panel = &panel;
    }
    int Clear_Requests_Taken()
    {
        if (On_Older())
            return fake->With_Lock([&] { return block->Clear_Error_Requests; });
        return list->Frames('&');
    }
    // What the status list, the engine flag and the Errors page hold at the end of every live
    // pass, each change once.
    void Watch_Passes()
    {
        watch.emplace(monitoring::Live_Pass_Turn + 1, [this](comm::Live_Step step) {
            if (step != comm::Live_Step::Displays)
                return;
            const std::string now = std::to_string(comm::state().Engine_Turning_Flag) + " [" + Listed() + "] " + Memo();
            if (seen.empty() || seen.back() != now)
                seen.push_back(now);
        });
    }
    size_t Shown(const std::string& text) const { return size_t(std::count(shown.begin(), shown.end(), text)); }

    std::vector<std::string> shown;
    // The main window's panel, with what it is given to show written down first.
    struct Recording_Panel : shell::Status_Panel_Seam {
        std::vector<std::string>* Shown = nullptr;
        shell::Status_Panel_Seam* Main = nullptr;
        ~Recording_Panel() override
        {
            if (shell::Status_Messages && shell::Status_Messages->Panel == this)
                shell::Status_Messages->Panel = Main;
        }
        void Show(int slot, const std::string& text) override
        {
            Shown->push_back(text);
            if (Main)
                Main->Show(slot, text);
        }
        void Hide() override { if (Main) Main->Hide(); }
        void Timer_On() override { if (Main) Main->Timer_On(); }
        void Timer_Off() override { if (Main) Main->Timer_Off(); }
    } panel;
    std::vector<std::string> seen;
    // After the pages' turn in every pass.
    std::optional<test_support::Live_Participant_Seam> watch;
};

TEST_P(Live_Side_Effects_E2E, Status_Bits_And_Sensor_Errors_Reach_The_Status_Panel_And_The_Errors_Page)
{
    const Engine_State running = Idle_Engine(800, 4);
    const std::vector<Script_Step> stands = Status_Script(running, {{1, 0x00}});
    ASSERT_NO_FATAL_FAILURE(Start(stands[0].State));

    // Without the link Clear is disabled, and its handler asks nothing of the controller.
    EXPECT_FALSE(Errors().Button_ERR_Clear->isEnabled());
    Errors().Button_ERR_ClearClick();
    EXPECT_EQ(comm::state().Request_Code, 0);
    Errors().Memo_ERR_Current->setPlainText("stale");

    ASSERT_NO_FATAL_FAILURE(Connect());
    EXPECT_TRUE(Errors().Button_ERR_Clear->isEnabled());
    EXPECT_EQ(Memo(), All_Clear) << "the first replies after linking write the page";
    // Start-up kept the engine running with normal pressure: the standing engine is news.
    EXPECT_EQ(Listed(), "Engine off|Low pressure");
    EXPECT_EQ(comm::state().Engine_Turning_Flag, 0);
    EXPECT_EQ(shell::Status_Messages->Status_Flags, 0x00);

    Watch_Passes();
    Play(Status_Script(running, {{3, 0x80},
                                 {3, 0xC0},
                                 {3, 0xD0},
                                 {3, 0xC0, 0x01},
                                 {1, 0xC0}}));
    const std::vector<std::string> expected = {
        "0 [Engine off|Low pressure] " + All_Clear,
        "1 [Low pressure] " + All_Clear,
        "1 [] " + All_Clear,
        "1 [] " + Vaporizer_Temperature,
        "1 [] " + All_Clear,
    };
    EXPECT_TRUE(Wait_Until([&] { return seen.size() >= expected.size() && seen.back() == expected.back(); }, 15000));
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(seen, expected);
    // The passing notices once each; the saved bit held three replies shows once.
    EXPECT_EQ(Shown("Engine on"), 1u);
    EXPECT_EQ(Shown("Normal pressure"), 1u);
    EXPECT_EQ(Shown("Save data in memory"), 1u);
    EXPECT_EQ(shell::Status_Messages->Status_Flags, 0xC0);

    // Clear with the link: the controller is asked once, and the page is written at the next reply.
    Errors().Memo_ERR_Current->setPlainText("stale");
    Errors().Button_ERR_Clear->click();
    ASSERT_TRUE(Wait_Until([&] { return Clear_Requests_Taken() == 1 && Memo() == All_Clear; }, 10000))
        << Clear_Requests_Taken() << " " << Memo();
    ASSERT_TRUE(Wait_Polling());
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Clear_Requests_Taken(), 1);
    EXPECT_EQ(Requests_Of('&'), 1u);
}

INSTANTIATE_TEST_SUITE_P(Both, Live_Side_Effects_E2E, ::testing::Values(Fake_Generation::Block, Fake_Generation::List),
                         [](const auto& info) { return info.param == Fake_Generation::Block ? "Block" : "List"; });

} // namespace
