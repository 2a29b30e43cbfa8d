/*
 * Gives access to the font state, passes graph font changes on as events, and writes the font
 * settings through the shared parameter file object.
 */
#include "core/Font_Settings.h"
#include "core/Core_Layer_State.h"
#include "core/Shell_Events.h"

#include "core/Message_Kind.h"
#include "core/Param_File.h"
#include "core/Settings_Class.h"
#include "core/Shell_State.h"
#include "core/Show_Message.h"
#include "core/Translate.h"

namespace shell {

Font_State& font_state() { return core_layer().Fonts; }

void reset_font_state() { font_state() = Font_State{}; }

void Reset_Graph_Fonts() { Q_EMIT shell_events().Graph_Fonts_Reset(); }

void Apply_Graph_Text_Size() { Q_EMIT shell_events().Graph_Text_Size_Changed(); }

bool Save_Font_Settings()
{
    const Settings_Class& s = Settings();
    const std::string file = Settings_File_Path();
    // Loads the whole file first, so that the save keeps its other keys. A missing file starts as
    // an empty list; one that exists but cannot be read makes Param_Save fail rather than be
    // replaced.
    Param_Open(file);
    Param_Set(s.Language + "_N", s.Language_Font_Name, "");
    Param_Set(s.Language + "_C", std::to_string(s.Language_Charset), "");
    Save_Font_Keys();
    // The write goes through a temporary file renamed over the old one.
    if (Param_Save(file)) {
        state().Settings_File_Exists = 1;
        return true;
    }
    std::string text = Translate_Once("Error_Settings_Save");
    if (text.empty())
        text = "The settings file was not saved:";
    // Param_Save has dropped the lines by now but leaves Last_Error in place.
    const std::string error = Param_File().Last_Error;
    Show_Message(Kind_Text, error.empty() ? text : text + " " + error, 0x0000FF);
    return false;
}

} // namespace shell
