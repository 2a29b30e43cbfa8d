/*
 * Ties the hiding of the RPM dialog to shared state: hideEvent calls FormClose, which clears the
 * open flag and the button.
 */
#include "windows/TForm_RPM.h"

#include "model/Calibration_Run_State.h"
#include "tools/CFG_Editors.h"

namespace calibration {

TForm_RPM::TForm_RPM(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_RPM");
    setWindowTitle(QStringLiteral("RPM"));
}

void TForm_RPM::FormClose()
{
    state().Form_RPM_Open = 0;
    configuration::Ctl("Button_CFG_RPM_set").Checked = false;
    // Comes after the write, so the change it announces includes the released button.
    configuration::Controls_Changed();
}

void TForm_RPM::hideEvent(QHideEvent* event)
{
    FormClose();
    QDialog::hideEvent(event);
}

} // namespace calibration
