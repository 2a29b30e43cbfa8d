/*
 * Finds the control an item names and sets its visible or enabled state; the lookup can return
 * nullptr and the apply step does not test for it, so callers check in between.
 */
#include "windows/widgets/SL_View_Apply.h"

#include <QString>
#include <QWidget>

namespace widgets {

QWidget* SL_Item_Control(QWidget* page, const configuration::SL_View_Item& item)
{
    // The search is recursive: a control nested in a panel or group is found too.
    return page ? page->findChild<QWidget*>(QString::fromLatin1(item.Control)) : nullptr;
}

void Apply_Plain_SL_Item(QWidget* control, const configuration::SL_View_Item& item)
{
    switch (item.Change) {
    case configuration::SL_Change::Visible: control->setVisible(item.On); break;
    case configuration::SL_Change::Enabled: control->setEnabled(item.On); break;
    case configuration::SL_Change::Uncheck:
    case configuration::SL_Change::Button_Up: break;
    }
}

} // namespace widgets
