#include "windows/configuration/Depend_Panel.h"
#include "windows/widgets/Own_Sheet.h"
#include "windows/widgets/Widget_Factory.h"
#include "windows/configuration/TabSheet_Configuration.h"


#include "windows/configuration/TForm_MiniCFG.h"

#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Enabling.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/configuration/CFG_Page_State.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Level.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/calibration/Lambda_Corrector.h"
#include "model/Configuration_State.h"
#include "link/Identification.h"
#include "tools/link/Param_Controls.h"
#include "tools/Tools_Events.h"
#include "platform/Picture_Loader.h"
#include "platform/Win_Color.h"
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

namespace configuration {

namespace {

// Colours of the change marks: the scheme's slots 52 and 53.
uint32_t Not_Default_Color() { return shell::Scheme_Color(52); }
uint32_t Without_Default_Color() { return shell::Scheme_Color(53); }

// Controls that the page builds from its parameter and option tables carry names of their own; these
// show the text of another control's key (with a mark after it), so that language files translate them.
struct Caption_Key_Row {
    const char* Control;
    const char* Key;
    const char* Suffix;
};
constexpr Caption_Key_Row Caption_Keys[] = {
    {"Label_CFG_Inject_Num", "Label_CFG_Inject_Number", ""},
    {"Label_CFG_Period_Save_Map", "Label_CFG_SaveMap_mls", ""},
    {"Label_CFG_Level_Type", "Label_CFG_Level_Sensor_type", ""},
    {"CheckBox_CFG_BO_Valve_ON", "Label_CFG_BO_Valve", ""},
    {"Label_CFG_Influence_DifferentPressure", "Label_CFG_Influence_Diff_Press", ""},
    {"Label_CFG_Influence_CollectorPressure", "Label_CFG_Influence_Coll_Press", ""},
    {"Label_CFG_Influence_CollectorPressure_Big", "Label_CFG_InflCollPress_Big", ""},
    {"RadioButton_CFG_Check_Sensors1", "RadioGroup_CFG_Check_Sensor_Din", ""},
    {"RadioButton_CFG_Check_Sensors2", "RadioGroup_CFG_Check_Sensor_Stat", ""},
    {"CheckBox_CFG_Level_DIN1", "GL_DIN1_Hint", ""},
    {"Label_CFG_GP_Pressure_High", "Label_CFG_GP_Pressure", " >"},
    {"Label_CFG_GP_RPM_Petrol_Idle", "Label_CFG_GP_RPM_Petrol", " <"},
};

// The translated text for a control, empty when no table holds its key.
QString Key_Text(const std::string& control)
{
    for (const Caption_Key_Row& row : Caption_Keys)
        if (control == row.Control) {
            const QString t = shell::Ui_Text(row.Key);
            return t.isEmpty() ? t : t + QString::fromLatin1(row.Suffix);
        }
    return shell::Ui_Text(control);
}

// The text of a key, or a readable form of the control's own name when no catalogue holds it.
QString Caption_Of(const std::string& control, const std::string& fallback)
{
    QString t = Key_Text(control);
    if (!t.isEmpty())
        return t;
    QString f = QString::fromStdString(fallback);
    f.replace('_', ' ');
    return f;
}

std::string Item_Name(const std::string& control)
{
    for (const char* prefix : {"Label_CFG_", "CheckBox_CFG_", "RadioButton_CFG_", "ComboBox_CFG_", "Button_CFG_"})
        if (control.rfind(prefix, 0) == 0)
            return control.substr(std::string(prefix).size());
    return control;
}

// A check box or radio button has its caption on the label beside it; it shows that text.
QString Box_Caption(const std::string& control)
{
    const std::string item = Item_Name(control);
    QString t = Key_Text(control);
    if (t.isEmpty())
        t = Key_Text("Label_CFG_" + item);
    return t.isEmpty() ? Caption_Of(control, item) : t;
}

void Set_Background(QWidget* w, QPalette::ColorRole role, const QColor& color, const QColor& mark = QColor())
{
    widgets::Paint_Mark_Background(w, mark);
    QPalette p = w->palette();
    if (p.color(role) == color)
        return;
    p.setColor(role, color);
    w->setPalette(p);
}

// A dynamic property of the object, or an invalid value when it has none of that name. The names
// are looked at first: QObject::property searches the class's own properties before the dynamic
// ones, which for every control at every sync costs more than the rest of the sync.
QVariant Dynamic_Property(const QObject* o, QByteArrayView name)
{
    const QList<QByteArray> names = o->dynamicPropertyNames();
    for (const QByteArray& n : names)
        if (n.size() == name.size() && std::memcmp(n.constData(), name.data(), size_t(n.size())) == 0)
            return o->property(name.data());
    return {};
}

// The help pop-up holds the control: its place and visibility are the pop-up's until it is back.
bool Borrowed(const QWidget* w) { return Dynamic_Property(w, "drovan_borrowed").toBool(); }

// The page's up-down: it notes each value Qt shows in it, which Qt does whenever its value or step
// is set, signals blocked or not, so that the sync asks it for them only after a note.
class Page_Spin_Box final : public QSpinBox {
public:
    using QSpinBox::QSpinBox;
    mutable bool Value_Shown = false;

protected:
    QString textFromValue(int value) const override
    {
        Value_Shown = true;
        return QSpinBox::textFromValue(value);
    }
};

} // namespace

// Tells the page of each event after which a control's enabled state, visibility, palette or
// colour group, hint, parent or borrowing may no longer be what the sync put or found; Qt sends
// these to the control even while its signals are blocked. The events go on unchanged.
class TabSheet_Configuration::Sync_Watch : public QObject {
public:
    explicit Sync_Watch(TabSheet_Configuration* page) : QObject(page), Page_(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::ActivationChange:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::ToolTipChange:
        case QEvent::ParentChange:
        case QEvent::DynamicPropertyChange: Page_->Touch_Synced(watched); break;
        default: break;
        }
        return false;
    }

private:
    TabSheet_Configuration* Page_;
};

TabSheet_Configuration::TabSheet_Configuration(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_Configuration");
    Build();

    // Service view: whether the link's watchdog ("Ct") and send clock ("St") run, each with its
    // indicator; only the access code shows them.
    {
        auto line = [this](const char* name, int x, int w) {
            auto* e = new QLineEdit(this);
            e->setObjectName(name);
            e->setGeometry(x, 2, w, 18);
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            e->hide();
            return e;
        };
        auto label = [this](const char* name, int x) {
            auto* l = new QLabel(this);
            l->setObjectName(name);
            l->setGeometry(x, 2, 56, 18);
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->hide();
        };
        label("Label_CFG_Ct", 500);
        Edit_CFG_Ct = line("Edit_CFG_Ct", 560, 36);
        Edit_CFG_Ct_Indic = line("Edit_CFG_Ct_Indic", 598, 14);
        label("Label_CFG_St", 616);
        Edit_CFG_St = line("Edit_CFG_St", 676, 36);
        Edit_CFG_St_Indic = line("Edit_CFG_St_Indic", 714, 14);
        for (QLineEdit* indicator : {Edit_CFG_Ct_Indic, Edit_CFG_St_Indic}) {
            QPalette p = indicator->palette();
            p.setColor(QPalette::Base, QColor(0, 255, 0));
            indicator->setPalette(p);
        }
    }
    // The control states, the option pictures and the level group's pictures follow the logic,
    // until the page is taken down.
    connect(&tools::tools_events(), &tools::Tools_Events::Controls_Changed, this, [this] {
        if (!Taken_Down_)
            Sync_Controls();
    });
    connect(&tools::tools_events(), &tools::Tools_Events::Option_Picture_Drawn, this,
            [this](const std::string& image, const Picture_Lines& lines) {
        if (!Taken_Down_)
            Draw_Picture(image, lines);
    });
    connect(&tools::tools_events(), &tools::Tools_Events::Injector_Picture_Loaded, this, [this](const QImage& picture) {
        if (!Taken_Down_)
            Set_Injector_Picture(picture);
    });
    connect(&tools::tools_events(), &tools::Tools_Events::Level_Picture_Drawn, this,
            [this](const std::string& image, const QImage& picture) {
        if (!Taken_Down_)
            Show_Picture(image, picture);
    });
    Draw_Picture("Image_CFG_Plius", Plus_Sign_Lines(0x000000));
    Draw_Picture("Image_CFG_Minus", Minus_Sign_Lines(0x000000));
    Draw_Picture("Image_CFG_Polarity", Polarity_Pulse_Lines(state().Configuration.Polarity_Pulse != 0, Polarity_Image_Width));
    Color_CFG_Labels();
    Order_CFG_Options_Basic();
    Sync_Controls();
    Hand_Level_Places();
}

TabSheet_Configuration::~TabSheet_Configuration()
{
    // Closing a window moves the focus, and an editor losing it would apply its text to a page
    // half gone.
    Syncing_ = true;
    // What the help pop-up holds comes back before the page goes.
    if (MiniCFG_)
        MiniCFG_->FormClose();
    Taken_Down_ = true;
    // The controls go after the page's own members: their last events find no watch.
    delete Sync_Watch_;
    Sync_Watch_ = nullptr;
}

void TabSheet_Configuration::Set_MiniCFG(TForm_MiniCFG* popup) { MiniCFG_ = popup; }

void TabSheet_Configuration::Set_DTB(TForm_DTB* window) { DTB_ = window; }

