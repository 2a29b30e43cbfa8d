// The gas-level group: the sensor type, the "SOFTWARE" reference panel, the LEDs against the
// thresholds and their paint cache, the marker of the reading, and the pressure sensor's name.
// Control states and the model, without a window; the pictures are read pixel by pixel.
#include "Cfg_Test_Fixture.h"

#include "program/Served_Windows.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/Tools_Events.h"
#include "model/Configuration_Services.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"

#include "program/Wiring.h"
#include "windows/configuration/TabSheet_Configuration.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QSlider>
#include <QGuiApplication>
#include <QPalette>
#include <QLocale>

#include <array>
#include <map>
#include <memory>
#include <string>

using namespace configuration;

namespace {

constexpr uint32_t Green = 0x00FF00;   // slot 100, colours on
constexpr uint32_t Yellow = 0x00FFFF;  // slot 101
constexpr uint32_t Red = 0x0000FF;     // slot 102
constexpr uint32_t Dark = 0xC0C0C0;    // slot 103
// A colour no slot has: an LED still showing it was not painted.
constexpr uint32_t Untouched = 0x123456;

class Cfg_Level : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Saved_Locale = QLocale();
        Create_MAP_Sensor_Boxes();
        shell::Settings().Colors_ON = 1;
        // A case that sets up again listens once.
        QObject::disconnect(&tools::tools_events(), nullptr, &Context, nullptr);
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Level_Picture_Drawn, &Context,
                         [this](const std::string& image, const QImage& picture) {
            ++Paints[image];
            Pictures[image] = picture;
        });
    }
    void TearDown() override
    {
        QLocale::setDefault(Saved_Locale);
        Cfg_Test::TearDown();
    }
    // The level type chosen in the box, as the type handler does it.
    void Choose(const std::string& box)
    {
        Ctl("ComboBox_CFG_Level_Type").Text = box;
        ComboBox_CFG_Level_TypeChange();
    }
    int Total_Paints() const
    {
        int n = 0;
        for (const auto& [image, count] : Paints)
            n += count;
        return n;
    }
    std::map<std::string, int> Paints;
    std::map<std::string, QImage> Pictures;
    QObject Context;  // the pictures' connection ends with the test
    QLocale Saved_Locale;
};

QColor Pixel(const QImage& image, int x, int y) { return image.pixelColor(x, y); }

// The LEDs for a box, the inversion box, a level and a work state. Outside the gas state nothing
// is painted; the yellow LED is never touched by the level.
TEST_F(Cfg_Level, Leds_Follow_The_Level_Plain_And_Inverted)
{
    using L = std::array<uint32_t, 7>;  // red, green 1..5, yellow
    const uint32_t U = Untouched, G = Green, D = Dark, R = Red;
    struct Case {
        const char* box;
        bool inverted;
        int32_t level;
        uint8_t work_state;
        L leds;
    } cases[] = {
        // "AEB 1050": inverted, thresholds 806, 512, 306, 213, 47.
        {"AEB 1050", true, 400, comm::Work_Gas, {D, G, G, D, D, D, U}},
        {"AEB 1050", true, 900, comm::Work_Gas, {R, D, D, D, D, D, U}},
        {"AEB 1050", true, 40, comm::Work_Gas, {D, G, G, G, G, G, U}},
        // On a threshold: not below it, not above it.
        {"AEB 1050", true, 806, comm::Work_Gas, {D, D, D, D, D, D, U}},
        {"AEB 1050", true, 47, comm::Work_Gas, {D, G, G, G, G, D, U}},
        // "0 - 90 Om": plain, thresholds 55, 104, 147, 184, 248.
        {"0 - 90 Om", false, 150, comm::Work_Gas, {D, G, G, G, D, D, U}},
        {"0 - 90 Om", false, 50, comm::Work_Gas, {R, D, D, D, D, D, U}},
        {"0 - 90 Om", false, 55, comm::Work_Gas, {D, G, D, D, D, D, U}},
        {"0 - 90 Om", false, 1023, comm::Work_Gas, {D, G, G, G, G, G, U}},
        // The inversion box decides, not the box's own flag.
        {"0 - 90 Om", true, 150, comm::Work_Gas, {D, D, D, D, G, G, U}},
        // Petrol and automatic: nothing changes.
        {"AEB 1050", true, 900, comm::Work_Petrol, {U, U, U, U, U, U, U}},
        {"0 - 90 Om", false, 150, comm::Work_Automat, {U, U, U, U, U, U, U}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " level " + std::to_string(c.level) + " state " + std::to_string(c.work_state));
        Choose(c.box);
        Ctl("CheckBox_CFG_Level_Invert").Checked = c.inverted;
        comm::live_decoder().Values.Live_Level_Code = c.level;
        comm::state().Work_State = c.work_state;
        level_state().Level_LED_Colors.fill(Untouched);
        Paints.clear();
        Show_Level_LEDs();
        EXPECT_EQ(level_state().Level_LED_Colors, c.leds);
        const bool gas = c.work_state == comm::Work_Gas;
        EXPECT_EQ(Total_Paints(), gas ? 6 : 0);
        EXPECT_EQ(Paints.count("Image_CFG_Yellow"), 0u);
    }
}

