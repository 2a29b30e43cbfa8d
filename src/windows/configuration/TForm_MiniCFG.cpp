#include "windows/configuration/TForm_MiniCFG.h"
#include "windows/widgets/Hint_Switch.h"
#include "windows/widgets/Window_Placement.h"

#include "windows/configuration/TabSheet_Configuration.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Handlers.h"
#include "tools/configuration/CFG_Option_List.h"
#include "tools/calibration/Calibration_Services.h"
#include "tools/Tools_Events.h"
#include "tools/configuration/MiniCFG_Layout.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace configuration {

namespace {

constexpr const char* Borrowed_Property = "drovan_borrowed";

QString Text_Of(const std::string& key) { return shell::Decode_Text(shell::Translate_Once(key)); }

// The control of a name: the Configuration page's, else any of the main window's.
QWidget* Page_Control(TabSheet_Configuration* page, const std::string& name)
{
    if (!page)
        return nullptr;
    const QString object = QString::fromStdString(name);
    if (QWidget* w = page->Control(name))
        return w;
    if (QWidget* w = page->findChild<QWidget*>(object))
        return w;
    return page->window()->findChild<QWidget*>(object);
}

MiniCFG_Control_Info Page_Info(TabSheet_Configuration* page, const std::string& name)
{
    MiniCFG_Control_Info i;
    QWidget* w = Page_Control(page, name);
    i.Exists = w != nullptr;
    // The page's controls follow their states; a control without one answers for itself.
    i.Enabled = Has_Ctl(name) ? Ctl(name).Enabled : (!w || !w->testAttribute(Qt::WA_Disabled));
    if (w) {
        i.Geometry = w->geometry();
        i.Source_Width = w->parentWidget() ? w->parentWidget()->width() : 0;
    }
    return i;
}

// Group boxes and panels go into the pop-up's panel, never into a created group.
bool Box_Like(const QWidget* w)
{
    return qobject_cast<const QGroupBox*>(w) || w->metaObject() == &QWidget::staticMetaObject;
}

bool Order_17() { return cfg_options().Count == CFG_Option_Order_Size; }

} // namespace

TForm_MiniCFG::TForm_MiniCFG(TabSheet_Configuration* page, QWidget* parent) : QWidget(parent), Page_(page)
{
    setObjectName("Form_MiniCFG");
    // The help line follows the Configuration page's.
    connect(&tools::tools_events(), &tools::Tools_Events::Controls_Changed, this, [this] {
        if (!Taken_Down_)
            Show_Help();
    });
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Help"));

    Panel_MiniCFG = new QWidget(this);
    Panel_MiniCFG->setObjectName("Panel_MiniCFG");
    Panel_MiniCFG->setGeometry(0, 0, 300, 200);

    GroupBox_MiniCFG_Help = new QGroupBox(Panel_MiniCFG);
    GroupBox_MiniCFG_Help->setObjectName("GroupBox_MiniCFG_Help");
    Label_MiniCFG_Help = new QLabel(QStringLiteral("HELP"), GroupBox_MiniCFG_Help);
    Label_MiniCFG_Help->setObjectName("Label_MiniCFG_Help");
    Label_MiniCFG_Help->setAlignment(Qt::AlignCenter);
    Label_MiniCFG_Help->setWordWrap(true);

    CheckBox_MiniCFG = new QCheckBox(Panel_MiniCFG);
    CheckBox_MiniCFG->setObjectName("CheckBox_MiniCFG");
    Label_MiniCFG = new QLabel(Panel_MiniCFG);
    Label_MiniCFG->setObjectName("Label_MiniCFG");
    // The label beside the box toggles it.
    Label_MiniCFG->installEventFilter(this);
}

TForm_MiniCFG::~TForm_MiniCFG()
{
    // Everything borrowed goes back while the page still stands.
    FormClose();
    Taken_Down_ = true;
}

TabSheet_Configuration* TForm_MiniCFG::Page() const { return Page_ && !Page_->Taken_Down() ? Page_.data() : nullptr; }

void TForm_MiniCFG::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        FormShow();
    QWidget::showEvent(event);
}

void TForm_MiniCFG::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}

bool TForm_MiniCFG::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_MiniCFG && event->type() == QEvent::MouseButtonPress)
        CheckBox_MiniCFG->toggle();
    return QWidget::eventFilter(watched, event);
}