void TabSheet_Configuration::Feature_Set_Applied(comm::Feature_Set_Kind kind)
{
    if (kind == comm::Feature_Set_Kind::By_Version)
        Order_CFG_Options_Extended();
    else
        Order_CFG_Options_Basic();
}

void TabSheet_Configuration::Apply_Feature_Set(comm::Feature_Set_Kind kind)
{
    comm::Enable_Second_Generation_Controls(kind == comm::Feature_Set_Kind::By_Version);
    Feature_Set_Applied(kind);
    Fill_Yellow_Wire_Modes();
}

QWidget* TabSheet_Configuration::Make_Control(const std::string& name, QWidget* parent)
{
    const Control_State& s = Ctl(name);
    const QString object = QString::fromStdString(name);
    QWidget* w = nullptr;
    switch (s.Kind) {
    case Control_Kind::Label: {
        auto* l = new QLabel(Caption_Of(name, Item_Name(name)), parent);
        // A parameter label, which the help line highlights.
        Param_Labels_.push_back(l);
        w = l;
        break;
    }
    case Control_Kind::Edit: {
        auto* e = new QLineEdit(parent);
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        e->setAutoFillBackground(true);
        // The arrow keys in a parameter's edit box step its up-down.
        std::string editor = name.rfind("Edit_CFG_", 0) == 0 ? name.substr(9) : std::string();
        if (editor.rfind("RPM_CollPress_", 0) == 0 && editor.back() == 'R')
            editor.pop_back();
        if (!editor.empty() && Find_Editor(editor))
            e->setProperty("cfg_editor", QString::fromStdString(editor));
        // A click leaves no caret in a read-only box (see the event filter).
        e->installEventFilter(this);
        w = e;
        break;
    }
    case Control_Kind::UpDown: {
        auto* sb = new Page_Spin_Box(parent);
        widgets::Arrows_Only(sb);
        // A typed number counts once it is complete (Enter or leaving the box), not per digit.
        sb->setKeyboardTracking(false);
        sb->setRange(s.Min, s.Max);
        sb->setSingleStep(s.Increment);
        const std::string editor = name.substr(std::string("UpDown_CFG_").size());
        connect(sb, &QSpinBox::valueChanged, this, [this, editor, name](int v) {
            if (Syncing_)
                return;
            Change_UpDown(editor, v);
            Sync_Controls();
        });
        w = sb;
        break;
    }
    case Control_Kind::CheckBox: {
        auto* cb = new QCheckBox(Box_Caption(name), parent);
        cb->setAutoFillBackground(true);
        w = cb;
        break;
    }
    case Control_Kind::RadioButton: {
        auto* rb = new QRadioButton(Box_Caption(name), parent);
        rb->setAutoExclusive(false);
        rb->setAutoFillBackground(true);
        w = rb;
        break;
    }
    case Control_Kind::ComboBox: {
        auto* cb = new QComboBox(parent);
        const State& st = state();
        const Counted_Name_List* list = name == "ComboBox_CFG_RPM_Source"    ? &st.RPM_Source_List
                                        : name == "ComboBox_CFG_Inject_Type" ? &st.Inject_Type_List
                                        : name == "ComboBox_CFG_Liambda_Type" ? &st.Lambda_Type_List
                                                                              : nullptr;
        if (list)
            for (size_t i = 1; i < list->size(); ++i)
                cb->addItem(QString::fromStdString((*list)[i]));
        if (name == "ComboBox_CFG_Level_Type")
            for (const auto& box : st.Level_Sensor_Boxes)
                cb->addItem(QString::fromStdString(box.Name));
        w = cb;
        break;
    }
    case Control_Kind::TrackBar: {
        auto* sl = new QSlider(Qt::Horizontal, parent);
        sl->setRange(s.Min, s.Max);
        const int n = name.back() - '0';
        connect(sl, &QSlider::valueChanged, this, [this, name, n](int v) {
            if (Syncing_)
                return;
            Set_Position(name, v);
            TrackBar_CFG_LevelChange(n);
            Sync_Controls();
        });
        w = sl;
        break;
    }
    case Control_Kind::Button: {
        auto* b = new QPushButton(Caption_Of(name, Item_Name(name)), parent);
        w = b;
        break;
    }
    case Control_Kind::GroupBox: break;
    }
    if (w) {
        w->setObjectName(object);
        Widgets_[name] = w;
    }
    return w;
}

void TabSheet_Configuration::Build()
{
    Rows_.fill(0);
    Build_Option_Boxes();
    Build_Band_Table();
    Place_Editors();
    Build_Enabling_Widgets();
    Place_Other_Controls();
    Build_Car_Record();
    Build_Car_Search();
    Place_Service_Time_Group();
    Build_Handler_Widgets();
    Size_Group_Boxes();
    Build_Commands();
    Bind_Handlers();
    Bind_Help_Line();
}

void TabSheet_Configuration::Place_Row(int group, std::initializer_list<std::pair<std::string, QRect>> parts)
{
    QGroupBox* box = Group_Boxes[static_cast<size_t>(group)];
    const int top = 22 + Rows_[static_cast<size_t>(group)]++ * 24;
    for (const auto& [name, r] : parts)
        if (QWidget* w = Make_Control(name, box))
            w->setGeometry(r.x(), top + r.y(), r.width(), r.height());
}

void TabSheet_Configuration::Build_Option_Boxes()
{
    Panel_CFG_Options_List = new QWidget(this);
    Panel_CFG_Options_List->setObjectName("Panel_CFG_Options_List");
    Panel_CFG_Options_List->setGeometry(4, 4, 233, 450);
    Panel_CFG_Options = new QWidget(this);
    Panel_CFG_Options->setObjectName("Panel_CFG_Options");
    // The options panel, the command row and the help line share the page's height: the help
    // line's bottom is the page's.
    Panel_CFG_Options->setGeometry(242, 4, 530, 380);

    // Each listed group has an off-picture, an on-picture behind its label while skins are off.
    // They come first so that the labels and the skinned rows lie above them.
    for (int n = 1; n <= 18; ++n)
        for (bool on : {false, true}) {
            auto* f = new QFrame(Panel_CFG_Options_List);
            f->setObjectName(QString("Image_CFG_%1_%2").arg(n).arg(on ? "on" : "off"));
            f->setFrameShape(QFrame::Panel);
            f->setFrameShadow(on ? QFrame::Sunken : QFrame::Raised);
            f->setAutoFillBackground(true);
            QPalette p = f->palette();
            p.setColor(QPalette::Window, p.color(on ? QPalette::Highlight : QPalette::Button));
            f->setPalette(p);
            f->setCursor(Qt::PointingHandCursor);
            f->setProperty("cfg_group", n);
            f->installEventFilter(this);
            f->hide();
            (on ? Option_Images_On : Option_Images_Off)[static_cast<size_t>(n)] = f;
        }
    for (int n = 1; n <= 18; ++n) {
        auto* l = new QLabel(this->Panel_CFG_Options_List);
        l->setObjectName(QString("Label_CFG_%1").arg(n));
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        l->setProperty("cfg_group", n);
        l->hide();
        Option_Labels[static_cast<size_t>(n)] = l;
        auto* box = new QGroupBox(Panel_CFG_Options);
        box->setObjectName(CFG_Option_Group(n).Box);
        box->hide();
        Group_Boxes[static_cast<size_t>(n)] = box;
    }
}

namespace {

// The collector-pressure correction is a table: one row per engine-speed band with its edges and
// its factors for a smaller and a bigger support.
bool In_Band_Table(const std::string& editor)
{
    return editor.rfind("RPM_CollPress_", 0) == 0 || editor.rfind("Infl_CollPress_S", 0) == 0 ||
           editor.rfind("Infl_CollPress_B", 0) == 0;
}

} // namespace

void TabSheet_Configuration::Build_Band_Table()
{
    QGroupBox* box = Group_Boxes[14];
    auto header = [box](const char* key, const char* fallback, int x, int w) {
        auto* l = new QLabel(Caption_Of(key, fallback), box);
        l->setGeometry(x, 22, w, 21);
    };
    header("CFG_RPM_Source_Hint", "R.P.M.", 60, 150);
    header("Label_CFG_InflCollPress_Small", "if smaller support", 230, 110);
    header("Label_CFG_InflCollPress_Big", "if bigger support", 350, 110);
    const char* const from[] = {nullptr, "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_4R"};
    for (int band = 0; band < 4; ++band) {
        const int top = 22 + (band + 1) * 24;
        const std::string n = std::to_string(band);
        auto* number = new QLabel(QString::number(band + 1), box);
        number->setGeometry(10, top, 40, 21);
        if (from[band])
            if (QWidget* w = Make_Control(from[band], box))
                w->setGeometry(60, top, 60, 21);
        if (band < 3) {
            const std::string edge = "RPM_CollPress_" + std::to_string(band + 1);
            if (QWidget* w = Make_Control("Edit_CFG_" + edge + "R", box))
                w->setGeometry(128, top, 60, 21);
            if (QWidget* w = Make_Control("UpDown_CFG_" + edge, box))
                w->setGeometry(190, top, 18, 21);
        }
        for (const auto& [side, x] : {std::pair{"S", 230}, std::pair{"B", 350}}) {
            const std::string editor = std::string("Infl_CollPress_") + side + n;
            if (QWidget* w = Make_Control("Edit_CFG_" + editor, box))
                w->setGeometry(x, top, 70, 21);
            if (QWidget* w = Make_Control("UpDown_CFG_" + editor, box))
                w->setGeometry(x + 72, top, 18, 21);
        }
    }
    Rows_[14] = 5;
}

