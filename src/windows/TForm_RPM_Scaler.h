#pragma once
#include <QDialog>

namespace calibration {

// RPM prescaler and sensitivity search.
class TForm_RPM_Scaler : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RPM_Scaler(QWidget* parent = nullptr);
};

} // namespace calibration
