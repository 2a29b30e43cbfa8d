/*
 * Keeps one settings object for the whole program and fills it from the settings file through the
 * Param_ calls. Create_Settings starts from the defaults and overrides those whose keys can be
 * read. Save_Settings hands values back as text, with booleans as True or False.
 */
#include "shell/Settings_Class.h"

#include "shell/Param_File.h"
#include "shell/Shell_State.h"

namespace shell {

namespace {
Settings_Class& Storage()
{
    static Settings_Class s;
    return s;
}
} // namespace

Settings_Class& Settings() { return Storage(); }

// Assigns in place, so references already taken from Settings() stay valid and see the defaults.
void Reset_Settings() { Storage() = Settings_Class{}; }

void Create_Settings()
{
    Reset_Settings();
    Settings_Class& s = Settings();
    // A failed load leaves the defaults standing and Settings_File_Exists untouched.
    if (!Param_Load(Settings_File_Path()))
        return;
    state().Settings_File_Exists = 1;
    // A read leaves its result in the shared Param_File(), so it is copied out before the next
    // one; a key that fails to read keeps its default.
    if (Param_Read_Bool("Select_Page"))
        s.Select_Page = Param_File().Param_Bool;
    if (Param_Read_Int("Page_Number"))
        s.Page_Number = Param_File().Param_Int;
    if (Param_Read_Bool("Save_by_Closed"))
        s.Save_by_Closed = Param_File().Param_Bool;
    if (Param_Read_Bool("Full_Screen"))
        s.Full_Screen = Param_File().Param_Bool;
    if (Param_Read_Bool("English_Menu"))
        s.English_Menu = Param_File().Param_Bool;
    if (Param_Find("Language"))
        s.Language = Param_File().Param_Value;
    if (Param_Find("Port_Name"))
        s.Port_Name = Param_File().Param_Value;
    if (Param_Read_Bool("Search_Port"))
        s.Search_Port = Param_File().Param_Bool;
    Param_Release();
}

void Save_Settings()
{
    Settings_Class& s = Settings();
    Param_Set("Select_Page", s.Select_Page ? "True" : "False", "");
    Param_Set("Page_Number", std::to_string(s.Page_Number), "");
    Param_Set("Save_by_Closed", s.Save_by_Closed ? "True" : "False", "");
    Param_Set("Full_Screen", s.Full_Screen ? "True" : "False", "");
    Param_Set("Port_Name", s.Port_Name, "");
    Param_Set("Search_Port", s.Search_Port ? "True" : "False", "");
}

void Mark_Settings_Changes() {}

} // namespace shell
