// The fitter calibrates on the running engine: the stand-in controller (the newer generation, 4.50,
// four cylinders) runs a simulated engine whose petrol computer keeps the mixture, under a map
// lean of the engine's true relation (or, for the injector adjustment, already on it). The
// program, started as the start command starts it, maximised on a 1366x768 screen, is driven
// through the X server: the chart's points dragged with the mouse, the pages' buttons clicked, the
// questions answered with the keys, the runs waited on as the page shows them. What counts is what
// the stand-in holds after each step, what the window shows of it, and the car file the window
// saves, before and after a restart has read the controller back.
#include "Journey_Rig.h"
#include "Main_Window_Places.h"

#include "support/Engine_Layers.h"
#include "support/Fake_Engine.h"
#include "support/Temp_Folder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

using namespace journey;
using namespace test_support;

namespace {

const int Grid[9] = {0, 2000, 4000, 6000, 9000, 12000, 16000, 20000, 25000};

Fake_Map Map_Of(const std::array<int, 9>& gas)
{
    Fake_Map m{};
    for (size_t i = 0; i < 9; ++i)
        m[i] = {128, uint16_t(gas[i]), uint16_t(Grid[i])};
    return m;
}

// The engine of the map control: it needs 1.5 ms of gas plus 1.25 x petrol, and the map the
// stand-in starts with gives 1.5 ms plus 1.1 x petrol: lean.
const std::array<int, 9> Lean_For_Map_Control = {1500, 3700, 5900, 8100, 11400, 14700, 19100, 23500, 29000};
Simulated_Engine Map_Control_Engine()
{
    Simulated_Engine e;
    e.True_Gas = {{0, 1500}, {25000, 32750}};
    e.Need_Us = 4005;
    return e;
}
// The engine of the auto-calibration and the adjustment: it needs 1 ms of gas plus 1.2 x petrol
// (31 ms at the map's top, within the gas axis), and the stand-in's map gives 20 % less; its
// injectors flow unequally, cylinder 2 5 % more and cylinder 3 5 % less.
const std::array<int, 9> Lean_For_Auto_Calibration = {800, 2720, 4640, 6560, 9440, 12320, 16160, 20000, 24800};
const std::array<int, 9> Right_For_Auto_Calibration_Engine = {1000, 3400, 5800, 8200, 11800, 15400, 20200, 25000, 31000};
Simulated_Engine Auto_Calibration_Engine()
{
    Simulated_Engine e;
    e.True_Gas = {{0, 1000}, {25000, 31000}};
    e.Flow = {1.00, 1.05, 0.95, 1.00, 1, 1, 1, 1};
    e.Need_Us = 3000;
    return e;
}

// The petrol time of each pressure cell the car was driven through before the fitter came (cells
// 1..8; the rest never ran): the controller recorded them in both modes under the lean map.
const std::vector<int> Cell_Petrol = {0, 4000, 6000, 8000, 10000, 12000, 14000, 16000, 18000};

std::string Points(const Fake_Map& m)
{
    std::string s;
    for (const auto& p : m)
        s += "(" + std::to_string(p.Petrol & 0x7FFF) + (p.Petrol & 0x8000 ? "*" : "") + ", " + std::to_string(p.Gas) +
             ") ";
    return s;
}

// A picture pixel of the 9-point chart (plot 440 x 360 from (30, 20); 25 ms across, 32 ms up).
QPoint Picture_Of(int petrol_us, int gas_us)
{
    return {30 + petrol_us * 440 / 25000, 20 + 360 - gas_us * 360 / 32000};
}

// The influence letters of this controller's configuration, whose first byte holds the influence:
// an auto-calibration clears them for its run and gives them back at its end.
const uint8_t Influence_Letters[] = {138, 139, 140, 141, 142, 143, 144, 145, 147, 148, 150, 151, 153};

// The prompt's backgrounds in the default colour scheme: a run completed, and what to do next.
constexpr QRgb Prompt_Complete = qRgb(0, 255, 0);
constexpr QRgb Prompt_Info = qRgb(255, 128, 128);
// The chart's points.
constexpr QRgb Point_Red = qRgb(255, 0, 0);

class Journey_Calibration : public Journey {
protected:
    std::unique_ptr<Fake_Controller> fake;
    std::unique_ptr<Fake_List> list;
    Program_Run* program = nullptr;
    unsigned long window = 0;
    std::optional<Main_Window_Places> places;
    Temp_Folder work;
    int shots = 0;
    // What the stand-in was sent, noted on its own thread: "F" + the injector factors of a factor
    // write, "G" + the cylinders forced to gas; and every map and set of influences it held in turn.
    std::mutex noted_mutex;
    std::vector<std::string> events;
    std::vector<Fake_Map> maps;
    std::vector<Bytes> influences;

