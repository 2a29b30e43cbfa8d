#include "windows/shell/TForm_MSG.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Window_Placement.h"

#include "windows/shell/Font_Apply.h"

#include "platform/Win_Color.h"
#include "core/Settings_Class.h"
#include "core/Show_Message.h"
#include "core/Translate.h"
#include "tools/monitoring/Busy_Wheel.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QTextLayout>
#include <QWindow>
#include <QtMath>

#include <algorithm>

namespace shell {

namespace {

constexpr int Wheel_Steps = 25;
constexpr uint32_t Countdown_Color = 0xFFF75B;

void Set_Message_Color(QWidget* w, uint32_t color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, platform::Win_Color(color));
    w->setPalette(p);
    // A skin's style sheet would otherwise paint every message in its own label colour.
    w->setStyleSheet(QStringLiteral("#%1 { color: %2; }").arg(w->objectName(), platform::Win_Color(color).name()));
}

// Laid out as the message label shows it: centred lines, broken between words and, for a word
// longer than the line, inside it.
QTextOption Message_Text_Option()
{
    QTextOption o(Qt::AlignHCenter);
    o.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return o;
}

QString Layout_Text(QString text)
{
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return text;
}

// Lays the text out in lines of the given width; returns the height the lines take.
qreal Lay_Out(QTextLayout& layout, qreal width)
{
    layout.setTextOption(Message_Text_Option());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

// The message label: its text wrapped inside its margins and centred both ways. A word too long
// for a line is broken, so nothing runs into the window's edges.
class Message_Label : public QLabel {
public:
    using QLabel::QLabel;

    QRect Text_Rect() const { return contentsRect().adjusted(margin(), margin(), -margin(), -margin()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QRect r = Text_Rect();
        QTextLayout layout(Layout_Text(text()), font());
        const qreal height = Lay_Out(layout, r.width());
        QPainter p(this);
        p.setClipRect(r);
        p.setPen(palette().color(QPalette::WindowText));
        layout.draw(&p, QPointF(r.left(), r.top() + std::max<qreal>(0, (r.height() - height) / 2)));
    }
};

} // namespace

int Message_Point_Size(const std::string& text, const QFont& font, QSize area)
{
    const QString t = Layout_Text(Decode_Text(text));
    QFont f = font;
    for (int size = Message_Point_Size_Max; size > Message_Point_Size_Min; --size) {
        f.setPointSize(size);
        QTextLayout layout(t, f);
        if (Lay_Out(layout, area.width()) <= area.height())
            return size;
    }
    return Message_Point_Size_Min;
}

TForm_MSG::TForm_MSG(QWidget* parent) : QWidget(parent)
{
    setObjectName("Form_MSG");
    // Single border with only the system menu (its close box), above every other window. The
    // hints are given exactly, so the window manager offers no minimise or maximise.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Message"));
    setFixedSize(Designed_Client_Width, Designed_Client_Height);
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(13);
    setFont(f);

    Panel_MSG = new QWidget(this);
    Panel_MSG->setObjectName("Panel_MSG");
    Panel_MSG->setGeometry(0, 0, Designed_Client_Width, Designed_Client_Height);
    Panel_MSG_Txt = new QWidget(Panel_MSG);
    Panel_MSG_Txt->setObjectName("Panel_MSG_Txt");
    Panel_MSG_Txt->setGeometry(0, 0, 405, 157);
    Panel_MSG_Btn = new QWidget(Panel_MSG);
    Panel_MSG_Btn->setObjectName("Panel_MSG_Btn");
    Panel_MSG_Btn->setGeometry(0, 157, 405, 49);
    Image_MSG = new QLabel(Panel_MSG_Btn);
    Image_MSG->setObjectName("Image_MSG");
    Image_MSG->setGeometry(4, 4, 41, 41);
    Image_MSG->hide();

    Timer_MSG.setInterval(100);
    connect(&Timer_MSG, &QTimer::timeout, this, [this] { Timer_MSGTimer(); });
    Timer_MSG_run.setInterval(100);
    connect(&Timer_MSG_run, &QTimer::timeout, this, [this] { Timer_MSG_runTimer(); });

    // A message asked for before this window existed is shown now.
    if (message_state().Message_Kind != 0)
        Timer_MSG_run.start();
}

TForm_MSG::~TForm_MSG() = default;

void TForm_MSG::Request_Show()
{
    // A request while the show tick is already counting keeps that tick.
    if (!Timer_MSG_run.isActive())
        Timer_MSG_run.start();
}

void TForm_MSG::Timer_MSG_runTimer()
{
    Timer_MSG_run.stop();
    if (isVisible()) {
        // The shown message stays; the new one waits for its close.
        raise();
        activateWindow();
        return;
    }
    if (!message_state().Take_Request())
        return;
    if (Owner_Window) {
        const QRect owner = Owner_Window->frameGeometry();
        widgets::Place_Window(this, owner.center() - rect().center());
    }
    // A dialog of the window the fitter works in (the wizard, the password window, or else the
    // main window), so that it stands above that one; window managers give it no minimise button.
    QWidget* over = QApplication::activeWindow();
    if (!over || over == this)
        over = Owner_Window ? Owner_Window->window() : nullptr;
    // Set once shown: showing a dialog window gives it a transient parent of its own choice.
    winId();
    show();
    widgets::Keep_Above(this, over);
    raise();
    // A message that waits for a button takes the focus; one that closes by itself leaves it.
    if (Message_Look_Of(message_state().Shown).Countdown_Ms == 0)
        activateWindow();
}

void TForm_MSG::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

void TForm_MSG::FormShow()
{
    Free_Run_Time_Controls();
    Begin_Translation();
    setWindowTitle(Decode_Text(Translate("Error_Message")));
    Countdown_Prefix_ = Translate("URL_Msg_Loader_Close");
    Seconds_Unit_ = Translate("Dim_Sec_Long");
    Yes_Caption_ = Translate("Error_Yes");
    No_Caption_ = Translate("Error_No");
    End_Translation();

    const Message_Request& shown = message_state().Shown;
    const Message_Look look = Message_Look_Of(shown);
    const int n = static_cast<int>(look.Buttons.size());
    const bool countdown = look.Countdown_Ms > 0;
    const int strip_width = Panel_MSG_Txt->width();
    const Button_Strip strip = Layout_Button_Strip(strip_width, n, look.Percent, countdown);

    const int text_height = Panel_MSG->height() - strip.Strip_Height;
    Panel_MSG_Txt->setGeometry(Panel_MSG_Txt->x(), 0, strip_width, text_height);
    Panel_MSG_Btn->setGeometry(Panel_MSG_Txt->x(), 0, strip_width, strip.Strip_Height);
    if (countdown) {
        Image_MSG->setGeometry(2, 2, strip.Picture_Side, strip.Picture_Side);
        Image_MSG->show();
        Label_MSG_Countdown = new QLabel(Panel_MSG_Btn);
        Label_MSG_Countdown->setObjectName("Label_MSG_Countdown");
        Label_MSG_Countdown->setGeometry(Image_MSG->width() + 2, 40, strip_width - Image_MSG->width() - 2, 16);
        Label_MSG_Countdown->setAlignment(Qt::AlignCenter);
        Label_MSG_Countdown->setWordWrap(false);
        Label_MSG_Countdown->setText(Decode_Text(Countdown_Prefix_));
        Label_MSG_Countdown->show();
    } else {
        Image_MSG->hide();
    }

    for (int i = 0; i < n && i < static_cast<int>(MSG_Buttons.size()); ++i) {
        const int kind = look.Buttons[static_cast<size_t>(i)];
        auto* b = new QPushButton(Panel_MSG_Btn);
        b->setObjectName(QStringLiteral("Button_MSG_%1").arg(i + 1));
        b->setGeometry(strip.Button_Left + i * (strip.Button_Width + Button_Gap), 5, strip.Button_Width, 30);
        b->setCursor(Qt::PointingHandCursor);
        b->setProperty("tag", kind);
        b->setText(kind == Button_Yes  ? Decode_Text(Yes_Caption_)
                   : kind == Button_No ? Decode_Text(No_Caption_)
                                       : QStringLiteral("OK"));
        // The user font without its size; while skins are on the button is the skin's own, which
        // takes no focus, like the skin pack's speed buttons.
        widgets::Apply_User_Font(b, true, true, false, true, true);
        const bool skinned = Settings().Skin_On != 0;
        b->setProperty("skinned", skinned);
        b->setFocusPolicy(skinned ? Qt::NoFocus : Qt::StrongFocus);
        connect(b, &QPushButton::clicked, this, [this, kind] { Button_MSGClick(kind); });
        b->show();
        MSG_Buttons[static_cast<size_t>(i)] = b;
    }

    auto* label = new Message_Label(Panel_MSG_Txt);
    Label_MSG_Text = label;
    Label_MSG_Text->setObjectName("Label_MSG_Text");
    Label_MSG_Text->setGeometry(0, 0, Panel_MSG_Txt->width(), Panel_MSG_Txt->height());
    Label_MSG_Text->setAlignment(Qt::AlignCenter);
    Label_MSG_Text->setWordWrap(true);
    Label_MSG_Text->setMargin(Message_Margin);
    // 16 points in the user font's name and style (not its size or colour); a long text takes a
    // smaller size rather than running out of the window.
    QFont f = Label_MSG_Text->font();
    f.setPointSize(Message_Point_Size_Max);
    Label_MSG_Text->setFont(f);
    widgets::Apply_User_Font(Label_MSG_Text, true, true, false, true, false);
    f = Label_MSG_Text->font();
    f.setPointSize(Message_Point_Size(look.Text, f, label->Text_Rect().size()));
    Label_MSG_Text->setFont(f);
    Label_MSG_Text->setText(Decode_Text(look.Text));
    Set_Message_Color(Label_MSG_Text, shown.Color);
    Label_MSG_Text->show();

    if (Label_MSG_Countdown && !Settings().Skin_On)
        Set_Message_Color(Label_MSG_Countdown, Countdown_Color);

    if (countdown) {
        Remaining_Ms_ = look.Countdown_Ms;
        Ticks_Left_ = look.Countdown_Ms / Timer_MSG.interval();
        Timer_MSG.start();
        Image_MSG->setEnabled(true);
    }
    Panel_MSG_Btn->move(Panel_MSG_Btn->x(), Panel_MSG_Txt->y() + Panel_MSG_Txt->height());
}

void TForm_MSG::Timer_MSGTimer()
{
    if (Ticks_Left_ <= 0) {
        Timer_MSG.stop();
        close();
        return;
    }
    Remaining_Ms_ -= Timer_MSG.interval();
    if (Label_MSG_Countdown)
        Label_MSG_Countdown->setText(Decode_Text(Countdown_Text(Countdown_Prefix_, Remaining_Ms_, Seconds_Unit_)));
    --Ticks_Left_;
    Draw_Wheel();
}

void TForm_MSG::Draw_Wheel()
{
    const int w = Image_MSG->width();
    const int h = Image_MSG->height();
    if (w <= 0 || h <= 0)
        return;
    const bool skin = Settings().Skin_On != 0;
    QImage wheel;
    Wheel_Spoke_ = monitoring::Draw_Busy_Wheel(0, 0, 360, Wheel_Steps, 2, w, h, Wheel_Spoke_, skin ? 0x000000 : Countdown_Color,
                                               skin ? 0xFFFFFF : 0x0000FF, wheel);
    Image_MSG->setPixmap(QPixmap::fromImage(wheel));
}

void TForm_MSG::Button_MSGClick(int button_kind)
{
    Timer_MSG.stop();
    Image_MSG->setEnabled(false);
    message_state().Button_Clicked(button_kind);
    // Close from the next tick, not from inside the button's own click.
    Ticks_Left_ = 0;
    Timer_MSG.setInterval(200);
    Timer_MSG.start();
}

void TForm_MSG::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

void TForm_MSG::FormClose()
{
    Timer_MSG.stop();
    Timer_MSG_run.stop();
    if (message_state().Closed())
        Timer_MSG_run.start();
    Free_Run_Time_Controls();
}

void TForm_MSG::Free_Run_Time_Controls()
{
    // Later deletion: a close may come while one of them is still delivering its click.
    auto drop = [](auto*& w) {
        if (w) {
            w->hide();
            w->deleteLater();
            w = nullptr;
        }
    };
    for (QPushButton*& b : MSG_Buttons)
        drop(b);
    drop(Label_MSG_Countdown);
    drop(Label_MSG_Text);
}

} // namespace shell
