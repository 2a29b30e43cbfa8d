#pragma once
// Status steps the link runs: the short-petrol-pulse warning and the receive-data messages.
#include <QPointer>

#include <cstdint>
#include <string>

class QTimer;

namespace comm {

class Short_Pulse_Class {
public:
    // The 10 s timer of the warning, owned by the page that shows it; without one the warning is
    // listed and never timed.
    void Take_Timer(QTimer* timer);

    // Petrol injection time t in microseconds, for every decoded live frame.
    void Check_Short_Pulse(int32_t t);
    // Stops the timer, if one is handed and still there.
    void Stop_Timer();

    int32_t Max_Short_Pulse = 0; // tenths of a millisecond
    std::string Short_Pulse_Text;

private:
    // Goes null with the page, so a report outliving its page never reaches a timer gone.
    QPointer<QTimer> Timer;
};

// The program's one report; its 10 s timer is the General page's Timer_Short_Pulse.
Short_Pulse_Class& Short_Pulse();

} // namespace comm
