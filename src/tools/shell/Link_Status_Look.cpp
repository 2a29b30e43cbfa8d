/*
 * Pairs a status label's text with its background colour slot, reading the names from the settings
 * and configuration at each call.
 */
#include "tools/shell/Link_Status_Look.h"

#include "model/Configuration_Class.h"
#include "model/Configuration_State.h"
#include "core/Settings_Class.h"
#include "core/Translate.h"

namespace shell {

Status_Look Port_Look(bool open)
{
    return {Settings().Port_Name, open ? Port_Open_Slot : Port_Closed_Slot};
}

Status_Look Connect_Look(bool linked)
{
    if (linked)
        return {configuration::state().Configuration.Program_Name, Linked_Slot};
    // The text is translated; the program name is not.
    return {Translate_Once("Panel_ConnectStatus_Not_Connect"), Not_Linked_Slot};
}

} // namespace shell
