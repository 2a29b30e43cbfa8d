/*
 * Lets the user pick a colour slot and change its entry in the ON or OFF palette. The palettes,
 * the selected slot and the open flag live in color_state(), the Colors_ON and Skin_On switches in
 * Settings(); the widgets are filled from them by Refresh_Color_Window, which does nothing while
 * the open flag is down. Showing the window raises the flag and fills the texts, hiding it lowers
 * the flag. A picked colour goes to the palette, then the swatch, then Apply_Color_Scheme. The
 * check box works through the Settings page's own box, so it needs Hand_Settings_Page to have been
 * called.
 */
#include "windows/shell/TForm_Color.h"
#include "windows/widgets/Window_Placement.h"

#include "windows/widgets/Widget_Factory.h"
#include "core/Color_Slots.h"
#include "core/Settings_Class.h"
#include "core/Shell_Services.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"
#include "windows/shell/TabSheet_Settings.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSignalBlocker>

namespace shell {

using widgets::Placed;

namespace {

// The label beside the check box: a click toggles the box.
class Toggle_Label : public QLabel {
public:
    Toggle_Label(QWidget* parent, TForm_Color* form) : QLabel(parent), form_(form) {}

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() == Qt::LeftButton)
            form_->Label_ColorsClick();
    }

private:
    TForm_Color* form_;
};

// A swatch shows its colour as it is, enabled or not.
class Swatch : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // QLabel greys its pixmap while disabled, and Refresh_Color_Window does disable the swatches,
    // so the pixmap is drawn directly.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.drawPixmap(0, 0, pixmap());
    }
};

QString Text_Of(const std::string& key) { return Decode_Text(Translate(key)); }

// Null when there is no page or the page has no child of that object name, so callers test the
// result. Renaming the box on the Settings page would break the link without a compile error.
QCheckBox* Settings_Colors_Box(const TabSheet_Settings* page)
{
    return page ? page->findChild<QCheckBox*>("CheckBox_Colors") : nullptr;
}

} // namespace

void Paint_Swatch(QLabel* swatch, uint32_t color)
{
    QPixmap pix(swatch->size());
    pix.fill(platform::Win_Color(color));
    QPainter p(&pix);
    p.setPen(QPen(Qt::black, 1));
    // An outline drawn with a one-pixel pen covers one pixel more than the given size, hence the
    // minus one: a 23 by 23 swatch gets a 22 by 22 rectangle that touches pixels 0 to 22.
    p.drawRect(0, 0, pix.width() - 1, pix.height() - 1);
    // The painter has to let go of the pixmap before the pixmap is handed to the label.
    p.end();
    swatch->setPixmap(pix);
}

TForm_Color::TForm_Color(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Color");
    setWindowTitle(QStringLiteral("Colors"));
    // A fixed border with only the system menu, above the main window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(Client_Width, Client_Height);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);

    CheckBox_Colors = Placed<QCheckBox>(this, "CheckBox_Colors", {8, 10, 18, 18});
    Label_Colors = new Toggle_Label(this, this);
    Label_Colors->setObjectName("Label_Colors");
    Label_Colors->setGeometry(30, 10, 150, 18);
    Button_Default = Placed<QPushButton>(this, "Button_Default", {200, 6, 98, 25});
    ComboBox_Colors = Placed<QComboBox>(this, "ComboBox_Colors", {8, 40, 290, 22});
    // Editable so that a slot can be found by typing, with NoInsert so that typed text never
    // becomes an item: item positions must stay equal to slot numbers.
    ComboBox_Colors->setEditable(true);
    ComboBox_Colors->setInsertPolicy(QComboBox::NoInsert);
    ComboBox_Colors->setMaxVisibleItems(20);
    Image_Color_ON = Placed<Swatch>(this, "Image_Color_ON", {310, 10, 23, 23});
    Button_Color_ON = Placed<QPushButton>(this, "Button_Color_ON", {340, 8, 119, 27});
    Image_Color_OFF = Placed<Swatch>(this, "Image_Color_OFF", {310, 48, 23, 23});
    Button_Color_OFF = Placed<QPushButton>(this, "Button_Color_OFF", {340, 46, 119, 27});

    connect(CheckBox_Colors, &QCheckBox::clicked, this, [this] { CheckBox_ColorsClick(); });
    connect(Button_Default, &QPushButton::clicked, this, [this] { Button_DefaultClick(); });
    connect(Button_Color_ON, &QPushButton::clicked, this, [this] { Button_Color_ONClick(); });
    connect(Button_Color_OFF, &QPushButton::clicked, this, [this] { Button_Color_OFFClick(); });
    // A choice from the list, or a typed text once the typing is done.
    connect(ComboBox_Colors, &QComboBox::activated, this, [this] { ComboBox_ColorsChange(); });
    // editingFinished comes on Enter and when the field loses focus. It may follow a choice from
    // the list; the second run then finds the same slot and changes nothing.
    connect(ComboBox_Colors->lineEdit(), &QLineEdit::editingFinished, this, [this] { ComboBox_ColorsChange(); });
}

