// Every hook of the program, bound once, in start-up order: the model's own hooks,
// the link's protocols, then each subsystem by its own wiring file. A binding that needs a window
// finds it when it runs and does nothing while the window does not exist.
#include "program/Wiring.h"
#include "program/Program.h"
#include "program/wiring/Wire_Subsystems.h"

#include "core/OstrelMSG_Class.h"
#include "link/Block_Config.h"
#include "link/Link_Protocols.h"
#include "link/Link_State.h"
#include "link/List_Letters.h"
#include "link/List_Link.h"
#include "link/Value_Codecs.h"
#include "model/CFG_Limits.h"
#include "model/Model_Events.h"
#include "model/Parameter_Table.h"
#include "tools/calibration/Depend_Transfer.h"
#include "tools/calibration/RPM_Scaler_Wizard.h"
#include "tools/calibration/RPM_Sweep.h"
#include "tools/configuration/CFG_Editors.h"
#include "tools/configuration/CFG_Transfer.h"
#include "tools/link/Device_Password.h"

namespace program {

// The wiring's own connections: dropped when the program is wired again, so none runs twice.
std::vector<QMetaObject::Connection>& Wired_Connections() { return program().Wired_Connections(); }

namespace {

void Drop_Wired_Connections()
{
    for (const QMetaObject::Connection& c : Wired_Connections())
        QObject::disconnect(c);
    Wired_Connections().clear();
}

// What the model reads of the identified controller.
configuration::Controller_Facts Controller_Facts()
{
    const comm::State& l = comm::view();
    return {.Firmware_Version = l.Firmware_Version,
            .Power_Input = l.Power_Input_Flag != 0,
            .Cap_Map_Save = l.Cap_Map_Save != 0,
            .Pressure_Factor = l.Pressure_Factor,
            .Link_Up = l.Link_Up_Flag != 0,
            .Table_Block_Length = l.Table_Block_Length,
            .Level_Software = l.Level_Software_Flag != 0,
            .Corrector_Feature = l.Corrector_Feature_Flag != 0,
            .Error_Bits = {l.Controller_Error_Bits[0], l.Controller_Error_Bits[1]}};
}

void Wire_Model()
{
    configuration::Parameter_Table_Hooks().Controller = Controller_Facts;
    configuration::Use_Limits_Editors(&configuration::Page_Limits_Editors());
}

} // namespace

void Wire_Link()
{
    // Accepted replies by header go to their protocol; the newer protocol's connect program and
    // its link quality serve both generations.
    comm::Use_Link_Protocols(&comm::Program_Link_Protocols());
    // A value loaded from a car file goes to the controller coded afresh, even where it reads as the
    // controller's own code did: the file, not the controller, holds it now, and two controllers
    // given the same file hold the same bytes.
    Connect(configuration::model_events(), &configuration::Model_Events::Car_File_Keys_Read, [] {
        comm::block_read_codes() = comm::Read_Code_Memory();
        comm::Read_Codes() = comm::Read_Code_Memory();
    });
}

namespace {

// What the newer protocol's programs ask of the subsystems above the link.
class Program_List_Partner final : public comm::List_Partner {
public:
    // The device password: the feature decides whether the connect program reads the block.
    bool Password_Check_Enabled() const override { return comm::Password_Check_Enabled(); }
    void Write_Device_Password() override { comm::Write_Device_Password(); }
    void Read_Device_Password() override { comm::Read_Device_Password(); }
    void Depend_Action(int action) override { calibration::Depend_Transfer_Action(action); }
    bool Depend_Complete() const override { return calibration::Depend_Transfer_Complete(); }
    bool Depend_Begin_Write() override { return calibration::Depend_Begin_Write(); }
    bool GP_TempVap_Label_Enabled() const override { return configuration::GP_TempVap_Label_Enabled(); }
    bool Inject_Auto_Label_Enabled() const override { return configuration::Inject_Auto_Label_Enabled(); }
    bool GP_RPM_Petrol_Idle_Enabled() const override { return configuration::GP_RPM_Petrol_Idle_Enabled(); }
    bool Service_Time_Block_Option() const override { return configuration::Service_Time_Block_Option(); }
    // Letter 128 carries bit 7 while either RPM window's start button is down.
    bool RPM_Button_Down() const override
    {
        return calibration::rpm_sweep().Start_Down || calibration::rpm_scaler().View.Button_Down;
    }
    void Limit_Influence(uint8_t letter) override { configuration::Limit_Influence(letter); }
};

} // namespace

void Wire_Program()
{
    Drop_Wired_Connections();
    Wire_Model();
    Wire_Link();
    // Holds no state: one for every program wired.
    static Program_List_Partner list_partner;
    comm::list_state().Partner = &list_partner;
    // The subsystems in the order that keeps every signal's listeners in the order they run in.
    Wire_Configuration();
    Wire_Comm();
    Wire_Calibration();
    Wire_Monitoring();
    Wire_Shell();
    Wire_Firmware();
    Wire_Configuration_After_Shell();
    Wire_Calibration_After_Monitoring();
    Wire_Configuration_After_Calibration();
}

namespace {

// The main window's status panel, while the window exists.
struct Main_Window_Status_Panel : shell::Status_Panel_Seam {
    void Show(int slot, const std::string& text) override
    {
        On_Main_Window([&](shell::TForm_OstrelGAS& w) { w.Status_Panel_Show(slot, text); });
    }
    void Hide() override { On_Main_Window([](shell::TForm_OstrelGAS& w) { w.Status_Panel_Hide(); }); }
    void Timer_On() override { On_Main_Window([](shell::TForm_OstrelGAS& w) { w.Status_Timer_On(); }); }
    void Timer_Off() override { On_Main_Window([](shell::TForm_OstrelGAS& w) { w.Status_Timer_Off(); }); }
};

} // namespace

void Wire_Status_List(shell::OstrelMSG_Class& list)
{
    static Main_Window_Status_Panel panel;
    list.Panel = &panel;
}

} // namespace program
