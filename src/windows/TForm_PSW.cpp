#include "windows/TForm_PSW.h"

namespace comm {

TForm_PSW::TForm_PSW(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_PSW");
    setWindowTitle(QStringLiteral("Password"));
}

} // namespace comm
