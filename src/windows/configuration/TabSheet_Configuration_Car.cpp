// The Configuration page's car and client record: the file label beside the number, the date of the
// last save, the record's buttons and the client search, bound to the handlers of CFG_Car_Record.
#include "windows/configuration/TabSheet_Configuration.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/link/Device_Password.h"
#include "windows/configuration/Car_Number_Validator.h"
#include "windows/configuration/TForm_DTB.h"
#include "platform/Win_Color.h"
#include "core/Translate.h"

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

namespace configuration {

namespace {

// An empty translation counts as missing: the built-in Latin-1 text is shown, so a button or label
// is never left blank for want of a translated string.
QString Caption(const char* key, const char* fallback)
{
    const QString t = shell::Ui_Text(key);
    return t.isEmpty() ? QString::fromLatin1(fallback) : t;
}

// The labels whose text colour the search sets, and the file label.
constexpr const char* Colored_Labels[] = {
    "Label_Car_Num",       "Label_Car_Model",    "Label_Car_Engine", "Label_Car_Jet",      "Label_Date_Save",
    "Label_Date_Mounting", "Label_User_Name",    "Label_User_Phone", "Label_User_Address", "Label_User_eMail",
    "Label_Car_File",
};

// Enter, Down and Up move along the record's edits.
class Car_Key_Filter : public QObject {
public:
    // The page is also the Qt parent, so the filter is deleted with it and page_ needs no null
    // check.
    explicit Car_Key_Filter(TabSheet_Configuration* page) : QObject(page), page_(page) {}

protected:
    // Returning true swallows the key press, false passes it on to the edit. A key is swallowed
    // only when the focus has really been moved.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Both Enter keys become 13, Down 40 and Up 38, the codes Car_Edit_Next_Focus is given. 0
        // stands for every other key, which the edit handles as usual.
        const int code = key == Qt::Key_Return || key == Qt::Key_Enter ? 13
                         : key == Qt::Key_Down                         ? 40
                         : key == Qt::Key_Up                           ? 38
                                                                       : 0;
        if (code == 0)
            return false;
        // The current edit is known by its object name, which must therefore match the name the
        // move logic uses. An empty answer, or a name the page has no control for, leaves the
        // focus where it is.
        const std::string next = Car_Edit_Next_Focus(watched->objectName().toStdString(), code);
        if (QWidget* w = next.empty() ? nullptr : page_->Control(next)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }

private:
    TabSheet_Configuration* page_;
};

// The comments memo has no "editing finished": leaving it is its focus going away.
class Focus_Out_Filter : public QObject {
public:
    Focus_Out_Filter(QObject* parent, std::function<void()> left) : QObject(parent), left_(std::move(left)) {}

protected:
    // The callback runs before the memo handles the event itself. The result is false in every
    // case, because the memo must still see its focus go.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut)
            left_();
        return false;
    }

private:
    std::function<void()> left_;
};

} // namespace