// An LED painted twice in one colour is drawn once; a new colour draws; the cache reset to 0
// (as the work-state display does) makes the next paint happen even in the same colour.
TEST_F(Cfg_Level, Paint_Cache_Skips_The_Same_Colour)
{
    const std::string led = "Image_CFG_Green2";
    struct Step {
        const char* what;
        uint32_t color;
        bool reset_first;
        int paints_after;
    } steps[] = {
        {"first paint", Green, false, 1},
        {"same colour", Green, false, 1},
        {"another colour", Dark, false, 2},
        {"back", Green, false, 3},
        {"same colour after the reset", Green, true, 4},
        {"and again", Green, false, 4},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.reset_first)
            level_state().Level_LED_Colors.fill(0);
        Paint_Level_LED(led, s.color, 2);
        EXPECT_EQ(Paints[led], s.paints_after);
        EXPECT_EQ(level_state().Level_LED_Colors[2], s.color);
    }
    // The live level unchanged between frames repaints nothing.
    Choose("AEB 1050");
    comm::state().Work_State = comm::Work_Gas;
    comm::live_decoder().Values.Live_Level_Code = 400;
    Show_Level_LEDs();
    const int after_first = Total_Paints();
    Show_Level_LEDs();
    EXPECT_EQ(Total_Paints(), after_first);
}

// All seven LEDs at once, each in its own lit colour or dark, in the slot colours.
TEST_F(Cfg_Level, Set_Level_Leds_Paints_All_Seven)
{
    using L = std::array<uint32_t, 7>;
    Set_Level_LEDs(true, false, true, false, true, false, true);
    EXPECT_EQ(level_state().Level_LED_Colors, (L{Red, Dark, Green, Dark, Green, Dark, Yellow}));
    EXPECT_EQ(Total_Paints(), 7);
    Set_Level_LEDs(false, true, true, true, true, true, false);
    EXPECT_EQ(level_state().Level_LED_Colors, (L{Dark, Green, Green, Green, Green, Green, Dark}));
    // Green 2 and 4 kept their colour.
    EXPECT_EQ(Total_Paints(), 7 + 5);
    // With colours off the quiet greys: a lit green is 808080h, a dark LED white.
    shell::Settings().Colors_ON = 0;
    level_state().Level_LED_Colors.fill(0);
    Set_Level_LEDs(false, true, false, false, false, false, false);
    EXPECT_EQ(level_state().Level_LED_Colors[1], 0x808080u);
    EXPECT_EQ(level_state().Level_LED_Colors[0], 0xFFFFFFu);
}

// An LED is a solid circle in its colour on the button face; the corners stay button face.
TEST_F(Cfg_Level, Led_Picture_Is_A_Solid_Circle)
{
    level_state().Level_LED_Size = 16;
    Paint_Level_LED("Image_CFG_Red", Red, 0);
    const QImage& p = Pictures["Image_CFG_Red"];
    ASSERT_EQ(p.size(), QSize(16, 16));
    for (auto [x, y] : {std::pair{8, 8}, {5, 8}, {8, 11}, {11, 8}})
        EXPECT_EQ(Pixel(p, x, y), QColor(255, 0, 0)) << x << "," << y;
    const QColor face = QGuiApplication::palette().color(QPalette::Window);
    EXPECT_EQ(Pixel(p, 0, 0), face);
    EXPECT_EQ(Pixel(p, 15, 15), face);
    // Dark over lit: the whole circle changes.
    Paint_Level_LED("Image_CFG_Red", Dark, 0);
    EXPECT_EQ(Pixel(Pictures["Image_CFG_Red"], 8, 8), QColor(0xC0, 0xC0, 0xC0));
}

