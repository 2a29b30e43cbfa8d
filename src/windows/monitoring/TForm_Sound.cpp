/*
 * Edits the shared sound event table and the sound switch in the settings directly, so each change
 * counts at once and there is no confirming step. Selected_ ties the two halves together: choosing
 * a row loads that event's file and parameter into the right side, and edits there go back to the
 * same table entry, or to none while it is -1. A row's tick mirrors whether its entry has a path.
 * Since the widgets signal changes made by code too, the methods that fill them block signals so
 * that only the user's actions write to the table.
 */
#include "windows/monitoring/TForm_Sound.h"

#include "core/File_Chooser.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "platform/Wave_Player.h"
#include "tools/monitoring/Sound_Events.h"
#include "tools/Tools_Events.h"
#include "windows/widgets/Widget_Factory.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QSpinBox>

#include <cmath>

namespace monitoring {

using widgets::Placed;

namespace {

// The parameter's up-down with its edit: the position is the stored value, the edit shows it
// divided as the event's unit asks ("0.70" bar for 70).
class Param_Spin : public QSpinBox {
public:
    // The edit is read-only, so the value changes only in steps and no typed text has to be
    // checked.
    explicit Param_Spin(QWidget* parent) : QSpinBox(parent) { lineEdit()->setReadOnly(true); }
    // The text is built from this index, so it has to be set before the range and value of a newly
    // chosen event.
    int Event = -1;

protected:
    QString textFromValue(int value) const override
    {
        return QString::fromStdString(Sound_Param_Text(Event, value));
    }
    int valueFromText(const QString& text) const override
    {
        const Sound_Param_Editor e = Sound_Param_Editor_Of(Event);
        // Rounded, not cut off: "0.29" times 100 is 28.999... in a double, which a plain cast
        // would turn into 28 instead of 29.
        return int(std::lround(text.toDouble() * e.Divisor));
    }
};

QString Text_Of(const std::string& key) { return shell::Decode_Text(shell::Translate(key)); }

// File names are the file system's bytes, not texts of the language.
QString Path_Text(const std::string& path) { return QString::fromLocal8Bit(path.c_str()); }
// Reverses Path_Text, so a name taken from the box gives the bytes the file system knows, as far
// as the local encoding can hold them.
std::string Path_Bytes(const QString& text) { return text.toLocal8Bit().toStdString(); }

} // namespace

// Builds and connects the controls but leaves texts and lists empty; FormShow fills them at each
// opening.
TForm_Sound::TForm_Sound(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Sound");
    connect(&tools::tools_events(), &tools::Tools_Events::Sound_Queue_Changed, this,
            [this](const std::string& text) {
        if (!Taken_Down_)
            Show_Queue(text);
    });
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Sound setting"));
    setFixedSize(Designed_Client_Width, Designed_Client_Height);

    // Left: the events; right: the file of the chosen event, its parameter, sounds on and off.
    Label_Sound_Events = Placed<QLabel>(this, "Label_Sound_Events", {10, 8, 380, 18});
    CheckListBox_Sound = new QListWidget(this);
    CheckListBox_Sound->setObjectName("CheckListBox_Sound");
    CheckListBox_Sound->setGeometry(10, 28, 380, 424);
    CheckListBox_Sound->setSelectionMode(QAbstractItemView::SingleSelection);

    // The right column runs from x 402 to 630. Its second buttons start at 402 + 228 - 110 = 520,
    // which is 8 pixels after the first ones end.
    const int x = 402, w = 228, half = 110;
    CheckBox_Sound = new QCheckBox(this);
    CheckBox_Sound->setObjectName("CheckBox_Sound");
    CheckBox_Sound->setGeometry(x, 28, 18, 20);
    Label_Sound_ON = Placed<QLabel>(this, "Label_Sound_ON", {x + 22, 28, w - 22, 20});
    Label_Sound_ON->setCursor(Qt::PointingHandCursor);
    Label_Sound_ON->installEventFilter(this);

    Label_Sound_Sound = Placed<QLabel>(this, "Label_Sound_Sound", {x, 62, w, 18});
    ComboBox_Sound = new QComboBox(this);
    ComboBox_Sound->setObjectName("ComboBox_Sound");
    ComboBox_Sound->setGeometry(x, 82, w, 24);
    ComboBox_Sound->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    Button_Browse = Placed<QPushButton>(this, "Button_Browse", {x, 114, half, 26});
    Button_Default = Placed<QPushButton>(this, "Button_Default", {x + w - half, 114, half, 26});
    Button_Sound_Play = Placed<QPushButton>(this, "Button_Sound_Play", {x, 148, half, 26});
    Button_Sound_Stop = Placed<QPushButton>(this, "Button_Sound_Stop", {x + w - half, 148, half, 26});

    Panel_AddParam = new QWidget(this);
    Panel_AddParam->setObjectName("Panel_AddParam");
    Panel_AddParam->setGeometry(x, 192, w, 110);
    Label_AddParam = Placed<QLabel>(Panel_AddParam, "Label_AddParam", {0, 0, w, 66});
    Label_AddParam->setWordWrap(true);
    // Aligned to the bottom so that a one-line caption stays next to the spin box below instead of
    // at the top of the 66 pixel space.
    Label_AddParam->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // Has to be a Param_Spin: Select_Sound_Event casts the pointer back to set its Event.
    UpDown_AddParam = new Param_Spin(Panel_AddParam);
    UpDown_AddParam->setObjectName("UpDown_AddParam");
    UpDown_AddParam->setGeometry(0, 72, half, 26);
    UpDown_AddParam->setAlignment(Qt::AlignRight);
    Panel_AddParam->hide();

    Label_Evets_msg = Placed<QLabel>(this, "Label_Evets_msg", {10, 458, 620, 18});

    // Connected to clicked, not toggled: clicked is not emitted by setChecked, so showing the
    // setting does not run the handler.
    connect(CheckBox_Sound, &QCheckBox::clicked, this, [this] { CheckBox_SoundClick(); });
    // A press on an item (its box included) and the arrow keys choose the event.
    connect(CheckListBox_Sound, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item, and then there is no event to load.
        if (row >= 0)
            Select_Sound_Event(row);
    });
    // Needed besides currentRowChanged, which stays silent for a press on the row that is already
    // current. A press on another row can select it twice, with the same result.
    connect(CheckListBox_Sound, &QListWidget::itemPressed, this,
            [this](QListWidgetItem* item) { Select_Sound_Event(CheckListBox_Sound->row(item)); });
    // itemChanged reports ticks set by code as well, which is why the fill and check methods block
    // the list's signals.
    connect(CheckListBox_Sound, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* item) { CheckListBox_SoundClickCheck(CheckListBox_Sound->row(item)); });
    connect(ComboBox_Sound, &QComboBox::currentIndexChanged, this, [this] { ComboBox_SoundChange(); });
    connect(Button_Browse, &QPushButton::clicked, this, [this] { Button_BrowseClick(); });
    connect(Button_Sound_Play, &QPushButton::clicked, this, [this] { Button_PlayClick(); });
    connect(Button_Sound_Stop, &QPushButton::clicked, this, [this] { Button_StopClick(); });
    connect(Button_Default, &QPushButton::clicked, this, [this] { Button_DefaultClick(); });
    connect(UpDown_AddParam, &QSpinBox::valueChanged, this, [this] { UpDown_AddParamClick(); });
}

