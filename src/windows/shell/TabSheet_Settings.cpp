/*
 * Builds the page where the user edits the program's settings and keeps its controls in step with
 * the shared Settings() object. The showing methods copy fields into controls, and the click and
 * change handlers copy the controls back and start what depends on them, such as a new language,
 * skin or tick table. Controls of other pages are reached by name or through signals of
 * shell_window_events(), and may be absent, so lookups allow for null. A changed field reaches the
 * settings file only through a save. Hand_Windows has to run before the colour and font buttons or
 * the About page's byte dumps have anything to work on.
 */
#include "windows/shell/TabSheet_Settings.h"
#include "windows/widgets/Own_Sheet.h"
#include "windows/widgets/Window_Placement.h"
#include "windows/shell/Window_Controls.h"
#include "windows/shell/Skins.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/widgets/Widget_Factory.h"
#include "windows/shell/Color_Scheme.h"

#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/Live_Data.h"
#include "platform/Win_Color.h"
#include "core/Color_Slots.h"
#include "core/File_Chooser.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "model/Calibration_Run_State.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/link/Device_Password.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/calibration/ACB_Page.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/monitoring/Oscilloscope.h"
#include "windows/shell/Hints.h"
#include "windows/shell/TForm_Color.h"
#include "windows/shell/TForm_Font.h"
#include "windows/shell/TabSheet_About.h"
#include "core/Translate.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>

namespace shell {

using widgets::Placed;

namespace {

// Background colours of editors that differ from their default and of those without one, as the
// colour scheme was last applied.
QColor Not_Default_Color() { return platform::Win_Color(color_state().MSG_NotDefault_Color); }
QColor Without_Default_Color() { return platform::Win_Color(color_state().MSG_WithoutDef_Color); }

// Object names, looked up in the whole window by Paint_No_Default_Editors. Some belong to this
// page and some to others, so a renamed control silently loses its colour here.
constexpr const char* No_Default_Editors[] = {"Edit_ACB_SCR_Inject", "Edit_CFG_File_Path", "Edit_CFG_File_Name",
                                              "ComboBox_Language", "Edit_Port_Name"};

// Colours an editor through its palette. A null colour means back to normal: the Base colour of a
// fresh QPalette is restored and the mark painter gets an invalid QColor.
void Set_Background(QWidget* w, const QColor* color)
{
    // Callers pass the result of lookups by name and of Service_Box directly, and both can be
    // null.
    if (!w)
        return;
    // Works on a copy of the widget's own palette, so its other colour roles survive the change of
    // Base.
    QPalette p = w->palette();
    p.setColor(QPalette::Base, color ? *color : QPalette().color(QPalette::Base));
    w->setPalette(p);
    widgets::Paint_Mark_Background(w, color ? *color : QColor());
}

// A label beside a check box: a click toggles the box.
class Click_Label : public QLabel {
public:
    // The callback is moved into the label and lives as long as it does, so whatever it captures,
    // here the page, must outlive the label. The labels are children of the page or of its group
    // boxes, which ensures that.
    Click_Label(QWidget* parent, std::function<void()> on_click) : QLabel(parent), on_click_(std::move(on_click)) {}

protected:
    // Acts on the release of the left button only; other buttons do nothing. An empty callback is
    // allowed and makes the label inert.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton && on_click_)
            on_click_();
    }

private:
    // May be empty; tested before each call.
    std::function<void()> on_click_;
};

// Decodes bytes in the system's 8-bit encoding, as used for language, skin and priority names.
// Text taken from the language and skin boxes goes back through toLocal8Bit, so a name survives
// the round trip. The bytes are read up to the first NUL.
QString Local(const std::string& bytes) { return QString::fromLocal8Bit(bytes.c_str()); }

// Controls only the service access code shows.
constexpr const char* Service_Controls[] = {
    "Edit_Tx_buf", "Edit_Tx_byte", "Edit_Rx_buf", "Edit_Rx_byte", "Edit_Rx_Error_buf", "Edit_Rx_Error_byte",
    "Label_CFG_Influence_Control", "Edit_CFG_Infl_CollPress", "UpDown_CFG_Infl_CollPress",
    "Button_CFG_Infl_CollPress_Set", "Edit_INI_Delay_Compensation", "UpDown_INI_Delay_Compensation",
    "Label_CFG_Ct", "Edit_CFG_Ct", "Edit_CFG_Ct_Indic", "Label_CFG_St", "Edit_CFG_St", "Edit_CFG_St_Indic",
    "Label_CFG_SaveMap_mls", "Edit_CFG_Period_Save_Map", "UpDown_CFG_Period_Save_Map", "Label_CFG_Num_Save_Map",
    "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map", "CheckBox_CLB_Map_Ctrl", "CheckBox_CLB_Map_Ctrl2",
};

} // namespace

// Puts the flag on or takes it off and leaves the window as visible as it was.
void Set_Stay_On_Top(QWidget* window, bool on_top)
{
    // Returns early when the flag already has the wanted value; otherwise each refresh of the
    // settings would hide and show the window again.
    if (!window || bool(window->windowFlags() & Qt::WindowStaysOnTopHint) == on_top)
        return;
    // Changing a window flag hides a shown window.
    const bool shown = window->isVisible();
    // The visibility has to be read before this call, since afterwards a shown window already
    // reports itself hidden.
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on_top);
    if (shown)
        window->show();
}

// Sets a box as if the user had clicked it: the state changes first, then clicked is sent by hand,
// because setChecked alone never sends it. When the box already has the state nothing is sent and
// false comes back. For example, an unticked box asked for true becomes ticked, its handler runs
// once and stores 1; asked for true again, it does nothing. This is also what ends the chain when
// a handler leads back to showing the settings.
bool Set_Check(QCheckBox* box, bool checked)
{
    if (!box || box->isChecked() == checked)
        return false;
    {
        // Holds back toggled during the change, so listeners get the one clicked signal below and
        // not two. The inner block ends first, because a signal sent while the blocker lives would
        // be lost.
        QSignalBlocker block(box);
        box->setChecked(checked);
    }
    Q_EMIT box->clicked(checked);
    return true;
}

