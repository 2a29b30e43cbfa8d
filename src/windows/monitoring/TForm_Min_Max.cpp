#include "windows/monitoring/TForm_Min_Max.h"

namespace monitoring {

namespace {
TForm_Min_Max* The_TForm_Min_Max = nullptr;
} // namespace

TForm_Min_Max::TForm_Min_Max(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Min_Max");
    setWindowTitle(QStringLiteral("Min/Max"));
    The_TForm_Min_Max = this;
}

TForm_Min_Max::~TForm_Min_Max()
{
    if (The_TForm_Min_Max == this)
        The_TForm_Min_Max = nullptr;
}

} // namespace monitoring
