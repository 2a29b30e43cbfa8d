#include "link/Comm_Program.h"

namespace comm {

namespace {

// Cells from cell 1. "5 0" at the end chains to the Monitoring_Loop.
constexpr int32_t P_Connect[] = {21, 22, 23, 200, 4, 21, 22, 23, 211, 3, 81, 83, 77, 24, 25, 27, 26, 212, 3, 88, 89, 29,
                                 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 208, 8, 70, 73, 72, 74, 209, -3, 75, 28, 78, 5, 0};
constexpr int32_t P_Monitoring[] = {52, 25, 26, 206, 3, 33, 34, 201, -7, 41, 42, 1, 1};
constexpr int32_t P_Control_Word[] = {52, 66, 5, 0};
constexpr int32_t P_Inject_Detect[] = {52, 57, 44, 47, 49, 54, 52, 66, 25, 26, 207, -3, 67, 66, 31, 32, 33, 34, 150, 5, 0};
constexpr int32_t P_Read_Car_Number[] = {29, 30, 5, 2};
constexpr int32_t P_Read_Config[] = {77, 29, 30, 31, 32, 208, 8, 70, 73, 72, 74, 209, -3, 75, 33, 34, 212, 3, 88, 89, 78, 5, 0};
constexpr int32_t P_Read_Injector_Factors[] = {77, 39, 40, 78, 5, 0};
constexpr int32_t P_Write_Car_Number[] = {43, 47, 48, 202, 3, 5, 6, 53};
constexpr int32_t P_Write_Config[] = {44, 47, 49, 203, 19, 208, 9, 210, 7, 69, 68, 47, 71,
                                      209, -4, 202, 7, 45, 47, 50, 46, 47, 51, 54, 5, 0};
constexpr int32_t P_Write_Map[] = {45, 47, 50, 203, 19, 46, 47, 51, 202, 14, 44, 47, 49,
                                   208, 9, 210, 7, 69, 68, 47, 71, 209, -4, 54, 5, 0};
constexpr int32_t P_Write_Injector_Factors[] = {46, 47, 51, 54, 5, 0};
constexpr int32_t P_Write_RPM_Map[] = {210, 8, 69, 68, 47, 71, 209, -4, 54, 5, 0};
constexpr int32_t P_Work_Mode[] = {55, 5, 0};
constexpr int32_t P_Force_Injectors[] = {56, 5, 0};
constexpr int32_t P_Release_Injectors[] = {57, 5, 0};
constexpr int32_t P_Control_2[] = {58, 5, 0};
constexpr int32_t P_Read_Map_Tables[] = {35, 36, 84, 37, 38, 85, 5, 0};
constexpr int32_t P_Clear_Gas_Map[] = {59, 36, 84, 5, 0};
constexpr int32_t P_Clear_Petrol_Map[] = {60, 38, 85, 5, 0};
constexpr int32_t P_Clear_Errors[] = {61, 5, 0};
constexpr int32_t P_Write_Param[] = {47, 49, 54, 5, 0};
constexpr int32_t P_RPM_Sensitivity[] = {63, 62, 64, 5, 0};
constexpr int32_t P_To_Loader[] = {52, 57, 25, 26, 3, 2, 7, 0, 65};
constexpr int32_t P_Map_Control[] = {52, 59, 36, 45, 47, 50, 54, 5, 0};
constexpr int32_t P_Service_Time[] = {86, 47, 87, 5, 0};
constexpr int32_t P_Read_Service_Time[] = {88, 89, 5, 0};
constexpr int32_t P_Set_Password[] = {57, 79, 47, 80, 82, 54, 5, 0};
constexpr int32_t P_Clear_Password[] = {57, 79, 47, 80, 82, 44, 47, 49, 208, 9, 210, 7, 69, 68,
                                        47, 71, 209, -4, 45, 47, 50, 46, 47, 51, 54, 5, 0};

struct Program_Row {
    const char* name;
    std::span<const int32_t> cells;
};

// In the order of Comm_Program_Id.
const Program_Row Programs[] = {
    {"Connect_Program", P_Connect},
    {"Monitoring_Loop", P_Monitoring},
    {"Control_Word_Program", P_Control_Word},
    {"Inject_Detect_Program", P_Inject_Detect},
    {"Read_Car_Number_Program", P_Read_Car_Number},
    {"Read_Config_Program", P_Read_Config},
    {"Read_Injector_Factors_Program", P_Read_Injector_Factors},
    {"Write_Car_Number_Program", P_Write_Car_Number},
    {"Write_Config_Program", P_Write_Config},
    {"Write_Map_Program", P_Write_Map},
    {"Write_Injector_Factors_Program", P_Write_Injector_Factors},
    {"Write_RPM_Map_Program", P_Write_RPM_Map},
    {"Work_Mode_Program", P_Work_Mode},
    {"Force_Injectors_Program", P_Force_Injectors},
    {"Release_Injectors_Program", P_Release_Injectors},
    {"Control_2_Program", P_Control_2},
    {"Read_Map_Tables_Program", P_Read_Map_Tables},
    {"Clear_Gas_Map_Program", P_Clear_Gas_Map},
    {"Clear_Petrol_Map_Program", P_Clear_Petrol_Map},
    {"Clear_Errors_Program", P_Clear_Errors},
    {"Write_Param_Program", P_Write_Param},
    {"RPM_Sensitivity_Program", P_RPM_Sensitivity},
    {"To_Loader_Program", P_To_Loader},
    {"Map_Control_Program", P_Map_Control},
    {"Service_Time_Program", P_Service_Time},
    {"Read_Service_Time_Program", P_Read_Service_Time},
    {"Set_Password_Program", P_Set_Password},
    {"Clear_Password_Program", P_Clear_Password},
};
static_assert(std::size(Programs) == size_t(Comm_Program_Id::Count));

using P = Comm_Program_Id;

} // namespace

std::span<const int32_t> Comm_Program_Cells(Comm_Program_Id id)
{
    return Programs[size_t(id)].cells;
}

const char* Comm_Program_Name(Comm_Program_Id id)
{
    return Programs[size_t(id)].name;
}

bool Program_For_Request(uint8_t code, Comm_Program_Id& id)
{
    if (code >= 65 && code <= 173) {
        id = P::Write_Param_Program;
        return true;
    }
    switch (code) {
    case 1: id = P::Work_Mode_Program; return true;
    case 2: id = P::Write_Config_Program; return true;
    case 3:
    case 5: id = P::Read_Config_Program; return true;
    case 4: id = P::Write_Map_Program; return true;
    case 6: id = P::Force_Injectors_Program; return true;
    case 7: id = P::Release_Injectors_Program; return true;
    case 8: id = P::Control_2_Program; return true;
    case 11: id = P::Read_Map_Tables_Program; return true;
    case 12: id = P::Clear_Gas_Map_Program; return true;
    case 13: id = P::Clear_Petrol_Map_Program; return true;
    case 14: id = P::Clear_Errors_Program; return true;
    case 15: id = P::Write_Injector_Factors_Program; return true;
    case 16: id = P::Read_Injector_Factors_Program; return true;
    case 17: id = P::Write_Car_Number_Program; return true;
    case 18: id = P::Read_Car_Number_Program; return true;
    case 20: id = P::RPM_Sensitivity_Program; return true;
    case 22: id = P::To_Loader_Program; return true;
    case 23: id = P::Map_Control_Program; return true;
    case 24: id = P::Inject_Detect_Program; return true;
    case 25: id = P::Write_RPM_Map_Program; return true;
    case 26: id = P::Set_Password_Program; return true;
    case 27: id = P::Clear_Password_Program; return true;
    case 28: id = P::Control_Word_Program; return true;
    case 29: id = P::Service_Time_Program; return true;
    case 30: id = P::Read_Service_Time_Program; return true;
    default: return false;
    }
}

bool Program_For_Chain(int32_t number, Comm_Program_Id& id)
{
    static const Comm_Program_Id chain[] = {
        P::Monitoring_Loop, P::Read_Car_Number_Program, P::Read_Config_Program, P::Count,
        P::Read_Injector_Factors_Program, P::Write_Car_Number_Program, P::Write_Config_Program,
        P::Write_Map_Program, P::Write_Injector_Factors_Program, P::Work_Mode_Program,
        P::Force_Injectors_Program, P::Release_Injectors_Program, P::Control_2_Program,
        P::Read_Map_Tables_Program, P::Clear_Gas_Map_Program, P::Clear_Petrol_Map_Program,
        P::Clear_Errors_Program, P::Write_Param_Program, P::RPM_Sensitivity_Program,
    };
    if (number < 0 || number >= int32_t(std::size(chain)) || chain[number] == P::Count)
        return false;
    id = chain[number];
    return true;
}

bool Is_Comm_Action(int32_t v)
{
    return (v >= 21 && v <= 75) || (v >= 77 && v <= 89) || v == 150;
}

bool Is_Comm_Condition(int32_t v)
{
    return v >= 200 && v <= 212;
}

void Comm_Interpreter::Load_Cells(std::span<const int32_t> cells)
{
    // Stale cells of a longer program must never run after a shorter one.
    for (int i = 1; i < Cell_Count; ++i)
        Current_Program[size_t(i)] = 0;
    Program_Counter = 0;
    for (int32_t v : cells)
        Push_Program_Cell(v);
    Program_Counter = 1;
}

void Comm_Interpreter::Push_Program_Cell(int32_t value)
{
    if (Program_Counter + 1 >= Cell_Count)
        return;
    ++Program_Counter;
    Current_Program[size_t(Program_Counter)] = value;
}

void Comm_Interpreter::Load_Program(Comm_Program_Id id)
{
    Load_Cells(Comm_Program_Cells(id));
    Loaded = id;
    host_.Program_Loaded(id);
}

void Comm_Interpreter::Start_Connect_Program()
{
    Load_Program(Comm_Program_Id::Connect_Program);
    Program_Counter = 0;
    Run_Comm_Program();
}

bool Comm_Interpreter::Timeout_Reentry(uint8_t cmd)
{
    if (cmd == '1')
        Program_Counter -= 1;
    else if (cmd >= '2' && cmd <= '4')
        Program_Counter -= 2;
    else
        return false;
    Reentry_Step = true;
    Run_Comm_Program();
    Reentry_Step = false;
    return true;
}

void Comm_Interpreter::Comm_Program_Error()
{
    if (Comm_Error_Shown())
        return;
    Current_Program[0] |= 0x100;
    std::string text = "Error In Script\n\rScript number : " + std::to_string(Program_Counter) +
                       "\n\rScript : " + std::to_string(Cell(Program_Counter));
    host_.Script_Error(text);
}

void Comm_Interpreter::Runaway()
{
    Comm_Program_Error();
    Set_Step_End();
    host_.Program_Runaway();
}

void Comm_Interpreter::Examine()
{
    const int32_t v = Cell(Program_Counter);
    if (v == 0) {
        Set_Step_End();
    } else if (v >= 20 && v <= 199) {
        if (v == 53) {
            // Continue a write by its kind; the new program's cell 1 runs next in this step.
            switch (host_.CFG_Write_Kind()) {
            case 2: Load_Program(Comm_Program_Id::Write_Config_Program); break;
            case 4: Load_Program(Comm_Program_Id::Write_Map_Program); break;
            case 15: Load_Program(Comm_Program_Id::Write_Injector_Factors_Program); break;
            default: Load_Program(Comm_Program_Id::Monitoring_Loop); break;
            }
            Program_Counter = 0;
        } else if (Is_Comm_Action(v)) {
            host_.Run_Action(v);
        } else {
            Comm_Program_Error();
        }
    } else if (v >= 200 && v <= 254) {
        bool result = true;
        if (Is_Comm_Condition(v))
            result = host_.Test_Condition(v);
        else
            Comm_Program_Error();
        if (result)
            Program_Counter += 1;
        else
            Program_Counter += Cell(Program_Counter + 1);
        Clear_Step_End();
    } else {
        Comm_Program_Error();
    }
}

void Comm_Interpreter::Run_Comm_Program()
{
    host_.Step_Timers_Off();

    const uint8_t code = host_.Request_Code();
    if (code != 0) {
        Comm_Program_Id id;
        if (Program_For_Request(code, id)) {
            Load_Program(id);
        } else if (code == 9) {
            host_.Set_Request_Code(0);
            host_.Load_Car_Config_File();
        } else if (code == 10) {
            host_.Set_Request_Code(0);
            host_.Save_Car_Config_File();
        }
    }
    if (host_.Request_Code() != 0) {
        host_.Set_Request_Code(0);
        Program_Counter -= 1;
    }

    int budget = Step_Cell_Budget;
    do {
        if (--budget < 0) {
            Runaway();
            break;
        }
        ++Program_Counter;
        if (!In_Range(Program_Counter)) {
            Runaway();
            break;
        }
        const int32_t v = Current_Program[size_t(Program_Counter)];
        if (v >= 1 && v <= 6) {
            const int32_t at = Program_Counter;
            bool examine = true;
            switch (v) {
            case 1: Program_Counter = Cell(at + 1); break;
            case 2: Program_Counter = at + Cell(at + 1); break;
            case 3: {
                const int32_t k = Cell(at + 1), n = Cell(at + 2);
                if (!In_Range(at + 3)) {
                    Runaway();
                    examine = false;
                    break;
                }
                int32_t& counter = Current_Program[size_t(at + 3)];
                if (counter < n) {
                    ++counter;
                    Program_Counter = at - k;
                } else {
                    counter = 0;
                    Program_Counter = at + 4;
                }
                break;
            }
            case 4:
                host_.Start_Wait(Cell(at + 1));
                Program_Counter = at + 2;
                break;
            case 5: {
                Program_Counter = at + 1;
                Comm_Program_Id id;
                if (Program_For_Chain(Cell(Program_Counter), id)) {
                    Load_Program(id);
                } else {
                    // Go on after the operand; the operand itself is no cell to run.
                    Comm_Program_Error();
                    examine = false;
                }
                break;
            }
            case 6:
                Program_Counter = at + 1;
                host_.Write_Param(Cell(Program_Counter));
                examine = false;
                break;
            }
            if (Comm_Step_End())
                break;
            if (examine) {
                if (!In_Range(Program_Counter)) {
                    Runaway();
                    break;
                }
                Examine();
            }
        } else {
            Examine();
        }
    } while (!Comm_Step_End());

    Clear_Step_End();
    host_.Watchdog_On();
}

} // namespace comm
