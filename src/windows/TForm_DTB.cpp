/*
 * Gives the clients dialog its object name and window title.
 */
#include "windows/TForm_DTB.h"

namespace configuration {

TForm_DTB::TForm_DTB(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_DTB");
    setWindowTitle(QStringLiteral("Clients"));
}

} // namespace configuration
