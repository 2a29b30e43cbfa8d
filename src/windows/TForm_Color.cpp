/*
 * Gives the colour dialog its object name and window title.
 */
#include "windows/TForm_Color.h"

namespace shell {

TForm_Color::TForm_Color(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Color");
    setWindowTitle(QStringLiteral("Colours"));
}

} // namespace shell
