#pragma once
#include <QDialog>

namespace calibration {

// RPM settings.
class TForm_RPM : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RPM(QWidget* parent = nullptr);
};

} // namespace calibration
