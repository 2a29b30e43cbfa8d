/*
 * Drives the gas-level sensor's controls: it fills the threshold bars and edits or the software
 * sensor's reference panel, lights the LEDs and draws the marker. Control states, the model and
 * the live values go in; pictures go out through Level_Picture_Drawn under their image's name.
 * Level_State keeps what was painted last, so an LED whose colour is unchanged sends nothing,
 * while an unchanged marker is sent again without being redrawn. Live_Level feeds both the LEDs
 * and the marker. Init_Level_LEDs and Init_Level_Marker take over the places' sizes, which later
 * painting uses.
 */
#include "tools/configuration/CFG_Level.h"
#include "tools/Tools_Layer_State.h"
#include "tools/Tools_Events.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Show.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "core/Color_Slots.h"
#include "platform/Win_Color.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace configuration {

namespace {

using platform::cl::Button_Face;
// The level mode in which the software sensor measures against its reference.
constexpr uint8_t Level_Mode_Work = 8;

Configuration_Class& Model() { return state().Configuration; }

bool Is_Software_Box(const std::string& name) { return Is_Software_Level_Type(name); }

// Rounded to three significant digits, as the reference's shares are shown.
double Three_Digits(double v)
{
    // Zero has no logarithm, so it leaves before the scale is computed.
    if (v == 0.0)
        return 0.0;
    // The scale moves the third significant digit to the units: 12.34 has exponent 1, scale 10,
    // and gives 12.3; 0.03734 has exponent -2, scale 10000, and gives 0.0373.
    const double scale = std::pow(10.0, 2 - static_cast<int>(std::floor(std::log10(std::fabs(v)))));
    return std::round(v * scale) / scale;
}

void Show_Picture(const std::string& image, const QImage& picture)
{
    Q_EMIT tools::tools_events().Level_Picture_Drawn(image, picture);
}

} // namespace

bool Is_Software_Level_Type(const std::string& name)
{
    const auto& boxes = state().Level_Sensor_Boxes;
    // The size test comes first, so a table with fewer than five boxes has no software sensor and
    // is not read past its end.
    return boxes.size() >= 5 && name == boxes[4].Name;
}

Level_State& level_state() { return tools::tools_layer().Level; }

Level_Places& level_places() { return tools::tools_layer().Level_Places; }

void Apply_Level_Type()
{
    const std::string text = Ctl("ComboBox_CFG_Level_Type").Text;
    const int index = Level_Type_Index(text);
    // Callers pass a box name; anything else leaves the configuration as it is.
    if (index <= 0)
        return;
    // The record goes in before the rest: the reference is reset on top of it, and the check boxes
    // are then set from the configuration it leaves.
    Apply_Level_Record(index);
    Configuration_Class& c = Model();
    if (Is_Software_Box(text)) {
        c.Level_Etalon = 0;
        Ctl("Edit_CFG_Level_Etalon").Text = "0";
        Set_Position("UpDown_CFG_Level_Etalon", 0);
    }
    Ctl("CheckBox_CFG_Level_Invert").Checked = c.Level_Invert != 0;
    Ctl("CheckBox_CFG_Level_90").Checked = c.Level_90 != 0;
}

void Show_Level_Soft_Panel(bool on)
{
    // Show_Level_Sensor reads this panel's visibility back to decide on the switch panel, so it
    // has to be set on both paths.
    Ctl("Panel_CFG_Gas_Level_Soft").Visible = on;
    for (const char* n : {"Label_CFG_Level_Sensor_Current", "Edit_CFG_Level0", "Label_CFG_Level_0"})
        Ctl(n).Visible = !on;
    // The software sensor's count takes the reading's place.
    for (const char* n : {"Label_CFG_Level_Current", "Edit_CFG_Level_Current"})
        Ctl(n).Visible = on;
    for (int i = 1; i <= 5; ++i)
        Ctl("TrackBar_CFG_Level" + std::to_string(i)).Enabled = !on;
    // Switching on wipes the threshold edits, so a caller that wants text in them writes it
    // afterwards. Switching off restores the scale labels but leaves the edits as they are.
    if (on) {
        for (int i = 0; i <= 5; ++i)
            Ctl("Edit_CFG_Level" + std::to_string(i)).Text.clear();
        Ctl("Label_CFG_Level_5").Text.clear();
        Ctl("Label_CFG_Level_10").Text.clear();
    } else {
        // The threshold scale in volts.
        Ctl("Label_CFG_Level_5").Text = "2.5";
        Ctl("Label_CFG_Level_10").Text = "5.0";
    }
}

