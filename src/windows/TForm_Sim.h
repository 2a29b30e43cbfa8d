#pragma once
#include <QDialog>

namespace comm {

// Controller simulator.
class TForm_Sim : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);

    // The vaporizer-temperature slider moved; refreshes the simulated live values.
    void TrackBar_Sim_T_VapChange() {}
};

} // namespace comm
