/*
 * Gives the test drive dialog its object name and window title.
 */
#include "windows/TForm_OG_Drive.h"

namespace monitoring {

TForm_OG_Drive::TForm_OG_Drive(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_OG_Drive");
    setWindowTitle(QStringLiteral("Test drive"));
}

} // namespace monitoring
