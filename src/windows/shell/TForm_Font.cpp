/*
 * Lets the user choose the program's font and colour, the graph text and data sizes, the
 * ICO_Disp_OffSet margin and the tools bar switch. Settings() holds every value: a handler changes
 * it there first, then updates the number on show and, where other windows are concerned, passes
 * the change on through Owner_Window or a signal. Showing the window runs FormShow, which brings
 * the owner to its normal state and remembers the former one; hiding it runs FormClose, which
 * gives that state back. The font dialog sits behind a replaceable function that edits a
 * Font_Choice copy, so a cancel leaves the settings alone.
 */
#include "windows/shell/TForm_Font.h"
#include "windows/widgets/Font_Fit.h"
#include "windows/widgets/Window_Placement.h"

#include "core/Font_Settings.h"
#include "core/Settings_Class.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "platform/Win_Color.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "windows/shell/Font_Apply.h"
#include "windows/shell/Shell_Window_Events.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHideEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace shell {

namespace {

// The settings file's reading accepts sizes 1..200; a size outside would not come back.
constexpr int Font_Size_Min = 1;
constexpr int Font_Size_Max = 200;

// Packs the four style switches into one byte, the reverse of the bit tests that set up the
// initial font in Platform_Font_Dialog. A bold, underlined font gives fsBold | fsUnderline.
uint8_t Style_Of(const QFont& f)
{
    return static_cast<uint8_t>((f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) |
                                (f.underline() ? fsUnderline : 0) | (f.strikeOut() ? fsStrikeOut : 0));
}

// Red goes in the low byte, green in the next and blue in the third; alpha is dropped. Red 255,
// green 128, blue 0 becomes 0x0080FF.
uint32_t Win_Value(const QColor& c)
{
    return static_cast<uint32_t>(c.red()) | static_cast<uint32_t>(c.green()) << 8 |
           static_cast<uint32_t>(c.blue()) << 16;
}

// Qt's font dialog with a colour button under it, since the font's colour is part of the choice.
// Qt fonts have no character set: the choice keeps the one it came with.
bool Platform_Font_Dialog(QWidget* parent, Font_Choice& choice)
{
    QFont initial(Decode_Text(choice.Name));
    // Qt wants a point size above zero, so a stored 0 opens the dialog at 1.
    initial.setPointSize(std::clamp(choice.Size, Font_Size_Min, Font_Size_Max));
    initial.setBold(choice.Style & fsBold);
    initial.setItalic(choice.Style & fsItalic);
    initial.setUnderline(choice.Style & fsUnderline);
    initial.setStrikeOut(choice.Style & fsStrikeOut);
    QFontDialog dialog(initial, parent);
    // Only Qt's own dialog is built from widgets with a layout that can take the extra button; a
    // native one would not show it.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    QColor color = platform::Win_Color(choice.Color);
    auto* color_button = new QPushButton(QStringLiteral("Color..."), &dialog);
    // The captures by reference hold because the dialog runs inside exec() below, while color and
    // dialog are still alive. A cancelled colour dialog gives an invalid colour, and the earlier
    // one is kept.
    QObject::connect(color_button, &QPushButton::clicked, &dialog, [&] {
        const QColor c = QColorDialog::getColor(color, &dialog);
        if (c.isValid())
            color = c;
    });
    // rowCount() is the first row past the existing ones, so the button lands below them.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
        grid->addWidget(color_button, grid->rowCount(), 0);
    // The choice is written only past this point; on a cancel the caller's values are as they
    // were, even if a colour was picked meanwhile.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QFont f = dialog.selectedFont();
    choice.Name = Encode_Text(f.family());
    // pointSize() is -1 for a font sized in pixels; the size that came in is kept then.
    choice.Size = f.pointSize() > 0 ? f.pointSize() : choice.Size;
    choice.Style = Style_Of(f);
    choice.Color = Win_Value(color);
    return true;
}

QPushButton* Step_Button(QWidget* parent, const char* name, const char* text, int x, int y)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(name);
    b->setGeometry(x, y, 30, 24);
    return b;
}

