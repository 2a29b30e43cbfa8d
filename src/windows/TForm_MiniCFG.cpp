/*
 * Gives the configuration help dialog its object name and window title.
 */
#include "windows/TForm_MiniCFG.h"

namespace configuration {

TForm_MiniCFG::TForm_MiniCFG(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_MiniCFG");
    setWindowTitle(QStringLiteral("Help"));
}

} // namespace configuration
