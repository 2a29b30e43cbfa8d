#pragma once
// A link rig runs the protocols alone: the page logic that the wiring connects to the link's
// decoded replies and write runs is let go, as a rig with the link's hooks reset had it. The rig
// connects its own receivers afterwards and calls program::Wire_Program() when it ends.
#include "link/Link_Events.h"

namespace test_support {

inline void Link_Without_Page_Logic()
{
    using E = comm::Link_Events;
    E* e = &comm::link_events();
    QObject::disconnect(e, &E::Config_Decoded, nullptr, nullptr);
    QObject::disconnect(e, &E::Car_Number_Decoded, nullptr, nullptr);
    QObject::disconnect(e, &E::Service_Time_Decoded, nullptr, nullptr);
    QObject::disconnect(e, &E::Map_Decoded, nullptr, nullptr);
    QObject::disconnect(e, &E::Gas_Layer_Decoded, nullptr, nullptr);
    QObject::disconnect(e, &E::Factors_Decoded, nullptr, nullptr);
    QObject::disconnect(e, &E::Gas_Fors_Buttons_Enabled, nullptr, nullptr);
    QObject::disconnect(e, &E::Config_Errors_Pending, nullptr, nullptr);
    QObject::disconnect(e, &E::Transmit_Progress, nullptr, nullptr);
    QObject::disconnect(e, &E::Write_Run_Complete, nullptr, nullptr);
    QObject::disconnect(e, &E::Map_Write_Due, nullptr, nullptr);
    QObject::disconnect(e, &E::Write_Run_Interrupted, nullptr, nullptr);
    QObject::disconnect(e, &E::Car_File_Changed, nullptr, nullptr);
}

} // namespace test_support
