/*
 * Names the simulator dialog and publishes the latest one made through Instance.
 */
#include "windows/TForm_Sim.h"

namespace comm {

namespace {
TForm_Sim* Window = nullptr;
}

TForm_Sim::TForm_Sim(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Sim");
    setWindowTitle(QStringLiteral("Simulator"));
    Window = this;
}

TForm_Sim::~TForm_Sim()
{
    // Only the published dialog withdraws the pointer.
    if (Window == this)
        Window = nullptr;
}

TForm_Sim* TForm_Sim::Instance() { return Window; }

} // namespace comm
