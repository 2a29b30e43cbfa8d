// The lambda trends (set-up by divisor, pushes past a full trend, the drawn line) and the General
// page's jets bar (zones, pointer, hidden from 1200 rpm and for a type without a range). Logic and
// pictures without a window; pictures are read pixel by pixel.
#include "configuration/Cfg_Test_Fixture.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "link/Live_Data.h"
#include "platform/Win_Color.h"
#include "model/Configuration_Services.h"
#include "tools/monitoring/Jets_Bar.h"
#include "tools/monitoring/Lambda_Trend.h"
#include "tools/Tools_Events.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace monitoring;

namespace {

// Colours on: lambda 800080h, jets good 00FF00h, medium 00FFFFh, bad 0000FFh, pointer FF0000h
// (Windows 00BBGGRR).
const QColor Lambda_Purple(0x80, 0x00, 0x80);
const QColor White(0xFF, 0xFF, 0xFF);
const QColor Good(0x00, 0xFF, 0x00);
const QColor Medium(0xFF, 0xFF, 0x00);
const QColor Bad(0xFF, 0x00, 0x00);
const QColor Pointer(0x00, 0x00, 0xFF);

class Trends : public Cfg_Test {
protected:
    void SetUp() override
    {
        Cfg_Test::SetUp();
        Pictures.clear();
        Changes.clear();
        Shown.clear();
        Panel_Visible.reset();
        shell::Settings().Colors_ON = 1;
        shell::Settings().Skin_On = 0;
        for (const auto& [image, size] : Sizes)
            Resize(image, size);
        // A case that sets up again listens once.
        QObject::disconnect(&tools::tools_events(), nullptr, &Context, nullptr);
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Monitor_Picture_Drawn, &Context,
                         [this](const std::string& image, const QImage& picture, const QRect& changed, qint64 since) {
            Pictures[image] = picture;
            Changes[image] = {changed, since};
            ++Shown[image];
        });
        QObject::connect(&tools::tools_events(), &tools::Tools_Events::Jets_Panel_Shown, &Context,
                         [this](bool visible) { Panel_Visible = visible; });
    }
    // A picture's place at a size: a stand-in that gives it as a page's widget does.
    void Resize(const std::string& image, QSize size)
    {
        std::unique_ptr<QObject>& place = Places[image];
        if (!place)
            place = std::make_unique<QObject>();
        place->setProperty("size", size);
        picture_places()[image] = place.get();
    }
    const std::map<std::string, QSize> Sizes{{Image_GEN_Lambda, {200, 104}},
                                             {Image_CLB_Lambda, {200, 104}},
                                             {Image_ACB_Lambda, {800, 104}},
                                             {Image_GEN_Jets, {200, 12}}};
    std::map<std::string, std::unique_ptr<QObject>> Places;
    std::map<std::string, QImage> Pictures;
    // What each drawing said it changed, and since which picture's cache key (0: not said).
    std::map<std::string, std::pair<QRect, qint64>> Changes;
    std::map<std::string, int> Shown;
    std::optional<bool> Panel_Visible;
    QObject Context;  // the pictures' connections end with the test
};

// 100 hundredths of a volt fill the 100 pixels of a 104-high trend at divisor 5: a value v lands
// at y = 102 - v. The 101st (401st) push drops the oldest point and the count stays at 99 (399).
TEST_F(Trends, Full_Trend_Drops_Its_Oldest_Point)
{
    Cfg().Lambda_Divisor = 5;
    struct Row {
        const char* what;
        void (*init)();
        Lambda_Trend& trend;
        int capacity;
    } rows[] = {
        {"General", Init_GEN_Lambda_Trend, trend_state().GEN, 100},
        {"AutoCalibration", Init_ACB_Lambda_Trend, trend_state().ACB, 400},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.init();
        EXPECT_EQ(r.trend.Count, -1);
        EXPECT_DOUBLE_EQ(r.trend.Scale, 1.0);
        EXPECT_DOUBLE_EQ(r.trend.Step, 2.0);
        for (int v = 1; v <= r.capacity; ++v)
            r.trend.Push(v % 100);
        EXPECT_EQ(r.trend.Count, r.capacity - 1);
        EXPECT_EQ(r.trend.Points[0], 101);  // v = 1
        r.trend.Push(77);
        EXPECT_EQ(r.trend.Count, r.capacity - 1);
        EXPECT_EQ(r.trend.Points[0], 100);  // v = 2 moved down
        EXPECT_EQ(r.trend.Points[size_t(r.capacity - 2)], 102 - r.capacity % 100);
        EXPECT_EQ(r.trend.Points[size_t(r.capacity - 1)], 25);
        EXPECT_EQ(r.trend.Points[size_t(r.capacity)], 0);
    }
}

