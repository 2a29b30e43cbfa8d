// The program started on damaged files of its start folder: a settings file with a NUL byte and cut
// lines, a cut car file, an empty temperature table. Each time the fitter is told of the damaged
// file, and nothing else of his is lost: the other settings stay in force and are written back, the
// damaged files are left as they were.
#include "Journey_Rig.h"

using namespace journey;
using namespace test_support;

namespace {

class Journey_Damaged_Files : public Journey {};

// Waits until the program has watched the controller for a while: a message the start-up had to
// tell is on the screen by then.
void Watch_For_A_While(Fake_Controller& fake)
{
    for (int round = 0; round < 5; ++round) {
        const size_t from = fake.Exchange_Count();
        ASSERT_TRUE(Wait_For([&] { return Live_Answered(fake, from); })) << "no link with the controller";
    }
}

TEST_F(Journey_Damaged_Files, Settings_With_A_NUL_Byte_And_Cut_Lines_Keep_Every_Other_Setting)
{
    Fake_Of_Generation& stand_in = Start_Stand_In(Block_Identity());
    ASSERT_TRUE(stand_in.fake);
    const std::string port = stand_in.fake->Port_Path();
    // A NUL byte inside a value, a line cut after its key, and the last line cut inside its value
    // with no line end.
    Folder().Write("Drovan.ini", "Port_Name " + port +
                                     "\r\nSearch_Port False\r\nFull_Screen False\r\nPosition_Top 40\r\n"
                                     "Position_Left 30\r\nPage_Number 2\r\nGEN_Averaging_Num 33\r\n"
                                     "Hint_Length 4" + std::string(1, '\0') + "2 {Hint length}\r\n"
                                     "Reply_Del\r\nReply_Delay 75\r\nShow_Hint False\r\nSkin_On Fa");

    Program_Run& program = Start_Program();
    const unsigned long main = program.Wait_For_Main_Window();
    ASSERT_NE(main, 0u);
    Watch_For_A_While(*stand_in.fake);
    // Nothing to tell: no box before the window, no message after it.
    EXPECT_EQ(program.Warnings_Answered(), 0);
    for (const auto& [w, title] : program.Other_Windows())
        ADD_FAILURE() << "a window \"" << title << "\" showed: " << Screenshot("told");
    // In force: the window is not maximised and stands where it was left.
    const auto g = Display().Geometry(main);
    ASSERT_TRUE(g);
    EXPECT_LT(g->Width, Display().Width() - 100);
    EXPECT_GE(g->X, 30);
    EXPECT_LT(g->X, 30 + 20);
    EXPECT_GE(g->Y, 40);
    EXPECT_LT(g->Y, 40 + 60);

    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.Exit_Code(), 0);
    // Written back: every setting the damage did not touch, as it was.
    const std::vector<std::pair<const char*, std::string>> kept = {
        {"Port_Name", port},       {"Search_Port", "False"},     {"Full_Screen", "False"},
        {"Position_Top", "40"},    {"Position_Left", "30"},      {"Page_Number", "2"},
        {"GEN_Averaging_Num", "33"}, {"Reply_Delay", "75"},      {"Show_Hint", "False"},
        {"Skin_On", "True"},
    };
    for (const auto& [key, value] : kept)
        EXPECT_EQ(Folder().Setting(key), value) << key;
}

TEST_F(Journey_Damaged_Files, Cut_Car_File_Is_Told_And_Left_As_It_Was)
{
    // The fitter's last car file, cut inside a line of its configuration (a copy broken off).
    const std::string whole = Read_File(Tests_Source_Folder() + "/configuration/data/AB123.cfg");
    const size_t cut = whole.find("Inf_Coll_Press               -4");
    ASSERT_NE(cut, std::string::npos);
    const std::string car = whole.substr(0, cut + std::string("Inf_Coll_Press               -4").size());
    Folder().Write("Config/AB123.cfg", car);
    Folder().Write_Settings({"Port_Name /nonexistent/drovan-port", "Search_Port False",
                             "CFG_File_Path " + Folder().Path("Config"), "CFG_File_Name AB123.cfg"});

    Program_Run& program = Start_Program();
    ASSERT_NE(program.Wait_For_Main_Window(), 0u);
    // Told in the message window.
    ASSERT_NE(Display().Wait_For_Window("^Message$", program.Pid()), 0u) << "the fitter was not told";
    Note("The message: " + Screenshot("message"));

    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.Exit_Code(), 0);
    // The car file is his: left as it was, and still the last one.
    EXPECT_EQ(Folder().Read("Config/AB123.cfg"), car);
    EXPECT_EQ(Folder().Setting("CFG_File_Name"), "AB123.cfg");
    EXPECT_EQ(Folder().Setting("CFG_File_Path"), Folder().Path("Config"));
}

TEST_F(Journey_Damaged_Files, Empty_Temperature_Table_Is_Told_Once_And_Left_As_It_Was)
{
    Fake_Of_Generation& stand_in = Start_Stand_In(Block_Identity());
    ASSERT_TRUE(stand_in.fake);
    const std::string port = stand_in.fake->Port_Path();
    Folder().Write("Drovan.dat", "");
    Folder().Write_Settings({"Port_Name " + port, "Search_Port False", "GEN_Averaging_Num 33"});

    Program_Run& program = Start_Program();
    ASSERT_NE(program.Wait_For_Main_Window(true, Long_Wait, [&](unsigned long) { Note("The warning: " + Screenshot("warning")); }),
              0u);
    // Told once, before the window, as for a missing table.
    EXPECT_EQ(program.Warnings_Answered(), 1);
    // The live values that need the table come and go without telling it again.
    Watch_For_A_While(*stand_in.fake);
    for (const auto& [w, title] : program.Other_Windows())
        ADD_FAILURE() << "a window \"" << title << "\" showed: " << Screenshot("told");

    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.Exit_Code(), 0);
    EXPECT_TRUE(Folder().Exists("Drovan.dat"));
    EXPECT_EQ(Folder().Read("Drovan.dat"), "");
    EXPECT_EQ(Folder().Setting("Port_Name"), port);
    EXPECT_EQ(Folder().Setting("GEN_Averaging_Num"), "33");
}

} // namespace
