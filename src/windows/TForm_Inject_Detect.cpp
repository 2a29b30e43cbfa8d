/*
 * Gives the injection type dialog its object name and window title.
 */
#include "windows/TForm_Inject_Detect.h"

namespace configuration {

TForm_Inject_Detect::TForm_Inject_Detect(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Inject_Detect");
    setWindowTitle(QStringLiteral("Injection type"));
}

} // namespace configuration