// Rows of each option group: numeric editors in table order, then the other controls.
void TabSheet_Configuration::Place_Editors()
{
    for (const Editor_Desc& e : CFG_Editors()) {
        if (e.Option_Group == 0 || (e.Option_Group == 14 && In_Band_Table(e.Name)))
            continue;
        std::string edit = "Edit_CFG_" + e.Name;
        Place_Row(e.Option_Group, {{"Label_CFG_" + e.Name, QRect(10, 0, 280, 21)},
                                   {edit, QRect(296, 0, 90, 21)},
                                   {"UpDown_CFG_" + e.Name, QRect(388, 0, 18, 21)}});
    }
}

// By kind: type choices, options, track bars with their volts, command buttons last.
void TabSheet_Configuration::Place_Other_Controls()
{
    for (Control_Kind kind : {Control_Kind::ComboBox, Control_Kind::CheckBox, Control_Kind::RadioButton,
                              Control_Kind::TrackBar, Control_Kind::Button})
    for (const auto& [name, s] : All_Controls()) {
        if (s.Option_Group == 0 || s.Kind != kind || Widgets_.count(name))
            continue;
        switch (s.Kind) {
        case Control_Kind::CheckBox: Place_Row(s.Option_Group, {{name, QRect(10, 0, 380, 21)}}); break;
        case Control_Kind::RadioButton: Place_Row(s.Option_Group, {{name, QRect(10, 0, 380, 21)}}); break;
        case Control_Kind::ComboBox:
            if (name == "ComboBox_CFG_RPM_Source") {
                // The engine speed the controller measures, above the choice of its source.
                Place_Row(s.Option_Group, {{"Label_CFG_RPM_Source", QRect(10, 0, 180, 21)}, {"Edit_CFG_RPM_Source", QRect(196, 0, 90, 21)}});
                Place_Row(s.Option_Group, {{"Label_CFG_RPM_Prescaler", QRect(10, 0, 180, 21)}, {name, QRect(196, 0, 190, 22)}});
                break;
            }
            Place_Row(s.Option_Group, {{"Label_CFG_" + Item_Name(name), QRect(10, 0, 180, 21)}, {name, QRect(196, 0, 190, 22)}});
            break;
        case Control_Kind::TrackBar: {
            const std::string n = name.substr(name.size() - 1);
            Place_Row(s.Option_Group, {{name, QRect(10, 0, 280, 21)}, {"Edit_CFG_Level" + n, QRect(296, 0, 90, 21)}});
            break;
        }
        case Control_Kind::Button:
            if (name == "Button_CFG_Lambda") {
                // Its caption names the corrector's mode and is wrapped to the button's width onto
                // two lines: the button takes two rows.
                Place_Row(s.Option_Group, {{name, QRect(10, 0, 200, 23 + 24)}});
                ++Rows_[static_cast<size_t>(s.Option_Group)];
                break;
            }
            Place_Row(s.Option_Group, {{name, QRect(10, 0, 200, 23)}});
            break;
        default: break;
        }
    }
}

void TabSheet_Configuration::Build_Car_Record()
{
    const std::pair<int, std::vector<const char*>> record[] = {
        {16, {"Car_Num", "Car_Model", "Car_Engine", "Car_Jet", "Date_Mounting_set"}},
        {18, {"User_Name", "User_Phone", "User_Address", "User_eMail"}},
    };
    for (const auto& [group, items] : record)
        for (const char* item : items) {
            QGroupBox* box = Group_Boxes[static_cast<size_t>(group)];
            const int top = 22 + Rows_[static_cast<size_t>(group)]++ * 24;
            auto* l = new QLabel(Caption_Of(std::string("Label_") + item, item), box);
            l->setGeometry(10, top, 150, 21);
            std::string label = std::string("Label_") + item;
            if (label.size() > 4 && label.compare(label.size() - 4, 4, "_set") == 0)
                label.resize(label.size() - 4);
            l->setObjectName(QString::fromStdString(label));
            Param_Labels_.push_back(l);
            auto* e = new QLineEdit(box);
            e->setObjectName(QString("Edit_") + item);
            e->setGeometry(166, top, 300, 21);
            Widgets_[std::string("Edit_") + item] = e;
        }
    auto* memo = new QPlainTextEdit(Group_Boxes[17]);
    memo->setObjectName("Memo_Car_Comments");
    memo->setGeometry(10, 22, 456, 200);
    Widgets_["Memo_Car_Comments"] = memo;
    Rows_[17] = 9;
}

// Each box as high as its rows, centred in the options panel. A box with more rows than the panel
// holds 24 pixels apart has its rows closed up, so that every control of it stays in reach.
void TabSheet_Configuration::Size_Group_Boxes()
{
    const int room = Panel_CFG_Options->height();
    for (int n = 1; n <= 18; ++n) {
        QGroupBox* box = Group_Boxes[static_cast<size_t>(n)];
        const int rows = Rows_[static_cast<size_t>(n)];
        int pitch = 24;
        if (rows > 0 && 30 + rows * 24 > room) {
            pitch = (room - 30) / rows;
            for (QWidget* w : box->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                const QRect g = w->geometry();
                const int top = 22 + (g.y() - 22) * pitch / 24;
                // A control a row high keeps a pixel to the next row; a picture over rows shrinks with them.
                const int height = g.height() <= 24 ? std::min(g.height(), pitch - 1) : g.height() * pitch / 24;
                w->setGeometry(g.x(), top, g.width(), height);
            }
        }
        box->resize(480, 30 + rows * pitch);
        Center_CFG_Group(box);
    }
}

// Commands and the help line.
void TabSheet_Configuration::Build_Commands()
{
    int x = 242;
    for (const char* b : {"Button_CFG_Receiv", "Button_CFG_Transmitt", "Button_CFG_Save", "Button_CFG_Load", "Button_CFG_Default"}) {
        QWidget* w = Make_Control(b, this);
        w->setGeometry(x, 388, 100, 26);
        x += 106;
    }
    auto click = [this](const char* name, void (*fn)()) {
        connect(static_cast<QPushButton*>(Widgets_[name]), &QPushButton::clicked, this, [this, fn] {
            fn();
            Sync_Controls();
        });
    };
    click("Button_CFG_Receiv", &Button_CFG_ReceivClick);
    click("Button_CFG_Transmitt", &Button_CFG_TransmittClick);
    click("Button_CFG_Save", &Button_CFG_SaveClick);
    click("Button_CFG_Load", &Button_CFG_LoadClick);
    click("Button_CFG_Default", &Button_CFG_DefaultClick);
    // The help line fills its panel but for 4 pixels each side, centred and wrapped at words.
    Panel_CFG_Options_Help = new QWidget(this);
    Panel_CFG_Options_Help->setObjectName("Panel_CFG_Options_Help");
    // Two lines under the command row, beside the option list's last rows.
    Panel_CFG_Options_Help->setGeometry(240, 416, 536, 44);
    // Placed, not laid out: the window's rescaling moves every control by its own rectangle.
    Label_CFG_Help = new QLabel(Panel_CFG_Options_Help);
    Label_CFG_Help->setGeometry(4, 4, 528, 36);
    Label_CFG_Help->setObjectName("Label_CFG_Help");
    Label_CFG_Help->setAlignment(Qt::AlignCenter);
    Label_CFG_Help->setWordWrap(true);
}

