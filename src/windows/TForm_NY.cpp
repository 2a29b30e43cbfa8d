/*
 * Gives the greeting dialog its object name and window title.
 */
#include "windows/TForm_NY.h"

namespace shell {

TForm_NY::TForm_NY(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_NY");
    setWindowTitle(QStringLiteral("Greeting"));
}

} // namespace shell
