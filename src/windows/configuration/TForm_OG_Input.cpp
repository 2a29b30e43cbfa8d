/*
 * Runs a window that leads through the set-up of a car, from waiting for a turning engine to
 * sending the configuration to the controller and offering the autocalibration. The one-based
 * state().Input_Step is moved by Next and Back, and Input_Show_Step turns it into the one visible
 * panel. Steps holds the editors of the middle steps; this class keeps the frame, the buttons, the
 * status labels and the car file. Link reports do nothing unless Input_Open_Flag is set, which
 * follows showing and closing. The main window is disabled meanwhile, so a way out has to enable
 * it again before the wizard closes.
 */
#include "windows/configuration/TForm_OG_Input.h"
#include "windows/widgets/Main_Window_Ref.h"
#include "windows/widgets/Window_Placement.h"

#include "windows/configuration/TForm_Inject_Detect.h"
#include "windows/widgets/Widget_Factory.h"

#include "core/Clock.h"
#include "core/Color_Slots.h"
#include "core/Message_Kind.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Text_Helpers.h"
#include "core/Translate.h"
#include "link/Link_State.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_State.h"
#include "tools/calibration/ADJ_Factors.h"
#include "platform/File_System.h"
#include "platform/Win_Color.h"
#include "tools/configuration/CFG_Show.h"
#include "tools/configuration/CFG_Transfer.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace configuration {

using widgets::Placed;

namespace {

// Requests of the wizard to the link.
constexpr uint8_t Comm_Request_Release_Injectors = 7;
constexpr uint8_t Comm_Request_Read_Car_Number = 18;
// The character code of 'E' is 69; it goes to Request_Job just as the numbered requests do.
constexpr uint8_t Param_Letter_E = 69;

// Colour values (00BBGGRR) of the engine status.
using platform::cl::Lime;
using platform::cl::Blue;
using platform::cl::Red;
using platform::cl::White;
using platform::cl::Green;

// Colour slots of the link status and of errors.
constexpr int Color_Connect_BG = 36;
// A slot holds the background and the slot after it the text colour: 48 is used with 49, and 55
// with 56.
constexpr int Color_DisConnect_BG = 48;
constexpr int Color_MSG_Error_BG = 55;

// Step boxes and the level group, named as the program knows them, with their designed sizes.
struct Step_Row {
    const char* panel;
    const char* box;
    int width;
    int height;
};
// Row order is step order: row 0 is step 1 and row 12 is step 13. Build_Controls picks the boxes 0
// and 12 by index, so a row moved here would put the status labels or the autocalibration button
// into another step's box.
constexpr Step_Row Step_Rows[TForm_OG_Input::Step_Count] = {
    {"Panel_IN_Connect", "GroupBox_IN_Connect", 440, 130},
    {"Panel_IN_Car", "GroupBox_IN_Car", 320, 130},
    {"Panel_IN_Information", "GroupBox_IN_Information", 320, 130},
    {"Panel_IN_Config", "GroupBox_IN_Config", 320, 130},
    {"Panel_IN_RPM", "GroupBox_IN_RPM", 320, 130},
    {"Panel_IN_GasType", "GroupBox_IN_GasType", 320, 130},
    {"Panel_IN_Inject_Gas", "RadioGroup_IN_Inject_Gas", 320, 130},
    {"Panel_IN_Inject_Petrol", "GroupBox_IN_Inject_Petrol", 320, 130},
    {"Panel_IN_Switch_Gas", "GroupBox_IN_Switch_Gas", 320, 130},
    {"Panel_IN_Switch_Petrol", "GroupBox_IN_Switch_Petrol", 320, 130},
    {"Panel_IN_Lambda", "RadioGroup_IN_Lambda", 320, 130},
    {"Panel_IN_MAP", "RadioGroup_IN_MAP", 320, 130},
    {"Panel_IN_ACB", "GroupBox_IN_ACB", 440, 160},
};

// Gives the fallback when the translation comes back empty, so a label never ends up blank for
// want of a language entry. The fallback is read as Latin-1, so it has to stay within that
// character set.
QString Text_Or(const std::string& key, const char* fallback)
{
    const std::string t = shell::Translate_Once(key);
    return t.empty() ? QString::fromLatin1(fallback) : shell::Decode_Text(t);
}

// Returns the sunken frame and hands out the inner label through the reference. The label sits 2
// pixels inside the frame so the border stays visible; both fill their background, without which
// the colours set by Paint would not show behind the text.
QLabel* Make_Status(QWidget* parent, const char* panel_name, QLabel*& label, const char* label_name, int x, int y)
{
    auto* panel = Placed<QLabel>(parent, panel_name, {x, y, 130, 24});
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setAutoFillBackground(true);
    label = Placed<QLabel>(panel, label_name, {2, 2, 126, 20});
    label->setAlignment(Qt::AlignCenter);
    label->setAutoFillBackground(true);
    return panel;
}

} // namespace

