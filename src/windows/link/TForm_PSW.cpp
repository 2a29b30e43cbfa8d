/*
 * Runs the password window: four panels of equal size lie on top of each other, and
 * psw_state().Panel decides which one shows. The widgets hand what is typed, encoded as bytes, to
 * the PSW_ functions or straight to the state, and Refresh copies the state back into the widgets.
 * Decisions are thus left to the state's functions, while this code handles display, focus, key
 * movement and the trimming of the comment. Text must pass through Encode_Text and Decode_Text on
 * its way between the two sides. Reach builds the single window on first use.
 */
#include "windows/link/TForm_PSW.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Window_Placement.h"

#include "windows/widgets/Widget_Factory.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScreen>

namespace comm {

using widgets::Placed;

namespace {

// Set at the end of the constructor and cleared by the destructor; it does not own the window.
TForm_PSW* The_TForm_PSW = nullptr;

constexpr int Client_Width = 420;
constexpr int Client_Height = 300;

// Each panel fills the whole client area, so two visible at once would cover each other; Refresh
// shows at most one.
QWidget* Make_Panel(QWidget* parent, const char* name)
{
    auto* p = new QWidget(parent);
    p->setObjectName(QString::fromLatin1(name));
    p->setGeometry(0, 0, Client_Width, Client_Height);
    return p;
}

// A label that toggles its check box when clicked.
class Toggle_Label : public QLabel {
public:
    // The box is only borrowed. Label and box are children of the same panel and go together with
    // it.
    Toggle_Label(QWidget* parent, QCheckBox* box) : QLabel(parent), box_(box) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // click, unlike setChecked, makes the box send clicked, which is the signal the "not show"
        // box is connected to.
        if (e->button() == Qt::LeftButton)
            box_->click();
        QLabel::mouseReleaseEvent(e);
    }

private:
    QCheckBox* box_;
};

QString Ui(const std::string& bytes) { return shell::Decode_Text(bytes); }

// The counter's prompt carries LF then CR: one line break on screen.
QString Counter_Text(const std::string& bytes)
{
    QString t = Ui(bytes);
    t.remove(QLatin1Char('\r'));
    return t;
}

// An edit keeps the text as typed while it stands for the same bytes: a character the code page
// cannot carry stays visible to the checks instead of turning into the "?" that the bytes hold.
void Set_Text(QLineEdit* e, const std::string& bytes)
{
    // Leaving an equal text alone also keeps the cursor in place: setText would move it to the end
    // at each key typed in the middle.
    if (shell::Encode_Text(e->text()) != bytes)
        e->setText(Ui(bytes));
}

// The memo's text as the record carries it: line breaks as CR LF.
std::string Comment_Bytes(const QString& text)
{
    // "a", a line feed and "b" are three characters on screen but four bytes in the record. Both
    // the length check and the comparison in Refresh depend on this form.
    std::string record;
    for (char c : shell::Encode_Text(text))
        record += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return record;
}

// Gives the first foreign character found, in the order of the texts, or 0 when there is none.
char32_t Foreign_In(std::initializer_list<QString> texts)
{
    for (const QString& t : texts)
        if (const char32_t c = shell::Foreign_Character(t))
            return c;
    return 0;
}

} // namespace

