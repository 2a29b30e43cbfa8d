#include "windows/monitoring/TForm_ICO.h"
#include "tools/Tools_Events.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Window_Placement.h"

#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Translate.h"
#include "link/Live_Data.h"
#include "model/Configuration_State.h"
#include "platform/Win_Color.h"
#include "tools/monitoring/Indicator_Slots.h"
#include "windows/widgets/Backdrop_Label.h"
#include "windows/monitoring/TabSheet_Oscilloscope.h"
#include "windows/Windows_Layer_State.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>

namespace monitoring {

namespace {

// The oscilloscope page shows a recorded file while its Start button is disabled.
bool Replaying()
{
    const TabSheet_Oscilloscope* p = indicator_state().Replay_Page;
    return p && p->Button_OSC_StartStop && !p->Button_OSC_StartStop->isEnabled();
}

// The text of an oscilloscope value box by name.
std::string Replay_Text(const char* box)
{
    const TabSheet_Oscilloscope* p = indicator_state().Replay_Page;
    const auto* edit = p ? p->findChild<QLineEdit*>(QString::fromLatin1(box)) : nullptr;
    return edit ? edit->text().toStdString() : std::string();
}

constexpr int Design_Width = 160, Design_Height = 120;

bool Valid(int slot) { return slot >= 1 && slot <= Indicator_Slot_Count; }

TForm_ICO* Open_Window(int slot)
{
    Indicator_State& s = indicator_state();
    return Valid(slot) && s.Open[size_t(slot)] ? s.Window[size_t(slot)].data() : nullptr;
}

void Set_Points(QWidget* w, int points)
{
    QFont f = w->font();
    f.setPointSize(std::clamp(points, Indicator_Min_Font, Indicator_Max_Font));
    w->setFont(f);
}

// The colour also as the control's own style sheet: a skin's sheet would otherwise paint every
// label in the skin's text colour. Selected by name, so it does not reach the children.
void Set_Text_Color(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
    w->setStyleSheet(QStringLiteral("#%1 { color: %2; }").arg(w->objectName(), color.name()));
}
void Set_Text_Color(QWidget* w, uint32_t color) { Set_Text_Color(w, platform::Win_Color(color)); }

int Margin() { return std::clamp(int(shell::Settings().ICO_Disp_OffSet), 0, 20); }

// One panel's font fitted to its own caption and size.
void Fit_Panel(QLabel* panel, int offset)
{
    const QString text = panel->text();
    const QFont base = panel->font();
    const int size = Fit_Font_Size(base.pointSize(), panel->width(), panel->height(), offset, [&](int points) {
        QFont f = base;
        f.setPointSize(points);
        const QFontMetrics m(f);
        return Text_Extent{m.horizontalAdvance(text), m.height()};
    });
    Set_Points(panel, size);
}

// The unit line back in its panel, as it is before a fitting.
void Restore_Unit_Line(TForm_ICO* w)
{
    w->Panel_ICO_Dim->setText(w->Label_ICO_Dim->text());
    w->Label_ICO_Dim->hide();
}

void Create_Indicator()
{
    Indicator_State& s = indicator_state();
    s.Indicator_Fit_Enabled = 0;
    const int n = s.Indicator_Current;
    if (!Valid(n))
        return;
    if (!s.Open[size_t(n)]) {
        QWidget* parent = widgets::Main_Window_Widget();
        // A window of a closed slot is never used again.
        if (s.Window[size_t(n)])
            s.Window[size_t(n)]->deleteLater();
        auto* w = new TForm_ICO(n, parent);
        s.Window[size_t(n)] = w;
        const int m = Margin();
        s.Indicator_Size_Width = Design_Width - 2 * m;
        s.Indicator_Size_Height = Design_Height - 2 * m;
        w->resize(std::max(s.Indicator_Size_Width, Indicator_Min_Width),
                  std::max(s.Indicator_Size_Height, Indicator_Min_Height));
        Set_Points(w->Panel_ICO_Dig, Indicator_Dig_Font);
        Set_Points(w->Label_ICO_Dig, Indicator_Dig_Font);
        Set_Points(w->Panel_ICO_Dim, Indicator_Dim_Font);
        s.Open[size_t(n)] = 1;
        // The first showing is centred over the main window.
        if (parent)
            widgets::Place_Window(w, parent->geometry().center() - QPoint(w->width() / 2, w->height() / 2));
        else
            widgets::Place_Window(w, {m, m});
        w->show();
    }
    s.Any_Indicator_Open = 1;
    TForm_ICO* w = s.Window[size_t(n)];
    w->setWindowTitle(shell::Decode_Text(Indicator_Caption(n)));
    const uint32_t color = Indicator_Color(n);
    for (QWidget* c : {static_cast<QWidget*>(w->Panel_ICO_Dig), static_cast<QWidget*>(w->Label_ICO_Dig),
                       static_cast<QWidget*>(w->Panel_ICO_Dim), static_cast<QWidget*>(w->Label_ICO_Dim)})
        Set_Text_Color(c, color);
    w->Panel_ICO_Dim->setText(shell::Decode_Text(Indicator_Unit_Line(n)));
}

// The frame the window system puts round a window now.
QMargins Frame_Of(const QWidget* w)
{
    const QRect outer = w->frameGeometry(), inner = w->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

} // namespace

TForm_ICO::TForm_ICO(QWidget* parent) : TForm_ICO(0, parent) {}

TForm_ICO::TForm_ICO(int slot, QWidget* parent) : QDialog(parent), Slot(slot)
{
    setObjectName("Form_ICO");
    widgets::Mark_Floating(this);
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    setMinimumSize(Indicator_Min_Width, Indicator_Min_Height);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    resize(Design_Width, Design_Height);

    Panel_ICO = new QFrame(this);
    Panel_ICO->setObjectName("Panel_ICO");
    Panel_ICO_Dig = new QLabel(Panel_ICO);
    Panel_ICO_Dig->setObjectName("Panel_ICO_Dig");
    Panel_ICO_Dig->setAlignment(Qt::AlignCenter);
    Label_ICO_Dig = new widgets::Backdrop_Label(Panel_ICO_Dig);
    Label_ICO_Dig->setObjectName("Label_ICO_Dig");
    Label_ICO_Dig->setAlignment(Qt::AlignCenter);
    Label_ICO_Dig->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label_ICO_OSC = new QLabel(QStringLiteral("OSC"), Panel_ICO_Dig);
    Label_ICO_OSC->setObjectName("Label_ICO_OSC");
    QFont osc = font();
    osc.setBold(true);
    osc.setPointSize(8);
    Label_ICO_OSC->setFont(osc);
    Set_Text_Color(Label_ICO_OSC, QColor(255, 0, 0));
    Label_ICO_OSC->adjustSize();
    Label_ICO_OSC->hide();
    Panel_ICO_Dim = new QLabel(Panel_ICO);
    Panel_ICO_Dim->setObjectName("Panel_ICO_Dim");
    Panel_ICO_Dim->setAlignment(Qt::AlignCenter);
    Label_ICO_Dim = new QLabel(Panel_ICO_Dim);
    Label_ICO_Dim->setObjectName("Label_ICO_Dim");
    Label_ICO_Dim->setAlignment(Qt::AlignCenter);
    Label_ICO_Dim->setAutoFillBackground(true);
    Label_ICO_Dim->hide();
    Panel_ICO_Dig->installEventFilter(this);

    Timer_ICO = new QTimer(this);
    Timer_ICO->setObjectName("Timer_ICO");
    Timer_ICO->setInterval(200);
    connect(Timer_ICO, &QTimer::timeout, this, &TForm_ICO::Timer_ICOTimer);

    // The user font's name and style, not its size or colour.
    for (QWidget* c : {static_cast<QWidget*>(Panel_ICO_Dig), static_cast<QWidget*>(Label_ICO_Dig),
                       static_cast<QWidget*>(Panel_ICO_Dim)})
        widgets::Apply_User_Font(c, true, true, false, true, false);
}

void TForm_ICO::FormCanResize(int& width, int& height)
{
    Indicator_State& s = indicator_state();
    if (!s.Indicator_Fit_Enabled)
        return;
    s.Indicator_Current = Slot;
    width = std::max(width, Indicator_Min_Width);
    height = std::max(height, Indicator_Min_Height);
    if (width == s.Indicator_Size_Width && height == s.Indicator_Size_Height)
        return;
    s.Indicator_Size_Width = width;
    s.Indicator_Size_Height = height;
    Timer_ICO->start(200);
}

void TForm_ICO::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    int w = width(), h = height();
    FormCanResize(w, h);
    // Keep the "OSC" mark in the value panel's top right corner.
    Label_ICO_OSC->move(std::max(0, Panel_ICO_Dig->width() - Label_ICO_OSC->width()), 0);
}

void TForm_ICO::Timer_ICOTimer()
{
    Indicator_State& s = indicator_state();
    if (!s.Indicator_Fit_Enabled)
        return;
    Timer_ICO->stop();
    Restore_Unit_Line(this);
    Layout_Indicator(s.Indicator_Current);
}

void TForm_ICO::FormClose()
{
    Indicator_State& s = indicator_state();
    if (!Valid(Slot) || s.Window[size_t(Slot)] != this || !s.Open[size_t(Slot)])
        return;
    s.Open[size_t(Slot)] = 0;
    s.Any_Indicator_Open = 0;
    for (int n = 1; n <= Indicator_Slot_Count; ++n)
        if (s.Open[size_t(n)])
            s.Any_Indicator_Open = 1;
    Timer_ICO->stop();
    // Removed at once, so the window is not reopened at the next start. A file that cannot be
    // written stays as it was (the save refuses and nothing is shown).
    const std::string file = shell::Settings_File_Path();
    shell::Param_Open(file);
    Delete_Indicator_Keys(Slot);
    shell::Param_Save(file);
    shell::Param_Release();
}

void TForm_ICO::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TForm_ICO::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Panel_ICO_Dig && event->type() == QEvent::MouseButtonPress)
        Panel_ICO_DigMouseDown(static_cast<QMouseEvent*>(event)->button());
    return QDialog::eventFilter(watched, event);
}

