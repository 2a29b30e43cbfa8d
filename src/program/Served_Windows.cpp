/*
 * Clears a departing window from whichever slots still serve it, leaving a slot alone once a newer
 * window has taken it.
 */
#include "program/Served_Windows.h"

#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/shell/TForm_MSG.h"

namespace program {

namespace {

template <typename W>
void Forget_In(QPointer<W>& slot, const QObject* window)
{
    // Compared by QObject address; an empty slot is skipped, so a null window changes nothing.
    if (slot && static_cast<const QObject*>(slot.data()) == window)
        slot = nullptr;
}

} // namespace

void Served_Windows::Forget(const QObject* window)
{
    Forget_In(Configuration, window);
    Forget_In(Calibration, window);
    Forget_In(Oscilloscope, window);
    Forget_In(AutoCalibration, window);
    Forget_In(MSG, window);
}

} // namespace program