    void TearDown() override
    {
        Journey::TearDown();
        if (fake)
            fake->Stop();
    }

    // The stand-in on its line, the workshop's settings, the program started and linked.
    void Start_Linked(const std::array<int, 9>& gas, const Simulated_Engine& engine)
    {
        const Fake_Map lean = Map_Of(gas);
        const Engine_Layers layers =
            Layers_From_Engine(engine, lean, {128, 128, 128, 128, 128, 128, 128, 128}, 4, Cell_Petrol, 32);
        ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, List_Identity("4.50"), [&](Fake_List& l) {
            l.Set_Map(lean);
            l.Set_Factors({128, 128, 128, 128, 128, 128, 128, 128});
            l.Set_Layers(layers.Gas, layers.Petrol);
            l.Start_Simulation(engine);
        }));
        Report_Stand_In("controller", fake.get());
        maps = {list->Map()};
        influences = {Influence_Bytes()};
        list->On_Request = [this](const Bytes& r) { Note_Request(r); };
        // The workshop's settings from before: the port, the car file saved without a dialog, the
        // fitter's own auto-calibration script (all four cylinders at once, one step of the
        // shortest pause and sampling, 60 us compare range, from the map as it is, without the
        // Calibration page shown while it sends) and the adjustment's shortest pause and sampling.
        Folder().Write_Settings({
            "Port_Name " + fake->Port_Path(),
            "Show_Dialogs False",
            "CFG_File_Path " + Folder().Path("Config"),
            "ACB_SCR_Type ANOTHER",
            "ACB_Script_4 1234",
            "ACB_Pause_Step_1 1",
            "ACB_Stabil_Step_1 1",
            "ACB_Compar_Step_1 60",
            "ACB_Default_CLB False",
            "ACB_Animate False",
            "ADJ_Pause 1",
            "ADJ_Stabil_Time 1",
        });
        ASSERT_NO_FATAL_FAILURE(Start());
    }
    void Start()
    {
        program = &Start_Program();
        window = program->Wait_For_Main_Window();
        ASSERT_NE(window, 0u) << "no main window";
        ASSERT_TRUE(Wait_Live(3)) << "the program never polled the stand-in";
    }

    Bytes Influence_Bytes()
    {
        const auto config = list->Config();
        Bytes b;
        for (uint8_t l : Influence_Letters)
            b.push_back(config.at(l)[0]);
        return b;
    }
    void Note_Request(const Bytes& r)
    {
        std::string e;
        if (r.size() >= 4 && r[1] == '"') {
            const uint8_t forced = uint8_t((r[3] >> 4) | (r[2] & 0xF0));
            if ((r[3] & 0x0F) == 4 && forced)
                for (int c = 1; c <= 8; ++c)
                    if (forced & (1u << (c - 1)))
                        e += (e.empty() ? "G" : "") + std::to_string(c);
        } else if (r.size() >= 4 && r[1] >= '2' && r[1] <= '4') {
            for (size_t i = 2; i + 3 < r.size(); i += 3)
                if (r[i] == 's' || r[i] == 't')
                    e += (e.empty() ? "F" : " ") + std::to_string(r[i + 1]) + " " + std::to_string(r[i + 2]);
        }
        const Fake_Map m = list->Map();
        const Bytes infl = Influence_Bytes();
        std::lock_guard<std::mutex> lock(noted_mutex);
        if (!e.empty())
            events.push_back(e);
        const auto same = [](const Fake_Map& a, const Fake_Map& b) {
            for (size_t i = 0; i < a.size(); ++i)
                if (a[i].Gas != b[i].Gas || a[i].Petrol != b[i].Petrol)
                    return false;
            return true;
        };
        if (!same(m, maps.back()))
            maps.push_back(m);
        if (infl != influences.back())
            influences.push_back(infl);
    }
    template <typename T>
    T Noted(const T& what)
    {
        std::lock_guard<std::mutex> lock(noted_mutex);
        return what;
    }

    // Live requests answered from now on: the program is linked and polling.
    bool Wait_Live(int replies, Millis timeout = Long_Wait)
    {
        const int from = list->Frames('#');
        return Wait_For([&] { return list->Frames('#') >= from + replies; }, timeout);
    }
    // Frames of a command answered from now on.
    std::function<bool()> Answered_From_Now(uint8_t command, int count = 1)
    {
        const int from = list->Frames(command);
        return [this, command, from, count] { return list->Frames(command) >= from + count; };
    }

    // The program's own message window ("The controller holds values outside their limits" on
    // this stand-in's configuration): closed with its OK, clicked as the fitter does (under the skin
    // its buttons take no focus, so no key reaches them). The button strip lies along the bottom.
    void Answer_Messages()
    {
        for (const unsigned long w : Display().Find_Windows("^Message$", program->Pid())) {
            const auto g = Display().Geometry(w);
            if (!g)
                continue;
            Note("a message window was answered");
            Display().Click(w, g->Width / 2, g->Height - 20);
            Wait_For([&] { return !Display().Is_Visible(w); }, 20s);
        }
    }

    QImage Grab() { return Grab_Screen(Display(), work.Path("screen" + std::to_string(++shots) + ".png")); }
    QPoint Client_Origin()
    {
        const auto g = Display().Geometry(window);
        return g ? QPoint(g->X, g->Y) : QPoint();
    }

    // A page through its hot key.
    void Show_Page(const char* key)
    {
        Answer_Messages();
        ASSERT_TRUE(Display().Key(window, key)) << key;
    }
    // The Calibration page, and the window's places read from it.
    void Show_Calibration()
    {
        ASSERT_NO_FATAL_FAILURE(Show_Page("F3"));
        const auto client = Display().Geometry(window);
        ASSERT_TRUE(client);
        std::string why;
        ASSERT_TRUE(Wait_For(
            [&] {
                places = Main_Window_Places::Find(*client, Grab(), &why);
                return places.has_value();
            },
            30s))
            << why;
    }
    // A point of the main window's client area, clicked.
    void Click(const QPoint& at)
    {
        Answer_Messages();
        ASSERT_TRUE(Display().Click(window, at.x(), at.y())) << at.x() << "," << at.y();
    }
    // How many pixels around a picture pixel of the chart show a point.
    int Point_Near(const QImage& screen, QPoint picture)
    {
        const QPoint at = places->Chart_Shown(picture.x(), picture.y()) + Client_Origin();
        return Count_Colour(screen, QRect(at - QPoint(2, 2), QSize(5, 5)), Point_Red);
    }

    // A question box of the program (the map control's Yes/No), answered with the fitter's Enter:
    // Yes, its default button.
    void Answer_Question(const char* question)
    {
        unsigned long box = 0;
        ASSERT_TRUE(Wait_For([&] {
            for (const unsigned long w : Display().Windows_Of(program->Pid()))
                if (w != window && Display().Title(w) != "Message")
                    box = w;
            return box != 0;
        })) << "no question: " << question;
        ASSERT_TRUE(Display().Key(box, "Return"));
        ASSERT_TRUE(Wait_For([&] { return !Display().Is_Visible(box); }, 30s)) << "the question stays: " << question;
    }

    // The car file saved from the Calibration page's Save, as the window holds the car. The
    // program names it after the car number the controller holds; its dated copies go to History.
    std::string Save_Car_File()
    {
        namespace fs = std::filesystem;
        const auto car_files = [&] {
            std::vector<fs::path> found;
            std::error_code e;
            for (const auto& f : fs::directory_iterator(Folder().Path("Config"), e))
                if (f.path().extension() == ".cfg")
                    found.push_back(f.path());
            return found;
        };
        for (const fs::path& f : car_files())
            fs::remove(f);
        if (!Display().Key(window, "F3"))
            return {};
        Click(places->Centre_On_Page({{75, 434, 69, 24}}));
        std::string text;
        Wait_For([&] {
            const auto found = car_files();
            text = found.size() == 1 ? Read_File(found[0].string()) : std::string();
            return Setting_In(text, "ACB_Inject_Factor4").has_value();
        });
        if (text.empty()) {
            std::string listed;
            for (const fs::path& f : car_files())
                listed += " " + f.filename().string();
            Note("car files after the save:" + listed);
        }
        return text;
    }
    // The program closed as the fitter closes it and started again: at its link it reads the
    // controller's configuration, map and factors back.
    void Restart()
    {
        ASSERT_TRUE(program->Close()) << "the program did not end at its close";
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_NO_FATAL_FAILURE(Show_Calibration());
    }
    // The map and factors of a car file as the controller holds them: its points (idle mark aside)
    // and the four cylinders' factors.
    void Expect_Car_File_Holds_The_Controller(const std::string& file, const char* which)
    {
        SCOPED_TRACE(which);
        ASSERT_FALSE(file.empty()) << "no car file saved";
        const Fake_Map held = list->Map();
        for (size_t i = 0; i < 9; ++i) {
            EXPECT_EQ(Setting_In(file, "Gas_Point_" + std::to_string(i)), std::to_string(held[i].Gas)) << i;
            EXPECT_EQ(Setting_In(file, "Petrol_Point_" + std::to_string(i)), std::to_string(held[i].Petrol & 0x7FFF))
                << i;
        }
        const auto factors = list->Factors();
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(Setting_In(file, "ACB_Inject_Factor" + std::to_string(k + 1)), std::to_string(factors[k]))
                << "cylinder " << k + 1;
    }
    // Saved as the session left it, and saved again after a restart has read it all back.
    void Expect_Read_Back()
    {
        const std::string shown = Save_Car_File();
        ASSERT_NO_FATAL_FAILURE(Expect_Car_File_Holds_The_Controller(shown, "as the window showed it"));
        ASSERT_NO_FATAL_FAILURE(Restart());
        const std::string read = Save_Car_File();
        ASSERT_NO_FATAL_FAILURE(Expect_Car_File_Holds_The_Controller(read, "read back from the controller"));
        EXPECT_EQ(Setting_In(Folder().Settings(), "Port_Name"), fake->Port_Path());
    }

    // Whether the AutoCalibration page's prompt comes to stand on this background (most of it).
    bool Prompt_Shows(QRgb background, Millis timeout = 30s)
    {
        const QRect prompt = places->On_Page({{430, 424, 344, 36}}).translated(Client_Origin());
        return Wait_For(
            [&] { return Count_Colour(Grab(), prompt, background, 8) * 2 > prompt.width() * prompt.height(); },
            timeout, 500ms);
    }
    // Whether the AutoCalibration page's Script button is usable, its caption dark: a run holds it
    // (greyed) from its Start to its very end.
    bool Script_Usable()
    {
        const QRect script = places->On_Page({{76, 428, 70, 30}}).translated(Client_Origin());
        return Count_Dark(Grab(), script) > 50;
    }
    // The page's Start clicked, the run seen to take the page, and waited on until it gives it back.
    void Run_To_Its_End(Millis timeout)
    {
        ASSERT_NO_FATAL_FAILURE(Click(places->Centre_On_Page({{4, 428, 70, 30}})));
        ASSERT_TRUE(Wait_For([&] { return !Script_Usable(); }, 60s, 200ms)) << "the run did not start"
                                                                             << Screenshot("no-run");
        ASSERT_TRUE(Wait_For([&] { return Script_Usable(); }, timeout, 500ms)) << "the run did not end"
                                                                                << Screenshot("run-on");
    }
    // The AutoCalibration page's sub-page tabs stand down its left edge; the second (Adjustment)
    // is the second long run of one colour down the tab column (a border line between them).
    std::optional<QPoint> Adjustment_Tab()
    {
        const QRect tabs = places->On_Page({{2, 2, 773, 458}}).translated(Client_Origin());
        const QImage screen = Grab();
        const int x = tabs.x() + places->At(8);
        int run = 0, runs = 0;
        for (int y = tabs.y() + 1; y < tabs.bottom() && y + 1 < screen.height(); ++y) {
            run = screen.pixel(x, y) == screen.pixel(x, y - 1) ? run + 1 : 0;
            if (run == 20 && ++runs == 2)
                return QPoint(x, y + 10) - Client_Origin();
        }
        return std::nullopt;
    }
    std::vector<std::string> Events()
    {
        std::lock_guard<std::mutex> lock(noted_mutex);
        return events;
    }
    void Clear_Events()
    {
        std::lock_guard<std::mutex> lock(noted_mutex);
        events.clear();
    }
};

