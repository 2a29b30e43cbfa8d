// The Oscilloscope page's recording and replay: Record and From file, the two file slots with
// their track bars and name edits, the "rec" label, and the replay into the trace sets.
#include "windows/monitoring/TabSheet_Oscilloscope.h"

#include "core/File_Chooser.h"
#include "core/Message_Kind.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "tools/monitoring/OSC_Replay.h"
#include "tools/monitoring/Oscilloscope.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <system_error>

namespace monitoring {

namespace {

using platform::cl::Button_Face;
using platform::cl::Lime;
using platform::cl::Red;
constexpr const char* OSC_Filter = "oscilloscope files (*.osc)";

// Only the Window role changes, on a copy of the widget's own palette, so its text and other
// colours stay as they were.
void Set_Label_Back(QWidget* w, uint32_t color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, platform::Win_Color(color));
    w->setPalette(pal);
}

// The bytes are read in the system's 8-bit encoding, and the text ends at the first zero byte
// because it goes through c_str().
QString Local(const std::string& s) { return QString::fromLocal8Bit(s.c_str()); }

// Splits a chosen file into its folder and name.
void Split_Path(const std::string& path, std::string& folder, std::string& name)
{
    // "/data/run.osc" gives the folder "/data" and the name "run.osc"; a bare "run.osc" gives an
    // empty folder.
    const std::filesystem::path p(path);
    folder = p.parent_path().string();
    name = p.filename().string();
}

// The chosen folder and name go into the settings file at once.
void Write_OSC_File_Keys(const std::string& folder, const std::string& name)
{
    // The settings in memory change first, since both Param_Set calls and the next OSC_Choice read
    // them from there.
    shell::Settings_Class& s = shell::Settings();
    s.OSC_File_Path = folder;
    s.OSC_File_Name = name;
    shell::Begin_Settings_Save();
    shell::Param_Set("OSC_File_Path", s.OSC_File_Path, shell::Translate("OSC_File_Path_Rem"));
    shell::Param_Set("OSC_File_Name", s.OSC_File_Name, shell::Translate("OSC_File_Name_Rem"));
    shell::End_Settings_Save();
}

// Record passes true and From file passes false; both start from the folder and name last stored
// by Write_OSC_File_Keys.
shell::File_Choice OSC_Choice(bool save)
{
    const shell::Settings_Class& s = shell::Settings();
    // The three-way question below asks about an existing file; the dialog does not ask first.
    return {save, s.OSC_File_Path, s.OSC_File_Name, OSC_Filter, "osc", false};
}

// Mouse presses on the file-name edits choose their slot.
class Name_Edit_Clicks : public QObject {
public:
    // The page is the QObject parent, so it deletes the filter with itself and page_ stays valid
    // as long as the filter exists.
    Name_Edit_Clicks(TabSheet_Oscilloscope* page) : QObject(page), page_(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            if (watched == page_->Edit_OSC_FileName_1)
                page_->Edit_OSC_FileName_1Click();
            else if (watched == page_->Edit_OSC_FileName_2)
                page_->Edit_OSC_FileName_2Click();
        }
        // Returning false lets the edit handle the press as well, so choosing a slot takes nothing
        // away from its normal mouse behaviour.
        return false;
    }

private:
    TabSheet_Oscilloscope* page_;
};

} // namespace

// Needs the page's widgets to exist, and must run once for a page: a second call would add the
// connections again and run each handler twice.
void TabSheet_Oscilloscope::Connect_OSC_Record_Controls()
{
    connect(Button_OSC_Record, &QPushButton::clicked, this, [this] { Button_OSC_RecordClick(); });
    connect(Button_OSC_FromFile, &QPushButton::clicked, this, [this] { Button_OSC_FromFileClick(); });
    // valueChanged also fires when code moves the bar, not just the user; Select_OSC_Slot blocks
    // the signal for that reason.
    connect(TrackBar_OSC_1, &QSlider::valueChanged, this, [this] { TrackBar_OSC_1Change(); });
    connect(TrackBar_OSC_2, &QSlider::valueChanged, this, [this] { TrackBar_OSC_2Change(); });
    connect(&Timer_OSC_Record, &QTimer::timeout, this, [this] { Timer_OSC_RecordTimer(); });
    auto* clicks = new Name_Edit_Clicks(this);
    Edit_OSC_FileName_1->installEventFilter(clicks);
    Edit_OSC_FileName_2->installEventFilter(clicks);

    // A whole block is about to land: Record may now stop the recording, and "rec" shows lime.
    connect(&OSC_Record, &OSC_Recorder::Block_Ready, this, [this] {
        Button_OSC_Record->setEnabled(true);
        Set_Label_Back(Label_OSC_Record, Lime);
        Label_OSC_Record->show();
        // Starting a running timer begins its interval anew, so "rec" stays lit while blocks come
        // faster than the interval and goes out after the last one.
        Timer_OSC_Record.start();
    });
    // The file is full or cannot be written: the recording ends, nothing looks active.
    connect(&OSC_Record, &OSC_Recorder::Stopped, this, [this] { Release_OSC_Record(); });
}