QGroupBox* TForm_MiniCFG::New_MiniCFG_Group(int width, int height, const QString& caption)
{
    auto* g = new QGroupBox(Panel_MiniCFG);
    g->setObjectName(QString("GroupBox_MiniCFG_%1").arg(Groups_.size() + 1));
    const int top = Groups_.empty() ? 10 : Groups_.back()->y() + Groups_.back()->height() + 7;
    g->setGeometry(10, top, width, height);
    QLabel* label = nullptr;
    if (shell::Settings().Skin_On) {
        // The skin draws group captions itself: the caption goes on a label over a blank one.
        // As the skin's caption labels of the page's boxes: transparent, in the user font.
        label = new QLabel(caption, g);
        label->setObjectName(QString("Label_MiniCFG_Group_%1").arg(Groups_.size() + 1));
        label->setAutoFillBackground(false);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (!shell::Settings().Language_Font_Name.empty()) {
            QFont f = label->font();
            f.setFamily(QString::fromStdString(shell::Settings().Language_Font_Name));
            label->setFont(f);
        }
        label->move(8, 1);
        label->adjustSize();
        g->setTitle(QString(caption.size() * 2, QLatin1Char(' ')));
    } else {
        g->setTitle(caption);
    }
    g->show();
    Groups_.push_back(g);
    Group_Labels_.push_back(label);
    return g;
}

void TForm_MiniCFG::Push_MiniCFG_Box(QWidget* control, const ORG_MiniCFG_Box_Class& box)
{
    Boxes_.push_back({control, box, QVariant()});
}

TForm_MiniCFG::Borrowed TForm_MiniCFG::Pop_MiniCFG_Box()
{
    Borrowed b = Boxes_.back();
    Boxes_.pop_back();
    return b;
}

void TForm_MiniCFG::Borrow_To(QWidget* control, int top, int left, QWidget* target)
{
    if (!control || !target)
        return;
    Boxes_.push_back({control, {control->y(), control->x(), uint8_t(!control->isHidden()), control->parentWidget()},
                      widgets::Show_Hint_Switched(control) ? QVariant(widgets::Show_Hint_Of(control)) : QVariant()});
    // The page leaves a borrowed control's visibility and place alone until it comes back.
    control->setProperty(Borrowed_Property, true);
    widgets::Set_Show_Hint(control, false);
    control->setParent(target);
    control->move(left, top);
    control->show();
}

void TForm_MiniCFG::Borrow_MiniCFG_Control(QWidget* control, int top, int left)
{
    if (!control)
        return;
    QWidget* target = !Box_Like(control) && MiniCFG_Into_Group_Flag && !Groups_.empty() ? Groups_.back() : Panel_MiniCFG;
    Borrow_To(control, top, left, target);
}

void TForm_MiniCFG::Return_MiniCFG_Control()
{
    if (Boxes_.empty())
        return;
    const Borrowed b = Pop_MiniCFG_Box();
    QWidget* w = b.Control;
    if (!w)
        return;
    w->setProperty(Borrowed_Property, QVariant());
    if (b.Show_Hint.isValid() && !b.Show_Hint.toBool())
        widgets::Set_Show_Hint(w, false);
    else
        widgets::Set_Show_Hint(w, shell::Settings().Show_Hint != 0);
    if (!b.Origin.Parent) {
        // Its page is gone: nothing to give it back to.
        delete w;
        return;
    }
    w->setParent(b.Origin.Parent);
    w->move(b.Origin.Left, b.Origin.Top);
    w->setVisible(b.Origin.Visible != 0);
}

std::vector<QWidget*> TForm_MiniCFG::Borrowed_Controls() const
{
    std::vector<QWidget*> v;
    for (const Borrowed& b : Boxes_)
        v.push_back(b.Control);
    return v;
}

