#include "windows/firmware/TForm_Loader.h"

#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Parent_Backdrop.h"
#include "windows/widgets/Widget_Factory.h"
#include "tools/firmware/Firmware_List.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/firmware/Loader_Protocol.h"
#include "model/Configuration_State.h"
#include "model/Firmware_Image.h"
#include "model/Firmware_Versions.h"
#include "link/Comm_Request.h"
#include "link/Identity_Reply.h"
#include "link/Link.h"
#include "link/Link_Protocols.h"
#include "link/Link_Services.h"
#include "link/List_Link.h"
#include "link/Link_State.h"
#include "platform/File_System.h"
#include "platform/Win_Color.h"
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStyleOptionProgressBar>
#include <QStylePainter>

#include <algorithm>

namespace firmware {

using widgets::Placed;

namespace {

// Windows colour values.
using platform::cl::Red;
using platform::cl::Green;
using platform::cl::Lime;
using platform::cl::Blue;
constexpr uint32_t Window_Color = 0xFF000005;
using platform::cl::Button_Face;

constexpr int List_Step_Ms = 100;
constexpr int List_End_Ms = 500;
constexpr int Prompt_Blink_Ms = 1000;
constexpr int Gauge_Refresh_Ms = 250;

// The firmware that needs 2.30 before its boot loader can replace it.
constexpr const char* Needed_Version = "2.30";

std::string Once(const char* key) { return shell::Translate_Once(key); }

QLabel* Make_Label(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    QLabel* l = Placed<QLabel>(parent, name, {x, y, w, h});
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// A panel with a label filling it.
QWidget* Make_Panel(QWidget* parent, const char* name, const char* label_name, QLabel*& label, int x, int y, int w,
                    int h)
{
    QWidget* p = Placed<QFrame>(parent, name, {x, y, w, h});
    static_cast<QFrame*>(p)->setFrameShape(QFrame::Panel);
    static_cast<QFrame*>(p)->setFrameShadow(QFrame::Sunken);
    p->setAutoFillBackground(true);
    label = Placed<QLabel>(p, label_name, {2, 2, w - 4, h - 4});
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    return p;
}

// The transfer gauge writes its percent in two colours, as a Windows gauge does: over the filled
// part in a colour that reads on the fill (white on blue, black on lime), elsewhere in the bar's
// own text colour. The style draws the bar without its text. It steps four times a second through
// an upload: it paints the window's kept picture under itself, so a step repaints the gauge alone.
class Transfer_Gauge : public widgets::With_Backdrop<QProgressBar> {
public:
    using With_Backdrop::With_Backdrop;
    // The fill's colour as set (a skin's style may keep its own in the palette); none: the palette's.
    QColor Fill;

    // The kept picture holds the parents only: while a control below the gauge lies under it (the
    // prompt grown over the list), Qt paints what is under it as for any other control.
    void Sync_Opaque()
    {
        bool over_sibling = false;
        if (const QWidget* parent = parentWidget())
            for (const QObject* o : parent->children()) {
                if (o == this)
                    break;
                const QWidget* w = qobject_cast<const QWidget*>(o);
                if (w && !w->isWindow() && !w->isHidden() && w->geometry().intersects(geometry()))
                    over_sibling = true;
            }
        setAttribute(Qt::WA_OpaquePaintEvent, !over_sibling && !testAttribute(Qt::WA_StyledBackground));
    }

protected:
    bool event(QEvent* event) override
    {
        const bool done = With_Backdrop::event(event);
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::Move:
        case QEvent::Resize:
            Sync_Opaque();
            Groove_ = {};
            break;
        case QEvent::FontChange:
        case QEvent::EnabledChange:
        case QEvent::ActivationChange:
        case QEvent::LayoutDirectionChange:
        case QEvent::DynamicPropertyChange:
        case QEvent::Show:
        case QEvent::Hide:
            Groove_ = {};
            break;
        default:
            break;
        }
        return done;
    }
    void paintEvent(QPaintEvent* event) override
    {
        QStyleOptionProgressBar opt;
        initStyleOption(&opt);
        const QString text = opt.textVisible ? opt.text : QString();
        opt.textVisible = false;
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            // The bar as the style draws it is its groove, then its contents over it. The groove
            // over what lies under it does not move with the value: it is drawn once and kept.
            if (Backdrop()->Taking())
                return;
            QPainter p(this);
            p.drawPixmap(0, 0, Groove(opt));
        } else if (!Backdrop()->Paint_Under(event)) {
            return;
        }
        QStylePainter p(this);
        if (testAttribute(Qt::WA_OpaquePaintEvent)) {
            QStyleOptionProgressBar contents = opt;
            contents.rect = style()->subElementRect(QStyle::SE_ProgressBarContents, &opt, this);
            p.drawControl(QStyle::CE_ProgressBarContents, contents);
        } else {
            p.drawControl(QStyle::CE_ProgressBar, opt);
        }
        if (text.isEmpty())
            return;
        const QRect bar = style()->subElementRect(QStyle::SE_ProgressBarContents, &opt, this);
        const qint64 span = qint64(maximum()) - minimum();
        const int filled =
            span > 0 ? int(bar.width() * std::clamp<qint64>(qint64(value()) - minimum(), 0, span) / span) : 0;
        const QRect fill(bar.x(), bar.y(), filled, bar.height());
        const QColor under = Fill.isValid() ? Fill : palette().color(QPalette::Highlight);
        // The fill's brightness as the eye sees it: blue is dark, lime light.
        const int luma = (299 * under.red() + 587 * under.green() + 114 * under.blue()) / 1000;
        const QColor on_fill = luma < 128 ? QColor(Qt::white) : QColor(Qt::black);
        p.setFont(font());
        p.setPen(palette().color(QPalette::WindowText));
        // Until the fill reaches the text (with a font height to spare for any glyph's overhang),
        // nothing of the text lies on it: the text is drawn once, in the bar's own colour.
        const QFontMetrics metrics(font());
        const int spare = metrics.height();
        if (fill.isEmpty() || fill.right() < (width() - metrics.horizontalAdvance(text)) / 2 - spare) {
            p.setClipRect(rect());
            p.drawText(rect(), Qt::AlignCenter, text);
            return;
        }
        p.setClipRegion(QRegion(rect()).subtracted(fill));
        p.drawText(rect(), Qt::AlignCenter, text);
        p.setClipRect(fill);
        p.setPen(on_fill);
        p.drawText(rect(), Qt::AlignCenter, text);
    }

private:
    // What the groove was drawn for: the picture under the gauge, the gauge's size and what of its
    // state and palette the style reads.
    struct Groove_Key {
        quint64 Backdrop = 0;
        QSize Size;
        qreal Ratio = 0;
        QStyle::State State;
        Qt::LayoutDirection Direction = Qt::LeftToRight;
        qint64 Palette = 0;
        const QStyle* Style = nullptr;
        bool operator==(const Groove_Key&) const = default;
    };
    struct Kept_Groove {
        Groove_Key Key;
        QPixmap Picture;
    };
    Kept_Groove Groove_;