// Puts Record up and "rec" out without a click. It serves the ways a recording can fail to begin
// (no file chosen, the question cancelled, the old file not removed) as well as the recorder's own
// stop, and it does not flush anything.
void TabSheet_Oscilloscope::Release_OSC_Record()
{
    // setChecked would emit toggled; the blocker keeps listeners from taking this for the user's
    // action and ends with the method.
    const QSignalBlocker block(Button_OSC_Record);
    Button_OSC_Record->setChecked(false);
    Timer_OSC_Record.stop();
    Set_Label_Back(Label_OSC_Record, Button_Face);
    Label_OSC_Record->hide();
}

// ---- recording ----

void TabSheet_Oscilloscope::Record_OSC_Sample(const comm::Live_Values& v)
{
    // Samples count only while both Record and Start are down; others are dropped, not kept for
    // later.
    if (!Record_Down() || !Start_Down())
        return;
    // Lambda comes before the collector pressure here, while OSC_Values in Replay_OSC_File takes
    // them the other way round. Keep each order with its own call.
    OSC_Record.Add(Make_OSC_Sample(v.Live_RPM, v.Osc_Gas_Time, v.Osc_Petrol_Time, v.Live_Temp_Vap, v.Live_Temp_Gas,
                                   v.Live_Press_Diff, v.Live_Lambda, v.Live_Press_Coll));
}

// Touches neither the buttons nor the "rec" label, so each caller resets those itself.
void TabSheet_Oscilloscope::Stop_OSC_Recording() { OSC_Record.Flush(); }

// Ends one flash of "rec". The timer stops itself so that it fires once for each start, and the
// recording goes on: the next Block_Ready lights the label again.
void TabSheet_Oscilloscope::Timer_OSC_RecordTimer()
{
    Timer_OSC_Record.stop();
    Set_Label_Back(Label_OSC_Record, Button_Face);
    Label_OSC_Record->hide();
}

void TabSheet_Oscilloscope::Button_OSC_RecordClick()
{
    // clicked arrives after the button has changed state, so "not down" here means this click
    // ended the recording.
    if (!Record_Down()) {
        setFocus();
        Stop_OSC_Recording();
        Timer_OSC_Record.stop();
        Set_Label_Back(Label_OSC_Record, Button_Face);
        Label_OSC_Record->hide();
        return;
    }
    Button_OSC_ClearClick();
    // Loading a file for replay disables Start, so Record enables it again. This comes before the
    // dialog and therefore holds even if no file is chosen.
    Button_OSC_StartStop->setEnabled(true);
    const std::string chosen = shell::Choose_File(OSC_Choice(true));
    // The click has already put Record down, so leaving without a file has to raise it again.
    if (chosen.empty()) {
        Release_OSC_Record();
        return;
    }
    std::string folder, name;
    Split_Path(chosen, folder, name);
    OSC_Record.Clear();
    // This must come before the path is put together below, which reads the folder and name back
    // from the settings.
    Write_OSC_File_Keys(folder, name);
    Edit_OSC_FileName_1->setText(Local(OSC_Edit_Name(name)));
    const std::string path = shell::Settings().OSC_File_Path + "/" + shell::Settings().OSC_File_Name;

    // With an error code these calls do not throw. If the existence check itself fails, it gives
    // false and the recording starts without the question.
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const auto answer = shell::Ask_Yes_No_Cancel(shell::state().Application_Title,
                                                     shell::Translate_For_File("Text_Save_In_File"));
        // The new folder and name are already in the settings and in the edit, and they stay there
        // after Cancel.
        if (answer == shell::Yes_No_Cancel::Cancel) {
            Release_OSC_Record();
            return;
        }
        // Yes: the recording starts a new file; No: it goes after the samples there.
        if (answer == shell::Yes_No_Cancel::Yes && !std::filesystem::remove(path, ec)) {
            shell::Show_Message(shell::Kind_Text, OSC_Write_Error_Text(path, platform::Append_Result::Cannot_Write), Red);
            Release_OSC_Record();
            return;
        }
    }
    // Reached for a file that did not exist, for one just removed after Yes, and for one kept
    // after No; in the last case its samples are still there.
    OSC_Record.Start(path);
}

