// The fitter has the program search the ports; the controller on the remembered port answers only
// after 12 s (it is still starting, or its adapter is slow to come up): the search keeps trying and
// finds it.
#include "Journey_Rig.h"

#include <thread>

using namespace journey;
using namespace test_support;

namespace {

class Journey_Port_Search : public Journey {};

TEST_F(Journey_Port_Search, Remembered_Port_Answering_After_12_s_Is_Found)
{
    Fake_Of_Generation& stand_in = Start_Stand_In(Block_Identity());
    ASSERT_TRUE(stand_in.fake);
    stand_in.fake->Go_Silent(true);
    const std::string port = stand_in.fake->Port_Path();
    Folder().Write_Settings({"Port_Name " + port, "Search_Port True"});

    Program_Run& program = Start_Program();
    ASSERT_NE(program.Wait_For_Main_Window(), 0u);
    // The search window shows while the ports are tried.
    ASSERT_NE(Display().Wait_For_Window("^Find ports$", program.Pid()), 0u) << "no search window";
    // The controller hears the first identification and stays silent for 12 s after it.
    ASSERT_TRUE(Wait_For([&] { return stand_in.fake->Exchange_Count() > 0 || stand_in.fake->Discarded_Bytes() > 0; }))
        << "the search never reached the remembered port";
    const auto first_heard = std::chrono::steady_clock::now();
    std::this_thread::sleep_until(first_heard + 12s);
    EXPECT_TRUE(program.Running());
    EXPECT_FALSE(Display().Find_Windows("^Find ports$", program.Pid()).empty()) << "the search gave up";
    const size_t woke = stand_in.fake->Exchange_Count();
    stand_in.fake->Go_Silent(false);

    // Found: linked, and the search window closes by itself.
    ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake, woke); })) << "the search did not find the port";
    EXPECT_TRUE(Display().Wait_For_No_Window("^Find ports$", program.Pid())) << "the search window stayed";

    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.Exit_Code(), 0);
    EXPECT_EQ(Folder().Setting("Port_Name"), port);
    EXPECT_EQ(Folder().Setting("Search_Port"), "True");
}

} // namespace
