/*
 * Builds the adjustment rows, fills them and lays out the sheet around them. Requests arrive as
 * Tools_Events signals, which Take_Requests routes to Build, Free and Show_Row on the panel its
 * finder returns at that moment. Build drops the old rows, creates and places new ones, writes
 * their number to the shared ADJ_Row_Count and then asks for the factors. Show_Row copies texts,
 * position and marks from adj_state() into the controls, while the up-down and "C" report the
 * user's actions by row number. Show_Row and Row_Control both use the shared count to turn away
 * rows that are not built.
 */
#include "windows/calibration/ADJ_Panel.h"

#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "tools/calibration/ADJ_Factors.h"
#include "tools/calibration/ADJ_Layout.h"
#include "tools/shell/Font_Tables.h"
#include "tools/Tools_Events.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <initializer_list>

namespace calibration {

namespace {

// The group labels beside the panel, the sub-page's buttons.
constexpr int Panel_Left = 116, Panel_Top = 6, Panel_Width = 610, Panel_Height = 330;
// The panel ends at 6 + 330 = 336, so the buttons start 8 pixels below it.
constexpr int Button_Top = 344, Button_Width = 110, Button_Height = 26;

// The colour number Show_Row hands to Scheme_Color for the background of a marked number label.
constexpr int Color_ADJ_Marked = 99;
const QColor Petrol_Color(0x80, 0x80, 0x00);
const QColor Gas_Color(0x00, 0x80, 0x00);
const QColor Factor_Color(0xE2, 0x1D, 0xBF);

QFont Language_Font(int points, bool bold)
{
    QFont f(QString::fromStdString(shell::Settings().Language_Font_Name));
    // Qt refuses a point size of zero or less, so a computed 0 becomes 1.
    f.setPointSize(std::max(1, points));
    f.setBold(bold);
    return f;
}

// A label's text colour and background in a sheet of its own, so they hold under a skin's sheet.
void Label_Colors(QLabel* l, const QColor& text, const QColor* fill)
{
    // With Petrol_Color and no fill the sheet reads "color: #808000; background-color:
    // transparent;".
    l->setStyleSheet(QStringLiteral("color: %1; background-color: %2;")
                         .arg(text.name(), fill ? fill->name() : QStringLiteral("transparent")));
}

QLabel* Number_Label(QWidget* parent, int k, int points, const char* name)
{
    auto* l = new QLabel(QString::number(k), parent);
    l->setObjectName(QString::fromLatin1(name) + QString::number(k));
    l->setAlignment(Qt::AlignCenter);
    l->setFont(Language_Font(points, true));
    Label_Colors(l, Qt::black, nullptr);
    // A child added to a window already on screen stays hidden until it is shown, and Build may
    // run at such a time.
    l->show();
    return l;
}

// Returns the framed panel and hands its label back through text. The panel is the label's parent,
// so deleting the panel deletes the label too.
QFrame* Value_Panel(QWidget* parent, int k, int points, const char* name, const QColor& color, QLabel*& text)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QString::fromLatin1(name) + QString::number(k));
    p->setFrameShape(QFrame::Panel);
    p->setFrameShadow(QFrame::Raised);
    p->setLineWidth(1);
    p->setFont(Language_Font(points, true));
    text = new QLabel(p);
    text->setObjectName(QString::fromLatin1(name) + "_Text" + QString::number(k));
    text->setAlignment(Qt::AlignCenter);
    text->setFont(p->font());
    Label_Colors(text, color, nullptr);
    p->show();
    text->show();
    return p;
}

// Call it after the panel has its geometry, as no layout follows later size changes. With a
// one-pixel frame, a 70 by 40 panel gives its label 68 by 38 at (1, 1).
void Fill_Panel_Text(QFrame* panel, QLabel* text) { text->setGeometry(panel->contentsRect()); }

} // namespace

ADJ_Panel::ADJ_Panel(QWidget* parent) : QFrame(parent)
{
    setObjectName("Panel_ADJ");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
}