// Creates the controls at fixed positions, gives the delay boxes their first values and connects
// the handlers. The check boxes are connected through clicked, not toggled, so a plain setChecked
// stays silent and Set_Check decides when a handler runs.
TabSheet_Settings::TabSheet_Settings(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Settings");

    GroupBox_Language = Placed<QGroupBox>(this, "GroupBox_Language", {8, 8, 250, 82});
    ComboBox_Language = Placed<QComboBox>(GroupBox_Language, "ComboBox_Language", {10, 22, 230, 22});
    ComboBox_Language->setEditable(true);
    // The box is editable, yet typed text must not become a list entry; the list holds only what
    // Show_Language_Box put there.
    ComboBox_Language->setInsertPolicy(QComboBox::NoInsert);
    CheckBox_English_Menu = Placed<QCheckBox>(GroupBox_Language, "CheckBox_English_Menu", {10, 54, 18, 18});
    Label_English_Menu = new Click_Label(GroupBox_Language, [this] { Label_English_MenuClick(); });
    Label_English_Menu->setObjectName("Label_English_Menu");
    Label_English_Menu->setGeometry(32, 54, 120, 18);
    Button_Setup_Font = Placed<QPushButton>(GroupBox_Language, "Button_Setup_Font", {158, 50, 82, 26});
    connect(Button_Setup_Font, &QPushButton::clicked, this, [this] { Button_Setup_FontClick(); });

    GroupBox_Priority = Placed<QGroupBox>(this, "GroupBox_Priority", {8, 98, 250, 58});
    ComboBox_Priority = Placed<QComboBox>(GroupBox_Priority, "ComboBox_Priority", {10, 24, 140, 22});
    ComboBox_Priority->setEditable(true);
    ComboBox_Priority->setInsertPolicy(QComboBox::NoInsert);
    // Starts at 1: the first entry of Priority_Names is not offered, and ComboBox_PriorityChange
    // leaves it out in the same way. Both loops must keep the same start, or a listed name would
    // be treated as unknown.
    for (size_t i = 1; i < Priority_Names.size(); ++i)
        ComboBox_Priority->addItem(QString::fromLatin1(Priority_Names[i]));
    Button_INI_Priority = Placed<QPushButton>(GroupBox_Priority, "Button_INI_Priority", {158, 22, 82, 26});

    GroupBox_Skins = Placed<QGroupBox>(this, "GroupBox_Skins", {8, 164, 250, 58});
    ComboBox_Skins = Placed<QComboBox>(GroupBox_Skins, "ComboBox_Skins", {10, 24, 150, 22});
    ComboBox_Skins->setEditable(true);
    ComboBox_Skins->setInsertPolicy(QComboBox::NoInsert);
    CheckBox_Skinned = Placed<QCheckBox>(GroupBox_Skins, "CheckBox_Skinned", {168, 26, 18, 18});
    Label_Skinned = new Click_Label(GroupBox_Skins, [this] { Label_SkinnedClick(); });
    Label_Skinned->setObjectName("Label_Skinned");
    Label_Skinned->setGeometry(188, 26, 56, 18);
    connect(CheckBox_Skinned, &QCheckBox::clicked, this, [this] { ActionSkinnedExecute(); });

    CheckBox_New_Car = Placed<QCheckBox>(this, "CheckBox_New_Car", {18, 232, 18, 18});
    Label_New_Car = new Click_Label(this, [this] { Label_New_CarClick(); });
    Label_New_Car->setObjectName("Label_New_Car");
    Label_New_Car->setGeometry(40, 232, 218, 18);
    connect(CheckBox_New_Car, &QCheckBox::clicked, this, [this] { CheckBox_New_CarClick(); });

    GroupBox_Colors = Placed<QGroupBox>(this, "GroupBox_Colors", {8, 258, 250, 58});
    CheckBox_Colors = Placed<QCheckBox>(GroupBox_Colors, "CheckBox_Colors", {10, 28, 18, 18});
    Label_Colors = new Click_Label(GroupBox_Colors, [this] { Label_ColorsClick(); });
    Label_Colors->setObjectName("Label_Colors");
    Label_Colors->setGeometry(32, 28, 110, 18);
    Button_Colors = Placed<QPushButton>(GroupBox_Colors, "Button_Colors", {150, 22, 90, 26});
    connect(CheckBox_Colors, &QCheckBox::clicked, this, [this] { CheckBox_ColorsClick(); });
    connect(Button_Colors, &QPushButton::clicked, this, [this] { Button_ColorsClick(); });

    // Port and reply delay.
    GroupBox_Setup_Ports = Placed<QGroupBox>(this, "GroupBox_Setup_Ports", {266, 8, 300, 82});
    Label_Port_Name = Placed<QLabel>(GroupBox_Setup_Ports, "Label_Port_Name", {10, 24, 50, 18});
    Edit_Port_Name = Display_Edit(GroupBox_Setup_Ports, "Edit_Port_Name", 62, 22, 92);
    Button_Setup_Port = Placed<QPushButton>(GroupBox_Setup_Ports, "Button_Setup_Port", {160, 20, 130, 26});
    connect(Button_Setup_Port, &QPushButton::clicked, this, [this] { Button_Setup_PortClick(); });
    // Check_Row returns the box and fills the label member through its reference parameter, so
    // both members are set by this one statement.
    CheckBox_Search_Port = Check_Row(GroupBox_Setup_Ports, "CheckBox_Search_Port", Label_Search_Port,
                                     "Label_Search_Port", 10, 54, 250, &TabSheet_Settings::CheckBox_Search_PortClick,
                                     &TabSheet_Settings::Label_Search_PortClick);

    GroupBox_Reply_Delay = Placed<QGroupBox>(this, "GroupBox_Reply_Delay", {266, 98, 300, 58});
    Edit_Reply_Delay = Display_Edit(GroupBox_Reply_Delay, "Edit_Reply_Delay", 10, 26, 50);
    UpDown_Reply_Delay = Placed<QSpinBox>(GroupBox_Reply_Delay, "UpDown_Reply_Delay", {60, 26, 18, 22});
    Edit_INI_Delay_Compensation = Display_Edit(GroupBox_Reply_Delay, "Edit_INI_Delay_Compensation", 110, 26, 50);
    UpDown_INI_Delay_Compensation = Placed<QSpinBox>(GroupBox_Reply_Delay, "UpDown_INI_Delay_Compensation", {160, 26, 18, 22});
    // Both up-downs are only 18 pixels wide and serve as arrows; the number is shown in the
    // read-only edit to the left. Steps of 5 within 1 to 999 take 50 to 55, while 3 goes down to 1
    // and 997 up to 999, because the range holds the value.
    for (QSpinBox* up : {UpDown_Reply_Delay, UpDown_INI_Delay_Compensation}) {
        up->setRange(1, 999);
        up->setSingleStep(5);
        widgets::Arrows_Only(up);
    }
    // The values are set before valueChanged is connected below. In the other order building the
    // page would already run the handlers, which write the settings and rebuild the tick tables.
    UpDown_Reply_Delay->setValue(Settings().Reply_Delay);
    UpDown_INI_Delay_Compensation->setValue(Settings().Delay_Compensation);
    // Takes the number from the up-down and not from the setting, so the edit shows the value
    // after the range has been applied.
    Edit_Reply_Delay->setText(QString::number(UpDown_Reply_Delay->value()));
    Edit_INI_Delay_Compensation->setText(QString::number(UpDown_INI_Delay_Compensation->value()));
    connect(UpDown_Reply_Delay, &QSpinBox::valueChanged, this, [this] { UpDown_Reply_DelayClick(); });
    connect(UpDown_INI_Delay_Compensation, &QSpinBox::valueChanged, this,
            [this] { UpDown_INI_Delay_CompensationClick(); });
    // Service controls: shown only with the access code.
    Edit_INI_Delay_Compensation->hide();
    UpDown_INI_Delay_Compensation->hide();

    // Configuration files.
    GroupBox_Config_Files = Placed<QGroupBox>(this, "GroupBox_Config_Files", {266, 164, 300, 208});
    CheckBox_Show_Dialogs = Check_Row(GroupBox_Config_Files, "CheckBox_Show_Dialogs", Label_Show_Dialogs,
                                      "Label_Show_Dialogs", 10, 24, 262, &TabSheet_Settings::CheckBox_Show_DialogsClick,
                                      &TabSheet_Settings::Label_Show_DialogsClick);
    CheckBox_Save_Dir = Check_Row(GroupBox_Config_Files, "CheckBox_Save_Dir", Label_Save_Dir, "Label_Save_Dir", 10, 46,
                                  262, &TabSheet_Settings::CheckBox_Save_DirClick, &TabSheet_Settings::Label_Save_DirClick);
    CheckBox_SaveLoadData = Check_Row(GroupBox_Config_Files, "CheckBox_SaveLoadData", Label_SaveLoadData,
                                      "Label_SaveLoadData", 10, 68, 262, &TabSheet_Settings::CheckBox_SaveLoadDataClick,
                                      &TabSheet_Settings::Label_SaveLoadDataClick);
    CheckBox_Transmit_Now = Check_Row(GroupBox_Config_Files, "CheckBox_Transmit_Now", Label_Transmit_Now,
                                      "Label_Transmit_Now", 10, 90, 262, &TabSheet_Settings::CheckBox_Transmit_NowClick,
                                      &TabSheet_Settings::Label_Transmit_NowClick);
    Label_File_Path = Placed<QLabel>(GroupBox_Config_Files, "Label_File_Path", {10, 118, 50, 18});
    Edit_CFG_File_Path = Display_Edit(GroupBox_Config_Files, "Edit_CFG_File_Path", 62, 116, 228);
    Label_File_Name = Placed<QLabel>(GroupBox_Config_Files, "Label_File_Name", {10, 148, 50, 18});
    Edit_CFG_File_Name = Display_Edit(GroupBox_Config_Files, "Edit_CFG_File_Name", 62, 146, 228);
    Button_File_Name = Placed<QPushButton>(GroupBox_Config_Files, "Button_File_Name", {62, 174, 110, 26});
    Button_File_Name_Default = Placed<QPushButton>(GroupBox_Config_Files, "Button_File_Name_Default", {176, 174, 114, 26});
    connect(Button_File_Name, &QPushButton::clicked, this, [this] { Button_File_NameClick(); });
    connect(Button_File_Name_Default, &QPushButton::clicked, this, [this] { Button_File_Name_DefaultClick(); });

    // The window, the program and the simulator.
    struct Row {
        // Addresses of the members and handlers, not their values: the members are still unset
        // when the table is built, and the loop below fills them through these pointers.
        const char* box;
        QCheckBox** box_field;
        const char* label;
        QLabel** label_field;
        void (TabSheet_Settings::*on_click)();
        void (TabSheet_Settings::*on_label)();
    };
    const Row rows[] = {
        {"CheckBox_Select_Page", &CheckBox_Select_Page, "Label_Select_Page", &Label_Select_Page,
         &TabSheet_Settings::CheckBox_Select_PageClick, &TabSheet_Settings::Label_Select_PageClick},
        {"CheckBox_Save_by_Closed", &CheckBox_Save_by_Closed, "Label_Save_by_Closed", &Label_Save_by_Closed,
         &TabSheet_Settings::CheckBox_Save_by_ClosedClick, &TabSheet_Settings::Label_Save_by_ClosedClick},
        {"CheckBox_Full_Screen", &CheckBox_Full_Screen, "Label_Full_Screen", &Label_Full_Screen,
         &TabSheet_Settings::CheckBox_Full_ScreenClick, &TabSheet_Settings::Label_Full_ScreenClick},
        {"CheckBox_Form_Style", &CheckBox_Form_Style, "Label_Form_Style", &Label_Form_Style,
         &TabSheet_Settings::CheckBox_Form_StyleClick, &TabSheet_Settings::Label_Form_StyleClick},
        {"CheckBox_Show_Hint", &CheckBox_Show_Hint, "Label_Show_Hint", &Label_Show_Hint,
         &TabSheet_Settings::CheckBox_Show_HintClick, &TabSheet_Settings::Label_Show_HintClick},
        {"CheckBox_UpDate", &CheckBox_UpDate, "Label_UpDate", &Label_UpDate, &TabSheet_Settings::CheckBox_UpDateClick,
         &TabSheet_Settings::Label_UpDateClick},
        {"CheckBox_CheckPassword", &CheckBox_CheckPassword, "Label_checkPassword", &Label_checkPassword,
         &TabSheet_Settings::CheckBox_CheckPasswordClick, &TabSheet_Settings::Label_checkPasswordClick},
        {"CheckBox_Sim", &CheckBox_Sim, "Label_Sim", &Label_Sim, &TabSheet_Settings::CheckBox_SimClick,
         &TabSheet_Settings::Label_SimClick},
        {"CheckBox_Loader_AutoFilter", &CheckBox_Loader_AutoFilter, "Label_Loader_AutoFilter", &Label_Loader_AutoFilter,
         &TabSheet_Settings::CheckBox_Loader_AutoFilterClick, &TabSheet_Settings::Label_Loader_AutoFilterClick},
    };
    // Rows are 24 pixels apart from 16 on. The nine rows stand at 16 to 208 and leave y at 232, so
    // the sound button starts at 242 and ends at 268, just above the save button at 276. One more
    // row would push it over that button.
    int y = 16;
    for (const Row& r : rows) {
        *r.box_field = Check_Row(this, r.box, *r.label_field, r.label, 576, y, 176, r.on_click, r.on_label);
        y += 24;
    }
    // Designed checked; the loader's filter is no setting.
    {
        QSignalBlocker block(CheckBox_Loader_AutoFilter);
        CheckBox_Loader_AutoFilter->setChecked(firmware::state().Loader_Auto_Filter != 0);
    }
    Button_INI_Sound = Placed<QPushButton>(this, "Button_INI_Sound", {576, y + 10, 190, 26});
    Button_INI_Sound->setText(QStringLiteral("Sound"));
    connect(Button_INI_Sound, &QPushButton::clicked, this, [this] { Button_INI_SoundClick(); });

    // The settings file.
    Button_INI_Save = Placed<QPushButton>(this, "Button_INI_Save", {576, 276, 190, 28});
    Button_INI_Load = Placed<QPushButton>(this, "Button_INI_Load", {576, 310, 190, 28});
    Button_INI_Default = Placed<QPushButton>(this, "Button_INI_Default", {576, 344, 190, 28});
    connect(Button_INI_Save, &QPushButton::clicked, this, [this] { Button_INI_SaveClick(); });
    connect(Button_INI_Load, &QPushButton::clicked, this, [this] { Button_INI_LoadClick(); });
    connect(Button_INI_Default, &QPushButton::clicked, this, [this] { Button_INI_DefaultClick(); });

    // A choice from the list, or a typed name once the typing is done.
    connect(ComboBox_Language, &QComboBox::activated, this, [this] { ComboBox_LanguageChange(); });
    // editingFinished also comes when the box merely loses the focus. The modified flag is set by
    // typing and not by setEditText, so only typed text gets through. It is cleared before the
    // call, so leaving the box again does not apply the same language twice.
    connect(ComboBox_Language->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (ComboBox_Language->lineEdit()->isModified()) {
            ComboBox_Language->lineEdit()->setModified(false);
            ComboBox_LanguageChange();
        }
    });
    connect(CheckBox_English_Menu, &QCheckBox::clicked, this, [this] { CheckBox_English_MenuClick(); });
    // Signal joined to signal: a change of the text is passed on as the page's own
    // Priority_Box_Changed. Show_Priority blocks the box and therefore sends that signal itself.
    connect(ComboBox_Priority, &QComboBox::currentTextChanged, this, &TabSheet_Settings::Priority_Box_Changed);
    connect(ComboBox_Priority, &QComboBox::activated, this, [this] { ComboBox_PriorityChange(); });
    // No test of the modified flag as in the language box: running the handler again for a known
    // name only marks the changes anew.
    connect(ComboBox_Priority->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBox_PriorityChange(); });
    connect(Button_INI_Priority, &QPushButton::clicked, this, [this] { Button_INI_PriorityClick(); });
    connect(ComboBox_Skins, &QComboBox::activated, this, [this] { ComboBox_SkinsChange(); });
    connect(ComboBox_Skins->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (ComboBox_Skins->lineEdit()->isModified()) {
            ComboBox_Skins->lineEdit()->setModified(false);
            ComboBox_SkinsChange();
        }
    });

    // Timer_TT repeats ten times a second but is started only by Show_Service_View. Timer_Tc is
    // started by the watchdog indicator and stops itself at its first timeout, which makes it a
    // single two-second delay.
    Timer_TT.setInterval(100);
    Timer_Tc.setInterval(2000);
    connect(&Timer_TT, &QTimer::timeout, this, [this] { Timer_TTTimer(); });
    connect(&Timer_Tc, &QTimer::timeout, this, [this] { Timer_TcTimer(); });

}

