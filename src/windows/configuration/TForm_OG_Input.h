#pragma once
// The new-car wizard: thirteen steps, one page at a time, over the same configuration as the
// Configuration page. While it is open the main window is disabled.
#include "windows/configuration/OG_Input_Steps.h"

#include <QRect>
#include <QTimer>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QGroupBox;
class QLabel;
class QPushButton;

namespace configuration {

class TForm_OG_Input : public QWidget {
    Q_OBJECT
public:
    static constexpr int Step_Count = 13;

    explicit TForm_OG_Input(QWidget* parent = nullptr);
    ~TForm_OG_Input() override;

    // Handlers named as the program knows them; tests call them directly.
    void FormCreate();
    void FormShow();
    void FormClose();
    void Input_Setup();
    // Centred on the main window, kept on the screen. Also once more after the main window's place
    // or size changed while the wizard is open: a window manager settles the main window (back from
    // maximised to its stored place) only after the wizard has opened.
    void Place_On_Main_Window();
    void Input_Show_Step();
    void Input_Place_Step(QWidget* panel, QWidget* box);
    void Input_Show_Connect();
    void Input_Start_Step();
    void Input_Save_Step();
    void Button_IN_NextClick();
    void Button_IN_BackClick();
    void Button_IN_CancelClick();
    void Button_IN_Start_ACBClick();
    void Button_IN_CFG_LoadClick();
    void Timer_Wait_SaveTimer();

    // The wizard's part of opening it: shown and set up, the main window disabled, filled, and
    // its first step chosen.
    void Input_Open();
    // The controller reported its car number (the current car file may have changed under an
    // open wizard): the car number, its file state and the record shown again.
    void Input_Car_Number_Read();
    // Every control from the configuration.
    void Input_Show_Configuration();
    void Input_Sync_Enabled();

    // Timer_Wait_Save's two uses: the 10 s wait for the controller's save confirmation (Back and
    // Cancel come back when it runs out), and the refresh 100 ms after the injection-type
    // detection window closes.
    void Start_Wait_Save();
    void Start_Show_Refresh();
    // The detection window opened from step 8 has closed: its button released, the steps shown
    // again 100 ms later.
    void Inject_Detect_Closed();

    // The link's side; each acts only while the wizard is open.
    // A live reply: the engine status, and Next at step 1 follows it.
    void Input_Live_Reply();
    // The controller reports the configuration saved: the wait at step 13 ends.
    void Input_Save_Reported();
    // The link is up again: the link status takes the linked colours.
    void Input_Link_Established();
    // The link is lost: closed as Cancel does, without a request.
    void Input_Link_Lost();
    // The watchdog reports a failed transfer: one step back.
    void Input_Watchdog_Report();

    // The step editors.
    OG_Input_Steps Steps;

    QWidget* Panel_OG_Input = nullptr;
    QPushButton* Button_IN_Back = nullptr;
    QPushButton* Button_IN_Next = nullptr;
    QPushButton* Button_IN_Cancel = nullptr;
    QTimer Timer_Wait_Save;

    // Steps 1..13 at 0..12: the panel and the box it shows.
    std::array<QWidget*, Step_Count> Step_Panels{};
    std::array<QGroupBox*, Step_Count> Step_Boxes{};
    // Measured and filled, never shown.
    QWidget* Panel_IN_Level = nullptr;
    QGroupBox* RadioGroup_IN_Level = nullptr;

    // Step 1: link and engine status.
    QLabel* Label_IN_Prompt_Connect = nullptr;
    QLabel* Panel_ConnectStatus = nullptr;
    QLabel* Label_ConnectStatus = nullptr;
    QLabel* Label_IN_Prompt_Engine = nullptr;
    QLabel* Panel_EngineStatus = nullptr;
    QLabel* Label_EngineStatus = nullptr;
    // Step 13: auto-calibration, the wait note and the support note.
    QLabel* Label_IN_ACB = nullptr;
    QPushButton* Button_IN_Start_ACB = nullptr;
    QLabel* Label_IN_ACB_Wait = nullptr;
    QLabel* Label_IN_About_Technic = nullptr;
    QLabel* Label_IN_About_Technic_Email = nullptr;

    // The common size of every step panel, measured once at creation.
    int Input_Panel_Width = 0;
    int Input_Panel_Height = 0;

    // The window's place centred on a main window frame (div rounds toward zero).
    static QPoint Centred_On(const QRect& main, const QSize& own);

Q_SIGNALS:
    // The last step's start: the AutoCalibration page with its auto-calibration sub-page, and the
    // run started unless the configuration has mono injection.
    void AutoCalibration_Start_Asked();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build_Controls();
    // Main window enabled, no car number, the controller's own configuration asked back when
    // request is set and the link is up.
    void Cancel_Steps(bool request);
    void Close_Wizard();
    void Set_Main_Window_Enabled(bool on);
    void Translate_Own();
    void Set_Car_Number(const std::string& number);
    void Show_Date_Save();
    void Paint(QLabel* label, uint32_t back, uint32_t text);
    // While open, the wizard is placed again when the main window moves or changes its size.
    void Follow_Main_Window(bool on);

    enum class Wait_Path { Save_Confirmation, Show_Refresh };
    Wait_Path Wait_Path_ = Wait_Path::Save_Confirmation;
    bool Closing_ = false;
    // The main window followed while the wizard is open, and a placement waiting to run.
    QPointer<QWidget> Followed_Main_;
    bool Placement_Posted_ = false;
};

} // namespace configuration
