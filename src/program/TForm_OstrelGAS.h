#pragma once
// The main window: one client panel with the eight pages, the status panels and the shell's timers.
#include <QTimer>
#include <QWidget>

#include <memory>

class QLabel;
class QTabWidget;

namespace monitoring { class TabSheet_General; class TabSheet_Oscilloscope; class TabSheet_Errors; }
namespace configuration { class TabSheet_Configuration; }
namespace comm { class Link; }
namespace calibration { class TabSheet_Calibration; class TabSheet_AutoCalibration; }

namespace shell {

class TabSheet_Settings;
class TabSheet_About;

class TForm_OstrelGAS : public QWidget {
    Q_OBJECT
public:
    enum Page { General, Configuration, Calibration, Oscilloscope, AutoCalibration, Errors, SettingsPage, About };
    static constexpr int Designed_Client_Width = 785;
    static constexpr int Designed_Client_Height = 517;

    explicit TForm_OstrelGAS(QWidget* parent = nullptr);
    ~TForm_OstrelGAS() override;

    // Handlers named as the program knows them; tests call them directly.
    void FormCreate();
    void Startup_After_Create();
    void FormShow();
    void FormActivate();
    void FormCanResize();
    void Timer_ResizeTimer();
    void PageControl_OstrelGASChange();
    void Page_Setup();
    void Restore_Window_Placement();
    void Select_Start_Page();
    void FormClose();
    void FormDestroy();
    void Timer_ErrorTimer();
    void Timer_EventTimer();
    void Timer_Sound_AccessTimer();

    // Integer scale of the client panel, in ten-thousandths of its designed size.
    int Panel_Scale() const { return Panel_Scale_; }

    QWidget* Panel_OstrelGAS = nullptr;
    QTabWidget* PageControl_OstrelGAS = nullptr;
    monitoring::TabSheet_General* TabSheet_General = nullptr;
    configuration::TabSheet_Configuration* TabSheet_Configuration = nullptr;
    calibration::TabSheet_Calibration* TabSheet_Calibration = nullptr;
    monitoring::TabSheet_Oscilloscope* TabSheet_Oscilloscope = nullptr;
    calibration::TabSheet_AutoCalibration* TabSheet_AutoCalibration = nullptr;
    monitoring::TabSheet_Errors* TabSheet_Errors = nullptr;
    ::shell::TabSheet_Settings* TabSheet_Settings = nullptr;
    ::shell::TabSheet_About* TabSheet_About = nullptr;

    QLabel* Label_ConnectStatus = nullptr;
    QLabel* Panel_ConnectStatus_PerCent = nullptr;
    QLabel* Panel_ErrorStatus = nullptr;
    QLabel* Label_ErrorStatus = nullptr;  // fills Panel_ErrorStatus
    // The new-car start panel; while it shows, maximising does not rescale.
    QWidget* Panel_New_Car = nullptr;

    // The link: the port component ComPort and the link clocks Timer_Sending, Timer_Connect,
    // Timer_Check_Tx.
    std::unique_ptr<comm::Link> Link_Engine;

    QTimer Timer_Resize;
    QTimer Timer_Error;
    QTimer Timer_Event;
    QTimer Timer_Sound_Access;

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Build_Controls();
    void Scale_Panel(int factor);
    void Show_Link_Down();
    void Bind_Status_Panel();

    int Panel_Scale_ = 10000;
    bool Creating_ = true;
};

} // namespace shell
