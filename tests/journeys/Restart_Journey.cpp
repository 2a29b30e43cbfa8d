// What a restart keeps. The fitter sets the program up the way he works: the window out of full
// screen, two indicator windows placed and sized beside it, the averaging off, the colours and the
// skins off, his language, the Calibration page; he ends the program (closing its window, or the
// system ends it with SIGTERM) and starts it again: everything is as he left it, and stays so.
#include "Journey_Rig.h"

#include <algorithm>
#include <csignal>

using namespace journey;
using namespace test_support;

namespace {

// Points of the main window's client area in its normal state (785 x 517), read from the window.
struct Point {
    int X, Y;
};
// General page: the engine speed's and the voltage's values (each opens its indicator window), the
// averaging check box.
constexpr Point RPM_Value{122, 132};
constexpr Point Voltage_Value{64, 210};
constexpr Point Averaging_Box{236, 239};
// Settings page (skins on): the language box's text, the colours' and the skins' check boxes.
constexpr Point Language_Text{60, 68};
constexpr Point Colors_Box{28, 322};
constexpr Point Skins_Box{186, 226};
// The page tabs across the top: the chosen one stands out.
constexpr int Tabs_Height = 30;

// What the fitter sees of his set-up.
struct Look {
    Window_Geometry Main;
    std::vector<Window_Geometry> Indicators;  // by the order of their windows' ids
    QImage Tabs;
};

enum class End { Close, Term };

class Journey_Restart : public Journey {
protected:
    std::vector<Window_Geometry> Indicators(Program_Run& program)
    {
        std::vector<Window_Geometry> out;
        auto others = program.Other_Windows();
        std::sort(others.begin(), others.end());
        for (const auto& [w, title] : others)
            if (const auto g = Display().Geometry(w))
                out.push_back(*g);
        return out;
    }