int32_t Level_Etalon_Position(uint32_t level_etalon)
{
    // The position counts tenths of the unit shown: a reference of 1000 gives 186.4, cut to 186,
    // and the edit shows 18.6.
    return static_cast<int32_t>(std::trunc(level_etalon * 0.1864135));
}

std::string Level_Share_Text(int32_t position, int divisor)
{
    // Dividing as double keeps the fraction: position 186 with divisor 12 gives 15.5. Rounding to
    // three digits comes before the two fixed decimals.
    return Format_Fixed(Three_Digits(static_cast<double>(position) / divisor), 2);
}

// The five levels' controls, named by literals: a shown car file sets every one.
constexpr Ctl_Name Level_Tracks[] = {"TrackBar_CFG_Level1", "TrackBar_CFG_Level2", "TrackBar_CFG_Level3",
                                     "TrackBar_CFG_Level4", "TrackBar_CFG_Level5"};
// Same order as Level_Tracks, because Show_Level_Sensor walks both arrays with one index.
constexpr Ctl_Name Level_Edits[] = {"Edit_CFG_Level1", "Edit_CFG_Level2", "Edit_CFG_Level3", "Edit_CFG_Level4",
                                    "Edit_CFG_Level5"};

// Full scale 1023 gives 5.00 and 512 gives 2.50.
std::string Level_Volts_Text(int32_t position) { return Format_Fixed(position * 5.0 / 1023.0, 2); }

void Show_Level_Sensor()
{
    const Configuration_Class& c = Model();
    Ctl("CheckBox_CFG_Level_90").Checked = c.Level_90 != 0;
    Ctl("CheckBox_CFG_Level_Invert").Checked = c.Level_Invert != 0;
    const int32_t levels[] = {c.Level1, c.Level2, c.Level3, c.Level4, c.Level5};
    for (int i = 0; i < 5; ++i) {
        Set_Position(Level_Tracks[i], levels[i]);
        // The volts come from the position read back from the bar, so the edit agrees with what
        // the bar holds.
        Ctl(Level_Edits[i]).Text = Level_Volts_Text(Ctl(Level_Tracks[i]).Position);
    }
    if (!Is_Software_Box(Ctl("ComboBox_CFG_Level_Type").Text)) {
        Show_Level_Soft_Panel(false);
    } else {
        // This has to run before the texts below: it clears the edits just filled with volts and
        // hides the zero label, which work mode then shows again.
        Show_Level_Soft_Panel(true);
        Set_Position("UpDown_CFG_Level_Etalon", Level_Etalon_Position(c.Level_Etalon));
        const int32_t p = Ctl("UpDown_CFG_Level_Etalon").Position;
        Ctl("Edit_CFG_Level_Etalon").Text = Format_General(p / 10.0);
        if (comm::live_values().Level_Mode[0] == Level_Mode_Work) {
            Ctl("Label_CFG_Level_0").Visible = true;
            // One sixth of the reference per step, in the reference's own unit (p / 10).
            const int divisors[] = {12, 15, 20, 30, 60};
            // With p = 186 the edits get 15.5, 12.4, 9.3, 6.2 and 3.1, five sixths down to one
            // sixth of 18.6. In other modes they stay empty.
            for (int i = 0; i < 5; ++i)
                Ctl(Level_Edits[i]).Text = Level_Share_Text(p, divisors[i]);
            // The third share is half the reference, so it labels the middle of the scale, and the
            // whole reference labels its end.
            Ctl("Label_CFG_Level_5").Text = Ctl("Edit_CFG_Level3").Text;
            Ctl("Label_CFG_Level_10").Text = Ctl("Edit_CFG_Level_Etalon").Text;
        } else {
            Ctl("Label_CFG_Level_0").Visible = false;
        }
    }
    Ctl("Panel_CFG_Gas_Level_Switch").Visible = !Ctl("Panel_CFG_Gas_Level_Soft").Visible;
}

