// What the link leaves to the main window after a reply, with the real program linked over a pty:
// a closed version-error message closes the main window at the next reply.
#include "link/Link_State.h"
#include "program/TForm_OstrelGAS.h"
#include "support/Live_Program_Rig.h"
#include "support/Program_Windows.h"

#include <gtest/gtest.h>

using namespace test_support;

namespace {

class Link_Window_Ends_E2E : public Live_Program_Rig {};

TEST_F(Link_Window_Ends_E2E, Closing_The_Version_Error_Closes_The_Main_Window_At_The_Next_Reply)
{
    ASSERT_NO_FATAL_FAILURE(Start(Idle_Engine(800, 4)));
    shell::TForm_OstrelGAS* w = test_support::Main_Window();
    ASSERT_NE(w, nullptr);
    w->show();
    ASSERT_TRUE(w->isVisible());
    // What closing the "Error_Version" message leaves behind.
    comm::state().Close_After_Reply_Flag = 1;
    EXPECT_TRUE(Wait_Until([&] { return !w->isVisible(); }, 5000)) << "the main window stayed open";
}

} // namespace
