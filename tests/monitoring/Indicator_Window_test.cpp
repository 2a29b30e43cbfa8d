// The floating indicator windows offscreen: opening by slot, live and replay texts with the "OSC"
// mark, the minimum size and the one-shot relayout (its handler called directly), the unit line
// kept through layouts, the settings keys saved and loaded, and closing a window taking its keys
// out of the settings file on disk at once.
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "link/Live_Data.h"
#include "program/Program_State.h"
#include "program/Served_Windows.h"
#include "support/Temp_Folder.h"
#include "tools/monitoring/Indicator_Slots.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "windows/monitoring/TForm_ICO.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "tools/monitoring/Live_Pass.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

class Indicator_Window_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        program::Reset_Program_State();
        shell::State& s = shell::state();
        s.Start_Folder = dir.Root();
        s.Settings_File_Name = "Drovan.ini";
        // The replay boxes are the Oscilloscope page's own; none holds a value yet.
        osc = std::make_unique<TabSheet_Oscilloscope>();
        program::Served().Oscilloscope = osc.get();
        indicator_state().Replay_Page = osc.get();
        Boxes({});
        comm::Live_Values& v = comm::live_decoder().Values;
        v.Live_RPM = 2450;
        v.Live_Temp_Vap = 853;
        v.Live_Temp_Inside = 250;
        v.Live_Power = 1387;
    }
    void TearDown() override
    {
        reset_indicator_state();
        osc.reset();
        program::Reset_Program_State();
    }
    static TForm_ICO* Window(int slot) { return indicator_state().Window[size_t(slot)].data(); }
    static std::string Text(QLabel* l) { return l->text().toStdString(); }
    static std::string Line(const std::string& key, const std::string& value)
    {
        return shell::Pad_Key(key) + value + " {}\r\n";
    }

    // The page replays a recorded file while its Start button is disabled.
    void Replaying(bool on) { osc->Button_OSC_StartStop->setEnabled(!on); }
    // Every slot's replay box: the text given for it, else empty.
    void Boxes(const std::map<std::string, std::string>& texts)
    {
        for (int n = 1; n <= Indicator_Slot_Count; ++n)
            if (const char* box = Indicator_Slot_Row(n)->Replay_Box) {
                auto* edit = osc->findChild<QLineEdit*>(QString::fromLatin1(box));
                ASSERT_NE(edit, nullptr) << box;
                const auto it = texts.find(box);
                edit->setText(it == texts.end() ? QString() : QString::fromStdString(it->second));
            }
    }

    Temp_Folder dir;
    std::unique_ptr<TabSheet_Oscilloscope> osc;
};

TEST_F(Indicator_Window_Test, Opening_Makes_One_Tool_Window_With_Its_Texts_Once)
{
    Show_Indicator(4);  // as the General page and the Oscilloscope page call it
    TForm_ICO* w = Window(4);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(w->windowTitle().toStdString(), "Temperature(\u00B0C)");
    EXPECT_EQ(w->Label_ICO_Dig->text().toStdString(), "85.3");
    EXPECT_EQ(w->Label_ICO_Dim->text().toStdString(), "Vaporizer temperature,  \u00B0C");
    EXPECT_TRUE(w->Label_ICO_Dim->isVisibleTo(w));
    EXPECT_EQ(Text(w->Panel_ICO_Dim), " ");
    EXPECT_EQ(Text(w->Panel_ICO_Dig), "");
    EXPECT_FALSE(w->Label_ICO_OSC->isVisibleTo(w));
    EXPECT_EQ(indicator_state().Any_Indicator_Open, 1);
    EXPECT_EQ(indicator_state().Indicator_Fit_Enabled, 1);
    // Maroon digits: red 128.
    EXPECT_EQ(w->Label_ICO_Dig->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // The value panel is the upper 70 % of the frame panel.
    EXPECT_EQ(w->Panel_ICO_Dig->height(), w->Panel_ICO->height() * 70 / 100);
    EXPECT_EQ(w->Panel_ICO_Dim->y(), w->Panel_ICO_Dig->height());
    EXPECT_EQ(w->Label_ICO_Dig->geometry(), w->Panel_ICO_Dig->rect());

    Show_Indicator(4);
    EXPECT_EQ(Window(4), w);
    int windows = 0;
    for (int n = 1; n <= 11; ++n)
        windows += Window(n) ? 1 : 0;
    EXPECT_EQ(windows, 1);
}

TEST_F(Indicator_Window_Test, Replay_Shows_The_Boxes_With_Osc_Only_For_The_Slots_That_Follow_It)
{
    Boxes({{"Edit_OSC_RPM", "1800"}, {"Edit_OSC_TempVap", "70.2"}});
    for (int n : {1, 4, 6, 10})
        Show_Indicator(n);
    struct Case {
        bool replaying;
        int slot;
        const char* text;
        bool osc;
    };
    const std::vector<Case> cases = {
        {false, 1, "2450", false}, {false, 4, "85.3", false}, {false, 6, "25.0", false}, {false, 10, "13.87", false},
        {true, 1, "1800", true},   {true, 4, "70.2", true},   {true, 6, "25.0", false},  {true, 10, "13.87", false},
        // Back to live use: the mark goes at the next reply.
        {false, 1, "2450", false}, {false, 4, "85.3", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.slot) + (c.replaying ? " replay" : " live"));
        Replaying(c.replaying);
        Show_Indicator_Values(comm::live_values());
        EXPECT_EQ(Text(Window(c.slot)->Label_ICO_Dig), c.text);
        EXPECT_EQ(Window(c.slot)->Label_ICO_OSC->isVisibleTo(Window(c.slot)), c.osc);
    }
}