Level_LED_Lights Level_LEDs_For(int32_t level, const std::array<int32_t, 5>& thresholds, bool inverted)
{
    Level_LED_Lights l;
    bool all_beyond = true;
    for (size_t i = 0; i < 5; ++i) {
        const int32_t t = thresholds[i];
        // With thresholds 100, 200, 300, 400 and 500, a level of 250 lights greens 1 and 2.
        // Inverted, it lights 3, 4 and 5.
        l.Green[i] = inverted ? level < t : level >= t;
        all_beyond = all_beyond && (inverted ? level > t : level < t);
    }
    // Red needs the level to be beyond all five thresholds: 50 against 100 to 500 lights it, 250
    // does not. The thresholds need not be sorted, as each one is tested on its own.
    l.Red = all_beyond;
    return l;
}

int32_t Live_Level()
{
    const comm::Live_Values& v = comm::live_values();
    // The software sensor reports its own count in place of the 10-bit reading.
    if (Model().Level_Type == Software_Level_Type)
        return static_cast<int32_t>(std::min<uint32_t>(v.Software_Level_Count, INT32_MAX));
    return v.Live_Level_Code;
}

namespace {

// The red LED and the five greens, each lit in its slot or dark.
void Paint_Red_And_Greens(bool red, const std::array<bool, 5>& greens)
{
    // The slot's colour is looked up at every call, so a colour changed in the scheme no longer
    // matches the remembered one and the LED is painted again.
    auto color = [](bool lit, int slot) { return shell::Scheme_Color(lit ? slot : Slot_Level_Led_Off); };
    Paint_Level_LED(Level_LED_Images[0], color(red, Slot_Level_Reserve), 0);
    for (size_t i = 0; i < 5; ++i)
        Paint_Level_LED(Level_LED_Images[i + 1], color(greens[i], Slot_Level_Led_Gas), static_cast<int>(i + 1));
}

}  // namespace

void Show_Level_LEDs()
{
    if (comm::view().Work_State != comm::Work_Gas)
        return;
    std::array<int32_t, 5> t{};
    // The thresholds are taken from the bars, not from the model, so the LEDs follow what the page
    // shows. The yellow LED is not touched here.
    for (int i = 0; i < 5; ++i)
        t[static_cast<size_t>(i)] = Ctl("TrackBar_CFG_Level" + std::to_string(i + 1)).Position;
    const Level_LED_Lights l = Level_LEDs_For(Live_Level(), t, Ctl("CheckBox_CFG_Level_Invert").Checked);
    Paint_Red_And_Greens(l.Red, l.Green);
}

void Set_Level_LEDs(bool red, bool green1, bool green2, bool green3, bool green4, bool green5, bool yellow)
{
    Paint_Red_And_Greens(red, {green1, green2, green3, green4, green5});
    Paint_Level_LED(Level_LED_Images[6], shell::Scheme_Color(yellow ? Slot_Level_Led_Pet : Slot_Level_Led_Off), 6);
}

QImage Level_LED_Picture(QImage picture, int size, uint32_t color)
{
    // A null picture has size 0 x 0, so a first paint also starts here from a fresh ground. A
    // picture of the right size is drawn over, its corners keeping their ground.
    if (picture.size() != QSize(size, size)) {
        picture = QImage(size, size, QImage::Format_RGB32);
        picture.fill(platform::Win_Color(Button_Face));
    }
    QPainter p(&picture);
    // A pen half the LED wide around a ring a quarter in: the circle comes out solid. Qt's
    // stroke can leave the centre pixel open, so the ring is filled in the same colour.
    p.setPen(QPen(platform::Win_Color(color), size / 2));
    p.setBrush(platform::Win_Color(color));
    // For size 16 the pen is 8 wide and the ring runs from 4 to 12, so half the pen reaches out to
    // the picture's edge.
    const int q = size / 4;
    p.drawEllipse(QRect(QPoint(q, q), QPoint(size - q, size - q)));
    // The painter has to let go of the picture before it is returned.
    p.end();
    return picture;
}

