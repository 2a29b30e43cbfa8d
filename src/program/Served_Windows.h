#pragma once
// The pages and the window the wiring's handlers reach. The main window hands its pages as it makes
// them and the window set its message window; a test rig that makes one of them alone hands it
// itself. The last handed is served; a window gone is served no more.
#include <QPointer>

namespace calibration { class TabSheet_AutoCalibration; class TabSheet_Calibration; }
namespace configuration { class TabSheet_Configuration; }
namespace monitoring { class TabSheet_Oscilloscope; }
namespace shell { class TForm_MSG; }

namespace program {

struct Served_Windows {
    QPointer<configuration::TabSheet_Configuration> Configuration;
    QPointer<calibration::TabSheet_Calibration> Calibration;
    QPointer<monitoring::TabSheet_Oscilloscope> Oscilloscope;
    QPointer<calibration::TabSheet_AutoCalibration> AutoCalibration;
    QPointer<shell::TForm_MSG> MSG;

    // Whoever handed a window takes it back before the window goes: the wiring serves it no more.
    void Forget(const QObject* window);
};

// The program's; a renewed program keeps them, as it keeps its windows.
Served_Windows& Served();

} // namespace program
