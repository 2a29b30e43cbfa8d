/*
 * Builds the controls of a configuration wizard's steps in code and ties them to the configuration
 * model and to the control records of the Configuration page. Build looks up the group boxes in
 * the form, fills them, connects the handlers and installs an application-wide event filter. A
 * user action runs a handler that writes the model, brings the page's record of the control in
 * line, and ends with Mirror_Page. In the other direction, Input_Show_Configuration and the Show
 * methods load the controls from the model through setters that emit no signals. Widgets_,
 * Groups_, Last_Position_ and Filling_ are the shared state, so Build has to run before the rest.
 */
#include "windows/configuration/OG_Input_Steps.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Widget_Factory.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/configuration/OG_Input_Rules.h"
#include "windows/configuration/Car_Number_Validator.h"
#include "windows/configuration/TabSheet_Configuration.h"
#include "windows/configuration/TForm_Inject_Detect.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Link_State.h"
#include "platform/Win_Color.h"
#include "core/Color_Slots.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include <algorithm>

namespace configuration {

namespace {


// Distance from one row to the next. The labels and the small up-downs are 21 px high, so 24
// leaves 3 px between rows.
constexpr int Row_Height = 24;
// Height reserved for the pulse picture. The plus and minus signs with their boxes stand beside
// it, so both have to fit in this span; the next row starts 4 px below it.
constexpr int Polarity_Height = 50;

// The record's fields with their labels, as the page names them.
struct Car_Field {
    // Object names, used both to create the controls and to find them again. Edit is also the key
    // under which the page's car record functions know the field.
    const char* Edit;
    const char* Label;
};
// The order matters, because the builders take the fields by index: 0 to 2 are the rows under the
// car number, 3 is the mounting date below the two other dates, and 4 to 7 go to the information
// step. A field inserted in the middle would move others to a different step.
constexpr Car_Field Car_Fields[] = {
    {"Edit_Car_Model", "Label_Car_Model"},        {"Edit_Car_Engine", "Label_Car_Engine"},
    {"Edit_Car_Jet", "Label_Car_Jet"},            {"Edit_Date_Mounting_set", "Label_Date_Mounting"},
    {"Edit_User_Name", "Label_User_Name"},        {"Edit_User_Phone", "Label_User_Phone"},
    {"Edit_User_Address", "Label_User_Address"},  {"Edit_User_eMail", "Label_User_eMail"},
};

// Check boxes and radio buttons whose caption label chooses them.
struct Caption_Pair {
    // Compared with the object name of the pressed widget in eventFilter, so it must match the
    // name the label was created with.
    const char* Label;
    const char* Box;
};
// The check and radio boxes are made without a text of their own, so a press on the caption would
// do nothing without this table. eventFilter looks the label up here and clicks the box.
constexpr Caption_Pair Caption_Pairs[] = {
    {"Label_CFG_RPM_AutoFilter", "CheckBox_CFG_RPM_AutoFilter"},
    {"Label_IN_LPG", "RadioButton_IN_LPG"},
    {"Label_IN_CNG", "RadioButton_IN_CNG"},
    {"Label_IN_CNG_Variator", "CheckBox_IN_CNG_Variator"},
    {"Label_CFG_SequentInjection", "RadioButton_CFG_SequentInjection"},
    {"Label_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection"},
    {"Label_CFG_MonoInjection", "RadioButton_CFG_MonoInjection"},
    {"Label_IN_Petrol_Pass_ON", "CheckBox_IN_Petrol_Pass_ON"},
    {"Label_IN_Petrol_Filter_ON", "CheckBox_IN_Petrol_Filter_ON"},
    {"Label_CFG_PG_Preheating", "CheckBox_CFG_PG_Preheating"},
};

// Boxes whose click sends the focus to their step's panel.
constexpr const char* Focus_To_Panel[] = {
    "Edit_CFG_RPM_Source", "Edit_CFG_RPM_Sensitiv", "Edit_CFG_RPM_Filter", "Edit_CFG_GP_Pressure",
    "Edit_CFG_GP_TempVap", "Edit_CFG_PG_Temper",    "Edit_CFG_PG_Pressure", "Edit_CFG_PG_RPM",
    "Edit_CFG_PG_Time",    "Edit_CFG_PG_Delay",     "Edit_CFG_PG_Preheating",
};

// The order is the order of the rows. Build_Inject_Petrol derives each label's name from the part
// after "RadioButton_CFG_", so a new entry has to keep that prefix.
constexpr const char* Injection_Kinds[] = {"RadioButton_CFG_SequentInjection", "RadioButton_CFG_NoSequentInjection",
                                           "RadioButton_CFG_MonoInjection"};

// The four boxes whose arrow keys step their up-down by one.
constexpr const char* Key_Step_Editors[] = {"PG_Pressure", "PG_Time", "GP_Pressure", "GP_Time"};

// Windows key code of a Qt key, for the keys the window takes.
int Key_Code(int qt_key)
{
    // Only the four arrows and the letters A to Z are translated. For other keys the result is 0,
    // which eventFilter takes as "not ours" and passes on.
    switch (qt_key) {
    case Qt::Key_Left: return Input_VK_Left;
    case Qt::Key_Up: return Input_VK_Up;
    case Qt::Key_Right: return Input_VK_Right;
    case Qt::Key_Down: return Input_VK_Down;
    default: break;
    }
    // The Qt codes of the letters are consecutive, so the distance from Key_A is the distance from
    // 'A': Key_F gives 'A' + 5, which is 'F'.
    if (qt_key >= Qt::Key_A && qt_key <= Qt::Key_Z)
        return 'A' + (qt_key - Qt::Key_A);
    return 0;
}

// The page's editor shows a value as the model holds it.
void Page_Shows(const std::string& editor, int32_t raw) { Show_Editor(editor, raw); }

} // namespace

OG_Input_Steps::OG_Input_Steps() = default;

OG_Input_Steps::~OG_Input_Steps()
{
    // The filter is installed by Build, which also sets Form_. An object that was never built has
    // nothing to remove.
    if (Form_)
        qApp->removeEventFilter(this);
}

// Gives null both when there is no control of that name and when it is of another type, so callers
// test the result. Asking for QAbstractButton covers check boxes, radio buttons and push buttons
// alike.
template <typename T>
T* OG_Input_Steps::Get(const std::string& name) const
{
    return qobject_cast<T*>(Control(name));
}

QWidget* OG_Input_Steps::Control(const std::string& name) const
{
    // Controls made here, and the group boxes registered by Build, are found in the map. Only
    // other names cost a search through the form's children, and before Build those give null.
    auto it = Widgets_.find(name);
    if (it != Widgets_.end())
        return it->second;
    // The window's own controls (navigation buttons, status labels) by name.
    return Form_ ? Form_->findChild<QWidget*>(QString::fromStdString(name)) : nullptr;
}

// Creates a control, names it and registers it. The parent owns it, as usual in Qt. The object
// name and the map key must stay equal: eventFilter and Input_Translate go by the object name,
// while the setters go by the key. A second control of the same name would replace the first in
// the map.
template <typename T>
T* OG_Input_Steps::Make(const std::string& name, QWidget* parent, int x, int y, int w, int h)
{
    auto* c = new T(parent);
    c->setObjectName(QString::fromStdString(name));
    c->setGeometry(x, y, w, h);
    Widgets_[name] = c;
    return c;
}

QLabel* OG_Input_Steps::Make_Label(const std::string& name, QWidget* parent, int x, int y, int w, int h)
{
    auto* l = Make<QLabel>(name, parent, x, y, w, h);
    // The name doubles as the key of the text. Input_Translate replaces this first text when it
    // has a translation for the label.
    l->setText(shell::Ui_Text(name));
    return l;
}

QLineEdit* OG_Input_Steps::Make_Edit(const std::string& name, QWidget* parent, int x, int y, int w, int h)
{
    auto* e = Make<QLineEdit>(name, parent, x, y, w, h);
    e->setAutoFillBackground(true);
    return e;
}

// Makes a spin box reduced to its arrows, 18 px wide; the value itself is shown by a separate edit
// box beside it. Range, step and start value come from the editor table, and a name without an
// entry keeps the spin box defaults of 0 to 99 in steps of 1.
QSpinBox* OG_Input_Steps::Make_UpDown(const std::string& updown, QWidget* parent, int x, int y)
{
    auto* sb = Make<QSpinBox>(updown, parent, x, y, 18, 21);
    widgets::Arrows_Only(sb);
    // With keyboard tracking off, valueChanged is not emitted for half-typed numbers.
    sb->setKeyboardTracking(false);
    if (const Input_Editor* e = Find_Input_Editor(updown)) {
        sb->setRange(e->Min, e->Max);
        sb->setSingleStep(e->Step);
        sb->setValue(e->Min);
    }
    // Seeds the previous position, so that the first click already has something to be compared
    // with or put back to.
    Last_Position_[sb] = sb->value();
    return sb;
}

// Label, read-only box and up-down of one editor on a row.
void OG_Input_Steps::Make_Editor_Row(const std::string& updown, QWidget* parent, int y)
{
    // A name that is not in the editor table makes no row at all, but the callers still move y on,
    // which leaves an empty row.
    const Input_Editor* e = Find_Input_Editor(updown);
    if (!e)
        return;
    // An editor may come without a label; the box and the up-down keep their places.
    if (e->Label)
        Make_Label(e->Label, parent, 10, y, 230, 21);
    // Read-only, because the value is changed through the up-down or the arrow keys, so its limits
    // and step apply.
    QLineEdit* box = Make_Edit(e->Edit, parent, 244, y, 64);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Make_UpDown(e->UpDown, parent, 310, y);
}

// The box is set 2 px lower than the label so that 18 px stand roughly centred against 21 px. An
// empty label name makes the box alone, and label_w is then unused; the polarity boxes are made
// that way, with the pictures as their captions.
QCheckBox* OG_Input_Steps::Make_Check(const std::string& name, const std::string& label, QWidget* parent, int x, int y,
                                      int label_w)
{
    auto* cb = Make<QCheckBox>(name, parent, x, y + 2, 18, 18);
    // Input_Color_Defaults marks a check box through its Window colour, which is painted only when
    // the background is filled.
    cb->setAutoFillBackground(true);
    if (!label.empty())
        Make_Label(label, parent, x + 20, y, label_w, 21);
    return cb;
}

// ---- Build ----

void OG_Input_Steps::Build(QWidget* form)
{
    // Stored first, because Control searches the form for names that are not in the map.
    Form_ = form;
    auto box = [form, this](const char* name) {
        auto* b = form->findChild<QGroupBox*>(QString::fromLatin1(name));
        // Registering the group box lets Control, and with it hints and Fill_Radio_Group, find it
        // by name. If the form lacks a box, its step is not built; the handlers and setters then
        // meet null controls and leave them out.
        if (b)
            Widgets_[name] = b;
        return b;
    };
    if (QGroupBox* b = box("GroupBox_IN_Car"))
        Build_Car(b);
    if (QGroupBox* b = box("GroupBox_IN_Information"))
        Build_Information(b);
    if (QGroupBox* b = box("GroupBox_IN_Config"))
        Build_Config(b);
    if (QGroupBox* b = box("GroupBox_IN_RPM"))
        Build_RPM(b);
    if (QGroupBox* b = box("GroupBox_IN_GasType"))
        Build_GasType(b);
    if (QGroupBox* b = box("GroupBox_IN_Inject_Petrol"))
        Build_Inject_Petrol(b);
    if (QGroupBox* b = box("GroupBox_IN_Switch_Gas"))
        Build_Switch_Gas(b);
    if (QGroupBox* b = box("GroupBox_IN_Switch_Petrol"))
        Build_Switch_Petrol(b);
    // These groups get only an empty button group here. Their buttons and sizes depend on the
    // lists in the state and come from Fill_Radio_Group. The engine speed source has its button
    // group made in Build_RPM.
    for (const char* group : {"RadioGroup_IN_Inject_Gas", "RadioGroup_IN_Lambda", "RadioGroup_IN_MAP", "RadioGroup_IN_Level"})
        if (QGroupBox* b = box(group)) {
            auto* g = new QButtonGroup(b);
            g->setObjectName(QString::fromLatin1(group) + "_Buttons");
            Groups_[group] = g;
        }
    // Has to come after the builders, because each connection looks its control up by name and is
    // left out when there is none yet.
    Bind_Handlers();
    // The radio groups take their items and sizes now, so the window can measure its steps.
    Filling_ = true;
    // Filling_ is set around this call so that the handlers of the up-downs and the memo treat
    // changes as loading and do not write them back to the model.
    Show_Groups();
    Filling_ = false;
    Draw_Signs();
    // Installed on the application, because a filter on the form alone would not see events sent
    // to its child controls. eventFilter therefore sorts out widgets of other windows itself.
    qApp->installEventFilter(this);
}

// y runs down the step: the number at 24, three car fields at 48, 72 and 96, the current date at
// 120, the date of saving at 144, the mounting date at 168. It ends at 192, and 8 px of margin
// make the box 200 high.
void OG_Input_Steps::Build_Car(QGroupBox* b)
{
    int y = 24;
    Make_Label("Label_Car_Num", b, 10, y, 150);
    Make_Edit("Edit_Car_Num", b, 166, y, 120)->setMaxLength(8);
    // Hidden until Input_Car_File_State decides whether there is something to say about the file.
    Make_Label("Label_Car_File", b, 294, y, 150)->hide();
    y += Row_Height;
    for (int i = 0; i < 3; ++i, y += Row_Height) {
        Make_Label(Car_Fields[i].Label, b, 10, y, 150);
        Make_Edit(Car_Fields[i].Edit, b, 166, y, 280);
    }
    Make_Label("Label_Date_Current", b, 10, y, 150);
    Make<QLabel>("Label_Date_Current_set", b, 166, y, 280, 21);
    y += Row_Height;
    Make_Label("Label_Date_Save", b, 10, y, 150);
    Make<QLabel>("Label_Date_Save_set", b, 166, y, 280, 21);
    y += Row_Height;
    Make_Label(Car_Fields[3].Label, b, 10, y, 150);
    Make_Edit(Car_Fields[3].Edit, b, 166, y, 280);
    y += Row_Height;
    b->resize(460, y + 8);
}

// The four client fields stand at 24, 48, 72 and 96. The memo follows at 124 and ends at 244, so
// the box is 120 + 132 = 252 high.
void OG_Input_Steps::Build_Information(QGroupBox* b)
{
    int y = 24;
    for (int i = 4; i < 8; ++i, y += Row_Height) {
        Make_Label(Car_Fields[i].Label, b, 10, y, 150);
        Make_Edit(Car_Fields[i].Edit, b, 166, y, 280);
    }
    Make<QPlainTextEdit>("Memo_Car_Comments", b, 10, y + 4, 436, 120);
    b->resize(460, y + 132);
}

void OG_Input_Steps::Build_Config(QGroupBox* b)
{
    Make_Label("Label_IN_CFG", b, 10, 24, 420, 42)->setWordWrap(true);
    // Bind_Handlers does not connect this button; the Load_File key action finds it by name and
    // clicks it.
    Make<QPushButton>("Button_IN_CFG_Load", b, 130, 74, 180, 28)->setText(shell::Ui_Text("Button_IN_CFG_Load"));
    b->resize(440, 114);
}

void OG_Input_Steps::Build_RPM(QGroupBox* b)
{
    // Seven speed sources, one a row.
    const int source_height = 30 + 7 * 20;
    // The height of 30 + 7 * 20 = 170 is fixed here, since Fill_Radio_Group does not resize this
    // group. It places the seventh button at 22 + 6 * 20 = 142, ending at 162, so an eighth source
    // would need a larger figure.
    auto* source = Make<QGroupBox>("RadioGroup_IN_RPM_Source", b, 10, 20, 120, source_height);
    Groups_["RadioGroup_IN_RPM_Source"] = new QButtonGroup(source);
    const int x = 140;
    Make_Label("Label_IN_RPM_Prompt", b, x, 24, 220)->setWordWrap(true);
    Make_Edit("Edit_CFG_RPM_Source", b, x + 224, 24, 64)->setReadOnly(true);
    int y = 24 + Row_Height;
    // Each name passed in must have an entry with a label in the editor table. The y of the
    // enclosing function is captured by reference, so every call moves the next row down.
    auto row = [&](const char* updown) {
        const Input_Editor* e = Find_Input_Editor(updown);
        Make_Label(e->Label, b, x, y, 220);
        QLineEdit* box = Make_Edit(e->Edit, b, x + 224, y, 64);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Make_UpDown(updown, b, x + 290, y);
        y += Row_Height;
    };
    row("UpDown_CFG_RPM_Sensitiv");
    row("UpDown_CFG_RPM_Filter");
    Make_Check("CheckBox_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter", b, x, y, 200);
    y += Row_Height + 4;
    auto* set = Make<QPushButton>("Button_CFG_RPM_set", b, x, y, 96, 26);
    // Checkable, so that the button stays down while its form is open; RPM_Form_Closed releases
    // it.
    set->setCheckable(true);
    set->setText(shell::Ui_Text("Button_CFG_RPM_set"));
    Make<QPushButton>("Button_CFG_RPM_Scaler", b, x + 100, y, 110, 26)->setText(shell::Ui_Text("Button_CFG_RPM_Scaler"));
    Make<QPushButton>("Button_CFG_Transmitt", b, x + 214, y, 96, 26)->setText(shell::Ui_Text("Button_CFG_Transmitt"));
    y += 34;
    // The box has to hold the taller of its two columns. The right one ends at y = 158 and the
    // source group needs 20 + 170 + 8 = 198, so the height is 198.
    b->resize(x + 320, std::max(y, 20 + source_height + 8));
}

void OG_Input_Steps::Build_GasType(QGroupBox* b)
{
    // The radio buttons carry no text; the captions are separate labels, and presses on them
    // arrive through Caption_Pairs.
    auto* lpg = Make<QRadioButton>("RadioButton_IN_LPG", b, 20, 26, 18, 18);
    Make<QLabel>("Label_IN_LPG", b, 42, 24, 120, 21)->setText("LPG");
    auto* cng = Make<QRadioButton>("RadioButton_IN_CNG", b, 20, 26 + Row_Height, 18, 18);
    Make<QLabel>("Label_IN_CNG", b, 42, 24 + Row_Height, 120, 21)->setText("CNG");
    // Auto-exclusive buttons exclude each other among siblings of one parent, so these two need no
    // button group.
    lpg->setAutoExclusive(true);
    cng->setAutoExclusive(true);
    Make_Check("CheckBox_IN_CNG_Variator", "Label_IN_CNG_Variator", b, 40, 24 + 2 * Row_Height, 200);
    b->resize(280, 24 + 3 * Row_Height + 8);
}

// With y at 46 the plus sign and its box both stand at 46, since Make_Check adds the 2 px that the
// y - 2 takes off; the minus pair stands at 72. The picture covers 42 to 92, and the first
// injection kind starts at 100.
void OG_Input_Steps::Build_Inject_Petrol(QGroupBox* b)
{
    int y = 22;
    Make_Label("Label_CFG_Polarity_Pulse", b, 10, y, 200);
    y += Row_Height;
    Make<QLabel>("Image_CFG_Plius", b, 10, y, 15, 15);
    Make_Check("CheckBox_CFG_Polarity_Plius", "", b, 30, y - 2, 0);
    Make<QLabel>("Image_CFG_Minus", b, 10, y + 26, 15, 15);
    Make_Check("CheckBox_CFG_Polarity_Minus", "", b, 30, y + 24, 0);
    Make<QLabel>("Image_CFG_Polarity", b, 60, y - 4, Polarity_Image_Width, Polarity_Height);
    y += Polarity_Height + 4;
    for (const char* kind : Injection_Kinds) {
        auto* rb = Make<QRadioButton>(kind, b, 10, y + 2, 18, 18);
        rb->setAutoExclusive(true);
        rb->setAutoFillBackground(true);
        // "RadioButton_CFG_MonoInjection" loses its prefix and gives "Label_CFG_MonoInjection",
        // the name Caption_Pairs expects.
        const std::string label = "Label_CFG_" + std::string(kind).substr(std::string("RadioButton_CFG_").size());
        Make_Label(label, b, 30, y, 220);
        y += Row_Height;
    }
    y += 4;
    Make_Check("CheckBox_IN_Petrol_Pass_ON", "Label_IN_Petrol_Pass_ON", b, 10, y, 220);
    y += Row_Height;
    Make_Check("CheckBox_IN_Petrol_Filter_ON", "Label_IN_Petrol_Filter_ON", b, 10, y, 220);
    QLineEdit* filter = Make_Edit("Edit_IN_Petrol_Filter", b, 254, y, 54);
    filter->setReadOnly(true);
    filter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Make_UpDown("UpDown_IN_Petrol_Filter", b, 310, y);
    y += Row_Height + 4;
    auto* detect = Make<QPushButton>("Button_Inject_Detect", b, 10, y, 140, 26);
    // Checkable, since the pressed state tells whether the detection window is wanted;
    // Inject_Detect_Closed lifts it again.
    detect->setCheckable(true);
    detect->setText(shell::Ui_Text("Button_Inject_Detect"));
    y += 34;
    b->resize(340, y);
}

// Five plain editor rows from 24 to 120, then the preheating row at 144. That one is put together
// by hand because a check box with its caption takes the place of the plain label.
void OG_Input_Steps::Build_Switch_Gas(QGroupBox* b)
{
    int y = 24;
    for (const char* updown : {"UpDown_CFG_PG_Temper", "UpDown_CFG_PG_Pressure", "UpDown_CFG_PG_RPM", "UpDown_CFG_PG_Time",
                               "UpDown_CFG_PG_Delay"}) {
        Make_Editor_Row(updown, b, y);
        y += Row_Height;
    }
    Make_Check("CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating", b, 10, y, 210);
    QLineEdit* box = Make_Edit("Edit_CFG_PG_Preheating", b, 244, y, 64);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Make_UpDown("UpDown_CFG_PG_Preheating", b, 310, y);
    y += Row_Height;
    b->resize(340, y + 8);
}

void OG_Input_Steps::Build_Switch_Petrol(QGroupBox* b)
{
    int y = 24;
    for (const char* updown : {"UpDown_CFG_GP_Pressure", "UpDown_CFG_GP_TempVap", "UpDown_CFG_GP_Time"}) {
        Make_Editor_Row(updown, b, y);
        y += Row_Height;
    }
    b->resize(340, y + 8);
}

// Connects the controls to their handlers. Each connection is made only if the control exists, so
// a form without some step still works. The choice of signal matters: textEdited and clicked come
// from the user, while valueChanged and textChanged also follow a change made by the program and
// need Filling_ or blocked signals.
void OG_Input_Steps::Bind_Handlers()
{
    auto text_edit = [this](const char* name, auto&& fn) {
        // textEdited is not emitted by setText, so loading a record does not run the change
        // handlers.
        if (auto* e = Get<QLineEdit>(name))
            connect(e, &QLineEdit::textEdited, this, fn);
    };
    if (auto* number = Get<QLineEdit>("Edit_Car_Num"))
        number->setValidator(new configuration::Car_Number_Validator(number));
    text_edit("Edit_Car_Num", [this](const QString& t) { Edit_Car_NumChange(t); });
    // The name is copied into the closures, because the handlers run long after this loop.
    for (const Car_Field& f : Car_Fields) {
        const std::string edit = f.Edit;
        text_edit(f.Edit, [this, edit](const QString& t) { Car_Field_Change(edit, t); });
        if (auto* e = Get<QLineEdit>(f.Edit))
            connect(e, &QLineEdit::editingFinished, this, [this, edit, e] {
                // When leaving the field, Car_Text_Left says whether the page's text has to be
                // shown again; then the box takes over what the page's record holds.
                if (!configuration::Car_Text_Left(edit, shell::Encode_Text(e->text())))
                    return;
                e->setText(shell::Decode_Text(Ctl(edit).Text));
                Mirror_Page();
            });
    }
    if (auto* memo = Get<QPlainTextEdit>("Memo_Car_Comments"))
        connect(memo, &QPlainTextEdit::textChanged, this, [this] {
            // textChanged is also emitted when the memo is loaded with setPlainText. Without this
            // test, loading a record would count as an edit of it.
            if (!Filling_)
                Memo_Car_CommentsChange();
        });

    // The checked state that comes with the signal is dropped. The handlers read the button
    // themselves, which lets other methods call them directly after setting the button.
    auto click = [this](const char* name, void (OG_Input_Steps::*fn)()) {
        if (auto* b = Get<QAbstractButton>(name))
            connect(b, &QAbstractButton::clicked, this, [this, fn] { (this->*fn)(); });
    };
    click("CheckBox_CFG_RPM_AutoFilter", &OG_Input_Steps::CheckBox_CFG_RPM_AutoFilterClick);
    click("Button_CFG_RPM_set", &OG_Input_Steps::Button_CFG_RPM_setClick);
    click("RadioButton_IN_LPG", &OG_Input_Steps::RadioButton_IN_LPGClick);
    click("RadioButton_IN_CNG", &OG_Input_Steps::RadioButton_IN_CNGClick);
    click("CheckBox_IN_CNG_Variator", &OG_Input_Steps::CheckBox_IN_CNG_VariatorClick);
    click("CheckBox_CFG_Polarity_Plius", &OG_Input_Steps::CheckBox_CFG_Polarity_PliusClick);
    click("CheckBox_CFG_Polarity_Minus", &OG_Input_Steps::CheckBox_CFG_Polarity_MinusClick);
    click("CheckBox_IN_Petrol_Pass_ON", &OG_Input_Steps::CheckBox_IN_Petrol_Pass_ONClick);
    click("CheckBox_IN_Petrol_Filter_ON", &OG_Input_Steps::CheckBox_IN_Petrol_Filter_ONClick);
    click("Button_Inject_Detect", &OG_Input_Steps::Button_Inject_DetectClick);
    click("CheckBox_CFG_PG_Preheating", &OG_Input_Steps::CheckBox_CFG_PG_PreheatingClick);
    // This button and the scaler button have no state in the wizard, so they go straight to the
    // page's handlers.
    if (auto* b = Get<QAbstractButton>("Button_CFG_Transmitt"))
        connect(b, &QAbstractButton::clicked, this, [] { configuration::Button_CFG_TransmittClick(); });
    if (auto* b = Get<QAbstractButton>("Button_CFG_RPM_Scaler"))
        connect(b, &QAbstractButton::clicked, this, [] { configuration::Button_CFG_RPM_ScalerClick(); });
    for (const char* kind : Injection_Kinds)
        if (auto* b = Get<QAbstractButton>(kind)) {
            const std::string name = kind;
            connect(b, &QAbstractButton::clicked, this, [this, name] { Injection_Kind_Click(name); });
        }

    // Wraps an up-down handler so that it is skipped while the controls are being loaded and finds
    // the previous position in Last_Position_.
    auto updown = [this](const char* name, auto&& fn) {
        if (auto* sb = Get<QSpinBox>(name))
            connect(sb, &QSpinBox::valueChanged, this, [this, sb, fn](int v) {
                if (Filling_)
                    return;
                fn(v);
                // Stored only after the handler, which may still need the old position. The value
                // is read back from the control and not taken from v, because a handler can
                // refuse: a step from 40 to 41 that is put back leaves 40 here.
                Last_Position_[sb] = sb->value();
            });
    };
    updown("UpDown_CFG_RPM_Sensitiv", [this](int v) { UpDown_CFG_RPM_SensitivClick(v); });
    updown("UpDown_CFG_RPM_Filter", [this](int v) { UpDown_CFG_RPM_FilterClick(v); });
    updown("UpDown_IN_Petrol_Filter", [this](int v) { UpDown_IN_Petrol_FilterClick(v); });
    updown("UpDown_CFG_PG_Temper", [this](int v) { UpDown_CFG_PG_TemperClick(v); });
    updown("UpDown_CFG_GP_TempVap", [this](int v) { UpDown_CFG_GP_TempVapClick(v); });
    // These four share one handler. The lookup happens inside the call, so the temporary string
    // behind c_str lives long enough, while the closure keeps its own copy of the name.
    for (const char* editor : Key_Step_Editors) {
        const std::string e = editor;
        updown(("UpDown_CFG_" + e).c_str(), [this, e](int v) { Switch_Over_Click(e, v); });
    }
    // The linked up-downs write their position into their box, whose change handler acts.
    updown("UpDown_CFG_PG_RPM", [this](int v) {
        // Set_Text blocks the box's signals, so its change handler has to be called explicitly.
        Set_Text("Edit_CFG_PG_RPM", std::to_string(v));
        Edit_CFG_PG_RPMChange();
    });
    updown("UpDown_CFG_PG_Delay", [this](int v) {
        Set_Text("Edit_CFG_PG_Delay", std::to_string(v));
        Edit_CFG_PG_DelayChange();
    });
    updown("UpDown_CFG_PG_Preheating", [this](int v) {
        Set_Text("Edit_CFG_PG_Preheating", std::to_string(v));
        Edit_CFG_PG_PreheatingChange();
    });

    // The id passed on is the item's index given in Fill_Radio_Group. The connection is to the
    // group, which outlives its buttons, so it holds when the items are replaced.
    auto group = [this](const char* name, void (OG_Input_Steps::*fn)(int)) {
        if (QButtonGroup* g = Buttons_Of(name))
            connect(g, &QButtonGroup::idClicked, this, [this, fn](int id) { (this->*fn)(id); });
    };
    group("RadioGroup_IN_RPM_Source", &OG_Input_Steps::RadioGroup_IN_RPM_SourceClick);
    group("RadioGroup_IN_Inject_Gas", &OG_Input_Steps::RadioGroup_IN_Inject_GasClick);
    group("RadioGroup_IN_Lambda", &OG_Input_Steps::RadioGroup_IN_LambdaClick);
    group("RadioGroup_IN_MAP", &OG_Input_Steps::RadioGroup_IN_MAPClick);
    group("RadioGroup_IN_Level", &OG_Input_Steps::RadioGroup_IN_LevelClick);

}

// ---- Small helpers ----

QButtonGroup* OG_Input_Steps::Buttons_Of(const std::string& group) const
{
    auto it = Groups_.find(group);
    return it == Groups_.end() ? nullptr : it->second;
}

// Brings a group to the given items and selects one by index. The buttons are replaced only if the
// number of items or a text differs; otherwise they stay, with the keyboard focus they may have.
void OG_Input_Steps::Fill_Radio_Group(const std::string& group, const std::vector<std::string>& items, int selected)
{
    QButtonGroup* g = Buttons_Of(group);
    auto* box = qobject_cast<QWidget*>(Control(group));
    if (!g || !box)
        return;
    const QList<QAbstractButton*> old = g->buttons();
    // The count is compared first; the loop then stops at the first text that differs.
    bool same = old.size() == static_cast<qsizetype>(items.size());
    for (qsizetype i = 0; same && i < old.size(); ++i)
        same = old[i]->text() == shell::Decode_Text(items[static_cast<size_t>(i)]);
    if (!same) {
        // Later: a refill may run inside one of these buttons' own click.
        for (QAbstractButton* b : old) {
            // Taken out of the group and hidden at once, so that the old buttons neither keep
            // their ids nor show through the new ones until they are deleted.
            g->removeButton(b);
            b->hide();
            b->deleteLater();
        }
        // Up to 12 items a column.
        const int per_column = 12;
        // Rounds up to whole columns. 14 items give (14 + 11) / 12 = 2 columns and 12 rows, so the
        // box becomes 380 by 270, and item 13 goes to column 1, row 1, at 190, 42. An empty list
        // still counts as one column and one row.
        const int columns = std::max<int>(1, (static_cast<int>(items.size()) + per_column - 1) / per_column);
        const int rows = std::min<int>(per_column, std::max<int>(1, static_cast<int>(items.size())));
        for (size_t i = 0; i < items.size(); ++i) {
            auto* rb = new QRadioButton(shell::Decode_Text(items[i]), box);
            const int column = static_cast<int>(i) / per_column;
            const int row = static_cast<int>(i) % per_column;
            rb->setGeometry(10 + column * 180, 22 + row * 20, 176, 20);
            rb->show();
            // The id is the index in items. Select_Radio and the click handlers count on that, so
            // any shift against the state's lists has to be the same on both sides.
            g->addButton(rb, static_cast<int>(i));
        }
        // The speed source shares its step with controls to its right and keeps the size it got in
        // Build_RPM.
        if (box->objectName() != "RadioGroup_IN_RPM_Source")
            box->resize(std::max(200, 20 + columns * 180), 30 + rows * 20);
    }
    // Done also when the buttons were kept, since the selection may have changed with the same
    // items.
    Select_Radio(group, selected);
}

void OG_Input_Steps::Select_Radio(const std::string& group, int selected)
{
    QButtonGroup* g = Buttons_Of(group);
    if (!g)
        return;
    // None for a value the group does not list.
    g->setExclusive(false);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is off
    // during this loop. With -1 no id matches and all the buttons end up clear.
    for (QAbstractButton* b : g->buttons()) {
        const QSignalBlocker block(b);
        b->setChecked(g->id(b) == selected);
    }
    // Exclusive again, so that a click by the user clears the button chosen before.
    g->setExclusive(true);
}

// Sets the state without toggled reaching anyone. Where the consequences are wanted too, the
// caller runs the handler afterwards.
void OG_Input_Steps::Set_Checked_Quiet(const std::string& name, bool on)
{
    if (auto* b = Get<QAbstractButton>(name)) {
        const QSignalBlocker block(b);
        b->setChecked(on);
    }
}

// Moves an up-down without running its handler. The spin box limits the value to its range, and
// Last_Position_ takes the limited one: with a maximum of 100, a position of 120 is kept as 100.
void OG_Input_Steps::Set_Position_Quiet(const std::string& updown, int position)
{
    if (auto* sb = Get<QSpinBox>(updown)) {
        const QSignalBlocker block(sb);
        sb->setValue(position);
        Last_Position_[sb] = sb->value();
    }
}

// Serves edit boxes and labels; a control of another type, or none, is left alone.
void OG_Input_Steps::Set_Text(const std::string& name, const std::string& text)
{
    QWidget* w = Control(name);
    const QString t = shell::Decode_Text(text);
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        // Setting an equal text would still move the cursor to the end, which would disturb
        // someone typing in the middle.
        if (e->text() != t) {
            const QSignalBlocker block(e);
            e->setText(t);
        }
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(t);
    }
}

