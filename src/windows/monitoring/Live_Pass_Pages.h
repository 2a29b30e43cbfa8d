#pragma once
// The windows' parts of the live pass (tools/monitoring/Live_Pass.h): the receivers that find
// the pages and the windows beside them hand each part its window, and call it only while the
// window exists.
#include "link/Live_Data.h"

#include <QMetaObject>

#include <functional>
#include <vector>

namespace monitoring {

class TabSheet_General;
class TabSheet_Oscilloscope;
class TForm_OG_Drive;

// The injector-set button follows the controller's mode, without its click.
void Inject_Set_Mode_Part(TabSheet_General& page, const comm::Live_Values& v);
// The test drive is fed while its window is open.
void Test_Drive_Part(TForm_OG_Drive& window, const comm::Live_Values& v);
// The gas buttons follow the injectors on gas; in injector-set mode, the injectors set.
void Gas_Buttons_Part(TabSheet_General& page, const comm::Live_Values& v);
void Inject_Set_Buttons_Part(TabSheet_General& page, const comm::Live_Values& v);
// The page's displays while it is the current one.
void General_Page_Part(TabSheet_General& page, const comm::Live_Values& v);

// The Oscilloscope page's turns: its sample after every reply, its recording and its boxes in
// every live pass, each on the page `page` finds when the turn comes (none: nothing). The live
// pass's connections made, for the caller to drop.
std::vector<QMetaObject::Connection> Take_OSC_Turns(std::function<TabSheet_Oscilloscope*()> page);

} // namespace monitoring
