#pragma once
// The main window: one client panel with the eight pages, the status panels and the shell's timers.
#include "core/Shell_State.h"

#include <QImage>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace monitoring { class TabSheet_General; class TabSheet_Oscilloscope; class TabSheet_Errors; }
namespace widgets { class Lamp_Label; }
namespace configuration { class TabSheet_Configuration; }
namespace comm { class Link; }
namespace calibration { class TabSheet_Calibration; class TabSheet_AutoCalibration; }

namespace shell {

class TabSheet_Settings;
class TabSheet_About;
class Hot_Keys;
class Window_Controls;

class TForm_OstrelGAS : public QWidget {
    Q_OBJECT
public:
    using enum Main_Page;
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
    // Sets what the window and its Settings page show of the settings (the priority box, the
    // window's place, the page shown) into the settings' view state, while it is the program's main
    // window: the save and the change marks read it there.
    void Keep_Settings_View();
    void Select_Start_Page();
    void FormClose();
    void FormDestroy();
    void Timer_ErrorTimer();
    void Timer_EventTimer();
    void Timer_Sound_AccessTimer();
    // The trends' and the jets bar's places on the pages, handed to the logic that draws into them.
    void Hand_Picture_Places();

    // The window side of the link (the link has set its own flags and timers already).
    void Link_Established();
    void Link_Lost();
    void Enable_Link_Controls(bool on);
    // The watchdog's report: transmit gauge hidden, input button shown.
    void Watchdog_Report();
    // A press on the port label or the link-quality percentage: the right button opens the help
    // pop-up on the port settings.
    void Panel_PortStatusMouseDown(Qt::MouseButton button);
    // The port label and the controller label, in a colour pair (background slot, text slot + 1).
    void Show_Port_Status(const std::string& text, int back_slot);
    // The protocol mark beside the port label: colour slot 30 as a frame goes out (transparent
    // under the skin's colours), 31 as a reply is accepted.
    void Flash_Protokol_Status(int slot);
    // The transmit gauge of the bottom panel follows its control state (a write run's progress).
    void Show_Transmit_Gauge();
    void Show_Connect_Status(const std::string& text, int back_slot);
    // The link-quality percentage beside the controller label; when the quality clock stops it
    // takes that label's colours, and "0%" while not linked.
    void Show_Link_Quality(int32_t quality, int back_slot);
    void Link_Quality_Stopped();
    // A new port opening: the status messages of the controller before are gone.
    void Clear_Status_Messages();
    // A type list of the Configuration page, filled when the model makes its tables.
    void Fill_Combo(const std::string& name, const std::vector<std::string>& items);
    // The status panel of the status-message list.
    void Status_Panel_Show(int slot, const std::string& text);
    void Status_Panel_Hide();
    void Status_Timer_On();
    void Status_Timer_Off();

    // The new-car start panel and the way into the new-car wizard.
    void Show_New_Car_Panel();
    void Hide_New_Car_Panel();
    void Button_InputClick();
    void Button_IN_No_NewClick();
    void CheckBox_Show_New_CarClick();
    void Label_IN_PanelClick();
    // The start panel's picture: the branding logo of a renamed program when it is a JPEG, else
    // the panel's own.
    static QImage New_Car_Picture();

    // Integer scale of the client panel, in ten-thousandths of its designed size.
    int Panel_Scale() const { return Panel_Scale_; }
    // The scale for a client area, whatever size the window manager gave: the height gives the
    // factor, and a client too narrow for the panel at that factor narrows it again, so every
    // control of the designed client area stays inside. 32-bit integer steps, truncated.
    static int Panel_Scale_For(QSize client);
    // Scales the panel with all its controls and fonts from their designed geometry.
    void Scale_Panel(int scale);
    // The controls' fonts fitted again to their boxes after their captions changed (a language
    // change), at the scale in force.
    void Fit_Fonts_To_Captions();