void OG_Input_Steps::Set_Enabled(const std::string& name, bool on)
{
    if (QWidget* w = Control(name))
        w->setEnabled(on);
}

// Sets the colour in the palette and as a style rule, because a style sheet takes precedence over
// the palette. The rule is bound to the object name, so the widget must have one.
void OG_Input_Steps::Set_Label_Color(QWidget* w, uint32_t color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::Win_Color(color));
    w->setPalette(p);
    w->setStyleSheet(QStringLiteral("#%1 { color: %2; }").arg(w->objectName(), platform::Win_Color(color).name()));
}

int OG_Input_Steps::Step() const { return state().Input_Step; }

// The handlers call this last, once the model and the page's control records hold the new values.
void OG_Input_Steps::Mirror_Page() { Controls_Changed(); }

void OG_Input_Steps::Draw_Polarity(bool positive)
{
    if (auto* l = Get<QLabel>("Image_CFG_Polarity"))
        Draw_Picture_Lines(l, Polarity_Pulse_Lines(positive, Polarity_Image_Width), l->palette().color(QPalette::Button));
}

void OG_Input_Steps::Draw_Signs()
{
    for (const auto& [name, lines] : {std::pair{"Image_CFG_Plius", Plus_Sign_Lines(0x000000)},
                                      std::pair{"Image_CFG_Minus", Minus_Sign_Lines(0x000000)}})
        if (auto* l = Get<QLabel>(name))
            Draw_Picture_Lines(l, lines, l->palette().color(QPalette::Button));
}

