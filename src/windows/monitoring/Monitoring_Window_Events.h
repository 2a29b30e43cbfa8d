#pragma once
// What the monitoring windows and their functions tell other windows: a window of another
// subsystem is connected by its subsystem's wiring; a monitoring window connects itself.
#include <QObject>

namespace monitoring {

class Monitoring_Window_Events : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

Q_SIGNALS:
    // The live pass's status block: a live reply ran it, and the controller reported the
    // configuration saved; the new-car wizard follows both while it is open.
    void Status_Live_Reply();
    void Status_Save_Reported();
    // The General page's work-mode button moved the work state on: the simulator's vaporizer
    // temperature follows it.
    void Work_State_Stepped();
    // The controller's sensor errors as lines of the language: the Errors page shows them.
    void Sensor_Error_Lines(const QString& lines);
    // The oscilloscope settings are to be shown again: the Oscilloscope page shows them.
    void OSC_Settings_Asked();
};
Monitoring_Window_Events& monitoring_window_events();

} // namespace monitoring