TForm_Sound::~TForm_Sound()
{
    // Tells the queue handler to leave the label alone from here on; the connection itself is
    // dropped only later, by the QObject base.
    Taken_Down_ = true;
}

void TForm_Sound::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A restore by the window system is spontaneous and skips FormShow, which would drop the
    // chosen event.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Sound::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FormActivate();
}

bool TForm_Sound::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_Sound_ON && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label_Sound_ONClick();
        // The press is consumed, and the handler moves the check box itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Sound::FormShow()
{
    // Comes first because it sets No_Sound_, which Fill_Sound_Files puts in as the first entry of
    // the box.
    FormActivate();
    Fill_Sound_Files();
    Show_Sound_Checks();
    // No event is chosen yet.
    {
        QSignalBlocker block(CheckListBox_Sound);
        CheckListBox_Sound->setCurrentRow(-1);
    }
    Selected_ = -1;
    Button_Sound_Play->setEnabled(false);
    Button_Sound_Stop->setEnabled(false);
    Button_Browse->setEnabled(false);
    Panel_AddParam->hide();
    // The signal reports changes only, so the text that already stands is fetched once at opening.
    Show_Queue(Sound_Queue_Text());
}

void TForm_Sound::FormActivate()
{
    shell::Begin_Translation();
    setWindowTitle(Text_Of("Form_Sound"));
    Label_Sound_Sound->setText(Text_Of("Label_Sound_Sound"));
    Label_Sound_Events->setText(Text_Of("Label_Sound_Events"));
    Label_Sound_ON->setText(Text_Of("Label_Sound_ON"));
    Button_Sound_Play->setText(Text_Of("Button_Sound_Play"));
    Button_Sound_Stop->setText(Text_Of("Button_Sound_Stop"));
    Button_Browse->setText(Text_Of("Button_Browse"));
    Button_Default->setText(Text_Of("Button_Default"));
    // Besides being shown, this text is compared with the box's text to recognise "no file", so
    // the two must stay equal.
    No_Sound_ = shell::Decode_Text("(" + shell::Translate("Label_NoSound") + ")");
    // The units stay undecoded because Select_Sound_Event joins them to an undecoded label and
    // decodes the whole.
    Unit_Bar_ = shell::Translate("Dim_Bar_Long");
    Unit_Degree_ = shell::Translate("Dim_Degree_Short");
    Unit_Sec_ = shell::Translate("Dim_Sec_Long");
    // Has to stay before End_Translation, as it looks up the caption of every event.
    Fill_Sound_Events();
    shell::End_Translation();
    const std::string english = shell::Form_Caption_English("Form_Sound");
    if (!english.empty())
        setWindowTitle(shell::Decode_Text(english));
    // Loads the chosen event again so that its parameter label and box text use the texts just
    // read.
    if (Selected_ >= 0)
        Select_Sound_Event(Selected_);
}

