#pragma once
#include <QFont>
#include <QImage>
#include <QLocale>
#include <QPixmap>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "link/Live_Data.h"
#include "tools/monitoring/OSC_Class.h"
#include "tools/monitoring/OSC_Recorder.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

namespace monitoring {

class TForm_OG_Drive;

// The oscilloscope's picture: the scale strip, the trace area's grid and its traces, each kept as
// drawn. A live sample draws and repaints only the new segment's band, or scrolls the kept traces.
class OSC_Image : public QWidget {
    Q_OBJECT
public:
    explicit OSC_Image(QWidget* parent = nullptr);
    // The scale strip for the scope's geometry and labels, rendered now if the picture is shown,
    // else when it is first painted or asked for.
    void Redraw_Scales(const OSC_Scope& scope, const OSC_Paint_Style& style);
    const QPixmap& Scales();
    // The grid and traces drawn whole at the next repaint.
    void Redraw_Traces();
    // The scope's newest point was appended after every point moved `shift` pixels left (0: no
    // scroll): only what that changes is drawn and repainted.
    void Draw_New_Sample(int shift);
    // How often the strip was rendered and the picture painted (for the tests and the bench).
    int Scale_Renders = 0;
    int Paints = 0;
    // What the traces are painted with; set by the page.
    OSC_Paint_Style Style;
    OSC_Draw_Plan Plan;
Q_SIGNALS:
    // The picture took a new size (the main window scales its pages).
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Rebuild_Traces();
    // Area columns [left, right) of the kept traces drawn again.
    void Redraw_Band(int left, int right);
    // The shown area's pixels of a rectangle of it made again from the grid and the traces; of a
    // column, those of the given rows only.
    void Compose(const QRect& r);
    void Compose_Column(int x, const std::vector<int>& rows);
    // What a scroll by `shift` changes on the screen, the newest band starting at `band_left`.
    QRegion Scrolled_Region(int shift, int band_left);
    void Render_Scales();
    QPixmap scales_;
    bool scales_stale_ = false;
    OSC_Geometry scales_geometry_;
    OSC_Scale_Labels scales_labels_;
    OSC_Paint_Style scales_style_;
    QFont scales_font_;
    // The trace area's background and grid; the traces alone over transparency; a layer a band of
    // them is drawn on.
    QImage grid_, lines_, scratch_;
    // With an opaque grid, traces of whole pixels (opaque or none) and an unscaled screen, the
    // shown area is the traces' layer over the grid pixel by pixel, kept in composed_ for a repaint
    // to copy: the layer then scrolls by turning, its area column 0 at `turn_` (0: where a whole
    // drawing puts it), and the shown area scrolls with it, made again only where that is wrong.
    bool whole_pixels_ = false;
    int turn_ = 0;
    QImage composed_;
    // The rows where a vertical grid line has a dot outside the horizontal lines: only there can a
    // column's pixels scrolled over the grid be wrong.
    std::vector<int> dot_rows_;
    // Per column of the turned layer, the rows its traces may take (none: top below bottom).
    std::vector<int> trace_top_, trace_bottom_;
    // The rows segments from point `from` to point `to` may take ({H + 1, -1}: none).
    std::pair<int, int> Segment_Rows(int from, int to) const;
    // Per row, the sloping segments starting (+1) and ending (-1) on it (Scrolled_Region's).
    std::vector<int> row_marks_;
    bool traces_stale_ = true;
    // What the kept traces were drawn for.
    int drawn_index_ = -1;
    uint32_t drawn_background_ = 0;
    OSC_Draw_Plan drawn_plan_;
};

// Oscilloscope page of the main window: two sets of eight traces over a time grid, the channels'
// boxes and value edits, the scales, the grid step and the live start/stop.
class TabSheet_Oscilloscope : public QWidget {
    Q_OBJECT
public:
    explicit TabSheet_Oscilloscope(QWidget* parent = nullptr);
    ~TabSheet_Oscilloscope() override;

    OSC_Image* Image_OSC = nullptr;

    QGroupBox* GroupBox_OSC_RPM = nullptr;
    QGroupBox* GroupBox_OSC_Injection = nullptr;
    QGroupBox* GroupBox_OSC_Temperature = nullptr;
    QGroupBox* GroupBox_OSC_Pressure = nullptr;
    QGroupBox* GroupBox_OSC_Voltage = nullptr;
    // Per channel, in channel order: RPM, Gas, Petrol, TempVap, TempGas, Differential, Collector,
    // Liambda.
    std::array<QCheckBox*, OSC_Channel_Count> Channel_Box{};
    std::array<QLabel*, OSC_Channel_Count> Channel_Label{};
    std::array<QLineEdit*, OSC_Channel_Count> Channel_Edit{};
    // The channel's value box by its name ("Edit_OSC_RPM"), as the indicator windows read it in a
    // replay; nullptr: no such channel.
    QLineEdit* Channel_Edit_Named(const char* name) const;

    QLabel* Label_OSC_Scale_mls = nullptr;
    QLabel* Label_OSC_Scale_RPM = nullptr;
    QLabel* Label_OSC_Scale_Bar = nullptr;
    QLabel* Label_OSC_Scale_Degree = nullptr;
    QLineEdit* Edit_OSC_Scale_mls = nullptr;
    QLineEdit* Edit_OSC_Scale_RPM = nullptr;
    QLineEdit* Edit_OSC_Scale_Bar = nullptr;
    QLineEdit* Edit_OSC_Scale_Degree = nullptr;
    QSpinBox* UpDown_OSC_Scale_mls = nullptr;
    QSpinBox* UpDown_OSC_Scale_RPM = nullptr;
    QSpinBox* UpDown_OSC_Scale_Bar = nullptr;
    QSpinBox* UpDown_OSC_Scale_Degree = nullptr;