TForm_Color::~TForm_Color()
{
}

// Held in a QPointer, which turns null when the page is destroyed, so each use tests it first.
void TForm_Color::Hand_Settings_Page(TabSheet_Settings* page) { Settings_Page = page; }

TForm_Color::Color_Dialog_Function& TForm_Color::Color_Dialog()
{
    static Color_Dialog_Function dialog = [](QWidget* parent, uint32_t& color) {
        const QColor chosen = QColorDialog::getColor(platform::Win_Color(color), parent);
        // Cancelling gives an invalid colour. The caller's value stays untouched then, which
        // Pick_Color counts on when it repaints the swatch.
        if (!chosen.isValid())
            return false;
        color = platform::To_Win_Color(chosen);
        return true;
    };
    return dialog;
}

void TForm_Color::FormShow()
{
    // Raised before anything else, because Refresh_Color_Window at the end returns at once without
    // it.
    color_state().Color_Window_Open_Flag = 1;
    if (QCheckBox* box = Settings_Colors_Box(Settings_Page)) {
        QSignalBlocker block(CheckBox_Colors);
        CheckBox_Colors->setChecked(box->isChecked());
    }
    // The label reads as the Settings page's own.
    if (TabSheet_Settings* page = Settings_Page)
        if (auto* label = page->findChild<QLabel*>("Label_Colors"))
            Label_Colors->setText(label->text());
    // The slot captions come from the language file unless the language is English itself.
    const bool load = Settings().Language != "English";
    // The file stays loaded across all the Text_Of calls below and is released only if it was
    // loaded here.
    if (load)
        Load_Language_File();
    {
        QSignalBlocker block(ComboBox_Colors);
        ComboBox_Colors->clear();
        // Items go in slot order, so the item index is the slot number; Refresh_Color_Window and
        // ComboBox_ColorsChange both use it that way.
        for (const Color_Slot_Info& slot : Color_Slots())
            ComboBox_Colors->addItem(Text_Of(slot.Key));
    }
    const QString colors = Text_Of("GroupBox_Colors");
    setWindowTitle(colors);
    Button_Default->setText(Text_Of("Default"));
    Button_Color_ON->setText(colors + QStringLiteral(" \"ON\""));
    Button_Color_OFF->setText(colors + QStringLiteral(" \"OFF\""));
    if (load)
        Release_Language_File();
    Refresh_Color_Window();
}

void TForm_Color::FormClose() { color_state().Color_Window_Open_Flag = 0; }

