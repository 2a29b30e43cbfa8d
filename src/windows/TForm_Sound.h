#pragma once
#include <QDialog>

namespace monitoring {

// Event sounds.
class TForm_Sound : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sound(QWidget* parent = nullptr);
};

} // namespace monitoring