// Paint events each widget of the watched windows received.
struct Paint_Count : QObject {
    std::map<QObject*, int> count;
    void Watch(QWidget* window)
    {
        window->installEventFilter(this);
        for (QWidget* w : window->findChildren<QWidget*>())
            w->installEventFilter(this);
    }
    int Of(QWidget* window)
    {
        int n = count[window];
        for (QWidget* w : window->findChildren<QWidget*>())
            n += count[w];
        return n;
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count[watched];
        return false;
    }
};

// Each reply sets every open window's text: a window whose text stays is not painted, one whose
// text changes paints its digits alone.
TEST_F(Indicator_Window_Test, A_Window_Is_Painted_Only_When_Its_Text_Changes)
{
    for (int n : {1, 4})
        Show_Indicator(n);
    for (int n : {1, 4})
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Window(n)));
    QCoreApplication::processEvents();
    Paint_Count paints;
    for (int n : {1, 4})
        paints.Watch(Window(n));
    comm::Live_Values& v = comm::live_decoder().Values;
    const struct {
        const char* name;
        int32_t rpm;
        int rpm_window, temperature_window;  // paint events
    } cases[] = {
        {"the same values", 2450, 0, 0},
        {"a new engine speed", 2460, 1, 0},
        {"the same again", 2460, 0, 0},
    };
    for (const auto& c : cases) {
        paints.count.clear();
        v.Live_RPM = c.rpm;
        Show_Indicator_Values(comm::live_values());
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.Of(Window(1)), c.rpm_window) << c.name;
        EXPECT_EQ(paints.count[Window(1)->Label_ICO_Dig], c.rpm_window) << c.name;
        EXPECT_EQ(paints.Of(Window(4)), c.temperature_window) << c.name;
    }
}

TEST_F(Indicator_Window_Test, Resize_Keeps_The_Minimum_And_Relays_Out_Once_After_The_Timer)
{
    Show_Indicator(9);
    TForm_ICO* w = Window(9);
    int width = 100, height = 60;
    w->FormCanResize(width, height);
    EXPECT_EQ(width, 150);
    EXPECT_EQ(height, 100);
    w->resize(100, 60);
    EXPECT_EQ(w->size(), QSize(150, 100));

    w->resize(300, 200);
    EXPECT_EQ(indicator_state().Indicator_Size_Width, 300);
    EXPECT_EQ(indicator_state().Indicator_Size_Height, 200);
    EXPECT_TRUE(w->Timer_ICO->isActive());
    EXPECT_EQ(w->Timer_ICO->interval(), 200);
    const int before = w->Label_ICO_Dig->font().pointSize();
    w->Timer_ICOTimer();
    EXPECT_FALSE(w->Timer_ICO->isActive());
    EXPECT_EQ(w->Panel_ICO->size(), QSize(300 - 8, 200 - 8));  // the default margin of 4
    EXPECT_GT(w->Label_ICO_Dig->font().pointSize(), before);  // a larger window, larger digits
    EXPECT_EQ(Text(w->Label_ICO_Dim), "Differential pressure,  bar");

    // The size last accepted again: no relayout.
    width = 300, height = 200;
    w->FormCanResize(width, height);
    EXPECT_FALSE(w->Timer_ICO->isActive());

    // A margin change lays every window out again and keeps its unit line.
    shell::Settings().ICO_Disp_OffSet = 7;  // from the default 4
    Relayout_Indicators();
    EXPECT_EQ(w->Panel_ICO->geometry(), QRect(7, 7, 286, 186));
    EXPECT_EQ(Text(w->Label_ICO_Dim), "Differential pressure,  bar");
    EXPECT_EQ(Text(w->Panel_ICO_Dim), " ");

    // Very large and very small windows keep their fonts within bounds.
    for (QSize size : {QSize(1000, 700), QSize(150, 100), QSize(8000, 8000)}) {
        w->resize(size);
        w->Timer_ICOTimer();
        for (QLabel* l : {w->Label_ICO_Dig, w->Label_ICO_Dim}) {
            EXPECT_GE(l->font().pointSize(), Indicator_Min_Font);
            EXPECT_LE(l->font().pointSize(), Indicator_Max_Font);
        }
    }
}