    const QPixmap& Groove(const QStyleOptionProgressBar& opt)
    {
        const Groove_Key key{Backdrop()->Generation(), size(),  devicePixelRatioF(), opt.state,
                             opt.direction,            palette().cacheKey(), style()};
        if (Groove_.Picture.isNull() || !(Groove_.Key == key)) {
            QPixmap picture(size() * key.Ratio);
            picture.setDevicePixelRatio(key.Ratio);
            QStylePainter gp(&picture, this);
            Backdrop()->Paint_Back(gp, rect());
            QStyleOptionProgressBar groove = opt;
            groove.rect = style()->subElementRect(QStyle::SE_ProgressBarGroove, &opt, this);
            gp.drawControl(QStyle::CE_ProgressBarGroove, groove);
            gp.end();
            // The backdrop's generation is read after its picture was taken.
            Groove_Key made = key;
            made.Backdrop = Backdrop()->Generation();
            Groove_ = {made, std::move(picture)};
        }
        return Groove_.Picture;
    }
};

void Paint(QWidget* w, uint32_t back, uint32_t text, bool transparent)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, platform::Win_Color(back));
    p.setColor(QPalette::WindowText, platform::Win_Color(text));
    w->setPalette(p);
    w->setAutoFillBackground(!transparent);
}

} // namespace