// The marker's height: height x level / maximum from the top, whole pixels; no scale, no marker.
TEST_F(Cfg_Level, Marker_Height_And_No_Scale)
{
    struct Case {
        int height;
        int32_t level;
        int32_t maximum;
        int y;
    } cases[] = {
        {100, 400, 1023, 39},    // 40000 / 1023 = 39.1
        {100, 0, 1023, 0},
        {100, 1023, 1023, 100},
        {100, 240, 1288, 18},    // 24000 / 1288 = 18.6
        {100, 2000, 1023, 195},  // above the scale: below the picture, no fault
        {100, 500, 0, -1},       // the software reference not measured yet
        {100, 500, -5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " of " + std::to_string(c.maximum));
        EXPECT_EQ(Level_Marker_Y(c.height, c.level, c.maximum), c.y);
    }
}

// The marker's picture: a green line across at the level and an arrow head at the left.
TEST_F(Cfg_Level, Marker_Picture)
{
    level_state().Level_Marker_Size = QSize(24, 100);
    comm::live_decoder().Values.Live_Level_Code = 400;
    Draw_Level_Marker(1023);
    ASSERT_EQ(Paints["Image_CFG_Level_Sensor_Current"], 1);
    const QImage& p = Pictures["Image_CFG_Level_Sensor_Current"];
    ASSERT_EQ(p.size(), QSize(24, 100));
    const QColor green(0, 255, 0);
    const QColor face = QGuiApplication::palette().color(QPalette::Window);
    EXPECT_EQ(Pixel(p, 20, 39), green);   // the line, y = 39
    EXPECT_EQ(Pixel(p, 6, 37), green);    // the head's upper stroke, (0,39) to (9,36)
    EXPECT_EQ(Pixel(p, 6, 41), green);    // and its lower one, (0,39) to (9,42)
    EXPECT_EQ(Pixel(p, 20, 34), face);
    EXPECT_EQ(Pixel(p, 20, 60), face);
    EXPECT_EQ(Pixel(p, 20, 5), face);

    // A maximum of 0 or a level beyond the scale: a plain picture, no fault.
    for (auto [level, maximum] : {std::pair{400, 0}, {5000, 1023}}) {
        comm::live_decoder().Values.Live_Level_Code = level;
        Draw_Level_Marker(maximum);
        const QImage& q = Pictures["Image_CFG_Level_Sensor_Current"];
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x)
                ASSERT_NE(Pixel(q, x, y), green) << level << "/" << maximum << " at " << x << "," << y;
    }
}