QLabel* Label(QWidget* parent, const char* name, int x, int y, int w, int h, Qt::Alignment align = Qt::AlignVCenter)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(x, y, w, h);
    l->setAlignment(align);
    return l;
}

} // namespace

// Returned by reference so that another function can be put in its place. An empty one is allowed:
// Button_FONT_SettingClick then acts as after a cancel.
Font_Dialog_Function& Font_Dialog_Handler()
{
    static Font_Dialog_Function handler = Platform_Font_Dialog;
    return handler;
}

void Step_Graph_Data_Size(bool up)
{
    int32_t& size = Settings().Graph_Data_Size;
    // The step stops at the ends of the 32-bit range, as going past them would be signed overflow.
    // There is no narrower limit here, so the size can go below zero.
    if (up ? size < INT32_MAX : size > INT32_MIN)
        size += up ? 1 : -1;
}

TForm_Font::TForm_Font(QWidget* parent) : QDialog(parent)
{
    setObjectName("Form_Font");
    // Single border with only the system menu, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Font, Size, Style, Color"));
    setFixedSize(Designed_Client_Width, Designed_Client_Height);

    // Covers the whole client area and is the parent of all the controls, so the font handlers can
    // give them a new font through this one widget.
    Panel_Font = new QWidget(this);
    Panel_Font->setObjectName("Panel_Font");
    Panel_Font->setGeometry(0, 0, Designed_Client_Width, Designed_Client_Height);

    CheckBox_FONT_Tools_Bar = new QCheckBox(Panel_Font);
    CheckBox_FONT_Tools_Bar->setObjectName("CheckBox_FONT_Tools_Bar");
    CheckBox_FONT_Tools_Bar->setGeometry(10, 10, 18, 20);
    Label_FONT_Tools_Bar = Label(Panel_Font, "Label_FONT_Tools_Bar", 32, 10, 323, 20);
    Label_FONT_Tools_Bar->setCursor(Qt::PointingHandCursor);
    // A QLabel has no click signal; eventFilter turns a left press on it into a toggle of the box.
    Label_FONT_Tools_Bar->installEventFilter(this);

    // Three rows: caption, "-", value, "+".
    const int label_w = 220, minus_x = 236, value_x = 268, plus_x = 318;
    // Rows are 28 pixels apart (40, 68, 96). Two pixels stay free on either side of the value: the
    // minus button ends at 266 and the value starts at 268, then ends at 316 before the plus
    // button at 318.
    Label_FONT_Text_Size = Label(Panel_Font, "Label_FONT_Text_Size", 10, 40, label_w, 24);
    Button_FONT_Text_Size_M = Step_Button(Panel_Font, "Button_FONT_Text_Size_M", "-", minus_x, 40);
    Label_FONT_Text_Size_Data = Label(Panel_Font, "Label_FONT_Text_Size_Data", value_x, 40, 48, 24, Qt::AlignCenter);
    Button_FONT_Text_Size_P = Step_Button(Panel_Font, "Button_FONT_Text_Size_P", "+", plus_x, 40);
    Label_FONT_Data_Size = Label(Panel_Font, "Label_FONT_Data_Size", 10, 68, label_w, 24);
    Button_FONT_Data_Size_M = Step_Button(Panel_Font, "Button_FONT_Data_Size_M", "-", minus_x, 68);
    Label_FONT_Data_Size_Data = Label(Panel_Font, "Label_FONT_Data_Size_Data", value_x, 68, 48, 24, Qt::AlignCenter);
    Button_FONT_Data_Size_P = Step_Button(Panel_Font, "Button_FONT_Data_Size_P", "+", plus_x, 68);
    Label_FONT_ICO_OffSet = Label(Panel_Font, "Label_FONT_ICO_OffSet", 10, 96, label_w, 24);
    Button_FONT_ICO_OffSet_M = Step_Button(Panel_Font, "Button_FONT_ICO_OffSet_M", "-", minus_x, 96);
    Label_FONT_ICO_OffSet_Data = Label(Panel_Font, "Label_FONT_ICO_OffSet_Data", value_x, 96, 48, 24, Qt::AlignCenter);
    Button_FONT_ICO_OffSet_P = Step_Button(Panel_Font, "Button_FONT_ICO_OffSet_P", "+", plus_x, 96);
    // The graphic data size follows nothing: its row is shown and stays disabled.
    for (QWidget* w : {static_cast<QWidget*>(Label_FONT_Data_Size), static_cast<QWidget*>(Button_FONT_Data_Size_M),
                       static_cast<QWidget*>(Label_FONT_Data_Size_Data), static_cast<QWidget*>(Button_FONT_Data_Size_P)})
        w->setEnabled(false);

    Button_FONT_Setting = new QPushButton(Panel_Font);
    Button_FONT_Setting->setObjectName("Button_FONT_Setting");
    Button_FONT_Setting->setGeometry(10, 132, 168, 28);
    Button_FONT_Default = new QPushButton(Panel_Font);
    Button_FONT_Default->setObjectName("Button_FONT_Default");
    Button_FONT_Default->setGeometry(187, 132, 168, 28);

    // clicked comes from the user's clicks and not from setChecked, so code that changes the box
    // has to call the handler itself.
    connect(CheckBox_FONT_Tools_Bar, &QCheckBox::clicked, this, [this] { CheckBox_FONT_Tools_BarClick(); });
    connect(Button_FONT_Text_Size_M, &QPushButton::clicked, this, [this] { Button_FONT_Text_Size_MClick(); });
    connect(Button_FONT_Text_Size_P, &QPushButton::clicked, this, [this] { Button_FONT_Text_Size_PClick(); });
    connect(Button_FONT_Data_Size_M, &QPushButton::clicked, this, [this] { Button_FONT_Data_Size_MClick(); });
    connect(Button_FONT_Data_Size_P, &QPushButton::clicked, this, [this] { Button_FONT_Data_Size_PClick(); });
    connect(Button_FONT_ICO_OffSet_M, &QPushButton::clicked, this, [this] { Button_FONT_ICO_OffSet_MClick(); });
    connect(Button_FONT_ICO_OffSet_P, &QPushButton::clicked, this, [this] { Button_FONT_ICO_OffSet_PClick(); });
    connect(Button_FONT_Setting, &QPushButton::clicked, this, [this] { Button_FONT_SettingClick(); });
    connect(Button_FONT_Default, &QPushButton::clicked, this, [this] { Button_FONT_DefaultClick(); });
}

