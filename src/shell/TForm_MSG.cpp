/*
 * Builds the message dialog as a titled QDialog with no controls.
 */
#include "shell/TForm_MSG.h"

namespace shell {

TForm_MSG::TForm_MSG(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_MSG");
    setWindowTitle(QStringLiteral("Message"));
}

} // namespace shell