TEST_F(Indicator_Window_Test, Empty_Value_Skips_Fitting_But_Keeps_The_Unit_Line)
{
    Replaying(true);  // slot 8's replay box holds nothing
    Show_Indicator(8);
    TForm_ICO* w = Window(8);
    EXPECT_EQ(Text(w->Label_ICO_Dig), "");
    EXPECT_EQ(w->Label_ICO_Dig->font().pointSize(), Indicator_Dig_Font);
    EXPECT_EQ(w->Label_ICO_Dim->font().pointSize(), Indicator_Dim_Font);
    EXPECT_EQ(Text(w->Label_ICO_Dim), "Manifold pressure,  bar");
    EXPECT_TRUE(w->Label_ICO_Dim->isVisibleTo(w));
}

TEST_F(Indicator_Window_Test, Open_Windows_Save_Seven_Keys_And_Open_Again_From_Them)
{
    Show_Indicator(3);
    Show_Indicator(4);
    Window(4)->resize(240, 180);
    shell::Param_Open(dir.Path("Drovan.ini"));
    Save_Indicator_Windows();
    const std::vector<std::string> keys = {"Form_ICO_Flag_3",   "Form_ICO_Top_3",      "Form_ICO_Left_3",
                                           "Form_ICO_Width_3",  "Form_ICO_Height_3",   "Form_ICO_Size_Dig_3",
                                           "Form_ICO_Size_Dim_3", "Form_ICO_Flag_4",   "Form_ICO_Top_4",
                                           "Form_ICO_Left_4",   "Form_ICO_Width_4",    "Form_ICO_Height_4",
                                           "Form_ICO_Size_Dig_4", "Form_ICO_Size_Dim_4"};
    EXPECT_EQ(shell::Param_File().Keys(), keys);
    EXPECT_EQ(shell::Param_File().Values()[0], "True");
    // The client area, which comes back as it is asked for: the frame, which the window system
    // may not have put round a window just shown, is not in the stored place.
    const QRect client = Window(4)->geometry();
    EXPECT_EQ(client.size(), QSize(240, 180));
    EXPECT_NE(Window(4)->frameGeometry(), client) << "this platform frames its windows";
    EXPECT_EQ(shell::Param_File().Values()[10], "240");
    EXPECT_EQ(shell::Param_File().Values()[11], "180");
    EXPECT_EQ(shell::Param_File().Values()[8], std::to_string(client.top()));
    EXPECT_EQ(shell::Param_File().Values()[9], std::to_string(client.left()));
    shell::Param_Release();

    reset_indicator_state();
    dir.Write("Drovan.ini", Line("Form_ICO_Flag_3", "TRUE") + Line("Form_ICO_Width_3", "90") +
                                Line("Form_ICO_Height_3", "300") + Line("Form_ICO_Size_Dim_3", "14") +
                                Line("Form_ICO_Flag_5", "yes") + Line("Form_ICO_Flag_6", "1") +
                                Line("Form_ICO_Flag_2", "True") + Line("Form_ICO_Top_2", "-40000") +
                                Line("Form_ICO_Left_2", "40000"));
    ASSERT_TRUE(shell::Param_Load(dir.Path("Drovan.ini")));
    Load_Indicator_Windows();
    shell::Param_Release();
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(indicator_state().Open[size_t(n)], n == 2 || n == 3 ? 1 : 0) << n;
    EXPECT_EQ(indicator_state().Indicator_Fit_Enabled, 1);
    // Width 90 is taken at the minimum; the stored size is the client's.
    EXPECT_EQ(indicator_state().Indicator_Size_Width, 150);
    EXPECT_EQ(indicator_state().Indicator_Size_Height, 300);
    EXPECT_EQ(Window(3)->size(), QSize(150, 300));
    EXPECT_EQ(Window(3)->Label_ICO_Dim->font().pointSize() > 0, true);
    // Far off the screen comes back onto it.
    EXPECT_EQ(Window(2)->y(), 0);
    EXPECT_LT(Window(2)->x(), 1920);
    const QRect area = Window(2)->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Window(2)->frameGeometry())) << "wholly on the screen, not only its grip";
    EXPECT_EQ(Text(Window(3)->Label_ICO_Dim), "ms");
}

