#include "windows/configuration/SL_View_Pages.h"

#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/calibration/TabSheet_Calibration.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "core/Translate.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

#include <cstddef>

namespace configuration {

namespace {

QWidget* Page_Of(SL_Page page)
{
    switch (page) {
    case SL_Page::General: return monitoring::TabSheet_General::Instance();
    case SL_Page::Calibration: return calibration::TabSheet_Calibration::Instance();
    case SL_Page::Oscilloscope: return monitoring::TabSheet_Oscilloscope::Instance();
    case SL_Page::Configuration: break;
    }
    return nullptr;
}

QWidget* Find(QWidget* page, const char* name)
{
    return page ? page->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
}

// The gas temperature shares its place with the map and the trace: it shows only while neither is.
bool Calibration_Room_For_Gas_Temperature(const calibration::TabSheet_Calibration& p)
{
    return !p.Button_CLB_Mapa->isChecked() && !p.Button_CLB_Trace->isChecked();
}

void Release_Map_Button(calibration::TabSheet_Calibration& p)
{
    if (!p.Button_CLB_Mapa->isChecked())
        return;
    {
        const QSignalBlocker block(p.Button_CLB_Mapa);
        p.Button_CLB_Mapa->setChecked(false);
    }
    p.CLB_Map_Toggle();
}

void Uncheck_Channel(monitoring::TabSheet_Oscilloscope& p, QWidget* box)
{
    for (size_t c = 0; c < p.Channel_Box.size(); ++c)
        if (p.Channel_Box[c] == box && p.Channel_Box[c]->isChecked()) {
            p.Channel_Box[c]->setChecked(false);
            p.CheckBox_OSC_ChannelClick(static_cast<int>(c));
        }
}

} // namespace

void Apply_SL_View_Pages(const std::vector<SL_View_Item>& items)
{
    for (const SL_View_Item& i : items) {
        QWidget* page = Page_Of(i.Page);
        QWidget* w = Find(page, i.Control);
        if (!w)
            continue;
        switch (i.Change) {
        case SL_Change::Visible: {
            bool on = i.On;
            auto* clb = calibration::TabSheet_Calibration::Instance();
            if (on && page == clb && w == clb->Panel_CLB_TempGas_Panel)
                on = Calibration_Room_For_Gas_Temperature(*clb);
            w->setVisible(on);
            break;
        }
        case SL_Change::Enabled: w->setEnabled(i.On); break;
        case SL_Change::Uncheck:
            if (auto* osc = monitoring::TabSheet_Oscilloscope::Instance(); osc && page == osc)
                Uncheck_Channel(*osc, w);
            break;
        case SL_Change::Button_Up:
            if (auto* clb = calibration::TabSheet_Calibration::Instance(); clb && page == clb && w == clb->Button_CLB_Mapa)
                Release_Map_Button(*clb);
            break;
        }
    }
}

void Show_SL_Preheating_Texts(const std::string& caption, const std::string& hint)
{
    TabSheet_Configuration* page = TabSheet_Configuration::Instance();
    if (!page)
        return;
    if (auto* l = qobject_cast<QLabel*>(page->Control("Label_CFG_PG_Preheating_Temp")))
        l->setText(shell::Decode_Text(caption));
    if (QWidget* w = page->Control("Label_CFG_PG_Preheating")) {
        // A control whose tool-tip nothing has switched yet shows none until the hints come on.
        if (!Show_Hint_Switched(w))
            Set_Show_Hint(w, false);
        w->setToolTip(shell::Decode_Text(hint));
    }
}

} // namespace configuration