TForm_Font::~TForm_Font()
{
}

void TForm_Font::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for instance on restoring a minimised
    // window. Running FormShow for them would save the owner's state a second time, over the one
    // to give back.
    if (!event->spontaneous())
        FormShow();
}

void TForm_Font::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        FormClose();
}

bool TForm_Font::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_FONT_Tools_Bar && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The press is consumed here, so the label's own handling does not see it.
        Label_FONT_Tools_BarClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TForm_Font::FormShow()
{
    if (QWidget* owner = Owner_Window) {
        // The main window is normal while this window is open, and cannot be maximised.
        Saved_Owner_State_ = owner->windowState();
        // Clears only these two bits; other state bits of the owner stay.
        owner->setWindowState(owner->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
        const bool shown = owner->isVisible();
        // Changing a window flag hides a visible window, so visibility is read beforehand and the
        // owner is shown again afterwards. FormClose does the same.
        owner->setWindowFlag(Qt::WindowMaximizeButtonHint, false);
        if (shown)
            owner->show();
        // Follows the owner's state change, because the centre is taken from the owner's frame.
        widgets::Place_Window(this, owner->frameGeometry().center() - rect().center());
    }
    // Tells FormClose that there is a saved owner state to restore.
    Open_ = true;
    Apply_Whole_User_Font();
    Show_Font_Settings();
    // Caption_Font_Window looks up all its texts between these two calls.
    Begin_Translation();
    Caption_Font_Window();
    End_Translation();
    // A non-empty English caption replaces the translated title that Caption_Font_Window has just
    // set, so this must come after it.
    const std::string english = Form_Caption_English("Form_FONT");
    if (!english.empty())
        setWindowTitle(Decode_Text(english));
}

void TForm_Font::FormClose()
{
    // A close without a matching FormShow has no saved state, and restoring one would change the
    // owner for nothing.
    if (!Open_)
        return;
    // Cleared before the owner is touched, so a further call restores nothing twice.
    Open_ = false;
    if (QWidget* owner = Owner_Window) {
        const bool shown = owner->isVisible();
        owner->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
        owner->setWindowState(Saved_Owner_State_);
        if (shown)
            owner->show();
    }
}

void TForm_Font::Apply_Whole_User_Font()
{
    widgets::Apply_User_Font(this, true, true, true, true, true);
    widgets::Apply_User_Font(Panel_Font, true, true, true, true, true);
}

void TForm_Font::Show_Font_Settings()
{
    const Settings_Class& s = Settings();
    // The box set from code runs its handler when its state changes, as a click would.
    if (CheckBox_FONT_Tools_Bar->isChecked() != (s.Tools_Bar != 0)) {
        {
            // The signals are held back while the box is set and the handler is then called once
            // by hand. When box and setting already agree, none of this runs, so opening the
            // window does not reapply the graph fonts needlessly.
            QSignalBlocker block(CheckBox_FONT_Tools_Bar);
            CheckBox_FONT_Tools_Bar->setChecked(s.Tools_Bar != 0);
        }
        CheckBox_FONT_Tools_BarClick();
    }
    Label_FONT_Text_Size_Data->setText(QString::number(s.Graph_Text_Size));
    Label_FONT_Data_Size_Data->setText(QString::number(s.Graph_Data_Size));
    Label_FONT_ICO_OffSet_Data->setText(QString::number(s.ICO_Disp_OffSet));
}

void TForm_Font::Caption_Font_Window()
{
    setWindowTitle(Decode_Text(Translate("Form_FONT")));
    Label_FONT_Text_Size->setText(Decode_Text(Translate("Label_FONT_Text_Size")));
    Label_FONT_Data_Size->setText(Decode_Text(Translate("Label_FONT_Data_Size")));
    Label_FONT_ICO_OffSet->setText(Decode_Text(Translate("Label_FONT_ICO_OffSet")));
    Label_FONT_Tools_Bar->setText(Decode_Text(Translate("Label_FONT_Tools_Bar")));
    Button_FONT_Setting->setText(Decode_Text(Translate("Button_FONT_Setting")));
    Button_FONT_Default->setText(Decode_Text(Translate("Default")));
}

void TForm_Font::Button_FONT_SettingClick()
{
    Settings_Class& s = Settings();
    // A copy of the current settings for the dialog to edit; they are written back only after it
    // reports a confirmed choice.
    Font_Choice choice{s.Language_Font_Name, s.Language_Charset, s.Font_Size, s.Font_Style, s.Font_Color};
    const Font_Dialog_Function& dialog = Font_Dialog_Handler();
    if (!dialog || !dialog(this, choice))
        return;
    s.Language_Font_Name = choice.Name;
    s.Language_Charset = choice.Charset;
    // The handler can be replaced and may return any size, so the result is held to 1..200 again:
    // 250 is stored as 200.
    s.Font_Size = std::clamp(choice.Size, Font_Size_Min, Font_Size_Max);
    s.Font_Style = choice.Style;
    s.Font_Color = choice.Color;
    // The translation state has its own character set field, which has to be kept equal to the
    // setting.
    translation_state().Language_Charset = s.Language_Charset;
    Save_Font_Settings();
    // Raised before Apply_Fonts, here and in Button_FONT_DefaultClick; the tools bar handler calls
    // Apply_Fonts without raising it.
    font_state().Apply_Font_Sizes_Flag = 1;
    Apply_Fonts(Owner_Window);
    widgets::Apply_User_Font(Panel_Font, true, true, true, true, true);
}

void TForm_Font::Button_FONT_Text_Size_MClick()
{
    Step_Graph_Text_Size(Owner_Window, false);
    // Shows the setting as read back after the step, so the number is right even if the step left
    // it unchanged.
    Label_FONT_Text_Size_Data->setText(QString::number(Settings().Graph_Text_Size));
}

void TForm_Font::Button_FONT_Text_Size_PClick()
{
    Step_Graph_Text_Size(Owner_Window, true);
    Label_FONT_Text_Size_Data->setText(QString::number(Settings().Graph_Text_Size));
}

void TForm_Font::Button_FONT_Data_Size_MClick()
{
    Step_Graph_Data_Size(false);
    Label_FONT_Data_Size_Data->setText(QString::number(Settings().Graph_Data_Size));
}

void TForm_Font::Button_FONT_Data_Size_PClick()
{
    Step_Graph_Data_Size(true);
    Label_FONT_Data_Size_Data->setText(QString::number(Settings().Graph_Data_Size));
}

void TForm_Font::Step_ICO_OffSet(int step)
{
    int32_t& margin = Settings().ICO_Disp_OffSet;
    // The margin stays within 0..20: one step up from 20 gives 21 and is cut back to 20. As margin
    // refers to the setting itself, this line also stores it. The relayout signal below goes out
    // even when the value did not move.
    margin = std::clamp(margin + step, 0, 20);
    Label_FONT_ICO_OffSet_Data->setText(QString::number(margin));
    Q_EMIT shell_window_events().Indicators_Relayout_Asked();
}

void TForm_Font::Button_FONT_ICO_OffSet_MClick() { Step_ICO_OffSet(-1); }
void TForm_Font::Button_FONT_ICO_OffSet_PClick() { Step_ICO_OffSet(1); }

void TForm_Font::CheckBox_FONT_Tools_BarClick()
{
    Settings_Class& s = Settings();
    // Here the box decides the setting; Show_Font_Settings goes the other way. It calls this after
    // setting the box, so the value written back agrees with the one it read, as 0 or 1.
    s.Tools_Bar = CheckBox_FONT_Tools_Bar->isChecked() ? 1 : 0;
    if (!s.Tools_Bar) {
        Tools_Bar_Off_Fonts(Owner_Window);
        return;
    }
    // With the bar on, the graph fonts are reset first, then given the text size, and the general
    // fonts are applied last. Button_FONT_DefaultClick keeps the same order.
    Reset_Graph_Fonts(Owner_Window);
    Apply_Graph_Text_Size(Owner_Window);
    Apply_Fonts(Owner_Window);
}

void TForm_Font::Label_FONT_Tools_BarClick()
{
    // setChecked emits no clicked signal, so the handler has to be called after it.
    CheckBox_FONT_Tools_Bar->setChecked(!CheckBox_FONT_Tools_Bar->isChecked());
    CheckBox_FONT_Tools_BarClick();
}

void TForm_Font::Button_FONT_DefaultClick()
{
    Font_Defaults();
    Reset_Graph_Fonts(Owner_Window);
    Apply_Graph_Text_Size(Owner_Window);
    // Must follow Font_Defaults to show the new values. If the defaults change the tools bar
    // switch, this also runs the check box handler, which writes Tools_Bar; saving therefore comes
    // afterwards.
    Show_Font_Settings();
    Save_Font_Settings();
    font_state().Apply_Font_Sizes_Flag = 1;
    Apply_Fonts(Owner_Window);
    widgets::Apply_User_Font(Panel_Font, true, true, true, true, true);
}

} // namespace shell
