#pragma once
#include "core/Not_Built.h"

#include <QDialog>

namespace comm {

// Controller simulator.
class TForm_Sim : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);

    // The vaporizer-temperature slider moved; refreshes the simulated live values.
    void TrackBar_Sim_T_VapChange() { shell::Log_Not_Built("TrackBar_Sim_T_VapChange"); }
};

} // namespace comm