// Build_Controls has to come before FormCreate, which puts the step editors into the boxes made
// there and then measures them.
TForm_OG_Input::TForm_OG_Input(QWidget* parent) : QWidget(parent)
{
    setObjectName("Form_OG_Input");
    // Always on top, a title without a close button; a close request the window manager still
    // offers acts as Cancel (closeEvent).
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    Build_Controls();
    Timer_Wait_Save.setSingleShot(true);
    // Just a default: Start_Wait_Save and Start_Show_Refresh each pass their own time to start(),
    // 10000 and 100 ms.
    Timer_Wait_Save.setInterval(10000);
    connect(&Timer_Wait_Save, &QTimer::timeout, this, [this] { Timer_Wait_SaveTimer(); });
    FormCreate();
}

TForm_OG_Input::~TForm_OG_Input()
{
}

// Creates the widgets with provisional places: the buttons all sit at 0,0 until Input_Setup knows
// the size of the panel, and the step panels start hidden until Input_Show_Step picks one.
void TForm_OG_Input::Build_Controls()
{
    Panel_OG_Input = Placed<QWidget>(this, "Panel_OG_Input", {0, 0, 400, 200});
    Button_IN_Back = Placed<QPushButton>(Panel_OG_Input, "Button_IN_Back", {0, 0, 89, 30});
    Button_IN_Next = Placed<QPushButton>(Panel_OG_Input, "Button_IN_Next", {0, 0, 89, 30});
    Button_IN_Cancel = Placed<QPushButton>(Panel_OG_Input, "Button_IN_Cancel", {0, 0, 89, 30});
    connect(Button_IN_Back, &QPushButton::clicked, this, [this] { Button_IN_BackClick(); });
    connect(Button_IN_Next, &QPushButton::clicked, this, [this] { Button_IN_NextClick(); });
    connect(Button_IN_Cancel, &QPushButton::clicked, this, [this] { Button_IN_CancelClick(); });

    for (int i = 0; i < Step_Count; ++i) {
        const Step_Row& r = Step_Rows[i];
        Step_Panels[size_t(i)] = Placed<QWidget>(Panel_OG_Input, r.panel, {7, 7, r.width, r.height});
        Step_Boxes[size_t(i)] = Placed<QGroupBox>(Step_Panels[size_t(i)], r.box, {0, 0, r.width, r.height});
        Step_Panels[size_t(i)]->hide();
    }
    // This panel is not in Step_Panels, so Input_Show_Step neither shows nor hides it; its box
    // still counts when FormCreate looks for the largest size.
    Panel_IN_Level = Placed<QWidget>(Panel_OG_Input, "Panel_IN_Level", {7, 7, 320, 130});
    RadioGroup_IN_Level = Placed<QGroupBox>(Panel_IN_Level, "RadioGroup_IN_Level", {0, 0, 320, 130});
    Panel_IN_Level->hide();

    // Step 1: the cable and the engine.
    QGroupBox* connect_box = Step_Boxes[0];
    Label_IN_Prompt_Connect = Placed<QLabel>(connect_box, "Label_IN_Prompt_Connect", {16, 34, 250, 24});
    Make_Status(connect_box, "Panel_ConnectStatus", Label_ConnectStatus, "Label_ConnectStatus", 284, 34);
    Panel_ConnectStatus = connect_box->findChild<QLabel*>("Panel_ConnectStatus");
    Label_IN_Prompt_Engine = Placed<QLabel>(connect_box, "Label_IN_Prompt_Engine", {16, 78, 250, 24});
    Panel_EngineStatus = Make_Status(connect_box, "Panel_EngineStatus", Label_EngineStatus, "Label_EngineStatus", 284, 78);

    // Step 13: auto-calibration.
    QGroupBox* acb_box = Step_Boxes[12];
    Label_IN_ACB = Placed<QLabel>(acb_box, "Label_IN_ACB", {16, 24, 408, 36});
    Label_IN_ACB->setWordWrap(true);
    Label_IN_ACB->setAlignment(Qt::AlignCenter);
    Button_IN_Start_ACB = Placed<QPushButton>(acb_box, "Button_IN_Start_ACB", {110, 66, 220, 30});
    connect(Button_IN_Start_ACB, &QPushButton::clicked, this, [this] { Button_IN_Start_ACBClick(); });
    // This label and the support label below overlap (y 104 to 124 against 106 to 126), so the
    // code that shows one hides the other.
    Label_IN_ACB_Wait = Placed<QLabel>(acb_box, "Label_IN_ACB_Wait", {16, 104, 408, 20});
    Label_IN_ACB_Wait->setAlignment(Qt::AlignCenter);
    Label_IN_ACB_Wait->hide();
    Label_IN_About_Technic = Placed<QLabel>(acb_box, "Label_IN_About_Technic", {16, 106, 408, 20});
    Label_IN_About_Technic->setAlignment(Qt::AlignCenter);
    Label_IN_About_Technic->hide();
    Label_IN_About_Technic_Email = Placed<QLabel>(acb_box, "Label_IN_About_Technic_Email", {16, 128, 408, 20});
    Label_IN_About_Technic_Email->setAlignment(Qt::AlignCenter);
    Label_IN_About_Technic_Email->hide();
}

