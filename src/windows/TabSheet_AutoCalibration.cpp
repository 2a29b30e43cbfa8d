/*
 * Builds the page from a tab widget with two empty named sub-pages and a prompt label beneath them
 * in the layout.
 */
#include "windows/TabSheet_AutoCalibration.h"

#include <QLabel>
#include <QTabWidget>

namespace calibration {

TabSheet_AutoCalibration::TabSheet_AutoCalibration(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_AutoCalibration");
    PageControl_ACB = new QTabWidget(this);
    PageControl_ACB->setObjectName("PageControl_ACB");
    PageControl_ACB->setGeometry(4, 4, 764, 460);
    // Made without a parent because addTab takes ownership; the order of the addTab calls fixes
    // the indexes 0 and 1.
    auto* acb = new QWidget;
    acb->setObjectName("TabSheet_ACB");
    auto* adj = new QWidget;
    adj->setObjectName("TabSheet_ADJ");
    PageControl_ACB->addTab(acb, QStringLiteral("Auto calibration"));
    PageControl_ACB->addTab(adj, QStringLiteral("Adjustment"));
    // Made after the tab widget so that it stacks above it: the tabs reach down to 464 and the
    // label starts at 440.
    Label_ACB_Prompt = new QLabel(this);
    Label_ACB_Prompt->setObjectName("Label_ACB_Prompt");
    Label_ACB_Prompt->setGeometry(8, 440, 600, 18);
}

} // namespace calibration
