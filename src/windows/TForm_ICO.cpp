/*
 * Gives the indicator dialog its object name and window title.
 */
#include "windows/TForm_ICO.h"

namespace monitoring {

TForm_ICO::TForm_ICO(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_ICO");
    setWindowTitle(QStringLiteral("Indicator"));
}

} // namespace monitoring
