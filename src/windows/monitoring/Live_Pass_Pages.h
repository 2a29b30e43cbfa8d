#pragma once
// The windows' parts of the live pass (tools/monitoring/Live_Pass.h): the pages and the windows beside them
// take their places, each doing its part only while it exists.
namespace monitoring {

void Take_Live_Places();

} // namespace monitoring