void TabSheet_Configuration::Build_Enabling_Widgets()
{
    // The emergency gas-start counter beside its limit.
    Place_Row(1, {{"Label_CFG_GAS_Accident_Current", QRect(10, 0, 280, 21)},
                  {"Edit_CFG_GAS_Accident_Current", QRect(296, 0, 90, 21)},
                  {"Button_CFG_GAS_Accident_Current", QRect(392, 0, 80, 21)}});

    // The service time: hours with what remains, the speed with the mileage it makes, gas
    // blocking, and the three commands.
    // It goes below the car's record (Place_Service_Time_Group), as the car's service.
    auto* st = new QGroupBox(Caption_Of("GroupBox_CFG_Service_Time", "Service time"), Group_Boxes[16]);
    st->setObjectName("GroupBox_CFG_Service_Time");
    st->resize(466, 4 * 24 + 26);
    Widgets_["GroupBox_CFG_Service_Time"] = st;
    auto place = [this, st](int row, std::initializer_list<std::pair<std::string, QRect>> parts) {
        for (const auto& [name, r] : parts)
            if (QWidget* w = Make_Control(name, st))
                w->setGeometry(r.x(), 20 + row * 24 + r.y(), r.width(), r.height());
    };
    place(0, {{"Label_CFG_ST_Set", QRect(8, 0, 120, 21)}, {"Edit_CFG_ST_Set", QRect(130, 0, 60, 21)},
              {"UpDown_CFG_ST_Set", QRect(192, 0, 18, 21)}, {"Label_CFG_ST_Remains", QRect(230, 0, 220, 21)}});
    place(1, {{"Label_CFG_ST_Speed", QRect(8, 0, 120, 21)}, {"Edit_CFG_ST_Speed", QRect(130, 0, 60, 21)},
              {"UpDown_CFG_ST_Speed", QRect(192, 0, 18, 21)}, {"Label_CFG_ST_Mileage", QRect(230, 0, 120, 21)},
              {"Edit_CFG_ST_Mileage", QRect(352, 0, 70, 21)}, {"UpDown_CFG_ST_Mileage", QRect(424, 0, 18, 21)}});
    place(2, {{"CheckBox_CFG_ST_Block_Gas", QRect(8, 0, 440, 21)}});
    place(3, {{"Button_CFG_ST_Clr", QRect(8, 0, 140, 23)}, {"Button_CFG_ST_Set", QRect(156, 0, 140, 23)},
              {"Button_CFG_ST_Refresh", QRect(304, 0, 140, 23)}});

    // The yellow-wire choice goes to the model when the user picks a mode.
    if (QWidget* w = Make_Control("ComboBox_CFG_PG_Yellow_Wire", Group_Boxes[1])) {
        // The modes' texts are long: the choice takes room from its label.
        Place_Row(1, {{"Label_CFG_PG_Yellow_Wire", QRect(10, 0, 150, 21)}});
        w->setGeometry(166, 22 + (Rows_[1] - 1) * 24, 300, 22);
        auto* combo = static_cast<QComboBox*>(w);
        connect(combo, &QComboBox::activated, this, [this, combo](int) {
            Ctl("ComboBox_CFG_PG_Yellow_Wire").Text = combo->currentText().toStdString();
            Apply_Yellow_Wire_Mode();
            Sync_Controls();
        });
    }

    // The polarity pictures: the pulse and the two small signs, below the polarity boxes.
    auto picture = [this](const std::string& name, QWidget* parent, const QRect& r) {
        if (Widgets_.count(name))
            return;
        auto* l = new QLabel(parent);
        l->setObjectName(QString::fromStdString(name));
        l->setGeometry(r);
        Widgets_[name] = l;
    };
    const int polarity_top = 22 + Rows_[5] * 24;
    picture("Image_CFG_Plius", Group_Boxes[5], QRect(10, polarity_top + 4, 15, 15));
    picture("Image_CFG_Minus", Group_Boxes[5], QRect(10, polarity_top + 28, 15, 15));
    picture("Image_CFG_Polarity", Group_Boxes[5], QRect(40, polarity_top, Polarity_Image_Width, 50));
    Rows_[5] += 2;
    // The injector picture covers the timing editors while it shows.
    picture("Image_CFG_Inject_Type", Group_Boxes[7], QRect(200, 46, 270, 140));
    Widgets_["Image_CFG_Inject_Type"]->hide();
}

void TabSheet_Configuration::Place_Service_Time_Group()
{
    Widgets_["GroupBox_CFG_Service_Time"]->move(6, 22 + Rows_[16] * 24);
    Rows_[16] += 5;
}

void Draw_Picture_Lines(QLabel* picture, const Picture_Lines& lines, const QColor& background)
{
    QPixmap pm(picture->size());
    pm.fill(background);
    QPainter p(&pm);
    p.setPen(QPen(platform::Win_Color(lines.Pen), lines.Pen_Width, Qt::SolidLine));
    for (const auto& line : lines.Lines) {
        QPolygon poly;
        for (const auto& [x, y] : line)
            poly << QPoint(x, y);
        p.drawPolyline(poly);
    }
    p.end();
    picture->setPixmap(pm);
}

void TabSheet_Configuration::Draw_Picture(const std::string& image, const Picture_Lines& lines)
{
    if (auto* l = qobject_cast<QLabel*>(Control(image)))
        Draw_Picture_Lines(l, lines, palette().color(QPalette::Button));
}

void TabSheet_Configuration::Show_Picture(const std::string& image, const QImage& picture)
{
    auto* l = qobject_cast<QLabel*>(Control(image));
    if (!l)
        return;
    // The level marker comes at every reply, mostly as it was: the same picture, still shown, is
    // not set again.
    Shown_Picture& shown = Shown_Pictures_[image];
    if (shown.Pixmap_Key != 0 && l->pixmap().cacheKey() == shown.Pixmap_Key && shown.Picture == picture)
        return;
    l->setPixmap(QPixmap::fromImage(picture));
    shown.Picture = picture;
    shown.Pixmap_Key = l->pixmap().cacheKey();
}