void TForm_ICO::Panel_ICO_DigMouseDown(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    const int type = Indicator_Help_Type(Slot, configuration::state().MiniCFG_Type);
    if (type > 0)
        Q_EMIT tools::tools_events().MiniCFG_Asked(type);
}

Indicator_State& indicator_state() { return windows::windows_layer().Indicators; }

void reset_indicator_state()
{
    Indicator_State& s = indicator_state();
    for (QPointer<TForm_ICO>& w : s.Window)
        delete w.data();
    // The page was handed in by whoever made it, and stays.
    const QPointer<const TabSheet_Oscilloscope> page = s.Replay_Page;
    s = Indicator_State{};
    s.Replay_Page = page;
}

void Show_Indicator(int slot)
{
    shell::Log_Step("Show_Indicator " + std::to_string(slot));
    Show_Indicator_Window(slot);
}

void Relayout_Indicators() { Relayout_Indicator_Windows(); }

void Show_Indicator_Window(int slot)
{
    Indicator_State& s = indicator_state();
    if (!Valid(slot))
        return;
    s.Indicator_Current = slot;
    if (!s.Open[size_t(slot)]) {
        Create_Indicator();
        Layout_Indicator(slot);
    }
    s.Indicator_Fit_Enabled = 1;
}

void Layout_Indicator(int slot)
{
    TForm_ICO* w = Open_Window(slot);
    if (!w)
        return;
    Show_Indicator_Values(comm::live_values());
    const int m = Margin();
    w->Panel_ICO->setGeometry(m, m, std::max(0, w->width() - 2 * m), std::max(0, w->height() - 2 * m));
    const int pw = w->Panel_ICO->width(), ph = w->Panel_ICO->height();
    w->Panel_ICO_Dig->setGeometry(0, 0, pw, ph * 70 / 100);
    w->Panel_ICO_Dim->setGeometry(0, w->Panel_ICO_Dig->height(), pw, ph - w->Panel_ICO_Dig->height());
    w->Label_ICO_OSC->move(std::max(0, pw - w->Label_ICO_OSC->width()), 0);
    Fit_Indicator_Fonts(slot);
}

