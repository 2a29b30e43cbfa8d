#pragma once
// The test drive window: times the engine's run-up between two engine speeds, given directly or
// as road speeds tied to the engine speed by Set. What it shows comes from tools/monitoring/Test_Drive.
#include "tools/monitoring/Test_Drive.h"

#include <QDialog>
#include <QTimer>

#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace monitoring {

class TForm_OG_Drive : public QDialog {
    Q_OBJECT
public:
    explicit TForm_OG_Drive(QWidget* parent = nullptr);
    ~TForm_OG_Drive() override;

    Test_Drive Drive;

    // Per live reply while the window is open: the engine speed and the run.
    void Test_Drive_Update(int32_t rpm);
    // The time's decimal separator: the system's; tests set another.
    QString Decimal_Separator;

    // Handlers named as the program knows them; tests call them directly.
    void FormActivate();
    void FormClose();
    void Button_Drive_SetClick();
    void Timer_OG_DriveTimer();
    void RadioButton_Drive_SpeedClick();
    void Label_Drive_SpeedClick();
    void Label_Drive_RPMClick();
    void Drive_Translate();
    void Drive_Captions();
    // The controls show what Drive holds.
    void Refresh();

    QWidget* Panel_OG_Drive = nullptr;
    QWidget* Panel_Drive_Time = nullptr;
    QLabel* Label_Drive_Time = nullptr;
    QLabel* Label_Drive_Current_Time = nullptr;
    QWidget* Panel_Drive_RPM = nullptr;
    QLabel* Label_Drive_RPM_Current = nullptr;
    QRadioButton* RadioButton_Drive_Speed = nullptr;
    QRadioButton* RadioButton_Drive_RPM = nullptr;
    QLabel* Label_Drive_Speed = nullptr;
    QLabel* Label_Drive_RPM = nullptr;
    QLabel* Label_Drive_From = nullptr;
    QLabel* Label_Drive_To = nullptr;
    QSpinBox* SpinEdit_Drive_Speed_From = nullptr;
    QSpinBox* SpinEdit_Drive_Speed_To = nullptr;
    QSpinBox* SpinEdit_Drive_RPM_From = nullptr;
    QSpinBox* SpinEdit_Drive_RPM_To = nullptr;
    QPushButton* Button_Drive_Set = nullptr;
    QLabel* Label_Drive_Set_Right = nullptr;
    QLabel* Label_Drive_Set_Up1 = nullptr;
    QLabel* Label_Drive_Set_Up2 = nullptr;
    QTimer Timer_OG_Drive;

    QSpinBox* Editor(Drive_Editor_Id id) const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace monitoring