void TabSheet_Configuration::Set_Injector_Picture(const QImage& image)
{
    auto* l = qobject_cast<QLabel*>(Control("Image_CFG_Inject_Type"));
    if (!l)
        return;
    l->setPixmap(QPixmap::fromImage(image).scaled(l->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    l->raise();
}

QWidget* TabSheet_Configuration::Control(const std::string& name) const
{
    auto it = Widgets_.find(name);
    return it == Widgets_.end() ? nullptr : it->second;
}

void TabSheet_Configuration::Hand_Level_Places() const
{
    level_places() = {Control(Level_LED_Images[0]), Control(Level_Marker_Image_Name)};
}

void TabSheet_Configuration::Take_Back_Level_Places() const
{
    Level_Places& places = level_places();
    tools::Take_Back(places.Red_LED, Control(Level_LED_Images[0]));
    tools::Take_Back(places.Marker, Control(Level_Marker_Image_Name));
}

void TabSheet_Configuration::Watch_Combo_Model(QObject* model)
{
    auto* items = qobject_cast<QAbstractItemModel*>(model);
    if (!items)
        return;
    for (const QPointer<QObject>& m : Watched_Combo_Models_)
        if (m == model)
            return;
    Watched_Combo_Models_.erase(std::remove(Watched_Combo_Models_.begin(), Watched_Combo_Models_.end(), nullptr),
                                Watched_Combo_Models_.end());
    Watched_Combo_Models_.emplace_back(model);
    auto changed = [this] { ++Combo_Lists_Changed_; };
    connect(items, &QAbstractItemModel::dataChanged, this, changed);
    connect(items, &QAbstractItemModel::rowsInserted, this, changed);
    connect(items, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(items, &QAbstractItemModel::rowsMoved, this, changed);
    connect(items, &QAbstractItemModel::modelReset, this, changed);
    connect(items, &QAbstractItemModel::layoutChanged, this, changed);
}

void TabSheet_Configuration::Take_Synced_Controls()
{
    const Page_State& page = page_state();
    const auto& controls = page.Controls;
    if (Synced_Widgets_ == Widgets_.size() && Synced_States_ == controls.size() && Synced_Stamp_ == page.Controls_Built.Value)
        return;
    // What was kept of a control still there (its class, the mark handed to its sheet, its
    // palette) holds on: only the state pointers are taken again.
    std::map<const QWidget*, Synced_Control> before;
    for (Synced_Control& c : Synced_)
        before.emplace(c.Widget, std::move(c));
    Synced_.clear();
    // Both are maps by name in the same order: each control's state is found by walking them side by side.
    auto state_at = controls.begin();
    for (const auto& [name, w] : Widgets_) {
        while (state_at != controls.end() && state_at->first < name)
            ++state_at;
        if (state_at == controls.end() || state_at->first != name)
            continue;
        Synced_Control c;
        if (auto kept = before.find(w); kept != before.end()) {
            c = std::move(kept->second);
            before.erase(kept);
        } else {
            c.Widget = w;
            c.Kind = qobject_cast<QLineEdit*>(w)        ? Sync_Kind::Line_Edit
                     : qobject_cast<QSpinBox*>(w)       ? Sync_Kind::Spin_Box
                     : qobject_cast<QCheckBox*>(w)      ? Sync_Kind::Check_Box
                     : qobject_cast<QRadioButton*>(w)   ? Sync_Kind::Radio_Button
                     : qobject_cast<QComboBox*>(w)      ? Sync_Kind::Combo_Box
                     : qobject_cast<QPushButton*>(w)    ? Sync_Kind::Push_Button
                     : qobject_cast<QSlider*>(w)        ? Sync_Kind::Slider
                     : qobject_cast<QLabel*>(w)         ? Sync_Kind::Label
                     : qobject_cast<QPlainTextEdit*>(w) ? Sync_Kind::Memo
                                                        : Sync_Kind::Other;
            c.Text_Follows = Dynamic_Property(w, "cfg_text_follows").toBool();
            c.Hint_Follows = Dynamic_Property(w, "cfg_hint_follows").toBool();
        }
        // The state is another object now: it is compared afresh.
        c.State = &state_at->second;
        c.Put_Valid = false;
        Synced_.push_back(std::move(c));
    }
    if (!Sync_Watch_)
        Sync_Watch_ = new Sync_Watch(this);
    Synced_At_.clear();
    for (size_t i = 0; i < Synced_.size(); ++i) {
        Synced_Control& c = Synced_[i];
        Synced_At_.emplace(c.Widget, i);
        if (!c.Watched) {
            c.Widget->installEventFilter(Sync_Watch_);
            c.Watched = true;
            c.Notes_Values = dynamic_cast<const Page_Spin_Box*>(c.Widget) != nullptr;
        }
    }
    Synced_Widgets_ = Widgets_.size();
    Synced_States_ = controls.size();
    Synced_Stamp_ = page.Controls_Built.Value;
}

void TabSheet_Configuration::Touch_Synced(const QObject* control)
{
    if (const auto at = Synced_At_.find(control); at != Synced_At_.end())
        Synced_[at->second].Touched = true;
}

namespace {

// The state as the sync shows it is the one last put.
bool Shown_As_Put(const Control_State& s, const Control_State& put)
{
    return s.Enabled == put.Enabled && s.Visible == put.Visible && s.Checked == put.Checked && s.Color == put.Color &&
           s.Position == put.Position && s.Min == put.Min && s.Max == put.Max && s.Increment == put.Increment &&
           s.Text == put.Text && s.Hint == put.Hint;
}

} // namespace

inline bool TabSheet_Configuration::Drifted(const Synced_Control& c) const
{
    const Control_State& s = *c.State;
    switch (c.Kind) {
    case Sync_Kind::Line_Edit: return static_cast<const QLineEdit*>(c.Widget)->text() != c.Text.Text();
    case Sync_Kind::Spin_Box: {
        // A range set leaves no note, so it is asked every time.
        const auto* sb = static_cast<const QSpinBox*>(c.Widget);
        return sb->minimum() != s.Min || sb->maximum() != s.Max || !c.Notes_Values ||
               static_cast<const Page_Spin_Box*>(sb)->Value_Shown;
    }
    case Sync_Kind::Check_Box:
    case Sync_Kind::Radio_Button: return static_cast<const QAbstractButton*>(c.Widget)->isChecked() != s.Checked;
    // A few, and their lists change by model: asked in full.
    case Sync_Kind::Combo_Box: return true;
    case Sync_Kind::Push_Button: {
        const auto* b = static_cast<const QPushButton*>(c.Widget);
        return (b->isCheckable() && b->isChecked() != s.Checked) || (!s.Text.empty() && b->text() != c.Text.Text());
    }
    case Sync_Kind::Slider: return static_cast<const QSlider*>(c.Widget)->value() != s.Position;
    case Sync_Kind::Label:
        return (!s.Text.empty() || c.Text_Follows) && static_cast<const QLabel*>(c.Widget)->text() != c.Text.Text();
    case Sync_Kind::Memo: return static_cast<const QPlainTextEdit*>(c.Widget)->toPlainText() != c.Text.Text();
    case Sync_Kind::Other: break;
    }
    return false;
}

void TabSheet_Configuration::Sync_Controls()
{
    if (Syncing_)
        return;
    Syncing_ = true;
    const QPalette& own = palette();
    const Sync_Look look{own.color(QPalette::Base), own.color(QPalette::Button), Not_Default_Color(), Without_Default_Color(),
                         shell::translation_state().Language_Charset};
    const bool look_kept = look == Synced_Look_;
    Synced_Look_ = look;
    Take_Synced_Controls();
    // Nothing the sync shows changed since it was put, and no event touched the control: only
    // what Qt does not tell of is asked, and only of a control in sight. The page shows one group
    // of its hundreds of controls at a time, and a live reply syncs them all.
    const auto same = [&](const Synced_Control& c) {
        return look_kept && c.Put_Valid && !c.Touched && Shown_As_Put(*c.State, c.Put);
    };
    Out_Of_Sight_.clear();
    for (Synced_Control& c : Synced_) {
        const bool kept = same(c);
        if (kept && !c.Widget->isVisible()) {
            Out_Of_Sight_.push_back(&c);
            continue;
        }
        if (kept && !Drifted(c))
            continue;
        Put_Synced(c, kept, look);
    }
    // Those this very sync brought into sight (their group shown after them) are asked now; one
    // that comes into sight later is touched by its show and put at the next sync.
    for (Synced_Control* c : Out_Of_Sight_) {
        if (!c->Widget->isVisible())
            continue;
        const bool kept = same(*c);
        if (!kept || Drifted(*c))
            Put_Synced(*c, kept, look);
    }
    Show_CFG_Option_View();
    Sync_Car_Record();
    Syncing_ = false;
}

void TabSheet_Configuration::Put_Synced(Synced_Control& c, bool same, const Sync_Look& look)
{
    QWidget* const w = c.Widget;
    const Control_State& s = *c.State;
    const QColor& window = look.Window;
    const QColor& face = look.Face;
    // Kept before any control is touched: a handler that changes the state on the way leaves
    // it differing from what was put, and the next sync looks again.
    if (!same) {
        c.Put = s;
        c.Put_Valid = true;
        if (w->isEnabled() != s.Enabled)
            w->setEnabled(s.Enabled);
        // A borrowed control's visibility is the pop-up's: asked only when it would change.
        if (w->isHidden() == s.Visible && !Borrowed(w)) {
            if (s.Visible)
                w->show();
            else
                w->hide();
        }
    }
    const QColor bg = same                                     ? c.Mark
                      : s.Color == Mark_Color::Not_Default     ? platform::Win_Color(look.Not_Default)
                      : s.Color == Mark_Color::Without_Default ? platform::Win_Color(look.Without_Default)
                      : s.Color == Mark_Color::Btn_Face       ? face
                                                               : QColor();
    // The mark goes to the control's own sheet when it is not the one handed last; only this
    // page gives these controls a mark. The palette, untouched since it was found right, is
    // not read again.
    auto background = [&c, &bg, same](QPalette::ColorRole role, const QColor& color) {
        if (same)
            return;
        if (!c.Mark_Handed || c.Mark != bg) {
            widgets::Paint_Mark_Background(c.Widget, bg);
            c.Mark_Handed = true;
            c.Mark = bg;
        }
        const QPalette& now = c.Widget->palette();
        if (c.Palette_Key == now.cacheKey() && c.Palette_Group == now.currentColorGroup() && c.Palette_Role == role &&
            c.Palette_Color == color)
            return;
        if (now.color(role) != color) {
            QPalette p = now;
            p.setColor(role, color);
            c.Widget->setPalette(p);
        }
        const QPalette& after = c.Widget->palette();
        c.Palette_Key = after.cacheKey();
        c.Palette_Group = after.currentColorGroup();
        c.Palette_Role = role;
        c.Palette_Color = color;
    };
    auto text = [&c, &s, same]() -> const QString& { return same ? c.Text.Text() : c.Text.Decoded(s.Text); };
    auto hint = [&c, &s, same]() -> const QString& { return same ? c.Hint.Text() : c.Hint.Decoded(s.Hint); };
    switch (c.Kind) {
    case Sync_Kind::Line_Edit: {
        auto* e = static_cast<QLineEdit*>(w);
        const QString& t = text();
        if (e->text() != t)
            e->setText(t);
        background(QPalette::Base, bg.isValid() ? bg : window);
        break;
    }
    case Sync_Kind::Spin_Box: {
        auto* sb = static_cast<QSpinBox*>(w);
        // Nothing tells of a range set, so it is asked every time.
        if (sb->minimum() != s.Min || sb->maximum() != s.Max)
            sb->setRange(s.Min, std::max(s.Min, s.Max));
        auto* own = c.Notes_Values ? static_cast<Page_Spin_Box*>(sb) : nullptr;
        if (!same || !own || own->Value_Shown) {
            if (sb->singleStep() != s.Increment)
                sb->setSingleStep(s.Increment);
            if (sb->value() != s.Position)
                sb->setValue(s.Position);
            if (own)
                own->Value_Shown = false;
        }
        break;
    }
    case Sync_Kind::Check_Box:
    case Sync_Kind::Radio_Button: {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->isChecked() != s.Checked)
            b->setChecked(s.Checked);
        background(QPalette::Window, bg.isValid() ? bg : face);
        break;
    }
    case Sync_Kind::Combo_Box: {
        auto* combo = static_cast<QComboBox*>(w);
        // The text is searched for again only in a list changed since, or for another text.
        QObject* model = combo->model();
        if (!same || c.Combo_Model != model || c.Combo_Lists_Seen != Combo_Lists_Changed_) {
            Watch_Combo_Model(model);
            c.Combo_Index = combo->findText(QString::fromStdString(s.Text));
            c.Combo_Item = c.Combo_Index >= 0 ? combo->itemText(c.Combo_Index) : QString();
            c.Combo_Model = model;
            c.Combo_Lists_Seen = Combo_Lists_Changed_;
        }
        const int i = c.Combo_Index;
        // An editable box's line may have been typed over: the index set again puts its text back.
        if (i >= 0) {
            if (combo->currentIndex() != i ||
                (combo->isEditable() && (!combo->lineEdit() || combo->lineEdit()->text() != c.Combo_Item)))
                combo->setCurrentIndex(i);
        } else if (!s.Text.empty()) {
            combo->addItem(QString::fromStdString(s.Text));
            combo->setCurrentIndex(combo->count() - 1);
        }
        break;
    }
    case Sync_Kind::Push_Button: {
        auto* b = static_cast<QPushButton*>(w);
        // The toggle buttons' down state, and captions and hints the logic sets.
        if (b->isCheckable() && b->isChecked() != s.Checked)
            b->setChecked(s.Checked);
        if (!s.Text.empty()) {
            const QString& t = text();
            if (b->text() != t)
                b->setText(t);
        }
        if (!same && !s.Hint.empty()) {
            const QString& h = hint();
            if (b->toolTip() != h)
                b->setToolTip(h);
        }
        break;
    }
    case Sync_Kind::Slider: {
        auto* sl = static_cast<QSlider*>(w);
        if (sl->value() != s.Position)
            sl->setValue(s.Position);
        break;
    }
    case Sync_Kind::Label: {
        auto* label = static_cast<QLabel*>(w);
        // Labels keep their caption unless the logic gives them a text (the remaining hours);
        // a scale label follows the logic's text, empty included.
        if (!s.Text.empty() || c.Text_Follows) {
            const QString& t = text();
            if (label->text() != t)
                label->setText(t);
        }
        if (!same && c.Hint_Follows) {
            const QString& h = hint();
            if (label->toolTip() != h)
                label->setToolTip(h);
        }
        break;
    }
    case Sync_Kind::Memo: {
        auto* memo = static_cast<QPlainTextEdit*>(w);
        const QString& t = text();
        if (memo->toPlainText() != t)
            memo->setPlainText(t);
        break;
    }
    case Sync_Kind::Other: break;
    }
    // Events the sync itself caused on the control tell nothing new.
    c.Touched = false;
}

// ---- Option list and help line ----

int TabSheet_Configuration::CFG_Option_Current() const { return cfg_options().Current; }

void TabSheet_Configuration::Order_CFG_Options_Basic()
{
    Set_CFG_Option_Order_Basic();
    Layout_CFG_Options();
}

void TabSheet_Configuration::Order_CFG_Options_Extended()
{
    Set_CFG_Option_Order_Extended();
    Layout_CFG_Options();
}

namespace {

Window_Show Show_Of(Qt::WindowStates states)
{
    if (states & Qt::WindowMinimized)
        return Window_Show::Minimized;
    if (states & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return Window_Show::Maximized;
    return Window_Show::Normal;
}

} // namespace

// Also run again, in the order last chosen, after a language change and when skins are switched on.
void TabSheet_Configuration::Layout_CFG_Options()
{
    // 1. The scale of the list against its design size.
    const CFG_Option_Scale scale = CFG_Option_Scale_Of(Panel_CFG_Options_List->width(), Panel_CFG_Options_List->height());
    // 2. Captions in the current language.
    shell::Begin_Translation();
    for (int n = 1; n <= 18; ++n) {
        const CFG_Option_Group_Desc& g = CFG_Option_Group(n);
        const QString caption = shell::Decode_Text(shell::Translate(g.Caption_Key) + g.Caption_Suffix);
        // The list's short names only: each group box keeps the caption of its own key
        // (Caption_Group_Boxes_Text), which a relayout at a rescale must not overwrite.
        Option_Labels[static_cast<size_t>(n)]->setText(caption);
    }
    shell::End_Translation();
    // 3. The rows of the last layout go; they are built again below.
    Free_Skin_Option_Rows();
    // 4 and 5. Everything hidden and every box centred; the rows of the order shown.
    Reset_CFG_Option_List();
    for (int n = 1; n <= 18; ++n)
        Center_CFG_Group(Group_Boxes[static_cast<size_t>(n)]);
    // 6. Each row at its place, with a skinned button, bevel and picture while skins are on.
    const QWidget* main = window();
    const bool scaled = CFG_Option_Rows_Scaled(main ? Show_Of(main->windowState()) : Window_Show::Normal,
                                               static_cast<Window_Show>(shell::state().Saved_Window_State));
    const CFG_Option_List& o = cfg_options();
    for (int k = 1; k <= o.Count; ++k) {
        const int n = o.Order[static_cast<size_t>(k - 1)];
        const CFG_Option_Row_Rects r = CFG_Option_Row_Geometry(k, scaled, scale);
        Option_Labels[static_cast<size_t>(n)]->setGeometry(r.Label);
        Option_Images_On[static_cast<size_t>(n)]->setGeometry(r.Image);
        Option_Images_Off[static_cast<size_t>(n)]->setGeometry(r.Image);
        if (shell::Settings().Skin_On)
            Make_CFG_Option_Button(k, n, r.Label, r.Bevel);
    }
    // 7. The first group of the order.
    if (o.Count > 0)
        Select_CFG_Option(o.Order[0]);
    else
        Show_CFG_Option_View();
}

void TabSheet_Configuration::Make_CFG_Option_Button(int k, int group, const QRect& label, const QRect& bevel)
{
    QLabel* source = Option_Labels[static_cast<size_t>(group)];
    Option_Row_Widgets row;
    auto* b = new QPushButton(source->text(), Panel_CFG_Options_List);
    b->setObjectName(QString("Button_CFG_Option_%1").arg(k));
    // The label's font, scaled with the page: under a skin's sheet a push button takes the
    // class's own small font instead of the list's.
    b->setFont(source->font());
    b->setGeometry(label);
    b->setCursor(source->cursor());
    b->setCheckable(true);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, [this, group] { Select_CFG_Option(group); });
    row.Button = b;
    auto* f = new QFrame(Panel_CFG_Options_List);
    f->setObjectName(QString("Bevel_CFG_Option_%1").arg(k));
    f->setFrameShape(QFrame::Panel);
    f->setFrameShadow(QFrame::Raised);
    f->setGeometry(bevel);
    row.Bevel = f;
    auto* p = new QLabel(Panel_CFG_Options_List);
    p->setObjectName(QString("Image_CFG_Option_%1").arg(k));
    p->setGeometry(bevel);
    p->setAttribute(Qt::WA_TranslucentBackground);
    // The row's picture is read as the row shows (see eventFilter): the page may never be shown.
    p->setProperty("cfg_picture_due", true);
    p->setCursor(source->cursor());
    p->setProperty("cfg_group", group);
    row.Group = group;
    p->installEventFilter(this);
    row.Picture = p;
    for (QWidget* w : {static_cast<QWidget*>(b), static_cast<QWidget*>(f), static_cast<QWidget*>(p)}) {
        w->show();
        w->raise();
    }
    Option_Buttons_.push_back(row);
}

void TabSheet_Configuration::Free_Skin_Option_Rows()
{
    for (const Option_Row_Widgets& row : Option_Buttons_) {
        delete row.Button;
        delete row.Bevel;
        delete row.Picture;
    }
    Option_Buttons_.clear();
}

void TabSheet_Configuration::Free_Skin_Option_Buttons()
{
    Free_Skin_Option_Rows();
    Show_CFG_Option_Off_Pictures();
    Show_CFG_Option_View();
}

void TabSheet_Configuration::Select_CFG_Option(int group)
{
    configuration::Select_CFG_Option(group);
    Show_CFG_Option_View();
}

void TabSheet_Configuration::Step_CFG_Option(char key)
{
    configuration::Step_CFG_Option(key);
    Show_CFG_Option_View();
}

void TabSheet_Configuration::Center_CFG_Group(QWidget* box)
{
    if (!box || !Panel_CFG_Options || Borrowed(box))
        return;
    // A box taller than the panel keeps its caption in sight.
    box->move((Panel_CFG_Options->width() - box->width()) / 2, std::max(0, (Panel_CFG_Options->height() - box->height()) / 2));
}

void TabSheet_Configuration::Show_Label_Help(QLabel* label)
{
    if (label)
        configuration::Show_Label_Help(label->objectName().toStdString(), shell::Encode_Text(label->toolTip()));
    Show_CFG_Option_View();
}

void TabSheet_Configuration::Show_Help_Text(const QString& text)
{
    configuration::Show_Help_Text(shell::Encode_Text(text));
    Show_CFG_Option_View();
}

void TabSheet_Configuration::Clear_CFG_Label_Highlights()
{
    configuration::Clear_CFG_Label_Highlights();
    Show_CFG_Option_View();
}

void TabSheet_Configuration::Color_CFG_Labels()
{
    const QColor selected = platform::Win_Color(shell::Scheme_Color(54));
    for (QLabel* l : Param_Labels_)
        Set_Background(l, QPalette::Window, selected);
}

void TabSheet_Configuration::Show_CFG_Option_View()
{
    const CFG_Option_List& o = cfg_options();
    auto show = [](QWidget* w, bool on) {
        if (w && w->isHidden() == on && !Borrowed(w))
            w->setVisible(on);
    };
    // The map, while it shows on the page, lies over the captions.
    const auto map_at = Widgets_.find(std::string_view("Panel_CFG_Depend"));
    const QWidget* map = map_at != Widgets_.end() ? map_at->second : nullptr;
    const bool map_over_list = map && !map->isHidden() && !Borrowed(map);
    for (int n = 1; n <= 18; ++n) {
        const size_t i = static_cast<size_t>(n);
        show(Option_Labels[i], o.Label_Shown[i] && !map_over_list);
        show(Option_Images_On[i], o.On_Shown[i]);
        show(Option_Images_Off[i], o.Off_Shown[i]);
        show(Group_Boxes[i], o.Box_Shown[i]);
        // The current row's caption reads on its on-picture.
        QLabel* l = Option_Labels[i];
        const QPalette::ColorRole role = o.On_Shown[i] ? QPalette::HighlightedText : QPalette::WindowText;
        if (l->foregroundRole() != role)
            l->setForegroundRole(role);
    }
    for (const Option_Row_Widgets& row : Option_Buttons_) {
        const int group = row.Group;
        if (row.Button->isChecked() != (group == o.Current))
            row.Button->setChecked(group == o.Current);
    }
    Show_Help_Line();
}

void TabSheet_Configuration::Show_Help_Line()
{
    const CFG_Option_List& o = cfg_options();
    const QString& help = Help_Text_.Decoded(o.Help_Text);
    if (Label_CFG_Help->text() != help)
        Label_CFG_Help->setText(help);
    // The labels' names are taken once, and which are highlighted is found again only for other
    // highlighted names: every sync asks each label whether it is.
    if (Param_Label_Names_.size() != Param_Labels_.size()) {
        Param_Label_Names_.clear();
        for (const QLabel* l : Param_Labels_)
            Param_Label_Names_.push_back(l->objectName().toStdString());
        Highlights_Found_ = false;
    }
    const std::string& first = o.Highlighted_Label;
    if (!Highlights_Found_ || Highlights_First_ != first || Highlights_Also_ != o.Also_Highlighted) {
        Highlights_On_.assign(Param_Labels_.size(), 0);
        for (size_t k = 0; k < Param_Labels_.size(); ++k) {
            const std::string& name = Param_Label_Names_[k];
            bool on = !first.empty() && name == first;
            for (size_t i = 0; !on && i < o.Also_Highlighted.size(); ++i)
                on = name == o.Also_Highlighted[i];
            Highlights_On_[k] = uint8_t(on);
        }
        Highlights_First_ = first;
        Highlights_Also_ = o.Also_Highlighted;
        Highlights_Found_ = true;
    }
    // A highlighted label is opaque over its selected-label colour; the others are transparent.
    for (size_t k = 0; k < Param_Labels_.size(); ++k) {
        const bool on = Highlights_On_[k] != 0;
        QLabel* l = Param_Labels_[k];
        if (l->autoFillBackground() != on)
            l->setAutoFillBackground(on);
    }
}

// ---- Help-line handlers ----

namespace {

// Sends a bound control's mouse moves, entering and typed keys to the page's handlers; the events
// go on unchanged.
class Help_Line_Filter : public QObject {
public:
    explicit Help_Line_Filter(TabSheet_Configuration* page) : QObject(page), Page_(page) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        Help_Event kind;
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::Enter: kind = Help_Event::Mouse_Move; break;
        case QEvent::FocusIn: kind = Help_Event::Enter; break;
        case QEvent::KeyPress: kind = Help_Event::Key_Press; break;
        default: return false;
        }
        const QVariant name = watched->property("cfg_help_control");
        if (!name.isValid())
            return false;
        const std::string control = name.toString().toStdString();
        if (const Help_Binding* b = Find_Help_Binding(control, kind))
            Page_->Run_Help_Handler(*b, control);
        return false;
    }

private:
    TabSheet_Configuration* Page_;
};

} // namespace

