// A new client: the fitter sets up a car through the new-car wizard on its controller (the main
// window's close box, tried meanwhile, leaves both as they were), which saves the client's car file;
// the next day the program starts afresh, the clients window finds the client, and its file loaded
// and transmitted gives a second controller, which held other values, the same configuration as the
// first.
#include "Car_Journey_Steps.h"

#include <map>

using namespace journey;
using namespace journey::cars;
using namespace test_support;

namespace {

class Journey_New_Client : public Journey {
protected:
    // The wizard as the fitter walks it: the car, the client, the engine speed source, the gas
    // injectors and the switch-over temperature, then on to the last step, which writes the
    // configuration to the controller.
    void Walk_Wizard(unsigned long wizard)
    {
        X_Display& d = Display();
        const auto w = Wizard_Layout_Of(d, wizard);
        ASSERT_TRUE(w);
        Note("The wizard opened: " + Screenshot("wizard"));
        // Step 2, the car: the arrow down puts the cursor into the number.
        ASSERT_TRUE(Keys(d, wizard, {"Down", "ctrl+a"}));
        ASSERT_TRUE(d.Type(wizard, "KA345"));
        for (const char* field : {"Octavia", "1.6", "3.0", "01.12.2026"}) {
            ASSERT_TRUE(d.Key(wizard, "Down"));
            ASSERT_TRUE(d.Type(wizard, field));
        }
        ASSERT_TRUE(d.Key(wizard, "Right"));
        // Step 3, the client, and two lines of comments.
        for (const char* field : {"Ivan Petrov", "+359 88 123", "Sofia, Vitosha 1", "ivan@example.com"}) {
            ASSERT_TRUE(d.Key(wizard, "Down"));
            ASSERT_TRUE(d.Type(wizard, field));
        }
        const Point comments = Wizard_Comments(*w);
        ASSERT_TRUE(d.Click(wizard, comments.X, comments.Y));
        ASSERT_TRUE(d.Type(wizard, "first line"));
        ASSERT_TRUE(d.Key(wizard, "Return"));
        ASSERT_TRUE(d.Type(wizard, "second line"));
        Note("The client: " + Screenshot("client"));
        // Step 4, no file to load; step 5, the speed signal from the third source.
        ASSERT_TRUE(Keys(d, wizard, {"Right", "Right"}));
        const Point source = Wizard_RPM_Source(*w, 2);
        ASSERT_TRUE(d.Click(wizard, source.X, source.Y));
        // Step 6, the gas as it is; step 7, KEIHIN injectors (the ninth type).
        ASSERT_TRUE(Keys(d, wizard, {"Right", "Right"}));
        const Point injector = Wizard_Gas_Injector(*w, 8);
        ASSERT_TRUE(d.Click(wizard, injector.X, injector.Y));
        // Step 8 as it is; step 9, the vaporizer warmer by two steps of 5 degrees before gas.
        ASSERT_TRUE(Keys(d, wizard, {"Right", "Right"}));
        const Point warmer = Wizard_PG_Temper_Up(*w);
        ASSERT_TRUE(d.Click(wizard, warmer.X, warmer.Y));
        ASSERT_TRUE(d.Click(wizard, warmer.X, warmer.Y));
        Note("The switch-over to gas: " + Screenshot("switch_over"));
        // Steps 10 to 12 as they are, and on to the last step: the configuration goes out.
        ASSERT_TRUE(Keys(d, wizard, {"Right", "Right", "Right", "Right"}));
    }