void Fit_Indicator_Fonts(int slot)
{
    TForm_ICO* w = Open_Window(slot);
    if (!w)
        return;
    w->Panel_ICO_Dig->setText(w->Label_ICO_Dig->text());
    if (!w->Panel_ICO_Dig->text().isEmpty()) {
        Fit_Panel(w->Panel_ICO_Dig, 5);
        Fit_Panel(w->Panel_ICO_Dim, 3);
    }
    w->Label_ICO_Dim->setText(w->Panel_ICO_Dim->text());
    w->Label_ICO_Dim->setFont(w->Panel_ICO_Dim->font());
    w->Label_ICO_Dim->setGeometry(0, 0, w->Panel_ICO_Dim->width(), w->Panel_ICO_Dim->height());
    w->Label_ICO_Dim->show();
    w->Panel_ICO_Dim->setText(QStringLiteral(" "));
    w->Label_ICO_Dig->setText(w->Panel_ICO_Dig->text());
    w->Label_ICO_Dig->setGeometry(0, 0, w->Panel_ICO_Dig->width(), w->Panel_ICO_Dig->height());
    w->Label_ICO_Dig->setFont(w->Panel_ICO_Dig->font());
    w->Label_ICO_OSC->raise();
    w->Panel_ICO_Dig->setText(QString());
}

