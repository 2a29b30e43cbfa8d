/*
 * Sets up an empty dialog with an object name and a title.
 */
#include "link/TForm_OG_Error.h"

namespace comm {

TForm_OG_Error::TForm_OG_Error(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_OG_Error");
    setWindowTitle(QStringLiteral("Transmission errors"));
}

} // namespace comm