QWidget* TabSheet_Configuration::Help_Control(const std::string& name)
{
    if (const auto it = Help_Controls_.find(name); it != Help_Controls_.end() && it->second)
        return it->second;
    QWidget* w = Control(name);
    if (!w && window())
        w = window()->findChild<QWidget*>(QString::fromStdString(name));
    if (w)
        Help_Controls_[name] = w;
    return w;
}

void TabSheet_Configuration::Bind_Help_Line()
{
    if (!Help_Filter_)
        Help_Filter_ = new Help_Line_Filter(this);
    for (const Help_Binding& b : CFG_Help_Bindings())
        for (const std::string& name : b.Bound) {
            QWidget* w = Help_Control(name);
            if (!w || w->property("cfg_help_control").isValid())
                continue;
            // Moves arrive without a pressed button only with tracking on; a spin box's text and
            // a memo's page are children of their own that the pointer is over.
            std::vector<QWidget*> parts{w};
            if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
                if (auto* inner = sb->findChild<QLineEdit*>())
                    parts.push_back(inner);
            if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
                parts.push_back(memo->viewport());
            for (QWidget* part : parts) {
                part->setProperty("cfg_help_control", QString::fromStdString(name));
                part->setMouseTracking(true);
                part->installEventFilter(Help_Filter_);
            }
        }
}

