#pragma once
// The calibration windows' places in the live pass (tools/monitoring/Live_Pass.h), each on the
// window its finder gives when the pass comes there; an empty finder or none found: nothing.
#include <QMetaObject>

#include <functional>
#include <vector>

namespace calibration {

class TabSheet_AutoCalibration;
class TabSheet_Calibration;
class TForm_Lambda;

// The Calibration page's values while it is the current one, the AutoCalibration page's values,
// the lambda corrector's samples. The connections made, for the caller to drop.
std::vector<QMetaObject::Connection> Take_Live_Places(std::function<TabSheet_Calibration*()> calibration_page,
                                                      std::function<TabSheet_AutoCalibration*()> autocalibration_page,
                                                      std::function<TForm_Lambda*()> lambda_window);

} // namespace calibration
