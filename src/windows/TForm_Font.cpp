/*
 * Gives the font dialog its object name and window title.
 */
#include "windows/TForm_Font.h"

namespace shell {

TForm_Font::TForm_Font(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Font");
    setWindowTitle(QStringLiteral("Font"));
}

} // namespace shell
