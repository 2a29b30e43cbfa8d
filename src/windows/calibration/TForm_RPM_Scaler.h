#pragma once
// The prescaler and sensitivity search window: it stays on top while the main window is
// disabled, shows what the search (tools/calibration/RPM_Scaler_Wizard) holds after every reply, and turns a
// wait wheel while it waits.
#include <QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;

namespace calibration {

class TForm_RPM_Scaler : public QDialog {
    Q_OBJECT
public:
    explicit TForm_RPM_Scaler(QWidget* parent = nullptr);

    // Handlers named as the program knows them; tests call them directly.
    void FormActivate();
    void FormShow();
    void FormClose();
    void Button_RPM_StartStopClick();
    // The window shows the search's state.
    void Refresh();
    void Wheel_Step();
    void Texts();
    static QColor Panel_Color(const QWidget* panel);

    QWidget* Panel_RPM_Scaler_GEN = nullptr;
    QWidget* Panel_RPM_RPM = nullptr;
    QLabel* Label_RPM_RPM = nullptr;
    QLabel* Label_RPM_RPM_Data = nullptr;
    QWidget* Panel_RPM_Scaler = nullptr;
    QLabel* Label_RPM_Scaler = nullptr;
    QLabel* Label_RPM_Scaler_Data = nullptr;
    QWidget* Panel_RPM_Sensitiv = nullptr;
    QLabel* Label_RPM_Sensitiv = nullptr;
    QLabel* Label_RPM_Sensitiv_Data = nullptr;
    QWidget* Panel_RPM_Comments = nullptr;
    QLabel* Label_RPM_Comments = nullptr;
    QPushButton* Button_RPM_StartStop = nullptr;
    QLabel* Image_RPM_Scaler_Time = nullptr;
    QLabel* Label_RPM_Timer_Interval = nullptr;
    int32_t Wheel_Spoke_Index = -1;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
};

} // namespace calibration