TForm_PSW::TForm_PSW(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_PSW");
    setWindowTitle(QStringLiteral("Setting password and control"));
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, true);
    setFixedSize(Client_Width, Client_Height);

    // The set panel.
    Panel_PSW_Set = Make_Panel(this, "Panel_PSW_Set");
    Label_PSW_pass1 = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_pass1", {10, 10, 150, 18});
    Edit_PSW_pass1 = Placed<QLineEdit>(Panel_PSW_Set, "Edit_PSW_pass1", {170, 8, 120, 21});
    Label_PSW_pass2 = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_pass2", {10, 36, 150, 18});
    Edit_PSW_pass2 = Placed<QLineEdit>(Panel_PSW_Set, "Edit_PSW_pass2", {170, 34, 120, 21});
    Label_PSW_Date = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_Date", {10, 62, 150, 18});
    Label_PSW_Date_Set = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_Date_Set", {170, 62, 120, 18});
    Label_PSW_Name = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_Name", {10, 88, 150, 18});
    Edit_PSW_Name = Placed<QLineEdit>(Panel_PSW_Set, "Edit_PSW_Name", {170, 86, 240, 21});
    Label_PSW_Phone = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_Phone", {10, 114, 150, 18});
    Edit_PSW_Phone = Placed<QLineEdit>(Panel_PSW_Set, "Edit_PSW_Phone", {170, 112, 240, 21});
    Label_PSW_Comm = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_Comm", {10, 140, 150, 18});
    Memo_PSW_Comm = Placed<QPlainTextEdit>(Panel_PSW_Set, "Memo_PSW_Comm", {170, 138, 240, 70});
    Label_PSW_Cnt = Placed<QLabel>(Panel_PSW_Set, "Label_PSW_Cnt", {10, 214, 400, 36});
    Label_PSW_Cnt->setWordWrap(true);
    Button_PSW_Set = Placed<QPushButton>(Panel_PSW_Set, "Button_PSW_Set", {60, 260, 130, 27});
    Button_PSW_Clr = Placed<QPushButton>(Panel_PSW_Set, "Button_PSW_Clr", {230, 260, 130, 27});
    for (QLineEdit* e : {Edit_PSW_pass1, Edit_PSW_pass2}) {
        e->setEchoMode(QLineEdit::Password);
        e->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
        e->setMaxLength(int(Password_Length));
    }
    // The record has no escape for its separator.
    for (QLineEdit* e : {Edit_PSW_Name, Edit_PSW_Phone})
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^/]*")), e));

    // The check panel.
    Panel_PSW_Check = Make_Panel(this, "Panel_PSW_Check");
    Label_PSW_Input = Placed<QLabel>(Panel_PSW_Check, "Label_PSW_Input", {10, 6, 400, 36});
    Label_PSW_Input->setWordWrap(true);
    Label_PSW_Input->setAlignment(Qt::AlignCenter);
    Edit_PSW_Input = Placed<QLineEdit>(Panel_PSW_Check, "Edit_PSW_Input", {130, 48, 140, 21});
    Edit_PSW_Input->setEchoMode(QLineEdit::Password);
    Edit_PSW_Input->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    Edit_PSW_Input->setMaxLength(int(Password_Length));
    Button_PSW_Check = Placed<QPushButton>(Panel_PSW_Check, "Button_PSW_Check", {280, 46, 90, 25});
    CheckBox_PSW_Save = Placed<QCheckBox>(Panel_PSW_Check, "CheckBox_PSW_Save", {10, 80, 18, 18});
    Label_PSW_Save = new Toggle_Label(Panel_PSW_Check, CheckBox_PSW_Save);
    Label_PSW_Save->setObjectName("Label_PSW_Save");
    Label_PSW_Save->setGeometry(32, 80, 378, 18);
    Memo_PSW = Placed<QPlainTextEdit>(Panel_PSW_Check, "Memo_PSW", {10, 104, 400, 128});
    Memo_PSW->setReadOnly(true);
    Memo_PSW->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo_PSW->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    Button_PSW_Default = Placed<QPushButton>(Panel_PSW_Check, "Button_PSW_Default", {10, 240, 400, 50});

    // The warning panel.
    Panel_PSW_Warning = Make_Panel(this, "Panel_PSW_Warning");
    Label_PSW_Warning = Placed<QLabel>(Panel_PSW_Warning, "Label_PSW_Warning", {10, 60, 400, 40});
    Label_PSW_Warning->setAlignment(Qt::AlignCenter);
    Label_PSW_Warning->setWordWrap(true);
    Button_PSW_Setting = Placed<QPushButton>(Panel_PSW_Warning, "Button_PSW_Setting", {80, 130, 120, 27});
    Button_PSW_Cancel = Placed<QPushButton>(Panel_PSW_Warning, "Button_PSW_Cancel", {220, 130, 120, 27});
    CheckBox_PSW_Not_Show = Placed<QCheckBox>(Panel_PSW_Warning, "CheckBox_PSW_Not_Show", {10, 250, 18, 18});
    Label_PSW_Not_Show = new Toggle_Label(Panel_PSW_Warning, CheckBox_PSW_Not_Show);
    Label_PSW_Not_Show->setObjectName("Label_PSW_Not_Show");
    Label_PSW_Not_Show->setGeometry(32, 250, 378, 18);

    // The ok panel.
    Panel_PSW_Ok = Make_Panel(this, "Panel_PSW_Ok");
    Label_PSW_Ok = Placed<QLabel>(Panel_PSW_Ok, "Label_PSW_Ok", {10, 110, 400, 60});
    Label_PSW_Ok->setAlignment(Qt::AlignCenter);
    Label_PSW_Ok->setWordWrap(true);
    QFont big = Label_PSW_Ok->font();
    big.setPointSize(big.pointSize() + 4);
    big.setBold(true);
    Label_PSW_Ok->setFont(big);

    // The timer repeats, but Timer_PSW_OKTimer stops it at the first tick, so one start leads to
    // one call of PSW_Ok_Timer after 2000 ms.
    Timer_PSW_OK.setInterval(2000);
    Timer_PSW_OK.setSingleShot(false);
    connect(&Timer_PSW_OK, &QTimer::timeout, this, [this] { Timer_PSW_OKTimer(); });

    // Typing hands the bytes to the state; the counter and the Set button follow.
    connect(Edit_PSW_pass1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // textEdited is sent for the user's edits only, so the setText calls made by Refresh do
        // not come back through here.
        PSW_Password_Typed(1, shell::Encode_Text(t));
        Refresh();
    });
    connect(Edit_PSW_pass2, &QLineEdit::textEdited, this, [this](const QString& t) {
        PSW_Password_Typed(2, shell::Encode_Text(t));
        Refresh();
    });
    connect(Edit_PSW_Name, &QLineEdit::textEdited, this, [this](const QString& t) {
        PSW_Field_Typed(Owner_Field::Name, shell::Encode_Text(t));
        Refresh();
    });
    connect(Edit_PSW_Phone, &QLineEdit::textEdited, this, [this](const QString& t) {
        PSW_Field_Typed(Owner_Field::Phone, shell::Encode_Text(t));
        Refresh();
    });
    // The memo offers no textEdited, and textChanged is also sent for setPlainText. That is why
    // each place that writes the memo blocks its signals first.
    connect(Memo_PSW_Comm, &QPlainTextEdit::textChanged, this, [this] { Comment_Changed(); });
    connect(Edit_PSW_Input, &QLineEdit::textEdited, this,
            [](const QString& t) { psw_state().Input = shell::Encode_Text(t); });
    // Shared by Return and the button. The foreign character is looked for in the text itself,
    // because the encoded bytes would hold only a "?" in its place.
    const auto check = [this] {
        const QString typed = Edit_PSW_Input->text();
        PSW_Check(shell::Encode_Text(typed), shell::Foreign_Character(typed));
    };
    connect(Edit_PSW_Input, &QLineEdit::returnPressed, this, check);
    connect(Button_PSW_Check, &QPushButton::clicked, this, check);
    // toggled is also sent when code changes the box, hence the signal blocker around it in
    // Refresh.
    connect(CheckBox_PSW_Save, &QCheckBox::toggled, this, [](bool on) { psw_state().Save_Checked = on; });
    connect(CheckBox_PSW_Not_Show, &QCheckBox::clicked, this, [](bool on) { PSW_Not_Show_Click(on); });
    connect(Button_PSW_Set, &QPushButton::clicked, this, [this] {
        // The state already has the bytes of these fields from typing. Only a character that the
        // code page cannot carry must be found in the widgets' own text.
        PSW_Set(Foreign_In({Edit_PSW_pass1->text(), Edit_PSW_pass2->text(), Edit_PSW_Name->text(), Edit_PSW_Phone->text(),
                            Memo_PSW_Comm->toPlainText()}));
    });
    connect(Button_PSW_Clr, &QPushButton::clicked, this, [] { PSW_Clear(); });
    connect(Button_PSW_Default, &QPushButton::clicked, this, [] { PSW_Default(); });
    connect(Button_PSW_Setting, &QPushButton::clicked, this, [this] {
        // The state changes first, then the focus moves. When the focus reaches the edit,
        // eventFilter sees it and calls PSW_Focus_Password(1).
        PSW_Setting();
        Edit_PSW_pass1->setFocus();
    });
    connect(Button_PSW_Cancel, &QPushButton::clicked, this, [this] { close(); });

    // Only the set panel's fields are watched, for their limits on focus and their movement keys;
    // the password entry on the check panel is not.
    for (QWidget* w : {static_cast<QWidget*>(Edit_PSW_pass1), static_cast<QWidget*>(Edit_PSW_pass2),
                       static_cast<QWidget*>(Edit_PSW_Name), static_cast<QWidget*>(Edit_PSW_Phone),
                       static_cast<QWidget*>(Memo_PSW_Comm)})
        w->installEventFilter(this);

    PSW_Set_Captions();
    Refresh();
    // Registered last, so Built gives null while the captions and the first Refresh are still
    // running.
    The_TForm_PSW = this;
}

