/*
 * Gives the RPM scaler dialog its object name and window title.
 */
#include "windows/TForm_RPM_Scaler.h"

namespace calibration {

TForm_RPM_Scaler::TForm_RPM_Scaler(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_RPM_Scaler");
    setWindowTitle(QStringLiteral("RPM scaler"));
}

} // namespace calibration