// Finds one panel size that fits every box. With the designed sizes the widest box is 440 and the
// tallest 160, which gives 456 by 172 after the margins of 16 and 12.
void TForm_OG_Input::FormCreate()
{
    // The editors of steps 2..12 go into their boxes before the boxes are measured.
    Steps.Build(this);
    Steps.Watch_Wait_Save(&Timer_Wait_Save);
    // Looked up by name only after Steps.Build has filled the boxes; without such a button the
    // connection is simply left out.
    if (auto* load = findChild<QPushButton*>("Button_IN_CFG_Load"))
        connect(load, &QPushButton::clicked, this, [this] { Button_IN_CFG_LoadClick(); });
    Input_Panel_Width = 0;
    Input_Panel_Height = 0;
    for (QGroupBox* box : Step_Boxes) {
        Input_Panel_Width = std::max(Input_Panel_Width, box->width());
        Input_Panel_Height = std::max(Input_Panel_Height, box->height());
    }
    Input_Panel_Width = std::max(Input_Panel_Width, RadioGroup_IN_Level->width()) + 16;
    Input_Panel_Height = std::max(Input_Panel_Height, RadioGroup_IN_Level->height()) + 12;
    Input_Setup();
}

// Sets the texts this class owns; those of the step editors come from Steps.Input_Translate. The
// lookups share one Begin_Translation and End_Translation pair, so a new text belongs between the
// two calls.
void TForm_OG_Input::Translate_Own()
{
    // The window caption follows the English-menu option.
    shell::Begin_Translation();
    auto text = [](const std::string& key, const char* fallback) {
        const std::string t = shell::Translate(key);
        return t.empty() ? QString::fromLatin1(fallback) : shell::Decode_Text(t);
    };
    QString caption = text("Form_OG_Input", "Step-by-step for settings new car");
    Button_IN_Back->setText("<&" + text("Button_IN_Back", " Back"));
    // The ampersand makes the character after it the Alt shortcut: the fallback "Next " becomes
    // "&Next >" and answers to Alt+N, while a translation gets its own first letter.
    Button_IN_Next->setText("&" + text("Button_IN_Next", "Next ") + ">");
    Button_IN_Cancel->setText("&" + text("Button_IN_Cancel", "Cancel"));
    Label_IN_Prompt_Connect->setText(text("Label_IN_Prompt_Connect", "Connecting software cable"));
    Label_IN_Prompt_Engine->setText(text("Label_IN_Prompt_Engine", "Engine ON"));
    Label_IN_ACB->setText(text("Label_IN_ACB", "Start the engine, warm it up and run the autocalibration"));
    Label_IN_ACB_Wait->setText(text("Label_IN_ACB_Wait", "Wait for save configuration data"));
    Label_IN_About_Technic->setText(text("Label_Abou_Technic", "Technical support"));
    Button_IN_Start_ACB->setText(text("Button_IN_Start_ACB", "Start autocalibration"));
    shell::End_Translation();
    // An empty answer leaves the translated caption in place.
    const std::string english = shell::Form_Caption_English("Form_OG_Input");
    if (!english.empty())
        caption = shell::Decode_Text(english);
    setWindowTitle(caption);
}

