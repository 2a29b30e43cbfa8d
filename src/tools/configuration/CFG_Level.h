#pragma once
// The gas-level sensor's group on the Configuration page: the sensor type and what it copies into
// the configuration, the thresholds or the software sensor's reference, the row of LEDs that
// shows the reported level against the thresholds, and the marker of the current reading.
// The logic runs on control states and the model; the pictures are drawn into images that the
// page shows, at the sizes of the places it hands.
#include "tools/Places.h"

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <string>

namespace configuration {

// The LED pictures: 0 red, 1..5 green 1..5, 6 yellow.
inline constexpr std::array<const char*, 7> Level_LED_Images = {
    "Image_CFG_Red",    "Image_CFG_Green1", "Image_CFG_Green2", "Image_CFG_Green3",
    "Image_CFG_Green4", "Image_CFG_Green5", "Image_CFG_Yellow"};
inline constexpr const char* Level_Marker_Image_Name = "Image_CFG_Level_Sensor_Current";
// The level type of the sensor that learns its levels against a reference.
inline constexpr const char* Software_Level_Type = "SOFTWARE";

// Whether a level-type name is the fifth box's, the software sensor, whatever the table calls it.
bool Is_Software_Level_Type(const std::string& name);

// Colour slots of the LEDs: a green lit, the yellow lit, the red lit, any LED dark.
inline constexpr int Slot_Level_Led_Gas = 100;
inline constexpr int Slot_Level_Led_Pet = 101;
inline constexpr int Slot_Level_Reserve = 102;
inline constexpr int Slot_Level_Led_Off = 103;

struct Level_State {
    // The colour each LED was last painted with; 0 makes the next paint happen whatever it is.
    std::array<uint32_t, 7> Level_LED_Colors{};
    int Level_LED_Size = 16;
    QSize Level_Marker_Size{24, 100};
    // Each LED's picture as last painted; painting draws over it.
    std::array<QImage, 7> LED_Pictures;
    // The marker's picture as last drawn, with its size, line height and ground: the same again
    // is handed as it is.
    QImage Marker_Picture;
    QSize Marker_Size;
    int Marker_Y = 0;
    QRgb Marker_Face = 0;
};
Level_State& level_state();

// The pictures' places on the page, as the page hands them; the pictures go out as
// Tools_Events::Level_Picture_Drawn. A place not handed, or gone, keeps the size known.
struct Level_Places {
    tools::Place Red_LED;  // every LED takes its width
    tools::Place Marker;
};
Level_Places& level_places();

// The chosen box of ComboBox_CFG_Level_Type (the first whose name is exactly the text) into the
// configuration and its boxes; "SOFTWARE" starts its reference from 0. A text that names no box
// changes nothing.
void Apply_Level_Type();
// The reference panel of the "SOFTWARE" sensor in place of the threshold editors (on), or back.
void Show_Level_Soft_Panel(bool on);

// Which LEDs the level lights against the thresholds.
struct Level_LED_Lights {
    bool Red = false;
    std::array<bool, 5> Green{};
};
Level_LED_Lights Level_LEDs_For(int32_t level, const std::array<int32_t, 5>& thresholds, bool inverted);
// The green and red LEDs from the live level and the track bars, in the gas work state only.
void Show_Level_LEDs();
// All seven LEDs lit or dark.
void Set_Level_LEDs(bool red, bool green1, bool green2, bool green3, bool green4, bool green5, bool yellow);
// One LED in a colour (00BBGGRR); the same colour again draws nothing.
void Paint_Level_LED(const std::string& image, uint32_t color, int n);
// The LED picture for a colour drawn over a picture of the LED size.
QImage Level_LED_Picture(QImage picture, int size, uint32_t color);

// The marker's height from the top for a level on a scale 0..maximum; -1 for no scale.
int Level_Marker_Y(int height, int32_t level, int32_t maximum);
QImage Level_Marker_Picture(QSize size, int32_t level, int32_t maximum);
// The marker of the live level on a scale of 0..maximum (1023, or the software sensor's reference).
void Draw_Level_Marker(int32_t maximum);
// Start-up: the marker takes its place's size and is drawn on a scale of 0..maximum.
void Init_Level_Marker(int32_t maximum);
// Start-up: the LEDs take their places' width, start blank and are all lit.
void Init_Level_LEDs();
// The level the LEDs and the marker show: the last live frame's reading.
int32_t Live_Level();

// The software sensor's reference as the up-down's position, and a fraction of it as text.
int32_t Level_Etalon_Position(uint32_t level_etalon);
std::string Level_Share_Text(int32_t position, int divisor);
// A threshold track bar's position (0..1023 over 0..5 V) as the volts its edit shows.
std::string Level_Volts_Text(int32_t position);

// A threshold track bar moved: its threshold, then the LEDs against it.
void TrackBar_CFG_LevelChange(int n);

} // namespace configuration