TForm_Loader::TForm_Loader(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Loader");
    setWindowTitle(QStringLiteral("Loader"));
    // No border icons: the window closes only through Exit and Close_Loader.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(800, 536);

    Label_Connect_Loader = Make_Label(this, "Label_Connect_Loader", 8, 6, 420, 18);
    Panel_Connect_Loader =
        Make_Panel(this, "Panel_Connect_Loader", "Label_Connect_Loader_Panel", Label_Connect_Loader_Panel, 8, 26, 420, 26);
    Panel_Connect_Loader_PerCent = Make_Panel(this, "Panel_Connect_Loader_PerCent", "Label_Connect_Loader_PerCent",
                                              Label_Connect_Loader_PerCent, 432, 26, 64, 26);
    Label_Loader_File_List = Make_Label(this, "Label_Loader_File_List", 8, 58, 420, 18);
    ListBox_Loader_File_List = Placed<QListWidget>(this, "ListBox_Loader_File_List", {8, 78, 784, 220});
    // Columns line up only in a fixed-pitch font (the system's own: Courier New is rarely there).
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setBold(true);
    ListBox_Loader_File_List->setFont(fixed);
    Panel_Loader_Prompt =
        Make_Panel(this, "Panel_Loader_Prompt", "Label_Loader_Prompt", Label_Loader_Prompt, 8, 301, 784, 44);
    Label_Loader_Prompt->setWordWrap(true);
    Gauge_Loader_Transmit = Placed<Transfer_Gauge>(this, "Gauge_Loader_Transmit", {8, 349, 784, 20});
    Gauge_Loader_Transmit->setRange(0, 1);
    Gauge_Loader_Transmit->setValue(0);
    Gauge_Loader_Transmit->setFormat("%p%");

    GroupBox_Loader = Placed<QGroupBox>(this, "GroupBox_Loader", {8, 376, 390, 110});
    Label_Loader_File_Name = Make_Label(GroupBox_Loader, "Label_Loader_File_Name", 10, 22, 100, 22);
    Label_Loader_File_Data = Make_Label(GroupBox_Loader, "Label_Loader_File_Data", 10, 50, 100, 22);
    Label_Loader_File_Ver = Make_Label(GroupBox_Loader, "Label_Loader_File_Ver", 10, 78, 100, 22);
    Edit_Loader_File_Name = Placed<QLineEdit>(GroupBox_Loader, "Edit_Loader_File_Name", {114, 22, 266, 22});
    Edit_Loader_File_Data = Placed<QLineEdit>(GroupBox_Loader, "Edit_Loader_File_Data", {114, 50, 266, 22});
    Edit_Loader_File_Ver = Placed<QLineEdit>(GroupBox_Loader, "Edit_Loader_File_Ver", {114, 78, 266, 22});
    for (QLineEdit* e : {Edit_Loader_File_Name, Edit_Loader_File_Data, Edit_Loader_File_Ver})
        e->setReadOnly(true);

    GroupBox_Loader_Filter = Placed<QGroupBox>(this, "GroupBox_Loader_Filter", {406, 376, 386, 110});
    Label_Loader_Filter_Device = Make_Label(GroupBox_Loader_Filter, "Label_Loader_Filter_Device", 10, 30, 170, 22);
    Label_Loader_Filter_Cylinder = Make_Label(GroupBox_Loader_Filter, "Label_Loader_Filter_Cylinder", 10, 68, 170, 22);
    ComboBox_Loader_Filter_Device =
        Placed<QComboBox>(GroupBox_Loader_Filter, "ComboBox_Loader_Filter_Device", {186, 30, 186, 24});
    ComboBox_Loader_Filter_Cylinder =
        Placed<QComboBox>(GroupBox_Loader_Filter, "ComboBox_Loader_Filter_Cylinder", {186, 68, 186, 24});
    for (const char* n : {"4", "5", "6", "8"})
        ComboBox_Loader_Filter_Cylinder->addItem(n);

    Button_Loader_Load = Placed<QPushButton>(this, "Button_Loader_Load", {8, 494, 390, 34});
    Button_Loader_Exit = Placed<QPushButton>(this, "Button_Loader_Exit", {406, 494, 386, 34});

    Timer_Loader.setInterval(Prompt_Blink_Ms);
    Timer_Loader_List.setInterval(List_Step_Ms);
    connect(&Timer_Loader, &QTimer::timeout, this, [this] { Timer_LoaderTimer(); });
    connect(&Timer_Loader_List, &QTimer::timeout, this, [this] { Timer_Loader_ListTimer(); });
    Timer_Loader_Gauge.setInterval(Gauge_Refresh_Ms);
    Timer_Loader_Gauge.setSingleShot(true);
    connect(&Timer_Loader_Gauge, &QTimer::timeout, this, [this] { Timer_Loader_GaugeTimer(); });
    connect(Button_Loader_Load, &QPushButton::clicked, this, [this] { Button_Loader_LoadClick(); });
    connect(Button_Loader_Exit, &QPushButton::clicked, this, [this] { Button_Loader_ExitClick(); });
    connect(ListBox_Loader_File_List, &QListWidget::itemClicked, this, [this] { ListBox_Loader_File_ListClick(); });
    connect(ComboBox_Loader_Filter_Device, &QComboBox::activated, this, [this] { ComboBox_Loader_Filter_DeviceChange(); });
    connect(ComboBox_Loader_Filter_Cylinder, &QComboBox::activated, this,
            [this] { ComboBox_Loader_Filter_CylinderChange(); });

    Loader_Form_Translate();
    Button_Loader_Load->setEnabled(false);
    // The exchange reaches this window from its making on, not only once it has been shown.
    Bind_Exchange();
}

TForm_Loader::~TForm_Loader()
{
    if (comm::Current_Port_Owner() == this)
        comm::Set_Port_Owner(nullptr);
}

void TForm_Loader::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // The main window is disabled while the loader is open: clicked, it must not cover the loader.
    widgets::Keep_Above_Main_Window(this);
    if (!Loader_Shown_Flag)
        Form_Show();
}

void TForm_Loader::closeEvent(QCloseEvent* event)
{
    // The window system's close (its box, Alt+F4) is refused: Exit and Close_Loader close it. The
    // program's own close, as when the application quits, goes through.
    if (closing_ || !event->spontaneous())
        event->accept();
    else
        event->ignore();
}

// Escape must not close the window behind the exchange's back.
void TForm_Loader::reject() {}

void TForm_Loader::Bind_Exchange()
{
    // The window bound last is the exchange's window side, alone: at its making and again at every
    // showing, since a reset of the exchange lets its receivers go.
    Loader_Protocol* ex = &loader();
    ex->disconnect();
    connect(ex, &Loader_Protocol::Connected_State, this, &TForm_Loader::Loader_Connected_State);
    connect(ex, &Loader_Protocol::Close_Loader, this, &TForm_Loader::Close_Loader);
    connect(ex, &Loader_Protocol::Upload_Completed, this, &TForm_Loader::Upload_Completed);
    connect(ex, &Loader_Protocol::Upload_Stopped, this, &TForm_Loader::Upload_Stopped);
    connect(ex, &Loader_Protocol::Upload_Interrupted, this, &TForm_Loader::Upload_Interrupted);
    connect(ex, &Loader_Protocol::Gauge_Changed, this, &TForm_Loader::Gauge_Changed);
}