TForm_PSW::~TForm_PSW()
{
    // A window that another one has replaced must not clear the pointer to its successor.
    if (The_TForm_PSW == this)
        The_TForm_PSW = nullptr;
}

TForm_PSW* TForm_PSW::Reach()
{
    if (!The_TForm_PSW) {
        shell::Log_Step("Create TForm_PSW");
        // The constructor stores the pointer itself. No parent is given, so the window stays for
        // later calls.
        new TForm_PSW;
    }
    return The_TForm_PSW;
}

TForm_PSW* TForm_PSW::Built() { return The_TForm_PSW; }

std::unique_ptr<QMessageBox> Make_PSW_Confirm_Box(const std::string& question)
{
    // The window that asks stays on top: the box is its dialog and stays on top as well, or it
    // would open under it where the fitter cannot answer.
    TForm_PSW* w = TForm_PSW::Built();
    // A hidden window is no use as a parent: the box then stands alone, without the stay-on-top
    // flag or a computed place.
    if (w && !w->isVisible())
        w = nullptr;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Warning, shell::Decode_Text("Warning"),
                                             shell::Decode_Text(question), QMessageBox::Yes | QMessageBox::No, w);
    if (w) {
        box->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        // The frame's rectangle includes title bar and borders. The corner also depends on the
        // question's length, counted in bytes and not in characters.
        const QRect r = w->frameGeometry();
        const PSW_Box_Corner at = PSW_Confirm_Corner(r.x(), r.y(), r.width(), r.height(),
                                                     static_cast<int>(question.size()));
        widgets::Place_Window(box.get(), {at.Left, at.Top});
    }
    return box;
}

