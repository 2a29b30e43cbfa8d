#pragma once
#include <QWidget>

namespace calibration {

// Calibration page of the main window.
class TabSheet_Calibration : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Calibration(QWidget* parent = nullptr);
};

} // namespace calibration
