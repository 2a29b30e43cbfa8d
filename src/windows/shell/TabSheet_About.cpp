/*
 * Builds the page that shows program details, a key legend and buttons leading to documents and
 * other windows. The constructor lays everything out at fixed positions and leaves the two
 * branding boxes hidden until Show_Branding reads the settings. The version, date and work-hour
 * edits are filled by Show_About_Fields, which runs on each Controls_Changed signal and copies
 * texts out of the configuration's control states. Mouse presses on those edits and on a watched
 * status panel arrive through eventFilter, which moves the focus or calls the loader button's
 * handler. The loader and history windows are not opened here but asked for by signals.
 */
#include "windows/shell/TabSheet_About.h"

#include "windows/widgets/Widget_Factory.h"
#include "core/File_Chooser.h"
#include "core/Help_Documents.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Shell_Events.h"
#include "core/Translate.h"
#include "link/Link_State.h"
#include "model/Configuration_State.h"
#include "platform/Shell_Open.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/firmware/Firmware_Services.h"
#include "tools/monitoring/Monitoring_Services.h"
#include "tools/Tools_Events.h"
#include "windows/shell/Shell_Window_Events.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

using widgets::Placed;

namespace {

// Set up like a Make_Display edit but hidden at once, because a child widget otherwise appears
// together with its parent.
QLineEdit* Make_Dump(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = Placed<QLineEdit>(parent, name, {x, y, w, 21});
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    e->hide();
    return e;
}

// A display-only edit: it never takes the focus and shows what the configuration gives it.
QLineEdit* Make_Display(QWidget* parent, const char* name, int x, int y, int w)
{
    auto* e = Placed<QLineEdit>(parent, name, {x, y, w, 21});
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// Legend rows: the captions come from the language by each label's name.
void Make_Legend(QWidget* box, std::initializer_list<const char*> names, int x, int top, int w)
{
    // Rows step by their own height of 15: nine names from a top of 18 put the last at 18 + 8 * 15
    // = 138, ending at 153, just inside the key box's height of 156. A tenth row would need a
    // taller box.
    int y = top;
    for (const char* name : names) {
        Placed<QLabel>(box, name, {x, y, w, 15});
        y += 15;
    }
}

// The file dialogs' filters: the description as the program words it, and the patterns in both
// cases, since the files come from Windows installations.
constexpr const char* Diagram_Filter = "Scheme (Diagram) files (*.jpg *.JPG);;All files (*)";
constexpr const char* Help_Filter = "Help (Documentation) files (*.pdf *.PDF);;All files (*)";

} // namespace

TabSheet_About::TabSheet_About(QWidget* parent) : QWidget(parent)
{
    setObjectName("TabSheet_About");
    // The display-only edits hand the focus here.
    setFocusPolicy(Qt::ClickFocus);

    GroupBox_About_Program = Placed<QGroupBox>(this, "GroupBox_About_Program", {8, 4, 380, 52});
    Label_About_Ver = Placed<QLabel>(GroupBox_About_Program, "Label_About_Ver", {10, 24, 70, 18});
    Edit_About_Ver = Make_Display(GroupBox_About_Program, "Edit_About_Ver", 82, 22, 90);
    Label_About_Date = Placed<QLabel>(GroupBox_About_Program, "Label_About_Date", {190, 24, 70, 18});
    Edit_About_Date = Make_Display(GroupBox_About_Program, "Edit_About_Date", 262, 22, 108);

    GroupBox_About_Work = Placed<QGroupBox>(this, "GroupBox_About_Work", {8, 60, 380, 52});
    Label_About_Work_Gas = Placed<QLabel>(GroupBox_About_Work, "Label_About_Work_Gas", {10, 24, 90, 18});
    Edit_About_Work_Gas = Make_Display(GroupBox_About_Work, "Edit_About_Work_Gas", 100, 22, 72);
    Label_About_Work_Petrol = Placed<QLabel>(GroupBox_About_Work, "Label_About_Work_Petrol", {190, 24, 98, 18});
    Edit_About_Work_Petrol = Make_Display(GroupBox_About_Work, "Edit_About_Work_Petrol", 290, 22, 80);
    // The edits take no focus themselves, so their mouse presses are caught in eventFilter, which
    // gives the focus to the page.
    for (QLineEdit* e : {Edit_About_Ver, Edit_About_Date, Edit_About_Work_Gas, Edit_About_Work_Petrol})
        e->installEventFilter(this);

    GroupBox_About_OstrelAddress = Placed<QGroupBox>(this, "GroupBox_About_OstrelAddress", {396, 4, 372, 108});
    Label_About_Address = Placed<QLabel>(GroupBox_About_OstrelAddress, "Label_About_Address", {10, 18, 352, 18});
    Label_About_Phone = Placed<QLabel>(GroupBox_About_OstrelAddress, "Label_About_Phone", {10, 40, 352, 18});
    Label_About_eMail = Placed<QLabel>(GroupBox_About_OstrelAddress, "Label_About_eMail", {10, 62, 352, 18});
    Label_About_Site = Placed<QLabel>(GroupBox_About_OstrelAddress, "Label_About_Site", {10, 84, 352, 18});
    // Stays hidden until Show_Branding finds Firm_Box_Show set; the technic box below waits for
    // Tech_Box_Show in the same way.
    GroupBox_About_OstrelAddress->hide();

    GroupBox_About_HotKey = Placed<QGroupBox>(this, "GroupBox_About_HotKey", {8, 116, 760, 156});
    // Three columns share the box: 10 to 250, 258 to 502 and 510 to 754, within its width of 760.
    // Widening one means shifting those to its right.
    Make_Legend(GroupBox_About_HotKey,
                {"Label_About_F1", "Label_About_F2", "Label_About_F3", "Label_About_F4", "Label_About_F5",
                 "Label_About_F6", "Label_About_F7", "Label_About_F8", "Label_About_F10"},
                10, 18, 240);
    Make_Legend(GroupBox_About_HotKey,
                {"Label_About_Letter_F", "Label_About_Letter_M", "Label_About_Letter_T", "Label_About_Letter_R",
                 "Label_About_Letter_S", "Label_About_Letter_L", "Label_About_Letter_D", "Label_About_Letter_Z"},
                258, 18, 244);
    Make_Legend(GroupBox_About_HotKey,
                {"Label_About_Letter_X", "Label_About_Letter_C", "Label_About_Letter_V", "Label_About_Letter_B",
                 "Label_About_Letter_N", "Label_About_Letter_A", "Label_About_Letter_I", "Label_About_Letter_H"},
                510, 18, 244);

    GroupBox_About_Select_CLB_Point = Placed<QGroupBox>(this, "GroupBox_About_Select_CLB_Point", {8, 276, 580, 82});
    Make_Legend(GroupBox_About_Select_CLB_Point,
                {"Label_About_Letter_P_1234", "Label_About_Letter_Esc", "Label_About_Arrow_Key",
                 "Label_About_Mouse_Left"},
                10, 18, 304);
    Make_Legend(GroupBox_About_Select_CLB_Point,
                {"Label_About_Letter_012345", "Label_About_Mouse_Right", "Label_About_Letter_O_1234"}, 316, 18, 262);

    GroupBox_About_Technic = Placed<QGroupBox>(this, "GroupBox_About_Technic", {596, 276, 172, 82});
    Label_About_Technic = Placed<QLabel>(GroupBox_About_Technic, "Label_About_Technic", {8, 22, 158, 18});
    Label_About_Technic_Email = Placed<QLabel>(GroupBox_About_Technic, "Label_About_Technic_Email", {8, 46, 158, 18});
    GroupBox_About_Technic->hide();

    Button_About_Diagram = Placed<QPushButton>(this, "Button_About_Diagram", {8, 362, 184, 26});
    Button_About_Help = Placed<QPushButton>(this, "Button_About_Help", {200, 362, 184, 26});
    Button_HEX_Loader = Placed<QPushButton>(this, "Button_HEX_Loader", {392, 362, 184, 26});
    Button_About_History = Placed<QPushButton>(this, "Button_About_History", {584, 362, 184, 26});
    connect(Button_About_Diagram, &QPushButton::clicked, this, [this] { Button_About_DiagramClick(); });
    connect(Button_About_Help, &QPushButton::clicked, this, [this] { Button_About_HelpClick(); });
    connect(Button_HEX_Loader, &QPushButton::clicked, this, [this] { Button_HEX_LoaderClick(); });
    connect(Button_About_History, &QPushButton::clicked, this, [this] { Button_About_HistoryClick(); });

    // Three rows 23 apart, each a narrow edit and a wide one; the wide one ends at 52 + 716 = 768,
    // in line with the right edge of the boxes above.
    Edit_Tx_byte = Make_Dump(this, "Edit_Tx_byte", 8, 392, 40);
    Edit_Tx_buf = Make_Dump(this, "Edit_Tx_buf", 52, 392, 716);
    Edit_Rx_byte = Make_Dump(this, "Edit_Rx_byte", 8, 415, 40);
    Edit_Rx_buf = Make_Dump(this, "Edit_Rx_buf", 52, 415, 716);
    Edit_Rx_Error_byte = Make_Dump(this, "Edit_Rx_Error_byte", 8, 438, 40);
    Edit_Rx_Error_buf = Make_Dump(this, "Edit_Rx_Error_buf", 52, 438, 716);

    // The controller's program and work hours follow the Configuration page's states, on every
    // page made: they are the program's and change nothing but the page's own edits.
    connect(&tools::tools_events(), &tools::Tools_Events::Controls_Changed, this, [this] { Show_About_Fields(); });
}

// Applies the branding settings to the two boxes. Texts are written only for a box that is shown,
// so a hidden box keeps what it held before. Call it again after these settings change, since
// nothing in the page watches them.
void TabSheet_About::Show_Branding()
{
    const Settings_Class& s = Settings();
    GroupBox_About_Technic->setVisible(s.Tech_Box_Show != 0);
    GroupBox_About_OstrelAddress->setVisible(s.Firm_Box_Show != 0);
    if (s.Firm_Box_Show) {
        GroupBox_About_OstrelAddress->setTitle(Decode_Text(s.Firm_Box_Name));
        Label_About_Address->setText(Decode_Text(s.Firm_Address));
        Label_About_Phone->setText(Decode_Text(s.Firm_Phone));
        Label_About_eMail->setText(Decode_Text(s.Firm_eMail));
        Label_About_Site->setText(Decode_Text(s.Firm_Site));
    }
    if (s.Tech_Box_Show) {
        Label_About_Technic_Email->setText(Decode_Text(s.Tech_Box_Name));
        // A long address is cut at the box's edge; the tool-tip holds it whole.
        Label_About_Technic_Email->setToolTip(Label_About_Technic_Email->text());
    }
}

// Finds each edit's control state by name and copies its text over. A name without a state leaves
// its edit as it was. The position in the table also picks the entry of Field_Texts_, so a field
// added here needs an entry there too.
void TabSheet_About::Show_About_Fields()
{
    const std::pair<QLineEdit*, const char*> fields[] = {{Edit_About_Ver, "Edit_About_Ver"},
                                                         {Edit_About_Date, "Edit_About_Date"},
                                                         {Edit_About_Work_Gas, "Edit_About_Work_Gas"},
                                                         {Edit_About_Work_Petrol, "Edit_About_Work_Petrol"}};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const auto& [edit, name] = fields[i];
        const configuration::Control_State* state = configuration::Find_Ctl(name);
        if (!state)
            continue;
        // The signal may come without these texts having changed; comparing first spares the edit
        // a setText, which would also drop the user's selection.
        const QString& text = Field_Texts_[i].Decoded(state->Text);
        if (edit->text() != text)
            edit->setText(text);
    }
}