// The divisor: the General set-up mends 0 and anything above 10 to 1 in the configuration; the
// other two take it as they find it, and draw 0 as 1 without changing it. The scale shows it:
// 100 pixels over 500 div D.
TEST_F(Trends, Divisor_Rule)
{
    struct Row {
        const char* what;
        void (*init)();
        Lambda_Trend& trend;
        int32_t divisor;
        double scale;
        int32_t divisor_after;
    } rows[] = {
        {"General 11", Init_GEN_Lambda_Trend, trend_state().GEN, 11, 100.0 / 500, 1},
        {"General 0", Init_GEN_Lambda_Trend, trend_state().GEN, 0, 100.0 / 500, 1},
        {"General 10", Init_GEN_Lambda_Trend, trend_state().GEN, 10, 100.0 / 50, 10},
        {"General 3", Init_GEN_Lambda_Trend, trend_state().GEN, 3, 100.0 / 166, 3},
        {"Calibration 11", Init_CLB_Lambda_Trend, trend_state().CLB, 11, 100.0 / 45, 11},
        {"Calibration 0", Init_CLB_Lambda_Trend, trend_state().CLB, 0, 100.0 / 500, 0},
        {"AutoCalibration 0", Init_ACB_Lambda_Trend, trend_state().ACB, 0, 100.0 / 500, 0},
        {"AutoCalibration 11", Init_ACB_Lambda_Trend, trend_state().ACB, 11, 100.0 / 45, 11},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Cfg().Lambda_Divisor = r.divisor;
        r.init();
        EXPECT_DOUBLE_EQ(r.trend.Scale, r.scale);
        EXPECT_EQ(Cfg().Lambda_Divisor, r.divisor_after);
        // 2.50 V on the scale: y = 104 - trunc(250 * scale) - 2.
        r.trend.Push(250);
        EXPECT_EQ(r.trend.Points[0], 102 - int(250 * r.scale));
    }
}

// The per-reply work runs only while the lambda sensor is on, and then pushes and draws all three.
TEST_F(Trends, Tick_Follows_The_Lambda_Sensor)
{
    Cfg().Lambda_Divisor = 5;
    Restart_Lambda_Trends();
    comm::live_decoder().Values.Live_Lambda = 40;
    Cfg().Liambda_Sensor = 0;
    Lambda_Trends_Tick();
    EXPECT_TRUE(Shown.empty());
    EXPECT_EQ(trend_state().GEN.Count, -1);
    Cfg().Liambda_Sensor = 1;
    Lambda_Trends_Tick();
    Lambda_Trends_Tick();
    for (const Lambda_Trend* t : {&trend_state().GEN, &trend_state().CLB, &trend_state().ACB}) {
        EXPECT_EQ(t->Count, 1);
        EXPECT_EQ(t->Points[1], 62);
    }
    EXPECT_EQ(Shown[Image_GEN_Lambda], 2);
    EXPECT_EQ(Shown[Image_CLB_Lambda], 2);
    EXPECT_EQ(Shown[Image_ACB_Lambda], 2);
}

// With the main window on the General page only its trend is drawn at the replies; the others
// keep their points and are drawn as their page shows, as a drawing at every reply would have
// left them. Back on a page, its trend follows each reply again.
TEST_F(Trends, Only_The_Shown_Page_Draws_Its_Trend)
{
    Cfg().Lambda_Divisor = 5;
    Cfg().Liambda_Sensor = 1;
    Restart_Lambda_Trends();
    Lambda_Trends_Shown(true, false, false);
    auto& v = comm::live_decoder().Values.Live_Lambda;
    for (int lambda : {40, 20, 40}) {
        v = lambda;
        Lambda_Trends_Tick();
    }
    EXPECT_EQ(Shown[Image_GEN_Lambda], 3);
    EXPECT_EQ(Shown.count(Image_CLB_Lambda), 0u);
    EXPECT_EQ(Shown.count(Image_ACB_Lambda), 0u);
    EXPECT_EQ(trend_state().CLB.Count, 2);

    // The Calibration page: its picture now, with the three points (at divisor 5 a value v lies
    // at y = 102 - v on the 104-high place: 62, 82, 62; the line starts at x 0, then x 4, 6).
    Lambda_Trends_Shown(false, true, false);
    ASSERT_EQ(Shown[Image_CLB_Lambda], 1);
    const QImage clb = Pictures[Image_CLB_Lambda];
    EXPECT_EQ(clb.pixelColor(0, 62), Lambda_Purple);
    EXPECT_EQ(clb.pixelColor(4, 82), Lambda_Purple);
    EXPECT_EQ(clb.pixelColor(6, 62), Lambda_Purple);
    EXPECT_EQ(clb.pixelColor(6, 82), White);
    EXPECT_EQ(Shown[Image_GEN_Lambda], 3);
    // Shown again without a reply between: nothing new to draw.
    Lambda_Trends_Shown(false, true, false);
    EXPECT_EQ(Shown[Image_CLB_Lambda], 1);
    v = 20;
    Lambda_Trends_Tick();
    EXPECT_EQ(Shown[Image_CLB_Lambda], 2);
    EXPECT_EQ(Shown[Image_GEN_Lambda], 3);

    // The General page again: its trend drawn at once with the reply it missed.
    Lambda_Trends_Shown(true, false, false);
    EXPECT_EQ(Shown[Image_GEN_Lambda], 4);
    EXPECT_EQ(Pictures[Image_GEN_Lambda].pixelColor(8, 82), Lambda_Purple);
}