TabSheet_Settings::~TabSheet_Settings()
{
}

// The windows are made elsewhere and nothing here deletes them. Until this call the three pointers
// have nothing to offer, and the methods that use them test for null and do nothing.
void TabSheet_Settings::Hand_Windows(TabSheet_About* about, TForm_Color* colors, TForm_Font* fonts)
{
    About_Page = about;
    Color_Window = colors;
    Font_Window = fonts;
}

TForm_Color* TabSheet_Settings::Colors() const { return Color_Window; }

// Makes a check box with its clickable label 22 pixels to the right: a box at x = 10 gets its
// label at 32. The two handlers are member pointers copied into the lambdas, so the caller's table
// of rows may go out of scope afterwards.
QCheckBox* TabSheet_Settings::Check_Row(QWidget* parent, const char* box_name, QLabel*& label, const char* label_name,
                                        int x, int y, int label_width, void (TabSheet_Settings::*on_click)(),
                                        void (TabSheet_Settings::*on_label)())
{
    auto* box = Placed<QCheckBox>(parent, box_name, {x, y, 18, 18});
    connect(box, &QCheckBox::clicked, this, [this, on_click] { (this->*on_click)(); });
    label = new Click_Label(parent, [this, on_label] { (this->*on_label)(); });
    label->setObjectName(label_name);
    label->setGeometry(x + 22, y, label_width, 18);
    return box;
}