// The finder runs anew at every signal, so the panel may be replaced or missing between requests.
// The connections have no receiver object to end them, so they last until the caller disconnects
// them or the events object goes.
std::vector<QMetaObject::Connection> ADJ_Panel::Take_Requests(std::function<ADJ_Panel*()> panel)
{
    using tools::Tools_Events;
    Tools_Events& e = tools::tools_events();
    // An empty finder counts as no panel; calling an empty std::function would throw.
    const auto found = [panel = std::move(panel)] { return panel ? panel() : nullptr; };
    return {
        QObject::connect(&e, &Tools_Events::ADJ_Row_Changed, [found](int row) {
            if (ADJ_Panel* p = found())
                p->Show_Row(row);
        }),
        QObject::connect(&e, &Tools_Events::ADJ_Panel_Build_Asked, [found] {
            if (ADJ_Panel* p = found())
                p->Build();
        }),
        QObject::connect(&e, &Tools_Events::ADJ_Panel_Free_Asked, [found] {
            if (ADJ_Panel* p = found())
                p->Free();
        }),
    };
}

void ADJ_Panel::Free()
{
    // The text labels are not in the list because their panels own them and take them along.
    for (ADJ_Row& r : Rows) {
        // Deleted later: a row's own up-down or "C" may be what led here.
        for (QWidget* w : std::initializer_list<QWidget*>{r.Petrol_Number_Label, r.Petrol_Panel, r.Gas_Number_Label,
                                                           r.Gas_Panel, r.Factor_Panel, r.Factor_UpDown,
                                                           r.Reset_Button}) {
            if (!w)
                continue;
            // Until the event loop deletes it, the old control still exists beside its
            // replacement. Hiding keeps it off the new row, disconnecting stops its handlers on
            // this panel, and clearing the name keeps a lookup by name from finding it.
            w->hide();
            w->disconnect(this);
            w->setObjectName(QString());
            w->deleteLater();
        }
        // Clears the pointers now, since the controls they name will be deleted later.
        r = ADJ_Row{};
    }
    // From here Show_Row and Row_Control turn every k away until Build sets a new count.
    adj_data().ADJ_Row_Count = 0;
}

// The panel needs its final size before this runs: the rows are placed once from width() and
// height() and do not follow a later resize.
void ADJ_Panel::Build()
{
    Free();
    const int n = ADJ_Rows_For(configuration::state().Configuration.Inject_Num);
    const QWidget* top = window();
    const bool maximised = top && top->isMaximized();
    // The font sizes depend on the top window's state and height, while the positions below depend
    // on the panel's own size.
    const ADJ_Font_Sizes fonts = ADJ_Fonts(n, maximised, top ? top->height() : 0);
    const ADJ_Geometry g = ADJ_Layout(n, width(), height());
    const int e = g.Row_Height, h = g.Label_Height, w = g.Column_Width;
    for (int k = 1; k <= n; ++k) {
        Create_Row(k, fonts.Panel, fonts.Label);
        ADJ_Row& r = Rows[size_t(k - 1)];
        const int left = g.Column_Left(k);
        r.Petrol_Number_Label->setGeometry(left, g.Group_Top(0), w, h);
        // A petrol or gas row height e is shared by the number label (h) and the value panel under
        // it (e - h). The factor group turns this round: panel first, then the up-down and "C" in
        // the lowest h.
        r.Petrol_Panel->setGeometry(left, g.Group_Top(0) + h, w, e - h);
        r.Gas_Number_Label->setGeometry(left, g.Group_Top(1), w, h);
        r.Gas_Panel->setGeometry(left, g.Group_Top(1) + h, w, e - h);
        r.Factor_Panel->setGeometry(left, g.Group_Top(2), w, e - h);
        r.Factor_UpDown->setGeometry(left, g.Group_Top(2) + e - h, g.UpDown_Width, h);
        // Takes what the up-down leaves of the column after a gap of 3. With w = 70 and an up-down
        // of 40, the button starts at left + 43 and is 27 wide, ending flush with the column.
        r.Reset_Button->setGeometry(left + g.UpDown_Width + 3, g.Group_Top(2) + e - h, w - g.UpDown_Width - 3, h);
        Fill_Panel_Text(r.Petrol_Panel, r.Petrol_Text);
        Fill_Panel_Text(r.Gas_Panel, r.Gas_Text);
        Fill_Panel_Text(r.Factor_Panel, r.Factor_Text);
    }
    // Must come after the rows exist and before the factors are asked for, because Show_Row
    // ignores a k above this count.
    adj_data().ADJ_Row_Count = uint8_t(n);
    ADJ_Show_Factors();
}

