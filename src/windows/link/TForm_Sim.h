#pragma once
#include "tools/link/Sim_Frame.h"

#include <QDialog>
#include <QTimer>

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace comm {

// Controller simulator: sliders for a simulated engine whose every change is decoded as a live
// reply, as if a controller had answered. Nothing goes to the port.
class TForm_Sim : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Sim(QWidget* parent = nullptr);
    ~TForm_Sim() override;

    // The factors at 1.0 and the sliders at their start values (each sends).
    void Reset_Simulator();
    // Gas times and byte 8 into the frame, the frame into the receive buffer, and one live pass.
    void Sim_Send_Frame();

    // Each slider puts its value into the simulated live frame and decodes it.
    void TrackBar_Sim_RPMChange();
    void TrackBar_Sim_T_GasChange();
    void TrackBar_Sim_T_VapChange();
    void TrackBar_Sim_T_InsideChange();
    void TrackBar_Sim_PressVapChange();
    void TrackBar_Sim_PressCollectChange();
    void TrackBar_Sim_powerChange();
    void TrackBar_Sim_LiambdaChange();
    void TrackBar_Sim_PetrolChange();
    // Cylinder 1..6 (TrackBar_Sim_Fors1Change .. TrackBar_Sim_Fors6Change).
    void TrackBar_Sim_ForsChange(int cylinder);

    void CheckBox_Sim_AutoClick();
    void Timer_Sim_Auto_ForsTimer();
    void Button_Sim_ApplyClick();
    // The window closing: the main window's box unticked, the sweep stopped, the map view back.
    void FormClose();
    void FormKeyDown(int qt_key);

    // The sweep's pace and step as typed, held within their range.
    int32_t Sim_Speed() const;
    int32_t Sim_Step() const;

    Sim_Frame Frame;
    bool Sim_Petrol_Sync = false;

    QSlider* TrackBar_Sim_RPM = nullptr;
    QSlider* TrackBar_Sim_T_Gas = nullptr;
    QSlider* TrackBar_Sim_T_Vap = nullptr;
    QSlider* TrackBar_Sim_T_Inside = nullptr;
    QSlider* TrackBar_Sim_PressVap = nullptr;
    QSlider* TrackBar_Sim_PressCollect = nullptr;
    QSlider* TrackBar_Sim_power = nullptr;
    QSlider* TrackBar_Sim_Liambda = nullptr;
    QSlider* TrackBar_Sim_Petrol = nullptr;
    std::array<QSlider*, Sim_Cylinders> TrackBar_Sim_Fors{};

    QLineEdit* Edit_Sim_RPM = nullptr;
    QLineEdit* Edit_Sim_T_Gas = nullptr;
    QLineEdit* Edit_Sim_T_Vap = nullptr;
    QLineEdit* Edit_Sim_T_Inside = nullptr;
    QLineEdit* Edit_Sim_PressVap = nullptr;
    QLineEdit* Edit_Sim_PressCollect = nullptr;
    QLineEdit* Edit_Sim_PressDiff = nullptr;
    QLineEdit* Edit_Sim_power = nullptr;
    QLineEdit* Edit_Sim_Liambda = nullptr;
    QLineEdit* Edit_Sim_Petrol = nullptr;
    std::array<QLineEdit*, Sim_Cylinders> Edit_Sim_Fors{};

    QCheckBox* CheckBox_Sim_Auto = nullptr;
    QCheckBox* CheckBox_Sim_Back = nullptr;
    QLineEdit* Edit_Sim_Speed = nullptr;
    QSpinBox* UpDown_Sim_Speed = nullptr;
    QLineEdit* Edit_Sim_Step = nullptr;
    QSpinBox* UpDown_Sim_Step = nullptr;
    QPushButton* Button_Sim_Apply = nullptr;
    QTimer Timer_Sim_Auto_Fors;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Sim_Config Config() const;
    void Show_Pressures(QLineEdit* own, size_t at);
};

} // namespace comm
