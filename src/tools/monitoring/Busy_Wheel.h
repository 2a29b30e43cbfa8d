#pragma once
// The waiting wheel shared by the windows that wait for the controller: a circle of spokes with one
// highlighted, advanced one spoke per call.
#include <QImage>

#include <cstdint>

namespace monitoring {

// Draws steps + 1 spokes from the centre (width / 2, width / 2), evenly from end_angle back to
// start_angle (degrees; 0 points down, 90 to the right), of length width / 2 - margin, in `color`,
// then the spoke after `current` again in `highlight` (colours are Windows values). Returns that
// spoke's index, to pass as `current` next time: current + 1, or 0 once current has reached
// steps. A negative step count draws no spoke. The drawing is a new picture of width x height in
// `bitmap`, transparent where no spoke is.
int32_t Draw_Busy_Wheel(int32_t margin, int32_t start_angle, int32_t end_angle, int32_t steps, int32_t pen_width,
                        int32_t width, int32_t height, int32_t current, uint32_t color, uint32_t highlight,
                        QImage& bitmap);

} // namespace monitoring