// Open windows saved, then opened again from the keys in a fresh set: the same windows at the same
// places and sizes, and a second save writes the same values.
TEST_F(Indicator_Window_Test, Saved_Windows_Open_Again_As_They_Were_And_Save_The_Same_Again)
{
    Show_Indicator(2);
    Show_Indicator(7);
    // Sized as by the user: each resize's relayout fits the fonts that are saved.
    for (const auto& [n, g] : std::map<int, QRect>{{2, {120, 90, 230, 170}}, {7, {420, 260, 180, 140}}}) {
        Window(n)->setGeometry(g);
        Window(n)->Timer_ICOTimer();
    }
    const std::map<int, QRect> placed = {{2, Window(2)->geometry()}, {7, Window(7)->geometry()}};
    auto save = [&] {
        shell::Param_Open(dir.Path("Drovan.ini"));
        Save_Indicator_Windows();
        const std::vector<std::string> values = shell::Param_File().Values();
        EXPECT_TRUE(shell::Param_Save(dir.Path("Drovan.ini")));
        shell::Param_Release();
        return values;
    };
    const std::vector<std::string> first = save();
    ASSERT_EQ(first.size(), 14u);
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        reset_indicator_state();
        ASSERT_TRUE(shell::Param_Load(dir.Path("Drovan.ini")));
        Load_Indicator_Windows();
        shell::Param_Release();
        for (int n = 1; n <= 11; ++n)
            EXPECT_EQ(indicator_state().Open[size_t(n)], placed.count(n)) << n;
        for (const auto& [n, g] : placed)
            EXPECT_EQ(Window(n)->geometry(), g) << n;
        EXPECT_EQ(save(), first);
    }
}