// ---- Filling ----

void OG_Input_Steps::Input_Show_Car_Num()
{
    const Configuration_Class& c = Cfg();
    // The car number is the name of the configuration file without its extension.
    Set_Text("Edit_Car_Num", shell::Strip_Extension(shell::Settings().CFG_File_Name));
    // The number's consequences follow as for a typed number; the file name stays as it is.
    const auto* number = Get<QLineEdit>("Edit_Car_Num");
    const bool named = number && !number->text().isEmpty();
    // A name in the box counts as a number that was entered, so the remaining fields are opened;
    // an empty one closes them.
    state().Car_File_Named_Flag = state().Car_Number_Changed_Flag = named ? 1 : 0;
    Input_Enable_Car_Fields(named);
    Input_Car_File_State();
    Set_Text("Edit_Car_Model", c.Car_Model);
    Set_Text("Edit_Car_Engine", c.Car_Engine);
    Set_Text("Edit_Car_Jet", c.Car_Jet);
    Set_Text("Label_Date_Save_set", c.Date_Save);
    Set_Text("Edit_Date_Mounting_set", c.Date_Mounting);
    Set_Text("Edit_User_Name", c.User_Name);
    Set_Text("Edit_User_Phone", c.User_Phone);
    Set_Text("Edit_User_Address", c.User_Address);
    Set_Text("Edit_User_eMail", c.User_eMail);
    if (auto* memo = Get<QPlainTextEdit>("Memo_Car_Comments")) {
        const QString t = shell::Decode_Text(Car_Comments_For_Memo(c.Car_Comments));
        // Setting the text resets the cursor and the undo history, so an equal text is left alone.
        // The memo's signal is not blocked here; Filling_, set by Input_Show_Configuration, keeps
        // its handler from acting.
        if (memo->toPlainText() != t)
            memo->setPlainText(t);
    }
}

