// The new-car wizard on a client whose file exists: the fitter is asked whether to overwrite it.
// "No" and then no other file leaves it as it was, byte for byte, to the wizard's end; "No" and
// another name gives the car a file of its own; "Yes" overwrites it.
#include "Car_Journey_Steps.h"

using namespace journey;
using namespace journey::cars;
using namespace test_support;

namespace {

class Journey_Overwrite : public Journey {
protected:
    // The client KA345 the workshop already has: the controller's configuration saved under that
    // name from the Configuration page.
    void Existing_Client()
    {
        car = std::make_unique<Running_Car>(Older_Controller());
        ASSERT_TRUE(car->Ok());
        Report_Stand_In("controller", car->fake.get());
        Write_Workshop_Settings(Folder());
        ASSERT_TRUE(Plug_Cable(Folder(), car->Port()));
        program = &Start_Program();
        main = program->Wait_For_Main_Window();
        ASSERT_NE(main, 0u);
        const auto g = Display().Geometry(main);
        ASSERT_TRUE(g && g->Width == Main_Width && g->Height == Main_Height)
            << "the main window is not at its designed size";
        ASSERT_TRUE(Wait_For([&] { return car->Live_Replies() >= 3; })) << "no link with the controller";
        ASSERT_TRUE(Display().Key(main, "F2"));
        const auto page = Page_Origin(Display(), main);
        ASSERT_TRUE(page) << "no page frame below the tabs";
        ASSERT_TRUE(Display().Click(main, page->X + Save_Button.X, page->Y + Save_Button.Y));
        const unsigned long dialog = Display().Wait_For_Window(Save_Title, program->Pid());
        ASSERT_NE(dialog, 0u) << "no save dialog";
        ASSERT_TRUE(Keys(Display(), dialog, {"ctrl+a"}));
        ASSERT_TRUE(Display().Type(dialog, "KA345"));
        ASSERT_TRUE(Display().Key(dialog, "Return"));
        ASSERT_TRUE(Wait_For([&] { return !Read_File(file()).empty(); })) << "the client's file was not saved";
        ASSERT_TRUE(Display().Wait_For_No_Window(Save_Title, program->Pid()));
        original = Read_File(file());
        ASSERT_NE(Car_Key(original, "Car_Model"), "Changed");
    }

    std::string file() { return Car_File(Folder(), "KA345.cfg"); }

    // The wizard on the car numbered KA345 with a model typed: Next from the car asks.
    unsigned long Wizard_Asks(const std::string& model)
    {
        X_Display& d = Display();
        EXPECT_TRUE(d.Click(main, Step_By_Step_Button.X, Step_By_Step_Button.Y));
        wizard = d.Wait_For_Window(Wizard_Title, program->Pid());
        if (wizard == 0) {
            ADD_FAILURE() << "no wizard";
            return 0;
        }
        if (!Keys(d, wizard, {"Down", "ctrl+a"}) || !d.Type(wizard, "KA345") || !Keys(d, wizard, {"Down", "ctrl+a"}) ||
            !d.Type(wizard, model) || !d.Key(wizard, "Right"))
            return 0;
        const unsigned long box = d.Wait_For_Window(Box_Title, program->Pid());
        if (box == 0) {
            ADD_FAILURE() << "no overwrite question";
            return 0;
        }
        Note("The question: " + Screenshot("question"));
        // The question stands above the wizard, which stays on top of the program's other windows.
        EXPECT_TRUE(Wait_For([&] { return Stacked_Above(d, box, wizard); }, 10s))
            << "the question lies under the wizard: " << Screenshot("question_hidden");
        return box;
    }

    // "No": the save dialog, above the wizard, for another name.
    unsigned long Answer_No(unsigned long box)
    {
        X_Display& d = Display();
        EXPECT_TRUE(d.Key(box, "alt+n"));
        const unsigned long dialog = d.Wait_For_Window(Save_Title, program->Pid());
        if (dialog == 0) {
            ADD_FAILURE() << "no save dialog after No";
            return 0;
        }
        EXPECT_TRUE(Wait_For([&] { return Stacked_Above(d, dialog, wizard); }, 10s))
            << "the save dialog lies under the wizard: " << Screenshot("dialog_hidden");
        return dialog;
    }

