// The settings file (<program>.ini) read at start-up, saved at close and read back.
#include "core/Core_Layer_State.h"
#include "Fuzz_Support.h"

#include "core/Settings_Class.h"
#include "core/Shell_State.h"

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::Scratch_Folder();
    shell::reset_state();
    shell::state().Start_Folder = folder;
    shell::state().Exe_Base_Name = "Drovan";
    shell::state().Settings_File_Name = "Drovan.ini";
    shell::state().Language_Folder = folder + "/Language";
    shell::Reset_Settings();
    fuzz::Write_Input(folder + "/Drovan.ini", data, size);

    shell::Load_Settings();
    shell::Apply_Language_Settings();

    shell::Begin_Settings_Save();
    shell::Save_Settings();
    shell::Save_Font_Keys();
    shell::End_Settings_Save();
    shell::Load_Settings();
    return 0;
}