// Loads the steps from the model, and from the page's records where a control's state is decided
// there.
void OG_Input_Steps::Input_Show_Configuration()
{
    // The old value is kept and restored at the end, so that a call from within another filling
    // does not open the handlers too early.
    const bool was_filling = Filling_;
    Filling_ = true;
    const Configuration_Class& c = Cfg();

    Input_Show_Car_Num();

    // One model flag stands for both buttons: nonzero is LPG, zero is CNG. The variator box can be
    // used only with CNG.
    Set_Checked_Quiet("RadioButton_IN_LPG", c.LPG_on != 0);
    Set_Checked_Quiet("RadioButton_IN_CNG", c.LPG_on == 0);
    Set_Checked_Quiet("CheckBox_IN_CNG_Variator", c.CNG_Variator != 0);
    Set_Enabled("CheckBox_IN_CNG_Variator", c.LPG_on == 0);
    Set_Enabled("Label_IN_CNG_Variator", c.LPG_on == 0);

    Show_Groups();

    Draw_Signs();
    Set_Checked_Quiet("CheckBox_CFG_Polarity_Plius", c.Polarity_Pulse != 0);
    Set_Checked_Quiet("CheckBox_CFG_Polarity_Minus", c.Polarity_Pulse == 0);
    Draw_Polarity(c.Polarity_Pulse != 0);

    // The sequential kind has no flag of its own here; it is the case where both others are off.
    // Should both flags be set, the mono button is checked last and, the three being
    // auto-exclusive, it wins.
    Set_Checked_Quiet("RadioButton_CFG_NoSequentInjection", c.NoSequentInject != 0);
    Set_Checked_Quiet("RadioButton_CFG_MonoInjection", c.MonoInject != 0);
    Set_Checked_Quiet("RadioButton_CFG_SequentInjection", !c.NoSequentInject && !c.MonoInject);

    Set_Position_Quiet("UpDown_IN_Petrol_Filter", c.Petrol_Filter);
    // The text is made from the model's value and not from the up-down, which would have limited
    // it to its range.
    Set_Text("Edit_IN_Petrol_Filter", Input_Value_Text(c.Petrol_Filter, 1000));
    Input_Sync_Petrol_Options();

    Show_Switch_Over();
    Filling_ = was_filling;
}

// Fills the radio groups and the engine speed editors. Several groups leave out the first entry of
// their list, so the selected index is one less than the list index, and the matching click
// handler adds one again.
void OG_Input_Steps::Show_Groups()
{
    const Configuration_Class& c = Cfg();
    const State& s = state();
    // The first entry is not offered. The test for an empty list keeps the start from passing the
    // end.
    std::vector<std::string> sources(s.RPM_Source_List.begin() + (s.RPM_Source_List.empty() ? 0 : 1), s.RPM_Source_List.end());
    // A source at list index 3 selects button 2. The left-out entry at index 0 gives -1, and no
    // button is selected.
    Fill_Radio_Group("RadioGroup_IN_RPM_Source", sources, List_Index_Of(c.RPM_Source, s.RPM_Source_List) - 1);
    if (auto* sb = Get<QSpinBox>("UpDown_CFG_RPM_Sensitiv")) {
        const Control_State& page = Ctl("UpDown_CFG_RPM_Sensitiv");
        // The step is taken from the page's record, because the sensitivity changes its step as it
        // moves and the table's start value may no longer apply.
        sb->setSingleStep(page.Increment);
        Set_Position_Quiet("UpDown_CFG_RPM_Sensitiv", page.Position);
    }
    Set_Text("Edit_CFG_RPM_Sensitiv", Input_Value_Text(c.RPM_Sensitiv, 100));
    Set_Checked_Quiet("CheckBox_CFG_RPM_AutoFilter", c.RPM_AutoFilter != 0);
    Set_Position_Quiet("UpDown_CFG_RPM_Filter", c.RPM_Filter);
    Set_Text("Edit_CFG_RPM_Filter", Input_Value_Text(c.RPM_Filter, 10));
    // The filter can be set by hand only while the automatic filter is off, and only if the page
    // allows it too.
    for (const char* n : {"Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter"})
        Set_Enabled(n, c.RPM_AutoFilter == 0 && Ctl_Enabled(n));

    // The gas injector group offers the named types, not the free-timing one at the end.
    std::vector<std::string> injectors;
    // Leaves out the first and the last entry: a list of five gives the entries 1, 2 and 3.
    // Written as i + 1 < size, the test also holds for an empty list, where size - 1 would wrap
    // around.
    for (size_t i = 1; i + 1 < s.Inject_Type_List.size(); ++i)
        injectors.push_back(s.Inject_Type_List[i]);
    const int injector = List_Index_Of(c.Inject_Type, s.Inject_Type_List) - 1;
    // With five entries the last one has index 4, which becomes 3. That is not below the three
    // offered buttons, so the group shows no selection.
    Fill_Radio_Group("RadioGroup_IN_Inject_Gas", injectors, injector < static_cast<int>(injectors.size()) ? injector : -1);
    // The text for "disconnected" stands in place of list entry 0. Button numbers and list indexes
    // are therefore equal in this group, with no shift by one.
    std::vector<std::string> lambdas{shell::Translate_Once("RadioGroup_IN_Lambda_Desconnect")};
    for (size_t i = 1; i < s.Lambda_Type_List.size(); ++i)
        lambdas.push_back(s.Lambda_Type_List[i]);
    // A sensor that is off shows as disconnected whatever type it keeps.
    Fill_Radio_Group("RadioGroup_IN_Lambda", lambdas, c.Liambda_Sensor ? List_Index_Of(c.Liambda_Type, s.Lambda_Type_List) : 0);
    std::vector<std::string> levels;
    for (const Level_Sensor_Box_Class& b : s.Level_Sensor_Boxes)
        levels.push_back(b.Name);
    // The level buttons count from 0 and Level_Type_Index from 1 for the same sensor;
    // RadioGroup_IN_LevelClick adds the one back.
    Fill_Radio_Group("RadioGroup_IN_Level", levels, Level_Type_Index(c.Level_Type) - 1);
    std::vector<std::string> maps;
    // At most the first two sensors are offered, in the order of the state's list, so a button's
    // index is also the index of its sensor box.
    for (size_t i = 0; i < s.MAP_Sensor_Boxes.size() && i < 2; ++i)
        maps.push_back(s.MAP_Sensor_Boxes[i].Name);
    // The sensor the page shows; "DO NOT USE" and unlisted values select none.
    const std::string& map_text = Ctl("ComboBox_CFG_Map_Type").Text;
    // Stays -1, which selects nothing, unless one of the offered names is the text shown on the
    // page.
    int map = -1;
    for (size_t i = 0; i < maps.size(); ++i)
        if (maps[i] == map_text && map_text != "DO NOT USE")
            map = static_cast<int>(i);
    Fill_Radio_Group("RadioGroup_IN_MAP", maps, map);
}