// Runs at creation and again at each opening, so the language, the date and the place on the main
// window are taken afresh.
void TForm_OG_Input::Input_Setup()
{
    Translate_Own();
    Steps.Input_Translate();
    if (auto* file = findChild<QLabel*>("Label_Car_File"))
        file->clear();
    if (auto* today = findChild<QLabel*>("Label_Date_Current_set")) {
        const QDate date = shell::Now().date();
        today->setText(QLocale().toString(date, QLocale::ShortFormat));
    }
    // Buttons at the panel's bottom right; the window as large as its panel.
    Panel_OG_Input->resize(Input_Panel_Width + 14, Input_Panel_Height + 51);
    // With a step area of 456 by 172 the panel is 470 by 223: the buttons start at x 182, 278 and
    // 374 and at y 186, which leaves 7 pixels to the right edge, to the bottom and to the step
    // area above.
    const int w = Panel_OG_Input->width();
    const int h = Panel_OG_Input->height();
    Button_IN_Back->setGeometry(w - 288, h - 37, 89, 30);
    Button_IN_Next->setGeometry(w - 192, h - 37, 89, 30);
    Button_IN_Cancel->setGeometry(w - 96, h - 37, 89, 30);
    // The size is fixed before the window is placed, because the centring uses the window's own
    // frame size.
    setFixedSize(Panel_OG_Input->size());
    Place_On_Main_Window();
    Input_Sync_Enabled();
}

// Leaves the wizard where it is when there is no main window or its frame is not valid.
void TForm_OG_Input::Place_On_Main_Window()
{
    const QWidget* main_window = widgets::Main_Window_Widget();
    if (!main_window)
        return;
    const QRect main = main_window->frameGeometry();
    if (main.isValid())
        widgets::Place_Window(this, Centred_On(main, frameGeometry().size()));
}

// A main window at 100,50 of 1000 by 800 and a wizard of 470 by 223 give 100 + 530 / 2 = 365 and
// 50 + 577 / 2 = 338. A wizard larger than the main window gets a negative offset and overhangs it
// on both sides.
QPoint TForm_OG_Input::Centred_On(const QRect& main, const QSize& own)
{
    return {main.x() + (main.width() - own.width()) / 2, main.y() + (main.height() - own.height()) / 2};
}

void TForm_OG_Input::Input_Show_Configuration() { Steps.Input_Show_Configuration(); }

void TForm_OG_Input::Input_Sync_Enabled() { Steps.Input_Sync_Enabled(); }

void TForm_OG_Input::Set_Main_Window_Enabled(bool on)
{
    if (QWidget* main = widgets::Main_Window_Widget())
        main->setEnabled(on);
}

// Opens the wizard from a clean start. show() comes first and sets Input_Open_Flag through
// showEvent; Input_Start_Step comes last, because it has the final word on the Next button and the
// first step.
void TForm_OG_Input::Input_Open()
{
    show();
    Input_Setup();
    // Cancel_Steps and the autocalibration button undo this; a new way of closing has to do the
    // same, or the main window stays disabled.
    Set_Main_Window_Enabled(false);
    // What an earlier run left at step 13 starts afresh.
    Timer_Wait_Save.stop();
    Button_IN_Cancel->setEnabled(true);
    Label_IN_ACB_Wait->hide();
    Label_IN_About_Technic->hide();
    Label_IN_About_Technic_Email->hide();
    Steps.Input_Enable_Car_Fields(false);
    Input_Show_Connect();
    Input_Show_Configuration();
    // Off even when the wizard opens directly at step 2; the first press of Next turns it on.
    Button_IN_Back->setEnabled(false);
    Input_Start_Step();
}

// A number that arrives while the wizard is closed is dropped here.
void TForm_OG_Input::Input_Car_Number_Read()
{
    if (state().Input_Open_Flag)
        Steps.Input_Show_Car_Num();
}

// Takes colours as 00BBGGRR and sets them in the label's own palette, so other labels keep theirs.
void TForm_OG_Input::Paint(QLabel* label, uint32_t back, uint32_t text)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, platform::Win_Color(back));
    p.setColor(QPalette::WindowText, platform::Win_Color(text));
    label->setPalette(p);
}

// With the link up just the link label changes, and the engine label and Next are left to
// Input_Start_Step and the live replies. Without a link no reply can tell the engine's state, so
// it is shown as off and Next is closed.
void TForm_OG_Input::Input_Show_Connect()
{
    if (comm::view().Link_Up_Flag) {
        Paint(Label_ConnectStatus, shell::Scheme_Color(Color_Connect_BG), shell::Scheme_Color(Color_Connect_BG + 1));
        Label_ConnectStatus->setText(Text_Or("Panel_ConnectStatus_Connect", "Connect"));
        return;
    }
    Paint(Label_ConnectStatus, shell::Scheme_Color(Color_DisConnect_BG), shell::Scheme_Color(Color_DisConnect_BG + 1));
    Label_ConnectStatus->setText(Text_Or("Panel_ConnectStatus_Not_Connect", "Disconnect"));
    Button_IN_Next->setEnabled(false);
    Paint(Label_EngineStatus, shell::Scheme_Color(Color_MSG_Error_BG), shell::Scheme_Color(Color_MSG_Error_BG + 1));
    Label_EngineStatus->setText(Text_Or("Error_Engine_off", "Engine off"));
}

