/*
 * Gives the loader dialog its object name and window title.
 */
#include "windows/TForm_Loader.h"

namespace firmware {

TForm_Loader::TForm_Loader(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Loader");
    setWindowTitle(QStringLiteral("Loader"));
}

} // namespace firmware
