/*
 * Puts the application's Qt style sheet in force or takes it off, and keeps the group-box captions
 * right in both cases. A switch has two halves: Skin_Switch_Prepare saves the main window's state,
 * minimizes it and applies the sheet, then Skin_Switch_Finish restores the windows and reads the
 * sheet's text colour. The sheet goes from Skin_Style_Sheet through Apply_Skin_Manager to
 * Apply_Sheet, which leaves hidden widgets for Polish_When_Shown. Captions come from one table
 * whose one-based positions also index the overlay labels. Skin state and labels live in the
 * windows layer, the chosen skin in Settings.
 */
#include "windows/shell/Skins.h"
#include "tools/calibration/CLB_Draw.h"

#include "core/Color_Slots.h"
#include "core/Not_Built.h"
#include "core/Settings_Class.h"
#include "core/Shell_Events.h"
#include "core/Shell_Services.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "core/UI_Events.h"
#include "link/Link_State.h"
#include "platform/File_System.h"
#include "windows/shell/Font_Apply.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Window_Placement.h"
#include "windows/shell/TForm_NY.h"
#include "windows/shell/Shell_Window_Events.h"
#include "windows/Windows_Layer_State.h"

#include <algorithm>
#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>

namespace shell {

namespace {

// Object name that Find_Window looks for among the top-level windows; the caption table uses it
// too, so it must match the name set on the window.
constexpr const char* Main_Window_Name = "Form_OstrelGAS";

// The status panels whose inner bevel follows the skin.
constexpr const char* Status_Panels[] = {"Panel_ProtokolStatus",        "Label_PortStatus", "Label_ConnectStatus",
                                         "Panel_ConnectStatus_PerCent", "Panel_ErrorStatus", "Panel_WorkMode"};
// Pictures that let the skin show through while it is on.
constexpr const char* Skin_Images[] = {"Image_CLB", "Image_OSC"};

// One-based position in Caption_Boxes, where the third row is the car box of Form_OG_Input.
// Inserting or moving a row before it means changing this number as well.
constexpr int Wizard_Car_Box = 3;

// A resource that does not open gives an empty string, which Apply_Sheet then treats as no style
// sheet.
QString Read_Resource(const char* path)
{
    QFile f(QString::fromLatin1(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// Strips blanks and tabs at both ends, not line ends: "  Mint" gives "Mint", and a string of
// blanks alone gives an empty one.
std::string Trimmed(const std::string& s)
{
    const size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

// Under a style sheet every polished control keeps its rules and palettes (some 10 KB each). The
// hidden windows and the hidden controls of a shown window (the other pages, closed panels) are
// polished for a new sheet when they show, not with the rest when the sheet comes: most are on
// pages and in windows the fitter never opens.
class Polish_When_Shown : public QObject {
public:
    // The application is the parent and owns the filter, so nobody deletes it by hand.
    explicit Polish_When_Shown(QObject* app) : QObject(app) {}

    // Marks the hidden windows and controls unpolished: changing the style passes them by.
    void Defer_Hidden()
    {
        bool any = false;
        const auto defer = [&any](QWidget* w) {
            // Widgets that were not polished yet need no mark: Qt polishes them itself when they
            // first show.
            if (!w->isVisible() && w->testAttribute(Qt::WA_WState_Polished)) {
                w->setAttribute(Qt::WA_WState_Polished, false);
                any = true;
            }
        };
        for (QWidget* window : QApplication::topLevelWidgets()) {
            defer(window);
            for (QWidget* w : window->findChildren<QWidget*>())
                defer(w);
        }
        // The application-wide filter sees every event, so it goes in with the first widget put
        // off and is installed once. It then stays, since later sheets put off more.
        if (any && !installed_) {
            qApp->installEventFilter(this);
            installed_ = true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Installed on the application, the filter also gets the events of objects that are not
        // widgets; the cast below needs this test first.
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::StyleChange:
            // A control not polished for the style measures itself for it when it shows: it
            // would keep rules and palettes for every control of every page now.
            if (!w->testAttribute(Qt::WA_WState_Polished)) {
                // The swallowed event is remembered on the widget itself, so it needs no separate
                // list and goes away with the widget. Returning true keeps the event from the
                // widget.
                w->setProperty(Style_Change_Owed, true);
                return true;
            }
            break;
        case QEvent::Show:
            // A control that shows was polished before (Qt does not polish it again): one that
            // went by unpolished is polished now, from the highest of its parents that went by
            // too, each before its children as Qt polishes; then the controls take the style as
            // the change of style gives it.
            if (!w->testAttribute(Qt::WA_WState_Polished)) {
                // Children get their Show before their parent does, so the walk climbs to the
                // topmost unpolished parent but not beyond the window. With window polished, page
                // and button unpolished, a Show of the button starts at the page.
                while (!w->isWindow() && w->parentWidget() && !w->parentWidget()->testAttribute(Qt::WA_WState_Polished))
                    w = w->parentWidget();
                // The whole tree is polished before any style change goes out. A StyleChange sent
                // to a widget still unpolished would come back through this filter and be put off
                // again.
                Polish_Tree(w);
                Style_Change_Tree(w);
            } else {
                // Covers a widget that was polished by other means while it still owed a style
                // change; without a debt this does nothing.
                Style_Change(w);
            }
            break;
        default:
            break;
        }
        // Show and all other events go on to the widget as usual.
        return false;
    }

private:
    static constexpr const char* Style_Change_Owed = "style_change_owed";

    // Goes down from parent to child, also through widgets already polished, as an unpolished one
    // may lie beneath. Child windows are left out: they get a Show of their own.
    static void Polish_Tree(QWidget* w)
    {
        if (!w->testAttribute(Qt::WA_WState_Polished)) {
            // The event is sent directly because ensurePolished does nothing for a widget it has
            // already polished once. Handling it also sets the polished attribute again.
            QEvent polish(QEvent::Polish);
            QCoreApplication::sendEvent(w, &polish);
        }
        for (QObject* child : w->children())
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
                Polish_Tree(static_cast<QWidget*>(child));
    }

    static void Style_Change(QWidget* w)
    {
        if (!w->property(Style_Change_Owed).toBool())
            return;
        // An invalid QVariant removes the property. It goes before the event is sent, so a Show
        // raised while handling the event does not deliver the change twice.
        w->setProperty(Style_Change_Owed, QVariant());
        QEvent change(QEvent::StyleChange);
        QCoreApplication::sendEvent(w, &change);
        w->update();
    }

    // Pays the debts from parent to child, over the same widgets Polish_Tree visits.
    static void Style_Change_Tree(QWidget* w)
    {
        Style_Change(w);
        for (QObject* child : w->children())
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow())
                Style_Change_Tree(static_cast<QWidget*>(child));
    }

    bool installed_ = false;
};

// The style sheet in force; the same text twice is not applied again (that repolishes every widget).
void Apply_Sheet(const QString& sheet)
{
    // Without a QApplication there is nothing to style and the call has no effect.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app && app->styleSheet() != sheet) {
        // The application owns the filter, so the QPointer turns null when the application goes
        // and a later one gets a fresh filter.
        static QPointer<Polish_When_Shown> deferred;
        if (!deferred)
            deferred = new Polish_When_Shown(app);
        // Must come before setStyleSheet, which repolishes widgets during the call and skips those
        // no longer marked polished.
        deferred->Defer_Hidden();
        app->setStyleSheet(sheet);
    }
}

// Brings the sheet in line with the manager's state. When the skin is not active an empty sheet
// takes the styling off and the source is cleared.
void Apply_Skin_Manager()
{
    Skin_Manager_State& m = Skin_Manager();
    if (!m.Active) {
        m.Sheet_Source.clear();
        Apply_Sheet(QString());
        return;
    }
    Skin_Sheet sheet = Skin_Style_Sheet(m.Skin_Name);
    // Holds where the text really came from, which differs from Skin_Name when the named skin
    // could not be used and Air stepped in.
    m.Sheet_Source = sheet.Source;
    Apply_Sheet(sheet.Text);
}

// Packs the state as 0 normal, 1 minimized, 2 maximized. Minimized is tested first, so a window
// both minimized and maximized gives 1; full screen counts as 2 and therefore comes back as
// maximized.
uint8_t Window_State_Of(const QWidget* w)
{
    const Qt::WindowStates s = w->windowState();
    if (s & Qt::WindowMinimized)
        return 1;
    if (s & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

// The reverse of Window_State_Of; values other than 1 and 2 give a normal window. It replaces all
// state flags, so minimizing this way loses a maximized state unless it was saved first.
void Set_Window_State(QWidget* w, uint8_t state)
{
    w->setWindowState(state == 1 ? Qt::WindowMinimized : state == 2 ? Qt::WindowMaximized : Qt::WindowNoState);
}

// Every open floating value window.
template <typename F>
void For_Floating_Windows(F&& f)
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (widgets::Is_Floating(w) && w->isVisible())
            f(w);
}

// Names without a QFrame under the main window are passed over; labels take part because QLabel is
// a QFrame.
void Set_Bevels(QWidget* main, QFrame::Shadow shadow)
{
    for (const char* name : Status_Panels)
        if (auto* f = main->findChild<QFrame*>(QString::fromLatin1(name)))
            f->setFrameShadow(shadow);
}

// A background that is not filled by the widget lets what its parent paints show through.
void Set_Images_Transparent(QWidget* main, bool transparent)
{
    for (const char* name : Skin_Images)
        if (QWidget* w = main->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setAutoFillBackground(!transparent);
}

void Set_Enabled(QWidget* main, const char* name, bool on)
{
    if (QWidget* w = main->findChild<QWidget*>(QString::fromLatin1(name)))
        w->setEnabled(on);
}

// Each row holds a window, a box in it and the text key. The row order is a contract: position p
// is row p - 1 here and slot p of the overlay labels, Wizard_Car_Box counts on the third row and
// About_Program_Position on the last.
constexpr std::array<Caption_Box, Caption_Box_Count> Caption_Boxes = {{
    {"Form_Loader", "GroupBox_Loader", "GroupBox_Loader"},
    {"Form_Loader", "GroupBox_Loader_Filter", "GroupBox_Loader_Filter"},
    {"Form_OG_Input", "GroupBox_IN_Car", "GroupBox_IN_Car"},
    {"Form_OG_Input", "GroupBox_IN_Car_Date", "GroupBox_IN_Car_Date"},
    {"Form_OG_Input", "GroupBox_IN_Information", "GroupBox_IN_Information"},
    {"Form_OG_Input", "GroupBox_IN_User", "GroupBox_IN_User"},
    {"Form_OG_Input", "GroupBox_IN_Comments", "GroupBox_IN_Comments"},
    {"Form_OG_Input", "GroupBox_IN_Config", "GroupBox_IN_Config"},
    {"Form_OG_Input", "GroupBox_IN_GasType", "GroupBox_IN_GasType"},
    {"Form_OG_Input", "GroupBox_IN_RPM", "GroupBox_IN_RPM"},
    // Twice: the box carries two labels with the same text.
    {"Form_OG_Input", "RadioGroup_IN_RPM_Source", "RadioGroup_IN_RPM_Source"},
    {"Form_OG_Input", "RadioGroup_IN_RPM_Source", "RadioGroup_IN_RPM_Source"},
    {"Form_OG_Input", "RadioGroup_IN_Inject_Gas", "RadioGroup_IN_Inject_Gas"},
    {"Form_OG_Input", "GroupBox_IN_Inject_Petrol", "GroupBox_IN_Inject_Petrol"},
    {"Form_OG_Input", "GroupBox_IN_Switch_Gas", "GroupBox_IN_Switch_Gas"},
    {"Form_OG_Input", "GroupBox_IN_Switch_Petrol", "GroupBox_IN_Switch_Petrol"},
    {"Form_OG_Input", "RadioGroup_IN_Lambda", "RadioGroup_IN_Lambda"},
    {"Form_OG_Input", "RadioGroup_IN_Level", "RadioGroup_IN_Level"},
    {"Form_OG_Input", "RadioGroup_IN_MAP", "RadioGroup_IN_MAP"},
    {"Form_OG_Input", "GroupBox_IN_ACB", "GroupBox_IN_ACB"},
    {Main_Window_Name, "GroupBox_CFG_SwitchPG", "GroupBox_CFG_SwitchPG"},
    {Main_Window_Name, "GroupBox_CFG_SwitchGP", "GroupBox_CFG_SwitchGP"},
    {Main_Window_Name, "GroupBox_CFG_SwitchGP_RPM", "GroupBox_CFG_SwitchGP_RPM"},
    {Main_Window_Name, "GroupBox_CFG_RPM_Source", "GroupBox_CFG_RPM_Source"},
    {Main_Window_Name, "GroupBox_CFG_Petrol_Inject_Type", "GroupBox_CFG_Petrol_Inject_Type"},
    {Main_Window_Name, "GroupBox_CFG_Save_Map", "GroupBox_CFG_Save_Map"},
    {Main_Window_Name, "GroupBox_CFG_Injection", "GroupBox_CFG_Injection"},
    {Main_Window_Name, "GroupBox_CFG_Gas_Level_Set", "GroupBox_CFG_Gas_Level_Set"},
    {Main_Window_Name, "GroupBox_CFG_PressureSensor", "GroupBox_CFG_PressureSensor"},
    {Main_Window_Name, "GroupBox_CFG_Liambda_Sensor", "GroupBox_CFG_Liambda_Sensor"},
    {Main_Window_Name, "GroupBox_CFG_GasType", "GroupBox_CFG_GasType"},
    {Main_Window_Name, "RadioGroup_CFG_Check_Sensors", "RadioGroup_CFG_Check_Sensors"},
    {Main_Window_Name, "GroupBox_CFG_Influence", "GroupBox_CFG_Influence"},
    {Main_Window_Name, "GroupBox_CFG_CollPress", "GroupBox_CFG_CollPress"},
    {Main_Window_Name, "GroupBox_CFG_Infl_Supp2", "Label_CFG_Influence"},
    {Main_Window_Name, "GroupBox_IN_Car", "GroupBox_IN_Car"},
    {Main_Window_Name, "GroupBox_IN_Comments", "GroupBox_IN_Comments"},
    {Main_Window_Name, "GroupBox_IN_User", "GroupBox_IN_User"},
    {Main_Window_Name, "GroupBox_IN_Car_Date", "GroupBox_IN_Car_Date"},
    {Main_Window_Name, "GroupBox_CFG_Service_Time", "GroupBox_CFG_Service_Time"},
    {Main_Window_Name, "GroupBox_CFG_DiffPress", "GroupBox_CFG_DiffPress"},
    {Main_Window_Name, "GroupBox_CFG_TempGas", "GroupBox_CFG_TempGas"},
    // Its key follows the controller's power input (Group_Box_Caption).
    {Main_Window_Name, "GroupBox_CFG_Lambda", "GroupBox_CFG_Lambda"},
    {Main_Window_Name, "GroupBox_OSC_Pressure", "GroupBox_OSC_Pressure"},
    {Main_Window_Name, "GroupBox_OSC_Voltage", "GroupBox_OSC_Voltage"},
    {Main_Window_Name, "GroupBox_OSC_Injection", "GroupBox_OSC_Injection"},
    {Main_Window_Name, "GroupBox_OSC_Temperature", "GroupBox_OSC_Temperature"},
    {Main_Window_Name, "GroupBox_OSC_RPM", "GroupBox_OSC_RPM"},
    {Main_Window_Name, "GroupBox_ACB_SCR_Inject", "GroupBox_ACB_SCR_Inject"},
    {Main_Window_Name, "GroupBox_ACB_SCR_Add", "GroupBox_ACB_SCR_Add"},
    {Main_Window_Name, "GroupBox_ACB_SCR_Clear", "GroupBox_ACB_SCR_Clear"},
    {Main_Window_Name, "GroupBox_Lambda_function", "GroupBox_Lambda_function"},
    {Main_Window_Name, "GroupBox_ACB_Settings", "GroupBox_ACB_Settings"},
    {Main_Window_Name, "GroupBox_Config_Files", "GroupBox_Config_Files"},
    {Main_Window_Name, "GroupBox_Averaging", "Label_GEN_Averaging"},
    {Main_Window_Name, "GroupBox_Language", "GroupBox_Language"},
    {Main_Window_Name, "GroupBox_Priority", "GroupBox_Priority"},
    {Main_Window_Name, "GroupBox_Setup_Ports", "GroupBox_Setup_Ports"},
    {Main_Window_Name, "GroupBox_Reply_Delay", "GroupBox_Reply_Delay"},
    {Main_Window_Name, "GroupBox_Skins", "GroupBox_Skins"},
    {Main_Window_Name, "GroupBox_Colors", "GroupBox_Colors"},
    {Main_Window_Name, "GroupBox_About_HotKey", "GroupBox_About_HotKey"},
    {Main_Window_Name, "GroupBox_About_Select_CLB_Point", "GroupBox_About_Select_CLB_Point"},
    {Main_Window_Name, "GroupBox_About_Work", "GroupBox_About_Work"},
    {Main_Window_Name, "GroupBox_About_Technic", "GroupBox_About_Technic"},
    // Captioned with the dealer's name.
    {Main_Window_Name, "GroupBox_About_OstrelAddress", "GroupBox_About_OstrelAddress"},
    // Its text, two blanks and the controller's model.
    {Main_Window_Name, "GroupBox_About_Program", "GroupBox_About_Program"},
}};

// The program box has to stay the last row, since its position is taken from the row count.
constexpr int About_Program_Position = Caption_Box_Count;

// The model is joined on before decoding, so both parts pass through Decode_Text together.
// Translate needs the language lists, which Caption_About_Program loads around this call.
QString About_Program_Text()
{
    return Decode_Text(Translate("GroupBox_About_Program") + "  " + comm::view().Model_Caption);
}

// A null box, or a widget that is not a QGroupBox, is ignored, so callers may pass the result of a
// lookup unchecked.
void Set_Box_Caption(QWidget* box, const QString& text)
{
    if (auto* g = qobject_cast<QGroupBox*>(box))
        g->setTitle(text);
}

void Set_Label_Text(QLabel* label, const QString& text)
{
    label->setText(text);
    // Sizes the label to its text first; the cap below can then only lower the height and leaves
    // the width whole.
    label->adjustSize();
    // No lower than the frame's top band: the box's first row of controls starts below it. The
    // band grows with the main window's scale, and a label made after a rescale keeps its text whole.
    const QVariant scale = label->window()->property(widgets::Panel_Scale_Property);
    // The scale is in ten-thousandths: 15000 gives 16 * 15000 / 10000 = 24 pixels. A missing, zero
    // or negative scale counts as 10000 and gives 16. Multiplying before dividing keeps the
    // fraction, so 12500 gives 20.
    const int band = 16 * (scale.isValid() && scale.toInt() > 0 ? scale.toInt() : 10000) / 10000;
    label->resize(label->width(), std::min(label->height(), band));
}

} // namespace

// ---- Skin manager ----

Skin_Manager_State& Skin_Manager() { return windows::windows_layer().Skin; }

// A shallow check of form, not of property names or values: selector, one flat block of
// declarations, and so on. Skin_Style_Sheet uses it to turn down a skin file and fall back to Air.
bool Style_Sheet_Parses(const QString& text)
{
    // Comments out first; an unclosed comment is a fault.
    QString s;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return false;
            // Stops on the closing slash, which the loop's own step then passes. The blank put in
            // its place keeps the words on both sides of the comment apart.
            i = end + 1;
            s += ' ';
            continue;
        }
        s += text[i];
    }
    // An empty text, or one made of comments alone, does not count as a skin.
    if (s.trimmed().isEmpty())
        return false;
    qsizetype i = 0;
    while (i < s.size()) {
        const qsizetype open = s.indexOf('{', i);
        if (open < 0)
            return s.mid(i).trimmed().isEmpty() && !s.mid(i).contains('}');
        const QString selector = s.mid(i, open - i).trimmed();
        // The selector runs from the end of the last rule to the next brace. A semicolon in it
        // means a statement outside a block, such as "@import x;", and is refused.
        if (selector.isEmpty() || selector.contains('}') || selector.contains(';'))
            return false;
        const qsizetype close = s.indexOf('}', open + 1);
        if (close < 0)
            return false;
        const QString block = s.mid(open + 1, close - open - 1);
        // An opening brace inside the block means nesting or a closing brace left out of the rule
        // before.
        if (block.contains('{'))
            return false;
        for (const QString& decl : block.split(';')) {
            if (decl.trimmed().isEmpty())
                continue;
            // Splits at the first colon, so a value may hold more: "image: url(:/a.png)" passes,
            // while "color red", ": red" and "color:" fail. The empty piece after a last semicolon
            // is skipped above.
            const qsizetype colon = decl.indexOf(':');
            if (colon <= 0 || decl.left(colon).trimmed().isEmpty() || decl.mid(colon + 1).trimmed().isEmpty())
                return false;
        }
        i = close + 1;
    }
    return true;
}

// Mint and Air come from the program's resources and are matched with exact case; any other name
// is looked up as a .qss file in the skin folder, in any case. An empty name, no folder, a file
// that does not open or one that does not parse all end at Air.
Skin_Sheet Skin_Style_Sheet(const std::string& name)
{
    const std::string wanted = Trimmed(name);
    if (wanted == Skin_Mint)
        return {Skin_Mint, Read_Resource(":/skins/Mint.qss")};
    if (wanted != Skin_Air && !wanted.empty() && !state().Skin_Folder.empty()) {
        const std::string path = platform::Find_File_No_Case(state().Skin_Folder, wanted + ".qss");
        QFile f(QString::fromStdString(path));
        if (platform::File_Exists(path) && f.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(f.readAll());
            if (Style_Sheet_Parses(text))
                return {path, text};
        }
    }
    return {Skin_Air, Read_Resource(":/skins/Air.qss")};
}

// The name is kept even while no skin is active; Set_Skin_Active then picks it up.
void Set_Skin_Name(const std::string& name)
{
    Skin_Manager_State& m = Skin_Manager();
    m.Skin_Name = name;
    if (m.Active)
        Apply_Skin_Manager();
}

// Applies the manager's state even when the flag does not change; Apply_Sheet drops the work if
// the text is the same.
void Set_Skin_Active(bool on)
{
    Skin_Manager().Active = on;
    Apply_Skin_Manager();
}

// Reads from the sheet in force, so it has to follow the change of sheet.
void Take_Skin_Text_Color() { color_state().Skin_Text_Color = Read_Skin_Text_Color(); }

uint32_t Read_Skin_Text_Color()
{
    // The colour the style sheet gives the General page's engine-speed panel. The panel itself
    // keeps the colour of the value fonts, which is set on it directly: a stand-in of the same name
    // takes the sheet's colour alone.
    QLabel probe;
    // The name must be set before polishing, because the sheet's rule is matched by object name.
    // The probe is never shown, so it has to be polished explicitly.
    probe.setObjectName(QStringLiteral("Panel_GEN_RPM"));
    probe.ensurePolished();
    const QColor c = probe.palette().color(QPalette::WindowText);
    // Red is the low byte, then green, then blue: 255, 128, 0 gives 0x0080FF.
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 | static_cast<uint32_t>(c.blue()) << 16;
}

// ---- Group-box captions ----

const std::array<Caption_Box, Caption_Box_Count>& Caption_List() { return Caption_Boxes; }

Skin_Caption_Label_State& Skin_Caption_Labels() { return windows::windows_layer().Caption_Labels; }

// Finds hidden windows too and returns the first match, or null when no such window exists yet.
QWidget* Find_Window(const char* object_name)
{
    const QString name = QString::fromLatin1(object_name);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            return w;
    return nullptr;
}

// Null stands for a position outside 1 to Caption_Box_Count, a window not made yet, or a box not
// in it; callers skip all three alike.
QWidget* Caption_Box_Widget(int position)
{
    if (position < 1 || position > Caption_Box_Count)
        return nullptr;
    const Caption_Box& c = Caption_Boxes[static_cast<size_t>(position - 1)];
    QWidget* window = Find_Window(c.Window);
    return window ? window->findChild<QWidget*>(QString::fromLatin1(c.Box)) : nullptr;
}

// The position must be within 1 to Caption_Box_Count, as it is not checked here. Special boxes are
// handled first, then the row's key is translated.
QString Group_Box_Caption(int position)
{
    // Tested by position, not by name: the main window has a box of the same name further down the
    // table that does get its text.
    if (position == Wizard_Car_Box)
        return {};
    const Caption_Box& c = Caption_Boxes[static_cast<size_t>(position - 1)];
    // As a std::string the name compares by content; comparing the table's pointers with a literal
    // would compare addresses.
    const std::string box = c.Box;
    if (box == "GroupBox_About_OstrelAddress")
        return Decode_Text(Settings().Firm_Box_Name);
    if (position == About_Program_Position)
        return About_Program_Text();
    if (box == "GroupBox_CFG_Lambda" && comm::view().Power_Input_Flag)
        return Decode_Text(Translate("GroupBox_CFG_Power"));
    return Decode_Text(Translate(c.Key));
}

// Labels are children of their boxes and may have gone with them. The QPointer is null then and
// deleting null does nothing, so this can run at any time and more than once.
void Free_Skin_Caption_Labels()
{
    Skin_Caption_Label_State& s = Skin_Caption_Labels();
    for (QPointer<QLabel>& l : s.Labels) {
        delete l.data();
        l = nullptr;
    }
    s.Count = 0;
}

void Create_Skin_Caption_Labels()
{
    // Makes a repeated call replace the labels instead of stacking a second set on the boxes.
    Free_Skin_Caption_Labels();
    Skin_Caption_Label_State& s = Skin_Caption_Labels();
    const Settings_Class& st = Settings();
    for (int p = 1; p <= Caption_Box_Count; ++p) {
        // Counts positions gone through, not labels made: a missing box still counts and its slot
        // stays null. Above zero it tells Caption_About_Program that a set has been created.
        ++s.Count;
        QWidget* box = Caption_Box_Widget(p);
        if (!box)
            continue;
        auto* l = new QLabel(box);
        l->setObjectName(QStringLiteral("Skin_Caption_Label_%1").arg(p));
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setAutoFillBackground(false);
        // Clicks on the caption reach the box beneath.
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont f = l->font();
        f.setFamily(QString::fromStdString(st.Language_Font_Name));
        l->setFont(f);
        l->move(8, 2);
        // A child added to a parent already on screen stays hidden until it is shown.
        l->show();
        s.Labels[static_cast<size_t>(p)] = l;
    }
    // The labels are still empty at this point; this fills in their texts.
    Caption_Group_Boxes();
}

// Without a skin the text becomes the box's own title. Under a skin it goes on the overlay label
// and the title becomes two blanks per character, so ten characters give twenty blanks.
void Caption_Group_Boxes_Text()
{
    // Before the main form has been shown the call does nothing.
    if (!state().Form_Shown_Flag)
        return;
    Skin_Caption_Label_State& s = Skin_Caption_Labels();
    const bool skin = Settings().Skin_On != 0;
    s.Caption_Label_Position = 0;
    for (int p = 1; p <= Caption_Box_Count; ++p) {
        s.Caption_Label_Position = p;
        QWidget* box = Caption_Box_Widget(p);
        if (!box)
            continue;
        // A box that hides its caption gets an empty text, which clears both the title and the
        // label.
        const QString text = box->property(widgets::Caption_Hidden_Property).toBool() ? QString() : Group_Box_Caption(p);
        if (!skin) {
            Set_Box_Caption(box, text);
            continue;
        }
        // The slot is null when the box was missing at creation, or when the label went with its
        // box.
        if (QLabel* l = s.Labels[static_cast<size_t>(p)])
            Set_Label_Text(l, text);
        // The skin draws an empty gap in the frame behind the label.
        Set_Box_Caption(box, QString(text.size() * 2, QLatin1Char(' ')));
    }
}

// Dropping the labels first leaves the boxes' titles as the one place for captions once the skin
// is off.
void Refresh_Group_Box_Captions()
{
    Free_Skin_Caption_Labels();
    Caption_Group_Boxes();
    if (QWidget* main = Find_Window(Main_Window_Name))
        main->update();
}

// Renews the one caption that holds the controller's model, without going through the whole table.
// It loads the language lists itself.
void Caption_About_Program()
{
    Begin_Translation();
    const QString text = About_Program_Text();
    End_Translation();
    Skin_Caption_Label_State& s = Skin_Caption_Labels();
    QLabel* last = s.Labels[static_cast<size_t>(About_Program_Position)];
    // With labels in use the text goes there; otherwise to the box, where a box not found is
    // ignored.
    if (Settings().Skin_On && s.Count > 0 && last)
        Set_Label_Text(last, text);
    else
        Set_Box_Caption(Caption_Box_Widget(About_Program_Position), text);
}

void Free_Skin_Option_Buttons()
{
    Q_EMIT shell_window_events().Option_Buttons_Free_Asked();
}

// ---- The main window under a skin ----

void Skins_On_Adapt()
{
    Create_Skin_Caption_Labels();
    Q_EMIT shell_window_events().Option_List_Layout_Asked();
    if (QWidget* main = Find_Window(Main_Window_Name)) {
        Set_Bevels(main, QFrame::Raised);
        Set_Images_Transparent(main, true);
    }
}

// Undoes what Skins_On_Adapt did. It goes by the settings' skin flag when it captions the boxes,
// so that flag has to be off already.
void Skins_Off_Adapt()
{
    Refresh_Group_Box_Captions();
    Free_Skin_Option_Buttons();
    if (QWidget* main = Find_Window(Main_Window_Name)) {
        Set_Bevels(main, QFrame::Sunken);
        Set_Images_Transparent(main, false);
    }
}

// With a skin set, this just saves the window's state and minimizes it; the sheet is not applied
// here. Without one the sheet is cleared at once.
void Skin_Start_Prepare()
{
    if (!Settings().Skin_On) {
        Set_Skin_Active(false);
        return;
    }
    if (QWidget* main = Find_Window(Main_Window_Name)) {
        // Saved before minimizing, or the state to restore would read as minimized.
        state().Saved_Window_State = Window_State_Of(main);
        Set_Window_State(main, 1);
    }
}

void Skin_Switch_Prepare()
{
    const Settings_Class& st = Settings();
    QWidget* main = Find_Window(Main_Window_Name);
    // A window already minimized, as Skin_Start_Prepare leaves it, keeps the state saved earlier;
    // saving again would store 1 and leave it minimized after the switch.
    if (main && !(main->windowState() & Qt::WindowMinimized)) {
        state().Saved_Window_State = Window_State_Of(main);
        Set_Window_State(main, 1);
        // Adding the flag keeps a floating window's other states, which Skin_Switch_Finish brings
        // back by removing that flag alone.
        For_Floating_Windows([](QWidget* w) { w->setWindowState(w->windowState() | Qt::WindowMinimized); });
    }
    if (st.Skin_On) {
        Skins_On_Adapt();
        // Written directly because Set_Skin_Name would apply the sheet at once if a skin is
        // active. Set_Skin_Active below then applies the new name and flag together.
        Skin_Manager().Skin_Name = st.Skin_Data;
    }
    Set_Skin_Active(st.Skin_On != 0);
}

// Second half of the switch, to be called after Skin_Switch_Prepare, which saved the window state
// used here. The greeting may be null.
void Skin_Switch_Finish(TForm_NY* greeting)
{
    // By now the sheet is off, so boxes, bevels and images return to their plain look before the
    // window comes back.
    if (!Settings().Skin_On) {
        Skins_Off_Adapt();
        Q_EMIT shell_events().Fonts_Changed();
    }
    if (QWidget* main = Find_Window(Main_Window_Name)) {
        Set_Window_State(main, state().Saved_Window_State);
        Set_Enabled(main, "Label_Skinned", true);
        Set_Enabled(main, "CheckBox_Skinned", true);
    }
    // The calibration chart's background follows the skin.
    calibration::CLB_Draw_Grid();
    For_Floating_Windows([](QWidget* w) { w->setWindowState(w->windowState() & ~Qt::WindowMinimized); });
    if (greeting)
        greeting->Arm_New_Year_Greeting();
    // Taken before the recolour event is posted, so its handler finds the new skin's colour.
    Take_Skin_Text_Color();
    Post_UI_Event(UI_Event_Recolor, 200);
}

} // namespace shell
