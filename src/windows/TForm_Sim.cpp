#include "windows/TForm_Sim.h"

namespace comm {

TForm_Sim::TForm_Sim(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Sim");
    setWindowTitle(QStringLiteral("Simulator"));
}

} // namespace comm