void Show_Indicator_Values(const comm::Live_Values& live)
{
    const bool replaying = Replaying();
    for (int n = 1; n <= Indicator_Slot_Count; ++n) {
        TForm_ICO* w = Open_Window(n);
        if (!w)
            continue;
        const bool follows = Indicator_Follows_Replay(n);
        w->Label_ICO_OSC->setVisible(follows && replaying);
        std::string replay_text;
        if (follows && replaying)
            replay_text = Replay_Text(Indicator_Slot_Row(n)->Replay_Box);
        w->Label_ICO_Dig->setText(QString::fromStdString(Indicator_Value_Text(n, replaying, replay_text, live)));
    }
}

void Relayout_Indicator_Windows()
{
    for (int n = 1; n <= Indicator_Slot_Count; ++n)
        if (TForm_ICO* w = Open_Window(n)) {
            Restore_Unit_Line(w);
            Layout_Indicator(n);
        }
}

Indicator_Place Indicator_Place_Of(const QRect& client, int size_dig, int size_dim)
{
    return {client.top(), client.left(), client.width(), client.height(), size_dig, size_dim};
}

QRect Indicator_Client_From(const Indicator_Stored& k, const QRect& present, const QMargins& frame, const QRect& area)
{
    QRect client(k.Left.value_or(present.left()), k.Top.value_or(present.top()), k.Width.value_or(present.width()),
                 k.Height.value_or(present.height()));
    const QRect outer = client.marginsAdded(frame);
    client.moveTopLeft(widgets::Keep_Inside(outer, area) + QPoint(frame.left(), frame.top()));
    return client;
}

void Save_Indicator_Windows()
{
    for (int n = 1; n <= Indicator_Slot_Count; ++n)
        if (TForm_ICO* w = Open_Window(n))
            Save_Indicator_Keys(n, Indicator_Place_Of(w->geometry(), w->Label_ICO_Dig->font().pointSize(),
                                                      w->Label_ICO_Dim->font().pointSize()));
}

void Load_Indicator_Windows()
{
    Indicator_State& s = indicator_state();
    for (int n = 1; n <= Indicator_Slot_Count; ++n) {
        const Indicator_Stored k = Read_Indicator_Keys(n);
        if (!k.Open)
            continue;
        s.Indicator_Current = n;
        Create_Indicator();
        TForm_ICO* w = s.Window[size_t(n)];
        if (k.Top || k.Left || k.Width || k.Height) {
            const QMargins frame = Frame_Of(w);
            const QRect wanted = Indicator_Client_From(k, w->geometry(), frame, QRect());
            w->setGeometry(Indicator_Client_From(
                k, w->geometry(), frame, widgets::Available_Area_For(wanted.marginsAdded(frame), w)));
        }
        if (k.Size_Dig) {
            Set_Points(w->Panel_ICO_Dig, *k.Size_Dig);
            Set_Points(w->Label_ICO_Dig, *k.Size_Dig);
        }
        if (k.Size_Dim) {
            Set_Points(w->Panel_ICO_Dim, *k.Size_Dim);
            Set_Points(w->Label_ICO_Dim, *k.Size_Dim);
        }
        if (k.Width)
            s.Indicator_Size_Width = std::max(*k.Width, Indicator_Min_Width);
        if (k.Height)
            s.Indicator_Size_Height = std::max(*k.Height, Indicator_Min_Height);
        Layout_Indicator(n);
        if (shell::Settings().Skin_On)
            w->showMinimized();
    }
    s.Indicator_Fit_Enabled = 1;
}

} // namespace monitoring
