/*
 * Constructs the Oscilloscope page as a plain QWidget and names it.
 */
#include "windows/TabSheet_Oscilloscope.h"

namespace monitoring {

TabSheet_Oscilloscope::TabSheet_Oscilloscope(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Oscilloscope");
}

} // namespace monitoring
