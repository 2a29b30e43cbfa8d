/*
 * Places two empty labels side by side on the errors page. No member keeps them, so other code has
 * to find them by object name.
 */
#include "windows/TabSheet_Errors.h"

#include <QLabel>

namespace monitoring {

TabSheet_Errors::TabSheet_Errors(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Errors");
    auto* cpu = new QLabel(this);
    cpu->setObjectName("Label_ERR_CPU_Freq_MHz");
    cpu->setGeometry(120, 420, 60, 16);
    auto* quartz = new QLabel(this);
    quartz->setObjectName("Label_ERR_Quartz_Freq_Err");
    quartz->setGeometry(190, 420, 200, 16);
}

} // namespace monitoring