TEST_F(Journey_Calibration, A_Dragged_Point_And_An_Accepted_Map_Control_Reach_The_Controller)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked(Lean_For_Map_Control, Map_Control_Engine()));
    ASSERT_NO_FATAL_FAILURE(Show_Calibration());

    // Transmit_Now on the Settings page: its box in the configuration-files group.
    ASSERT_NO_FATAL_FAILURE(Show_Page("F7"));
    ASSERT_NO_FATAL_FAILURE(Click(places->Centre_On_Page({{266, 164, 300, 208}, {10, 90, 18, 18}})));
    ASSERT_NO_FATAL_FAILURE(Show_Calibration());

    // Point 1 (2000, 3700) taken by the mouse and dropped at the picture's (75, 320): petrol
    // 45 x 25000 / 440 = 2556 and gas 60 x 32000 / 360 = 5333 us, which the chart snaps to the
    // middle of their hundreds: 2550 and 5350. The release sends the map at once.
    const QPoint was = Picture_Of(2000, 3700);
    const QPoint from = places->Chart_Point(was.x(), was.y());
    const QPoint to = places->Chart_Point(75, 320);
    ASSERT_TRUE(Display().Drag(window, from.x(), from.y(), to.x(), to.y()));
    ASSERT_TRUE(Wait_For([&] { return (list->Map()[1].Petrol & 0x7FFF) == 2550 && list->Map()[1].Gas == 5350; }, 60s))
        << "the controller holds " << Points(list->Map());
    const Fake_Map lean = Map_Of(Lean_For_Map_Control);
    {
        const Fake_Map held = list->Map();
        for (size_t i : {0, 2, 3, 4, 5, 6, 7, 8}) {
            EXPECT_EQ(held[i].Gas, lean[i].Gas) << i;
            EXPECT_EQ(held[i].Petrol, lean[i].Petrol) << i;
        }
        // The chart shows the point where the controller has it, and no longer where it was.
        ASSERT_TRUE(Wait_Live(2));
        const QImage screen = Grab();
        EXPECT_GE(Point_Near(screen, Picture_Of(2550, 5350)), 9) << Screenshot("moved-point");
        EXPECT_EQ(Point_Near(screen, was), 0) << Screenshot("old-place");
    }

    // Map control: the map view (its button), the layers the car recorded read, "To count", and
    // Yes to both questions. The controller clears its gas-mode layer, then takes the map.
    const auto layers_read = Answered_From_Now(0x28);
    ASSERT_NO_FATAL_FAILURE(Click(places->Centre_On_Page({{430, 434, 74, 24}})));
    ASSERT_TRUE(Wait_For(layers_read)) << "the map view read no layers";
    ASSERT_NO_FATAL_FAILURE(Click(places->Centre_On_Page({{508, 344, 264, 114}, {134, 56, 128, 26}})));
    ASSERT_NO_FATAL_FAILURE(Answer_Question("Run a preliminary correction of the diagram ?"));
    ASSERT_NO_FATAL_FAILURE(Answer_Question("Send change of the diagram and to erase gas points of a map"));
    // Worked out from the recorded pairs and the map as the drag left it. The pairs (10 us):
    // petrol 396 601 806 998 1203 1395 1600 1804, gas 460 678 908 1139 1369 1587 1817 2048 give
    // the points 4..7 their average corrections +1410, +1663, +1846, +1960 (12810, 16363, 20946,
    // 25460). The tail above point 7 takes the mean slope of segments 1..8: 3850 / 2550, 550 / 1450,
    // 1.1, 1.57, 1.184333, 1.14575, 1.1285, 0.708, whose mean is 1.0907122; so point 8 is
    // 25460 + trunc(5000 x 1.0907122) = 30913.
    const std::array<int, 9> expect = {1500, 5350, 5900, 8100, 12810, 16363, 20946, 25460, 30913};
    ASSERT_TRUE(Wait_For([&] {
        const Fake_Map m = list->Map();
        for (size_t i = 0; i < 9; ++i)
            if (m[i].Gas != expect[i])
                return false;
        return true;
    })) << "the controller holds " << Points(list->Map());
    EXPECT_EQ(list->Gas_Layer(), Bytes(32, 0)) << "the gas-mode layer is not cleared";
    EXPECT_EQ(list->Map()[1].Petrol & 0x7FFF, 2550);
    {
        ASSERT_TRUE(Wait_Live(2));
        const QImage screen = Grab();
        EXPECT_GE(Point_Near(screen, Picture_Of(9000, 12810)), 9) << Screenshot("corrected-point-4");
        EXPECT_GE(Point_Near(screen, Picture_Of(25000, 30913)), 9) << Screenshot("corrected-point-8");
    }

    ASSERT_NO_FATAL_FAILURE(Expect_Read_Back());
    EXPECT_EQ(Setting_In(Folder().Settings(), "Transmit_Now"), "True");
}