// Makes an edit that only shows text: it cannot be typed in and never takes the focus.
QLineEdit* TabSheet_Settings::Display_Edit(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = Placed<QLineEdit>(parent, name, {x, y, w, 22});
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    // Lets eventFilter see the mouse presses. A new display edit also has to be added to the
    // comparison there, or a press on it will not move the focus to the page.
    e->installEventFilter(this);
    return e;
}

// Watches presses on the display edits and passes the event on instead of consuming it, so the
// edit still handles the press itself.
bool TabSheet_Settings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == Edit_Port_Name || watched == Edit_Reply_Delay || watched == Edit_INI_Delay_Compensation ||
         watched == Edit_CFG_File_Path || watched == Edit_CFG_File_Name))
        Edit_Port_NameClick();
    return QWidget::eventFilter(watched, event);
}

// Controls of other pages are reached by name through the window's table, so each shows the
// settings once its page has it; this page's own are its members.
QWidget* TabSheet_Settings::Find(const char* name) const { return Find_Control<QWidget>(window(), name); }

// Runs the box's handler when the state changes, because Set_Check sends clicked. Showing a
// setting can therefore have effects beyond the picture, such as the window's stay-on-top flag;
// the handler then stores the value that was just shown.
void TabSheet_Settings::Check(QCheckBox* box, uint8_t value) const { Set_Check(box, value != 0); }

// A name with no control in the window ends in Set_Check with a null box, which ignores it.
void TabSheet_Settings::Check(const char* name, uint8_t value) const
{
    Check(Find_Control<QCheckBox>(window(), name), value);
}

void TabSheet_Settings::Line(QLineEdit* edit, const std::string& text) const
{
    if (edit)
        edit->setText(Decode_Text(text));
}

void TabSheet_Settings::Line(const char* name, const std::string& text) const
{
    Line(Find_Control<QLineEdit>(window(), name), text);
}

// Shows a value without running the up-down's handler, so the edit beside it is not updated and
// the caller has to set that itself. The value is cut to 16 bits and then held in the box's range:
// 1500 in a box of 1 to 999 shows as 999.
void TabSheet_Settings::Spin(QSpinBox* updown, int32_t value) const
{
    if (updown) {
        QSignalBlocker block(updown);
        updown->setValue(static_cast<int16_t>(value));
    }
}

// Shows or hides the controls of the service access, on whichever page each one lives; names not
// found are passed over.
void TabSheet_Settings::Show_Service_View(bool on)
{
    for (const char* name : Service_Controls)
        if (QWidget* w = Find(name))
            w->setVisible(on);
    // The polling of the link's timers runs just as long as its fields can be seen.
    if (on)
        Timer_TT.start();
    else
        Timer_TT.stop();
}

namespace {

const QColor Indicator_Blue(0, 0, 255);
const QColor Indicator_Lime(0, 255, 0);

} // namespace

// Runs on every frame sent and every reply: the About and Configuration pages hand out these
// controls, no search by name.
void TabSheet_Settings::Service_View_Changed(int indicator)
{
    // The link keeps the dumps as plain strings; this method copies them into the About page's
    // edits.
    const comm::State& l = comm::view();
    // The About page is used only while it sits in the same window as this page.
    if (TabSheet_About* about = About_Page; about && In_Window(about, window())) {
        const std::pair<QLineEdit*, const std::string*> dumps[] = {
            {about->Edit_Tx_byte, &l.Edit_Tx_byte},           {about->Edit_Tx_buf, &l.Edit_Tx_buf},
            {about->Edit_Rx_byte, &l.Edit_Rx_byte},           {about->Edit_Rx_buf, &l.Edit_Rx_buf},
            {about->Edit_Rx_Error_byte, &l.Edit_Rx_Error_byte}, {about->Edit_Rx_Error_buf, &l.Edit_Rx_Error_buf},
        };
        // Compares before setting, since this runs with each frame and most of the work would
        // otherwise be repainting equal text.
        for (const auto& [e, text] : dumps)
            if (e && e->text().toStdString() != *text)
                e->setText(QString::fromStdString(*text));
    }
    // 0 and 1 turn the sending indicator blue and lime. 2 turns the watchdog indicator blue and
    // starts Timer_Tc, which turns it lime after two seconds; another 2 within that time starts
    // the wait afresh, so the blue stays. Other values refresh the dumps and leave the indicators
    // alone.
    switch (indicator) {
    case 0: Set_Background(Service_Box(Service_Field::Sending_Indicator), &Indicator_Blue); break;
    case 1: Set_Background(Service_Box(Service_Field::Sending_Indicator), &Indicator_Lime); break;
    case 2:
        Set_Background(Service_Box(Service_Field::Watchdog_Indicator), &Indicator_Blue);
        Timer_Tc.start();
        break;
    default: break;
    }
}