    QLabel* Label_OSC_Step_Grid = nullptr;
    QSlider* TrackBar_OSC_Step_Grid = nullptr;
    QLineEdit* Edit_OSC_One_Pixel = nullptr;
    QLabel* Label_OSC_Scale_Sec = nullptr;
    QCheckBox* CheckBox_OSC_View_Grid = nullptr;

    QPushButton* Button_OSC_StartStop = nullptr;
    QPushButton* Button_OSC_Clear = nullptr;
    QPushButton* Button_OSC_Record = nullptr;
    QPushButton* Button_OSC_FromFile = nullptr;
    QPushButton* Button_OSC_Test_Drive = nullptr;
    QLabel* Label_OSC_Record = nullptr;

    QLineEdit* Edit_OSC_FileName_1 = nullptr;
    QLineEdit* Edit_OSC_FileName_2 = nullptr;
    QSlider* TrackBar_OSC_1 = nullptr;
    QSlider* TrackBar_OSC_2 = nullptr;
    QCheckBox* CheckBox_OSC_File_Both = nullptr;
    QLabel* Label_OSC_File_Both = nullptr;

    // The page is the main window's current one (or stands alone).
    bool Is_Current_Page() const;
    bool Start_Down() const;
    bool Record_Down() const;

    void Init_Oscilloscope();
    void Apply_OSC_Settings();
    void Set_OSC_Grid_Step();
    void Rescale_Oscilloscope();
    void Recreate_OSC_Traces();
    void Draw_OSC_Scales();
    void Draw_Oscilloscope();
    void Show_Active_OSC_Slot();
    void Load_OSC_Check_Boxes(int slot);
    void Store_OSC_Check_Boxes();
    void Clear_OSC_Fields();
    // Post-reply work: the newest live sample appended and drawn while Start is down.
    void OSC_Sample_Tick();
    // The page takes its turn after every reply: the tick above, on the page `page` finds when the
    // turn comes (none: nothing).
    static void Take_Reply_Turn(std::function<TabSheet_Oscilloscope*()> page);
    // The test drive window its button shows, once both exist.
    void Set_Test_Drive_Window(TForm_OG_Drive* window);
    // A language change: the strip's headings and the picture again.
    void Redraw_Oscilloscope();
    // The picture's new size: the trace area and its rows follow it, and the view starts again.
    void Image_OSC_Resized();
    // The live values in the value edits (while the page is shown and Start is enabled).
    void Show_OSC_Live_Values(const comm::Live_Values& v);

    // Handlers.
    void Button_OSC_StartStopClick();
    void Button_OSC_ClearClick();
    void Button_OSC_Test_DriveClick();
    void UpDown_OSC_Scale_mlsClick();
    void UpDown_OSC_Scale_RPMClick();
    void UpDown_OSC_Scale_BarClick();
    void UpDown_OSC_Scale_DegreeClick();
    void CheckBox_OSC_ChannelClick(int channel);  // CheckBox_OSC_RPMClick and the seven like it
    void Label_OSC_ChannelClick(int channel);     // Label_OSC_RPMClick and the seven like it
    void Label_OSC_File_BothClick();
    void TrackBar_OSC_Step_GridChange();
    void CheckBox_OSC_View_GridClick();
    void Edit_OSC_RPMClick();  // shared by the page's thirteen edits
    void Edit_OSC_TempVapDblClick();
    void Edit_OSC_TempGasDblClick();
    void Edit_OSC_TempVapMouseDown(Qt::MouseButton button);

    // ---- recording and replay (TabSheet_Oscilloscope_Record.cpp) ----
    // Reads the loaded file(s) at the track bars' positions into the traces.
    void Replay_OSC_File();
    QTimer Timer_OSC_Record;

    // The recording: blocks of 100 live samples appended to OSC_File_Path + "/" + OSC_File_Name.
    OSC_Recorder OSC_Record;
    // Each file slot's folder and name, as loaded.
    struct OSC_File_Slot {
        std::string Folder, Name;
        std::string Path() const { return Folder + "/" + Name; }
    };
    std::array<OSC_File_Slot, 2> OSC_File_Slots;
    // The value edits' decimal separator comes from here (the system's; tests set another).
    QLocale OSC_Number_Locale = QLocale::system();

    void Button_OSC_RecordClick();
    void Button_OSC_FromFileClick();
    void Select_OSC_Slot(int64_t samples);
    void Edit_OSC_FileName_1Click();
    void Edit_OSC_FileName_2Click();
    void TrackBar_OSC_1Change();
    void TrackBar_OSC_2Change();
    void Timer_OSC_RecordTimer();
    // The recording step of every live pass; records while Record and Start are both down.
    void Record_OSC_Sample(const comm::Live_Values& v);
    // The recording stops (Record or Start released, Clear, the page closing): the samples held
    // are written.
    void Stop_OSC_Recording();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<TForm_OG_Drive> Test_Drive_Window_;
    void Connect_OSC_Record_Controls();
    void Choose_OSC_Slot(int slot);
    void Release_OSC_Record();
    void Build_Controls();
    std::array<bool, OSC_Channel_Count> Box_States() const;
    void Paint_Style_From_Scheme();
    // The picture's background and the sets drawn, for the page's state.
    void Set_Draw_Plan();
};

// The page's start-up from the main window's creation (null: none, only the log line).
void Init_Oscilloscope(TabSheet_Oscilloscope* page);
// The settings shown again on the page, if there is one (the Settings page's Default button).
void Apply_OSC_Settings();

} // namespace monitoring