void TForm_Loader::Form_Show()
{
    State& fw = state();
    Loader_Protocol& ex = loader();
    Bind_Exchange();
    hex_folder_ = HEX_Folder();
    HEX_File_List = List_HEX_Files(hex_folder_);
    Loader_Shown_Flag = 1;
    closing_ = false;
    Loader_Form_Translate();
    fw.Loader_Active_Flag = 1;
    comm::Set_Port_Owner(this);
    Button_Loader_Load->setEnabled(false);
    Timer_Loader.stop();

    // The port is the loader's from here: the normal link is taken down first.
    if (comm::Link* link = comm::Link::Active()) {
        link->Timer_Sending.stop();
        link->Link_Lost();
        link->Timer_Sending.stop();
    }
    Q_EMIT Main_Window_Enable_Asked(false);

    ex.Loader_Version_Text.clear();
    ex.Loader_Version = 0;
    comm::List_Link_Quality_Stop();
    ex.Power_Cycle_Flag = 0;
    ex.Loader_Restart_Flag = 0;
    fw.Loader_Connected_Flag = 0;
    Loader_Disconnected_State();
}

void TForm_Loader::Set_Connect_Label(const std::string& text, int back_slot)
{
    Label_Connect_Loader_Panel->setText(shell::Decode_Text(text));
    const bool skin = shell::Use_Skin_Colors();
    Paint(Label_Connect_Loader_Panel, shell::Scheme_Color(back_slot), shell::Scheme_Color(back_slot + 1), skin);
    Paint(Panel_Connect_Loader, shell::Scheme_Color(back_slot), shell::Scheme_Color(back_slot + 1), skin);
}

void TForm_Loader::Loader_Disconnected_State()
{
    State& fw = state();
    Loader_Protocol& ex = loader();
    if (Firmware_Not_Replaceable(comm::view().Firmware_Version)) {
        ex.Send_Loader_Poll();
        Show_Loader_Prompt(2, true);
        return;
    }
    fw.Loader_Connected_Flag = 0;
    Button_Loader_Load->setEnabled(false);
    Set_Connect_Label(Once("Panel_Desconnect_Loader"), 48);
    if (ex.Loader_Restart_Flag) {
        Show_Loader_Prompt(1, true);
    } else if (ex.Loader_Version >= 1 && ex.Loader_Version <= 4) {
        if (ex.Power_Cycle_Flag)
            Show_Loader_Prompt(3, true);
        else {
            ex.Power_Cycle_Flag = 1;
            Show_Loader_Prompt(1, true);
        }
    } else {
        ListBox_Loader_File_List->clear();
        Line_Files.clear();
        Edit_Loader_File_Name->clear();
        Edit_Loader_File_Data->clear();
        Edit_Loader_File_Ver->clear();
        Label_Loader_Prompt->clear();
        Show_Loader_Prompt(1, true);
    }
    if (!ex.Loader_Restart_Flag)
        Setup_Loader_Filters(false);
    ex.Close_Firmware_File();
    ex.Send_Loader_Poll();
    if (ex.Loader_Version == 0 || ex.Loader_Version > 4) {
        if (comm::Link_Protocols* p = comm::Installed_Link_Protocols())
            p->Link_Quality_Reset();
    }
    ex.Loader_Version_Text.clear();
    ex.Loader_Version = 0;
}

void TForm_Loader::Loader_Connected_State()
{
    Loader_Protocol& ex = loader();
    state().Loader_Connected_Flag = 1;
    Set_Connect_Label(Once("Panel_Connect_Loader") + " : " + ex.Loader_Version_Text, 36);
    Button_Loader_Load->setEnabled(false);
    if (ex.Loader_Restart_Flag) {
        if (Prompt_Covers_List())
            Show_Loader_Prompt(1, false);
    } else if (ex.Loader_Version > 4) {
        Begin_Loader_File_List();
    } else if (ex.Power_Cycle_Flag) {
        ex.Power_Cycle_Flag = 0;
        Begin_Loader_File_List();
    } else {
        Show_Loader_Prompt(3, true);
    }
}

void TForm_Loader::Port_Reopened()
{
    Loader_Protocol& ex = loader();
    // An upload under way goes again from the file's start once the boot loader answers.
    if (ex.Firmware_File_Open)
        ex.Loader_Restart_Flag = 1;
    Loader_Disconnected_State();
}

void TForm_Loader::Loader_Watchdog()
{
    Loader_Protocol& ex = loader();
    if (ex.Firmware_File_Open)
        ex.Loader_Restart_Flag = 1;
    if (state().Loader_Connected_Flag)
        Loader_Disconnected_State();
    else
        ex.Send_Loader_Poll();
}

void TForm_Loader::Reply() { loader().Loader_Reply(); }
void TForm_Loader::Time_Out() { loader().Loader_Time_Out(); }
void TForm_Loader::Quality_Ran_Out() { Loader_Disconnected_State(); }
void TForm_Loader::Watchdog() { Loader_Watchdog(); }

void TForm_Loader::Upload_Interrupted()
{
    if (!Prompt_Covers_List())
        Show_Loader_Prompt(1, false);
}

std::string TForm_Loader::Resume_Notice() const
{
    return loader().Loader_Restart_Flag ? Once("Label_Loader_msg_Resume") + "\n" : std::string();
}

bool TForm_Loader::Prompt_Covers_List() const { return Label_Loader_File_List->isHidden(); }

void TForm_Loader::Set_Prompt_Color(uint32_t color)
{
    Prompt_Color = color;
    QPalette p = Label_Loader_Prompt->palette();
    p.setColor(QPalette::WindowText, platform::Win_Color(color));
    Label_Loader_Prompt->setPalette(p);
    // A skin's style sheet would otherwise draw the prompt in its own label colour.
    Label_Loader_Prompt->setStyleSheet(
        QStringLiteral("#%1 { color: %2; }").arg(Label_Loader_Prompt->objectName(), platform::Win_Color(color).name()));
}