// Asks by signal and gets the answer in the argument: a connected slot writes its edit into e
// before the emit returns. This needs a direct connection, and with no answer the result is null,
// which Line and Set_Background accept.
QLineEdit* TabSheet_Settings::Service_Box(Service_Field field) const
{
    QLineEdit* e = nullptr;
    Q_EMIT shell_window_events().Service_Box_Asked(window(), field, e);
    return e;
}

// Polls the active link's two timers. No active link counts as both timers stopped, so both fields
// read OFF.
void TabSheet_Settings::Timer_TTTimer()
{
    const comm::Link* link = comm::Link::Active();
    const bool watchdog = link && link->Timer_Connect.isActive();
    const bool sending = link && link->Timer_Sending.isActive();
    Line(Service_Box(Service_Field::Watchdog), watchdog ? "ON" : "OFF");
    Line(Service_Box(Service_Field::Sending), sending ? "ON" : "OFF");
}

// A live link and the simulator exclude each other. When the link comes up a running simulator is
// asked to close and its box is locked; when it goes down the box is released, and if it is still
// ticked the work mode button is enabled again for the simulator.
void TabSheet_Settings::Link_Changed(bool up)
{
    if (up && CheckBox_Sim->isChecked())
        Q_EMIT shell_window_events().Simulator_Close_Asked();
    CheckBox_Sim->setEnabled(!up);
    Label_Sim->setEnabled(!up);
    if (!up && CheckBox_Sim->isChecked())
        if (QWidget* w = Find("Button_WorkMode"))
            w->setEnabled(true);
}

// Ends the blue phase begun by indicator 2. The stop is needed because the timer repeats by
// default.
void TabSheet_Settings::Timer_TcTimer()
{
    Set_Background(Service_Box(Service_Field::Watchdog_Indicator), &Indicator_Lime);
    Timer_Tc.stop();
}

void TabSheet_Settings::Enable_INI_Load(bool on)
{
    Button_INI_Load->setEnabled(on);
}

// Copies the settings into this page's controls and into one box of another page. The ticks go
// through Check, so handlers run for the boxes that change; the up-downs go through Spin, which is
// silent, and their edits follow by hand.
void TabSheet_Settings::Show_Settings_Page()
{
    const Settings_Class& s = Settings();
    Line(Edit_Port_Name, s.Port_Name);
    Check(CheckBox_Search_Port, s.Search_Port);
    Spin(UpDown_Reply_Delay, s.Reply_Delay);
    Spin(UpDown_INI_Delay_Compensation, s.Delay_Compensation);
    // Each edit shows its up-down's position.
    Edit_Reply_Delay->setText(QString::number(UpDown_Reply_Delay->value()));
    Edit_INI_Delay_Compensation->setText(QString::number(UpDown_INI_Delay_Compensation->value()));
    Check(CheckBox_Save_Dir, s.Save_Dir);
    Check(CheckBox_Show_Dialogs, s.Show_Dialogs);
    Check(CheckBox_SaveLoadData, s.Save_Load_Data);
    Line(Edit_CFG_File_Path, s.CFG_File_Path);
    Line(Edit_CFG_File_Name, s.CFG_File_Name);
    // The file name Default stands for no configuration file, so the path is greyed.
    // Button_File_Name_DefaultClick and Button_File_NameClick keep to the same rule.
    Edit_CFG_File_Path->setEnabled(s.CFG_File_Name != "Default");
    Check(CheckBox_Full_Screen, s.Full_Screen);
    Check(CheckBox_Transmit_Now, s.Transmit_Now);
    Check(CheckBox_Select_Page, s.Select_Page);
    Check(CheckBox_Form_Style, s.Form_Style);
    Check(CheckBox_Save_by_Closed, s.Save_by_Closed);
    // One setting, two boxes: this one is found by name on another page, the next is this page's
    // own.
    Check("CheckBox_Show_New_Car", s.Show_New_Car);
    Check(CheckBox_New_Car, s.Show_New_Car);
    Check(CheckBox_Show_Hint, s.Show_Hint);
    Check(CheckBox_UpDate, s.UpDate);
    Check(CheckBox_CheckPassword, s.CheckPassword);
    Paint_No_Default_Editors();
}

void TabSheet_Settings::Paint_No_Default_Editors()
{
    const QColor none = Without_Default_Color();
    for (const char* name : No_Default_Editors)
        Set_Background(Find(name), &none);
}

// Shows the settings whose controls live mostly on other pages; each control is skipped when its
// page does not have it.
void TabSheet_Settings::Show_Settings_Rest()
{
    const Settings_Class& s = Settings();
    Show_Priority(Local(s.Priority));
    Check("CheckBox_GEN_Averaging", s.GEN_Averaging);
    if (auto* b = Find_Control<QAbstractButton>(window(), "Button_GEN_Averaging_Petrol_Gas"))
        b->setChecked(s.GEN_Averaging != 0);
    for (const char* name : {"Edit_GEN_Averaging", "UpDown_GEN_Averaging"})
        if (QWidget* w = Find(name))
            w->setEnabled(s.GEN_Averaging != 0);
    auto* averaging = Find_Control<QSpinBox>(window(), "UpDown_GEN_Averaging");
    // The maximum has to be raised before the value is set. QSpinBox starts with a maximum of 99,
    // under which a stored 100 would show as 99.
    if (averaging)
        averaging->setMaximum(100);
    Spin(averaging, s.GEN_Averaging_Num);
    Check("CheckBox_CLB_Grid", s.CLB_View_Grid);
    Check("CheckBox_CLB_Diagram", s.CLB_Diagram);
}

// Replaces the list but keeps the text in the box. Clearing an editable box empties its text and
// the first item added would take its place, so the text is saved first and put back last.
void TabSheet_Settings::Show_Skin_List(const std::vector<std::string>& names)
{
    QSignalBlocker block(ComboBox_Skins);
    const QString text = ComboBox_Skins->currentText();
    ComboBox_Skins->clear();
    for (const std::string& n : names)
        ComboBox_Skins->addItem(Local(n));
    ComboBox_Skins->setEditText(text);
}

// The tick goes through Check, so a changed Skin_On also runs ActionSkinnedExecute, which after
// the first show starts the stepwise switch. The name is set silently and handed to the skin code
// only when skins are on.
void TabSheet_Settings::Show_Skin_Choice()
{
    const Settings_Class& s = Settings();
    Check(CheckBox_Skinned, s.Skin_On);
    {
        QSignalBlocker block(ComboBox_Skins);
        ComboBox_Skins->setEditText(Local(s.Skin_Data));
    }
    if (s.Skin_On)
        Set_Skin_Name(s.Skin_Data);
    Check(CheckBox_Colors, s.Colors_ON);
}

