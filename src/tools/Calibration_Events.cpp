/*
 * Hands every caller the same event object, built at the first call.
 */
#include "tools/Calibration_Events.h"

namespace calibration {

Calibration_Events& calibration_events()
{
    static Calibration_Events events;
    return events;
}

} // namespace calibration