// Linked editors are shown with scale 1, the same plain number that their up-down handlers write
// into the box.
void OG_Input_Steps::Show_Editor_Value(const std::string& updown, int32_t raw)
{
    const Input_Editor* e = Find_Input_Editor(updown);
    if (!e)
        return;
    Set_Position_Quiet(updown, raw);
    // A value beyond the wizard's range shows as the model holds it; the up-down stops at its end.
    Set_Text(e->Edit, Input_Value_Text(raw, e->Linked ? 1 : e->Scale));
}

// Reloads the switch-over editors together. Handlers use it after a page rule has run, since such
// a rule can change values other than the one clicked.
void OG_Input_Steps::Show_Switch_Over()
{
    const Configuration_Class& c = Cfg();
    Show_Editor_Value("UpDown_CFG_PG_Temper", c.PG_Temper);
    Show_Editor_Value("UpDown_CFG_PG_Pressure", c.PG_Pressure);
    Show_Editor_Value("UpDown_CFG_PG_RPM", c.PG_RPM);
    Show_Editor_Value("UpDown_CFG_PG_Time", c.PG_Time);
    Show_Editor_Value("UpDown_CFG_PG_Delay", c.PG_Delay);
    Show_Editor_Value("UpDown_CFG_PG_Preheating", c.PG_Preheating_ms);
    Show_Editor_Value("UpDown_CFG_GP_Pressure", c.GP_Pressure);
    Show_Editor_Value("UpDown_CFG_GP_TempVap", c.GP_TempVap);
    Show_Editor_Value("UpDown_CFG_GP_Time", c.GP_Time);
    Set_Checked_Quiet("CheckBox_CFG_PG_Preheating", c.PG_Preheating != 0);
    // Last, so that the marks are worked out for the values just loaded.
    Input_Color_Defaults();
}

void OG_Input_Steps::Input_Sync_Enabled()
{
    const int32_t fw = comm::view().Firmware_Version;
    // Only rows that name a page control depend on its presence; a row without one is always
    // evaluated.
    for (const Input_Sync_Row& row : Input_Sync_Rows()) {
        // A control the page does not have leaves the wizard's as it is.
        if (row.Page && !Has_Ctl(row.Page))
            continue;
        Set_Enabled(row.Wizard, Input_Sync_State(row, fw));
    }
}

void OG_Input_Steps::Input_Sync_Petrol_Options()
{
    // The enabled state is copied for each row, the check mark only for rows flagged as having
    // one.
    for (const Input_Mirror_Row& row : Input_Petrol_Option_Rows()) {
        const Control_State& page = Ctl(row.Page);
        Set_Enabled(row.Wizard, page.Enabled);
        if (row.Checked)
            Set_Checked_Quiet(row.Wizard, page.Checked);
    }
}

// Marks the editors whose value differs from the default by giving them a background colour. It
// has to run after a change of a value or of the enabled state, because both count.
void OG_Input_Steps::Input_Color_Defaults()
{
    const uint32_t marked = shell::Scheme_Color(52);
    for (const Input_Default_Row& row : Input_Default_Rows()) {
        QWidget* w = Control(row.Edit);
        if (!w)
            continue;
        bool plain = Input_At_Default(row);
        // A preheating time that is switched off is not marked, whatever it holds.
        if (std::string_view(row.Edit) == "Edit_CFG_PG_Preheating")
            plain = plain || !w->isEnabled();
        // Here the up-down decides, not the box: if it is missing or disabled, the value is not
        // marked.
        if (std::string_view(row.Edit) == "Edit_CFG_GP_TempVap")
            plain = plain || !(Control("UpDown_CFG_GP_TempVap") && Control("UpDown_CFG_GP_TempVap")->isEnabled());
        // A check box shows its background through the Window role and an edit box through Base.
        // Setting the wrong role would leave the mark invisible.
        const bool box = qobject_cast<QCheckBox*>(w) != nullptr;
        const QPalette::ColorRole role = box ? QPalette::Window : QPalette::Base;
        const QColor normal = qApp->palette().color(box ? QPalette::Button : QPalette::Base);
        QPalette p = w->palette();
        p.setColor(role, plain ? normal : platform::Win_Color(marked));
        w->setPalette(p);
        // Keeps the result on the widget, so that it can be read without comparing colours.
        w->setProperty("input_marked", !plain);
    }
}

// The number itself and the current date are not in this list; they stay usable while no car is
// named.
void OG_Input_Steps::Input_Enable_Car_Fields(bool on)
{
    for (const Car_Field& f : Car_Fields) {
        Set_Enabled(f.Edit, on);
        Set_Enabled(f.Label, on);
    }
    for (const char* n : {"Label_Date_Save", "Label_Date_Save_set", "Memo_Car_Comments"})
        Set_Enabled(n, on);
}

// Shows what is known about the file for the number in the box, and returns the key of the
// message. The decision is made by the namespace function of the same name, hence the qualified
// call. An empty key gives an empty label.
std::string OG_Input_Steps::Input_Car_File_State()
{
    auto* number = Get<QLineEdit>("Edit_Car_Num");
    const Car_File_State s = configuration::Input_Car_File_State(number ? shell::Encode_Text(number->text()) : std::string());
    if (auto* label = Get<QLabel>("Label_Car_File")) {
        label->setVisible(s.Visible);
        label->setText(s.Key.empty() ? QString() : shell::Decode_Text(shell::Translate_Once(s.Key)));
        Set_Label_Color(label, s.Color);
    }
    return s.Key;
}

// Takes the injection kind from the page's records into the wizard, the opposite direction of
// Injection_Kind_Click.
void OG_Input_Steps::Copy_Injection_Kind()
{
    for (const char* kind : Injection_Kinds)
        Set_Checked_Quiet(kind, Ctl(kind).Checked);
}

void OG_Input_Steps::RPM_Form_Closed() { Set_Checked_Quiet("Button_CFG_RPM_set", false); }

void OG_Input_Steps::Inject_Detect_Closed()
{
    // The button is only released here; running its click handler would address the window again.
    Set_Checked_Quiet("Button_Inject_Detect", false);
    Copy_Injection_Kind();
}

void OG_Input_Steps::Show_Engine_Speed(int32_t rpm) { Set_Text("Edit_CFG_RPM_Source", std::to_string(rpm)); }

// clear does not count as typing, so textEdited would not report it. The change handler is run by
// hand and sees to the flags, the fields and the file label.
void OG_Input_Steps::Clear_Car_Number()
{
    if (auto* number = Get<QLineEdit>("Edit_Car_Num")) {
        const QSignalBlocker block(number);
        number->clear();
    }
    Edit_Car_NumChange(QString());
}

// ---- Car record ----

void OG_Input_Steps::Edit_Car_NumChange(const QString& text)
{
    auto* number = Get<QLineEdit>("Edit_Car_Num");
    // The page's rule: a character no file name may hold is refused and the number stays.
    if (!configuration::Edit_Car_NumChange(shell::Encode_Text(text))) {
        if (number) {
            // The refused character stands just before the cursor. With "AB12" and a wrong
            // character typed after B, the cursor is at 3; the old text comes back and the cursor
            // goes to 2, where it was before. The limit covers the case where the restored text is
            // shorter.
            const int cursor = std::max(0, number->cursorPosition() - 1);
            Set_Text("Edit_Car_Num", Ctl("Edit_Car_Num").Text);
            number->setCursorPosition(std::min<int>(cursor, static_cast<int>(number->text().size())));
        }
        return;
    }
    // The page's record decides how the accepted number reads, so it is shown from there. If it
    // equals what was typed, the cursor stays put.
    Set_Text("Edit_Car_Num", Ctl("Edit_Car_Num").Text);
    Input_Enable_Car_Fields(state().Car_File_Named_Flag != 0);
    Input_Car_File_State();
    Mirror_Page();
}

void OG_Input_Steps::Car_Field_Change(const std::string& edit, const QString& text)
{
    configuration::Car_Field_Change(edit, shell::Encode_Text(text));
    Mirror_Page();
}

void OG_Input_Steps::Memo_Car_CommentsChange()
{
    if (auto* memo = Get<QPlainTextEdit>("Memo_Car_Comments"))
        configuration::Memo_Car_CommentsChange(shell::Encode_Text(memo->toPlainText()));
    Mirror_Page();
}

// ---- Step 5: engine speed ----

void OG_Input_Steps::RadioGroup_IN_RPM_SourceClick(int item)
{
    // Button 0 is list entry 1, because the first entry is not offered.
    const std::string name = List_Name_At(item + 1, state().RPM_Source_List);
    Show_CFG();
    // Without the link the choice does not reach the model; with it, it is written at once.
    if (shell::state().UI_Ready_Flag && comm::view().Link_Up_Flag && name != Cfg().RPM_Source) {
        // The model and the page's combo box both get the name before the transmission is
        // requested.
        Cfg().RPM_Source = name;
        Ctl("ComboBox_CFG_RPM_Source").Text = name;
        CFG_Request_Transmit_Now(69);
    }
    Mirror_Page();
}