// Paints the two controls that can differ from their defaults; false passes null to Set_Background
// and so takes an earlier mark away.
void TabSheet_Settings::Mark_Changes(bool priority_changed, bool delay_changed)
{
    const QColor c = Not_Default_Color();
    Set_Background(Edit_Reply_Delay, delay_changed ? &c : nullptr);
    Set_Background(ComboBox_Priority, priority_changed ? &c : nullptr);
}

// Sets the text with the box blocked and then sends Priority_Box_Changed once. Listeners thus hear
// of it even when the new text equals the old one, for which the box itself would send nothing.
void TabSheet_Settings::Show_Priority(const QString& text)
{
    {
        QSignalBlocker block(ComboBox_Priority);
        ComboBox_Priority->setEditText(text);
    }
    Q_EMIT Priority_Box_Changed();
}

std::string TabSheet_Settings::Priority_Text() const { return ComboBox_Priority->currentText().toStdString(); }

void TabSheet_Settings::Show_English_Menu_Box(bool visible)
{
    CheckBox_English_Menu->setVisible(visible);
    Label_English_Menu->setVisible(visible);
}

// Renames as many tabs as there are both tabs and captions. With five tabs and four captions the
// fifth keeps its text.
void TabSheet_Settings::Show_English_Menu_Captions(const English_Menu_Captions& captions)
{
    if (auto* pc = Find_Control<QTabWidget>(window(), "PageControl_OstrelGAS"))
        for (int i = 0; i < pc->count() && i < static_cast<int>(captions.Page_Tabs.size()); ++i)
            pc->setTabText(i, Decode_Text(captions.Page_Tabs[static_cast<size_t>(i)]));
}

// Fills the language list and shows the current language without starting a language change: both
// boxes are blocked while they are set.
void TabSheet_Settings::Show_Language_Box()
{
    const Settings_Class& s = Settings();
    {
        QSignalBlocker block(CheckBox_English_Menu);
        CheckBox_English_Menu->setChecked(s.English_Menu != 0);
    }
    QSignalBlocker block(ComboBox_Language);
    ComboBox_Language->clear();
    int index = -1;
    // The names end at the first empty entry, so list positions and array positions stay equal and
    // k can serve as the index of the item.
    for (size_t k = 0; k < s.Language_Names.size() && !s.Language_Names[k].empty(); ++k) {
        ComboBox_Language->addItem(Local(s.Language_Names[k]));
        if (s.Language_Names[k] == s.Language)
            index = static_cast<int>(k);
    }
    if (index >= 0)
        ComboBox_Language->setCurrentIndex(index);
    // Set last, and also when no item matched. The first item added becomes current by itself, so
    // without this line a language missing from the list, or stored in other letter case, would
    // show as a different name.
    ComboBox_Language->setEditText(Local(s.Language));
}

// Takes a chosen or typed name. A name that matches no item leaves the stored language as it is,
// but the language settings are applied again all the same.
void TabSheet_Settings::ComboBox_LanguageChange()
{
    Settings_Class& s = Settings();
    const QString text = ComboBox_Language->currentText();
    for (int i = 0; i < ComboBox_Language->count(); ++i) {
        // Letter case is ignored here, so typing english finds the item English and english is
        // what gets stored.
        if (text.compare(ComboBox_Language->itemText(i), Qt::CaseInsensitive) == 0) {
            // Choosing a language switches the English menu off. If the box was ticked, its
            // handler runs now, while Language still holds the previous name.
            Set_Check(CheckBox_English_Menu, false);
            // The name typed is the one stored; files are found without regard to case.
            s.Language = text.toLocal8Bit().toStdString();
            break;
        }
    }
    Apply_Language_Settings();
    // Texts drawn into pictures and lists come in the new language too.
    Q_EMIT shell_window_events().Oscilloscope_Redraw_Asked();
    Q_EMIT shell_window_events().Sensor_Errors_Redraw_Asked();
    // The auto-calibration prompt in the new language, unless a run shows its own.
    Q_EMIT shell_window_events().ACB_Prompt_Translate_Asked(window());
    configuration::Fill_Yellow_Wire_Modes();
}

void TabSheet_Settings::CheckBox_English_MenuClick()
{
    Settings().English_Menu = CheckBox_English_Menu->isChecked() ? 1 : 0;
    Apply_English_Menu();
    comm::Show_Title_With_Owner();
}

void TabSheet_Settings::CheckBox_ColorsClick()
{
    Settings().Colors_ON = CheckBox_Colors->isChecked() ? 1 : 0;
    Apply_Color_Scheme();
    if (TForm_Color* w = Color_Window)
        w->Refresh_Color_Window();
}

void TabSheet_Settings::Label_ColorsClick() { Set_Check(CheckBox_Colors, !CheckBox_Colors->isChecked()); }

void TabSheet_Settings::Button_ColorsClick()
{
    // Shown beside the main window, without waiting.
    if (TForm_Color* w = Color_Window) {
        w->show();
        w->raise();
    }
}

void TabSheet_Settings::Button_Setup_FontClick()
{
    if (TForm_Font* w = Font_Window) {
        w->show();
        w->raise();
    }
}

void TabSheet_Settings::CheckBox_New_CarClick() { Settings().Show_New_Car = CheckBox_New_Car->isChecked() ? 1 : 0; }

void TabSheet_Settings::Label_New_CarClick() { Set_Check(CheckBox_New_Car, !CheckBox_New_Car->isChecked()); }

void TabSheet_Settings::Label_English_MenuClick() { Set_Check(CheckBox_English_Menu, !CheckBox_English_Menu->isChecked()); }

// Only tidies the text and the marks; the process keeps its priority until the button is pressed.
// Names are compared exactly, and an unknown one is replaced by what Read_Process_Priority returns
// for it.
void TabSheet_Settings::ComboBox_PriorityChange()
{
    const std::string text = ComboBox_Priority->currentText().toStdString();
    bool known = false;
    for (size_t i = 1; i < Priority_Names.size(); ++i)
        known = known || text == Priority_Names[i];
    if (!known)
        Show_Priority(QString::fromStdString(Read_Process_Priority(text)));
    Mark_Settings_Changes();
}

// Shows the name the call returns rather than the one asked for, so the box reports the outcome.
void TabSheet_Settings::Button_INI_PriorityClick()
{
    const std::string now = Set_Process_Priority(ComboBox_Priority->currentText().toStdString());
    Show_Priority(QString::fromStdString(now));
    Mark_Settings_Changes();
}

void TabSheet_Settings::ComboBox_SkinsChange()
{
    // The selected item's text; empty when the user typed instead of choosing.
    const int i = ComboBox_Skins->currentIndex();
    const QString text = i >= 0 && ComboBox_Skins->itemText(i) == ComboBox_Skins->currentText()
                             ? ComboBox_Skins->itemText(i)
                             : QString();
    const std::string name = text.toLocal8Bit().toStdString();
    // The same name again does nothing. activated also comes when the user picks the item already
    // shown, and the skin would otherwise be loaded anew.
    if (name == Settings().Skin_Data)
        return;
    Settings().Skin_Data = name;
    Set_Skin_Name(name);
    Take_Skin_Text_Color();
    Post_UI_Event(4, 200);
}