TEST_F(Journey_Calibration, An_Auto_Calibration_Runs_To_Its_End_And_Leaves_A_Map_That_Meets_The_Engine)
{
    ASSERT_NO_FATAL_FAILURE(Start_Linked(Lean_For_Auto_Calibration, Auto_Calibration_Engine()));
    ASSERT_NO_FATAL_FAILURE(Show_Calibration());
    const Simulated_Engine engine = Auto_Calibration_Engine();

    // Auto-calibration with the workshop's own script, from the page's Start to its end: the
    // controller's influences cleared for the run and given back at its end, and the page saying
    // it completed.
    ASSERT_NO_FATAL_FAILURE(Show_Page("F5"));
    ASSERT_NO_FATAL_FAILURE(Run_To_Its_End(300s));
    EXPECT_TRUE(Prompt_Shows(Prompt_Complete)) << Screenshot("auto-calibration-end");
    {
        const std::vector<Bytes> seen = Noted(influences);
        ASSERT_GE(seen.size(), 3u) << "the influences were never cleared";
        EXPECT_EQ(seen.back(), seen.front()) << "the influences did not come back";
    }
    const std::vector<Fake_Map> seen = Noted(maps);
    ASSERT_GE(seen.size(), 3u) << "no correction written";
    // The map the run settled on (the one before its finish reshaped the idle region) gives at the
    // engine's idle petrol time (3000 us a cylinder, all on petrol) the engine's true gas time
    // within what the compare range allows (60 us of petrol, 1.2 us of gas each) and a little for
    // the microsecond steps; the finish flags point 2 as the idle point and leaves the points
    // above the idle region as they were.
    const Fake_Map& settled = seen[seen.size() - 2];
    const Fake_Map& final_map = seen.back();
    const double off =
        Fake_Engine::Map_Gas_Exact(settled, engine.Need_Us) - Fake_Engine::True_Gas(engine, engine.Need_Us);
    EXPECT_LE(std::abs(off), 1.2 * 60 + 3) << Points(settled);
    EXPECT_EQ(Fake_Engine::Flagged_Idle_Point(final_map), 2) << Points(final_map);
    for (size_t i : {0, 5, 6, 7, 8})
        EXPECT_EQ(final_map[i].Gas, settled[i].Gas) << "point " << i;

    ASSERT_NO_FATAL_FAILURE(Expect_Read_Back());
}