// What is stored is what comes back, whatever frame the window system puts round the window when
// it is saved and when it is restored (none yet, just after it was shown), and stays a fixed point.
TEST_F(Indicator_Window_Test, Stored_Place_Is_A_Fixed_Point_Whatever_The_Frame)
{
    const QRect area(0, 0, 1920, 1050);
    const QMargins none, decorated(1, 24, 1, 1), thick(4, 30, 4, 4);
    const struct {
        const char* name;
        QMargins at_save, at_restore;
    } cases[] = {
        {"no frame", none, none},
        {"framed both times", decorated, decorated},
        {"framed, restored before the frame is known", decorated, none},
        {"restored under another frame", decorated, thick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QRect client(300, 200, 180, 130);
        Indicator_Place stored = Indicator_Place_Of(client, 44, 12);
        for (int cycle = 1; cycle <= 3; ++cycle) {
            Indicator_Stored k;
            k.Open = true;
            k.Top = stored.Top, k.Left = stored.Left, k.Width = stored.Width, k.Height = stored.Height;
            // A new window stands centred somewhere else until its place is restored.
            client = Indicator_Client_From(k, QRect(880, 465, 160, 120), c.at_restore, area);
            EXPECT_EQ(client, QRect(300, 200, 180, 130)) << cycle;
            const Indicator_Place again = Indicator_Place_Of(client, 44, 12);
            EXPECT_EQ(std::vector<int>({again.Top, again.Left, again.Width, again.Height}),
                      std::vector<int>({200, 300, 180, 130})) << cycle;
            stored = again;
        }
    }
    // Kept on the desktop with the whole frame: a place past the bottom right comes back so that the
    // frame ends at the area's edge.
    Indicator_Stored k;
    k.Open = true;
    k.Top = 1000, k.Left = 1850, k.Width = 180, k.Height = 130;
    EXPECT_EQ(Indicator_Client_From(k, QRect(0, 0, 160, 120), decorated, area),
              QRect(1920 - 1 - 180, 1050 - 1 - 130, 180, 130));
}

TEST_F(Indicator_Window_Test, Closing_A_Window_Takes_Its_Keys_Out_Of_The_File_At_Once)
{
    Show_Indicator(3);
    Show_Indicator(4);
    shell::Param_Open(dir.Path("Drovan.ini"));
    shell::Param_Set("Port_Name", "COM1", "");
    Save_Indicator_Windows();
    ASSERT_TRUE(shell::Param_Save(dir.Path("Drovan.ini")));
    shell::Param_Release();

    Window(4)->close();
    EXPECT_FALSE(Window(4)->isVisible());
    EXPECT_EQ(indicator_state().Open[4], 0);
    EXPECT_EQ(indicator_state().Any_Indicator_Open, 1);
    // Keys come back from a load in capitals.
    const std::string text = dir.Read("Drovan.ini");
    EXPECT_EQ(text.find("_4 "), std::string::npos);
    for (const char* kept : {"PORT_NAME", "FORM_ICO_FLAG_3", "FORM_ICO_TOP_3", "FORM_ICO_LEFT_3", "FORM_ICO_WIDTH_3",
                             "FORM_ICO_HEIGHT_3", "FORM_ICO_SIZE_DIG_3", "FORM_ICO_SIZE_DIM_3"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 8);

    // Opening slot 4 again makes a new window.
    Show_Indicator(4);
    EXPECT_EQ(indicator_state().Open[4], 1);

    // A settings file that cannot be written stays as it was, and the window still closes.
    Window(3)->close();
    EXPECT_EQ(indicator_state().Open[3], 0);
    if (dir.Writable(dir.Root())) {
        dir.Write("Drovan.ini", Line("Form_ICO_Flag_4", "True"));
        dir.Chmod(dir.Path("Drovan.ini"), 0444);
        dir.Make_Read_Only(dir.Root());
        if (!dir.Writable(dir.Root())) {
            Window(4)->close();
            EXPECT_EQ(indicator_state().Open[4], 0);
            EXPECT_EQ(indicator_state().Any_Indicator_Open, 0);
            EXPECT_EQ(dir.Read("Drovan.ini"), Line("Form_ICO_Flag_4", "True"));
        }
        dir.Make_Writable(dir.Root());
    }
}

// A settings file edited by hand: window 4's flag twice, and a line without a key holding window
// 5's flag as its value. Closed, window 4 stays closed at the next start; no save opens window 5.
TEST_F(Indicator_Window_Test, A_Window_Listed_Twice_By_Hand_Stays_Closed_After_A_Restart)
{
    dir.Write("Drovan.ini", Line("Form_ICO_Flag_4", "True") + Line("Form_ICO_Flag_3", "True") +
                                "= Form_ICO_Flag_5 True\r\n" + Line("Form_ICO_Flag_4", "True"));
    shell::Load_Settings();
    ASSERT_EQ(indicator_state().Open[4], 1);
    ASSERT_EQ(indicator_state().Open[3], 1);
    EXPECT_EQ(indicator_state().Open[5], 0);

    Window(4)->close();
    EXPECT_EQ(indicator_state().Open[4], 0);

    // The program starts again from the file it left.
    reset_indicator_state();
    shell::Load_Settings();
    for (int n = 1; n <= 11; ++n)
        EXPECT_EQ(indicator_state().Open[size_t(n)], n == 3 ? 1 : 0) << n;
}

TEST_F(Indicator_Window_Test, Settings_Load_And_Save_And_The_Live_Pass_Reach_The_Windows)
{
    // Reopened by the settings' load, minimised with skins on; written back by the settings' save
    // before the font keys.
    dir.Write("Drovan.ini", Line("Skin_On", "True") + Line("Form_ICO_Flag_10", "True") +
                                Line("Form_ICO_Width_10", "400"));
    shell::Load_Settings();
    ASSERT_EQ(indicator_state().Open[10], 1);
    EXPECT_TRUE(Window(10)->isMinimized());
    EXPECT_EQ(indicator_state().Any_Indicator_Open, 1);

    dir.Write("Drovan.ini", "");  // every key then comes in the save's order
    shell::Begin_Settings_Save();
    shell::Save_Settings();
    const std::vector<std::string>& keys = shell::Param_File().Keys();
    const auto before = std::find(keys.begin(), keys.end(), "CLB_Diagram");
    const auto flag = std::find(keys.begin(), keys.end(), "Form_ICO_Flag_10");
    const auto font = std::find(keys.begin(), keys.end(), "Tools_Bar");
    ASSERT_NE(flag, keys.end());
    ASSERT_NE(font, keys.end());
    EXPECT_LT(before, flag);
    EXPECT_LT(flag, font);
    EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k.rfind("Form_ICO_", 0) == 0; }), 7);
    shell::End_Settings_Save();

    // The live pass's displays step writes the new value.
    comm::live_decoder().Values.Live_Power = 1199;
    monitoring::Live_Pass_Step(comm::Live_Step::Displays, comm::live_values());
    EXPECT_EQ(Text(Window(10)->Label_ICO_Dig), "11.99");
}

} // namespace
