/*
 * Names the dialog and publishes it through Instance from construction until destruction.
 */
#include "windows/TForm_Min_Max.h"

namespace monitoring {

namespace {
TForm_Min_Max* Form = nullptr;
} // namespace

TForm_Min_Max::TForm_Min_Max(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Min_Max");
    setWindowTitle(QStringLiteral("Min/Max"));
    Form = this;
}

TForm_Min_Max::~TForm_Min_Max()
{
    // A later dialog may have replaced this one, and its pointer must survive.
    if (Form == this)
        Form = nullptr;
}

TForm_Min_Max* TForm_Min_Max::Instance() { return Form; }

} // namespace monitoring
