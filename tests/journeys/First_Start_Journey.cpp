// The fitter's first start: the start command's steps in an empty folder, the program's first
// window, and its close through the window manager: the program ends, its settings are written, and
// its port is free for the next program.
#include "Journey_Rig.h"

#include <algorithm>
#include <csignal>
#include <filesystem>

using namespace journey;
using namespace test_support;

namespace {

class Journey_First_Start : public Journey {};

TEST_F(Journey_First_Start, Empty_Folder_Warns_Of_The_Table_Then_Closes_With_Its_Settings_Written)
{
    // The start command lays out the pictures only: the temperature table is the kit's own.
    Use_Folder_Without_Table();
    ASSERT_FALSE(Folder().Exists("Drovan.ini"));
    Program_Run& program = Start_Program();
    // The first thing on the screen is the warning of the missing table (its look is kept), a small
    // box alone on the screen; the fitter answers it with Enter.
    std::vector<unsigned long> others;
    const unsigned long main = program.Wait_For_Main_Window(true, Long_Wait, [&](unsigned long box) {
        Note("The warning: " + Screenshot("warning"));
        for (const unsigned long w : Display().Windows_Of(program.Pid()))
            if (w != box)
                others.push_back(w);
    });
    ASSERT_NE(main, 0u) << "no main window";
    EXPECT_EQ(program.Warnings_Answered(), 1);
    EXPECT_TRUE(others.empty()) << "the warning was not alone";
    // Shown maximised, as the defaults ask (the window manager may take a moment after the showing),
    // and titled by the program's name.
    EXPECT_TRUE(Wait_For([&] {
        const auto g = Display().Geometry(main);
        return g && g->Width >= Display().Width() - 20;
    })) << "not maximised: " << Screenshot("window");
    EXPECT_EQ(Display().Title(main).rfind("Drovan  ", 0), 0u) << Display().Title(main);

    ASSERT_TRUE(program.Close()) << "the close through the window manager did not end the program";
    EXPECT_EQ(program.Exit_Code(), 0);
    // Every setting written, in the settings file of the start folder.
    EXPECT_EQ(Folder().Setting("Port_Name"), "COM1");
    EXPECT_EQ(Folder().Setting("Save_by_Closed"), "True");
    EXPECT_EQ(Folder().Setting("Full_Screen"), "True");
    EXPECT_EQ(Folder().Setting("Page_Number"), "0");
    EXPECT_EQ(Folder().Setting("Language"), "English");
    EXPECT_EQ(Folder().Setting("Secret_Key"), "");
    // Written whole and in place: nothing half-written is left beside it.
    for (const auto& e : std::filesystem::directory_iterator(Folder().Root())) {
        if (e.is_regular_file()) {
            EXPECT_TRUE(e.path().filename() == "Drovan.ini") << e.path();
        }
    }
}

TEST_F(Journey_First_Start, Closed_Program_Leaves_Its_Port_Free_For_The_Next)
{
    Fake_Of_Generation& stand_in = Start_Stand_In(Block_Identity());
    ASSERT_TRUE(stand_in.fake);
    // The fitter has set the controller's port on the Settings page.
    Folder().Write_Settings({"Port_Name " + stand_in.fake->Port_Path(), "Search_Port False"});

    Program_Run& first = Start_Program();
    const unsigned long main = first.Wait_For_Main_Window();
    ASSERT_NE(main, 0u);
    EXPECT_EQ(first.Warnings_Answered(), 0);
    ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake); })) << "no link with the controller";

    ASSERT_TRUE(first.Close());
    EXPECT_EQ(first.Exit_Code(), 0);
    EXPECT_EQ(Folder().Setting("Port_Name"), stand_in.fake->Port_Path());
    EXPECT_EQ(Folder().Setting("Search_Port"), "False");

    // The next program on the same port links as the first did.
    const size_t before = stand_in.fake->Exchange_Count();
    Program_Run& second = Start_Program();
    ASSERT_NE(second.Wait_For_Main_Window(), 0u);
    ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake, before); }))
        << "the second program got no link: the port was not free";
    ASSERT_TRUE(second.Close());
    EXPECT_EQ(second.Exit_Code(), 0);
}

} // namespace