void TForm_Loader::Set_Prompt(const std::string& text, uint32_t color, int size, bool underline, Qt::Alignment align)
{
    QFont f = Label_Loader_Prompt->font();
    f.setBold(true);
    f.setUnderline(underline);
    f.setPointSize(std::max(1, size));
    Label_Loader_Prompt->setAlignment(align | Qt::AlignVCenter);
    Label_Loader_Prompt->setText(shell::Decode_Text(text));
    // A prompt longer than its line (the resume notice over the update message, a large user
    // font, a small screen's font) takes a smaller font rather than losing its last lines.
    widgets::Fit_Font_To_Box(Label_Loader_Prompt, f);
    Label_Loader_Prompt->setFont(f);
    Set_Prompt_Color(color);
    covering_text_ = false;
}

void TForm_Loader::Show_Loader_Prompt(int kind, bool show)
{
    const int grow = ListBox_Loader_File_List->height() + Gauge_Loader_Transmit->height() + 6;
    const QRect g = Panel_Loader_Prompt->geometry();
    if (show && !Prompt_Covers_List()) {
        Panel_Loader_Prompt->setGeometry(g.x(), ListBox_Loader_File_List->y(), g.width(), g.height() + grow);
        Label_Loader_File_List->hide();
    } else if (!show && Prompt_Covers_List()) {
        Panel_Loader_Prompt->setGeometry(g.x(), ListBox_Loader_File_List->geometry().bottom() + 1 + 3, g.width(),
                                         g.height() - grow);
        Label_Loader_File_List->show();
    }
    static_cast<Transfer_Gauge*>(Gauge_Loader_Transmit)->Sync_Opaque();
    // The transfer gauge stays above a covering prompt, so the prompt's text ends above the gauge.
    const int under_gauge = Prompt_Covers_List() ? Gauge_Loader_Transmit->height() + 4 : 0;
    Label_Loader_Prompt->setGeometry(2, 2, Panel_Loader_Prompt->width() - 4,
                                     Panel_Loader_Prompt->height() - 4 - under_gauge);
    const int font_size = shell::Settings().Font_Size;
    Loader_Protocol& ex = loader();
    if (show) {
        Label_Loader_Prompt->clear();
        Paint(Panel_Loader_Prompt, Window_Color, 0, false);
        Paint(Label_Loader_Prompt, Window_Color, 0, false);
        if (kind == 1) {
            std::string text;
            // A line feed alone: a carriage return after it would start the next line with a blank.
            for (int i = 1; i <= 8; ++i)
                text += std::to_string(i) + ". " + Once(("Label_Loader_msg_Help_" + std::to_string(i)).c_str()) + "\n";
            Set_Prompt(Resume_Notice() + text, Blue, font_size, false, Qt::AlignLeft);
        } else if (kind == 2) {
            Set_Prompt(Once("Label_Loader_Prompt") + " " + Needed_Version, Red, 20, true, Qt::AlignHCenter);
        } else if (kind == 3) {
            if (!ex.Power_Cycle_Flag) {
                ex.Power_Cycle_Flag = 1;
                Set_Prompt(Once("Label_Loader_Prompt_off"), Red, 20, false, Qt::AlignHCenter);
                Timer_Loader.start();
            } else {
                Set_Prompt(Once("Label_Loader_Prompt_on"), Blue, 20, false, Qt::AlignHCenter);
                Timer_Loader.stop();
            }
        }
        covering_text_ = true;
        return;
    }
    Paint(Panel_Loader_Prompt, Button_Face, 0, false);
    Paint(Label_Loader_Prompt, Button_Face, 0, false);
    // A text set since the covering (the listing's) stays; the covering's own would not fit the line.
    const std::string text = ex.Loader_Restart_Flag
                                 ? Once("Label_Loader_msg_UpDate_1") + "\n" + Once("Label_Loader_msg_UpDate_2")
                             : covering_text_ ? std::string()
                                              : shell::Encode_Text(Label_Loader_Prompt->text());
    Set_Prompt(Resume_Notice() + text, ex.Loader_Restart_Flag ? Red : Blue, font_size, false, Qt::AlignHCenter);
}

void TForm_Loader::Timer_LoaderTimer() { Set_Prompt_Color(Prompt_Color == Red ? Green : Red); }

void TForm_Loader::Lock_Loader_Controls(bool on)
{
    Button_Loader_Load->setEnabled(!on);
    ListBox_Loader_File_List->setEnabled(!on);
    Label_Loader_Filter_Device->setEnabled(false);
    Label_Loader_Filter_Cylinder->setEnabled(false);
    ComboBox_Loader_Filter_Device->setEnabled(false);
    ComboBox_Loader_Filter_Cylinder->setEnabled(false);
}

