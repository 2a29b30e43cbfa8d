/*
 * Gives the page widget a fixed object name, by which Qt can find it.
 */
#include "configuration/TabSheet_Configuration.h"

namespace configuration {

TabSheet_Configuration::TabSheet_Configuration(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Configuration");
}

} // namespace configuration