    // What the program's logic asks of the main window.
    // The protocol-version check: an unknown protocol disables the window; a known one enables
    // it, unless the new-car wizard holds it disabled.
    void Protocol_Version_Checked(bool on);
    // The transfer buttons name the model just identified.
    void Hint_Transfer_Buttons_For_Model();
    // A page asked for by a handler or a hot key; a page the window does not have is ignored.
    void Show_Page_Asked(int page);
    // The new-car wizard's way into auto-calibration: its first sub-page, the run started unless
    // the engine has a single injector.
    void Start_AutoCalibration();
    // An auto-calibration run shows its chart on the Calibration page.
    void Show_Calibration_Page();
    // What an adjustment gives back at its end.
    void ADJ_Controls_Restored();
    // The port search found no port: the choice button instead of the protocol mark.
    void Port_Search_No_Port();
    // The Settings page's Setup button: the port settings dialog on the active link's port, over
    // the main window when there is one.
    static void Port_Setup_Asked();
    // The device password opens or closes the pages and the input button.
    void Set_Password_Access(bool on);
    void Show_General_Page_After_Password();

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

    QLabel* Label_PortStatus = nullptr;
    QLabel* Label_ConnectStatus = nullptr;
    QLabel* Panel_ConnectStatus_PerCent = nullptr;
    QLabel* Panel_ErrorStatus = nullptr;
    QLabel* Label_ErrorStatus = nullptr;  // fills Panel_ErrorStatus
    // Shown only while linked; its label flashes at each frame and each accepted reply.
    QLabel* Panel_ProtokolStatus = nullptr;
    widgets::Lamp_Label* Label_ProtokolStatus = nullptr;
    // In the same place while not linked: starts the port search.
    QPushButton* Button_Select_ComPort = nullptr;
    // A write run's progress, in the place of the input button.
    QProgressBar* Gauge_Transmit = nullptr;
    // The new-car start panel; while it shows, maximising does not rescale.
    QWidget* Panel_New_Car = nullptr;
    QLabel* Image_New_Car = nullptr;
    QPushButton* Button_IN_New = nullptr;
    QPushButton* Button_IN_No_New = nullptr;
    QCheckBox* CheckBox_Show_New_Car = nullptr;
    QLabel* Label_IN_Panel = nullptr;
    // "Step by step": opens the new-car wizard; in the transmit gauge's place while it is hidden.
    QPushButton* Button_Input = nullptr;

    // The link: the port component ComPort and the link clocks Timer_Sending, Timer_Connect,
    // Timer_Check_Tx.
    std::unique_ptr<comm::Link> Link_Engine;
    // The key preview: the hot keys see every key of the window before its controls do.
    std::unique_ptr<Hot_Keys> Key_Preview;
    // The window's named controls, taken once they are made: the hints and the Settings page reach
    // them by these pointers.
    std::unique_ptr<Window_Controls> Named_Controls;

    QTimer Timer_Resize;
    QTimer Timer_Error;
    QTimer Timer_Event;
    QTimer Timer_Sound_Access;

    // A close this window refuses: the window system's (its close box, Alt+F4) while a window that
    // disables it holds the fitter (the loader owning the port, the new-car wizard, the RPM search).
    // The program's own close goes through.
    static bool Refuses_Close(const QEvent* close);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Keep_On_Screen();
    void Build_Controls();
    void Build_Bottom_Panel();
    void Remember_Start_Sizes();
    void Clear_Controller_Clock();
    void Build_New_Car_Panel();
    void Show_Link_Down();
    void Paint_Status(QLabel* label, int back_slot);
    void Enable_Control(const char* name, bool on);

    // The colours the link quality label was last painted in, forgotten when anything that
    // painting reads changes on the label.
    class Status_Memo;
    Status_Memo* Quality_Memo_ = nullptr;
    int Panel_Scale_ = 10000;
    int Connect_Status_Slot_ = 48;  // the colour pair Label_ConnectStatus shows
    bool Creating_ = true;
    // The stored place of the window's frame, given to the window system at the first showing.
    bool Frame_Place_Pending_ = false;
};

} // namespace shell