// Chooses the first step. When the link is up and the engine already turns, step 1 has nothing to
// wait for: the wizard starts at 2 and sends here the release request that Next may send on the
// way from 1 to 2.
void TForm_OG_Input::Input_Start_Step()
{
    const comm::State& l = comm::view();
    State& s = state();
    if (l.Link_Up_Flag && l.Engine_Turning_Flag) {
        comm::Request_Job(Comm_Request_Release_Injectors);
        Button_IN_Next->setEnabled(true);
        s.Input_Step = 2;
    } else {
        // Step 1 is passed only once a live reply reports the engine turning.
        Button_IN_Next->setEnabled(false);
        s.Input_Step = 1;
    }
    Input_Show_Step();
}

// Hides every panel first, so at most one is visible. A step outside 1 to Step_Count leaves the
// area empty instead of indexing past the arrays; step 3, for example, uses index 2.
void TForm_OG_Input::Input_Show_Step()
{
    for (QWidget* panel : Step_Panels)
        panel->hide();
    const int step = state().Input_Step;
    if (step < 1 || step > Step_Count)
        return;
    Input_Place_Step(Step_Panels[size_t(step - 1)], Step_Boxes[size_t(step - 1)]);
}

// Stretches the panel over the common area and centres the box in it: a box of 320 by 130 in 456
// by 172 lands at 68,21.
void TForm_OG_Input::Input_Place_Step(QWidget* panel, QWidget* box)
{
    panel->setGeometry(7, 7, Input_Panel_Width, Input_Panel_Height);
    box->move((Input_Panel_Width - box->width()) / 2, (Input_Panel_Height - box->height()) / 2);
    panel->show();
}

void TForm_OG_Input::Set_Car_Number(const std::string& number)
{
    // The editor's change handler does the rest, as for a number typed.
    if (number.empty()) {
        Steps.Clear_Car_Number();
        return;
    }
    if (auto* edit = findChild<QLineEdit*>("Edit_Car_Num")) {
        // Signals are blocked so that setText does not run the change handler as well. The call
        // below runs it exactly once, even when the text is the same as before, where setText
        // would emit nothing.
        const QSignalBlocker block(edit);
        edit->setText(shell::Decode_Text(number));
    }
    Steps.Edit_Car_NumChange(shell::Decode_Text(number));
}

void TForm_OG_Input::Show_Date_Save()
{
    if (auto* label = findChild<QLabel*>("Label_Date_Save_set"))
        label->setText(shell::Decode_Text(state().Configuration.Date_Save));
}

// Saves the step being left, moves on, and on arrival at the last step sends the configuration and
// waits for the confirmation.
void TForm_OG_Input::Button_IN_NextClick()
{
    State& s = state();
    const comm::State& l = comm::view();
    Button_IN_Back->setEnabled(true);
    // Has to run before the step number moves, because Input_Save_Step takes Input_Step as the
    // step being left.
    Input_Save_Step();
    ++s.Input_Step;
    Input_Show_Step();
    // On to the car: the injectors released, so the car runs on petrol while it is set up.
    if (s.Input_Step == 2 && l.Work_State != comm::Work_Petrol && l.Link_Up_Flag)
        comm::Request_Job(Comm_Request_Release_Injectors);
    // The rest runs only on arrival at the last step, from 12 to 13.
    if (s.Input_Step != Step_Count)
        return;
    const bool linked = l.Link_Up_Flag != 0;
    Button_IN_Next->setEnabled(false);
    Button_IN_Start_ACB->setEnabled(false);
    // With a link, Back and Cancel stay closed until Input_Save_Reported or the ten-second timer
    // opens them. Without one no confirmation can come, so both stay usable.
    Button_IN_Back->setEnabled(!linked);
    Button_IN_Cancel->setEnabled(!linked);
    shell::Settings_Class& st = shell::Settings();
    // The file takes its name from the number in the editor: "AB12" gives "AB12.cfg". It is set
    // before the transmit starts.
    if (s.Car_File_Named_Flag) {
        if (auto* edit = findChild<QLineEdit*>("Edit_Car_Num"))
            st.CFG_File_Name = shell::Encode_Text(edit->text()) + ".cfg";
    }
    Show_Date_Save();
    if (linked) {
        comm::block_state().Map_After_CFG_Flag = 0;
        Label_IN_ACB_Wait->show();
        Label_IN_About_Technic->hide();
        Label_IN_About_Technic_Email->hide();
    }
    Start_CFG_Transmit();
    // Shown a second time so that a save date changed during the transmit appears too.
    Show_Date_Save();
    Start_Wait_Save();
}