// The pressure sensor's name: 30 either side of 1315 and 1735, ends included, else "ANOTHER".
TEST_F(Cfg_Level, Map_Sensor_By_One_Bar_Signal)
{
    struct Case {
        int32_t pressure;
        const char* name;
    } cases[] = {
        {1284, "ANOTHER"},    {1285, "MAP 4 Bar"},  {1315, "MAP 4 Bar"},  {1345, "MAP 4 Bar"},
        {1346, "ANOTHER"},    {1704, "ANOTHER"},    {1705, "DO NOT USE"}, {1735, "DO NOT USE"},
        {1765, "DO NOT USE"}, {1766, "ANOTHER"},    {0, "ANOTHER"},       {2000, "ANOTHER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pressure);
        Ctl("ComboBox_CFG_Map_Type").Text = "?";
        Cfg().Pressure_1_Bar = c.pressure;
        Show_MAP_Sensor();
        EXPECT_EQ(Ctl("ComboBox_CFG_Map_Type").Text, c.name);
    }
}

// Choosing a type copies the first box of exactly that name; "SOFTWARE" starts its reference
// from 0; a text that names no box leaves the configuration alone.
TEST_F(Cfg_Level, Apply_Level_Type_Copies_The_Named_Box)
{
    Ctl("ComboBox_CFG_Level_Type").Text = "AEB 1050";
    Apply_Level_Type();
    EXPECT_EQ((std::array{Cfg().Level1, Cfg().Level2, Cfg().Level3, Cfg().Level4, Cfg().Level5}),
              (std::array<int32_t, 5>{806, 512, 306, 213, 47}));
    EXPECT_EQ(Cfg().Level_Invert, 1);
    EXPECT_EQ(Cfg().Level_90, 0);
    EXPECT_TRUE(Ctl("CheckBox_CFG_Level_Invert").Checked);

    Cfg().Level_Etalon = 1288;
    Ctl("Edit_CFG_Level_Etalon").Text = "24";
    Set_Position("UpDown_CFG_Level_Etalon", 240);
    Ctl("ComboBox_CFG_Level_Type").Text = "SOFTWARE";
    Apply_Level_Type();
    EXPECT_EQ(Cfg().Level_Etalon, 0);
    EXPECT_EQ(Ctl("Edit_CFG_Level_Etalon").Text, "0");
    EXPECT_EQ(Ctl("UpDown_CFG_Level_Etalon").Position, 0);

    Ctl("ComboBox_CFG_Level_Type").Text = "0 - 90 Om";
    Apply_Level_Type();
    Cfg().Level_Etalon = 1288;
    const Configuration_Class before = Cfg();
    for (const char* text : {"0 - 90 om", "0 - 90 Om ", "", "NO SUCH"}) {
        SCOPED_TRACE(text);
        Ctl("ComboBox_CFG_Level_Type").Text = text;
        Apply_Level_Type();
        EXPECT_EQ(Cfg().Level1, before.Level1);
        EXPECT_EQ(Cfg().Level5, before.Level5);
        EXPECT_EQ(Cfg().Level_Invert, before.Level_Invert);
        EXPECT_EQ(Cfg().Level_90, before.Level_90);
        EXPECT_EQ(Cfg().Level_Etalon, 1288);
    }
}

// The reference's up-down position is trunc(reference x 0.1864135); its text is position / 10.
TEST_F(Cfg_Level, Software_Reference_Position_And_Text)
{
    struct Case {
        uint16_t etalon;
        int32_t position;
        const char* text;
    } cases[] = {
        {1288, 240, "24"},   // 240.10
        {188, 35, "3.5"},    // 35.05
        {187, 34, "3.4"},    // 34.86
        {0, 0, "0"},
        {1300, 242, "24.2"}, // 242.34
    };
    Choose("SOFTWARE");
    comm::live_decoder().Values.Level_Mode[0] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.etalon);
        Cfg().Level_Etalon = c.etalon;
        Show_Level_Sensor();
        EXPECT_EQ(Ctl("UpDown_CFG_Level_Etalon").Position, c.position);
        EXPECT_EQ(Ctl("Edit_CFG_Level_Etalon").Text, c.text);
        // Outside work mode the shares stay empty and the zero label hidden.
        EXPECT_EQ(Ctl("Edit_CFG_Level1").Text, "");
        EXPECT_FALSE(Ctl("Label_CFG_Level_0").Visible);
    }
}