// The drawn line: a full General trend at y 52 runs from the left edge to the right one; an empty
// trend draws nothing; skins on with colours off fill the button face.
TEST_F(Trends, Drawn_Line)
{
    Cfg().Lambda_Divisor = 5;
    Init_GEN_Lambda_Trend();
    Draw_GEN_Lambda_Trend();
    const QImage empty = Pictures[Image_GEN_Lambda];
    ASSERT_EQ(empty.size(), QSize(200, 104));
    for (int x = 0; x < 200; x += 13)
        for (int y = 0; y < 104; y += 7)
            EXPECT_EQ(empty.pixelColor(x, y), White) << x << "," << y;
    for (int k = 0; k < 100; ++k)
        trend_state().GEN.Push(50);
    Draw_GEN_Lambda_Trend();
    const QImage full = Pictures[Image_GEN_Lambda];
    for (int x : {0, 1, 100, 198, 199})
        EXPECT_EQ(full.pixelColor(x, 52), Lambda_Purple) << x;
    EXPECT_EQ(full.pixelColor(100, 40), White);
    shell::Settings().Skin_On = 1;
    shell::Settings().Colors_ON = 0;
    Draw_GEN_Lambda_Trend();
    EXPECT_NE(Pictures[Image_GEN_Lambda].pixelColor(100, 10), White);
}

// A steady trend is drawn again from what it was drawn from last: values and colours that go back
// and forth show the last ones. At divisor 5 a value v lies at y = 102 - v.
TEST_F(Trends, Drawn_Line_Follows_Values_And_Colours_Back_And_Forth)
{
    Cfg().Lambda_Divisor = 5;
    Init_GEN_Lambda_Trend();
    const struct {
        const char* name;
        int32_t value;
        bool button_face;
        int line_y, clear_y;
    } steps[] = {
        {"steady at 50", 50, false, 52, 77},
        {"steady at 25", 25, false, 77, 52},
        {"back at 50", 50, false, 52, 77},
        {"under the skin's face", 50, true, 52, 77},
        {"back to colours", 50, false, 52, 77},
        {"at 25 again", 25, false, 77, 52},
    };
    // Pictures kept from earlier steps: a later drawing must not land in one of them.
    std::vector<QImage> kept;
    for (const auto& s : steps) {
        shell::Settings().Skin_On = s.button_face ? 1 : 0;
        shell::Settings().Colors_ON = s.button_face ? 0 : 1;
        for (int k = 0; k < 100; ++k)
            trend_state().GEN.Push(s.value);
        Draw_GEN_Lambda_Trend();
        Draw_GEN_Lambda_Trend();
        const QImage p = Pictures[Image_GEN_Lambda];
        for (int x : {0, 100, 199}) {
            // Under the skin's face the line takes the skin's colour: it only stands out.
            if (s.button_face)
                EXPECT_NE(p.pixelColor(x, s.line_y), p.pixelColor(x, s.clear_y)) << s.name << " x " << x;
            else
                EXPECT_EQ(p.pixelColor(x, s.line_y), Lambda_Purple) << s.name << " x " << x;
            EXPECT_EQ(p.pixelColor(x, s.clear_y) == White, !s.button_face) << s.name << " x " << x;
        }
        kept.push_back(p);
    }
    for (size_t k = 0; k < kept.size(); ++k)
        EXPECT_NE(kept[k].pixelColor(100, steps[k].line_y), kept[k].pixelColor(100, steps[k].clear_y))
            << "kept " << steps[k].name;
}

