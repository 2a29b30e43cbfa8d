/*
 * Draws the state of a port search and tells the link when the window is shown or closed. Two
 * panels of the same size lie over each other, and the search's view says which of them is
 * visible. Bind attaches the search and gives it the picture size; Show_View then copies the view
 * into the widgets. On showing, the window is placed, Set_Port_Search(true) is called, fonts and
 * captions are renewed, and the view is drawn last. Closing goes through the search if one is
 * bound, else it calls Set_Port_Search(false) directly.
 */
#include "windows/link/TForm_Port.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Own_Sheet.h"
#include "windows/widgets/Window_Placement.h"

#include "windows/widgets/Widget_Factory.h"
#include "tools/link/Port_Search.h"
#include "link/Link_State.h"
#include "platform/Win_Color.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QShowEvent>

namespace comm {

using widgets::Placed;

namespace {

using platform::cl::Red;

} // namespace

TForm_Port::TForm_Port(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Port");
    setWindowTitle(QStringLiteral("Search COM ports"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setFixedSize(300, 236);

    // Both panels cover the whole 300 by 236 window. This one starts hidden; from then on
    // Show_View sets the visibility of both.
    Panel_Port_Search = new QFrame(this);
    Panel_Port_Search->setObjectName("Panel_Port_Search");
    Panel_Port_Search->setGeometry(0, 0, 300, 236);
    Label_Port_Search = Placed<QLabel>(Panel_Port_Search, "Label_Port_Search", {8, 12, 284, 20});
    Label_Port_Search->setAlignment(Qt::AlignCenter);
    Label_Port_Search->setText(QStringLiteral("Search"));
    widgets::Paint_Text_Color(Label_Port_Search, Search_Label_Blue);
    Image_Port_Wait = Placed<QLabel>(Panel_Port_Search, "Image_Port_Wait", {100, 60, 100, 100});
    Panel_Port_Search->hide();

    Panel_Port = new QFrame(this);
    Panel_Port->setObjectName("Panel_Port");
    Panel_Port->setGeometry(0, 0, 300, 236);
    Label_Port_Quantity = Placed<QLabel>(Panel_Port, "Label_Port_Quantity", {8, 10, 70, 20});
    Panel_Port_Quantity = Placed<QLabel>(Panel_Port, "Panel_Port_Quantity", {80, 10, 40, 20});
    // A label takes no focus by default. This one does, and eventFilter sends the focus here when
    // the list is clicked.
    Panel_Port_Quantity->setFocusPolicy(Qt::StrongFocus);
    Label_Port_Name = Placed<QLabel>(Panel_Port, "Label_Port_Name", {8, 36, 70, 20});
    Label_Port_Number = Placed<QLabel>(Panel_Port, "Label_Port_Number", {80, 36, 30, 20});
    Panel_Port_Name = Placed<QLabel>(Panel_Port, "Panel_Port_Name", {112, 36, 180, 20});
    for (QLabel* p : {Panel_Port_Quantity, Panel_Port_Name}) {
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        widgets::Paint_Text_Color(p, Red);
    }
    widgets::Paint_Text_Color(Label_Port_Number, Search_Label_Blue);
    Memo_Ports_Name = new QPlainTextEdit(Panel_Port);
    Memo_Ports_Name->setObjectName("Memo_Ports_Name");
    Memo_Ports_Name->setGeometry(8, 64, 284, 132);
    Memo_Ports_Name->setReadOnly(true);
    // Mouse presses on a text edit arrive at its viewport, not at the edit, so the filter is
    // installed there.
    Memo_Ports_Name->viewport()->installEventFilter(this);
    ProgressBar_Port = new QProgressBar(Panel_Port);
    ProgressBar_Port->setObjectName("ProgressBar_Port");
    ProgressBar_Port->setGeometry(8, 204, 284, 20);
    ProgressBar_Port->setTextVisible(false);
    // A range of 0 to 0 would make Qt show a moving busy bar, so the maximum is 1 even when idle.
    ProgressBar_Port->setRange(0, 1);
    ProgressBar_Port->setValue(0);
}

TForm_Port::~TForm_Port()
{
}

// Null is accepted and detaches the window. Nothing is drawn here; Show_View does that.
void TForm_Port::Bind(Port_Search* search)
{
    Search_ = search;
    if (!search)
        return;
    // The wheel picture is shown unscaled, so the search needs the label's size, 100 by 100.
    search->View().Wheel_Width = Image_Port_Wait->width();
    search->View().Wheel_Height = Image_Port_Wait->height();
}

// Without a search, or once it has been destroyed and the QPointer is null, the widgets keep what
// they last showed.
void TForm_Port::Show_View()
{
    if (!Search_)
        return;
    const Port_Search_View& v = Search_->View();
    Panel_Port_Search->setVisible(v.Search_Panel_Visible);
    Panel_Port->setVisible(v.Port_Panel_Visible);
    // An empty key keeps the present text, as a null wheel keeps the last picture; the colour is
    // set in either case.
    if (!v.Search_Label_Key.empty())
        Label_Port_Search->setText(shell::Decode_Text(shell::Translate_Once(v.Search_Label_Key)));
    widgets::Paint_Text_Color(Label_Port_Search, v.Search_Label_Color);
    if (!v.Wheel.isNull())
        Image_Port_Wait->setPixmap(QPixmap::fromImage(v.Wheel));
    Label_Port_Number->setText(QString::fromStdString(v.Port_Number));
    Panel_Port_Name->setText(QString::fromStdString(v.Port_Name));
    Panel_Port_Quantity->setText(QString::fromStdString(v.Quantity));
    QStringList lines;
    for (const std::string& p : v.Ports)
        lines << QString::fromStdString(p);
    // setPlainText moves the cursor and the scroll position to the start, so the list is replaced
    // only when its text differs.
    const QString text = lines.join('\n');
    if (Memo_Ports_Name->toPlainText() != text)
        Memo_Ports_Name->setPlainText(text);
    // Qt ignores a value outside the range, so it is capped: progress 7 of 5 shows a full bar, and
    // a maximum of 0 becomes 1.
    ProgressBar_Port->setRange(0, std::max(v.Progress_Max, 1));
    ProgressBar_Port->setValue(std::min(v.Progress, std::max(v.Progress_Max, 1)));
}

// For a language other than English the language file must be loaded during this call, as
// FormActivate arranges.
void TForm_Port::Set_Port_Window_Captions()
{
    setWindowTitle(shell::Decode_Text(shell::Translate("Button_Find_Ports")));
    Label_Port_Quantity->setText(shell::Decode_Text(shell::Translate("Label_Port_Quantity")));
    Label_Port_Name->setText(shell::Decode_Text(shell::Translate("Label_Port_Name")));
}

void TForm_Port::FormActivate()
{
    // The labels take the user's font; the red and blue panels keep their colours.
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(Label_Port_Search),
                       static_cast<QWidget*>(Label_Port_Quantity), static_cast<QWidget*>(Label_Port_Name)})
        widgets::Apply_User_Font(w, true, true, true, true, true);
    for (QWidget* w : {static_cast<QWidget*>(Panel_Port_Quantity), static_cast<QWidget*>(Panel_Port_Name),
                       static_cast<QWidget*>(Label_Port_Number)})
        widgets::Apply_User_Font(w, true, true, true, true, false);
    if (shell::Settings().Language == "English") {
        Set_Port_Window_Captions();
    } else {
        shell::Load_Language_File();
        Set_Port_Window_Captions();
        shell::Release_Language_File();
        // The title just translated is replaced by the English caption if there is one; the labels
        // keep the translation.
        const std::string english = shell::Form_Caption_English("Button_Find_Ports");
        if (!english.empty())
            setWindowTitle(shell::Decode_Text(english));
    }
    // Clears the port left from an earlier showing; Show_View must come after this to fill both
    // fields again.
    Panel_Port_Name->clear();
    Label_Port_Number->clear();
}

void TForm_Port::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, for example on restoring a minimised
    // window, and must not repeat the setup.
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    // Centred on the main window, which is not its parent.
    widgets::Place_Centred_On(this, widgets::Main_Window_Widget());
    Set_Port_Search(true);
    FormActivate();
    Show_View();
}

void TForm_Port::closeEvent(QCloseEvent* event)
{
    if (Search_)
        Search_->Form_Close();
    else
        Set_Port_Search(false);
    event->accept();
}

bool TForm_Port::eventFilter(QObject* watched, QEvent* event)
{
    // The list never keeps the focus.
    if (watched == Memo_Ports_Name->viewport() && event->type() == QEvent::MouseButtonPress)
        Panel_Port_Quantity->setFocus();
    // The press is passed on, so the list still handles it.
    return QDialog::eventFilter(watched, event);
}

} // namespace comm
