// The new-car wizard end to end: the program's windows offscreen, the real port component and link,
// the fake controller on a pseudo-terminal. The controller's live replies tell the wizard the
// engine state and the saved bit; the walks through every step set the engine flag by hand.
#include "core/Color_Slots.h"
#include "core/File_Chooser.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "link/Link.h"
#include "link/Link_Services.h"
#include "link/Link_State.h"
#include "link/List_Link.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "platform/Win_Color.h"
#include "program/Program_State.h"
#include "program/TForm_OstrelGAS.h"
#include "program/Ui_Windows.h"
#include "support/Fake_Block.h"
#include "support/Fake_Controller.h"
#include "support/Fake_List.h"
#include "support/Fake_Start.h"
#include "support/Program_Windows.h"
#include "support/Qt_Wait.h"
#include "support/Temp_Folder.h"
#include "support/Temperature_Table.h"
#include "tools/link/Param_Controls.h"
#include "windows/shell/Skins.h"
#include "windows/configuration/TForm_OG_Input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <utility>

using namespace test_support;

namespace {

using configuration::TForm_OG_Input;

class OG_Input_E2E : public ::testing::Test {
protected:
    Temp_Folder dir;
    Scoped_Current_Dir cwd{dir.Root()};
    std::unique_ptr<Fake_List> list;
    std::unique_ptr<Fake_Block> block;
    std::unique_ptr<Fake_Controller> fake;

    void SetUp() override
    {
        program::Reset_Program_State();
        shell::Create_All_Windows();
    }
    void TearDown() override
    {
        if (list)
            list->On_Request = nullptr;
        shell::Destroy_All_Windows();
        if (fake)
            fake->Stop();
    }

    static TForm_OG_Input& W() { return *test_support::OG_Input_Window(); }
    static int Step() { return configuration::state().Input_Step; }
    static bool Main_Enabled() { return test_support::Main_Window()->isEnabled(); }

    // Linked to a controller of this generation and polling its live data.
    void Link(const Fake_Identity& id)
    {
        if (id.Generation == Fake_Generation::List)
            ASSERT_NO_FATAL_FAILURE(Start_List_Fake(fake, list, id));
        else
            ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, id));
        shell::Settings().Port_Name = fake->Port_Path();
        comm::Set_Port_Name(fake->Port_Path());
        ASSERT_TRUE(comm::Open_Port());
        ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
        ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 10000));
    }
    // The initial read is over and live data are polled.
    bool Polling()
    {
        const auto ex = fake->Exchanges();
        return ex.size() > 2 && ex.back().Request.size() > 1 && ex.back().Request[1] == '#' &&
               comm::state().Initial_Read_Flag == 0 && comm::state().Request_Code == 0;
    }
    // Requests the fake received with this command byte.
    size_t Requests_Of(uint8_t command)
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 1 && e.Request[1] == command;
        return n;
    }
    // Release-injectors requests: the control frame with bit 0 of its second data byte.
    size_t Release_Requests()
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 3 && e.Request[1] == '"' && (e.Request[3] & 0x01);
        return n;
    }
    // The controller reports the engine turning or standing (status byte B bit 7, pressure
    // normal) from its next live reply on; back once the program's live pass has taken such a
    // reply, which tells the wizard.
    void Live_Reply(bool engine_turning)
    {
        const uint8_t status = engine_turning ? 0xC0 : 0x40;
        if (list)
            list->Set_Live_Status(status);
        else
            fake->With_Lock([&] { block->Live[6] = status; });
        const size_t polls = Requests_Of('#');
        ASSERT_TRUE(Wait_Until(
            [&] { return Requests_Of('#') > polls + 1 && comm::state().Engine_Turning_Flag == (engine_turning ? 1 : 0); },
            3000));
    }
};