// The line as the painter draws it: 2-pixel segments from point to point, one step apart, the
// first point at the left edge and the second two steps from it.
QImage Painted(const Lambda_Trend& t, const QColor& color, const QColor& ground)
{
    QImage picture(t.W, t.H, QImage::Format_RGB32);
    picture.fill(ground);
    QPainter p(&picture);
    p.setPen(QPen(color, 2, Qt::SolidLine));
    double x = t.Step;
    QPoint from(0, t.Points[0]);
    for (int k = 1; k <= t.Count; ++k) {
        x += t.Step;
        const QPoint to(int(x), t.Points[static_cast<size_t>(k)]);
        p.drawLine(from, to);
        from = to;
    }
    return picture;
}

// A line drawn at every reply, growing, then scrolling, under the skin's face for a while and
// rescaled on the way, is at each reply the very picture a trend holding the same points draws at
// once, and the picture the painter gives for its segments. The uneven step (203 pixels for 400
// points) and values that jump up and down make segments cross and overlap, and now and then run
// off the top and the bottom or lie wholly above the top; the page keeps the pictures it took for
// a while. What each drawing says it changed holds every pixel that differs from the picture
// before; it says so at every reply but the first after the ground (face or size) changed.
TEST_F(Trends, Line_Drawn_Reply_By_Reply_Is_The_Line_Drawn_At_Once)
{
    Cfg().Lambda_Divisor = 5;
    Cfg().Liambda_Sensor = 1;
    Resize(Image_ACB_Lambda, {203, 104});
    Restart_Lambda_Trends();
    Lambda_Trends_Shown(false, false, true);
    const Lambda_Trend& t = trend_state().ACB;
    std::vector<QImage> kept;
    int told = 0;
    for (int k = 0; k < 470; ++k) {
        SCOPED_TRACE(k);
        shell::Settings().Skin_On = k >= 120 && k < 200;
        shell::Settings().Colors_ON = !shell::Settings().Skin_On;
        if (k == 300)
            Resize(Image_ACB_Lambda, {1306, 154});
        const int at = k % 50;
        comm::live_decoder().Values.Live_Lambda = at == 7 || at == 20 || at == 21 ? 180 : at == 8 ? -30 : (k * 37) % 101;
        const QImage before = Pictures[Image_ACB_Lambda];
        Lambda_Trends_Tick();
        const QImage grown = Pictures[Image_ACB_Lambda];
        const auto [changed, since] = Changes[Image_ACB_Lambda];
        if (k > 0) {
            EXPECT_EQ(since != 0, k != 120 && k != 200 && k != 300);
        }
        if (since != 0) {
            ++told;
            ASSERT_EQ(since, before.cacheKey());
            ASSERT_EQ(grown.size(), before.size());
            for (int y = 0; y < grown.height(); ++y) {
                const auto* now_row = reinterpret_cast<const QRgb*>(grown.constScanLine(y));
                const auto* before_row = reinterpret_cast<const QRgb*>(before.constScanLine(y));
                for (int x = 0; x < grown.width(); ++x) {
                    if (now_row[x] != before_row[x]) {
                        ASSERT_TRUE(changed.contains(x, y)) << x << "," << y << " outside " << changed.x() << ","
                                                            << changed.y() << " " << changed.width() << "x"
                                                            << changed.height();
                    }
                }
            }
        }
        Lambda_Trend whole(400);
        whole.W = t.W;
        whole.H = t.H;
        whole.Step = t.Step;
        whole.Count = t.Count;
        whole.Points = t.Points;
        const bool face = shell::Settings().Skin_On != 0;
        ASSERT_EQ(grown, whole.Draw(shell::Scheme_Color(3), face));
        ASSERT_EQ(grown, Painted(t, platform::Win_Color(shell::Scheme_Color(3)),
                                 platform::Win_Color(face ? platform::cl::Button_Face : platform::cl::White)));
        if (k % 3 == 0)
            kept.push_back(grown);
        if (kept.size() > 4)
            kept.erase(kept.begin());
    }
    EXPECT_EQ(t.Count, 399);
    EXPECT_EQ(told, 466);
    EXPECT_EQ(Pictures[Image_ACB_Lambda].size(), QSize(1306, 154));
}

