#include "windows/TForm_RPM.h"

namespace calibration {

TForm_RPM::TForm_RPM(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_RPM");
    setWindowTitle(QStringLiteral("RPM"));
}

} // namespace calibration