// The wizard's own controls, as the fitter uses them.
class OG_Input_Walk : public OG_Input_E2E {
protected:
    void SetUp() override
    {
        OG_Input_E2E::SetUp();
        // A car whose file is there already, a language of our own for the remarks, and the
        // over-write question answered Yes.
        QDir().mkpath(QString::fromStdString(dir.Path("Config")));
        dir.Write("Config/KR77.cfg", "Car_Model                     Old {old}\r\nKeep_This                     5 {kept}\r\n");
        QDir().mkpath(QString::fromStdString(dir.Path("Language")));
        dir.Write("Language/Testish.lng",
                  "Testish\r\nRPM_Source_Rem Quelle\r\nLPG_on_Rem Gasart\r\nInject_Type_Rem Duese\r\n"
                  "Pressure_1_Bar_Rem Druck\r\nCar_Model_Rem Modell\r\nUser_Name_Rem Kunde\r\n");
        shell::Settings_Class& st = shell::Settings();
        st.CFG_File_Path = dir.Path("Config");
        st.CFG_File_Name.clear();
        st.Language = "Testish";
        st.Tech_Box_Show = 1;
        st.Tech_Box_Name = "help@drovan.example";
        shell::state().UI_Ready_Flag = 1;
        // Temperature code i stands for i - 40 degrees.
        Use_Linear_Temperature_Table();
        shell::Ask_Yes_No_Handler() = [this](const std::string&, const std::string&) {
            ++questions;
            return true;
        };
    }
    void TearDown() override
    {
        shell::Ask_Yes_No_Handler() = nullptr;
        OG_Input_E2E::TearDown();
    }

    static QWidget* C(const char* name)
    {
        QWidget* w = W().Steps.Control(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Key(QWidget* w, int key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(w, &release);
    }
    // Typed key by key into a field that has the focus.
    static void Type(const char* edit, const QString& text)
    {
        QWidget* e = C(edit);
        e->setFocus();
        for (QChar ch : text)
            Key(e, ch.toUpper().unicode(), QString(ch));
        EXPECT_EQ(qobject_cast<QLineEdit*>(e)->text(), text) << edit;
    }
    static void Choose(const char* group, int item)
    {
        auto* g = C(group)->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(g && g->button(item)) << group;
        g->button(item)->click();
    }
    static void Click(const char* button) { qobject_cast<QAbstractButton*>(C(button))->click(); }
    static void Arrow_Up(const char* updown) { qobject_cast<QSpinBox*>(C(updown))->stepUp(); }
    static void Next(int to)
    {
        W().Button_IN_Next->click();
        ASSERT_EQ(Step(), to);
    }

    // Steps 2..12 filled through the wizard's controls, then Next to step 13.
    void Walk()
    {
        test_support::Main_Window()->Button_InputClick();
        // Past step 1 once a live reply reports the engine turning.
        comm::state().Engine_Turning_Flag = 1;
        W().Input_Live_Reply();
        if (Step() == 1) {
            ASSERT_NO_FATAL_FAILURE(Next(2));
        }
        Type("Edit_Car_Num", "KR77");
        Type("Edit_Car_Model", "Astra");
        Type("Edit_Car_Engine", "1600");
        Type("Edit_Date_Mounting_set", "01.02.2026");
        ASSERT_NO_FATAL_FAILURE(Next(3));
        EXPECT_EQ(questions, 1);
        Type("Edit_User_Name", "Ivan Petrov");
        Type("Edit_User_Phone", "555 1234");
        ASSERT_NO_FATAL_FAILURE(Next(4));
        ASSERT_NO_FATAL_FAILURE(Next(5));
        Choose("RadioGroup_IN_RPM_Source", 2);
        ASSERT_NO_FATAL_FAILURE(Next(6));
        Click("RadioButton_IN_CNG");
        ASSERT_NO_FATAL_FAILURE(Next(7));
        Choose("RadioGroup_IN_Inject_Gas", 2);
        ASSERT_NO_FATAL_FAILURE(Next(8));
        Click("RadioButton_CFG_NoSequentInjection");
        ASSERT_NO_FATAL_FAILURE(Next(9));
        Arrow_Up("UpDown_CFG_PG_Temper");
        ASSERT_NO_FATAL_FAILURE(Next(10));
        Arrow_Up("UpDown_CFG_GP_Time");
        ASSERT_NO_FATAL_FAILURE(Next(11));
        Choose("RadioGroup_IN_Lambda", 1);
        ASSERT_NO_FATAL_FAILURE(Next(12));
        Choose("RadioGroup_IN_MAP", 0);
        ASSERT_NO_FATAL_FAILURE(Next(13));
    }
    // The car file's value and remark of a key.
    std::pair<std::string, std::string> Key_Of(const std::string& key)
    {
        shell::Param_File_Class f;
        EXPECT_TRUE(f.Load(dir.Path("Config/KR77.cfg")));
        if (!f.Find(key))
            return {"<none>", ""};
        return {f.Param_Value, f.Param_Remark};
    }
    // "2" frames that carried a whole configuration: more than a handful of letters (a single
    // parameter's write carries its letter and its companions).
    size_t Whole_Configurations()
    {
        size_t n = 0;
        for (const Fake_Exchange& e : fake->Exchanges())
            n += e.Request.size() > 2 + 3 * 10 && e.Request[1] == '2';
        return n;
    }

    int questions = 0;
};

TEST_F(OG_Input_Walk, Linked_The_Steps_Go_Into_The_Car_File_And_The_Controller_Once_And_Its_Save_Ends_The_Wait)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Walk());
    const configuration::Configuration_Class sent = configuration::state().Configuration;
    EXPECT_EQ(sent.LPG_on, 0);
    EXPECT_EQ(sent.Pressure_1_Bar, 1315);
    EXPECT_EQ(sent.NoSequentInject, 1);

