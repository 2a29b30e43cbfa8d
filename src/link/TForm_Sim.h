#pragma once
#include <QDialog>

namespace comm {

// Controller simulator.
class TForm_Sim : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);
};

} // namespace comm