void TForm_Loader::Loader_Form_Translate()
{
    const shell::Settings_Class& s = shell::Settings();
    for (QWidget* w : findChildren<QWidget*>())
        if (w != ListBox_Loader_File_List && w != Label_Loader_Prompt)
            widgets::Apply_User_Font(w, true, true, true, false, false);
    const bool english = s.Language == "English";
    if (!english)
        shell::Load_Language_File();
    auto t = [](const char* key) { return shell::Decode_Text(shell::Translate(key)); };
    setWindowTitle(t("Form_Loader"));
    Label_Connect_Loader->setText(t("Label_Connect_Loader"));
    // Under the skin a box's caption is the skin's label over a gap in the frame (the shared
    // caption step keeps both, below); a title of the box's own would be drawn beside the label.
    if (!s.Skin_On) {
        GroupBox_Loader->setTitle(t("GroupBox_Loader"));
        GroupBox_Loader_Filter->setTitle(t("GroupBox_Loader_Filter"));
    }
    Label_Loader_File_Name->setText(t("Label_Loader_File_Name"));
    Label_Loader_File_Data->setText(t("Label_Loader_File_Data"));
    Label_Loader_File_Ver->setText(t("Label_Loader_File_Ver"));
    Label_Loader_File_List->setText(t("Label_Loader_File_List"));
    Label_Loader_Filter_Device->setText(t("Label_Loader_Filter_Device"));
    Label_Loader_Filter_Cylinder->setText(t("Label_Loader_Filter_Cylinder"));
    Button_Loader_Load->setText(t("Button_Loader_Load"));
    Button_Loader_Exit->setText(t("Button_Loader_Exit"));
    if (!english) {
        shell::Release_Language_File();
        const std::string caption = shell::Form_Caption_English("Form_Loader");
        if (!caption.empty())
            setWindowTitle(shell::Decode_Text(caption));
    }
    // The caption step reads the language file itself.
    if (s.Skin_On)
        shell::Caption_Group_Boxes();
}

void TForm_Loader::Show_Gauge()
{
    const Loader_Protocol& ex = loader();
    const int max = int(std::max<int64_t>(ex.Gauge_Max, 1));
    gauge_pending_ = false;
    if (Gauge_Loader_Transmit->maximum() != max)
        Gauge_Loader_Transmit->setRange(0, max);
    Gauge_Loader_Transmit->setValue(int(std::clamp<int64_t>(ex.Gauge_Progress, 0, max)));
}

void TForm_Loader::Gauge_Changed()
{
    // Every frame moves the gauge; drawing each step would cost more than the frame. The steps in
    // between wait for the refresh timer; the first, the last and a reset go at once.
    const Loader_Protocol& ex = loader();
    const bool edge = ex.Gauge_Progress <= 1 || ex.Gauge_Progress >= ex.Gauge_Max ||
                      Gauge_Loader_Transmit->maximum() != int(std::max<int64_t>(ex.Gauge_Max, 1));
    if (edge) {
        Show_Gauge();
        return;
    }
    if (Timer_Loader_Gauge.isActive()) {
        gauge_pending_ = true;
        return;
    }
    Show_Gauge();
    Timer_Loader_Gauge.start();
}

void TForm_Loader::Timer_Loader_GaugeTimer()
{
    if (!gauge_pending_)
        return;
    Show_Gauge();
    Timer_Loader_Gauge.start();
}

static void Gauge_Color(QProgressBar* g, uint32_t color)
{
    const QColor c = platform::Win_Color(color);
    QPalette p = g->palette();
    p.setColor(QPalette::Highlight, c);
    g->setPalette(p);
    // A skin's style sheet would otherwise fill the bar in its own colour.
    g->setStyleSheet(QStringLiteral("#%1::chunk { background-color: %2; }").arg(g->objectName(), c.name()));
    if (auto* gauge = dynamic_cast<Transfer_Gauge*>(g))
        gauge->Fill = c;
}

void TForm_Loader::Upload_Completed()
{
    Gauge_Color(Gauge_Loader_Transmit, Lime);
    Show_Gauge();
    Set_Prompt(Once("Label_Loader_msg_Completion"), Green, shell::Settings().Font_Size, false, Qt::AlignHCenter);
    Lock_Loader_Controls(false);
}

void TForm_Loader::Upload_Stopped(const std::string& key)
{
    Lock_Loader_Controls(false);
    Gauge_Loader_Transmit->setValue(0);
    const std::string text = Once(key.c_str());
    Set_Prompt(text, Red, shell::Settings().Font_Size, false, Qt::AlignHCenter);
    shell::Show_Message(shell::Kind_Text, text, Red);
}

void TForm_Loader::Button_Loader_LoadClick()
{
    State& fw = state();
    Loader_Protocol& ex = loader();
    // A line must be chosen (the folder alone exists too), and the file is checked again: it may
    // have changed since it was listed. Nothing is sent otherwise.
    if (ListBox_Loader_File_List->currentRow() < 0)
        return;
    Image_Info info;
    std::string image;
    const Load_Refusal refusal =
        Check_File_For_Load(hex_folder_, fw.Selected_HEX_File, fw.Loader_Device_Letter, info, &image);
    if (refusal == Load_Refusal::No_File)
        return;
    if (refusal != Load_Refusal::None) {
        shell::Show_Message(shell::Kind_Text, Once(Load_Refusal_Key(refusal).c_str()) + " \"" + fw.Selected_HEX_File + "\"",
                            Red);
        return;
    }
    fw.Refused_Version_Flag = 0;
    ex.Loader_Restart_Flag = 0;
    shell::Show_Message(shell::Kind_Loader_Save_CFG, "", Blue);
    std::string why;
    if (!Write_Temp_CFG(&why)) {
        // Replaces the pending "saved" message: the copy was not written and nothing is sent.
        shell::Show_Message(shell::Kind_Text, Once("Error_Loader_Temp_CFG") + " " + why, Red);
        return;
    }
    ex.Firmware_Path = hex_folder_ + fw.Selected_HEX_File;
    // The bytes just checked are what goes out, to the end of the upload and through its restarts.
    if (!ex.Open_Firmware_Image(std::move(image))) {
        shell::Show_Message(shell::Kind_Text, Once("Error_Loader_File_Read"), Red);
        return;
    }
    Gauge_Color(Gauge_Loader_Transmit, Blue);
    Show_Gauge();
    Set_Prompt(Once("Label_Loader_msg_UpDate_1") + "\n" + Once("Label_Loader_msg_UpDate_2"), Red,
               shell::Settings().Font_Size, false, Qt::AlignHCenter);
    comm::Request_Job(comm::Comm_Request_Loader_Start);
    Lock_Loader_Controls(true);
}