// Goes back without saving anything. Next is enabled again because the last step turned it off,
// and the step number never drops below 1.
void TForm_OG_Input::Button_IN_BackClick()
{
    State& s = state();
    Button_IN_Next->setEnabled(true);
    if (s.Input_Step > 1)
        --s.Input_Step;
    Input_Show_Step();
    if (s.Input_Step == 1)
        Button_IN_Back->setEnabled(false);
}

// The clean-up shared by Cancel, a close by the window manager and a lost link. `request` is false
// for the lost link, which has nobody left to ask.
void TForm_OG_Input::Cancel_Steps(bool request)
{
    Set_Main_Window_Enabled(true);
    state().Car_File_Named_Flag = 0;
    Set_Car_Number("");
    const comm::State& l = comm::view();
    if (request && l.Link_Up_Flag) {
        const int32_t v = l.Firmware_Version;
        // Versions 155 to 199 and from 220 on are asked for the car number; 154 and lower, and 200
        // to 219, for the configuration.
        comm::Request_Job(v > 219 || (v >= 155 && v <= 199) ? Comm_Request_Read_Car_Number : Comm_Request_Read_Config);
    }
}

// Closing_ tells closeEvent that the caller has done its own clean-up. Without it Cancel_Steps
// would run a second time, and a link lost during the save wait could not close the window, since
// Cancel is disabled then. close() calls closeEvent before it returns, so the flag can be reset
// right after.
void TForm_OG_Input::Close_Wizard()
{
    Closing_ = true;
    close();
    Closing_ = false;
}

void TForm_OG_Input::Button_IN_CancelClick()
{
    Cancel_Steps(true);
    Close_Wizard();
}

// Does not go through Cancel_Steps: the car number and Car_File_Named_Flag are kept, and only the
// main window has to be enabled here.
void TForm_OG_Input::Button_IN_Start_ACBClick()
{
    Q_EMIT AutoCalibration_Start_Asked();
    Set_Main_Window_Enabled(true);
    Close_Wizard();
}

void TForm_OG_Input::Button_IN_CFG_LoadClick()
{
    shell::Settings_Class& st = shell::Settings();
    std::string folder = CFG_Folder();
    std::string file = st.CFG_File_Name;
    // A cancelled choice, an empty name and a file that fails to load all end in the same message.
    // `folder` and `file` are copies, so this method itself does not store the choice in the
    // settings.
    const bool chosen = Choose_CFG_File(false, folder, file) && !file.empty();
    if (!chosen || !shell::Param_Load(folder + "/" + file)) {
        shell::Param_Release();
        shell::Show_Message(shell::Kind_Text_Key, "Error_CFG_file_not_select", Red);
        return;
    }
    // The calls that read the file's keys have to stay between Param_Load and Param_Release.
    Begin_Car_File_Read();
    calibration::ADJ_Read_Factors();
    calibration::ADJ_Show_Factors();
    Load_CFG_Keys();
    Show_CFG();
    shell::Param_Release();
    Report_Car_File_Read();
    Input_Show_Configuration();
    // The loaded configuration goes to the controller with the next write of "E".
    if (comm::view().Link_Up_Flag)
        comm::Request_Job(Param_Letter_E);
}

// Shares one timer with Start_Show_Refresh. Starting it again replaces a wait still running, and
// Wait_Path_ tells the timeout which of the two was started last.
void TForm_OG_Input::Start_Wait_Save()
{
    Wait_Path_ = Wait_Path::Save_Confirmation;
    Timer_Wait_Save.start(10000);
}

void TForm_OG_Input::Start_Show_Refresh()
{
    Wait_Path_ = Wait_Path::Show_Refresh;
    Timer_Wait_Save.start(100);
}

// Releases the button that opened the detection window; setChecked emits no clicked signal, so
// this does not count as a press. The editors are refreshed 100 ms later through the shared timer.
void TForm_OG_Input::Inject_Detect_Closed()
{
    if (auto* button = qobject_cast<QAbstractButton*>(Steps.Control("Button_Inject_Detect")))
        button->setChecked(false);
    Start_Show_Refresh();
}