void TabSheet_Settings::ActionSkinnedExecute()
{
    Settings().Skin_On = CheckBox_Skinned->isChecked() ? 1 : 0;
    // Before the first show the skin start-up applies the setting. After it the switch runs in
    // steps, and the controls wait for its end; disabling them earlier would leave them disabled
    // when skins start off.
    if (!state().Form_Shown_Flag)
        return;
    CheckBox_Skinned->setEnabled(false);
    Label_Skinned->setEnabled(false);
    Post_UI_Event(2, 500);
}

void TabSheet_Settings::Label_SkinnedClick() { Set_Check(CheckBox_Skinned, !CheckBox_Skinned->isChecked()); }

// The settings file.

void TabSheet_Settings::Button_INI_SaveClick()
{
    const Settings_Class& s = Settings();
    // Sent before anything is written. Since s refers to the shared object, whatever a directly
    // connected slot stores there still goes into this save.
    Q_EMIT Settings_Save_Asked();
    // The Param_Set calls and the two savers stand between Begin_Settings_Save and
    // End_Settings_Save, and a new key belongs between them as well.
    Begin_Settings_Save();
    Param_Set("CFG_File_Path", s.CFG_File_Path, Translate("CFG_File_Path_Rem"));
    Param_Set("CFG_File_Name", s.CFG_File_Name, Translate("CFG_File_Name_Rem"));
    // The auto-calibration and adjustment keys are the shutdown's to write.
    Save_Settings();
    monitoring::Save_OSC_Settings();
    End_Settings_Save();
}

void TabSheet_Settings::Button_INI_LoadClick()
{
    Load_Settings();
    Apply_Settings();
}

void TabSheet_Settings::Button_INI_DefaultClick()
{
    // Shown only: the file keeps its values until a save.
    Settings_Defaults();
    // Runs after the defaults are in place, as it works from the settings; the pages asked below
    // follow for the same reason.
    Apply_Settings();
    // The oscilloscope page shows them and draws its scales again.
    Q_EMIT shell_window_events().OSC_Settings_Asked();
    calibration::ACB_Show_Settings();
    calibration::ADJ_Show_Settings();
}

void TabSheet_Settings::Show_File_Name()
{
    const Settings_Class& s = Settings();
    Edit_CFG_File_Path->setText(Decode_Text(s.CFG_File_Path));
    Edit_CFG_File_Name->setText(Decode_Text(s.CFG_File_Name));
}

void TabSheet_Settings::Button_File_NameClick()
{
    Settings_Class& s = Settings();
    // The file the next start loads: any name may be typed, as in an open dialog that does not
    // insist on an existing file.
    File_Choice choice;
    choice.Folder = s.CFG_File_Path;
    choice.File_Name = s.CFG_File_Name;
    // Linux names are case-sensitive: both spellings of the extension.
    choice.Filter = "configuration files (*.cfg *.CFG)";
    choice.Default_Suffix = "cfg";
    choice.Existing_Only = false;
    const std::string chosen = Choose_File(choice);
    // An empty result means nothing was chosen: neither the settings, the file nor the greyed path
    // change.
    if (chosen.empty())
        return;
    // Split_Path leaves its two parts in Param_File(), from where they must be taken before
    // another split replaces them. If it fails, the former folder and name stay and are written
    // again below.
    if (Split_Path(chosen)) {
        s.CFG_File_Path = Param_File().Split_Folder;
        s.CFG_File_Name = Param_File().Split_File_Name;
    }
    // Undoes the greying left by the name Default.
    Edit_CFG_File_Path->setEnabled(true);
    Show_File_Name();
    // The next start loads this file, whether or not the settings are saved at the close.
    Begin_Settings_Save();
    Param_Set("CFG_File_Path", s.CFG_File_Path, Translate("CFG_File_Path_Rem"));
    Param_Set("CFG_File_Name", s.CFG_File_Name, Translate("CFG_File_Name_Rem"));
    End_Settings_Save();
}

// Replaces only the name. The folder stays in the settings, greyed, and serves as the starting
// folder when a file is chosen later.
void TabSheet_Settings::Button_File_Name_DefaultClick()
{
    // No configuration file at the next start; written with the other settings.
    Settings().CFG_File_Name = "Default";
    Edit_CFG_File_Path->setEnabled(false);
    Show_File_Name();
}

// Gives the focus to the page. It serves all the display edits, not just the port's, by way of
// eventFilter.
void TabSheet_Settings::Edit_Port_NameClick() { setFocus(); }

// The link's controls.

void TabSheet_Settings::Button_Setup_PortClick()
{
    comm::Button_Setup_PortClick();
    // The name is read from the settings after the call, so a port chosen during it is the one
    // shown.
    Edit_Port_Name->setText(Decode_Text(Settings().Port_Name));
}

void TabSheet_Settings::CheckBox_Search_PortClick() { Settings().Search_Port = CheckBox_Search_Port->isChecked() ? 1 : 0; }

void TabSheet_Settings::Label_Search_PortClick() { Set_Check(CheckBox_Search_Port, !CheckBox_Search_Port->isChecked()); }

namespace {

// A new reply delay changes the auto-calibration's and the RPM window's tick tables.
void Refresh_Tick_Tables(QWidget* main_window)
{
    // Stays at -1 when no page answers the signal; the auto-calibration's table is then prepared,
    // as for any sub-page other than 1.
    int sub_page = -1;
    Q_EMIT shell_window_events().ACB_Sub_Page_Asked(main_window, sub_page);
    if (sub_page == 1)
        calibration::ADJ_Prepare_Progress();
    else
        calibration::ACB_Prepare_Progress();
    // The RPM window's table is rebuilt only while that window is open.
    if (calibration::state().Form_RPM_Open)
        calibration::RPM_Tick_Setup();
}

} // namespace

// The new delay has to be stored before the tick tables are rebuilt, as they depend on it. The
// marks come last and compare the stored value.
void TabSheet_Settings::UpDown_Reply_DelayClick()
{
    Settings().Reply_Delay = UpDown_Reply_Delay->value();
    Edit_Reply_Delay->setText(QString::number(UpDown_Reply_Delay->value()));
    Refresh_Tick_Tables(window());
    Mark_Settings_Changes();
}

// Same order as for the reply delay, but without marking: Mark_Changes has no flag for the
// compensation, so this edit is not coloured.
void TabSheet_Settings::UpDown_INI_Delay_CompensationClick()
{
    Settings().Delay_Compensation = UpDown_INI_Delay_Compensation->value();
    Edit_INI_Delay_Compensation->setText(QString::number(UpDown_INI_Delay_Compensation->value()));
    Refresh_Tick_Tables(window());
}

// Check boxes that store their field.