    // The car file: every step's keys with the language's remarks, the rest kept.
    using KV = std::pair<std::string, std::string>;
    EXPECT_EQ(Key_Of("Car_Model"), KV("Astra", "Modell"));
    EXPECT_EQ(Key_Of("User_Name"), KV("Ivan Petrov", "Kunde"));
    EXPECT_EQ(Key_Of("RPM_Source"), KV(sent.RPM_Source, "Quelle"));
    EXPECT_EQ(Key_Of("LPG_on"), KV("False", "Gasart"));
    EXPECT_EQ(Key_Of("Inject_Type"), KV(sent.Inject_Type, "Duese"));
    EXPECT_EQ(Key_Of("Pressure_1_Bar"), KV("1315", "Druck"));
    EXPECT_EQ(Key_Of("Keep_This"), KV("5", "kept"));
    EXPECT_EQ(Key_Of("PG_Temper").first, std::to_string(sent.PG_Temper));
    EXPECT_EQ(Key_Of("GP_Time").first, std::to_string(sent.GP_Time));
    EXPECT_EQ(shell::Settings().Language, "Testish");

    // Step 13 waits for the controller's save.
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    EXPECT_FALSE(W().Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(W().Button_IN_Start_ACB->isEnabled());
    EXPECT_FALSE(W().Label_IN_ACB_Wait->isHidden());
    EXPECT_TRUE(W().Timer_Wait_Save.isActive());
    EXPECT_EQ(shell::Settings().CFG_File_Name, "KR77.cfg");

    // The last step's edit waits its debounce; when it runs out in the middle of the whole write,
    // its letter follows the write instead of cutting it off.
    ASSERT_TRUE(Wait_Until([this] { return Requests_Of('-') == 1; }, 8000));
    comm::Timer_Transmit_NowTimer();

    // The whole configuration reaches the controller once; the controller saves it and says so.
    // The live pass that sees the saved bit rise tells the wizard. The whole configuration is several
    // seconds of line; a sanitized build on two busy cores took more than ten.
    ASSERT_TRUE(Wait_Until([] { return comm::list_state().Save_Report_Flag == 1; }, 30000));
    EXPECT_EQ(Whole_Configurations(), 1u);
    // GP_Time travels as the first byte of "E", in tenths of a second.
    EXPECT_EQ(list->Letter('E')[0], sent.GP_Time);
    EXPECT_FALSE(W().Timer_Wait_Save.isActive());
    EXPECT_TRUE(W().Button_IN_Start_ACB->isEnabled());
    EXPECT_TRUE(W().Button_IN_Back->isEnabled());
    EXPECT_TRUE(W().Button_IN_Cancel->isEnabled());
    EXPECT_TRUE(W().Label_IN_ACB_Wait->isHidden());
    EXPECT_FALSE(W().Label_IN_About_Technic->isHidden());
    EXPECT_EQ(W().Label_IN_About_Technic_Email->text().toStdString(), "help@drovan.example");

    // What the controller holds comes back equal to the model, field by field.
    ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 8000));
    configuration::state().Configuration.GP_Time = 40;
    configuration::state().Configuration.PG_Temper = 90;
    configuration::state().Configuration.Pressure_1_Bar = 1000;
    const size_t reads = Requests_Of('$');
    comm::state().Request_Code = 3;
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('$') > reads && Polling(); }, 8000));
    // The sensitivity travels in steps of 2500/1023 hundredths of a volt: 2.50 V goes as code 103
    // (102 reads 2.49) and reads back as 2.51 V.
    ASSERT_EQ(sent.RPM_Sensitiv, 250);
    EXPECT_EQ(configuration::state().Configuration.RPM_Sensitiv, 251);
    for (const configuration::Param_Desc& r : configuration::Parameter_Table()) {
        const std::string_view name = r.name;
        if (name != "Inject_Accelerator" && name != "RPM_Sensitiv") {
            EXPECT_EQ(r.field.Get_Int(configuration::state().Configuration), r.field.Get_Int(sent)) << r.name;
        }
    }

    // Run AutoCalibration: the AutoCalibration page, the wizard closed, the main window back.
    W().Button_IN_Start_ACB->click();
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(Main_Enabled());
    EXPECT_EQ(test_support::Main_Window()->PageControl_OstrelGAS->currentIndex(), int(shell::TForm_OstrelGAS::AutoCalibration));
}