// Runs after the option boxes and the record's edits are made: it parents to the boxes, looks
// edits up through Control, and continues the row counts in Rows_. An edit that is not found
// simply gets no handlers.
void TabSheet_Configuration::Build_Car_Search()
{
    QGroupBox* car = Group_Boxes[16];
    QGroupBox* comments = Group_Boxes[17];

    // The record's labels follow their enabled states and search colours.
    for (const char* name : Colored_Labels)
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            Widgets_[name] = l;

    // The installation date's label is named without the edit's "_set".
    if (auto* l = findChild<QLabel*>("Label_Date_Mounting"))
        l->setText(Caption("Label_Date_Mounting", "Installation"));

    // The number is short; the file's state stands beside it.
    if (QWidget* number = Control("Edit_Car_Num")) {
        // The edit is cut to 120 pixels so that the file label, starting 128 to its right, leaves
        // a gap of 8.
        number->resize(120, number->height());
        auto* file = new QLabel(car);
        file->setObjectName("Label_Car_File");
        file->setGeometry(number->x() + 128, number->y(), 180, number->height());
        file->hide();
        // This label is made after the loop over Colored_Labels, so it is entered here. Without
        // the entry Control would not find it and Sync_Car_Record would pass it over.
        Widgets_["Label_Car_File"] = file;
    }
    // Takes the next free row and counts it as used: with 5 rows taken, top is 22 + 5 * 24 = 142
    // and the count becomes 6.
    int top = 22 + Rows_[16]++ * 24;
    auto* saved = new QLabel(Caption("Label_Date_Save", "Last save"), car);
    saved->setObjectName("Label_Date_Save");
    saved->setGeometry(10, top, 150, 21);
    Widgets_["Label_Date_Save"] = saved;
    auto* saved_at = new QLabel(car);
    saved_at->setObjectName("Label_Date_Save_set");
    saved_at->setGeometry(166, top, 300, 21);
    Widgets_["Label_Date_Save_set"] = saved_at;

    // One name serves as translation key, object name and key in Widgets_, so the three must stay
    // the same.
    auto button = [this](QWidget* parent, const char* name, const char* fallback, const QRect& r) {
        auto* b = new QPushButton(Caption(name, fallback), parent);
        b->setObjectName(name);
        b->setGeometry(r);
        Widgets_[name] = b;
        return b;
    };
    top = 22 + Rows_[16]++ * 24;
    QPushButton* password = button(car, "Button_CFG_User_Password", "Password", QRect(10, top, 150, 23));
    QPushButton* clear = button(comments, "Button_CFG_Clear_Comments", "Clear comments", QRect(10, 228, 160, 23));
    // The clear button was placed by hand and ends at 228 + 23 = 251. Ten rows counted as used put
    // the next one at 22 + 10 * 24 = 262, below it.
    Rows_[17] = 10;

    // The client search stands below the record's boxes while one of them is shown.
    const int y = Panel_CFG_Options->height() - 30;
    QPushButton* find = button(Panel_CFG_Options, "Button_CFG_User_Find", "Find", QRect(10, y, 100, 24));
    find->setCheckable(true);
    auto* find_text = new QLineEdit(Panel_CFG_Options);
    find_text->setObjectName("Edit_CFG_User_Find");
    find_text->setGeometry(116, y, 150, 24);
    Widgets_["Edit_CFG_User_Find"] = find_text;
    QPushButton* again = button(Panel_CFG_Options, "Button_CFG_User_Find_Again", "Find again", QRect(272, y, 80, 24));
    QPushButton* create = button(Panel_CFG_Options, "Button_CFG_User_New", "New", QRect(358, y, 80, 24));
    QPushButton* view = button(Panel_CFG_Options, "Button_CFG_User_View", "Clients", QRect(444, y, 80, 24));
    for (QPushButton* b : {find, again, create, view})
        b->hide();
    find_text->hide();

    // Handlers: each runs the record's logic, then the widgets follow its states.
    auto sync = [this] { Sync_Controls(); };
    // The button is asked again after the sync instead of trusting `down`, since the sync may have
    // put another check state into it.
    connect(find, &QPushButton::clicked, this, [this, find, find_text, sync](bool down) {
        Button_CFG_User_FindClick(down);
        sync();
        if (find->isChecked())
            find_text->setFocus(Qt::OtherFocusReason);
    });
    // textEdited reports the user's typing only. Text the sync writes with setText does not come
    // back here, so there is no loop.
    connect(find_text, &QLineEdit::textEdited, this, [sync](const QString& text) {
        Edit_CFG_User_FindChange(shell::Encode_Text(text));
        sync();
    });
    connect(again, &QPushButton::clicked, this, [sync] {
        Button_CFG_User_Find_AgainClick();
        sync();
    });
    connect(create, &QPushButton::clicked, this, [this, sync] {
        Button_CFG_User_NewClick();
        sync();
        if (QWidget* number = Control("Edit_Car_Num"))
            number->setFocus(Qt::OtherFocusReason);
    });
    // DTB_ is empty until Set_DTB has been called and again once that window is destroyed; the
    // click then does nothing.
    connect(view, &QPushButton::clicked, this, [this] {
        if (TForm_DTB* w = DTB_) {
            w->show();
            w->raise();
            w->activateWindow();
        }
    });
    connect(password, &QPushButton::clicked, this, [] { comm::PSW_Opened_By_Button(); });
    connect(clear, &QPushButton::clicked, this, [sync] {
        Button_CFG_Clear_CommentsClick();
        sync();
    });

    auto* keys = new Car_Key_Filter(this);
    if (auto* number = qobject_cast<QLineEdit*>(Control("Edit_Car_Num"))) {
        number->installEventFilter(keys);
        number->setValidator(new Car_Number_Validator(number));
        connect(number, &QLineEdit::textEdited, this, [this, number, sync](const QString& text) {
            // A character no file name may hold is refused: the edit keeps what it had.
            if (!Edit_Car_NumChange(shell::Encode_Text(text))) {
                // The cursor is read before setText, which moves it to the end. A refused third
                // character typed after "AB" leaves the cursor at 3; it goes back to 2, which the
                // restored length allows.
                const int cursor = std::max(0, number->cursorPosition() - 1);
                number->setText(shell::Decode_Text(Ctl("Edit_Car_Num").Text));
                number->setCursorPosition(std::min(cursor, static_cast<int>(number->text().size())));
            }
            sync();
        });
    }
    for (const char* name : {"Edit_Car_Model", "Edit_Car_Engine", "Edit_Car_Jet", "Edit_Date_Mounting_set",
                             "Edit_User_Name", "Edit_User_Phone", "Edit_User_Address", "Edit_User_eMail"}) {
        auto* e = qobject_cast<QLineEdit*>(Control(name));
        if (!e)
            continue;
        e->installEventFilter(keys);
        // The handlers run long after this loop, so each captures its own copy of the name.
        const std::string edit = name;
        connect(e, &QLineEdit::textEdited, this,
                [edit](const QString& text) { Car_Field_Change(edit, shell::Encode_Text(text)); });
        // Leaving the edit hands its text to the record once more; when Car_Text_Left returns
        // true, the state's text is put back into the edit. setText does not raise textEdited, so
        // Car_Field_Change is not called again.
        connect(e, &QLineEdit::editingFinished, this, [edit, e] {
            if (Car_Text_Left(edit, shell::Encode_Text(e->text())))
                e->setText(shell::Decode_Text(Ctl(edit).Text));
        });
    }
    if (auto* memo = qobject_cast<QPlainTextEdit*>(Control("Memo_Car_Comments"))) {
        // Unlike textEdited, textChanged also fires when the program sets the text. Syncing_ tells
        // the two apart, and only the user's changes reach the record.
        connect(memo, &QPlainTextEdit::textChanged, this, [this, memo] {
            if (!Syncing_)
                Memo_Car_CommentsChange(shell::Encode_Text(memo->toPlainText()));
        });
        memo->installEventFilter(new Focus_Out_Filter(this, [this, memo] {
            if (!Car_Text_Left("Memo_Car_Comments", shell::Encode_Text(memo->toPlainText())))
                return;
            // The flag must cover the whole setPlainText call, which raises textChanged before it
            // returns.
            Syncing_ = true;
            memo->setPlainText(shell::Decode_Text(Ctl("Memo_Car_Comments").Text));
            Syncing_ = false;
        }));
    }
}