void TForm_Loader::Button_Loader_ExitClick()
{
    if (!state().Loader_Connected_Flag || loader().Loader_Restart_Flag)
        Close_Loader();
    else
        comm::Request_Job(comm::Comm_Request_Loader_Quit);
    Q_EMIT Main_Form_Style_Restore_Asked();
    Loader_Shown_Flag = 0;
}

void TForm_Loader::Close_Loader()
{
    State& fw = state();
    Loader_Protocol& ex = loader();
    HEX_File_List.clear();
    Timer_Loader.stop();
    Timer_Loader_List.stop();
    Timer_Loader_UpDate().stop();
    Q_EMIT Main_Window_Enable_Asked(true);
    fw.Loader_Connected_Flag = 0;
    ex.Loader_Restart_Flag = 0;
    fw.Loader_Active_Flag = 0;
    comm::Set_Port_Owner(nullptr);
    ex.Close_Firmware_File();
    Lock_Loader_Controls(false);
    if (Prompt_Covers_List())
        Show_Loader_Prompt(1, false);
    comm::Resume_After_Loader();
    closing_ = true;
    close();
    Loader_Shown_Flag = 0;
}

// ---- The file list ----

void TForm_Loader::Begin_Loader_File_List()
{
    State& fw = state();
    hex_folder_ = HEX_Folder();
    fw.Loader_Filter_Mode = comm::view().Firmware_Version == 0 || !fw.Loader_Auto_Filter ? 1 : 0;
    Setup_Loader_Filters(fw.Loader_Filter_Mode != 0);
    Start_File_List();
    if (Prompt_Covers_List())
        Show_Loader_Prompt(1, false);
}