TEST_F(OG_Input_Walk, Without_The_Link_The_Steps_Are_Saved_And_Nothing_Is_Written)
{
    ASSERT_NO_FATAL_FAILURE(Walk());
    using KV = std::pair<std::string, std::string>;
    EXPECT_EQ(Key_Of("Pressure_1_Bar"), KV("1315", "Druck"));
    EXPECT_EQ(Key_Of("Car_Model"), KV("Astra", "Modell"));
    // No write, no wait note; Back and Cancel stay offered, Run AutoCalibration does not.
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_TRUE(W().Label_IN_ACB_Wait->isHidden());
    EXPECT_TRUE(W().Button_IN_Back->isEnabled());
    EXPECT_TRUE(W().Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(W().Button_IN_Start_ACB->isEnabled());
    // The 10 s wait runs out with nothing more to do.
    W().Timer_Wait_SaveTimer();
    EXPECT_TRUE(W().Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(W().Button_IN_Start_ACB->isEnabled());
    W().Button_IN_CancelClick();
    EXPECT_TRUE(Main_Enabled());
}

// Opened from the start panel before the link is up, the wizard shows the car number of the
// settings; the controller then reports its own car, whose file becomes the current one: the wizard
// shows that car ("File : current"), not the old number as a new file. A fitter who then types an
// existing client's number is told the file exists and asked before the step save writes it: No
// with the save dialog cancelled leaves it byte for byte; typed again, Yes writes the steps into it.
TEST_F(OG_Input_Walk, The_Car_The_Controller_Reports_And_An_Existing_Client_Typed_Over_It)
{
    dir.Write("Config/AB12.cfg", "Car_Model                     Kept {old}\r\n");
    shell::Settings().CFG_File_Name = "OLD1.cfg";
    bool answer = false;
    shell::Ask_Yes_No_Handler() = [&](const std::string&, const std::string&) {
        ++questions;
        return answer;
    };
    // Under the skin the program starts with, whose sheet gives every label one colour.
    struct Skin_Back {
        Skin_Back() { shell::Set_Skin_Active(true); }
        ~Skin_Back() { shell::Set_Skin_Active(false); }
    } skin_back;
    ASSERT_FALSE(qApp->styleSheet().isEmpty());
    int dialogs = 0;
    struct Chooser_Back {
        shell::File_Chooser saved = shell::File_Chooser_Handler();
        ~Chooser_Back() { shell::File_Chooser_Handler() = saved; }
    } chooser_back;
    shell::File_Chooser_Handler() = [&](const shell::File_Choice&) {
        ++dialogs;
        return std::string();
    };
    auto* number = qobject_cast<QLineEdit*>(C("Edit_Car_Num"));
    auto* label = qobject_cast<QLabel*>(C("Label_Car_File"));
    // The text, drawn in its colour (also where a skin colours labels its own way).
    auto shows = [&](const char* text, uint32_t color) {
        EXPECT_EQ(label->text().toStdString(), text);
        const QImage drawn = label->grab().toImage();
        int inked = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                inked += drawn.pixelColor(x, y) == platform::Win_Color(color);
        EXPECT_GT(inked, 0) << text;
    };
    // The port opens; the wizard is opened before the controller has answered.
    ASSERT_NO_FATAL_FAILURE(Start_Block_Fake(fake, block, Fake_Identity{}));
    shell::Settings().Port_Name = fake->Port_Path();
    comm::Set_Port_Name(fake->Port_Path());
    ASSERT_TRUE(comm::Open_Port());
    test_support::Main_Window()->Button_InputClick();
    ASSERT_EQ(comm::state().Link_Up_Flag, 0);
    ASSERT_EQ(Step(), 1);
    EXPECT_EQ(number->text(), "OLD1");
    shows("File : new", 0xFF0000);

    // The fake controller's car is AB12.
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 10000));
    ASSERT_EQ(configuration::state().Input_Open_Flag, 1);
    ASSERT_EQ(shell::Settings().CFG_File_Name, "AB12.cfg");
    EXPECT_EQ(number->text(), "AB12");
    shows("File : current", 0x008000);
    EXPECT_EQ(qobject_cast<QLineEdit*>(C("Edit_Car_Model"))->text(), "Kept");
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    ASSERT_NO_FATAL_FAILURE(Next(2));

    const std::string before = dir.Read("Config/KR77.cfg");
    // Over what a field shows.
    auto retype = [&](const char* edit, const QString& text) {
        auto* e = qobject_cast<QLineEdit*>(C(edit));
        e->setFocus();
        e->selectAll();
        Key(e, Qt::Key_Backspace, QString());
        Type(edit, text);
    };
    retype("Edit_Car_Num", "KR77");
    shows("File : exists", 0x0000FF);
    retype("Edit_Car_Model", "Astra");
    ASSERT_NO_FATAL_FAILURE(Next(3));
    EXPECT_EQ(questions, 1);
    EXPECT_EQ(dialogs, 1);
    ASSERT_NO_FATAL_FAILURE(Next(4));
    EXPECT_EQ(dir.Read("Config/KR77.cfg"), before);

    answer = true;
    W().Button_IN_BackClick();
    W().Button_IN_BackClick();
    ASSERT_EQ(Step(), 2);
    retype("Edit_Car_Num", "KR77");
    shows("File : exists", 0x0000FF);
    ASSERT_NO_FATAL_FAILURE(Next(3));
    EXPECT_EQ(questions, 2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(Key_Of("Car_Model").first, "Astra");
    EXPECT_EQ(Key_Of("Keep_This").first, "5");
    W().Button_IN_CancelClick();
}

TEST_F(OG_Input_E2E, Linked_With_The_Engine_Turning_It_Starts_At_Step_Two_And_Releases_The_Injectors)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    ASSERT_EQ(Release_Requests(), 0u);
    test_support::Main_Window()->Button_InputClick();
    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    EXPECT_FALSE(Main_Enabled());
    EXPECT_EQ(W().Label_ConnectStatus->text().toStdString(), "Connect");
    EXPECT_TRUE(Wait_Until([this] { return Release_Requests() == 1; }, 3000));
    W().Button_IN_CancelClick();
}