// In work mode the five edits show a sixth of the reference per step, three significant digits
// written with two decimals and the system's separator; the scale shows the middle and the whole.
TEST_F(Cfg_Level, Software_Work_Mode_Shares)
{
    struct Case {
        const char* what;
        QLocale locale;
        uint16_t etalon;
        std::array<const char*, 5> edits;  // Edit_CFG_Level1 .. 5: p/12, p/15, p/20, p/30, p/60
        const char* middle;
        const char* whole;
    } cases[] = {
        {"comma, 240", QLocale(QLocale::German, QLocale::Germany), 1288,
         {"20,00", "16,00", "12,00", "8,00", "4,00"}, "12,00", "24"},
        {"point, 240", QLocale::c(), 1288, {"20.00", "16.00", "12.00", "8.00", "4.00"}, "12.00", "24"},
        // 242: 20.17, 16.13, 12.1, 8.067, 4.033 at three significant digits.
        {"point, 242", QLocale::c(), 1300, {"20.20", "16.10", "12.10", "8.07", "4.03"}, "12.10", "24.2"},
    };
    Choose("SOFTWARE");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QLocale::setDefault(c.locale);
        Cfg().Level_Etalon = c.etalon;
        comm::live_decoder().Values.Level_Mode[0] = 8;
        Show_Level_Sensor();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Ctl("Edit_CFG_Level" + std::to_string(i + 1)).Text, c.edits[static_cast<size_t>(i)]) << i + 1;
        EXPECT_EQ(Ctl("Label_CFG_Level_5").Text, c.middle);
        EXPECT_EQ(Ctl("Label_CFG_Level_10").Text, c.whole);
        EXPECT_TRUE(Ctl("Label_CFG_Level_0").Visible);
        EXPECT_TRUE(Ctl("Panel_CFG_Gas_Level_Soft").Visible);
        EXPECT_FALSE(Ctl("Panel_CFG_Gas_Level_Switch").Visible);
        EXPECT_FALSE(Ctl("Label_CFG_Level_Sensor_Current").Visible);
        EXPECT_FALSE(Ctl("Edit_CFG_Level0").Visible);
        for (int i = 1; i <= 5; ++i)
            EXPECT_FALSE(Ctl("TrackBar_CFG_Level" + std::to_string(i)).Enabled) << i;
    }
}

// Leaving "SOFTWARE" gives the threshold editors back with their volt scale.
TEST_F(Cfg_Level, Leaving_Software_Restores_The_Scale)
{
    Choose("SOFTWARE");
    comm::live_decoder().Values.Level_Mode[0] = 8;
    Cfg().Level_Etalon = 1288;
    Show_Level_Sensor();
    ASSERT_EQ(Ctl("Label_CFG_Level_5").Text, "12.00");
    Choose("AEB 1050");
    EXPECT_EQ(Ctl("Label_CFG_Level_5").Text, "2.5");
    EXPECT_EQ(Ctl("Label_CFG_Level_10").Text, "5.0");
    EXPECT_FALSE(Ctl("Panel_CFG_Gas_Level_Soft").Visible);
    EXPECT_TRUE(Ctl("Panel_CFG_Gas_Level_Switch").Visible);
    EXPECT_TRUE(Ctl("Label_CFG_Level_0").Visible);
    EXPECT_TRUE(Ctl("Edit_CFG_Level0").Visible);
    EXPECT_TRUE(Ctl("Label_CFG_Level_Sensor_Current").Visible);
    for (int i = 1; i <= 5; ++i)
        EXPECT_TRUE(Ctl("TrackBar_CFG_Level" + std::to_string(i)).Enabled) << i;
    // The thresholds of the box, and 806 shown as 806 x 5 / 1023 volts.
    EXPECT_EQ(Ctl("TrackBar_CFG_Level1").Position, 806);
    EXPECT_EQ(Ctl("Edit_CFG_Level1").Text, "3.94");
}

// A threshold bar moved and the inversion box clicked both show the LEDs against the new setting.
TEST_F(Cfg_Level, Level_Handlers_Run_The_Leds)
{
    Choose("AEB 1050");
    comm::state().Work_State = comm::Work_Gas;
    comm::live_decoder().Values.Live_Level_Code = 400;
    Show_Level_LEDs();
    ASSERT_EQ(level_state().Level_LED_Colors[3], Dark);  // 400 is not below 306

    Set_Position("TrackBar_CFG_Level3", 450);
    TrackBar_CFG_LevelChange(3);
    EXPECT_EQ(Cfg().Level3, 450);
    EXPECT_EQ(level_state().Level_LED_Colors[3], Green);

    // Not inverted any more: green i lit at or above its threshold (806, 512, 450, 213, 47).
    Click_Control("CheckBox_CFG_Level_Invert");
    ASSERT_FALSE(Ctl("CheckBox_CFG_Level_Invert").Checked);
    EXPECT_EQ(level_state().Level_LED_Colors,
              (std::array<uint32_t, 7>{Dark, Dark, Dark, Dark, Green, Green, 0}));
}