// Makes a press on the given panel work like the loader button. One panel is watched at a time:
// the filter comes off the former one first, or its presses would still pass through here. Null
// ends the watching.
void TabSheet_About::Watch_Connect_Status(QWidget* panel)
{
    if (Connect_Status_)
        Connect_Status_->removeEventFilter(this);
    Connect_Status_ = panel;
    if (panel)
        panel->installEventFilter(this);
}

// Acts on a press of any mouse button and leaves other events to the base class. The two cases
// differ in their result: the status panel's press is passed on, the edits' press is consumed.
bool TabSheet_About::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == Connect_Status_) {
            Button_HEX_LoaderClick();
            // False lets the panel go on to handle the press itself.
            return false;
        }
        if (watched == Edit_About_Ver || watched == Edit_About_Date || watched == Edit_About_Work_Gas ||
            watched == Edit_About_Work_Petrol) {
            Edit_About_VerClick();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Opens the diagram found for the configured program name and the current language. If none is
// found, the user picks a file, starting in the same language folder; an empty choice opens
// nothing.
void TabSheet_About::Button_About_DiagramClick()
{
    const std::string folder = state().Language_Folder;
    const std::string picture =
        Find_Diagram_Picture(folder, configuration::state().Configuration.Program_Name, Settings().Language);
    if (!picture.empty()) {
        platform::Shell_Open(picture);
        return;
    }
    File_Choice choice;
    choice.Folder = folder;
    choice.Filter = Diagram_Filter;
    const std::string chosen = Choose_File(choice);
    if (!chosen.empty())
        platform::Shell_Open(chosen);
}

// Unlike the diagram button this looks for no matching document first: the user picks one from the
// help folder.
void TabSheet_About::Button_About_HelpClick()
{
    File_Choice choice;
    choice.Folder = state().Help_Folder;
    choice.Filter = Help_Filter;
    const std::string chosen = Choose_File(choice);
    if (!chosen.empty())
        platform::Shell_Open(chosen);
}

// Reached from the button and from a press on the watched status panel. It clears the loader's two
// update values, lowers a main window that stays on top, then takes one of two routes by the state
// of the link.
void TabSheet_About::Button_HEX_LoaderClick()
{
    firmware::State& loader = firmware::state();
    loader.Refused_Version_Flag = 0;
    loader.Update_Version = 0;
    // The loader window must be able to come to the front; the Form_Style setting stays as it is.
    QWidget* main_window = window();
    if (main_window->windowFlags() & Qt::WindowStaysOnTopHint) {
        // Changing a window flag hides a visible window in Qt, so the visibility is read
        // beforehand and the window shown again afterwards. One that was hidden stays hidden.
        const bool shown = main_window->isVisible();
        main_window->setWindowFlag(Qt::WindowStaysOnTopHint, false);
        if (shown)
            main_window->show();
    }
    const comm::State& link = comm::view();
    // With the link up the firmware version is left as it is and Loader_Asked goes out; the loader
    // window's own signal is used only without a link.
    if (link.Link_Up_Flag) {
        Q_EMIT shell_events().Loader_Asked();
        return;
    }
    // No controller: the loader filters by the user's choice, not by a remembered firmware.
    comm::Set_Firmware_Version(0);
    // Sent after the version is zeroed, because a directly connected slot runs inside the emit and
    // would otherwise still see the old version.
    Q_EMIT shell_window_events().Loader_Window_Asked();
}

void TabSheet_About::Button_About_HistoryClick()
{
    Q_EMIT shell_window_events().History_Window_Asked();
}

// The focus goes to the page itself, taking it from whichever control had it.
void TabSheet_About::Edit_About_VerClick() { setFocus(Qt::MouseFocusReason); }

} // namespace shell