void OG_Input_Steps::UpDown_CFG_RPM_SensitivClick(int position)
{
    auto* sb = Get<QSpinBox>("UpDown_CFG_RPM_Sensitiv");
    if (!sb)
        return;
    // Still the position before this click, because the connection updates it only after the
    // handler. Comparing the two gives the direction.
    const int last = Last_Position_[sb];
    const int direction = position > last ? 1 : position < last ? -1 : 0;
    // The step for the next click depends on the new position and on the direction, so it has to
    // be worked out each time.
    sb->setSingleStep(Sensitivity_Step_After(position, direction, sb->singleStep()));
    // The model and the up-downs hold the raw number; the scale of 100 is used only for the text.
    Cfg().RPM_Sensitiv = position;
    const std::string text = Input_Value_Text(position, 100);
    Set_Text("Edit_CFG_RPM_Sensitiv", text);
    configuration::Set_Position("UpDown_CFG_RPM_Sensitiv", position);
    Ctl("Edit_CFG_RPM_Sensitiv").Text = text;
    Mirror_Page();
}

void OG_Input_Steps::UpDown_CFG_RPM_FilterClick(int position)
{
    Cfg().RPM_Filter = position;
    const std::string text = Input_Value_Text(position, 10);
    Set_Text("Edit_CFG_RPM_Filter", text);
    configuration::Set_Position("UpDown_CFG_RPM_Filter", position);
    Ctl("Edit_CFG_RPM_Filter").Text = text;
    Mirror_Page();
}

void OG_Input_Steps::CheckBox_CFG_RPM_AutoFilterClick()
{
    auto* box = Get<QCheckBox>("CheckBox_CFG_RPM_AutoFilter");
    if (!box)
        return;
    const bool on = box->isChecked();
    Cfg().RPM_AutoFilter = on;
    // While the filter is automatic, its manual editor is out of use.
    for (const char* n : {"Label_CFG_RPM_Filter", "Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter"})
        Set_Enabled(n, !on);
    configuration::Set_Checked("CheckBox_CFG_RPM_AutoFilter", on);
    Mirror_Page();
}

void OG_Input_Steps::Button_CFG_RPM_setClick()
{
    auto* b = Get<QAbstractButton>("Button_CFG_RPM_set");
    const bool down = b && b->isChecked();
    // The page's record and the calibration flag are brought up to date before the page's handler
    // runs, so it finds the new state of the button.
    Ctl("Button_CFG_RPM_set").Checked = down;
    calibration::state().Form_RPM_Open = down;
    configuration::Button_CFG_RPM_setClick();
    Mirror_Page();
}

// ---- Step 6: gas type ----

void OG_Input_Steps::RadioButton_IN_LPGClick()
{
    auto* lpg = Get<QAbstractButton>("RadioButton_IN_LPG");
    const bool on = lpg && lpg->isChecked();
    configuration::Set_Checked("RadioButton_CFG_LPG", on);
    // The variator belongs to CNG, so choosing LPG closes it and, below, also switches it off.
    Set_Enabled("CheckBox_IN_CNG_Variator", !on);
    Set_Enabled("Label_IN_CNG_Variator", !on);
    auto* variator = Get<QAbstractButton>("CheckBox_IN_CNG_Variator");
    if (on && variator && variator->isChecked()) {
        // The box is cleared without a signal and its handler then called directly, so the page's
        // box and the switching time follow as after a click.
        Set_Checked_Quiet("CheckBox_IN_CNG_Variator", false);
        CheckBox_IN_CNG_VariatorClick();
    }
    // The page's handlers may have changed switch-over values, so these are loaded again from the
    // model.
    Show_Switch_Over();
    Mirror_Page();
}

void OG_Input_Steps::RadioButton_IN_CNGClick()
{
    auto* cng = Get<QAbstractButton>("RadioButton_IN_CNG");
    const bool on = cng && cng->isChecked();
    configuration::Set_Checked("RadioButton_CFG_CNG", on);
    Set_Enabled("CheckBox_IN_CNG_Variator", on);
    Set_Enabled("Label_IN_CNG_Variator", on);
    Mirror_Page();
}

void OG_Input_Steps::CheckBox_IN_CNG_VariatorClick()
{
    auto* variator = Get<QAbstractButton>("CheckBox_IN_CNG_Variator");
    // Reads the state of the box and does not toggle it, because RadioButton_IN_LPGClick also
    // calls this after clearing the box.
    configuration::Set_Checked("CheckBox_CFG_CNG_Variator", variator && variator->isChecked());
    // The page's handler sets the switching time for the variator.
    Show_Editor_Value("UpDown_CFG_PG_Time", Cfg().PG_Time);
    Input_Color_Defaults();
    Mirror_Page();
}

// ---- Step 7: gas injector ----

void OG_Input_Steps::RadioGroup_IN_Inject_GasClick(int item)
{
    // One is added for the first list entry, which is not offered. The page is then shown again
    // from the changed model.
    Cfg().Inject_Type = List_Name_At(item + 1, state().Inject_Type_List);
    Show_CFG();
    Mirror_Page();
}

// ---- Step 8: petrol injection ----

void OG_Input_Steps::CheckBox_CFG_Polarity_PliusClick() { Polarity_Click(true); }

void OG_Input_Steps::CheckBox_CFG_Polarity_MinusClick() { Polarity_Click(false); }

// Keeps exactly one of the two boxes checked. With plus chosen, a click on minus clears plus and
// stores 0. A click on plus itself would leave both clear, so plus is checked again and 1 is
// stored.
void OG_Input_Steps::Polarity_Click(bool plus_side)
{
    const char* own = plus_side ? "CheckBox_CFG_Polarity_Plius" : "CheckBox_CFG_Polarity_Minus";
    const char* other = plus_side ? "CheckBox_CFG_Polarity_Minus" : "CheckBox_CFG_Polarity_Plius";
    auto* mine = Get<QAbstractButton>(own);
    auto* theirs = Get<QAbstractButton>(other);
    if (!mine || !theirs)
        return;
    if (mine->isChecked()) {
        Draw_Polarity(plus_side);
        Set_Checked_Quiet(other, false);
        Cfg().Polarity_Pulse = plus_side ? 1 : 0;
    } else if (!theirs->isChecked()) {
        // One of the pair is always checked.
        Set_Checked_Quiet(own, true);
        Draw_Polarity(plus_side);
        Cfg().Polarity_Pulse = plus_side ? 1 : 0;
    }
    // The clicked one first: the page's handler of a box cleared alone would check it again.
    configuration::Set_Checked(own, mine->isChecked());
    configuration::Set_Checked(other, theirs->isChecked());
    Mirror_Page();
}

// A press on the sign works like choosing its box. The box is set first because Polarity_Click
// goes by its state; if it is already chosen or disabled, nothing happens.
void OG_Input_Steps::Image_CFG_PliusMouseDown()
{
    auto* plus = Get<QAbstractButton>("CheckBox_CFG_Polarity_Plius");
    if (plus && plus->isEnabled() && !plus->isChecked()) {
        Set_Checked_Quiet("CheckBox_CFG_Polarity_Plius", true);
        CheckBox_CFG_Polarity_PliusClick();
    }
}

void OG_Input_Steps::Image_CFG_MinusMouseDown()
{
    auto* minus = Get<QAbstractButton>("CheckBox_CFG_Polarity_Minus");
    if (minus && minus->isEnabled() && !minus->isChecked()) {
        Set_Checked_Quiet("CheckBox_CFG_Polarity_Minus", true);
        CheckBox_CFG_Polarity_MinusClick();
    }
}

// Each press on the picture changes to the other polarity. The new side is checked before its
// handler runs, which then clears the old side.
void OG_Input_Steps::Image_CFG_PolarityMouseDown()
{
    auto* plus = Get<QAbstractButton>("CheckBox_CFG_Polarity_Plius");
    if (plus && plus->isChecked()) {
        Set_Checked_Quiet("CheckBox_CFG_Polarity_Minus", true);
        CheckBox_CFG_Polarity_MinusClick();
    } else {
        Set_Checked_Quiet("CheckBox_CFG_Polarity_Plius", true);
        CheckBox_CFG_Polarity_PliusClick();
    }
}

void OG_Input_Steps::Injection_Kind_Click(const std::string& button)
{
    auto* b = Get<QAbstractButton>(button);
    // While the configuration is being written the page keeps its kind.
    if (b && !(Wait_Save_ && Wait_Save_->isActive()))
        configuration::Set_Checked(button, b->isChecked());
    // Which petrol options can be used is read from the page after the kind was passed on, and
    // also when it was not.
    Input_Sync_Petrol_Options();
    Mirror_Page();
}

void OG_Input_Steps::CheckBox_IN_Petrol_Pass_ONClick()
{
    auto* box = Get<QAbstractButton>("CheckBox_IN_Petrol_Pass_ON");
    const bool on = box && box->isChecked();
    // The model is written first, then the page's box, which has CFG in its name where the
    // wizard's has IN.
    Cfg().Petrol_Pass_ON = on;
    configuration::Set_Checked("CheckBox_CFG_Petrol_Pass_ON", on);
    Mirror_Page();
}

void OG_Input_Steps::CheckBox_IN_Petrol_Filter_ONClick()
{
    auto* box = Get<QAbstractButton>("CheckBox_IN_Petrol_Filter_ON");
    const bool on = box && box->isChecked();
    Cfg().Petrol_Filter_ON = on;
    // The delay can be edited only while the filter is on.
    Set_Enabled("Edit_IN_Petrol_Filter", on);
    Set_Enabled("UpDown_IN_Petrol_Filter", on);
    configuration::Set_Checked("CheckBox_CFG_Petrol_Filter_ON", on);
    Mirror_Page();
}

void OG_Input_Steps::UpDown_IN_Petrol_FilterClick(int position)
{
    Cfg().Petrol_Filter = position;
    const std::string text = Input_Value_Text(position, 1000);
    Set_Text("Edit_IN_Petrol_Filter", text);
    // The wizard and the page use different names for this editor, so it cannot go through the
    // handler shared by editors with equal names.
    configuration::Set_Position("UpDown_CFG_Petrol_Filter", Cfg().Petrol_Filter);
    Ctl("Edit_CFG_Petrol_Filter").Text = text;
    CFG_Request_Transmit(89);
    Mirror_Page();
}

void OG_Input_Steps::Button_Inject_DetectClick()
{
    auto* b = Get<QAbstractButton>("Button_Inject_Detect");
    // The button's state goes along with the call, so one handler serves both pressing and
    // releasing it.
    Show_Inject_Detect_Form(Inject_Detect_, Caller_Wizard, b && b->isChecked());
}

void OG_Input_Steps::Set_Inject_Detect(TForm_Inject_Detect* window) { Inject_Detect_ = window; }

// ---- Steps 9 and 10: switch-over ----

