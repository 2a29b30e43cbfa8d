// The fitter starts the program a second time from the same shortcut while the first one is linked:
// the second is told the port is in use, and the first keeps its link through the second's life
// and its close.
#include "Journey_Rig.h"

using namespace journey;
using namespace test_support;

namespace {

class Journey_Two_Instances : public Journey {};

TEST_F(Journey_Two_Instances, Second_Is_Told_The_Port_Is_In_Use_And_Leaves_The_Link_Alone)
{
    Fake_Of_Generation& stand_in = Start_Stand_In(Block_Identity());
    ASSERT_TRUE(stand_in.fake);
    const std::string port = stand_in.fake->Port_Path();
    Folder().Write_Settings({"Port_Name " + port, "Search_Port False"});

    Program_Run& first = Start_Program();
    ASSERT_NE(first.Wait_For_Main_Window(), 0u);
    ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake); })) << "the first program got no link";

    const size_t at_second = stand_in.fake->Exchange_Count();
    const size_t discarded = stand_in.fake->Discarded_Bytes();
    Program_Run& second = Start_Program();
    const unsigned long second_main = second.Wait_For_Main_Window();
    ASSERT_NE(second_main, 0u);
    // The second program's message window tells the fitter why it has no link.
    const unsigned long message = Display().Wait_For_Window("^Message$", second.Pid());
    ASSERT_NE(message, 0u) << "the second program said nothing of the port";
    Note("The second program's message: " + Screenshot("message"));
    EXPECT_TRUE(Display().Find_Windows("^Message$", first.Pid()).empty()) << "the first program was told too";

    // The first program keeps watching the controller, without a new identification: nothing the
    // second did reached the line.
    const size_t at_message = stand_in.fake->Exchange_Count();
    ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake, at_message); }));
    EXPECT_EQ(Requests_Of(*stand_in.fake, '!', at_second), 0u);
    EXPECT_EQ(stand_in.fake->Discarded_Bytes(), discarded);

    // The fitter closes the second program; the first keeps its link through that too.
    ASSERT_TRUE(second.Close());
    EXPECT_EQ(second.Exit_Code(), 0);
    const size_t at_close = stand_in.fake->Exchange_Count();
    ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake, at_close); }))
        << "the first program lost its link when the second closed";
    EXPECT_EQ(Requests_Of(*stand_in.fake, '!', at_second), 0u);
    EXPECT_EQ(stand_in.fake->Discarded_Bytes(), discarded);
    EXPECT_TRUE(first.Running());

    ASSERT_TRUE(first.Close());
    EXPECT_EQ(first.Exit_Code(), 0);
    EXPECT_EQ(Folder().Setting("Port_Name"), port);
}

} // namespace