// Makes the controls of row k, counted from 1, without placing them; Build sets the geometry right
// after. The slot must be empty, as its pointers are overwritten.
void ADJ_Panel::Create_Row(int k, int panel_points, int label_points)
{
    ADJ_Row& r = Rows[size_t(k - 1)];
    r.Petrol_Number_Label = Number_Label(this, k, label_points, "Petrol_Number_Label");
    r.Petrol_Panel = Value_Panel(this, k, panel_points, "Petrol_Panel", Petrol_Color, r.Petrol_Text);
    r.Gas_Number_Label = Number_Label(this, k, label_points, "Gas_Number_Label");
    r.Gas_Panel = Value_Panel(this, k, panel_points, "Gas_Panel", Gas_Color, r.Gas_Text);
    r.Factor_Panel = Value_Panel(this, k, panel_points, "Factor_Panel", Factor_Color, r.Factor_Text);

    r.Factor_UpDown = new QScrollBar(Qt::Horizontal, this);
    r.Factor_UpDown->setObjectName("Factor_UpDown" + QString::number(k));
    // Raising the minimum to 80 moves the bar from its initial 0 and emits valueChanged. The
    // handler is connected only further down, so this does not count as a click.
    r.Factor_UpDown->setRange(80, 120);
    r.Factor_UpDown->setSingleStep(1);
    r.Factor_UpDown->setPageStep(1);
    r.Factor_UpDown->setToolTip(shell::Ui_Text("ACB_Inject_Factor" + std::to_string(k) + "_Hint"));
    // k is captured by value, so the handler keeps its row number after Build's loop has moved on.
    connect(r.Factor_UpDown, &QScrollBar::valueChanged, this, [k](int position) { ADJ_Factor_UpDown_Click(k, position); });
    r.Factor_UpDown->show();

    r.Reset_Button = new QPushButton(QStringLiteral("C"), this);
    r.Reset_Button->setObjectName("Reset_Button" + QString::number(k));
    r.Reset_Button->setFont(Language_Font(label_points, true));
    r.Reset_Button->setToolTip(shell::Ui_Text("ACB_Inject_Clear_" + std::to_string(k) + "_Hint"));
    connect(r.Reset_Button, &QPushButton::clicked, this, [k] { ADJ_Factor_Reset_Click(k); });
    r.Reset_Button->show();
}

void ADJ_Panel::Show_Row(int k)
{
    if (k < 1 || k > adj_data().ADJ_Row_Count)
        return;
    ADJ_Row& r = Rows[size_t(k - 1)];
    // The count lives in shared data, not in this panel, so k can be within it while this panel's
    // row is empty.
    if (!r.Factor_UpDown)
        return;
    const ADJ_Row_Shown& s = adj_state().Rows[size_t(k - 1)];
    r.Petrol_Text->setText(QString::fromStdString(s.Petrol_Text));
    r.Gas_Text->setText(QString::fromStdString(s.Gas_Text));
    r.Factor_Text->setText(QString::fromStdString(s.Factor_Text));
    {
        // Without the blocker, setValue would emit valueChanged and run ADJ_Factor_UpDown_Click as
        // if the user had moved the bar. The inner braces end the blocking straight after.
        const QSignalBlocker quiet(r.Factor_UpDown);
        r.Factor_UpDown->setValue(s.Position);
    }
    const QColor marked = platform::Win_Color(shell::Scheme_Color(Color_ADJ_Marked));
    Label_Colors(r.Petrol_Number_Label, Qt::black, s.Petrol_Marked ? &marked : nullptr);
    Label_Colors(r.Gas_Number_Label, Qt::black, s.Gas_Marked ? &marked : nullptr);
}

