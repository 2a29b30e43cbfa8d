/*
 * Builds a simulated controller reply from sliders and feeds it to the live data decoding. A
 * slider's handler writes its position into the shared Frame, Sim_Send_Frame completes, delivers
 * and decodes that frame, and the handler then shows the value read back from the frame's bytes.
 * Sliders answer to code as well as to the user, so the reset and the timed petrol sweep work by
 * moving them. A flag holds back the cylinder handlers' sending while the common petrol slider
 * moves them together. Closing stops the sweep and asks the rest of the program to leave the
 * simulator.
 */
#include "windows/link/TForm_Sim.h"
#include "windows/widgets/Main_Window_Ref.h"

#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "link/Value_Codecs.h"
#include "model/Calibration_Map.h"
#include "model/Configuration_State.h"
#include "tools/Tools_Events.h"
#include "windows/widgets/Widget_Factory.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>

#include <algorithm>
#include <cstring>
#include <string>

namespace comm {

namespace {

// One row: a caption, the slider and its read-out.
constexpr int Row_Height = 26;
constexpr int Caption_Left = 8, Caption_Width = 74;
constexpr int Slider_Left = 84, Slider_Width = 330;
constexpr int Readout_Left = 420, Readout_Width = 70;
constexpr int Top = 8;

// Rows count from 0: row 3 lies at 8 + 3 * 26 = 86.
int Row_Top(int row) { return Top + row * Row_Height; }

void Caption(QWidget* parent, const std::string& name, const char* text, int row)
{
    widgets::Label(parent, name.c_str(), name.c_str(), text, {Caption_Left, Row_Top(row), Caption_Width, 22});
}

QSlider* Slider(QWidget* parent, const std::string& name, int min, int max, int start, int row)
{
    auto* s = widgets::Placed<QSlider>(parent, name.c_str(), {Slider_Left, Row_Top(row), Slider_Width, 22});
    s->setOrientation(Qt::Horizontal);
    s->setRange(min, max);
    s->setValue(start);
    // A page step is a twentieth of the range, so 0 to 1000 gives 50. Ranges under 20 would divide
    // to 0, hence the minimum of 1.
    s->setPageStep(std::max(1, (max - min) / 20));
    return s;
}

QLineEdit* Readout(QWidget* parent, const std::string& name, int row)
{
    auto* e = widgets::Placed<QLineEdit>(parent, name.c_str(), {Readout_Left, Row_Top(row), Readout_Width, 22});
    e->setReadOnly(true);
    return e;
}

void Show(QLineEdit* e, const std::string& text) { e->setText(QString::fromStdString(text)); }

// Ten-bit sensor codes through their decodings, for the read-outs.
int32_t Temperature_Of(const Sim_Frame& f, size_t at) { return Temperature_From_Code(f.Bytes[at], f.Bytes[at + 1]); }
// Decodes the two bytes at "at" and "at + 1"; the scale must come from the same configuration the
// frame was written with.
int32_t Pressure_Of(const Sim_Frame& f, size_t at, const Pressure_Scale& scale)
{
    return Pressure_From_Code(f.Bytes[at], f.Bytes[at + 1], scale);
}

// Joins the pair into a slider position, first byte high: 2 and 88 give 2 * 256 + 88 = 600.
int32_t Code_Of(const Byte_Pair& p) { return p.p1 * 256 + p.p2; }

// The sweep's pace or step: an edit the fitter may type into, and its up-down (10..1000 by 10).
void Speed_Edit(QWidget* parent, QLineEdit*& edit, QSpinBox*& updown, const std::string& name, const char* label,
                int start, int left, int top)
{
    widgets::Label(parent, ("Label_" + name).c_str(), ("Label_" + name).c_str(), label, {left, top, 40, 22});
    edit = widgets::Placed<QLineEdit>(parent, ("Edit_" + name).c_str(), {left + 42, top, 44, 22});
    edit->setText(QString::number(start));
    updown = widgets::Up_Down(parent, ("UpDown_" + name).c_str(), {left + 86, top, 18, 22}, Sim_Edit_Min, Sim_Edit_Max,
                              10, start);
    // The link runs one way: the up-down writes into the edit, but typed text does not move the
    // up-down. The lambda copies the pointer, so it does not depend on the caller's reference.
    QObject::connect(updown, &QSpinBox::valueChanged, edit, [edit](int v) { edit->setText(QString::number(v)); });
}
} // namespace

TForm_Sim::TForm_Sim(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Sim");
    setWindowTitle(QStringLiteral("Sim"));

    // The read-out is the last item of each row, so its call advances the counter.
    int row = 0;
    Caption(this, "Label_Sim_RPM", "RPM", row);
    TrackBar_Sim_RPM = Slider(this, "TrackBar_Sim_RPM", Sim_RPM_Min, Sim_RPM_Max, Sim_RPM_Start, row);
    Edit_Sim_RPM = Readout(this, "Edit_Sim_RPM", row++);
    // The sliders of the ten-bit sensor codes: name, caption, start position.
    const struct {
        const char* name;
        const char* caption;
        int start;
        QSlider** slider;
        QLineEdit** readout;
    } codes[] = {
        {"T_Gas", "T gas", 0, &TrackBar_Sim_T_Gas, &Edit_Sim_T_Gas},
        {"T_Vap", "T vap", 0, &TrackBar_Sim_T_Vap, &Edit_Sim_T_Vap},
        {"T_Inside", "T inside", Sim_T_Inside_Start, &TrackBar_Sim_T_Inside, &Edit_Sim_T_Inside},
        {"PressVap", "P vap", 0, &TrackBar_Sim_PressVap, &Edit_Sim_PressVap},
        {"PressCollect", "P coll", 0, &TrackBar_Sim_PressCollect, &Edit_Sim_PressCollect},
        {"PressDiff", "P diff", 0, nullptr, &Edit_Sim_PressDiff},
        {"power", "Power", Sim_Power_Start, &TrackBar_Sim_power, &Edit_Sim_power},
        {"Liambda", "Lambda", Sim_Lambda_Start, &TrackBar_Sim_Liambda, &Edit_Sim_Liambda},
    };
    // The table holds the addresses of the member pointers, so the loop fills the members
    // themselves.
    for (const auto& c : codes) {
        const std::string name = std::string("Sim_") + c.name;
        Caption(this, "Label_" + name, c.caption, row);
        // The differential pressure has no slider; Show_Pressures works out its read-out from the
        // other two pressures.
        if (c.slider)
            *c.slider = Slider(this, "TrackBar_" + name, 0, Sim_Code_Max, c.start, row);
        *c.readout = Readout(this, "Edit_" + name, row++);
    }
    Caption(this, "Label_Sim_Petrol", "Petrol", row);
    TrackBar_Sim_Petrol = Slider(this, "TrackBar_Sim_Petrol", 0, Sim_Time_Max, 0, row);
    Edit_Sim_Petrol = Readout(this, "Edit_Sim_Petrol", row++);
    // Cylinders are numbered from 1 in names and handlers, from 0 in the arrays.
    for (int n = 1; n <= Sim_Cylinders; ++n) {
        const std::string suffix = std::to_string(n);
        Caption(this, "Label_Sim_Fors" + suffix, ("Petrol " + suffix).c_str(), row);
        TrackBar_Sim_Fors[size_t(n - 1)] = Slider(this, "TrackBar_Sim_Fors" + suffix, 0, Sim_Time_Max, 0, row);
        Edit_Sim_Fors[size_t(n - 1)] = Readout(this, "Edit_Sim_Fors" + suffix, row++);
    }

    // The controls below the rows follow the row count: with six cylinders there are 16 rows, so
    // this is 8 + 16 * 26 + 6 = 430.
    const int bottom = Row_Top(row) + 6;
    CheckBox_Sim_Auto = widgets::Check(this, "CheckBox_Sim_Auto", {Caption_Left, bottom, 60, 22});
    CheckBox_Sim_Auto->setText(QStringLiteral("Auto"));
    CheckBox_Sim_Back = widgets::Check(this, "CheckBox_Sim_Back", {Caption_Left + 64, bottom, 60, 22});
    CheckBox_Sim_Back->setText(QStringLiteral("Back"));
    CheckBox_Sim_Back->setChecked(true);
    Speed_Edit(this, Edit_Sim_Speed, UpDown_Sim_Speed, "Sim_Speed", "Speed", Sim_Speed_Start, 140, bottom);
    Speed_Edit(this, Edit_Sim_Step, UpDown_Sim_Step, "Sim_Step", "Step", Sim_Step_Start, 262, bottom);
    Button_Sim_Apply = widgets::Button(this, "Button_Sim_Apply", "Button_Sim_Apply", "Apply",
                                       {Readout_Left, bottom, Readout_Width, 24});
    Button_Sim_Apply->setAutoDefault(false);
    setFixedSize(Readout_Left + Readout_Width + 8, bottom + 24 + 8);

    Timer_Sim_Auto_Fors.setObjectName("Timer_Sim_Auto_Fors");
    // Only the pace is set here; CheckBox_Sim_AutoClick starts the timer.
    Timer_Sim_Auto_Fors.setInterval(Sim_Speed_Start);

    // A slider runs its handler whenever its value changes, by the user or by code.
    auto on = [this](QSlider* s, void (TForm_Sim::*handler)()) {
        connect(s, &QSlider::valueChanged, this, [this, handler] { (this->*handler)(); });
    };
    // The handlers are connected after all sliders have their start positions, so building the
    // window sends no frame.
    on(TrackBar_Sim_RPM, &TForm_Sim::TrackBar_Sim_RPMChange);
    on(TrackBar_Sim_T_Gas, &TForm_Sim::TrackBar_Sim_T_GasChange);
    on(TrackBar_Sim_T_Vap, &TForm_Sim::TrackBar_Sim_T_VapChange);
    on(TrackBar_Sim_T_Inside, &TForm_Sim::TrackBar_Sim_T_InsideChange);
    on(TrackBar_Sim_PressVap, &TForm_Sim::TrackBar_Sim_PressVapChange);
    on(TrackBar_Sim_PressCollect, &TForm_Sim::TrackBar_Sim_PressCollectChange);
    on(TrackBar_Sim_power, &TForm_Sim::TrackBar_Sim_powerChange);
    on(TrackBar_Sim_Liambda, &TForm_Sim::TrackBar_Sim_LiambdaChange);
    on(TrackBar_Sim_Petrol, &TForm_Sim::TrackBar_Sim_PetrolChange);
    for (int n = 1; n <= Sim_Cylinders; ++n)
        connect(TrackBar_Sim_Fors[size_t(n - 1)], &QSlider::valueChanged, this, [this, n] { TrackBar_Sim_ForsChange(n); });
    // The signal is clicked, which Qt does not emit for setChecked, so code that changes the box
    // must run the handler itself.
    connect(CheckBox_Sim_Auto, &QCheckBox::clicked, this, [this] { CheckBox_Sim_AutoClick(); });
    connect(Button_Sim_Apply, &QPushButton::clicked, this, [this] { Button_Sim_ApplyClick(); });
    connect(&Timer_Sim_Auto_Fors, &QTimer::timeout, this, [this] { Timer_Sim_Auto_ForsTimer(); });
}

TForm_Sim::~TForm_Sim()
{
}

// Built anew at each call, so a changed configuration or pressure factor counts from the next
// frame.
Sim_Config TForm_Sim::Config() const
{
    const auto& cfg = configuration::state().Configuration;
    return Sim_Config_Of(cfg, {cfg.Pressure_1_Bar, view().Pressure_Factor});
}

// Serves as the timer interval, in milliseconds. Both the typed text and the up-down's value are
// passed on, since the two can differ.
int32_t TForm_Sim::Sim_Speed() const
{
    return Sim_Edit_Value(Edit_Sim_Speed->text().toStdString(), UpDown_Sim_Speed->value());
}
int32_t TForm_Sim::Sim_Step() const { return Sim_Edit_Value(Edit_Sim_Step->text().toStdString(), UpDown_Sim_Step->value()); }

// Puts the simulator into a defined state from the configuration's supply settings. The frame is
// reset before the sliders move, because their handlers write into it.
void TForm_Sim::Reset_Simulator()
{
    Frame.Reset();
    if (CheckBox_Sim_Auto->isChecked()) {
        CheckBox_Sim_Auto->setChecked(false);
        // Unticking by code emits no click, so the handler is called here to stop the timer.
        CheckBox_Sim_AutoClick();
    }
    const Sim_Config c = Config();
    // Each move below runs its slider's handler, which sends.
    if (const auto code = Code_From_Temperature(50))
        TrackBar_Sim_T_Vap->setValue(Code_Of(*code));
    // A temperature that yields no code leaves its slider where it is.
    if (const auto code = Code_From_Temperature(c.Sup_Temp_Gas))
        TrackBar_Sim_T_Gas->setValue(Code_Of(*code));
    // The vapour pressure is the manifold pressure plus the wanted difference: 100 and 120 would
    // ask for 220.
    TrackBar_Sim_PressVap->setValue(Code_Of(Split_Pressure_Code(10, c.Sup_Coll_Press + c.Sup_Diff_Press, c.Pressure)));
    // The switch-on runs every other handler itself; a manifold slider already in place would
    // leave its factor at the 1.0 just reset.
    const int manifold = Code_Of(Split_Pressure_Code(10, c.Sup_Coll_Press, c.Pressure));
    // Qt reports a slider change only when the value differs, so a slider already in place needs
    // its handler called directly.
    if (TrackBar_Sim_PressCollect->value() == manifold)
        TrackBar_Sim_PressCollectChange();
    else
        TrackBar_Sim_PressCollect->setValue(manifold);
    TrackBar_Sim_Petrol->setValue(0);
}

// Callers write their own field into Frame first. The order matters here too: the frame is
// completed before its bytes are handed over, and the version is set before decoding, which
// depends on it.
void TForm_Sim::Sim_Send_Frame()
{
    const State& s = view();
    Frame.Complete(s.Work_State, calibration::map_state().Map, Config());
    Take_Simulated_Reply(Frame.Bytes.data(), Frame.Bytes.size());
    // The frame is the 1.60 generation's, words high byte first, from the first pass on.
    if (live_pass_settings().Sim_Checked)
        Set_Firmware_Version(160);
    Decode_Live_Data();
}

// The read-out is decoded from the frame's bytes after sending, so it shows what the frame
// carries, not the raw slider position. The other sensor handlers work the same way.
void TForm_Sim::TrackBar_Sim_RPMChange()
{
    Frame.RPM(TrackBar_Sim_RPM->value());
    Sim_Send_Frame();
    Edit_Sim_RPM->setText(QString::number(RPM_From_Period(Frame.Bytes[2], Frame.Bytes[3])));
}

void TForm_Sim::TrackBar_Sim_T_VapChange()
{
    Frame.T_Vap(TrackBar_Sim_T_Vap->value(), view().Work_State);
    Sim_Send_Frame();
    Show(Edit_Sim_T_Vap, Sim_Readout(Temperature_Of(Frame, 4), 1, 4));
}

void TForm_Sim::TrackBar_Sim_T_GasChange()
{
    // The pressure difference comes from the live values, not from the sliders, so it reflects
    // what was decoded before this move.
    Frame.T_Gas(TrackBar_Sim_T_Gas->value(), live_values().Live_Press_Diff, Config());
    Sim_Send_Frame();
    Show(Edit_Sim_T_Gas, Sim_Readout(Temperature_Of(Frame, 6), 1, 4));
}

void TForm_Sim::TrackBar_Sim_T_InsideChange()
{
    Frame.T_Inside(TrackBar_Sim_T_Inside->value());
    Sim_Send_Frame();
    Show(Edit_Sim_T_Inside, Sim_Readout(Temperature_Of(Frame, 16), 1, 4));
}

// Bytes 10 and 12 start the vapour and manifold pressures. The difference is taken between decoded
// pressures, for example 250 - 100 = 150, and renewed on a move of either slider.
void TForm_Sim::Show_Pressures(QLineEdit* own, size_t at)
{
    const Pressure_Scale scale = Config().Pressure;
    Show(own, Sim_Readout(Pressure_Of(Frame, at, scale), 2, 3));
    Show(Edit_Sim_PressDiff, Sim_Readout(Pressure_Of(Frame, 10, scale) - Pressure_Of(Frame, 12, scale), 2, 3));
}

void TForm_Sim::TrackBar_Sim_PressVapChange()
{
    // Both positions are passed whichever slider moved; the flag tells which one it was, true for
    // vapour and false for manifold.
    Frame.Pressure(true, TrackBar_Sim_PressVap->value(), TrackBar_Sim_PressCollect->value(), Config());
    Sim_Send_Frame();
    Show_Pressures(Edit_Sim_PressVap, 10);
}

void TForm_Sim::TrackBar_Sim_PressCollectChange()
{
    Frame.Pressure(false, TrackBar_Sim_PressVap->value(), TrackBar_Sim_PressCollect->value(), Config());
    Sim_Send_Frame();
    Show_Pressures(Edit_Sim_PressCollect, 12);
}

void TForm_Sim::TrackBar_Sim_powerChange()
{
    Frame.Power(TrackBar_Sim_power->value());
    Sim_Send_Frame();
    Show(Edit_Sim_power, Sim_Readout(Voltage_From_Code(Frame.Bytes[18], Frame.Bytes[19]), 2, 4));
}

void TForm_Sim::TrackBar_Sim_LiambdaChange()
{
    Frame.Lambda(TrackBar_Sim_Liambda->value(), Config());
    Sim_Send_Frame();
    Show(Edit_Sim_Liambda, Sim_Readout(Lambda_From_Code(Frame.Bytes[14], Frame.Bytes[15]), 2, 4));
}

// The cylinder must lie in 1 to Sim_Cylinders, as it indexes the arrays without a check. The time
// enters the frame in any case; only the sending depends on the flag.
void TForm_Sim::TrackBar_Sim_ForsChange(int cylinder)
{
    const size_t k = size_t(cylinder - 1);
    Frame.Petrol(cylinder, TrackBar_Sim_Fors[k]->value());
    // The common slider sends once for all six.
    if (!Sim_Petrol_Sync)
        Sim_Send_Frame();
    Show(Edit_Sim_Fors[k], Sim_Readout(Frame.Petrol_Time(cylinder), 3, 4));
}

void TForm_Sim::TrackBar_Sim_PetrolChange()
{
    // Each setValue runs its cylinder's handler before returning. Without the flag, frames would
    // go out with some cylinders at the new time and others still at the old one.
    Sim_Petrol_Sync = true;
    for (QSlider* s : TrackBar_Sim_Fors)
        s->setValue(TrackBar_Sim_Petrol->value());
    Sim_Petrol_Sync = false;
    Sim_Send_Frame();
    Show(Edit_Sim_Petrol, Sim_Readout(TrackBar_Sim_Petrol->value(), 3, 4));
    // Shown again after sending, which also covers cylinders already at this position, whose
    // handlers did not run.
    for (int n = 1; n <= Sim_Cylinders; ++n)
        Show(Edit_Sim_Fors[size_t(n - 1)], Sim_Readout(Frame.Petrol_Time(n), 3, 4));
}

// The sweep starts from petrol 0, and the current slider values are sent before the first tick.
void TForm_Sim::CheckBox_Sim_AutoClick()
{
    if (CheckBox_Sim_Auto->isChecked()) {
        TrackBar_Sim_Petrol->setValue(0);
        Timer_Sim_Auto_Fors.setInterval(Sim_Speed());
        Button_Sim_ApplyClick();
        Timer_Sim_Auto_Fors.start();
    } else {
        Timer_Sim_Auto_Fors.stop();
    }
}

void TForm_Sim::Timer_Sim_Auto_ForsTimer()
{
    // The direction is kept in Frame between ticks. Moving the common slider runs its handler,
    // which sends the frame.
    const Sim_Sweep_Move move =
        Sim_Sweep_Next(TrackBar_Sim_Petrol->value(), Sim_Step(), CheckBox_Sim_Back->isChecked(), Frame.Sweep_Rising);
    Frame.Sweep_Rising = move.Rising;
    TrackBar_Sim_Petrol->setValue(move.Position);
    // A new pace takes effect from the next step.
    Timer_Sim_Auto_Fors.setInterval(Sim_Speed());
}

// Calls the handlers directly, so values are sent even if no slider has moved, one frame per call.
// The pressures go before the gas temperature, whose handler reads the live pressure difference.
void TForm_Sim::Button_Sim_ApplyClick()
{
    TrackBar_Sim_RPMChange();
    TrackBar_Sim_LiambdaChange();
    TrackBar_Sim_PressVapChange();
    TrackBar_Sim_PressCollectChange();
    TrackBar_Sim_T_VapChange();
    TrackBar_Sim_T_GasChange();
}

void TForm_Sim::FormClose()
{
    // As a click would: the live data leave the simulator.
    Q_EMIT tools::tools_events().Sim_Box_Off_Asked();
    // Closing a dialog normally only hides it, so a running timer would go on sending frames.
    Timer_Sim_Auto_Fors.stop();
    // A controller's identification closes the simulator between setting the flag of its first
    // read and that read: the map view's handler would clear the flag and the configuration and
    // map would never be read. The link keeps its flag.
    const State& s = view();
    // Copied by value, because s refers to the state that the signal's handler changes.
    const uint8_t first_read = s.Initial_Read_Flag;
    Q_EMIT tools::tools_events().Sim_Map_View_Off_Asked();
    // This relies on the handler having run when the emit returns, as with a direct connection.
    // Without a link the handler's change stands.
    if (s.Link_Up_Flag)
        Set_Initial_Read(first_read);
}

void TForm_Sim::FormKeyDown(int qt_key)
{
    if (qt_key == Qt::Key_F) {
        if (QWidget* main = widgets::Main_Window_Widget()) {
            // Maximised, minimised and full screen all count as not normal, so F brings a
            // minimised main window back to its normal size; pressed again, it maximises it.
            const bool normal = !(main->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
            main->setWindowState(normal ? Qt::WindowMaximized : Qt::WindowNoState);
        }
    } else if (qt_key == Qt::Key_F10) {
        // The main window's shutdown, as its own F10 runs it.
        Q_EMIT tools::tools_events().Main_Shutdown_Asked();
    }
}

void TForm_Sim::closeEvent(QCloseEvent* event)
{
    FormClose();
    QDialog::closeEvent(event);
}

// A key arrives here only if the focused child did not use it: an F typed into the speed edit is
// text, not a command.
void TForm_Sim::keyPressEvent(QKeyEvent* event)
{
    // Esc would hide the dialog without closing it; the window has no keys besides these two.
    FormKeyDown(event->key());
    // Accepted whatever the key was, so it does not travel on to a parent.
    event->accept();
}

} // namespace comm