TEST_F(OG_Input_E2E, With_The_Engine_Stopped_Next_Waits_For_A_Live_Reply_With_The_Engine_Turning)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    comm::state().Engine_Turning_Flag = 0;
    test_support::Main_Window()->Button_InputClick();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    ASSERT_NO_FATAL_FAILURE(Live_Reply(false));
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    EXPECT_EQ(W().Label_EngineStatus->text().toStdString(), "Engine off");
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    EXPECT_EQ(W().Label_EngineStatus->text().toStdString(), "Engine on");
    // Engine on: lime panel, blue text.
    EXPECT_EQ(W().Panel_EngineStatus->palette().color(QPalette::Window), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(W().Label_EngineStatus->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    // On to step 2 with the controller in automatic mode: the injectors are released.
    comm::state().Work_State = comm::Work_Automat;
    W().Button_IN_NextClick();
    EXPECT_EQ(Step(), 2);
    EXPECT_TRUE(Wait_Until([this] { return Release_Requests() == 1; }, 3000));
    // Back at step 1 the engine stopping takes Next away again.
    W().Button_IN_BackClick();
    ASSERT_NO_FATAL_FAILURE(Live_Reply(false));
    EXPECT_FALSE(W().Button_IN_Next->isEnabled());
    W().Button_IN_CancelClick();
}

// Cancel asks the controller's own data back over the wizard's edits: the car number (18) from the
// older generation's 1.55..1.99 and above 2.19, the configuration (3) otherwise.
TEST_F(OG_Input_E2E, Cancel_Reads_The_Controllers_Data_Back)
{
    const struct { Fake_Generation generation; const char* version; uint8_t command; } cases[] = {
        {Fake_Generation::List, "4.50", ','},
        {Fake_Generation::Block, "2.10", '$'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        Fake_Identity id = c.generation == Fake_Generation::List ? List_Identity(c.version) : Fake_Identity{};
        id.Version = c.version;
        ASSERT_NO_FATAL_FAILURE(Link(id));
        test_support::Main_Window()->Button_InputClick();
        const size_t before = Requests_Of(c.command);
        W().Button_IN_CancelClick();
        EXPECT_TRUE(Main_Enabled());
        EXPECT_TRUE(Wait_Until([&] { return Requests_Of(c.command) > before; }, 5000));
        comm::Close_Port();
        fake->Stop();
        fake.reset();
    }
}

// A transfer that the controller leaves unanswered: the watchdog (its handler called, not a 5 s
// wait) names it, tears the link down and steps the wizard back one page; at step 1 it stays.
TEST_F(OG_Input_E2E, The_Watchdog_Steps_The_Wizard_Back_After_A_Silent_Write)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    test_support::Main_Window()->Button_InputClick();
    W().Button_IN_NextClick();
    W().Button_IN_NextClick();
    ASSERT_EQ(Step(), 4);
    ASSERT_TRUE(Wait_Until([this] { return Polling(); }, 5000));
    // A parameter write meets a controller that falls silent at its announcement.
    Fake_Controller* line = fake.get();
    list->On_Request = [line](const Bytes& r) {
        if (r.size() > 1 && r[1] == '1')
            line->Inject(Fault{Fault_Kind::Drop}, 1000);
    };
    comm::state().Request_Code = 'E';
    ASSERT_TRUE(Wait_Until([&] { return Requests_Of('1') > 0 && comm::state().Sending_Buf[1] == '1'; }, 3000));
    test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(shell::message_state().Message_Text, "Error_Data_Transmitt");
    EXPECT_EQ(Step(), 3);
    EXPECT_TRUE(W().isVisible());
    EXPECT_FALSE(Main_Enabled());
    EXPECT_TRUE(W().Button_IN_Next->isEnabled());
    // The controller answers again: linked once more, the link status takes the linked colours.
    list->On_Request = nullptr;
    fake->Clear_Faults();
    W().Label_ConnectStatus->setPalette(QPalette());
    ASSERT_TRUE(Wait_Until([] { return comm::state().Link_Up_Flag == 1; }, 8000));
    EXPECT_EQ(W().Label_ConnectStatus->palette().color(QPalette::Window), platform::Win_Color(shell::Scheme_Color(36)));
    EXPECT_EQ(W().Label_ConnectStatus->palette().color(QPalette::WindowText), platform::Win_Color(shell::Scheme_Color(37)));

    // At step 1 a failed transfer leaves it there.
    W().Button_IN_BackClick();
    W().Button_IN_BackClick();
    ASSERT_EQ(Step(), 1);
    comm::state().Sending_Buf[0] = 0x17;
    comm::state().Sending_Buf[1] = '2';
    test_support::Main_Window()->Link_Engine->Timer_ConnectTimer();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(W().Button_IN_Back->isEnabled());
    W().Button_IN_CancelClick();
}

TEST_F(OG_Input_E2E, The_Port_Lost_Closes_The_Wizard_And_Gives_The_Main_Window_Back)
{
    ASSERT_NO_FATAL_FAILURE(Link(List_Identity()));
    ASSERT_NO_FATAL_FAILURE(Live_Reply(true));
    test_support::Main_Window()->Button_InputClick();
    W().Button_IN_NextClick();
    ASSERT_EQ(Step(), 3);
    ASSERT_FALSE(Main_Enabled());
    const size_t reads_before = Requests_Of(',') + Requests_Of('$');
    fake->Close_Line();
    ASSERT_TRUE(Wait_Until([] { return configuration::state().Input_Open_Flag == 0; }, 8000));
    EXPECT_FALSE(W().isVisible());
    EXPECT_TRUE(Main_Enabled());
    EXPECT_EQ(configuration::state().Car_File_Named_Flag, 0);
    // Closed without asking anything of the controller.
    EXPECT_EQ(comm::state().Request_Code, 0);
    EXPECT_EQ(Requests_Of(',') + Requests_Of('$'), reads_before);
}

} // namespace
