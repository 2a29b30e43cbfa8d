#pragma once
#include <QColor>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "link/Live_Data.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace widgets {
class Picture_View;
}

namespace monitoring {

// A plain bar gauge: a white ground and a bar from the left as long as position / maximum.
class Inject_Gauge : public QWidget {
    Q_OBJECT
public:
    explicit Inject_Gauge(QWidget* parent = nullptr);
    void Set_Max(int32_t max);
    void Set_Position(int32_t position);
    void Set_Bar_Color(const QColor& color);
    int32_t Max() const { return max_; }
    int32_t Position() const { return position_; }
    QColor Bar_Color() const { return bar_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Bar_Width(int32_t position) const;
    int32_t max_ = 100;
    int32_t position_ = 0;
    QColor bar_ = Qt::blue;
};

// The controls of one cylinder's row, made at run time.
struct Inject_Row {
    QFrame* Gas_Row_Panel = nullptr;
    QLabel* Gas_Row_Label = nullptr;
    Inject_Gauge* Gas_Row_Gauge = nullptr;
    QLabel* Preheat_Label = nullptr;
    QFrame* Petrol_Row_Panel = nullptr;
    QLabel* Petrol_Row_Label = nullptr;
    QFrame* Petrol_Gas_Row_Panel = nullptr;
    QLabel* Petrol_Gas_Row_Label = nullptr;
    Inject_Gauge* Petrol_Row_Gauge = nullptr;
};

// The row font for a cylinder count: 4, 5, 6 and 8 have their own sizes, other counts (limited
// to 1..8) take the nearest of those.
int Row_Font_Size(int inject_num);

// General page of the main window: one row per cylinder with the petrol and gas times, the
// injection diagram, averaging, the idle-run correction, the injector-set mode and the gas buttons.
class TabSheet_General : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_General(QWidget* parent = nullptr);
    ~TabSheet_General() override;

    QFrame* Panel_GEN_Petrol_Injectors = nullptr;
    QFrame* Panel_GEN_Gas_Injectors = nullptr;
    QLabel* Label_GEN_PETROL = nullptr;
    QLabel* Label_GEN_GAS = nullptr;
    QPushButton* Button_GEN_Injection_Diagram = nullptr;
    QPushButton* Button_GEN_Averaging_Petrol_Gas = nullptr;
    QPushButton* Button_GEN_Inject_Set = nullptr;
    QPushButton* Button_GEN_Idle_Run_Correction = nullptr;
    QCheckBox* CheckBox_GEN_Averaging = nullptr;
    QLabel* Label_GEN_Averaging = nullptr;
    QLineEdit* Edit_GEN_Averaging = nullptr;
    QSpinBox* UpDown_GEN_Averaging = nullptr;
    std::array<QPushButton*, 8> Button_Gas_Fors{};  // Button_Gas_Fors1..8
    QPushButton* Button_Gas_Fors_All = nullptr;
    QPushButton* Button_WorkMode = nullptr;
    QFrame* Panel_WorkMode = nullptr;
    QLabel* Label_WorkMode = nullptr;
    // The label the work mode is written in: the one inside the panel, or the panel itself where
    // it is a label.
    QLabel* Work_Mode_Label() const;
    QFrame* Inject_Set_Overlay = nullptr;
    // The lambda trend and the jets bar: the drawings find their pictures by these names.
    QFrame* Panel_GEN_Lambda_OSC = nullptr;
    widgets::Picture_View* Image_GEN_Lambda = nullptr;
    QFrame* Panel_GEN_Jets = nullptr;
    QLabel* Label_GEN_Jets = nullptr;
    widgets::Picture_View* Image_GEN_Jets = nullptr;

    QTimer Timer_Cut_Off;
    QTimer Timer_Short_Pulse;
    QTimer Timer_Led_Automat;
    QTimer Timer_AVR_Blink;

    std::array<Inject_Row, 8> Rows{};
    uint8_t Inject_Row_Count = 0;
    int Inject_Col_Width = 0;
    int Diagram_Width = 0;
    double Diagram_Scale = 0;
    bool Petrol_Avg_Ready = false;
    bool Gas_Avg_Ready = false;
    // Row layout of the last build, for the tests and the font walk.
    int Row_Height = 0;
    int Row_First_Top = 0;

    // The cylinder count the rows are built for: the configuration's, limited to 1..8.
    static int Row_Count_For(int inject_num);

    // The page is the main window's current one (or stands alone).
    bool Is_Current_Page() const;

