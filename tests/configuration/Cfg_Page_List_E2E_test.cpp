// The Configuration page against a List_Protocol controller, end to end: the page's own widgets
// offscreen, the communication programs on the real link and port component, and the fake
// controller's List_Protocol handler on a pseudo-terminal at 9600-baud pace.
#include "Cfg_Link_Rig.h"

#include "tools/configuration/CFG_Car_Record.h"
#include "tools/configuration/CFG_Transfer.h"
#include "model/Configuration_Services.h"
#include "model/Parameter_Table.h"
#include "link/List_Letters.h"
#include "link/Value_Codecs.h"
#include "tools/link/Param_Controls.h"
#include "core/Show_Message.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace configuration;
using namespace test_support;

namespace {

class Cfg_Page_List_E2E : public Cfg_Link_Rig {
protected:
    void SetUp() override
    {
        Set_Up_Named_Car();

        // Both protocols bound as the program binds them; the newer generation answers.
        ASSERT_NO_FATAL_FAILURE(Connect_List_Page(List_Identity("4.50")));
        // The connect program took the controller's number (none); the fitter types the car's.
        ASSERT_TRUE(Edit_Car_NumChange("AB123"));
    }

    void Press(const char* button)
    {
        auto* b = qobject_cast<QPushButton*>(page->Control(button));
        ASSERT_TRUE(b);
        b->click();
    }
    QSpinBox* Spin(const std::string& editor) { return qobject_cast<QSpinBox*>(page->Control("UpDown_CFG_" + editor)); }
    QString Text(const std::string& editor)
    {
        auto* e = qobject_cast<QLineEdit*>(page->Control("Edit_CFG_" + editor));
        return e ? e->text() : QString("?");
    }
    int Writes(uint8_t letter) { return list->Write_Counts()[letter]; }

};

TEST_F(Cfg_Page_List_E2E, Receive_Shows_The_Controllers_Values)
{
    // The controller's gas-to-petrol time changes behind the program's back.
    list->Set_Letter('E', 25, list->Letter('E')[1]);
    const int reads = list->Frames('$');
    Press("Button_CFG_Receiv");
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Read_Config);
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(list->Frames('$'), reads + 1);
    EXPECT_EQ(Cfg().GP_Time, 25);
    EXPECT_EQ(Text("GP_Time"), "2.5");
    EXPECT_EQ(Spin("GP_Time")->value(), 25);
}

// Arrow clicks with Transmit_Now on: the other letters' editors lock at once, one write of the
// last value leaves when the 700 ms debounce ends, and everything unlocks a second later.
TEST_F(Cfg_Page_List_E2E, Quick_Edits_Leave_As_One_Write_Of_The_Last_Value)
{
    shell::Settings().Transmit_Now = 1;
    for (int clicks : {1, 3}) {
        SCOPED_TRACE(clicks);
        ASSERT_TRUE(Wait_Polling());
        ASSERT_TRUE(Wait_Until([&] { return Spin("PG_Temper")->isEnabled(); }, 3000));
        const int before = Writes('E');
        const int32_t start = Cfg().GP_Time;
        for (int i = 0; i < clicks; ++i)
            Spin("GP_Time")->stepUp();
        EXPECT_EQ(Cfg().GP_Time, start + clicks);
        EXPECT_EQ(Text("GP_Time").toStdString(), Format_General((start + clicks) / 10.0));
        EXPECT_EQ(Pending_Letters(), Letters_Of(69));
        EXPECT_FALSE(Spin("PG_Temper")->isEnabled());
        // Nothing is asked of the link while the debounce clock runs; its tick asks for the write.
        ASSERT_TRUE(comm::Timer_Transmit_Now().isActive());
        EXPECT_EQ(comm::Timer_Transmit_Now().interval(), 700);
        EXPECT_NE(comm::state().Request_Code, 69) << "asked for before the debounce ended";
        comm::Timer_Transmit_NowTimer();
        EXPECT_EQ(comm::state().Request_Code, 69);
        ASSERT_TRUE(Wait_Until([&] { return Writes('E') == before + 1; }, 3000));
        EXPECT_EQ(list->Letter('E')[0], start + clicks);
        ASSERT_TRUE(Wait_Until([&] { return Spin("PG_Temper")->isEnabled() && Spin("GP_Time")->isEnabled(); }, 3000));
        EXPECT_EQ(Writes('E'), before + 1);
    }
}

