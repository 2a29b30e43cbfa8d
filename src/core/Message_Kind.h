#pragma once
// The kinds of message the message dialog shows. The number is what Show_Message and the
// dialog's state carry, so it stays as it is.
#include <cstdint>

namespace shell {

enum Message_Kind_Code : uint8_t {
    Kind_None = 0,
    Kind_Temperature_File = 3,
    Kind_Text = 4,
    Kind_Full_File = 5,
    Kind_Loader_Save_CFG = 6,
    Kind_Text_Key = 7,
    Kind_HEX_Version_Error = 8,
    Kind_New_HEX_Version = 9,
    Kind_Version_Error = 10,
    Kind_Timed_Text = 11,
};

} // namespace shell