void TabSheet_Configuration::Run_Help_Handler(const Help_Binding& b, const std::string& over)
{
    // Where the page shows an item by its check box or radio button alone, that control stands in
    // for the missing label.
    const QWidget* source = Help_Control(b.Text_From);
    if (!source && !over.empty())
        source = Help_Control(over);
    QString text = source ? source->toolTip() : QString();
    const bool yellow_wire = b.Kind == Help_Kind::Yellow_Wire;
    if (yellow_wire)
        text += ". " + shell::Decode_Text(Get_Yellow_Wire_Hint());
    static const std::vector<std::string> none;
    Put_Label_Help(b.Kind == Help_Kind::Text ? none : b.Highlighted, shell::Encode_Text(text), yellow_wire);
    Show_Help_Line();
    if (MiniCFG_)
        MiniCFG_->Show_Help();
}

bool TabSheet_Configuration::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show && watched->property("cfg_picture_due").toBool()) {
        auto* picture = static_cast<QLabel*>(watched);
        picture->setProperty("cfg_picture_due", false);
        picture->setPixmap(QPixmap::fromImage(CFG_Option_Row_Picture(
            shell::state().Config_PNG_Folder, picture->property("cfg_group").toInt(), picture->size())));
    }
    if (event->type() == QEvent::KeyPress) {
        const QVariant editor = watched->property("cfg_editor");
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (editor.isValid() && (key == Qt::Key_Up || key == Qt::Key_Down)) {
            UpDown_Arrow_Key(key == Qt::Key_Up ? VK_Up : VK_Down, editor.toString().toStdString());
            Sync_Controls();
            return true;
        }
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        // The focus goes to the page, but not while the help pop-up holds the box.
        auto* edit = qobject_cast<QLineEdit*>(watched);
        if (edit && edit->isReadOnly() && !state().MiniCFG_Open_Flag)
            setFocus(Qt::MouseFocusReason);
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const QVariant g = watched->property("cfg_group");
        if (g.isValid()) {
            Select_CFG_Option(g.toInt());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- The handlers' controls and bindings ----

void TabSheet_Configuration::Build_Handler_Widgets()
{
    // The buttons that set the thresholds from the reading go into one panel, which the software
    // sensor's reference panel replaces in the same place. The sliders and their edits stay in
    // view: in work mode the edits show the reference's shares.
    QRect thresholds;
    std::vector<QWidget*> threshold_rows;
    for (const char* name : {"Button_CFG_LevelSensor_Clr", "Button_CFG_LevelSensor_Set"})
        if (QWidget* w = Control(name); w && w->parentWidget() == Group_Boxes[8]) {
            thresholds = thresholds.united(w->geometry());
            threshold_rows.push_back(w);
        }
    auto* level_switch = new QWidget(Group_Boxes[8]);
    level_switch->setObjectName("Panel_CFG_Gas_Level_Switch");
    if (thresholds.isEmpty())
        thresholds = QRect(6, 22 + Rows_[8]++ * 24, 466, 24);
    level_switch->setGeometry(thresholds);
    for (QWidget* w : threshold_rows) {
        const QPoint at = w->pos() - thresholds.topLeft();
        w->setParent(level_switch);
        w->move(at);
        w->show();
    }
    Widgets_["Panel_CFG_Gas_Level_Switch"] = level_switch;
    // The software level sensor's reference value, at the threshold panel's top left.
    auto* etalon = new QWidget(Group_Boxes[8]);
    etalon->setObjectName("Panel_CFG_Gas_Level_Soft");
    etalon->setGeometry(thresholds.left(), thresholds.top(), 466, 48);
    Widgets_["Panel_CFG_Gas_Level_Soft"] = etalon;
    // Under the reference, the sensor's calibration mode as the controller reports it.
    auto* mode = new QLabel(etalon);
    mode->setObjectName("Label_CFG_Level_Mode");
    mode->setGeometry(4, 24, 396, 21);
    mode->setProperty("cfg_text_follows", true);
    mode->setProperty("cfg_hint_follows", true);
    Widgets_["Label_CFG_Level_Mode"] = mode;
    // The level LEDs in a row below it, red first and yellow last, and the marker of the reading
    // at the group's right edge; the LED and marker sizes are the pictures' sizes.
    Level_State& level = level_state();
    for (size_t i = 0; i < Level_LED_Images.size(); ++i) {
        auto* led = new QLabel(Group_Boxes[8]);
        led->setObjectName(Level_LED_Images[i]);
        led->setGeometry(10 + static_cast<int>(i) * (level.Level_LED_Size + 6), 22 + Rows_[8] * 24,
                         level.Level_LED_Size, level.Level_LED_Size);
        Widgets_[Level_LED_Images[i]] = led;
    }
    ++Rows_[8];
    auto* marker = new QLabel(Group_Boxes[8]);
    marker->setObjectName(Level_Marker_Image_Name);
    marker->setGeometry(480 - level.Level_Marker_Size.width() - 6, 22,
                        level.Level_Marker_Size.width(), level.Level_Marker_Size.height());
    Widgets_[Level_Marker_Image_Name] = marker;
    // The marker's scale on its left: 0 at the top, the middle and the whole at the bottom, as
    // the marker's y grows with the level. Their texts are the logic's, empty included.
    const int scale_right = marker->x() - 4;
    const int marker_height = level.Level_Marker_Size.height();
    const std::pair<const char*, int> scale[] = {{"Label_CFG_Level_0", 22},
                                                 {"Label_CFG_Level_5", 22 + marker_height / 2 - 8},
                                                 {"Label_CFG_Level_10", 22 + marker_height - 16}};
    for (const auto& [name, top] : scale) {
        auto* l = new QLabel(Group_Boxes[8]);
        l->setObjectName(name);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setGeometry(scale_right - 40, top, 40, 16);
        l->setProperty("cfg_text_follows", true);
        Widgets_[name] = l;
    }
    // The current reading beside the LEDs, its edit under the threshold edits.
    const int led_row = 22 + (Rows_[8] - 1) * 24;
    auto* current = new QLabel(Caption_Of("Label_CFG_Level_Sensor_Current", "Current value"), Group_Boxes[8]);
    current->setObjectName("Label_CFG_Level_Sensor_Current");
    current->setGeometry(180, led_row - 2, 110, 21);
    Widgets_["Label_CFG_Level_Sensor_Current"] = current;
    if (QWidget* w = Make_Control("Edit_CFG_Level0", Group_Boxes[8]))
        w->setGeometry(296, led_row - 2, 90, 21);
    // The software sensor's count in the same place, shown instead of the reading.
    if (QWidget* w = Make_Control("Label_CFG_Level_Current", Group_Boxes[8]))
        w->setGeometry(180, led_row - 2, 110, 21);
    if (QWidget* w = Make_Control("Edit_CFG_Level_Current", Group_Boxes[8]))
        w->setGeometry(296, led_row - 2, 90, 21);
    // The live pressures under the pressure sensor's choice, the live speed under the switching speeds.
    for (const char* n : {"PressureVap", "PressureCol"})
        Place_Row(9, {{std::string("Label_CFG_") + n, QRect(10, 0, 280, 21)}, {std::string("Edit_CFG_") + n, QRect(296, 0, 90, 21)}});
    Place_Row(3, {{"Label_CFG_GP_RPM_Current", QRect(10, 0, 280, 21)}, {"Edit_CFG_GP_RPM_Current", QRect(296, 0, 90, 21)}});
    const std::pair<const char*, QRect> etalon_row[] = {{"Label_CFG_Level_Etalon", QRect(4, 0, 280, 21)},
                                                        {"Edit_CFG_Level_Etalon", QRect(290, 0, 90, 21)},
                                                        {"UpDown_CFG_Level_Etalon", QRect(382, 0, 18, 21)}};
    for (const auto& [name, r] : etalon_row)
        if (QWidget* w = Make_Control(name, etalon))
            w->setGeometry(r);
    // The RPM-dependence map takes group 14's place, on the page itself (it covers the boxes).
    auto* depend = new QWidget(this);
    depend->setObjectName("Panel_CFG_Depend");
    depend->setGeometry(6, 18, 466, 200);
    depend->hide();
    Widgets_["Panel_CFG_Depend"] = depend;
    new Depend_Panel(this);
    // The influence buttons below the boxes.
    int x = 242 + 530 - 2 * 106;
    for (const char* b : {"Button_CFG_Infl_Clear", "Button_CFG_Infl_Default"}) {
        if (QWidget* w = Make_Control(b, this))
            w->setGeometry(x, 362, 100, 22);
        x += 106;
    }
    if (auto* map = qobject_cast<QComboBox*>(Control("ComboBox_CFG_Map_Type")))
        for (const auto& box : state().MAP_Sensor_Boxes)
            map->addItem(QString::fromStdString(box.Name));
    if (auto* rpm = qobject_cast<QPushButton*>(Control("Button_CFG_RPM_set")))
        rpm->setCheckable(true);
    if (auto* detect = qobject_cast<QPushButton*>(Control("Button_Inject_Detect")))
        detect->setCheckable(true);
}

namespace {

// Presses on the polarity pictures, and the injector list closing however it closes.
class Handler_Event_Filter : public QObject {
public:
    Handler_Event_Filter(TabSheet_Configuration* page) : QObject(page), page_(page) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            const QString name = watched->objectName();
            if (name == "Image_CFG_Polarity")
                Image_CFG_PolarityMouseDown();
            else if (name == "Image_CFG_Plius")
                Image_CFG_PliusMouseDown();
            else if (name == "Image_CFG_Minus")
                Image_CFG_MinusMouseDown();
            else
                return false;
            page_->Sync_Controls();
            return true;
        }
        if (event->type() == QEvent::Hide && watched->property("cfg_injector_list").isValid()) {
            Show_Injector_Image(false);
            page_->Sync_Controls();
        }
        return false;
    }

private:
    TabSheet_Configuration* page_;
};

using Click_Fn = void (*)();

} // namespace