// ---- replay ----

void TabSheet_Oscilloscope::Button_OSC_FromFileClick()
{
    const std::string chosen = shell::Choose_File(OSC_Choice(false));
    // A cancelled dialog and a file that gives no count both end up below zero, but only the
    // second shows a message. A count of 0 is accepted. Until this test is passed, a running
    // recording is left alone.
    const int64_t samples = chosen.empty() ? -1 : OSC_File_Samples(chosen);
    if (samples < 0) {
        if (!chosen.empty())
            shell::Show_Message(shell::Kind_Text, chosen + " " + shell::Translate_Once("Error_File_not_found"), Red);
        Button_OSC_StartStop->setEnabled(true);
        return;
    }
    // A recording running until now ends here: Start and Record go up.
    Stop_OSC_Recording();
    std::string folder, name;
    Split_Path(chosen, folder, name);
    // Slot 2 uses index 1; slot 1, and 0 when no slot is chosen yet, use index 0. The entry must
    // be filled before Select_OSC_Slot, which shows its name, and before the replay, which reads
    // its path.
    OSC_File_Slots[size_t(osc_scope().OSC_Active_Slot == 2 ? 1 : 0)] = {folder, name};
    Select_OSC_Slot(samples);
    Write_OSC_File_Keys(folder, name);
    {
        // The texts and states change as one step, with no toggled signal from either button until
        // the block ends.
        const QSignalBlocker b1(Button_OSC_StartStop), b2(Button_OSC_Record);
        Button_OSC_StartStop->setText(shell::Ui_Text("Button_OSC_Start").isEmpty() ? QStringLiteral("&Start")
                                                                                  : shell::Ui_Text("Button_OSC_Start"));
        Button_OSC_StartStop->setChecked(false);
        Button_OSC_StartStop->setEnabled(false);
        Button_OSC_Record->setChecked(false);
        Button_OSC_Record->setEnabled(false);
    }
    Timer_OSC_Record.stop();
    Set_Label_Back(Label_OSC_Record, Button_Face);
    Label_OSC_Record->hide();
    Show_Active_OSC_Slot();
    // The replay fills the trace sets and the drawing then shows them, so these two stay in this
    // order.
    Replay_OSC_File();
    Draw_Oscilloscope();
}

// Marks the active slot as loaded and prepares its edit and track bar. The caller has already
// ruled out a negative sample count and does the replay afterwards.
void TabSheet_Oscilloscope::Select_OSC_Slot(int64_t samples)
{
    OSC_Scope& scope = osc_scope();
    // Slot 0 means none was chosen yet; it becomes slot 1, which matches the index the caller
    // stored the file under.
    if (scope.OSC_Active_Slot == 0) {
        scope.OSC_Active_Slot = 1;
        Show_Active_OSC_Slot();
    }
    const int slot = scope.OSC_Active_Slot == 2 ? 2 : 1;
    if (slot == 1)
        scope.OSC_Set_1_In_Use = true;
    else
        scope.OSC_File_2_Loaded = true;
    QLineEdit* edit = slot == 1 ? Edit_OSC_FileName_1 : Edit_OSC_FileName_2;
    QSlider* bar = slot == 1 ? TrackBar_OSC_1 : TrackBar_OSC_2;
    edit->setText(Local(OSC_Edit_Name(OSC_File_Slots[size_t(slot - 1)].Name)));
    {
        // Without the blocker, a changed value would run the track bar's handler and replay the
        // file before the caller has finished its setup.
        const QSignalBlocker block(bar);
        bar->setEnabled(true);
        // 500 samples give positions 0 to 500. A count above INT_MAX is cut to it, as the slider
        // works with int.
        bar->setRange(0, int(std::min<int64_t>(samples, INT_MAX)));
        bar->setValue(0);
    }
    // Showing both files makes sense only with both slots filled: after the first file the box
    // stays disabled, and the second one enables it.
    const bool both = scope.OSC_Set_1_In_Use && scope.OSC_File_2_Loaded;
    CheckBox_OSC_File_Both->setEnabled(both);
    Label_OSC_File_Both->setEnabled(both);
}