void TForm_MiniCFG::FormShow()
{
    if (Open_)
        return;
    State& s = state();
    const int type = s.MiniCFG_Type;
    TabSheet_Configuration* page = Page();
    Main_Window_ = page ? page->window() : nullptr;
    Main_Was_Enabled_ = !Main_Window_ || Main_Window_->isEnabled();
    // 1. The main window's font; the help line empty.
    if (Main_Window_) {
        QFont f = font();
        f.setFamily(Main_Window_->font().family());
        setFont(f);
    }
    Label_MiniCFG_Help->clear();
    // 2 and 3. No records yet; composite types put their controls into their groups.
    Boxes_.clear();
    MiniCFG_Into_Group_Flag = (type >= 19 && type <= 24) || type == 26;
    // 4 to 7. The type's layout, carried out.
    const MiniCFG_Plan plan =
        Plan_MiniCFG(type, Order_17(), [page](const std::string& name) { return Page_Info(page, name); });
    setWindowTitle(Text_Of(plan.Caption_Key));
    for (const MiniCFG_Group_Plan& g : plan.Groups)
        New_MiniCFG_Group(g.Rect.width(), g.Rect.height(), Text_Of(g.Caption_Key))->setGeometry(g.Rect);
    for (const MiniCFG_Borrow& b : plan.Borrows) {
        QWidget* target = b.Group >= 0 ? Groups_[static_cast<size_t>(b.Group)] : Panel_MiniCFG;
        Borrow_To(Page_Control(page, b.Control), b.At.y(), b.At.x(), target);
    }
    if (type == 27)
        MiniCFG_Into_Group_Flag = 1;
    if (plan.Start_RPM_Tail)
        Timer_CFG_RPM_Tail().start();
    // 8. The help area.
    const MiniCFG_Help_Area a = MiniCFG_Help_Layout(type, plan.Panel, CheckBox_MiniCFG->sizeHint().width());
    GroupBox_MiniCFG_Help->setVisible(a.Help_Box);
    if (a.Help_Box) {
        GroupBox_MiniCFG_Help->setGeometry(a.Box);
        Label_MiniCFG_Help->setGeometry(a.Help_Label);
    }
    CheckBox_MiniCFG->setGeometry(a.Check_Box);
    Label_MiniCFG->setGeometry(a.Label);
    GroupBox_MiniCFG_Help->raise();
    CheckBox_MiniCFG->raise();
    Label_MiniCFG->raise();
    // 9. The window as big as the panel.
    Panel_MiniCFG->setGeometry(QRect(QPoint(0, 0), a.Panel));
    setFixedSize(a.Panel);
    // 10. First over the main window's centre; then kept clear of its bottom and right edges.
    if (Main_Window_) {
        const QRect main = Main_Window_->frameGeometry();
        QRect frame = frameGeometry();
        frame.setSize(frame.size().expandedTo(a.Panel));
        if (!Placed_) {
            frame.moveTopLeft(QPoint(main.x() + (main.width() - frame.width()) / 2,
                                     main.y() + (main.height() - frame.height()) / 2));
            Placed_ = true;
        }
        const QScreen* screen = Main_Window_->screen();
        const QPoint at = MiniCFG_Placement(frame, main, screen ? screen->availableGeometry() : QRect());
        widgets::Place_Window(this, at);
    }
    // A window of the main window: it stays above it, as the program's other windows stay above theirs.
    widgets::Keep_Above(this, Main_Window_);
    // 11. Open: every edit is written at once from now on.
    Open_ = true;
    s.MiniCFG_Open_Flag = 1;
}

void TForm_MiniCFG::FormClose()
{
    if (!Open_)
        return;
    // 1.
    CheckBox_MiniCFG->setChecked(false);
    state().MiniCFG_Open_Flag = 0;
    Open_ = false;
    // The main window was disabled by the wizard when the pop-up opened: it stays as it is.
    if (Main_Window_ && Main_Was_Enabled_)
        Main_Window_->setEnabled(true);
    // 2. Exactly what was borrowed, last first.
    while (!Boxes_.empty())
        Return_MiniCFG_Control();
    // 3. The map back on the page when its group is the current one.
    if (state().MiniCFG_Type == 28 && cfg_options().Current == 14)
        calibration::Depend_Show(true);
    // 4. The created groups, last first.
    while (!Groups_.empty()) {
        delete Group_Labels_.back();
        delete Groups_.back();
        Group_Labels_.pop_back();
        Groups_.pop_back();
    }
    MiniCFG_Into_Group_Flag = 0;
    // The page shows its controls by its own states again.
    Controls_Changed();
}

void TForm_MiniCFG::Show_Help()
{
    if (!Open_)
        return;
    const QString text = shell::Decode_Text(cfg_options().MiniCFG_Help_Text);
    if (Label_MiniCFG_Help->text() != text)
        Label_MiniCFG_Help->setText(text);
}

void Show_MiniCFG(TForm_MiniCFG* f, int type)
{
    if (!f)
        return;
    // 1. An open pop-up gives everything back first.
    if (f->isVisible())
        f->close();
    else
        f->FormClose();
    if (type <= 0 || type > MiniCFG_Last_Type)
        return;
    State& s = state();
    const bool order_17 = Order_17();
    const bool map = calibration::state().RPM_Map_Enabled != 0;
    // 2 to 4. The type the option order offers; a type-26 request that opens nothing leaves 0.
    const int asked = type;
    type = MiniCFG_Resolve_Type(type, order_17, map);
    if (asked == 26)
        s.MiniCFG_Type = static_cast<uint8_t>(type);
    if (type == 0)
        return;
    // 5.
    s.MiniCFG_Type = static_cast<uint8_t>(type);
    f->CheckBox_MiniCFG->setChecked(true);
    f->Label_MiniCFG->setText(Text_Of("Mini_CFG_CheckBox"));
    f->show();
}

} // namespace configuration