namespace {

// The two temperatures: the one clicked, and the other that steps away from an equal value.
struct Temper_Pair {
    const char* Self;
    const char* Self_Field;
    const char* Other;
    const char* Other_Field;
    // Which way the other temperature moves, as the sign of its step: -1 down, +1 up.
    int Other_Direction;
};
// The two entries mirror each other: a click on PG_Temper moves GP_TempVap down, a click on
// GP_TempVap moves PG_Temper up. Both therefore push the values apart in the same order.
constexpr Temper_Pair PG_Pair{"UpDown_CFG_PG_Temper", "PG_Temper", "UpDown_CFG_GP_TempVap", "GP_TempVap", -1};
constexpr Temper_Pair GP_Pair{"UpDown_CFG_GP_TempVap", "GP_TempVap", "UpDown_CFG_PG_Temper", "PG_Temper", +1};

} // namespace

void OG_Input_Steps::UpDown_CFG_PG_TemperClick(int position)
{
    auto* self = Get<QSpinBox>(PG_Pair.Self);
    auto* other = Get<QSpinBox>(PG_Pair.Other);
    if (!self || !other)
        return;
    // The other control's step and limits go into the calculation, because it is the other one
    // that may have to move.
    const Temper_Pair_Result r =
        Temper_Pair_Click(position, other->value(), other->singleStep(), PG_Pair.Other_Direction, other->minimum(), other->maximum());
    if (r.Refused) {
        // On a refusal the clicked up-down goes back to its last position, and the model, the
        // texts and the page are not touched.
        Set_Position_Quiet(PG_Pair.Self, Last_Position_[self]);
        return;
    }
    // From here on both values are written everywhere, since one click can change the pair. The
    // up-down is moved quietly; otherwise its own handler would run and push back.
    Set_Position_Quiet(PG_Pair.Other, r.Other);
    Cfg().PG_Temper = position;
    Cfg().GP_TempVap = r.Other;
    Set_Text("Edit_CFG_PG_Temper", std::to_string(position));
    Set_Text("Edit_CFG_GP_TempVap", std::to_string(r.Other));
    Page_Shows("PG_Temper", position);
    Page_Shows("GP_TempVap", r.Other);
    Mark_CFG_Changes();
    Input_Color_Defaults();
    Mirror_Page();
}

// The counterpart of UpDown_CFG_PG_TemperClick with the roles exchanged. A change to the steps in
// one belongs in the other as well.
void OG_Input_Steps::UpDown_CFG_GP_TempVapClick(int position)
{
    auto* self = Get<QSpinBox>(GP_Pair.Self);
    auto* other = Get<QSpinBox>(GP_Pair.Other);
    if (!self || !other)
        return;
    const Temper_Pair_Result r =
        Temper_Pair_Click(position, other->value(), other->singleStep(), GP_Pair.Other_Direction, other->minimum(), other->maximum());
    if (r.Refused) {
        Set_Position_Quiet(GP_Pair.Self, Last_Position_[self]);
        return;
    }
    Set_Position_Quiet(GP_Pair.Other, r.Other);
    Cfg().GP_TempVap = position;
    Cfg().PG_Temper = r.Other;
    Set_Text("Edit_CFG_GP_TempVap", std::to_string(position));
    Set_Text("Edit_CFG_PG_Temper", std::to_string(r.Other));
    Page_Shows("GP_TempVap", position);
    Page_Shows("PG_Temper", r.Other);
    Mark_CFG_Changes();
    Input_Color_Defaults();
    Mirror_Page();
}

void OG_Input_Steps::Switch_Over_Click(const std::string& editor, int position)
{
    const Param_Desc* row = Find_Param_By_Editor(editor);
    if (!row)
        return;
    // The parameter table supplies the model field for the editor's name, so "PG_Time" needs no
    // branch of its own. The model is written before Apply_Param_Editor runs the page's rule on
    // it.
    row->field.Set_Int(Cfg(), position);
    Set_Text("Edit_CFG_" + editor, Input_Value_Text(position, 10));
    configuration::Set_Position("UpDown_CFG_" + editor, position);
    Apply_Param_Editor(editor);
    // The page's rule may have moved the other pressure: the wizard shows the model again.
    Show_Switch_Over();
    Mirror_Page();
}

bool OG_Input_Steps::Switch_Over_Key(const std::string& editor, int key)
{
    // The result tells whether the key belongs to an up-down. An arrow counts as taken even when
    // the control is disabled and nothing moves.
    if (key != Input_VK_Up && key != Input_VK_Down)
        return false;
    auto* sb = Get<QSpinBox>("UpDown_CFG_" + editor);
    if (!sb || !sb->isEnabled())
        return true;
    // Moved quietly and followed by one direct call of the handler. The handler gets the value
    // read back from the control, so at the end of the range it is given the limit and not a
    // number beyond it.
    Set_Position_Quiet("UpDown_CFG_" + editor, sb->value() + (key == Input_VK_Up ? 1 : -1));
    Switch_Over_Click(editor, sb->value());
    return true;
}

void OG_Input_Steps::Edit_CFG_PG_RPMChange()
{
    auto* box = Get<QLineEdit>("Edit_CFG_PG_RPM");
    // A text that is not a whole number gives no value, and the model then keeps the old one.
    const std::optional<int32_t> v = box ? shell::Edit_To_Int(shell::Encode_Text(box->text())) : std::nullopt;
    if (!v)
        return;
    Cfg().PG_RPM = *v;
    Page_Shows("PG_RPM", *v);
    Input_Color_Defaults();
    Mirror_Page();
}

void OG_Input_Steps::Edit_CFG_PG_DelayChange()
{
    auto* box = Get<QLineEdit>("Edit_CFG_PG_Delay");
    const std::optional<int32_t> v = box ? shell::Edit_To_Int(shell::Encode_Text(box->text())) : std::nullopt;
    if (!v)
        return;
    Cfg().PG_Delay = *v;
    Page_Shows("PG_Delay", *v);
    Input_Color_Defaults();
    Mirror_Page();
}

void OG_Input_Steps::Edit_CFG_PG_PreheatingChange()
{
    auto* sb = Get<QSpinBox>("UpDown_CFG_PG_Preheating");
    if (!sb)
        return;
    // Takes the number from the up-down rather than from the text of the box, so nothing has to be
    // converted.
    Cfg().PG_Preheating_ms = sb->value();
    Page_Shows("PG_Preheating", sb->value());
    Input_Color_Defaults();
    Mark_CFG_Changes();
    Mirror_Page();
}

void OG_Input_Steps::CheckBox_CFG_PG_PreheatingClick()
{
    auto* box = Get<QAbstractButton>("CheckBox_CFG_PG_Preheating");
    const bool on = box && box->isChecked();
    Cfg().PG_Preheating = on;
    // The page's box and the editors behind it follow.
    configuration::Set_Checked("CheckBox_CFG_PG_Preheating", on);
    CFG_Request_Transmit(82);
    Mark_CFG_Changes();
    // Read from the page only after its box was set, because the page decides whether the time can
    // be edited.
    for (const char* n : {"Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating"})
        Set_Enabled(n, Ctl_Enabled(n));
    // Must follow the change of the enabled state, since a disabled preheating box is shown
    // unmarked.
    Input_Color_Defaults();
    Mirror_Page();
}

// ---- Steps 11, 12 and the level ----

void OG_Input_Steps::RadioGroup_IN_LambdaClick(int item)
{
    if (item == 0) {
        // Button 0 only switches the sensor off; the type in the model is kept.
        configuration::Set_Checked("CheckBox_CFG_Liambda_Sensor", false);
    } else {
        configuration::Set_Checked("CheckBox_CFG_Liambda_Sensor", true);
        // No shift is needed here, because button 0 took the place of list entry 0.
        Cfg().Liambda_Type = List_Name_At(item, state().Lambda_Type_List);
    }
    Show_CFG();
    Mirror_Page();
}

void OG_Input_Steps::RadioGroup_IN_MAPClick(int item)
{
    const auto& boxes = state().MAP_Sensor_Boxes;
    if (item < 0 || static_cast<size_t>(item) >= boxes.size())
        return;
    // The button index is used directly on the list of sensor boxes, whose value becomes the
    // position of the page's editor. Apply_Param_Editor then acts on that editor.
    configuration::Set_Position("UpDown_CFG_Pressure_1_Bar", boxes[static_cast<size_t>(item)].Value);
    Apply_Param_Editor("Pressure_1_Bar");
    Mirror_Page();
}

void OG_Input_Steps::RadioGroup_IN_LevelClick(int item)
{
    // The level types count from 1, the buttons from 0. The name has to be in the model and in the
    // page's combo box before the type is applied and the sensor shown.
    Cfg().Level_Type = Level_Type_Name(item + 1);
    Ctl("ComboBox_CFG_Level_Type").Text = Cfg().Level_Type;
    Apply_Level_Type();
    Show_Level_Sensor();
    Mirror_Page();
}

// ---- Keys and focus ----

bool OG_Input_Steps::Input_Is_Edit_Focused() const
{
    // The focused widget may belong to another window of the program, so it counts only inside
    // this form.
    const QWidget* f = QApplication::focusWidget();
    return f && Form_ && (f == Form_ || Form_->isAncestorOf(f)) && Is_Input_Edit(f->objectName().toStdString());
}

void OG_Input_Steps::Input_Focus_Next()
{
    const int step = Step();
    // On the engine speed step the focus goes to the radio buttons: to the chosen one, or to the
    // first if none is chosen. An empty group leaves the focus where it is.
    if (step == 5) {
        if (QButtonGroup* g = Buttons_Of("RadioGroup_IN_RPM_Source")) {
            QAbstractButton* b = g->checkedButton() ? g->checkedButton() : (g->buttons().isEmpty() ? nullptr : g->buttons().first());
            if (b)
                b->setFocus(Qt::TabFocusReason);
        }
        return;
    }
    const QWidget* f = QApplication::focusWidget();
    // With nothing focused an empty name is passed, and an empty answer means that the focus
    // stays.
    const std::string next = Input_Focus_Next_Name(step, f ? f->objectName().toStdString() : std::string());
    if (QWidget* w = next.empty() ? nullptr : Control(next))
        w->setFocus(Qt::TabFocusReason);
}

void OG_Input_Steps::Input_Focus_Prev()
{
    const QWidget* f = QApplication::focusWidget();
    const std::string prev = Input_Focus_Prev_Name(Step(), f ? f->objectName().toStdString() : std::string());
    if (QWidget* w = prev.empty() ? nullptr : Control(prev))
        w->setFocus(Qt::BacktabFocusReason);
}

bool OG_Input_Steps::FormKeyDown(int key) { return FormKeyDown(key, Input_Is_Edit_Focused()); }

