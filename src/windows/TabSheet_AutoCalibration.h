#pragma once
#include <QWidget>

class QLabel;
class QTabWidget;

namespace calibration {

// AutoCalibration page of the main window: sub-page 0 auto-calibration, sub-page 1 adjustment.
class TabSheet_AutoCalibration : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_AutoCalibration(QWidget* parent = nullptr);
    QTabWidget* PageControl_ACB = nullptr;
    QLabel* Label_ACB_Prompt = nullptr;
};

} // namespace calibration