void TForm_Color::Refresh_Color_Window()
{
    const Color_State& c = color_state();
    if (!c.Color_Window_Open_Flag)
        return;
    const Settings_Class& s = Settings();
    {
        QSignalBlocker block(CheckBox_Colors);
        CheckBox_Colors->setChecked(s.Colors_ON != 0);
    }
    Image_Color_ON->setEnabled(s.Colors_ON != 0);
    Button_Color_ON->setEnabled(s.Colors_ON != 0);
    Image_Color_OFF->setEnabled(!s.Skin_On);
    Button_Color_OFF->setEnabled(!s.Skin_On);
    // With no valid slot selected, the check box and the enabled states are still brought up to
    // date, but the list and the swatches stay as they are.
    const int slot = c.Selected_Color_Slot;
    if (slot < 0 || slot >= Color_Slot_Count)
        return;
    {
        QSignalBlocker block(ComboBox_Colors);
        if (slot < ComboBox_Colors->count())
            ComboBox_Colors->setCurrentIndex(slot);
    }
    Paint_Swatch(Image_Color_ON, c.Color_Palette_ON[size_t(slot)]);
    // Under a skin the OFF swatch shows black; the palette entry itself is kept and shows again
    // once the skin is off.
    Paint_Swatch(Image_Color_OFF, s.Skin_On ? 0x000000 : c.Color_Palette_OFF[size_t(slot)]);
}

void TForm_Color::ComboBox_ColorsChange()
{
    const int index = ComboBox_Text_Index(*ComboBox_Colors);
    if (index >= 0) {
        color_state().Selected_Color_Slot = index;
        Refresh_Color_Window();
        return;
    }
    // A typed text that names no slot: the selected slot's text again.
    const int slot = color_state().Selected_Color_Slot;
    QSignalBlocker block(ComboBox_Colors);
    ComboBox_Colors->setEditText(slot >= 0 && slot < ComboBox_Colors->count() ? ComboBox_Colors->itemText(slot)
                                                                               : QString());
}

void TForm_Color::Pick_Color(bool on)
{
    Color_State& c = color_state();
    // Without a selection the first slot is edited, so the index below does not start from a
    // negative number.
    if (c.Selected_Color_Slot < 0)
        c.Selected_Color_Slot = 0;
    const size_t slot = size_t(c.Selected_Color_Slot);
    auto& palette = on ? c.Color_Palette_ON : c.Color_Palette_OFF;
    uint32_t color = palette[slot];
    // The dialog works on a copy, and the palette is written only on confirmation. After a cancel
    // the copy still holds the old colour, so the lines below repaint and apply what was there.
    if (Color_Dialog()(this, color))
        palette[slot] = color;
    Paint_Swatch(on ? Image_Color_ON : Image_Color_OFF, color);
    Apply_Color_Scheme();
}

void TForm_Color::Button_Color_ONClick() { Pick_Color(true); }

void TForm_Color::Button_Color_OFFClick() { Pick_Color(false); }

void TForm_Color::CheckBox_ColorsClick()
{
    // The Settings page's box does the work: its handler sets the setting, applies the scheme and
    // refreshes this window.
    if (QCheckBox* box = Settings_Colors_Box(Settings_Page))
        Set_Check(box, CheckBox_Colors->isChecked());
    // Read again after the box has changed, in case the page's handler changed its label text.
    if (TabSheet_Settings* page = Settings_Page)
        if (auto* label = page->findChild<QLabel*>("Label_Colors"))
            Label_Colors->setText(label->text());
}

void TForm_Color::Label_ColorsClick()
{
    // setChecked does not emit clicked, so the handler is called by hand after the toggle.
    CheckBox_Colors->setChecked(!CheckBox_Colors->isChecked());
    CheckBox_ColorsClick();
}

void TForm_Color::Button_DefaultClick()
{
    Color_Defaults();
    // Comes after the defaults are set, since it paints the swatches from the palettes.
    Refresh_Color_Window();
    Apply_Color_Scheme();
}

void TForm_Color::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centred over the main window, which opens it from its Settings page.
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner && Settings_Page)
        owner = Settings_Page->window();
    // Moves the owner's centre back by half this window: for an owner centred at (500, 400), the
    // 467 by 97 client area has its centre at (233, 48), which gives (267, 352).
    if (owner && owner != this)
        widgets::Place_Window(this, owner->geometry().center() - rect().center());
    FormShow();
}

void TForm_Color::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    FormClose();
}

} // namespace shell
