#pragma once
// The List_Protocol conversation on the link: the communication programs' actions and conditions,
// the request builders on the link's buffers and the letter codecs on the configuration model.
// Install_List_Protocol hands accepted 0x17 replies and the connect program to it.
#include "link/Comm_Program.h"
#include "link/Link_Quality.h"
#include "link/List_Env.h"
#include "link/List_Letters.h"
#include "link/List_Request_Sets.h"

#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace comm {

class Link;

// What the programs ask of the logic above the link. The program gives one; a link without it
// (the protocol tests, the bench) runs the programs alone: actions that need it queue nothing, so
// the program goes on with its next cell, and the RPM-dependence block is skipped.
class List_Partner {
public:
    virtual ~List_Partner() = default;
    // Device password: frames "8" and "9" queue through Queue_Frame.
    virtual bool Password_Check_Enabled() const = 0;
    virtual void Write_Device_Password() = 0;
    virtual void Read_Device_Password() = 0;
    // RPM-dependence block transfer.
    virtual void Depend_Action(int action) = 0;   // 68..75
    virtual bool Depend_Complete() const = 0;     // condition 209
    virtual bool Depend_Begin_Write() = 0;        // condition 210
    // Editor states read by conditions and builders.
    virtual bool GP_TempVap_Label_Enabled() const = 0;
    virtual bool Inject_Auto_Label_Enabled() const = 0;
    virtual bool GP_RPM_Petrol_Idle_Enabled() const = 0;
    virtual bool Service_Time_Block_Option() const = 0; // CheckBox_CFG_ST_Block_Gas enabled
    virtual bool RPM_Button_Down() const = 0;
    // The influence limits run before a factor of the letter is encoded.
    virtual void Limit_Influence(uint8_t letter) = 0;
};


// The List_Protocol's globals.
struct List_State {
    Request_Set Current_Set; // the Request_Set of the frame being built
    uint8_t Next_Frame_Length = 0;
    uint32_t Control_Word = 0;
    uint8_t Map_Reread_Flag = 0;
    uint8_t Save_Report_Flag = 0;
    uint8_t Last_Live_Status = 0; // byte 6 of the last live reply
    List_Partner* Partner = nullptr;
    // The codes last read per letter, sent back when a value cannot be coded.
    Read_Code_Memory Read_Codes;
    // Commands queued, oldest first (tests and the service view).
    std::vector<uint8_t> Sent_Commands;
    uint64_t Steps = 0;
};
List_State& list_state();
void reset_list_state();

// The interpreter, its host and the letter environment, bound to the program's globals.
class List_Protocol_Class : public Comm_Host, public List_Env {
public:
    explicit List_Protocol_Class(Link& link);
    ~List_Protocol_Class() override;

    Comm_Interpreter Interpreter;
    Link_Quality_Class Quality;
    QTimer Timer_Wait;

    void Run_Comm_Program() { Interpreter.Run_Comm_Program(); }
    void Start_Connect_Program() { Interpreter.Start_Connect_Program(); }

    // Comm_Host
    uint8_t Request_Code() const override;
    void Set_Request_Code(uint8_t code) override;
    void Load_Car_Config_File() override;
    void Save_Car_Config_File() override;
    void Step_Timers_Off() override;
    void Watchdog_On() override;
    void Run_Action(Comm_Action action) override;
    bool Test_Condition(Comm_Condition condition) override;
    void Write_Param(int32_t letter) override;
    void Start_Wait(int32_t ms) override;
    uint8_t CFG_Write_Kind() const override;
    void Program_Loaded(Comm_Program_Id id) override;
    void Script_Error(const std::string& text) override;
    void Program_Runaway() override;

    // List_Env
    int32_t Field(std::string_view key) const override;
    void Set_Field(std::string_view key, int32_t value) override;
    int32_t Name_Index(std::string_view key) const override;
    void Set_Name_Index(std::string_view key, int32_t index) override;
    void Set_Inject_Num(int32_t n) override;
    void Set_Controller_Car_ID(int32_t id) override;
    int32_t Firmware_Version() const override;
    bool Has_Service_Time() const override;
    bool Power_Input_Flag() const override;
    bool SL_Model_Flag() const override;
    bool RPM_Button_Down() const override;
    bool Service_Time_Block_Option() const override;
    std::optional<uint16_t> Code_From_Temperature(int32_t degrees) override;
    int32_t Temperature_From_Code(uint16_t word) override;
    uint16_t Code_From_Pressure(int32_t scale, int32_t value) override;
    int32_t Pressure_From_Code(uint16_t word) override;
    Byte_Pair Encode_Influence(int32_t influence, int32_t support, int32_t scale) override;
    void Limit_Influence(uint8_t letter) override;
    void Prepare_Lambda_Words() override;
    void Compute_Map_Slopes() override;
    int32_t Map_Slope_128(int point) const override;
    int32_t Map_Gas(int point) const override;
    int32_t Map_Petrol(int point) const override;
    int32_t CLB_Idle_Point() const override;
    bool Cap_Point_Select() const override;
    int32_t Injector_Factor(int index) const override;

    // Puts a frame into Request_Buf and queues it (the sum is added there).
    void Queue_Frame(const std::vector<uint8_t>& frame, uint8_t request_length, uint8_t reply_length);

private:
    // Run_Action's parts; each returns whether the action was one of its own.
    bool Run_Frame_Action(Comm_Action action);
    bool Run_Decode_Action(Comm_Action action);
    bool Run_Set_Action(Comm_Action action);
    void Run_State_Action(Comm_Action action);

    void Queue_Read(uint8_t command, int data_length);
    void Parse_Identification();
    void Parse_Config_Reply();
    void Decode_Service_Time();
    void End_Of_Write();
    void Decode_Live();
    uint8_t Header() const;
    Write_Set_Inputs Write_Inputs() const;

    Link& link_;
};

// The instance the functions below run (null until installed).
List_Protocol_Class* Active_List_Protocol();
// Makes the List_Protocol's instance for the link, owned by the List_Protocol until
// Remove_List_Protocol.
List_Protocol_Class& Install_List_Protocol(Link& link);
void Remove_List_Protocol();

// What the program binds to the link's hooks; each does nothing while no instance is installed.
void List_Reply_Received();                 // an accepted 0x17 reply
void List_Timeout_Reentry(uint8_t command); // a 0x17 reply timed out
void List_Start_Connect_Program();
void List_Link_Quality_Reset();
void List_Link_Quality_Stop();

} // namespace comm
