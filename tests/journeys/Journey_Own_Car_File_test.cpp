// The program's own car file: saved from a controller of each generation, it loads at the next start
// with no message, and saved again it is the same file, byte for byte.
#include "Car_Journey_Steps.h"

#include <sstream>

using namespace journey;
using namespace journey::cars;
using namespace test_support;

namespace {

class Journey_Own_Car_File : public Journey {
protected:
    // Save on the Configuration page: the save dialog named KA345, and the question whether to
    // replace the file answered Yes when it exists. True once the file was written.
    bool Save_As_KA345(Program_Run& program, unsigned long main, const Point& page)
    {
        X_Display& d = Display();
        const long long before = Changed_At(Car_File(Folder(), "KA345.cfg"));
        if (!d.Click(main, page.X + Save_Button.X, page.Y + Save_Button.Y))
            return false;
        const unsigned long dialog = d.Wait_For_Window(Save_Title, program.Pid());
        if (dialog == 0) {
            ADD_FAILURE() << "no save dialog";
            return false;
        }
        if (!Keys(d, dialog, {"ctrl+a"}) || !d.Type(dialog, "KA345") || !d.Key(dialog, "Return"))
            return false;
        return Wait_For([&] {
            for (const unsigned long w : d.Find_Windows(Save_Title, program.Pid()))
                if (w != dialog && d.Transient_For(w) == dialog)
                    d.Key(w, "alt+y");
            return Changed_At(Car_File(Folder(), "KA345.cfg")) != before && d.Find_Windows(Save_Title, program.Pid()).empty();
        });
    }

    // Only the main window is open: no message came.
    void Expect_No_Message(Program_Run& program, unsigned long main, const char* when)
    {
        const auto windows = Display().Windows_Of(program.Pid());
        EXPECT_EQ(windows, std::vector<unsigned long>{main}) << "a window beside the main one " << when << ": "
                                                             << Screenshot("message");
        for (const unsigned long w : windows)
            if (w != main)
                ADD_FAILURE() << "\"" << Display().Title(w) << "\" " << when;
    }

    void Saved_Loaded_And_Saved_Again(const Fake_Identity& id)
    {
        // The list generation's controller holds values within the program's limits on the
        // workshop's temperature table (code i reads i - 400 tenths of a degree; a bar is 0.2046 x
        // 1315 codes): switch-over at 30 degrees (700), map saving from 50 (900), gas support 40
        // (800), back to petrol at 20 (600), automatic timing up to 20 (600), high pressure 2.0 bar
        // (538), map saved every 100 ms.
        Running_Car car(id, {}, [](Fake_List& l) {
            l.Set_Letter('A', 0x02, 0xBC);
            l.Set_Letter('[', 0x03, 0x84);
            l.Set_Letter(149, 0x03, 0x20);
            l.Set_Letter(156, 0x02, 0x58);
            l.Set_Letter(158, 0x02, 0x58);
            l.Set_Letter(165, 0x02, 0x1A);
            l.Set_Letter('O', 100, 1);
        });
        ASSERT_TRUE(car.Ok());
        Report_Stand_In("controller", car.fake.get());
        Write_Workshop_Settings(Folder());
        ASSERT_TRUE(Plug_Cable(Folder(), car.Port()));

        // Day one: the car named KA345 in the save dialog, its number sent with the configuration,
        // and the file saved with the identity the write stamped.
        {
            Program_Run& program = Start_Program();
            const unsigned long main = program.Wait_For_Main_Window();
            ASSERT_NE(main, 0u);
            const auto g = Display().Geometry(main);
            ASSERT_TRUE(g && g->Width == Main_Width && g->Height == Main_Height)
                << "the main window is not at its designed size";
            ASSERT_TRUE(Wait_For([&] { return car.Live_Replies() >= 3; })) << "no link with the controller";
            ASSERT_TRUE(Display().Key(main, "F2"));
            const auto page = Page_Origin(Display(), main);
            ASSERT_TRUE(page) << "no page frame below the tabs";
            ASSERT_TRUE(Save_As_KA345(program, main, *page)) << "the car file was not saved";
            const int writes = car.Config_Writes();
            ASSERT_TRUE(Display().Click(main, page->X + Transmit_Button.X, page->Y + Transmit_Button.Y));
            ASSERT_TRUE(Wait_For([&] { return car.Car_Number() == "KA345" && car.Config_Writes() >= writes + 20; }))
                << "the configuration did not go to the controller with the car number; it holds \""
                << car.Car_Number() << "\"";
            const size_t live = car.Live_Replies();
            ASSERT_TRUE(Wait_For([&] { return car.Live_Replies() >= live + 3; }));
            ASSERT_TRUE(Save_As_KA345(program, main, *page)) << "the car file was not saved after the write";
            Expect_No_Message(program, main, "on the first day");
            ASSERT_TRUE(program.Close());
            EXPECT_EQ(program.Exit_Code(), 0);
        }
        // Where the save dialog put it.
        const std::string file = Car_File(Folder(), "KA345.cfg");
        const std::string first = Read_File(file);
        ASSERT_FALSE(first.empty());

        EXPECT_EQ(Folder().Setting("CFG_File_Name"), "KA345.cfg");
        EXPECT_EQ(Car_Key(first, "Program_Version"), id.Version);

        // Day two: the program starts on the same car; the file loads with no message, and saved
        // again it is the same file.
        Program_Run& program = Start_Program();
        const unsigned long main = program.Wait_For_Main_Window();
        ASSERT_NE(main, 0u);
        EXPECT_EQ(program.Warnings_Answered(), 0);
        const size_t live = car.Live_Replies();
        ASSERT_TRUE(Wait_For([&] { return car.Live_Replies() >= live + 5; })) << "no link with the controller";
        Expect_No_Message(program, main, "after the start");
        ASSERT_TRUE(Display().Key(main, "F2"));
        const auto page = Page_Origin(Display(), main);
        ASSERT_TRUE(page) << "no page frame below the tabs";
        ASSERT_TRUE(Save_As_KA345(program, main, *page)) << "the car file was not saved on the second day";
        const std::string second = Read_File(file);
        EXPECT_TRUE(second == first) << "the file changed on its second save";
        if (second != first) {
            // The lines that differ, for the report.
            std::istringstream a(first), b(second);
            std::string la, lb;
            while (std::getline(a, la) && std::getline(b, lb))
                if (la != lb)
                    ADD_FAILURE() << "was: " << la << "\nnow: " << lb;
        }
        Expect_No_Message(program, main, "after the second save");
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(program.Exit_Code(), 0);
    }
};

TEST_F(Journey_Own_Car_File, Older_Controller_File_Loads_Silently_And_Saves_Unchanged)
{
    Saved_Loaded_And_Saved_Again(Older_Controller());
}

TEST_F(Journey_Own_Car_File, List_Controller_File_Loads_Silently_And_Saves_Unchanged)
{
    Saved_Loaded_And_Saved_Again(List_Controller());
}

} // namespace
