/*
 * Gives the new car dialog its object name and window title.
 */
#include "windows/TForm_OG_Input.h"

namespace configuration {

TForm_OG_Input::TForm_OG_Input(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_OG_Input");
    setWindowTitle(QStringLiteral("New car"));
}

} // namespace configuration