// When no confirmation came in time, only Back and Cancel are opened, so the user can leave or
// repeat the step; the autocalibration button keeps the disabled state Next gave it.
void TForm_OG_Input::Timer_Wait_SaveTimer()
{
    Timer_Wait_Save.stop();
    if (Wait_Path_ == Wait_Path::Save_Confirmation) {
        Button_IN_Back->setEnabled(true);
        Button_IN_Cancel->setEnabled(true);
    } else {
        Input_Show_Configuration();
    }
}

// Writes the steps done so far into the car's file. Nothing is written until a car file is named,
// and the file has to exist already.
void TForm_OG_Input::Input_Save_Step()
{
    State& s = state();
    if (!s.Car_File_Named_Flag)
        return;
    shell::Settings_Class& st = shell::Settings();
    if (s.Input_Step == 2) {
        if (s.Car_Number_Changed_Flag &&
            platform::File_Exists(platform::Find_File_No_Case(CFG_Folder(), st.CFG_File_Name))) {
            Ask_CFG_OverWrite();
            // The number is taken back from the file name as it stands after the question, without
            // its extension: "AB12.cfg" gives "AB12".
            Set_Car_Number(shell::Strip_Extension(st.CFG_File_Name));
        }
        // Cleared last, after Set_Car_Number has run the change handler, so leaving step 2 again
        // without a new edit does not repeat the question.
        s.Car_Number_Changed_Flag = 0;
        if (auto* label = findChild<QLabel*>("Label_Car_File")) {
            label->setText(Text_Or("Error_CurrentWrite", "File : current"));
            OG_Input_Steps::Set_Label_Color(label, Green);
            label->show();
        }
    }
    // Only a car file that is there takes the steps: a car without one gets its file from the
    // Configuration page's save, with every key.
    if (!Is_Safe_CFG_File_Name(st.CFG_File_Name))
        return;
    // Found without regard to case, so a file whose name differs only in case is updated instead
    // of being missed.
    const std::string path = platform::Find_File_No_Case(CFG_Folder(), st.CFG_File_Name);
    if (!platform::File_Exists(path) || Current_CFG_File_Declined())
        return;
    shell::Param_Open(path);
    {
        // Makes the remarks written beside the values English whatever language the program shows;
        // the language in use is back at the end of this block.
        shell::Scoped_English english;
        shell::Load_Language_File();
        const Configuration_Class& c = s.Configuration;
        // Stores a value with its remark, found under the key's name plus "_Rem": LPG_on takes the
        // text of LPG_on_Rem.
        auto key = [](const std::string& name, const std::string& value) {
            shell::Param_Set(name, value, shell::Translate(name + "_Rem"));
        };
        // Every step up to the current one is written again, so a value changed after going back
        // is not lost. Leaving step 6 writes the keys of steps 2, 3, 5 and 6; step 4 has no case
        // of its own.
        for (int step = 1; step <= s.Input_Step; ++step) {
            switch (step) {
            case 1: Input_Sync_Enabled(); break;
            case 2: Save_Car_Keys(); break;
            case 3: Save_User_Keys(); break;
            case 5: key("RPM_Source", c.RPM_Source); break;
            case 6: key("LPG_on", shell::Bool_To_Str(c.LPG_on != 0)); break;
            case 7: key("Inject_Type", c.Inject_Type); break;
            case 8: Save_Petrol_Inject_Keys(); break;
            case 9: Save_PG_Keys(); break;
            case 10: Save_GP_Keys(); break;
            case 11: Save_Lambda_Keys(); break;
            case 12: key("Pressure_1_Bar", std::to_string(c.Pressure_1_Bar)); break;
            default: break;
            }
        }
        shell::Param_Save(path);
        shell::Release_Language_File();
    }
    shell::Param_Release();
}

// Shows the engine state and speed from the latest reply. At step 1 Next follows the engine both
// ways, so it closes again when the engine stops; at later steps the button is left alone.
void TForm_OG_Input::Input_Live_Reply()
{
    if (!state().Input_Open_Flag)
        return;
    const bool turning = comm::view().Engine_Turning_Flag != 0;
    Paint(Panel_EngineStatus, turning ? Lime : Red, turning ? Blue : White);
    Paint(Label_EngineStatus, turning ? Lime : Red, turning ? Blue : White);
    Label_EngineStatus->setText(turning ? Text_Or("Error_Engine_on", "Engine on") : Text_Or("Error_Engine_off", "Engine off"));
    if (state().Input_Step == 1)
        Button_IN_Next->setEnabled(turning);
    Steps.Show_Engine_Speed(comm::live_values().Live_RPM);
}

