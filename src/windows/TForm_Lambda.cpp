/*
 * Gives the lambda dialog its object name and window title.
 */
#include "windows/TForm_Lambda.h"

namespace calibration {

TForm_Lambda::TForm_Lambda(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Lambda");
    setWindowTitle(QStringLiteral("Lambda"));
}

} // namespace calibration