    // From the client's step on to the last one: the configuration goes to the controller; then
    // the wizard's Cancel once it is offered again.
    void Finish_Wizard()
    {
        X_Display& d = Display();
        ASSERT_NE(d.Wait_For_Window(Wizard_Title, program->Pid()), 0u);
        const int writes = car->Config_Writes();
        for (int step = 3; step < 13; ++step)
            ASSERT_TRUE(d.Key(wizard, "Right"));
        ASSERT_TRUE(Wait_For([&] { return car->Config_Writes() >= writes + 31; }))
            << "the configuration did not go to the controller";
        const size_t live = car->Live_Replies();
        ASSERT_TRUE(Wait_For([&] { return car->Live_Replies() >= live + 3; }));
        const bool closed = Wait_For([&] {
            const auto w = Wizard_Layout_Of(d, wizard);
            if (!w)
                return true;
            d.Click(wizard, w->Cancel().X, w->Cancel().Y);
            return d.Wait_For_No_Window(Wizard_Title, 0, 2s);
        });
        ASSERT_TRUE(closed) << "the wizard's Cancel never took";
    }

    void Close_Program()
    {
        ASSERT_TRUE(program->Close());
        EXPECT_EQ(program->Exit_Code(), 0);
    }

    // The car files beside the client's.
    std::vector<std::string> Car_Files()
    {
        std::vector<std::string> out;
        for (const std::string& f : Files_In(Parent_Of(file())))
            if (f.size() > 4 && f.substr(f.size() - 4) == ".cfg")
                out.push_back(f);
        return out;
    }
    static std::string Parent_Of(const std::string& path) { return path.substr(0, path.rfind('/')); }

    std::unique_ptr<Running_Car> car;
    Program_Run* program = nullptr;
    unsigned long main = 0;
    unsigned long wizard = 0;
    std::string original;
};

TEST_F(Journey_Overwrite, No_Then_Cancel_Leaves_The_Client_File_Unchanged)
{
    Existing_Client();
    if (HasFatalFailure())
        return;
    const unsigned long box = Wizard_Asks("Changed");
    ASSERT_NE(box, 0u);
    const unsigned long dialog = Answer_No(box);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(Display().Key(dialog, "Escape"));
    ASSERT_TRUE(Display().Wait_For_No_Window(Save_Title, program->Pid()));
    Finish_Wizard();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Read_File(file()), original) << "the client's file changed";
    EXPECT_EQ(Car_Files(), std::vector<std::string>{"KA345.cfg"});
    Close_Program();
    EXPECT_EQ(Read_File(file()), original) << "the client's file changed at the close";
}

TEST_F(Journey_Overwrite, No_Then_Another_Name_Saves_The_Car_There)
{
    Existing_Client();
    if (HasFatalFailure())
        return;
    const unsigned long box = Wizard_Asks("Changed");
    ASSERT_NE(box, 0u);
    const unsigned long dialog = Answer_No(box);
    ASSERT_NE(dialog, 0u);
    ASSERT_TRUE(Keys(Display(), dialog, {"ctrl+a"}));
    ASSERT_TRUE(Display().Type(dialog, "KB678"));
    ASSERT_TRUE(Display().Key(dialog, "Return"));
    ASSERT_TRUE(Display().Wait_For_No_Window(Save_Title, program->Pid()));
    Finish_Wizard();
    if (HasFatalFailure())
        return;
    const std::string other = Car_File(Folder(), "KB678.cfg");
    ASSERT_TRUE(Wait_For([&] { return Car_Key(Read_File(other), "Car_Model") == "Changed"; }))
        << "the car's own file KB678 was not saved with the wizard's record";
    EXPECT_EQ(car->Car_Number(), "KB678");
    EXPECT_EQ(Read_File(file()), original) << "the client's file changed";
    Close_Program();
    EXPECT_EQ(Read_File(file()), original) << "the client's file changed at the close";
    EXPECT_EQ(Folder().Setting("CFG_File_Name"), "KB678.cfg");
}

TEST_F(Journey_Overwrite, Yes_Overwrites_The_Client_File)
{
    Existing_Client();
    if (HasFatalFailure())
        return;
    const unsigned long box = Wizard_Asks("Changed");
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(Display().Key(box, "alt+y"));
    ASSERT_TRUE(Display().Wait_For_No_Window(Box_Title, program->Pid()));
    // The next step's save already writes the car into the file.
    ASSERT_TRUE(Wait_For([&] { return Car_Key(Read_File(file()), "Car_Model") == "Changed"; }))
        << "the client's file was not overwritten";
    Finish_Wizard();
    if (HasFatalFailure())
        return;
    EXPECT_EQ(Car_Key(Read_File(file()), "Car_Model"), "Changed");
    EXPECT_EQ(Car_Files(), std::vector<std::string>{"KA345.cfg"});
    EXPECT_EQ(car->Car_Number(), "KA345");
    Close_Program();
}

} // namespace