// Carries out the action that belongs to a key and tells whether there was one. The flag for a
// focused edit box is a parameter so that eventFilter can also count the control receiving the
// key.
bool OG_Input_Steps::FormKeyDown(int key, bool edit_focused)
{
    auto press = [this](const char* name) {
        // click runs the button's normal handlers. For a disabled button nothing happens, but the
        // key still counts as used.
        if (auto* b = Get<QAbstractButton>(name); b && b->isEnabled())
            b->click();
    };
    switch (Input_Key_Action_For(key, edit_focused)) {
    case Input_Key_Action::Back: press("Button_IN_Back"); return true;
    case Input_Key_Action::Next: press("Button_IN_Next"); return true;
    case Input_Key_Action::Cancel: press("Button_IN_Cancel"); return true;
    case Input_Key_Action::Load_File: press("Button_IN_CFG_Load"); return true;
    case Input_Key_Action::Focus_Prev: Input_Focus_Prev(); return true;
    case Input_Key_Action::Focus_Next: Input_Focus_Next(); return true;
    case Input_Key_Action::None: return false;
    }
    return false;
}

bool OG_Input_Steps::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees its keys first, and the presses on its captions and pictures.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::MouseButtonPress)
        return false;
    // The filter sees the events of the whole application. Objects that are not widgets, and
    // widgets outside this form, are passed on untouched.
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !Form_ || (w != Form_ && !Form_->isAncestorOf(w)))
        return false;
    if (event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl, Alt or Meta are left to shortcuts and menus. Shift is not
        // tested, so a capital letter is handled like a small one.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        const std::string name = w->objectName().toStdString();
        // Enter in a car or client field goes on to the next one.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && Is_Input_Edit(name) && name != "Memo_Car_Comments") {
            // The memo is excepted, because Enter has to start a new line there.
            Input_Focus_Next();
            return true;
        }
        const int key = Key_Code(k->key());
        if (key == 0)
            return false;
        // The key's receiver is the focused control, also before the window is active.
        const bool taken = FormKeyDown(key, Is_Input_Edit(name) || Input_Is_Edit_Focused());
        // The window sees the arrows first; the switch-over boxes then step their up-downs.
        if (key == Input_VK_Up || key == Input_VK_Down)
            for (const char* editor : Key_Step_Editors)
                if (name == std::string("Edit_CFG_") + editor)
                    Switch_Over_Key(editor, key);
        // If an action took the key, the control does not receive it. The stepping of an up-down
        // above does not affect this result.
        return taken;
    }
    {
        const std::string name = w->objectName().toStdString();
        for (const Caption_Pair& p : Caption_Pairs)
            if (name == p.Label) {
                // The box does the work, so a caption whose box is missing or disabled does
                // nothing.
                auto* box = Get<QAbstractButton>(p.Box);
                if (!box || !box->isEnabled())
                    return false;
                // A radio button's label chooses it when it is not chosen; a check box's toggles it.
                if (qobject_cast<QRadioButton*>(box) && box->isChecked())
                    return false;
                // click emits the same signal as a press on the box itself, so the handler runs.
                // The result stays false, and the label still gets its press.
                box->click();
                return false;
            }
        if (name == "Image_CFG_Plius")
            Image_CFG_PliusMouseDown();
        else if (name == "Image_CFG_Minus")
            Image_CFG_MinusMouseDown();
        else if (name == "Image_CFG_Polarity")
            Image_CFG_PolarityMouseDown();
        else if (std::find(std::begin(Focus_To_Panel), std::end(Focus_To_Panel), name) != std::end(Focus_To_Panel)) {
            // The box lies in a group box, which lies in the step's panel, hence two parents up.
            // Returning true keeps the press from the box, so the focus stays on the panel.
            if (QWidget* panel = w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr)
                panel->setFocus(Qt::MouseFocusReason);
            return true;
        }
    }
    return false;
}

// ---- Texts ----

void OG_Input_Steps::Input_Translate()
{
    // Before Build there is no form to search and nothing to translate.
    if (!Form_)
        return;
    const shell::Settings_Class& settings = shell::Settings();
    // Fonts.
    if (QWidget* panel = Control("Panel_OG_Input"))
        widgets::Apply_User_Font(panel, true, true, true, true, true);
    for (const char* n : {"Panel_ConnectStatus", "Panel_EngineStatus", "Label_IN_Prompt_Connect", "Label_IN_Prompt_Engine",
                          "Label_Car_File", "Label_Car_Num", "Label_IN_CFG", "Label_IN_RPM_Prompt", "Label_IN_ACB",
                          "Label_IN_ACB_Wait", "Label_IN_About_Technic"})
        if (QWidget* w = Control(n))
            widgets::Apply_User_Font(w, true, true, true, true, false);
    for (const char* n : {"Label_IN_About_Technic_Email", "Button_IN_Start_ACB"})
        if (QWidget* w = Control(n))
            widgets::Apply_User_Font(w, true, true, false, false, false);

    // Captions.
    shell::Begin_Translation();
    // The state of the virtual engine speed is part of choosing the caption key, so captions have
    // to be set again when it changes.
    const bool rpm_virtual = Cfg().RPM_Virtual != 0;
    // Sets the caption of one label or push button, with the object name leading to the text.
    // Pictures, nameless widgets and controls that keep their own text are left out, and an empty
    // translation leaves the present caption.
    auto caption = [&](QWidget* w) {
        const std::string name = w->objectName().toStdString();
        if (name.empty() || name.starts_with("Image_") || Input_Keeps_Own_Text(name))
            return;
        const std::string text = shell::Translate(Input_Caption_Key(name, rpm_virtual));
        if (text.empty())
            return;
        const QString t = shell::Decode_Text(Input_Caption(name, text));
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(t);
        else if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(t);
    };
    // Goes through all labels of the form, nested ones included, and so also reaches those that
    // were not made in this class.
    for (QLabel* l : Form_->findChildren<QLabel*>())
        caption(l);
    for (QPushButton* b : Form_->findChildren<QPushButton*>())
        caption(b);
    const std::string title = shell::Translate("Form_OG_Input");
    if (!title.empty())
        Form_->window()->setWindowTitle(shell::Decode_Text(title));
    // Translate is used between Begin_Translation and this call; the single texts outside the pair
    // use Translate_Once.
    shell::End_Translation();
    // Comes after the translated title on purpose: when there is an English caption, it replaces
    // that title.
    const std::string english = shell::Form_Caption_English("Form_OG_Input");
    if (!english.empty())
        Form_->window()->setWindowTitle(shell::Decode_Text(english));
    // Radio buttons are not covered by the loops above. This is the one button whose text is a
    // translation; with the new text in place, the next Fill_Radio_Group finds it equal and keeps
    // the buttons.
    if (QButtonGroup* g = Buttons_Of("RadioGroup_IN_Lambda"); g && !g->buttons().isEmpty())
        g->buttons().first()->setText(shell::Decode_Text(shell::Translate_Once("RadioGroup_IN_Lambda_Desconnect")));

    // Hints.
    const bool show = settings.Show_Hint != 0;
    // Gives one text to several controls, wrapped to the length in the settings. With hints
    // switched off the text is empty, which also removes tooltips set earlier.
    auto hint = [&](const char* key, std::initializer_list<const char*> names) {
        const QString text = show ? shell::Decode_Text(shell::Wrap_Hint(shell::Translate_Once(key), settings.Hint_Length)) : QString();
        for (const char* n : names)
            if (QWidget* w = Control(n))
                w->setToolTip(text);
    };
    hint("RPM_Source_Hint", {"RadioGroup_IN_RPM_Source"});
    hint("RPM_Scaler_Hint", {"Button_CFG_RPM_Scaler"});
    hint("Polarity_Pulse_Hint", {"Label_CFG_Polarity_Pulse", "Image_CFG_Plius", "Image_CFG_Minus", "CheckBox_CFG_Polarity_Plius",
                                 "CheckBox_CFG_Polarity_Minus", "Image_CFG_Polarity"});
    hint("SequentInjection_Hint", {"Label_CFG_SequentInjection", "RadioButton_CFG_SequentInjection"});
    hint("NoSequentInjection_Hint", {"Label_CFG_NoSequentInjection", "RadioButton_CFG_NoSequentInjection"});
    hint("MonoInjection_Hint", {"Label_CFG_MonoInjection", "RadioButton_CFG_MonoInjection"});
    hint("Petrol_Pass_Hint", {"CheckBox_IN_Petrol_Pass_ON", "Label_IN_Petrol_Pass_ON"});
    hint("Petrol_Filter_Hint", {"CheckBox_IN_Petrol_Filter_ON", "Label_IN_Petrol_Filter_ON", "UpDown_IN_Petrol_Filter"});
    hint("Button_Inject_Detect_Hint", {"Button_Inject_Detect"});
    hint("PG_Temper_Hint", {"Label_CFG_PG_Temper", "UpDown_CFG_PG_Temper"});
    hint("PG_Pressure_Hint", {"Label_CFG_PG_Pressure", "UpDown_CFG_PG_Pressure"});
    hint("PG_RPM_Hint", {"Label_CFG_PG_RPM", "UpDown_CFG_PG_RPM"});
    hint("PG_Time_Hint", {"Label_CFG_PG_Time", "UpDown_CFG_PG_Time"});
    hint("PG_Delay_Hint", {"Label_CFG_PG_Delay", "UpDown_CFG_PG_Delay"});
    // The preheating hint has two wordings, chosen by the kind of device that the link reports.
    hint(comm::view().SL_Model_Flag ? "PG_Preheating_SL_Hint" : "PG_Preheating_PM_Hint",
         {"CheckBox_CFG_PG_Preheating", "Label_CFG_PG_Preheating"});
    hint("GP_Pressure_Hint", {"Label_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure"});
    hint("GP_Time_Hint", {"Label_CFG_GP_Time", "UpDown_CFG_GP_Time"});

    // Help cursors.
    for (const char* n : {"RadioGroup_IN_RPM_Source", "Label_CFG_Polarity_Pulse", "Image_CFG_Plius", "Image_CFG_Minus",
                          "CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus", "Image_CFG_Polarity",
                          "Label_CFG_SequentInjection", "RadioButton_CFG_SequentInjection", "Label_CFG_NoSequentInjection",
                          "RadioButton_CFG_NoSequentInjection", "Label_CFG_MonoInjection", "RadioButton_CFG_MonoInjection",
                          "Label_CFG_PG_Temper", "Label_CFG_PG_Pressure", "Label_CFG_PG_RPM", "Label_CFG_PG_Time",
                          "Label_CFG_PG_Delay", "Label_CFG_GP_Pressure", "Label_CFG_GP_Time"})
        if (QWidget* w = Control(n)) {
            // Both branches are needed, because the method runs again after a change of settings
            // and must take back a cursor set before.
            if (show)
                w->setCursor(Qt::WhatsThisCursor);
            else
                w->unsetCursor();
        }
}

} // namespace configuration
