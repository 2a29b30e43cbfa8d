/*
 * Gives the calibration page its object name and nothing else.
 */
#include "windows/TabSheet_Calibration.h"

namespace calibration {

TabSheet_Calibration::TabSheet_Calibration(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Calibration");
}

} // namespace calibration