bool Run_PSW_Confirm_Box(const std::string& question)
{
    // Any result but Yes counts as no. The temporary owner lives to the end of this statement, so
    // the box exists for the whole of exec.
    return Make_PSW_Confirm_Box(question)->exec() == QMessageBox::Yes;
}

void TForm_PSW::Show_Without_Not_Show() { PSW_Opened_By_Button(); }

void TForm_PSW::PSW_Set_Captions()
{
    // A caption from Form_Caption_English wins; the PSW text is used only when that one is empty.
    const std::string english = shell::Form_Caption_English("Form_PSW");
    setWindowTitle(english.empty() ? Ui(PSW_Text("Form_PSW")) : QString::fromStdString(english));
    // Most keys equal the widget's name, but the first password label takes the text of
    // "Label_PSW_Input" and the "not show" label that of "Error_Not_Show_Message". Label_PSW_Input
    // itself is missing on purpose of the state: Refresh fills it, as it does the counter and the
    // ok text.
    const std::pair<QWidget*, const char*> rows[] = {
        {Label_PSW_pass1, "Label_PSW_Input"},   {Label_PSW_pass2, "Label_PSW_pass2"},
        {Label_PSW_Date, "Label_PSW_Date"},     {Label_PSW_Name, "Label_PSW_Name"},
        {Label_PSW_Phone, "Label_PSW_Phone"},   {Label_PSW_Comm, "Label_PSW_Comm"},
        {Button_PSW_Clr, "Button_PSW_Clr"},     {Button_PSW_Set, "Button_PSW_Set"},
        {Label_PSW_Save, "Label_PSW_Save"},     {Button_PSW_Check, "Button_PSW_Check"},
        {Label_PSW_Warning, "Label_PSW_Warning"}, {Button_PSW_Setting, "Button_PSW_Setting"},
        {Button_PSW_Cancel, "Button_PSW_Cancel"}, {Label_PSW_Not_Show, "Error_Not_Show_Message"},
    };
    for (const auto& [w, key] : rows) {
        const QString text = Ui(PSW_Text(key));
        // QLabel and QPushButton have no common setText, so the widget's real type is looked up. A
        // Toggle_Label passes as a QLabel.
        if (auto* l = qobject_cast<QLabel*>(w))
            l->setText(text);
        else if (auto* b = qobject_cast<QPushButton*>(w))
            b->setText(text);
    }
    // A push button does not wrap its caption, so the text is broken beforehand to the button's
    // width in its present font. After a font change this has to run again.
    Button_PSW_Default->setText(
        Ui(shell::Wrap_Text_To_Width(Button_PSW_Default->width(), PSW_Text("Button_PSW_Default"), Button_PSW_Default->font()))
            .remove(QLatin1Char('\r')));
}