void TForm_Sound::Fill_Sound_Events()
{
    const auto& table = Sound_Event_Table();
    QSignalBlocker block(CheckListBox_Sound);
    // Refilled at every activation: the chosen event stays chosen.
    const int row = Selected_;
    // Clearing moves the current row, which would select other events if the list's signals were
    // not blocked.
    CheckListBox_Sound->clear();
    for (int n = 0; n < Sound_Event_Count; ++n) {
        auto* item = new QListWidgetItem(Text_Of(Sound_Event_Infos[size_t(n)].Caption_Key), CheckListBox_Sound);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(table[size_t(n)].Path.empty() ? Qt::Unchecked : Qt::Checked);
    }
    CheckListBox_Sound->setCurrentRow(row);
}

void TForm_Sound::Fill_Sound_Files()
{
    Changing_Box_ = true;
    {
        QSignalBlocker block(ComboBox_Sound);
        ComboBox_Sound->clear();
        // Entry 0 stands for no file. Set_Box_Text may append further names, which stay until this
        // method rebuilds the list.
        ComboBox_Sound->addItem(No_Sound_);
        for (const std::string& entry : Sound_Box_Entries())
            ComboBox_Sound->addItem(Path_Text(entry));
        ComboBox_Sound->setCurrentIndex(0);
    }
    Changing_Box_ = false;
}