void Paint_Level_LED(const std::string& image, uint32_t color, int n)
{
    // The number indexes both arrays in Level_State, so anything outside 0..6 is dropped first.
    if (n < 0 || n > 6)
        return;
    Level_State& s = level_state();
    const size_t i = static_cast<size_t>(n);
    if (s.Level_LED_Colors[i] == color)
        return;
    s.Level_LED_Colors[i] = color;
    s.LED_Pictures[i] = Level_LED_Picture(s.LED_Pictures[i], s.Level_LED_Size, color);
    Show_Picture(image, s.LED_Pictures[i]);
}

int Level_Marker_Y(int height, int32_t level, int32_t maximum)
{
    // The software sensor's reference is 0 until it is measured: no scale, no marker.
    if (maximum <= 0)
        return -1;
    // The product is taken in 64 bits, since a software count can be near the int32 limit. Height
    // 100, level 512 and maximum 1023 give 50; a larger level lies lower, and one above the
    // maximum falls below the picture.
    return static_cast<int>(static_cast<int64_t>(height) * level / maximum);
}

QImage Level_Marker_Picture(QSize size, int32_t level, int32_t maximum)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(platform::Win_Color(Button_Face));
    const int y = Level_Marker_Y(size.height(), level, maximum);
    if (y < 0)
        return picture;
    QPainter p(&picture);
    p.setPen(QPen(QColor(0, 255, 0), 3, Qt::SolidLine));
    p.drawLine(0, y, size.width(), y);
    // Two short strokes from the left end make the line an arrow pointing to the left edge.
    p.drawLine(0, y, 9, y - 3);
    p.drawLine(0, y, 9, y + 3);
    p.end();
    return picture;
}

void Draw_Level_Marker(int32_t maximum)
{
    // The marker comes at every reply, mostly where it stood.
    Level_State& s = level_state();
    const int32_t level = Live_Level();
    const int y = Level_Marker_Y(s.Level_Marker_Size.height(), level, maximum);
    const QRgb face = platform::Win_Color(Button_Face).rgba();
    // The null test forces the first drawing even if the remembered height happens to match. The
    // ground colour is compared too, so a changed button face redraws the marker.
    if (s.Marker_Picture.isNull() || s.Marker_Size != s.Level_Marker_Size || s.Marker_Y != y || s.Marker_Face != face) {
        s.Marker_Picture = Level_Marker_Picture(s.Level_Marker_Size, level, maximum);
        s.Marker_Size = s.Level_Marker_Size;
        s.Marker_Y = y;
        s.Marker_Face = face;
    }
    Show_Picture(Level_Marker_Image_Name, s.Marker_Picture);
}

void Init_Level_Marker(int32_t maximum)
{
    // The size is taken before drawing; an empty one would leave nothing to draw on, so the known
    // size stays.
    const QSize size = tools::Place_Size(level_places().Marker);
    if (!size.isEmpty())
        level_state().Level_Marker_Size = size;
    Draw_Level_Marker(maximum);
}

void Init_Level_LEDs()
{
    Level_State& s = level_state();
    const QSize size = tools::Place_Size(level_places().Red_LED);
    if (!size.isEmpty())
        s.Level_LED_Size = size.width();
    // Blank pictures and no colour known: every LED is painted afresh.
    s.LED_Pictures = {};
    s.Level_LED_Colors = {};
    // This has to follow the reset of the colours, or LEDs with an unchanged colour would be
    // skipped and keep no picture.
    Set_Level_LEDs(true, true, true, true, true, true, true);
}

void TrackBar_CFG_LevelChange(int n)
{
    // The threshold is applied in every work state, while the LEDs are repainted in the gas state
    // alone.
    Apply_Level_TrackBar(n);
    Show_Level_LEDs();
}

} // namespace configuration
