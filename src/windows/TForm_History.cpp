/*
 * Gives the history dialog its object name and window title.
 */
#include "windows/TForm_History.h"

namespace monitoring {

TForm_History::TForm_History(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_History");
    setWindowTitle(QStringLiteral("History"));
}

} // namespace monitoring
