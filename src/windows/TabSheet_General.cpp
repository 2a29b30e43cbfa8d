/*
 * Constructs the General page as a plain QWidget and names it.
 */
#include "windows/TabSheet_General.h"

namespace monitoring {

TabSheet_General::TabSheet_General(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_General");
}

} // namespace monitoring