    void Build_Inject_Panels();
    void Create_Inject_Row(int n);
    void Place_Inject_Row(int n, int top, int left, int width, int height);
    void Free_Inject_Rows();
    void Show_Inject_Values(const comm::Live_Values& v, bool preheating);
    // The value panels above the rows (engine speed, pressures, temperatures, voltage, lambda),
    // and each by the key the live texts name it with: the replies write through the pointers.
    std::vector<QLabel*> Value_Panels;
    std::map<std::string, QLabel*, std::less<>> Value_Panel_Keys;
    // The frames that come and go with the controller: pressures, temperatures, the SL
    // controller's one temperature, lambda.
    QFrame* Pressure_Frame = nullptr;
    QFrame* Temp_Frame = nullptr;
    QFrame* Temp_SL_Frame = nullptr;
    QFrame* Lambda_Frame = nullptr;
    QLabel* Value_Panel(const std::string& name) const;
    // A live reply while the page shows: the value panels, then the rows with pre-heating.
    void Show_Live_Displays(const comm::Live_Values& v);
    // The single gas buttons put down or up as the live pass asks; empty moves leave them.
    void Move_Gas_Buttons(const std::array<std::optional<bool>, 8>& moves);
    void Draw_Injection_Diagram(const comm::Live_Values& v);
    void Apply_Inject_Set_Mode();
    bool Update_Gas_Fors_All();
    void Set_Gas_Fors_Buttons(bool down);
    void Enable_Gas_Fors_Buttons(bool on);
    // An auto-calibration run holds a cylinder's gas button down, without its click.
    void Gas_Fors_Down(int cylinder);
    // The work-mode label in a colour pair of the scheme.
    void Show_Work_Label(const std::string& text, int back_slot, int font_slot);
    void Blink_Automat(bool on);
    // The lambda panels follow the configuration's lambda sensor.
    void Show_Lambda_Panels(bool on);
    void Check_Idle_Correction_Ready();
    int32_t Idle_Correction_Difference() const;
    void Enable_Idle_Correction(bool on);
    void Apply_Idle_Correction();
    void Reset_Other_Averages();
    void Restart_Averaging();
    void Stop_Averaging_View();
    // The petrol pass leaves no room for averaging: the box is disabled, and switching the pass
    // on switches averaging off.
    void Petrol_Pass_Averaging(bool petrol_pass);

    // Handlers.
    void Button_GEN_Injection_DiagramClick();
    void Button_GEN_Inject_SetClick();
    void Button_Gas_Fors_AllClick();
    void Button_Gas_Fors1Click();
    void Button_WorkModeClick();
    void CheckBox_GEN_AveragingClick();
    void Label_GEN_AveragingClick();
    void Edit_GEN_AveragingClick();
    void UpDown_GEN_AveragingClick();
    void Button_GEN_Averaging_Petrol_GasClick();
    void Button_GEN_Idle_Run_CorrectionClick();
    void Timer_Cut_OffTimer();
    void Timer_Short_PulseTimer();
    void Timer_Led_AutomatTimer();
    void Timer_AVR_BlinkTimer();

    // The mouse map: a left press opens the value's indicator window, a right press the
    // configuration help of its type; other buttons do nothing.
    void Value_MouseDown(const QString& control, Qt::MouseButton button);
    // What a press on that control opens now: the indicator slot and the help type, 0 for none.
    struct Mouse_Target {
        int Slot = 0;
        int Type = 0;
    };
    static Mouse_Target Value_Mouse_Target(const QString& control, Qt::MouseButton button);

    // The petrol row texts the idle correction reads.
    std::vector<std::string> Petrol_On_Gas_Texts() const;
    std::vector<std::string> Petrol_On_Petrol_Texts() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Set as the page's destruction begins: what it follows is no longer shown.
    bool Taken_Down_ = false;
    // The live pass's view of Timer_Cut_Off.
    class Cut_Off_View : public comm::Cut_Off_Timer {
    public:
        explicit Cut_Off_View(QTimer& t) : timer_(t) {}
        bool Running() const override { return timer_.isActive(); }
        void Restart() override { timer_.start(); }

    private:
        QTimer& timer_;
    };
    Cut_Off_View cut_off_view_{Timer_Cut_Off};

    bool Gas_Work_State() const;
    void Build_Value_Panels();
    void Sync_Button_States();
    void Watch(QWidget* w);
    void Set_Label_Transparent(QLabel* label, bool transparent, uint32_t font);
};

} // namespace monitoring
