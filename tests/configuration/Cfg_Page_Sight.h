#pragma once
// The Configuration page shows one option group at a time, and its sync asks only the controls in
// sight what Qt tells nothing of: a test that types into a control, or changes one behind the page,
// first shows the group that holds it, as the fitter clicks it.
#include "windows/configuration/TabSheet_Configuration.h"

#include <QWidget>

#include <gtest/gtest.h>

inline void Bring_Into_Sight(configuration::TabSheet_Configuration& page, QWidget* control)
{
    for (int group = 0; group < 32 && !control->isVisible(); ++group) {
        page.Select_CFG_Option(group);
        page.Sync_Controls();
    }
    ASSERT_TRUE(control->isVisible()) << control->objectName().toStdString();
}

inline void Put_Out_Of_Sight(configuration::TabSheet_Configuration& page, QWidget* control)
{
    for (int group = 0; group < 32 && control->isVisible(); ++group) {
        page.Select_CFG_Option(group);
        page.Sync_Controls();
    }
    ASSERT_FALSE(control->isVisible()) << control->objectName().toStdString();
}