    // The wizard closes with Cancel once the save it waits for is confirmed or its wait is over.
    void Close_Wizard(unsigned long wizard)
    {
        X_Display& d = Display();
        const bool closed = Wait_For([&] {
            const auto w = Wizard_Layout_Of(d, wizard);
            if (!w)
                return true;
            d.Click(wizard, w->Cancel().X, w->Cancel().Y);
            return d.Wait_For_No_Window(Wizard_Title, 0, 2s);
        });
        ASSERT_TRUE(closed) << "the wizard's Cancel never took";
    }
};

TEST_F(Journey_New_Client, Wizard_Car_Found_After_A_Restart_Configures_A_Second_Controller_Alike)
{
    // The first car's controller was set up before: the second byte of each pressure influence is
    // the one its influence and support give, (p1 and 7Fh) x 256 div the support's code, a bar being
    // 0.2046 x 1315 codes: "L" 39 x 256 div 269 (1.0 bar) = 37, "M" and "^" 26 x 256 div 107
    // (0.4 bar) = 62. Firmware 2.30 marks no idle point in its map.
    Running_Car first(Older_Controller(), [](Fake_Block& b) {
        b.Map[1].Petrol &= 0x7FFF;
        b.Set_Letter('L', 39, 37);
        b.Set_Letter('M', 0x9A, 62);
        b.Set_Letter('^', 26, 62);
    });
    ASSERT_TRUE(first.Ok());
    Report_Stand_In("first controller", first.fake.get());
    // The second car's controller holds other values: warmer switch-over, another speed source and
    // injector type, other pressures and level thresholds, and its own car number.
    Running_Car second(Older_Controller(), [](Fake_Block& b) {
        b.Set_Letter('A', 0x03, 0x20);
        b.Set_Letter('B', 0x00, 0xB0);
        b.Set_Letter('E', 15, 2);
        b.Set_Letter('F', 5, 4);
        b.Set_Letter('R', 30, 0x0B);
        b.Set_Letter('V', 0x01, 0x40);
        b.Set_Letter('\\', 8, 0x00);
        b.Car_Number = {'X', 'Y', '9', '9', 0xFF, 0xFF, 0xFF, 0xFF};
        b.Map[1].Petrol &= 0x7FFF;
        for (auto& p : b.Map)
            p.Gas = uint16_t(p.Gas + 200);
    });
    ASSERT_TRUE(second.Ok());
    Report_Stand_In("second controller", second.fake.get());
    ASSERT_NE(first.Configuration(), second.Configuration());

    Write_Workshop_Settings(Folder());
    ASSERT_TRUE(Plug_Cable(Folder(), first.Port()));
    const std::string car_file = Folder().Path("Config/KA345.cfg");

    // Day one: the new car, through the wizard.
    {
        Program_Run& program = Start_Program();
        const unsigned long main = program.Wait_For_Main_Window();
        ASSERT_NE(main, 0u);
        const auto g = Display().Geometry(main);
        ASSERT_TRUE(g && g->Width == Main_Width && g->Height == Main_Height)
            << "the main window is not at its designed size";
        // Linked, and the engine reported turning.
        ASSERT_TRUE(Wait_For([&] { return first.Live_Replies() >= 3; })) << "no link with the first controller";
        ASSERT_TRUE(Display().Click(main, Step_By_Step_Button.X, Step_By_Step_Button.Y));
        const unsigned long wizard = Display().Wait_For_Window(Wizard_Title, program.Pid());
        ASSERT_NE(wizard, 0u) << "no wizard";
        Walk_Wizard(wizard);
        if (HasFatalFailure())
            return;
        // The main window's close box, tried while the wizard holds it disabled, leaves the program
        // and the wizard as they were.
        ASSERT_TRUE(Display().Close_By_Window_Manager(main));
        // The controller takes the whole configuration, and the car file is saved with the identity
        // the write stamped on it.
        ASSERT_TRUE(Wait_For([&] {
            const auto id = Car_Key(Read_File(car_file), "Car_ID");
            const auto stamp = first.Configuration().back().second;
            return first.Config_Writes() >= 31 && id && *id == std::to_string(stamp[0] << 8 | stamp[1]);
        })) << "the car file was not saved after the configuration went to the controller"
            << program.Ended_At_Close_Box();
        ASSERT_TRUE(program.Running() && Display().Is_Visible(main) && Display().Is_Visible(wizard))
            << "the main window or the wizard is gone" << program.Ended_At_Close_Box();
        EXPECT_EQ(first.Car_Number(), "KA345");
        Close_Wizard(wizard);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(program.Close());
        EXPECT_EQ(program.Exit_Code(), 0);
    }
    const std::string saved = Read_File(car_file);
    // What the fitter typed and chose is in the client's file.
    const std::map<std::string, std::string> typed = {
        {"Car_Model", "Octavia"},         {"Car_Engine", "1.6"},         {"Car_Jet", "3.0"},
        {"Date_Mounting", "01.12.2026"},  {"User_Name", "Ivan Petrov"}, {"User_Phone", "+359 88 123"},
        {"User_Address", "Sofia, Vitosha 1"}, {"User_eMail", "ivan@example.com"},
        {"Car_Comments", "first line\x1D\x1Asecond line"}, {"RPM_Source", "1:3"},
        {"Inject_Type", "KEIHIN"},        {"PG_Temper", "40"},
    };
    for (const auto& [key, value] : typed)
        EXPECT_EQ(Car_Key(saved, key), value) << key;

    // Day two: the cable on the second car; the clients window finds the client.
    ASSERT_TRUE(Plug_Cable(Folder(), second.Port()));
    Program_Run& program = Start_Program();
    const unsigned long main = program.Wait_For_Main_Window();
    ASSERT_NE(main, 0u);
    ASSERT_TRUE(Wait_For([&] { return second.Live_Replies() >= 3; })) << "no link with the second controller";
    ASSERT_TRUE(Display().Key(main, "F2"));
    const auto page = Page_Origin(Display(), main);
    ASSERT_TRUE(page) << "no page frame below the tabs";
    // The last row of the option list is one of the client's groups, below which the Clients
    // button stands.
    const Point row = Option_Row(16);
    ASSERT_TRUE(Display().Click(main, page->X + row.X, page->Y + row.Y));
    ASSERT_TRUE(Display().Click(main, page->X + Clients_Button.X, page->Y + Clients_Button.Y));
    const unsigned long clients = Display().Wait_For_Window(Clients_Title, program.Pid());
    ASSERT_NE(clients, 0u) << "no clients window";
    Note("The clients window: " + Screenshot("clients"));
    ASSERT_TRUE(Display().Click(clients, Clients_First_Row.X, Clients_First_Row.Y));
    const size_t before_load = second.Live_Replies();
    ASSERT_TRUE(Display().Click(clients, Clients_Load.X, Clients_Load.Y));
    ASSERT_TRUE(Display().Wait_For_No_Window(Clients_Title, program.Pid())) << "the clients window stayed";
    // The file is read between two replies of the link.
    ASSERT_TRUE(Wait_For([&] { return second.Live_Replies() >= before_load + 3; }));
    ASSERT_TRUE(Display().Click(main, page->X + Transmit_Button.X, page->Y + Transmit_Button.Y));

    // Both controllers end with the same configuration, byte for byte, but for the identity each
    // write stamps ("_"); the second takes the car number and the map too.
    auto alike = [&] {
        auto a = first.Configuration();
        auto b = second.Configuration();
        a.pop_back();
        b.pop_back();
        return a == b && second.Car_Number() == "KA345";
    };
    const bool same = Wait_For(alike);
    if (!same) {
        const auto a = first.Configuration();
        const auto b = second.Configuration();
        for (size_t i = 0; i + 1 < a.size() && i + 1 < b.size(); ++i)
            if (a[i] != b[i])
                ADD_FAILURE() << "letter " << char(a[i].first) << ": first " << int(a[i].second[0]) << " "
                              << int(a[i].second[1]) << ", second " << int(b[i].second[0]) << " "
                              << int(b[i].second[1]);
    }
    ASSERT_TRUE(same) << "the second controller did not end with the first one's configuration; car number "
                      << second.Car_Number();
    // The six points a 2.30 controller holds.
    auto map_of = [](Running_Car& car) {
        Fake_Map m = car.fake->With_Lock([&] { return car.block->Map; });
        for (size_t i = 6; i < m.size(); ++i)
            m[i] = {};
        return m;
    };
    const bool same_map = Wait_For([&] { return Same_Map(map_of(first), map_of(second)); });
    EXPECT_TRUE(same_map) << "the calibration map of the client's file did not reach the second controller";
    if (!same_map) {
        const auto a = map_of(first), b = map_of(second);
        for (size_t i = 0; i < 6; ++i)
            ADD_FAILURE() << "point " << i << ": first " << a[i].Slope << " " << a[i].Gas << " " << a[i].Petrol
                          << ", second " << b[i].Slope << " " << b[i].Gas << " " << b[i].Petrol;
    }
    // The client's record stays as the wizard saved it.
    const std::string again = Read_File(car_file);
    for (const auto& [key, value] : typed)
        EXPECT_EQ(Car_Key(again, key), value) << key;
    ASSERT_TRUE(program.Close());
    EXPECT_EQ(program.Exit_Code(), 0);
}

} // namespace