// On the page: moving a threshold slider shows the LEDs against it, and the LED's picture reaches
// its image on the page through the program's own binding.
TEST_F(Cfg_Level, Slider_On_The_Page_Shows_The_Leds)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    // The program's binding of the pictures in place of the probe.
    program::Wire_Program();
    Choose("AEB 1050");
    comm::state().Work_State = comm::Work_Gas;
    comm::live_decoder().Values.Live_Level_Code = 400;
    page->Sync_Controls();

    auto* slider = page->findChild<QSlider*>("TrackBar_CFG_Level3");
    ASSERT_NE(slider, nullptr);
    slider->setValue(450);
    EXPECT_EQ(Cfg().Level3, 450);
    EXPECT_EQ(level_state().Level_LED_Colors[3], Green);
    auto* led = page->findChild<QLabel*>("Image_CFG_Green3");
    ASSERT_NE(led, nullptr);
    const QImage shown = led->pixmap().toImage();
    ASSERT_FALSE(shown.isNull());
    const int c = level_state().Level_LED_Size / 2;
    EXPECT_EQ(shown.pixelColor(c, c), QColor(0, 255, 0));
}

// Start-up on the page: the marker and the LEDs take their sizes from their places on the page,
// the marker shows the reading on the 10-bit scale and all seven LEDs are lit.
TEST_F(Cfg_Level, Start_Up_Draws_Marker_And_Lights_All_Leds)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    program::Wire_Program();
    QWidget* marker = page->Control("Image_CFG_Level_Sensor_Current");
    ASSERT_NE(marker, nullptr);
    marker->resize(30, 80);
    for (const char* led : Level_LED_Images)
        page->Control(led)->resize(12, 12);
    comm::live_decoder().Values.Live_Level_Code = 400;
    Init_Configuration();

    EXPECT_EQ(level_state().Level_Marker_Size, QSize(30, 80));
    EXPECT_EQ(level_state().Level_LED_Size, 12);
    const QImage m = static_cast<QLabel*>(marker)->pixmap().toImage();
    ASSERT_EQ(m.size(), QSize(30, 80));
    EXPECT_EQ(m.pixelColor(25, 31), QColor(0, 255, 0));  // 80 x 400 / 1023 = 31.3
    EXPECT_NE(m.pixelColor(25, 50), QColor(0, 255, 0));
    const std::pair<const char*, QColor> lit[] = {
        {"Image_CFG_Red", QColor(255, 0, 0)},      {"Image_CFG_Green1", QColor(0, 255, 0)},
        {"Image_CFG_Green5", QColor(0, 255, 0)},   {"Image_CFG_Yellow", QColor(255, 255, 0)}};
    for (const auto& [name, colour] : lit) {
        const QImage led = static_cast<QLabel*>(page->Control(name))->pixmap().toImage();
        ASSERT_EQ(led.size(), QSize(12, 12)) << name;
        EXPECT_EQ(led.pixelColor(6, 6), colour) << name;
    }
}

// On the page the "SOFTWARE" reference panel lies at the threshold panel's top left and takes its
// place; the set and clear buttons go with their panel, the sliders stay in view.
TEST_F(Cfg_Level, Software_Panel_Replaces_The_Threshold_Panel)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    QWidget* soft = page->Control("Panel_CFG_Gas_Level_Soft");
    QWidget* thresholds = page->Control("Panel_CFG_Gas_Level_Switch");
    ASSERT_NE(soft, nullptr);
    ASSERT_NE(thresholds, nullptr);
    EXPECT_EQ(soft->pos(), thresholds->pos());
    for (const char* b : {"Button_CFG_LevelSensor_Set", "Button_CFG_LevelSensor_Clr"})
        EXPECT_EQ(page->Control(b)->parentWidget(), thresholds) << b;
    QWidget* slider = page->Control("TrackBar_CFG_Level1");

    Choose("SOFTWARE");
    page->Sync_Controls();
    EXPECT_FALSE(soft->isHidden());
    EXPECT_TRUE(thresholds->isHidden());
    EXPECT_FALSE(slider->isHidden());
    EXPECT_FALSE(slider->isEnabled());
    Choose("AEB 1050");
    page->Sync_Controls();
    EXPECT_TRUE(soft->isHidden());
    EXPECT_FALSE(thresholds->isHidden());
}