void TabSheet_Configuration::Sync_Car_Record()
{
    // The labels are found once; each is asked only whether its palette is still the one found
    // right last time with the colour it should have.
    if (Car_Labels_Widgets_ != Widgets_.size()) {
        // Taken again whenever the number of entries in Widgets_ changes. The remembered palettes
        // and texts go with the old lists, so each label is checked afresh.
        Car_Labels_.clear();
        for (const char* name : Colored_Labels)
            if (auto* l = qobject_cast<QLabel*>(Control(name)))
                Car_Labels_.push_back({l, name});
        Car_Texts_.clear();
        for (const char* name : {"Label_Car_File", "Label_Date_Save_set"})
            if (auto* l = qobject_cast<QLabel*>(Control(name)))
                Car_Texts_.push_back({l, name, {}});
        Car_Labels_Widgets_ = Widgets_.size();
    }
    for (Car_Label& c : Car_Labels_) {
        const uint32_t color = Car_Label_Color_Of(c.Name);
        const QPalette& now = c.Label->palette();
        // The cache key changes with the palette, and the colour group with the label being
        // enabled or its window active. All three must match, because a new group can show another
        // colour from the same palette.
        if (c.Palette_Key == now.cacheKey() && c.Palette_Group == now.currentColorGroup() && c.Color == color)
            continue;
        const QColor shown = platform::Win_Color(color);
        // The colour is read for the current group, but setColor without a group sets it for all
        // of them, so a disabled label shows it too.
        if (now.color(QPalette::WindowText) != shown) {
            QPalette p = now;
            p.setColor(QPalette::WindowText, shown);
            c.Label->setPalette(p);
        }
        // setPalette gives the label a palette with a new key, so it is read again. Keeping the
        // earlier key would make the next sync repeat the check.
        const QPalette& after = c.Label->palette();
        c.Palette_Key = after.cacheKey();
        c.Palette_Group = after.currentColorGroup();
        c.Color = color;
    }
    // Texts that may become empty: the file's state and the date of the last save.
    for (Car_Text& c : Car_Texts_) {
        const QString& t = c.Text.Decoded(Ctl(c.Name).Text);
        if (c.Label->text() != t)
            c.Label->setText(t);
    }
}

bool TabSheet_Configuration::Is_Car_Edit_Focused() const
{
    // The focus widget is null when no control of the program has the focus. The ancestor test
    // keeps out a control of the same name in another window.
    const QWidget* f = QApplication::focusWidget();
    return f && isAncestorOf(f) && Is_Car_Edit(f->objectName().toStdString());
}

} // namespace configuration
