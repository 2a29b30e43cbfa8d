/*
 * Sets the Qt object name, by which findChild or style sheets match.
 */
#include "monitoring/TabSheet_Errors.h"

namespace monitoring {

TabSheet_Errors::TabSheet_Errors(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Errors");
}

} // namespace monitoring