TEST_F(Journey_Calibration, Two_Injector_Adjustments_Measure_The_Engines_Injectors_Alike)
{
    // A car whose map the fitter has already set right: on the engine's true relation.
    ASSERT_NO_FATAL_FAILURE(Start_Linked(Right_For_Auto_Calibration_Engine, Auto_Calibration_Engine()));
    ASSERT_NO_FATAL_FAILURE(Show_Calibration());
    ASSERT_NO_FATAL_FAILURE(Show_Page("F5"));

    // The adjustment on its sub-page, twice from its Start to its end: each run clears the factors
    // to 1.00, forces one cylinder after the other to gas, and writes what it measured.
    ASSERT_TRUE(Adjustment_Tab()) << Screenshot("no-adjustment-tab");
    // Its tab, clicked until the sub-page shows (its prompt says to press Start). The auto-calibration
    // sub-page says so too, so the switch is seen where that one has its script mode box: a click a
    // busy program had not yet taken left it there, and Start then began an auto-calibration. The tab
    // is found again before each click: a page a busy program was still drawing put it elsewhere.
    const QRect mode_box = places->On_Page({{168, 10, 238, 24}}).translated(Client_Origin());
    const QImage auto_calibration = Grab().copy(mode_box);
    std::optional<QPoint> tab;
    ASSERT_TRUE(Wait_For(
        [&] {
            if ((tab = Adjustment_Tab()))
                Click(*tab);
            return Prompt_Shows(Prompt_Info, 3s) && Grab().copy(mode_box) != auto_calibration;
        },
        60s))
        << "the adjustment's sub-page did not show (tab clicked at " << (tab ? tab->x() : -1) << ","
        << (tab ? tab->y() : -1) << ")" << Screenshot("adjustment-page");
    // Worked out from the engine: all on petrol the petrol computer settles at 3000 us a cylinder.
    // With cylinder k alone on gas it settles at p where 3 p + (F (1000 + 1.2 p) - 1000) / 1.2 =
    // 4 x 3000: F = 1.05 gives p = 11958.33 / 4.05 = 2952.67, r = 0.98422, 1 - (1 - r) x 4 =
    // 0.93690, 93 %, Trunc(93 x 1.28 + 0.5) = 119; F = 0.95 gives p = 12041.67 / 3.95 = 3048.52,
    // 106 %, 136; F = 1.00 gives 3000, 100 %, 128. The petrol times wobble by a microsecond from
    // reply to reply, which may take an average a microsecond off: a tenth of a percent.
    const std::array<int, 4> expected = {128, 119, 136, 128};
    std::vector<std::array<int, 4>> measured;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("adjustment run " + std::to_string(run));
        Clear_Events();
        ASSERT_NO_FATAL_FAILURE(Run_To_Its_End(180s));
        EXPECT_TRUE(Prompt_Shows(Prompt_Complete)) << Screenshot("adjustment-end");
        const std::vector<std::string> e = Events();
        ASSERT_EQ(e.size(), 6u);
        EXPECT_EQ(e[0], "F128 128 128 128");
        EXPECT_EQ(std::vector<std::string>(e.begin() + 1, e.begin() + 5),
                  (std::vector<std::string>{"G1", "G2", "G3", "G4"}));
        const auto held = list->Factors();
        EXPECT_EQ(e[5], "F" + std::to_string(held[0]) + " " + std::to_string(held[1]) + " " + std::to_string(held[2]) +
                            " " + std::to_string(held[3]));
        std::array<int, 4> got{};
        for (size_t k = 0; k < 4; ++k) {
            got[k] = held[k];
            EXPECT_NEAR(got[k], expected[k], 1) << "cylinder " << k + 1;
        }
        measured.push_back(got);
        EXPECT_EQ(list->Engine().Forced(), 0) << "a cylinder was left on gas";
    }
    // The second run measures again what the first measured.
    ASSERT_EQ(measured.size(), 2u);
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(measured[1][k], measured[0][k], 1) << "cylinder " << k + 1;

    ASSERT_NO_FATAL_FAILURE(Expect_Read_Back());
}

} // namespace