// The marker's scale and the current reading on the real page: empty while the "SOFTWARE" panel
// waits, the reference's middle and whole in work mode (1288 -> position 240: 240/20 = 12,
// 240/10 = 24), the volts again once the sensor is left.
TEST_F(Cfg_Level, Scale_Labels_On_The_Page)
{
    QLocale::setDefault(QLocale::c());
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    auto label = [&](const char* name) { return page->findChild<QLabel*>(name); };
    for (const char* n : {"Label_CFG_Level_0", "Label_CFG_Level_5", "Label_CFG_Level_10", "Label_CFG_Level_Sensor_Current"})
        ASSERT_NE(label(n), nullptr) << n;
    auto* current = page->findChild<QLineEdit*>("Edit_CFG_Level0");
    ASSERT_NE(current, nullptr);
    auto* share1 = page->findChild<QLineEdit*>("Edit_CFG_Level1");
    ASSERT_NE(share1, nullptr);

    Choose("SOFTWARE");
    comm::live_decoder().Values.Level_Mode[0] = 1;
    page->Sync_Controls();
    EXPECT_EQ(label("Label_CFG_Level_5")->text(), "");
    EXPECT_EQ(label("Label_CFG_Level_10")->text(), "");
    EXPECT_TRUE(label("Label_CFG_Level_0")->isHidden());
    EXPECT_TRUE(label("Label_CFG_Level_Sensor_Current")->isHidden());
    EXPECT_TRUE(current->isHidden());

    Cfg().Level_Etalon = 1288;
    comm::live_decoder().Values.Level_Mode[0] = 8;
    Show_Level_Sensor();
    page->Sync_Controls();
    EXPECT_FALSE(label("Label_CFG_Level_0")->isHidden());
    EXPECT_EQ(label("Label_CFG_Level_0")->text(), "0");
    EXPECT_EQ(label("Label_CFG_Level_5")->text(), "12.00");
    EXPECT_EQ(label("Label_CFG_Level_10")->text(), "24");
    EXPECT_EQ(share1->text(), "20.00");
    EXPECT_TRUE(current->isHidden());

    Choose("AEB 1050");
    page->Sync_Controls();
    EXPECT_EQ(label("Label_CFG_Level_5")->text(), "2.5");
    EXPECT_EQ(label("Label_CFG_Level_10")->text(), "5.0");
    for (const char* n : {"Label_CFG_Level_0", "Label_CFG_Level_5", "Label_CFG_Level_10", "Label_CFG_Level_Sensor_Current"})
        EXPECT_FALSE(label(n)->isHidden()) << n;
    EXPECT_FALSE(current->isHidden());
}

} // namespace

// Thresholds above the 10-bit scale, as a car file may hold them: the page shows them without
// writing its clamped slider positions back; the LEDs follow the sliders, as always.
TEST_F(Cfg_Level, Thresholds_Above_The_Scale_Stay_As_Stored)
{
    auto page = std::make_unique<TabSheet_Configuration>();
    program::Served().Configuration = page.get();
    program::Wire_Program();
    Choose("0 - 90 Om");
    Configuration_Class& c = Cfg();
    c.Level1 = 1100;
    c.Level2 = 1500;
    c.Level3 = 2000;
    c.Level4 = 4000;
    c.Level5 = 65000;
    comm::state().Work_State = comm::Work_Gas;
    comm::live_decoder().Values.Live_Level_Code = 1600;
    page->Sync_Controls();
    Show_Level_Sensor();
    EXPECT_EQ(c.Level1, 1100);
    EXPECT_EQ(c.Level2, 1500);
    EXPECT_EQ(c.Level3, 2000);
    EXPECT_EQ(c.Level4, 4000);
    EXPECT_EQ(c.Level5, 65000);
    Show_Level_LEDs();
    // Plain rule against the sliders, each at its top of 1023: 1600 lights every green.
    EXPECT_EQ(level_state().Level_LED_Colors,
              (std::array<uint32_t, 7>{Dark, Green, Green, Green, Green, Green, level_state().Level_LED_Colors[6]}));
    Draw_Level_Marker(1023);
}
