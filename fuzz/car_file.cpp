// Car files (<car>.cfg) loaded into the configuration model as the Configuration page loads them.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "Fuzz_Support.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::Scratch_Folder();
    shell::reset_state();
    shell::state().Start_Folder = folder;
    shell::state().Settings_File_Name = "Drovan.ini";
    shell::Reset_Settings();
    shell::Settings().CFG_File_Path = folder;
    shell::Settings().CFG_File_Name = "AB123.cfg";
    configuration::reset_state();
    configuration::Init_Configuration();
    configuration::state().CFG_Load_Path = folder + "/AB123.cfg";
    fuzz::Write_Input(folder + "/AB123.cfg", data, size);

    configuration::Load_Car_Config_File();
    configuration::Load_Car_Record_File("AB123.cfg");
    return 0;
}
