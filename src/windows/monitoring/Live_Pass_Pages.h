#pragma once
// The windows' parts of the live pass (tools/monitoring/Live_Pass.h): the pages and the windows beside them
// take their places, each doing its part only while it exists.
#include <QMetaObject>

#include <vector>

namespace monitoring {

// The connections made, for the wiring to drop when it wires again.
std::vector<QMetaObject::Connection> Take_Live_Places();

} // namespace monitoring