namespace {
// Settings keep their switches as bytes of 0 or 1, not as bool.
uint8_t Checked(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
// What a click on a label does. The wanted state is always the opposite of the present one, so
// Set_Check never returns early and the box's handler stores the new value. The box must exist,
// since it is read before Set_Check tests it.
void Toggle(QCheckBox* box) { Set_Check(box, !box->isChecked()); }
} // namespace

void TabSheet_Settings::CheckBox_Select_PageClick() { Settings().Select_Page = Checked(CheckBox_Select_Page); }
void TabSheet_Settings::Label_Select_PageClick() { Toggle(CheckBox_Select_Page); }
void TabSheet_Settings::CheckBox_Save_by_ClosedClick() { Settings().Save_by_Closed = Checked(CheckBox_Save_by_Closed); }
void TabSheet_Settings::Label_Save_by_ClosedClick() { Toggle(CheckBox_Save_by_Closed); }
// The window itself changes at the next start.
void TabSheet_Settings::CheckBox_Full_ScreenClick() { Settings().Full_Screen = Checked(CheckBox_Full_Screen); }
void TabSheet_Settings::Label_Full_ScreenClick() { Toggle(CheckBox_Full_Screen); }
void TabSheet_Settings::CheckBox_UpDateClick() { Settings().UpDate = Checked(CheckBox_UpDate); }
void TabSheet_Settings::Label_UpDateClick() { Toggle(CheckBox_UpDate); }
void TabSheet_Settings::CheckBox_CheckPasswordClick() { Settings().CheckPassword = Checked(CheckBox_CheckPassword); }
void TabSheet_Settings::Label_checkPasswordClick() { Toggle(CheckBox_CheckPassword); }
void TabSheet_Settings::CheckBox_Show_DialogsClick() { Settings().Show_Dialogs = Checked(CheckBox_Show_Dialogs); }
void TabSheet_Settings::Label_Show_DialogsClick() { Toggle(CheckBox_Show_Dialogs); }
void TabSheet_Settings::CheckBox_Save_DirClick() { Settings().Save_Dir = Checked(CheckBox_Save_Dir); }
void TabSheet_Settings::Label_Save_DirClick() { Toggle(CheckBox_Save_Dir); }
void TabSheet_Settings::CheckBox_SaveLoadDataClick() { Settings().Save_Load_Data = Checked(CheckBox_SaveLoadData); }
void TabSheet_Settings::Label_SaveLoadDataClick() { Toggle(CheckBox_SaveLoadData); }
void TabSheet_Settings::CheckBox_Transmit_NowClick() { Settings().Transmit_Now = Checked(CheckBox_Transmit_Now); }
void TabSheet_Settings::Label_Transmit_NowClick() { Toggle(CheckBox_Transmit_Now); }
// The loader's device filter for this run only.
void TabSheet_Settings::CheckBox_Loader_AutoFilterClick()
{
    // Kept in the firmware state and not in Settings(), so saving the settings does not include
    // it.
    firmware::state().Loader_Auto_Filter = Checked(CheckBox_Loader_AutoFilter);
}
void TabSheet_Settings::Label_Loader_AutoFilterClick() { Toggle(CheckBox_Loader_AutoFilter); }

void TabSheet_Settings::CheckBox_Show_HintClick()
{
    Settings().Show_Hint = Checked(CheckBox_Show_Hint);
    // window() returns the page itself when it has no parent window. The hints are then left
    // alone, as there is no main window to apply them to.
    if (window() != this)
        Apply_Show_Hint(window());
}
void TabSheet_Settings::Label_Show_HintClick() { Toggle(CheckBox_Show_Hint); }

void TabSheet_Settings::CheckBox_Form_StyleClick()
{
    Settings().Form_Style = Checked(CheckBox_Form_Style);
    // The same test as for the hints; without it a page standing alone would get the window flag
    // itself. Set_Stay_On_Top does nothing when the flag already fits.
    if (window() != this)
        Set_Stay_On_Top(window(), Settings().Form_Style != 0);
}
void TabSheet_Settings::Label_Form_StyleClick() { Toggle(CheckBox_Form_Style); }

// Unticking only clears the flag and asks the simulator to close. Ticking shows the simulator,
// transmits to it, enables the two buttons and asks for a reset, in that order.
void TabSheet_Settings::CheckBox_SimClick()
{
    const bool on = CheckBox_Sim->isChecked();
    // Set before the simulator is shown or closed, so whatever runs during those signals already
    // sees the new state.
    comm::live_pass_settings().Sim_Checked = on;
    if (!on) {
        Q_EMIT shell_window_events().Simulator_Close_Asked();
        return;
    }
    Q_EMIT shell_window_events().Simulator_Show_Asked();
    // The simulated controller gets the map (and the configuration) as a transmit would send it.
    calibration::Button_CLB_TransmittClick();
    for (const char* name : {"Button_WorkMode", "Button_CLB_Mapa"})
        if (QWidget* w = Find(name))
            w->setEnabled(true);
    Q_EMIT shell_window_events().Simulator_Reset_Asked(window());
}
void TabSheet_Settings::Label_SimClick() { Toggle(CheckBox_Sim); }

// Puts the simulator below a normal main window, or in the middle of the screen when the main
// window is maximised or full screen and leaves no room below.
void Place_Simulator(const QWidget* main_window, QWidget* sim)
{
    if (!main_window || !sim)
        return;
    const QRect main = main_window->frameGeometry();
    // Neither flag set means a normal or minimised window. With its frame at left 100, top 50 and
    // height 700 the simulator goes to 100, 750. Top plus height is used because QRect::bottom()
    // gives one pixel less, 749.
    if (!(main_window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Just below the main window (a minimised one keeps its normal place).
        widgets::Place_Window(sim, {main.left(), main.top() + main.height()});
        return;
    }
    const QScreen* screen = main_window->screen();
    if (!screen)
        return;
    // The whole screen, with its offset on the desktop. On a 1920 by 1080 screen that starts at
    // 1920, 0, a window of 800 by 300 goes to 1920 + 560 = 2480 and 390; without the offset it
    // would land on the first screen.
    const QRect area = screen->geometry();
    const QSize size = sim->frameGeometry().size();
    widgets::Place_Window(sim, {area.left() + (area.width() - size.width()) / 2,
                              area.top() + (area.height() - size.height()) / 2});
}

void TabSheet_Settings::Button_INI_SoundClick()
{
    Q_EMIT shell_window_events().Sound_Window_Asked();
}

// Clears the shown name and locks the setup button. The stored Port_Name is untouched, so
// Show_Settings_Page would show it again.
void TabSheet_Settings::No_Port()
{
    Edit_Port_Name->clear();
    Button_Setup_Port->setEnabled(false);
}

// Refreshes the shown path and name only when Save_Dir is on; otherwise the edits keep their text.
void TabSheet_Settings::Car_File_Named()
{
    if (Settings().Save_Dir)
        Show_File_Name();
}

// Changes the tick alone. Unlike Check it sends no clicked, so CheckBox_CheckPasswordClick does
// not run and the stored CheckPassword keeps its value.
void TabSheet_Settings::Check_Password_Box(bool on)
{
    if (QCheckBox* box = CheckBox_CheckPassword) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

// Greys or enables the box together with its label, since the label toggles the box too and would
// still work if left enabled. The tick and the setting are not changed.
void TabSheet_Settings::Show_Check_Password_Feature(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label_checkPassword, CheckBox_CheckPassword})
        if (w)
            w->setEnabled(on);
}
} // namespace shell
