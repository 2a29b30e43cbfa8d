/*
 * Applies the calibration items of a view one by one, adjusting two of them to the map and trace
 * buttons before the plain change is made.
 */
#include "windows/calibration/Calibration_SL_View.h"

#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/widgets/SL_View_Apply.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace calibration {

namespace {

// The gas temperature shares its place with the map and the trace: it shows only while neither is.
bool Room_For_Gas_Temperature(const TabSheet_Calibration& p)
{
    return !p.Button_CLB_Mapa->isChecked() && !p.Button_CLB_Trace->isChecked();
}

void Release_Map_Button(TabSheet_Calibration& p)
{
    if (!p.Button_CLB_Mapa->isChecked())
        return;
    {
        // The button's signals are held back while it is released; the toggle's work is done by
        // the direct call below.
        const QSignalBlocker block(p.Button_CLB_Mapa);
        p.Button_CLB_Mapa->setChecked(false);
    }
    p.CLB_Map_Toggle();
}

} // namespace

void Apply_SL_View(TabSheet_Calibration* page, const std::vector<configuration::SL_View_Item>& items)
{
    using configuration::SL_Change;
    if (!page)
        return;
    // Each item is copied, since On may be changed below without touching the caller's list.
    for (configuration::SL_View_Item i : items) {
        if (i.Page != configuration::SL_Page::Calibration)
            continue;
        QWidget* w = widgets::SL_Item_Control(page, i);
        if (!w)
            continue;
        if (i.Change == SL_Change::Visible && i.On && w == page->Panel_CLB_TempGas_Panel)
            i.On = Room_For_Gas_Temperature(*page);
        // A checked map button is released first, so the plain item finds it already up.
        if (i.Change == SL_Change::Button_Up && w == page->Button_CLB_Mapa)
            Release_Map_Button(*page);
        widgets::Apply_Plain_SL_Item(w, i);
    }
}

} // namespace calibration
