/*
 * Builds the Settings page as a bare widget with an object name.
 */
#include "shell/TabSheet_Settings.h"

namespace shell {

TabSheet_Settings::TabSheet_Settings(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Settings");
}

} // namespace shell