void TabSheet_Configuration::Bind_Handlers()
{
    auto* filter = new Handler_Event_Filter(this);
    auto after = [this] { Sync_Controls(); };
    for (const auto& [name, w] : Widgets_) {
        const std::string n = name;
        if (auto* cb = qobject_cast<QCheckBox*>(w)) {
            connect(cb, &QCheckBox::clicked, this, [this, n, cb] {
                Ctl(n).Checked = cb->isChecked();
                Run_Click_Handler(n);
                Sync_Controls();
            });
        } else if (auto* rb = qobject_cast<QRadioButton*>(w)) {
            // A click selects the button; clicking the selected one changes nothing.
            connect(rb, &QRadioButton::clicked, this, [this, n] {
                Click_Control(n);
                Sync_Controls();
            });
        }
    }
    const std::pair<const char*, Click_Fn> buttons[] = {
        {"Button_CFG_RPM_Scaler", Button_CFG_RPM_ScalerClick},
        {"Button_CFG_Lambda", Button_CFG_LambdaClick},
        {"Button_CFG_GAS_Accident_Current", Button_CFG_GAS_Accident_CurrentClick},
        {"Button_CFG_Infl_Clear", Button_CFG_Infl_ClearClick},
        {"Button_CFG_Infl_Default", Button_CFG_Infl_DefaultClick},
        {"Button_CFG_Infl_CollPress_Set", Button_CFG_Infl_CollPress_SetClick},
        {"Button_CFG_LevelSensor_Set", Button_CFG_LevelSensor_SetClick},
        {"Button_CFG_LevelSensor_Clr", Button_CFG_LevelSensor_ClrClick},
        {"Button_CFG_ST_Set", Button_CFG_ST_SetClick},
        {"Button_CFG_ST_Clr", Button_CFG_ST_ClrClick},
        {"Button_CFG_ST_Refresh", Button_CFG_ST_RefreshClick},
    };
    for (const auto& [name, fn] : buttons)
        if (auto* b = qobject_cast<QPushButton*>(Control(name)))
            connect(b, &QPushButton::clicked, this, [fn, after] {
                fn();
                after();
            });
    if (auto* b = qobject_cast<QPushButton*>(Control("Button_CFG_RPM_set")))
        connect(b, &QPushButton::clicked, this, [b, after] {
            Ctl("Button_CFG_RPM_set").Checked = b->isChecked();
            Button_CFG_RPM_setClick();
            after();
        });
    if (auto* b = qobject_cast<QPushButton*>(Control("Button_Inject_Detect")))
        connect(b, &QPushButton::clicked, this, [b, after] {
            Ctl("Button_Inject_Detect").Checked = b->isChecked();
            Button_Inject_DetectClick();
            after();
        });
    // The up-downs without a parameter of their own.
    const std::pair<const char*, Click_Fn> updowns[] = {
        {"UpDown_CFG_ST_Set", UpDown_CFG_ST_SetClick},
        {"UpDown_CFG_ST_Mileage", UpDown_CFG_ST_MileageClick},
        {"UpDown_CFG_ST_Speed", UpDown_CFG_ST_MileageClick},
        {"UpDown_CFG_Level_Etalon", UpDown_CFG_Level_EtalonClick},
    };
    for (const auto& [name, fn] : updowns)
        if (auto* sb = qobject_cast<QSpinBox*>(Control(name))) {
            const std::string n = name;
            connect(sb, &QSpinBox::valueChanged, this, [this, n, fn](int v) {
                if (Syncing_)
                    return;
                Set_Position(n, v);
                fn();
                Sync_Controls();
            });
        }
    // The type combos take only names of their lists: a typed text is checked when it is complete.
    const std::pair<const char*, Click_Fn> combos[] = {
        {"ComboBox_CFG_RPM_Source", ComboBox_CFG_RPM_SourceChange},
        {"ComboBox_CFG_Liambda_Type", ComboBox_CFG_Liambda_TypeChange},
        {"ComboBox_CFG_Inject_Type", ComboBox_CFG_Inject_TypeChange},
        {"ComboBox_CFG_Level_Type", ComboBox_CFG_Level_TypeChange},
        {"ComboBox_CFG_Map_Type", ComboBox_CFG_Map_TypeChange},
    };
    for (const auto& [name, fn] : combos)
        if (auto* combo = qobject_cast<QComboBox*>(Control(name))) {
            const std::string n = name;
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
            auto apply = [this, combo, n, fn] {
                if (Syncing_)
                    return;
                Ctl(n).Text = combo->currentText().toStdString();
                fn();
                Sync_Controls();
                // A refused text gives way to the stored name.
                combo->setEditText(QString::fromStdString(Ctl(n).Text));
            };
            connect(combo, &QComboBox::activated, this, apply);
            connect(combo->lineEdit(), &QLineEdit::editingFinished, this, apply);
        }
    // The injector under the pointer while the list is open shows its picture; the timing
    // editors come back when the list closes, however it closes.
    if (auto* inject = qobject_cast<QComboBox*>(Control("ComboBox_CFG_Inject_Type"))) {
        inject->view()->setMouseTracking(true);
        connect(inject, &QComboBox::highlighted, this, [this](int index) {
            Show_Injector_Picture(index);
            Sync_Controls();
        });
        QWidget* popup = inject->view()->window();
        popup->setProperty("cfg_injector_list", true);
        popup->installEventFilter(filter);
    }
    for (const char* image : {"Image_CFG_Polarity", "Image_CFG_Plius", "Image_CFG_Minus"})
        if (QWidget* w = Control(image))
            w->installEventFilter(filter);
}

void Lambda_Mode_Caption(TabSheet_Configuration* page, uint16_t mode_bits)
{
    QPushButton* button = page ? page->findChild<QPushButton*>("Button_CFG_Lambda") : nullptr;
    if (!button)
        return;
    const std::string text =
        shell::Translate_Once("Button_CFG_Lambda_Corrector") + " : " + shell::Translate_Once(calibration::Lambda_Mode_Key(mode_bits));
    const int width = shell::state().Lambda_Button_Width > 0 ? shell::state().Lambda_Button_Width : button->width();
    button->setText(shell::Decode_Text(shell::Wrap_Text_To_Width(width, text, button->font())));
}

} // namespace configuration