void TabSheet_Oscilloscope::Choose_OSC_Slot(int slot)
{
    OSC_Scope& scope = osc_scope();
    // The slot changes even when it holds no file, so the next From file loads into the edit that
    // was clicked.
    scope.OSC_Active_Slot = slot;
    Show_Active_OSC_Slot();
    // Slot 1 also needs its track bar enabled, the same test Replay_OSC_File makes for its first
    // file; change the two together.
    const bool loaded = slot == 1 ? scope.OSC_Set_1_In_Use && TrackBar_OSC_1->isEnabled() : scope.OSC_File_2_Loaded;
    if (loaded) {
        // The active file fills the value edits and its traces start one sample later.
        Replay_OSC_File();
        Draw_Oscilloscope();
    }
    setFocus();
}

void TabSheet_Oscilloscope::Edit_OSC_FileName_1Click() { Choose_OSC_Slot(1); }
void TabSheet_Oscilloscope::Edit_OSC_FileName_2Click() { Choose_OSC_Slot(2); }

void TabSheet_Oscilloscope::TrackBar_OSC_1Change()
{
    // Moving a bar makes its slot active. This has to precede the replay, which takes the value
    // edits' sample by the active slot.
    osc_scope().OSC_Active_Slot = 1;
    Show_Active_OSC_Slot();
    Replay_OSC_File();
    Draw_Oscilloscope();
}

void TabSheet_Oscilloscope::TrackBar_OSC_2Change()
{
    osc_scope().OSC_Active_Slot = 2;
    Show_Active_OSC_Slot();
    Replay_OSC_File();
    Draw_Oscilloscope();
}

// Rebuilds both trace sets from the files at the current track bar positions and fills the value
// edits, but draws nothing: each caller calls Draw_Oscilloscope afterwards.
void TabSheet_Oscilloscope::Replay_OSC_File()
{
    OSC_Scope& scope = osc_scope();
    Clear_OSC_Fields();
    Recreate_OSC_Traces();
    // The scale strip does not change with a track bar's move: it is redrawn when the scales do.
    const OSC_Replay_File file_1{scope.OSC_Set_1_In_Use && TrackBar_OSC_1->isEnabled(), OSC_File_Slots[0].Path(),
                                 TrackBar_OSC_1->value()};
    const OSC_Replay_File file_2{scope.OSC_File_2_Loaded, OSC_File_Slots[1].Path(), TrackBar_OSC_2->value()};
    const OSC_Replay_View view = Read_OSC_Replay(file_1, file_2, scope.OSC_Active_Slot, scope.Timebase.Capacity);
    // With no sample to show, the edits stay as Clear_OSC_Fields left them.
    if (view.Shown) {
        const std::array<QString, 8> texts = OSC_Edit_Texts(*view.Shown, OSC_Number_Locale);
        for (size_t c = 0; c < Channel_Edit.size(); ++c)
            Channel_Edit[c]->setText(texts[c]);
    }
    // Lambda is drawn as stored x Lambda_Divisor, whatever the sensor type.
    const int32_t divisor = configuration::state().Configuration.Lambda_Divisor;
    // The stored lambda is widened to 32 bits before multiplying: a stored 50 with a divisor of 10
    // is drawn as 500.
    auto values = [divisor](const OSC_Sample& s) {
        return OSC_Values{s.RPM, s.Gas_Time, s.Petrol_Time, s.Temp_Vap, s.Temp_Gas, s.Press_Diff, s.Press_Coll,
                          int32_t(s.Lambda) * divisor};
    };
    const int points = view.Points();
    // Both sets share the index i, so their traces line up point by point; an empty set is skipped
    // and the other is still stored.
    for (int i = 0; i < points; ++i) {
        if (!view.Set_1.empty())
            scope.Store_Sample(1, i, values(view.Set_1[size_t(i)]));
        if (!view.Set_2.empty())
            scope.Store_Sample(2, i, values(view.Set_2[size_t(i)]));
    }
    // The index of the last point stored: 600 points give 599, and no points give -1.
    scope.Point_Index = points - 1;
}

} // namespace monitoring
