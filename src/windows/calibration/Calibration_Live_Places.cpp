/*
 * Hooks three signals of the live pass to the calibration windows. Each handler owns its finder
 * and asks it again on every pass, so no window pointer is kept in between and a window may come
 * or go without reconnecting.
 */
#include "windows/calibration/Calibration_Live_Places.h"

#include "link/Live_Data.h"
#include "tools/monitoring/Live_Pass.h"
#include "windows/calibration/TForm_Lambda.h"
#include "windows/calibration/TabSheet_AutoCalibration.h"
#include "windows/calibration/TabSheet_Calibration.h"

namespace calibration {

namespace {

// Calling an empty std::function throws, so it is tested first.
template <typename W> W* Found(const std::function<W*()>& find) { return find ? find() : nullptr; }

} // namespace

std::vector<QMetaObject::Connection> Take_Live_Places(std::function<TabSheet_Calibration*()> calibration_page,
                                                      std::function<TabSheet_AutoCalibration*()> autocalibration_page,
                                                      std::function<TForm_Lambda*()> lambda_window)
{
    using monitoring::Live_Pass_Events;
    Live_Pass_Events& places = monitoring::live_pass_events();
    // No receiver object is given, so destroying a window ends none of these connections; they
    // last until the caller disconnects them or the sender goes.
    return {
        QObject::connect(&places, &Live_Pass_Events::Calibration_Page,
                         [find = std::move(calibration_page)](const comm::Live_Values& v) {
                             // A page that exists but is not the current one skips the pass.
                             if (TabSheet_Calibration* p = Found(find); p && p->Is_Current_Page())
                                 p->Show_CLB_Live_Values(v);
                         }),
        QObject::connect(&places, &Live_Pass_Events::AutoCalibration_Page,
                         [find = std::move(autocalibration_page)](const comm::Live_Values& v) {
                             if (TabSheet_AutoCalibration* p = Found(find))
                                 p->Show_Live_Values(v);
                         }),
        QObject::connect(&places, &Live_Pass_Events::Lambda_Corrector,
                         [find = std::move(lambda_window)](const comm::Live_Values& v) {
                             if (TForm_Lambda* f = Found(find))
                                 f->Lambda_Add_Input_Sample(v.Live_Lambda, v.Live_Lambda_Output);
                         }),
    };
}

} // namespace calibration
