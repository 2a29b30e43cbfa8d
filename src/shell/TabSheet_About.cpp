/*
 * Builds the About page as a bare widget with an object name.
 */
#include "shell/TabSheet_About.h"

namespace shell {

TabSheet_About::TabSheet_About(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_About");
}

} // namespace shell
