#pragma once
#include "core/Not_Built.h"

#include <QDialog>

namespace comm {

// Controller simulator.
class TForm_Sim : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);
    ~TForm_Sim() override;

    // The window while it exists (the program has one).
    static TForm_Sim* Instance();

    // The simulated values back at their start values.
    void Reset_Simulator() { shell::Log_Not_Built("Reset_Simulator"); }
    // Each slider puts its value into the simulated live frame and decodes it.
    void TrackBar_Sim_RPMChange() { shell::Log_Not_Built("TrackBar_Sim_RPMChange"); }
    void TrackBar_Sim_T_GasChange() { shell::Log_Not_Built("TrackBar_Sim_T_GasChange"); }
    void TrackBar_Sim_T_VapChange() { shell::Log_Not_Built("TrackBar_Sim_T_VapChange"); }
    void TrackBar_Sim_T_InsideChange() { shell::Log_Not_Built("TrackBar_Sim_T_InsideChange"); }
    void TrackBar_Sim_PressVapChange() { shell::Log_Not_Built("TrackBar_Sim_PressVapChange"); }
    void TrackBar_Sim_powerChange() { shell::Log_Not_Built("TrackBar_Sim_powerChange"); }
    void TrackBar_Sim_LiambdaChange() { shell::Log_Not_Built("TrackBar_Sim_LiambdaChange"); }
    void TrackBar_Sim_PetrolChange() { shell::Log_Not_Built("TrackBar_Sim_PetrolChange"); }
};

} // namespace comm
