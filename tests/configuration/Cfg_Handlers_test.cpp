// The Configuration page's handlers on the page's control states and the model, without a window,
// and the queue of parameter letters an action asks to write.
#include "Cfg_Test_Fixture.h"

#include "link/Link_State.h"

#include <vector>

using namespace configuration;

namespace {

using Letters = std::vector<uint8_t>;

class Cfg_Pending_Letters : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        shell::Settings().Transmit_Now = 1;
        comm::state().Link_Up_Flag = 1;
    }
};

// Several letters asked at once are all kept, each once, in the order asked; an editor changed three
// times asks for its letter once.
TEST_F(Cfg_Pending_Letters, DistinctLettersKeptInOrder)
{
    struct Case {
        const char* what;
        Letters asked;
        Letters kept;
    } cases[] = {
        {"one editor three times", {69, 69, 69}, {69}},
        {"the withdrawals of mono injection", {82, 92, 159, 84}, {82, 92, 159, 84}},
        {"a letter asked again keeps its place", {82, 92, 82, 159, 92, 84}, {82, 92, 159, 84}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        comm::state().Pending_Param_Letters.Clear();
        for (uint8_t l : c.asked)
            CFG_Request_Transmit(l);
        EXPECT_EQ(Pending_Letters(), c.kept);
        EXPECT_TRUE(comm::Timer_Transmit_Now().isActive());
    }
}

// The debounce's end hands the first letter to the link; the others follow one per reply, only
// while no other job is asked and no single write is under way.
TEST_F(Cfg_Pending_Letters, LettersLeaveOnePerReplyAfterTheDebounce)
{
    for (uint8_t l : {82, 92, 159})
        CFG_Request_Transmit(l);
    comm::State& s = comm::state();
    // Before the debounce ends, a reply hands nothing over.
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(false));
    EXPECT_EQ(s.Request_Code, 0);

    comm::Timer_Transmit_NowTimer();
    EXPECT_EQ(s.Request_Code, 82);
    EXPECT_EQ(Pending_Letters(), (Letters{92, 159}));
    // The link has not taken 82 yet.
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(false));
    s.Request_Code = 0;
    // 82's frames are still going out.
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(true));
    EXPECT_EQ(s.Request_Code, 0);
    EXPECT_TRUE(comm::Next_Pending_Param_Letter(false));
    EXPECT_EQ(s.Request_Code, 92);
    s.Request_Code = 0;
    EXPECT_TRUE(comm::Next_Pending_Param_Letter(false));
    EXPECT_EQ(s.Request_Code, 159);
    s.Request_Code = 0;
    EXPECT_FALSE(comm::Next_Pending_Param_Letter(false));
    EXPECT_TRUE(Pending_Letters().empty());
    EXPECT_FALSE(s.Pending_Param_Letters.Released);
}

// Without a link, or with immediate transmit off, nothing waits.
TEST_F(Cfg_Pending_Letters, NothingWaitsWithoutLinkOrTransmitNow)
{
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        comm::state().Link_Up_Flag = variant == 0 ? 0 : 1;
        shell::Settings().Transmit_Now = variant == 0 ? 1 : 0;
        CFG_Request_Transmit(82);
        EXPECT_TRUE(Pending_Letters().empty());
    }
}

} // namespace
