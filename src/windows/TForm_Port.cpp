/*
 * Gives the port dialog its object name and window title.
 */
#include "windows/TForm_Port.h"

namespace comm {

TForm_Port::TForm_Port(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Port");
    setWindowTitle(QStringLiteral("Port"));
}

} // namespace comm