// The place grows with the window (maximised at twice the size): the next picture fills it, and
// the points so far stay: at divisor 5 a value v now lies at y = 202 - 2v (200 pixels for 100).
TEST_F(Trends, A_Place_That_Grew_Is_Filled_With_The_Points_Kept)
{
    Cfg().Lambda_Divisor = 5;
    Init_ACB_Lambda_Trend();
    for (int k = 0; k < 10; ++k)
        trend_state().ACB.Push(50);
    EXPECT_EQ(trend_state().ACB.Points[9], 52);
    Resize(Image_ACB_Lambda, {1600, 204});
    Draw_ACB_Lambda_Trend();
    EXPECT_EQ(Pictures[Image_ACB_Lambda].size(), QSize(1600, 204));
    const Lambda_Trend& t = trend_state().ACB;
    EXPECT_EQ(t.Count, 9);
    EXPECT_EQ(t.Points[0], 102);
    EXPECT_EQ(t.Points[9], 102);
    EXPECT_DOUBLE_EQ(t.Step, 4.0);
    trend_state().ACB.Push(25);
    EXPECT_EQ(t.Points[10], 152);
}

// The example range 4000..5500 us on 200 pixels: middle 4750, left end 3050, zones 27, 55, 144,
// 172; the mean 4750 us puts the pointer on pixels 97..102.
TEST_F(Trends, Jets_Bar_Zones_And_Pointer)
{
    Jets_Bar b;
    b.W = 200;
    b.H = 12;
    b.Setup(4000, 5500);
    EXPECT_EQ(b.Lower_End, 3050);
    EXPECT_EQ(b.M1, 27);
    EXPECT_EQ(b.M2, 55);
    EXPECT_EQ(b.M3, 172);
    EXPECT_EQ(b.M4, 144);
    struct Row {
        const char* what;
        int32_t gas_time;
        std::vector<std::pair<int, QColor>> pixels;
    } rows[] = {
        {"middle", 4750,
         {{0, Bad}, {26, Bad}, {27, Medium}, {54, Medium}, {55, Good}, {96, Good}, {97, Pointer}, {102, Pointer},
          {103, Good}, {143, Good}, {144, Medium}, {171, Medium}, {172, Bad}, {199, Bad}}},
        {"below the range", 1000, {{0, Bad}, {1, Pointer}, {5, Pointer}, {6, Bad}}},
        {"above the range", 9000, {{193, Bad}, {194, Pointer}, {199, Pointer}}},
        {"gas time 0: no pointer", 0, {{0, Bad}, {1, Bad}, {5, Bad}, {100, Good}}},
        {"the left end itself", 3050, {{0, Pointer}, {2, Pointer}, {3, Bad}}},
        // Drawn over an earlier picture: nothing of the pointers before stays.
        {"back in the middle", 4750, {{0, Bad}, {2, Bad}, {5, Bad}, {97, Pointer}, {102, Pointer}, {194, Bad}, {199, Bad}}},
        {"a little more, the same pixel", 4752, {{96, Good}, {97, Pointer}, {102, Pointer}, {103, Good}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QImage p = b.Draw(r.gas_time, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFF0000);
        ASSERT_EQ(p.size(), QSize(200, 12));
        for (const auto& [x, color] : r.pixels) {
            EXPECT_EQ(p.pixelColor(x, 0), color) << x;
            EXPECT_EQ(p.pixelColor(x, 11), color) << x;
        }
    }
}

// Shown below 1200 rpm and only for an injector type with a recommended range.
TEST_F(Trends, Jets_Bar_Shown_Below_1200_Rpm_For_A_Type_With_A_Range)
{
    struct Row {
        const char* type;
        int32_t rpm;
        bool visible;
    } rows[] = {
        {"REG", 1199, true},    {"REG", 1200, false}, {"REG", 0, true},
        {"ANOTHER", 800, false}, {"NO SUCH TYPE", 800, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.type) + " " + std::to_string(r.rpm));
        SetUp();
        Cfg().Inject_Type = r.type;
        Setup_GEN_Jets_Bar();
        comm::live_decoder().Values.Live_RPM = r.rpm;
        comm::live_decoder().Values.Live_Gas_Time = 4750;
        Draw_GEN_Jets_Bar();
        EXPECT_EQ(Panel_Visible, std::optional<bool>(r.visible));
        EXPECT_EQ(Shown[Image_GEN_Jets], r.visible ? 1 : 0);
        if (r.visible) {
            EXPECT_EQ(Pictures[Image_GEN_Jets].size(), QSize(200, 12));
            EXPECT_EQ(Pictures[Image_GEN_Jets].pixelColor(100, 5), Pointer);
        }
    }
}

} // namespace
