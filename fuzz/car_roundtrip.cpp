// What the program writes it reads back: a car file from the input is loaded, saved, and loaded
// again from defaults; the model must come back the same.
#include "core/Core_Layer_State.h"
#include "model/Model_Layer_State.h"
#include "Fuzz_Support.h"

#include "core/Clock.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "model/Car_Config_File.h"
#include "model/Configuration_Services.h"
#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "platform/File_System.h"

#include <QDateTime>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace {

void Fresh_Model(const std::string& folder)
{
    configuration::reset_state();
    configuration::Init_Configuration();
    configuration::State& s = configuration::state();
    s.CFG_Load_Path = folder + "/AB123.cfg";
    s.Car_File_Named_Flag = 1;
    shell::Clock() = [] { return QDateTime(QDate(2026, 3, 7), QTime(11, 24, 30)); };
}

} // namespace

// The layers' state the parser reads, made in start-up order before the first input.
namespace {
shell::Core_Layer_State Core_State;
configuration::Model_Layer_State Model_State;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string folder = fuzz::Scratch_Folder() + "/roundtrip";
    static const bool made = [] { return std::filesystem::create_directories(folder + "/History") || true; }();
    (void)made;
    shell::reset_state();
    shell::state().Start_Folder = folder;
    shell::state().Settings_File_Name = "Drovan.ini";
    shell::Reset_Settings();
    shell::Settings().CFG_File_Path = folder;
    shell::Settings().CFG_File_Name = "AB123.cfg";
    shell::Settings().Save_Load_Data = 1;
    fuzz::Write_Input(folder + "/AB123.cfg", data, size);

    Fresh_Model(folder);
    if (!configuration::Load_Car_Config_File())
        return 0;
    const configuration::Configuration_Class loaded = configuration::state().Configuration;
    if (!configuration::Save_Car_Config_File())
        return 0;
    static const bool trace = std::getenv("DROVAN_FUZZ_TRACE") != nullptr;
    if (trace)
        std::fprintf(stderr, "saved and loading again\n");

    std::string saved_text;
    platform::Read_File(folder + "/AB123.cfg", saved_text);
    Fresh_Model(folder);
    const bool again = configuration::Load_Car_Config_File();
    const configuration::Configuration_Class& now = configuration::state().Configuration;
    if (!again || !(now == loaded)) {
        std::fprintf(stderr, "a saved car file does not load back as it was%s\n", again ? "" : ": refused");
        for (const configuration::Param_Desc& row : configuration::Parameter_Table()) {
            if (row.field.Get_Int(now) != row.field.Get_Int(loaded) || row.field.Get_Text(now) != row.field.Get_Text(loaded))
                std::fprintf(stderr, "  %s: loaded %d \"%s\", read back %d \"%s\"\n", row.name, row.field.Get_Int(loaded),
                             row.field.Get_Text(loaded).c_str(), row.field.Get_Int(now), row.field.Get_Text(now).c_str());
        }
        std::fprintf(stderr, "the file saved:\n%s\n", saved_text.c_str());
        __builtin_trap();
    }
    // The history copies would pile up; the copy of this save is not what is under test.
    std::error_code ec;
    std::filesystem::remove_all(folder + "/History", ec);
    return 0;
}