void TForm_Loader::Show_Combo_Text(QComboBox* box, const std::string& text)
{
    const QSignalBlocker block(box);
    const QString t = shell::Decode_Text(text);
    int i = box->findText(t);
    if (i < 0) {
        box->addItem(t);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

void TForm_Loader::Setup_Loader_Filters(bool on)
{
    State& fw = state();
    GroupBox_Loader_Filter->setEnabled(on);
    for (QWidget* w : {static_cast<QWidget*>(Label_Loader_Filter_Device), static_cast<QWidget*>(Label_Loader_Filter_Cylinder),
                       static_cast<QWidget*>(ComboBox_Loader_Filter_Device),
                       static_cast<QWidget*>(ComboBox_Loader_Filter_Cylinder)})
        w->setEnabled(on);
    if (on) {
        {
            const QSignalBlocker block(ComboBox_Loader_Filter_Device);
            ComboBox_Loader_Filter_Device->clear();
            for (const std::string& item : Filter_Device_Items())
                ComboBox_Loader_Filter_Device->addItem(shell::Decode_Text(item));
            ComboBox_Loader_Filter_Device->setCurrentIndex(0);
        }
        fw.Filter_Device_Name.clear();
        fw.Filter_Cylinders = 4;
        Show_Combo_Text(ComboBox_Loader_Filter_Cylinder, "4");
    } else {
        Show_Combo_Text(ComboBox_Loader_Filter_Device, comm::view().Model_Caption);
        Show_Combo_Text(ComboBox_Loader_Filter_Cylinder,
                        std::to_string(configuration::state().Configuration.Inject_Num));
    }
}

void TForm_Loader::Enable_Filter_Combos(bool on)
{
    if (!GroupBox_Loader_Filter->isEnabled())
        return;
    ComboBox_Loader_Filter_Device->setEnabled(on);
    if (Label_Loader_Filter_Cylinder->isEnabled())
        ComboBox_Loader_Filter_Cylinder->setEnabled(on);
}

void TForm_Loader::Start_File_List()
{
    State& fw = state();
    fw.Version_Family = Select_Version_Family(comm::view().Firmware_Version);
    ListBox_Loader_File_List->clear();
    Line_Files.clear();
    fw.Selected_HEX_File.clear();
    Timer_Loader_List.setInterval(List_Step_Ms);
    fw.Update_List_Index = 0;
    List_Builder_.Start(hex_folder_, HEX_File_List, fw.Update_Version);
    if (!List_Builder_.Has_Files())
        return;
    Gauge_Color(Gauge_Loader_Transmit, Blue);
    Gauge_Loader_Transmit->setRange(0, List_Builder_.Maximum());
    Gauge_Loader_Transmit->setValue(0);
    Set_Prompt(Once("Label_Loader_msg_Filtering"), Blue, shell::Settings().Font_Size, false, Qt::AlignHCenter);
    Timer_Loader_List.start();
}

void TForm_Loader::Timer_Loader_ListTimer()
{
    State& fw = state();
    if (Timer_Loader_List.interval() == List_End_Ms) {
        Gauge_Loader_Transmit->setValue(0);
        Timer_Loader_List.stop();
        // Only the offered version goes by itself: when its file failed its check since the scan,
        // no other line is sent in its place.
        if (fw.Refused_Version_Flag && List_Builder_.Holds_Offered_Version(ListBox_Loader_File_List->currentRow()))
            Button_Loader_LoadClick();
        return;
    }
    Add_Next_List_File();
}

void TForm_Loader::Add_Next_List_File()
{
    State& fw = state();
    if (List_Builder_.Finished()) {
        Timer_Loader_List.stop();
        return;
    }
    List_Filter filter;
    filter.Loader_Filter_Mode = fw.Loader_Filter_Mode;
    filter.Version_Family = fw.Version_Family;
    filter.Model_Caption = comm::view().Model_Caption;
    filter.Loader_Device_Letter = fw.Loader_Device_Letter;
    filter.Filter_Device_Name = fw.Filter_Device_Name;
    filter.Filter_Cylinders = fw.Filter_Cylinders;
    const File_List_Builder::Tick tick = List_Builder_.Add_Next_List_File(filter);
    fw.Filter_Cylinders = uint8_t(filter.Filter_Cylinders);
    Gauge_Loader_Transmit->setValue(List_Builder_.Progress());
    if (tick.Filter.Cylinder_Controls_Set) {
        Label_Loader_Filter_Cylinder->setEnabled(tick.Filter.Cylinder_Enabled);
        ComboBox_Loader_Filter_Cylinder->setEnabled(tick.Filter.Cylinder_Enabled);
        if (tick.Filter.Cylinder_Box != 0)
            Show_Combo_Text(ComboBox_Loader_Filter_Cylinder, std::to_string(tick.Filter.Cylinder_Box));
    }
    if (tick.Added) {
        const List_Entry& line = List_Builder_.Lines().back();
        ListBox_Loader_File_List->addItem(shell::Decode_Text(line.Text));
        Line_Files.push_back(line.File_Name);
    }
    if (!List_Builder_.Finished())
        return;
    fw.Update_List_Index = List_Builder_.Update_List_Index();
    Set_Prompt(Once(ListBox_Loader_File_List->count() == 0 ? "Label_Loader_msg_No_Files" : "Label_Loader_msg_Select"),
               Blue, shell::Settings().Font_Size, false, Qt::AlignHCenter);
    ListBox_Loader_File_List->setFocus();
    Timer_Loader_List.setInterval(List_End_Ms);
    if (fw.Update_Version > 0 && List_Builder_.Holds_Offered_Version(fw.Update_List_Index)) {
        ListBox_Loader_File_List->setCurrentRow(fw.Update_List_Index);
        Show_Selected_File();
    }
}

void TForm_Loader::Show_Selected_File()
{
    State& fw = state();
    const int row = ListBox_Loader_File_List->currentRow();
    if (row < 0 || size_t(row) >= Line_Files.size())
        return;
    fw.Selected_HEX_File = Line_Files[size_t(row)];
    const Selected_File_View v =
        firmware::Show_Selected_File(hex_folder_, fw.Selected_HEX_File, fw.Loader_Filter_Mode != 0, fw.Image);
    Edit_Loader_File_Name->setText(shell::Decode_Text(v.Name));
    Edit_Loader_File_Data->setText(shell::Decode_Text(v.Date));
    Edit_Loader_File_Ver->setText(shell::Decode_Text(v.Version));
    Set_Prompt(v.Prompt, v.Prompt_Red ? Red : Blue, shell::Settings().Font_Size, false, Qt::AlignHCenter);
    Button_Loader_Load->setEnabled(true);
}

void TForm_Loader::ListBox_Loader_File_ListClick() { Show_Selected_File(); }

void TForm_Loader::ComboBox_Loader_Filter_DeviceChange()
{
    State& fw = state();
    const int i = ComboBox_Loader_Filter_Device->currentIndex();
    if (i < 0)
        return;
    fw.Filter_Device_Name = i == 0 ? std::string() : shell::Encode_Text(ComboBox_Loader_Filter_Device->currentText());
    fw.Loader_Filter_Mode = 1;
    Start_File_List();
}

void TForm_Loader::ComboBox_Loader_Filter_CylinderChange()
{
    State& fw = state();
    if (ComboBox_Loader_Filter_Cylinder->currentIndex() < 0)
        return;
    fw.Filter_Cylinders = uint8_t(ComboBox_Loader_Filter_Cylinder->currentText().toInt());
    fw.Loader_Filter_Mode = 1;
    Start_File_List();
}

// ---- Link quality ----

void TForm_Loader::Show_Link_Quality(int32_t quality, int back_slot)
{
    // Each accepted frame tells 100 % again: only a change is drawn.
    const Quality_Shown shown{quality, shell::Scheme_Color(back_slot), shell::Scheme_Color(back_slot + 1),
                              shell::Use_Skin_Colors()};
    if (shown == quality_shown_)
        return;
    quality_shown_ = shown;
    Label_Connect_Loader_PerCent->setText(QString::number(quality) + "%");
    Paint(Label_Connect_Loader_PerCent, shown.Back, shown.Text, shown.Skin);
}

void TForm_Loader::Link_Quality_Stopped()
{
    quality_shown_ = {};
    const bool connected = state().Loader_Connected_Flag != 0;
    const int slot = connected ? 36 : 48;
    Paint(Label_Connect_Loader_PerCent, shell::Scheme_Color(slot), shell::Scheme_Color(slot + 1),
          shell::Use_Skin_Colors());
    if (!connected)
        Label_Connect_Loader_PerCent->setText("0%");
}

} // namespace firmware