void TForm_PSW::Refresh()
{
    // Hiding a panel can move the focus to another field, whose FocusIn reaches eventFilter and
    // calls Refresh again. The flag ends such a nested call at once.
    if (refreshing_)
        return;
    refreshing_ = true;
    const PSW_State& s = psw_state();
    Panel_PSW_Set->setVisible(s.Panel == PSW_Panel::Set);
    Panel_PSW_Check->setVisible(s.Panel == PSW_Panel::Check);
    Panel_PSW_Warning->setVisible(s.Panel == PSW_Panel::Warning);
    Panel_PSW_Ok->setVisible(s.Panel == PSW_Panel::Ok);
    Set_Text(Edit_PSW_pass1, s.Pass1);
    Set_Text(Edit_PSW_pass2, s.Pass2);
    Set_Text(Edit_PSW_Name, s.Name);
    Set_Text(Edit_PSW_Phone, s.Phone);
    // Both sides are compared in the record's CR LF form. The memo is rewritten only when they
    // differ, as setPlainText resets the cursor and the undo history.
    if (Comment_Bytes(Memo_PSW_Comm->toPlainText()) != s.Comment) {
        const QSignalBlocker block(Memo_PSW_Comm);
        Memo_PSW_Comm->setPlainText(Ui(s.Comment).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
    Set_Text(Edit_PSW_Input, s.Input);
    Label_PSW_Date_Set->setText(Ui(s.Date_Set));
    Label_PSW_Cnt->setText(Counter_Text(s.Counter_Text));
    Button_PSW_Set->setEnabled(s.Set_Enabled);
    Label_PSW_Input->setText(Ui(s.Input_Label));
    Label_PSW_Input->setStyleSheet(s.Input_Warning ? QStringLiteral("color: #FF0000;") : QStringLiteral("color: #0000FF;"));
    {
        const QSignalBlocker block(CheckBox_PSW_Save);
        CheckBox_PSW_Save->setChecked(s.Save_Checked);
    }
    {
        const QSignalBlocker block(CheckBox_PSW_Not_Show);
        // The box is the reverse of the setting: it is ticked when CheckPassword is 0. It is read
        // from the settings, not from the window's state.
        CheckBox_PSW_Not_Show->setChecked(shell::Settings().CheckPassword == 0);
    }
    CheckBox_PSW_Not_Show->setVisible(s.Not_Show_Visible);
    Label_PSW_Not_Show->setVisible(s.Not_Show_Visible);
    Label_PSW_Ok->setText(Ui(s.Ok_Text));
    QStringList lines;
    for (const std::string& l : s.Info_Lines)
        lines << Ui(l);
    const QString info = lines.join(QLatin1Char('\n'));
    // Rewriting an unchanged text would lose the reader's scroll position and selection.
    if (Memo_PSW->toPlainText() != info)
        Memo_PSW->setPlainText(info);
    refreshing_ = false;
}

void TForm_PSW::Comment_Changed()
{
    const QString typed = Memo_PSW_Comm->toPlainText();
    QString text = typed;
    // The memo takes no validator, so the slash that the name and phone edits refuse is removed
    // here after typing or pasting.
    text.remove(QLatin1Char('/'));
    // Line breaks count as the record carries them (CR LF). A text over the limit is cut by whole
    // characters, so the memo keeps them as typed: the longest start that fits.
    const auto fits = [this](const QString& t) { return int(Trim_Text(Comment_Bytes(t)).size()) <= Comment_Limit; };
    if (!fits(text)) {
        // Halving search for the longest start that fits. With a limit of 5 and "ab", a line break
        // and "cdef" (7 characters, 8 bytes), mid is 4 and its 5 bytes fit, then 6 and 5 do not,
        // so 4 characters stay. The + 1 rounds mid up; without it, lo and hi one apart would give
        // mid equal to lo, and the loop would never end.
        qsizetype lo = 0, hi = text.size();
        while (lo < hi) {
            const qsizetype mid = (lo + hi + 1) / 2;
            if (fits(text.left(mid)))
                lo = mid;
            else
                hi = mid - 1;
        }
        text.truncate(lo);
    }
    // The state gets the cut text before the memo does, so the Refresh at the end finds both
    // equal.
    PSW_Field_Typed(Owner_Field::Comment, Comment_Bytes(text));
    // The memo is written only if something was removed, as setPlainText puts the cursor at the
    // start; it is then moved to the end so typing can go on.
    if (text != typed) {
        const QSignalBlocker block(Memo_PSW_Comm);
        Memo_PSW_Comm->setPlainText(text);
        Memo_PSW_Comm->moveCursor(QTextCursor::End);
    }
    Refresh();
}

// setMaxLength also cuts text that is already in the edit, so the floor of 1 keeps a limit of 0
// from emptying it. Read_Only is the separate means of stopping input.
void TForm_PSW::Apply_Limit(QLineEdit* edit, const Field_Limit& l)
{
    edit->setMaxLength(std::max(l.Limit, 1));
    edit->setReadOnly(l.Read_Only);
}

bool TForm_PSW::eventFilter(QObject* watched, QEvent* e)
{
    // The limits are asked for when a field gets the focus and stay in force until it gets the
    // focus again. The event itself is not held back: it still goes on to the base class below.
    if (e->type() == QEvent::FocusIn) {
        if (watched == Edit_PSW_pass1)
            PSW_Focus_Password(1);
        else if (watched == Edit_PSW_pass2)
            PSW_Focus_Password(2);
        else if (watched == Edit_PSW_Name)
            Apply_Limit(Edit_PSW_Name, PSW_Focus_Field(Owner_Field::Name));
        else if (watched == Edit_PSW_Phone)
            Apply_Limit(Edit_PSW_Phone, PSW_Focus_Field(Owner_Field::Phone));
        else if (watched == Memo_PSW_Comm) {
            // A plain text edit has no maximum length, so the limit is kept in Comment_Limit,
            // where Comment_Changed applies it.
            const Field_Limit l = PSW_Focus_Field(Owner_Field::Comment);
            Comment_Limit = l.Limit;
            Memo_PSW_Comm->setReadOnly(l.Read_Only);
        }
        Refresh();
    } else if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool next = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down;
        const bool up = key == Qt::Key_Up;
        QWidget* to = nullptr;
        // The keys lead from the first password to the second, then name, phone and comment. From
        // the second password the way on is open only if both match: "abc" and "abd" lead back to
        // the first. The comment memo has no branch here, so Return and the arrow keys keep their
        // normal use in it.
        if (watched == Edit_PSW_pass1 && next)
            to = Edit_PSW_pass2;
        else if (watched == Edit_PSW_pass2 && next)
            to = psw_state().Pass1 == psw_state().Pass2 ? static_cast<QWidget*>(Edit_PSW_Name) : Edit_PSW_pass1;
        else if (watched == Edit_PSW_pass2 && up)
            to = Edit_PSW_pass1;
        else if (watched == Edit_PSW_Name && next)
            to = Edit_PSW_Phone;
        else if (watched == Edit_PSW_Name && up)
            to = Edit_PSW_pass2;
        else if (watched == Edit_PSW_Phone && next)
            to = Memo_PSW_Comm;
        else if (watched == Edit_PSW_Phone && up)
            to = Edit_PSW_Name;
        if (to) {
            to->setFocus(Qt::OtherFocusReason);
            // The key is used up here; passed on, Return could also reach the dialog and press its
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TForm_PSW::showEvent(QShowEvent* e)
{
    // Centred on the main window.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // The main window is found by its object name among the top-level windows. If it is hidden
        // or absent, this window is not moved.
        if (w->objectName() == QLatin1String("Form_OstrelGAS") && w->isVisible()) {
            widgets::Place_Centred_On(this, w);
            break;
        }
    }
    // The user's font on the window; the record keeps its fixed pitch.
    widgets::Apply_User_Font(this, true, true, true, true, false);
    // Must follow the font change, since the default button's caption is wrapped by measuring its
    // current font.
    PSW_Set_Captions();
    Refresh();
    QDialog::showEvent(e);
    activateWindow();
}

void TForm_PSW::closeEvent(QCloseEvent* e)
{
    // Stopped first, so that no tick calls PSW_Ok_Timer for a window that has been closed.
    Timer_PSW_OK.stop();
    PSW_Form_Close();
    QDialog::closeEvent(e);
}

void TForm_PSW::Timer_PSW_OKTimer()
{
    // Stopped before the call, so no second tick can arrive while PSW_Ok_Timer is at work.
    Timer_PSW_OK.stop();
    PSW_Ok_Timer();
}

} // namespace comm
