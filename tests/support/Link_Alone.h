#pragma once
// A link rig runs the protocols alone: the page logic that the wiring connects to the link's
// decoded replies and write runs is let go, as a rig with the link's hooks reset had it. The rig
// connects its own receivers afterwards and calls program::Wire_Program() when it ends.
#include "link/Link_Events.h"

#include <QMetaMethod>

namespace test_support {

inline void Link_Without_Page_Logic()
{
    using E = comm::Link_Events;
    const QMetaMethod page_signals[] = {
        QMetaMethod::fromSignal(&E::Config_Decoded),
        QMetaMethod::fromSignal(&E::Car_Number_Decoded),
        QMetaMethod::fromSignal(&E::Service_Time_Decoded),
        QMetaMethod::fromSignal(&E::Map_Decoded),
        QMetaMethod::fromSignal(&E::Gas_Layer_Decoded),
        QMetaMethod::fromSignal(&E::Factors_Decoded),
        QMetaMethod::fromSignal(&E::Gas_Fors_Buttons_Enabled),
        QMetaMethod::fromSignal(&E::Config_Errors_Pending),
        QMetaMethod::fromSignal(&E::Transmit_Progress),
        QMetaMethod::fromSignal(&E::Write_Run_Complete),
        QMetaMethod::fromSignal(&E::Map_Write_Due),
        QMetaMethod::fromSignal(&E::Write_Run_Interrupted),
        QMetaMethod::fromSignal(&E::Car_File_Changed),
    };
    for (const QMetaMethod& signal : page_signals)
        QObject::disconnect(&comm::link_events(), signal, nullptr, QMetaMethod());
}

} // namespace test_support