TEST_F(Cfg_Page_List_E2E, Transmit_Puts_The_Whole_Page_Into_The_Controller)
{
    Spin("GP_Time")->setValue(15);
    Spin("PG_RPM")->setValue(2000);
    Spin("Inject_Range")->setValue(25);
    ASSERT_EQ(Cfg().GP_Time, 15);
    const int frames = list->Frames('2');
    Press("Button_CFG_Transmitt");
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('2') > frames; }, 3000));
    ASSERT_TRUE(Wait_Polling(8000));
    const Configuration_Class sent = Cfg();
    EXPECT_EQ(list->Letter('E')[0], 15);
    // The car file's number went first, as the controller did not hold it.
    const auto number = list->Car_Number();
    EXPECT_EQ(std::string(number.begin(), number.begin() + 5), "AB123");
    EXPECT_EQ(Cfg().Car_File_Base, "AB123");

    // Read back into a spoilt model: the controller holds what the page showed.
    Cfg().GP_Time = 40;
    Cfg().PG_RPM = 700;
    Cfg().Inject_Range = 30;
    Press("Button_CFG_Receiv");
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Cfg().GP_Time, 15);
    EXPECT_EQ(Cfg().PG_RPM, 2000);
    EXPECT_EQ(Cfg().Inject_Range, 25);
    // Every parameter the page shows came back as sent, the accelerator too although it travels
    // as a percent of an injector period this injector type holds as 0.
    for (const Param_Desc& r : Parameter_Table())
        EXPECT_EQ(r.field.Get_Int(Cfg()), r.field.Get_Int(sent)) << r.name;
    EXPECT_EQ(Text("PG_RPM"), "2000");
}

// An injector type without timing of its own ("REG", the controller's type 3) holds a period of
// 0, so the accelerator, a percent of the period, goes to the controller as 0. Read back, the
// fitter's factor stays what it was: not 0, outside its limits, nor a message saying so.
TEST_F(Cfg_Page_List_E2E, Accelerator_Of_A_Type_Without_Timing_Survives_Write_And_Read)
{
    // Period 4000 (J 0F A0) and accelerator word 1000 (K 03 E8): 25 % of the period.
    ASSERT_EQ(list->Letter('F')[0], 3);
    list->Set_Letter('J', 0x0F, 0xA0);
    list->Set_Letter('K', 0x03, 0xE8);
    Press("Button_CFG_Receiv");
    ASSERT_TRUE(Wait_Polling());
    ASSERT_EQ(Cfg().Inject_Type, "REG");
    EXPECT_EQ(Cfg().Inject_Accelerator, 25);
    EXPECT_EQ(Cfg().Inject_Period, 0);

    const int frames = list->Frames('2');
    Press("Button_CFG_Transmitt");
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('2') > frames; }, 3000));
    ASSERT_TRUE(Wait_Polling(8000));
    // The type's timing: none; 25 % of a period of 0 is 0.
    for (uint8_t letter : {'H', 'I', 'J', 'K'}) {
        EXPECT_EQ(list->Letter(letter)[0], 0) << letter;
        EXPECT_EQ(list->Letter(letter)[1], 0) << letter;
    }

    shell::reset_message_state();
    Press("Button_CFG_Receiv");
    ASSERT_TRUE(Wait_Polling());
    EXPECT_EQ(Cfg().Inject_Accelerator, 25);
    EXPECT_EQ(shell::message_state().Message_Text.find("Inject_Accelerator"), std::string::npos)
        << shell::message_state().Message_Text;
}

TEST_F(Cfg_Page_List_E2E, Save_Then_Load_Through_The_Page_Buttons)
{
    Spin("GP_Time")->setValue(25);
    const Configuration_Class saved = Cfg();
    const QString path = QString::fromStdString(folder.Root() + "/Config/AB123.cfg");
    Press("Button_CFG_Save");
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Save_CFG_File);
    ASSERT_TRUE(Wait_Until([&] { return QFile::exists(path); }, 3000));
    ASSERT_TRUE(Wait_Polling());

    Spin("GP_Time")->setValue(40);
    Spin("PG_Temper")->setValue(60);
    Press("Button_CFG_Load");
    EXPECT_EQ(comm::state().Request_Code, Comm_Request_Load_CFG_File);
    ASSERT_TRUE(Wait_Until([&] { return Cfg().GP_Time == 25; }, 3000));
    EXPECT_EQ(Cfg().PG_Temper, saved.PG_Temper);
    EXPECT_EQ(Text("GP_Time"), "2.5");
    EXPECT_EQ(Spin("PG_Temper")->value(), saved.PG_Temper);
}

// The line goes dead while the whole configuration is being written: the model stays as the
// page shows it and no car file appears.
TEST_F(Cfg_Page_List_E2E, Line_Lost_Mid_Transfer_Leaves_Model_And_Files_Alone)
{
    Spin("GP_Time")->setValue(30);
    const Configuration_Class before = Cfg();
    const int frames = list->Frames('2');
    Press("Button_CFG_Transmitt");
    ASSERT_TRUE(Wait_Until([&] { return list->Frames('2') > frames; }, 3000));
    // The link meets the silence: a frame goes unanswered and is tried again.
    fake->Go_Silent(true);
    const size_t silent_from = fake->Exchange_Count();
    ASSERT_TRUE(Wait_Until([&] { return fake->Exchange_Count() >= silent_from + 2; }, 5000));
    EXPECT_EQ(Cfg().GP_Time, before.GP_Time);
    EXPECT_EQ(Cfg().PG_RPM, before.PG_RPM);
    EXPECT_EQ(Text("GP_Time"), "3");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Root() + "/Config/AB123.cfg")));
}

} // namespace