// Ends the wait started by Next. The timer is stopped first, so its timeout does not fire later,
// and the autocalibration can be started only if the link is still up.
void TForm_OG_Input::Input_Save_Reported()
{
    if (!state().Input_Open_Flag)
        return;
    Timer_Wait_Save.stop();
    Button_IN_Start_ACB->setEnabled(comm::view().Link_Up_Flag != 0);
    Label_IN_ACB_Wait->hide();
    Button_IN_Back->setEnabled(true);
    Button_IN_Cancel->setEnabled(true);
    const shell::Settings_Class& st = shell::Settings();
    if (st.Tech_Box_Show) {
        Label_IN_About_Technic->show();
        Label_IN_About_Technic_Email->setText(shell::Decode_Text(st.Tech_Box_Name));
        Label_IN_About_Technic_Email->show();
    }
}

void TForm_OG_Input::Input_Link_Established()
{
    if (!state().Input_Open_Flag)
        return;
    Paint(Label_ConnectStatus, shell::Scheme_Color(Color_Connect_BG), shell::Scheme_Color(Color_Connect_BG + 1));
}

// Closes even while Cancel is disabled, because Close_Wizard gets past that check in closeEvent.
void TForm_OG_Input::Input_Link_Lost()
{
    if (!state().Input_Open_Flag)
        return;
    Cancel_Steps(false);
    Close_Wizard();
}

// Takes the wizard one step back so that Next repeats the step: a report at step 13 returns to 12,
// and the next press sends the configuration again. Next has to be enabled here because step 13
// turned it off.
void TForm_OG_Input::Input_Watchdog_Report()
{
    State& s = state();
    if (!s.Input_Open_Flag)
        return;
    if (s.Input_Step > 1) {
        Button_IN_Next->setEnabled(true);
        --s.Input_Step;
        Input_Show_Step();
    }
    if (s.Input_Step == 1)
        Button_IN_Back->setEnabled(false);
}

void TForm_OG_Input::FormShow() { state().Input_Open_Flag = 1; }

void TForm_OG_Input::FormClose() { state().Input_Open_Flag = 0; }

void TForm_OG_Input::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, as when a minimised window is restored; the
    // wizard is open already then and needs no second set-up.
    if (!event->spontaneous()) {
        // On the main window as it stands now: a window manager may have moved or maximised it
        // since the wizard was laid out.
        Place_On_Main_Window();
        FormShow();
        Follow_Main_Window(true);
    }
}

// Takes the filter off the old window before it looks up the current one, so repeated calls never
// leave two windows watched.
void TForm_OG_Input::Follow_Main_Window(bool on)
{
    if (Followed_Main_)
        Followed_Main_->removeEventFilter(this);
    Followed_Main_ = on ? widgets::Main_Window_Widget() : nullptr;
    if (Followed_Main_)
        Followed_Main_->installEventFilter(this);
}

bool TForm_OG_Input::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    // Placement_Posted_ folds a burst into one placement: ten moves handled before the posted call
    // runs still place the wizard once.
    if (watched == Followed_Main_ && (t == QEvent::Move || t == QEvent::Resize) && !Placement_Posted_) {
        // Placed after the window manager's event is handled, not from inside it.
        Placement_Posted_ = true;
        QTimer::singleShot(0, this, [this] {
            Placement_Posted_ = false;
            // Checked again because the wizard may have closed between the event and this call.
            if (state().Input_Open_Flag && isVisible())
                Place_On_Main_Window();
        });
    }
    // The event is only watched, not consumed, so the main window still handles its own move or
    // resize.
    return QWidget::eventFilter(watched, event);
}

// Input_Open_Flag is still set when the close comes from outside, since FormClose clears it only
// at the end; Closing_ marks the closes that Close_Wizard makes.
void TForm_OG_Input::closeEvent(QCloseEvent* event)
{
    if (!Closing_ && state().Input_Open_Flag) {
        // Closed by the window manager: as Cancel, so the main window is never left disabled;
        // while Cancel itself is not offered (the save confirmation awaited) the window stays.
        if (!Button_IN_Cancel->isEnabled()) {
            event->ignore();
            return;
        }
        Cancel_Steps(true);
    }
    // Keeps a pending timeout from changing the buttons or refreshing the editors of a closed
    // wizard.
    Timer_Wait_Save.stop();
    Follow_Main_Window(false);
    FormClose();
    event->accept();
}

} // namespace configuration