    void Keeps_It_All(End end)
    {
        Fake_Of_Generation& stand_in = Start_Stand_In(Block_Identity());
        ASSERT_TRUE(stand_in.fake);
        const std::string port = stand_in.fake->Port_Path();
        Folder().Write_Settings({"Port_Name " + port, "Search_Port False"});
        // His language, installed beside the program: page tabs in it.
        Folder().Write("Language/Deutsch.lng",
                       "Drovan\r\nTabSheet_General Allgemein\r\nTabSheet_Calibration Kalibrierung\r\n");

        Program_Run& first = Start_Program();
        const unsigned long main = first.Wait_For_Main_Window();
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake); })) << "no link";

        // Out of full screen: the program's own key for it.
        ASSERT_TRUE(Display().Key(main, "f"));
        ASSERT_TRUE(Wait_For([&] {
            const auto g = Display().Geometry(main);
            return g && g->Width == 785;
        })) << "the window stayed full screen";
        // Redrawn at its designed size, then dragged to where he wants it.
        ASSERT_TRUE(Display().Wait_Still(main, 0, 0, 400, 280));
        ASSERT_TRUE(Display().Move_Window(main, 120, 90));
        ASSERT_TRUE(Display().Wait_Still(main, 0, 0, 400, 280));

        // Two indicator windows, each placed and sized beside the main window.
        ASSERT_TRUE(Display().Click(main, RPM_Value.X, RPM_Value.Y));
        ASSERT_TRUE(Wait_For([&] { return first.Other_Windows().size() == 1; })) << "no indicator window";
        const unsigned long rpm = first.Other_Windows()[0].first;
        ASSERT_TRUE(Display().Click(main, Voltage_Value.X, Voltage_Value.Y));
        ASSERT_TRUE(Wait_For([&] { return first.Other_Windows().size() == 2; })) << "no second indicator window";
        const unsigned long voltage = first.Other_Windows()[0].first == rpm ? first.Other_Windows()[1].first
                                                                               : first.Other_Windows()[0].first;
        ASSERT_TRUE(Display().Move_Window(rpm, 1070, 60));
        ASSERT_TRUE(Display().Size_Window(rpm, 240, 150));
        ASSERT_TRUE(Display().Move_Window(voltage, 1090, 400));
        ASSERT_TRUE(Display().Size_Window(voltage, 200, 130));

        // Averaging off.
        ASSERT_TRUE(Display().Click(main, Averaging_Box.X, Averaging_Box.Y));

        // On the Settings page: his language typed into the language box, colours off, skins off.
        ASSERT_TRUE(Display().Key(main, "F7"));
        const QImage english_tabs = Display().Grab_Part(main, 0, 0, 785, Tabs_Height);
        ASSERT_TRUE(Display().Double_Click(main, Language_Text.X, Language_Text.Y));
        ASSERT_TRUE(Display().Type(main, "Deutsch"));
        ASSERT_TRUE(Display().Key(main, "Return"));
        ASSERT_TRUE(Wait_For([&] { return Display().Grab_Part(main, 0, 0, 785, Tabs_Height) != english_tabs; }))
            << "the page tabs kept their English captions: " << Screenshot("language");
        ASSERT_TRUE(Display().Click(main, Colors_Box.X, Colors_Box.Y));
        // A skin switch minimises the program's windows and shows them again where they were.
        const auto main_at = Display().Geometry(main);
        const auto indicators_at = Indicators(first);
        ASSERT_TRUE(Display().Click(main, Skins_Box.X, Skins_Box.Y));
        ASSERT_TRUE(Wait_For([&] { return !Display().Is_Visible(main); }, Long_Wait, 20ms)) << "no skin switch";
        ASSERT_TRUE(Wait_For([&] {
            const auto g = Display().Geometry(main);
            const auto i = Indicators(first);
            return Display().Is_Visible(main) && g && g->X == main_at->X && g->Y == main_at->Y && i.size() == 2 &&
                   i[0].X == indicators_at[0].X && i[1].X == indicators_at[1].X;
        })) << "the windows did not come back after the skin switch";

        // He works on the Calibration page. The windows are still repainting after the skin switch
        // on a busy machine: the tabs are compared once they hold still for half a second, before the
        // key and after it (the key taken and the page drawn whole).
        const auto settled_tabs = [&](const QImage* unlike) {
            QImage last, now;
            const bool ok = Wait_For(
                [&] {
                    now = Display().Grab_Part(main, 0, 0, 785, Tabs_Height);
                    const bool held = !last.isNull() && now == last && (!unlike || now != *unlike);
                    last = now;
                    return held;
                },
                Long_Wait, 500ms);
            return ok ? now : QImage();
        };
        const QImage settings_tabs = settled_tabs(nullptr);
        ASSERT_FALSE(settings_tabs.isNull()) << "the Settings page never held still: " << Screenshot("settings");
        ASSERT_TRUE(Display().Key(main, "F3"));
        Look before;
        before.Main = *Display().Geometry(main);
        before.Indicators = Indicators(first);
        ASSERT_EQ(before.Indicators.size(), 2u);
        before.Tabs = settled_tabs(&settings_tabs);
        ASSERT_FALSE(before.Tabs.isNull()) << "the Calibration page did not come up: " << Screenshot("calibration");
        Note("Before the end: " + Screenshot("before"));

        if (end == End::Close)
            ASSERT_TRUE(first.Close());
        else
            ASSERT_TRUE(first.Signal(SIGTERM));
        EXPECT_EQ(first.Exit_Code(), 0);
        Note("The settings file after the first run:\n" + Folder().Settings());

        const std::vector<std::pair<const char*, std::string>> kept = {
            {"Port_Name", port},      {"Search_Port", "False"}, {"Full_Screen", "False"},
            {"Page_Number", "2"},     {"GEN_Averaging", "False"}, {"Colors_ON", "False"},
            {"Skin_On", "False"},     {"Language", "Deutsch"},  {"Form_ICO_Flag_1", "True"},
            {"Form_ICO_Flag_10", "True"},
        };
        for (const auto& [key, value] : kept)
            EXPECT_EQ(Folder().Setting(key), value) << key;

        // The next start: all as he left it.
        Program_Run& second = Start_Program();
        const unsigned long main2 = second.Wait_For_Main_Window();
        ASSERT_NE(main2, 0u);
        const size_t at_start = stand_in.fake->Exchange_Count();
        ASSERT_TRUE(Wait_For([&] { return Live_Answered(*stand_in.fake, at_start); })) << "no link on the port";
        ASSERT_TRUE(Wait_For([&] { return Indicators(second).size() == 2; })) << "the indicator windows did not open";
        const auto g = Display().Geometry(main2);
        ASSERT_TRUE(g);
        EXPECT_EQ(g->X, before.Main.X);
        EXPECT_EQ(g->Y, before.Main.Y);
        EXPECT_EQ(g->Width, before.Main.Width);
        EXPECT_EQ(g->Height, before.Main.Height);
        const auto indicators = Indicators(second);
        for (size_t i = 0; i < indicators.size() && i < before.Indicators.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(indicators[i].X, before.Indicators[i].X);
            EXPECT_EQ(indicators[i].Y, before.Indicators[i].Y);
            EXPECT_EQ(indicators[i].Width, before.Indicators[i].Width);
            EXPECT_EQ(indicators[i].Height, before.Indicators[i].Height);
        }
        // The same page, drawn in the same colours and skin.
        EXPECT_TRUE(Wait_For([&] { return Display().Grab_Part(main2, 0, 0, 785, Tabs_Height) == before.Tabs; }))
            << "the page tabs look otherwise: " << Screenshot("after");

        // And it stays so through this run's end.
        ASSERT_TRUE(second.Close());
        EXPECT_EQ(second.Exit_Code(), 0);
        for (const auto& [key, value] : kept)
            EXPECT_EQ(Folder().Setting(key), value) << key << " after the second run";
    }
};

TEST_F(Journey_Restart, Keeps_The_Fitters_Set_Up_When_He_Closes_The_Window)
{
    Keeps_It_All(End::Close);
}

TEST_F(Journey_Restart, Keeps_The_Fitters_Set_Up_When_The_System_Ends_The_Program)
{
    Keeps_It_All(End::Term);
}

} // namespace
