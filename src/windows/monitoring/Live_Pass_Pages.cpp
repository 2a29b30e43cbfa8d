#include "windows/monitoring/Live_Pass_Pages.h"

#include "model/Configuration_State.h"
#include "tools/monitoring/Live_Page_Displays.h"
#include "tools/monitoring/Live_Pass.h"
#include "windows/monitoring/TForm_OG_Drive.h"
#include "windows/monitoring/TabSheet_General.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include <QPushButton>
#include <QSignalBlocker>

namespace monitoring {

void Inject_Set_Mode_Part(TabSheet_General& p, const comm::Live_Values& v)
{
    if (Inject_Set_Asked(v.Reply_Bytes[4], p.Button_GEN_Inject_Set->isChecked())) {
        const QSignalBlocker quiet(p.Button_GEN_Inject_Set);
        p.Button_GEN_Inject_Set->setChecked(true);
        p.Apply_Inject_Set_Mode();
    }
}

void Test_Drive_Part(TForm_OG_Drive& f, const comm::Live_Values& v)
{
    if (f.Drive.State.Drive_Window_Open)
        f.Test_Drive_Update(v.Live_RPM);
}

void Gas_Buttons_Part(TabSheet_General& p, const comm::Live_Values& v)
{
    p.Move_Gas_Buttons(Gas_Buttons_In_Gas(v.Injector_On_Flags, configuration::state().Configuration.Inject_Num));
    p.Update_Gas_Fors_All();
}

void Inject_Set_Buttons_Part(TabSheet_General& p, const comm::Live_Values& v)
{
    if (p.Button_GEN_Inject_Set->isChecked())
        p.Move_Gas_Buttons(Gas_Buttons_In_Inject_Set(v.Injector_On_Flags));
}

void General_Page_Part(TabSheet_General& p, const comm::Live_Values& v)
{
    if (p.Is_Current_Page())
        p.Show_Live_Displays(v);
}

std::vector<QMetaObject::Connection> Take_OSC_Turns(std::function<TabSheet_Oscilloscope*()> page)
{
    TabSheet_Oscilloscope::Take_Reply_Turn(page);
    Live_Pass_Events& places = live_pass_events();
    return {
        QObject::connect(&places, &Live_Pass_Events::OSC_Recording,
                         [page](const comm::Live_Values& v) {
                             if (TabSheet_Oscilloscope* p = page())
                                 p->Record_OSC_Sample(v);
                         }),
        QObject::connect(&places, &Live_Pass_Events::Oscilloscope_Page,
                         [page](const comm::Live_Values& v) {
                             if (TabSheet_Oscilloscope* p = page())
                                 p->Show_OSC_Live_Values(v);
                         }),
    };
}

} // namespace monitoring
