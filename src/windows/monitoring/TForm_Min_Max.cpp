/*
 * Builds a dialog that has only an object name and title, no controls.
 */
#include "windows/monitoring/TForm_Min_Max.h"

namespace monitoring {

TForm_Min_Max::TForm_Min_Max(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Min_Max");
    setWindowTitle(QStringLiteral("Min/Max"));
}

TForm_Min_Max::~TForm_Min_Max()
{
}

} // namespace monitoring