// The pointer is good only until the next Build or Free, which replaces or drops the row's
// controls, so ask again rather than keep it.
QWidget* ADJ_Panel::Row_Control(int k, shell::Font_Row_Part part) const
{
    if (k < 1 || k > adj_data().ADJ_Row_Count)
        return nullptr;
    const ADJ_Row& r = Rows[size_t(k - 1)];
    using shell::Font_Row_Part;
    switch (part) {
    case Font_Row_Part::ADJ_Number_1: return r.Petrol_Number_Label;
    case Font_Row_Part::ADJ_Number_2: return r.Gas_Number_Label;
    case Font_Row_Part::ADJ_Petrol_Average: return r.Petrol_Panel;
    case Font_Row_Part::ADJ_Gas_Average: return r.Gas_Panel;
    case Font_Row_Part::ADJ_Factor: return r.Factor_Panel;
    case Font_Row_Part::ADJ_Reset: return r.Reset_Button;
    default: return nullptr;
    }
}

void ADJ_Create_Page(QWidget* sheet)
{
    if (!sheet)
        return;
    auto* panel = new ADJ_Panel(sheet);
    panel->setGeometry(Panel_Left, Panel_Top, Panel_Width, Panel_Height);
    // The group labels face the rows' three groups at the panel's design size.
    const ADJ_Geometry g = ADJ_Layout(4, Panel_Width, Panel_Height);
    const struct {
        const char* name;
        const char* fallback;
        QColor color;
    } groups[] = {{"Label_ACB_Test_Petrol", "Petrol", Petrol_Color},
                  {"Label_ACB_Test_Gas", "Gas", Gas_Color},
                  {"Label_ACB_Test_Inject_Factor", "Injector factor", Factor_Color}};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(shell::Ui_Text_Or(groups[i].name, groups[i].fallback), sheet);
        l->setObjectName(groups[i].name);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(Language_Font(10, true));
        Label_Colors(l, groups[i].color, nullptr);
        // Panel_Top is added because Group_Top counts from the panel's top while these labels lie
        // on the sheet. The width of 106 from x = 4 ends at 110, 6 pixels short of the panel.
        l->setGeometry(4, Panel_Top + g.Group_Top(i) + g.Label_Height, Panel_Left - 10, g.Row_Height - g.Label_Height);
    }
    const struct {
        const char* name;
        const char* fallback;
        void (*click)();
    } buttons[] = {{"Button_ACB_Test_Clear", "Clear", Button_ACB_Test_ClearClick},
                   {"Button_ACB_Test_Receiv", "Receive", Button_ACB_Test_ReceivClick},
                   {"Button_ACB_Test_Transmitt", "Transmit", Button_ACB_Test_TransmittClick}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(shell::Ui_Text_Or(buttons[i].name, buttons[i].fallback), sheet);
        b->setObjectName(buttons[i].name);
        // With a step of 110 + 10 the three buttons start at x = 116, 236 and 356.
        b->setGeometry(Panel_Left + i * (Button_Width + 10), Button_Top, Button_Width, Button_Height);
        QObject::connect(b, &QPushButton::clicked, b, buttons[i].click);
    }
    // Called directly, so the first rows appear even before Take_Requests is connected. The panel
    // already has its geometry, which Build measures.
    panel->Build();
}

// The caller needs no panel at hand: the signal goes to the one the finder of Take_Requests
// returns.
void ADJ_Build_Panel() { Q_EMIT tools::tools_events().ADJ_Panel_Build_Asked(); }

void ADJ_Free_Panel() { Q_EMIT tools::tools_events().ADJ_Panel_Free_Asked(); }

} // namespace calibration