void TForm_Sound::Show_Sound_Checks()
{
    // Only the user's click clears the latches: opening the window must not make waiting events
    // sound again.
    {
        QSignalBlocker block(CheckBox_Sound);
        CheckBox_Sound->setChecked(shell::Settings().Sound_ON != 0);
    }
    // Bounded by the list too, so rows not filled in yet are left out.
    for (int n = 0; n < Sound_Event_Count && n < CheckListBox_Sound->count(); ++n)
        Set_Event_Check(n, !Sound_Event_Table()[size_t(n)].Path.empty());
}

void TForm_Sound::Set_Event_Check(int n, bool checked)
{
    if (QListWidgetItem* item = CheckListBox_Sound->item(n)) {
        // Without the block a tick set here would reach CheckListBox_SoundClickCheck, which takes
        // every tick for the user's and removes it again.
        QSignalBlocker block(CheckListBox_Sound);
        item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

void TForm_Sound::Set_Box_Text(const QString& shown)
{
    Changing_Box_ = true;
    {
        QSignalBlocker block(ComboBox_Sound);
        int index = ComboBox_Sound->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A file outside the list is appended and then chosen: with 5 entries present it becomes
        // the sixth, at index 5.
        if (index < 0) {
            ComboBox_Sound->addItem(shown);
            index = ComboBox_Sound->count() - 1;
        }
        ComboBox_Sound->setCurrentIndex(index);
    }
    Changing_Box_ = false;
}

std::string TForm_Sound::Follow_Box()
{
    const QString text = ComboBox_Sound->currentText();
    // Empty both for the "no file" text and for a name that cannot be resolved; either way Play
    // and Stop go off.
    const std::string file = text == No_Sound_ ? std::string() : Resolve_Sound_Box_Text(Path_Bytes(text));
    Button_Sound_Play->setEnabled(!file.empty());
    Button_Sound_Stop->setEnabled(!file.empty());
    return file;
}

void TForm_Sound::Select_Sound_Event(int n)
{
    if (n < 0 || n >= Sound_Event_Count)
        return;
    Selected_ = n;
    Button_Browse->setEnabled(true);
    const Sound_Event_Entry& e = Sound_Event_Table()[size_t(n)];
    Set_Box_Text(e.Path.empty() ? No_Sound_ : Path_Text(Sound_Box_Text_Of(e.Path)));
    // A file that is not there leaves Play and Stop off.
    Follow_Box();

    const Sound_Param_Editor editor = Sound_Param_Editor_Of(n);
    if (!editor.Shown) {
        Panel_AddParam->hide();
        return;
    }
    // The divisor decides the unit: 100 is bar, 10 is degrees and anything else is seconds, so a
    // new unit needs its own branch.
    const std::string& unit = editor.Divisor == 100 ? Unit_Bar_ : editor.Divisor == 10 ? Unit_Degree_ : Unit_Sec_;
    {
        // A click gets here outside FormActivate's translation, so this opens its own.
        // FormActivate calls the method after closing its pair, which keeps the two from nesting.
        shell::Begin_Translation();
        Label_AddParam->setText(shell::Decode_Text(shell::Translate(editor.Label_Key) + " (" + unit + ")"));
        shell::End_Translation();
    }
    {
        // Selected_ already names the new event, so a signal here would write to it. If the box
        // held 70 and the new range ended at 30, setRange would clamp to 30 and that would be
        // stored before the event's own parameter was read.
        QSignalBlocker block(UpDown_AddParam);
        static_cast<Param_Spin*>(UpDown_AddParam)->Event = n;
        UpDown_AddParam->setRange(editor.Min, editor.Max);
        UpDown_AddParam->setSingleStep(editor.Step);
        UpDown_AddParam->setValue(e.Param);
    }
    Panel_AddParam->show();
}

void TForm_Sound::Show_Queue(const std::string& text)
{
    Label_Evets_msg->setText(QString::fromStdString(text));
    if (!text.empty())
        Label_Evets_msg->show();
}

// Clears the latch of every event whether sounds go on or off.
void TForm_Sound::CheckBox_SoundClick()
{
    shell::Settings().Sound_ON = CheckBox_Sound->isChecked() ? 1 : 0;
    for (Sound_Event_Entry& e : Sound_Event_Table())
        e.Latch = 0;
}

void TForm_Sound::Label_Sound_ONClick()
{
    {
        QSignalBlocker block(CheckBox_Sound);
        // The new state is the opposite of the stored setting. setChecked does not emit clicked,
        // so the handler is called directly afterwards.
        CheckBox_Sound->setChecked(shell::Settings().Sound_ON == 0);
    }
    CheckBox_SoundClick();
}

void TForm_Sound::CheckListBox_SoundClickCheck(int n)
{
    QListWidgetItem* item = CheckListBox_Sound->item(n);
    if (!item)
        return;
    if (item->checkState() == Qt::Checked) {
        // An event is switched on only by choosing its file.
        Set_Event_Check(n, false);
    } else {
        Sound_Event_Entry& e = Sound_Event_Table()[size_t(n)];
        // Removing the tick gives up the file: the path is cleared, so ticking again does not
        // bring it back.
        e.Path.clear();
        e.Latch = 0;
        Set_Box_Text(No_Sound_);
    }
    Follow_Box();
}

void TForm_Sound::ComboBox_SoundChange()
{
    if (Changing_Box_)
        return;
    // With no event chosen nothing is stored, but Play and Stop still follow the box so a file can
    // be heard.
    if (Selected_ < 0) {
        Follow_Box();
        return;
    }
    Sound_Event_Entry& e = Sound_Event_Table()[size_t(Selected_)];
    const QString text = ComboBox_Sound->currentText();
    if (text == No_Sound_) {
        e.Path.clear();
        Set_Event_Check(Selected_, false);
    } else {
        e.Path = Resolve_Sound_Box_Text(Path_Bytes(text));
    }
    // The ticks are read back from the table, so a name that resolved to an empty path leaves its
    // event unticked.
    Show_Sound_Checks();
    Follow_Box();
}

void TForm_Sound::Button_BrowseClick()
{
    if (Selected_ < 0)
        return;
    shell::File_Choice choice;
    choice.Save = false;
    choice.Folder = Sound_Folder();
    choice.Filter = "sound files (*.wav)";
    const std::string chosen = shell::Choose_File(choice);
    // No file was chosen, so the event keeps the one it has.
    if (chosen.empty())
        return;
    // Set_Box_Text blocks the change signal, so the box does not write to the table; the path is
    // stored by the next line.
    Set_Box_Text(Path_Text(chosen));
    Sound_Event_Table()[size_t(Selected_)].Path = chosen;
    Show_Sound_Checks();
    Follow_Box();
}

void TForm_Sound::Button_PlayClick()
{
    const QString text = ComboBox_Sound->currentText();
    if (text == No_Sound_)
        return;
    // Plays what the box shows rather than the event's stored path, so it also works before an
    // event is chosen.
    const std::string file = Sound_Box_File_To_Play(Path_Bytes(text));
    if (!file.empty())
        platform::wave_player().Play(file);
}

void TForm_Sound::Button_StopClick() { platform::wave_player().Stop(); }

void TForm_Sound::Button_DefaultClick()
{
    Sound_Defaults();
    Show_Sound_Checks();
    // The chosen event shows its default file and parameter, so the next step starts from them.
    if (Selected_ >= 0)
        Select_Sound_Event(Selected_);
}

void TForm_Sound::UpDown_AddParamClick()
{
    if (Selected_ < 0 || !Sound_Param_Editor_Of(Selected_).Shown)
        return;
    // The value passed on is the undivided one: 70 where the edit shows "0.70".
    Set_Sound_Param(Selected_, UpDown_AddParam->value());
}

} // namespace monitoring
