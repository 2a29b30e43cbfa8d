#include "windows/monitoring/Monitoring_SL_View.h"

#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/widgets/SL_View_Apply.h"

#include <QCheckBox>

#include <cstddef>

namespace monitoring {

namespace {

void Uncheck_Channel(TabSheet_Oscilloscope& p, QWidget* box)
{
    for (size_t c = 0; c < p.Channel_Box.size(); ++c)
        if (p.Channel_Box[c] == box && p.Channel_Box[c]->isChecked()) {
            p.Channel_Box[c]->setChecked(false);
            p.CheckBox_OSC_ChannelClick(static_cast<int>(c));
        }
}

} // namespace

void Apply_SL_View(TabSheet_General* page, const std::vector<configuration::SL_View_Item>& items)
{
    if (!page)
        return;
    for (const configuration::SL_View_Item& i : items)
        if (i.Page == configuration::SL_Page::General)
            if (QWidget* w = widgets::SL_Item_Control(page, i))
                widgets::Apply_Plain_SL_Item(w, i);
}

void Apply_SL_View(TabSheet_Oscilloscope* page, const std::vector<configuration::SL_View_Item>& items)
{
    if (!page)
        return;
    for (const configuration::SL_View_Item& i : items) {
        if (i.Page != configuration::SL_Page::Oscilloscope)
            continue;
        QWidget* w = widgets::SL_Item_Control(page, i);
        if (!w)
            continue;
        if (i.Change == configuration::SL_Change::Uncheck)
            Uncheck_Channel(*page, w);
        widgets::Apply_Plain_SL_Item(w, i);
    }
}

} // namespace monitoring
