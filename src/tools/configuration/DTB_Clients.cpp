/*
 * Builds the clients list from the car files of a folder, keeps it sorted by a column, and makes a
 * chosen row's file the current one before loading it. The rows, the sort column and the found
 * flag live in the tools layer's shared state, so reading replaces what sorting then reorders.
 */
#include "tools/configuration/DTB_Clients.h"

#include "tools/configuration/CFG_Editors.h"
#include "model/Car_Config_File.h"
#include "model/Car_File_Search.h"
#include "model/Configuration_State.h"
#include "link/Comm_Request.h"
#include "link/Link_State.h"
#include "core/Param_File.h"
#include "tools/Tools_Layer_State.h"

#include <algorithm>

namespace configuration {

DTB_State& dtb_state() { return tools::tools_layer().DTB; }

void reset_dtb_state() { dtb_state() = DTB_State{}; }

void DTB_Read_Rows(const std::string& folder)
{
    DTB_State& d = dtb_state();
    d.Rows.clear();
    d.DTB_Files_Found = 0;
    for (const std::string& name : List_Car_Files(folder)) {
        // Set before the keys are read, so a folder whose files all fail to read still counts as
        // having files.
        d.DTB_Files_Found = 1;
        Car_Key_Values<DTB_Keys.size()> keys;
        if (!Read_Car_Keys(folder + "/" + name, DTB_Keys, keys))
            continue;
        DTB_Row row;
        row.Number = shell::Strip_Extension(name);
        row.Sub_Items = keys.Values;
        d.Rows.push_back(std::move(row));
    }
}

int DTB_Compare(const DTB_Row& a, const DTB_Row& b, int column)
{
    // Column 3 reads Sub_Items[2], Car_Jet; columns above 10 are held at 10. Numbers compare as
    // text, so "10" sorts before "9".
    const std::string& x = column <= 0 ? a.Number : a.Sub_Items[static_cast<size_t>(std::min(column, 10) - 1)];
    const std::string& y = column <= 0 ? b.Number : b.Sub_Items[static_cast<size_t>(std::min(column, 10) - 1)];
    const std::string ux = shell::Upper_Ascii(x), uy = shell::Upper_Ascii(y);
    return ux < uy ? -1 : ux > uy ? 1 : 0;
}

void DTB_Sort_By(int column)
{
    DTB_State& d = dtb_state();
    d.DTB_Sort_Column = column;
    std::stable_sort(d.Rows.begin(), d.Rows.end(),
                     [column](const DTB_Row& a, const DTB_Row& b) { return DTB_Compare(a, b, column) < 0; });
}

void DTB_Load_Car(const std::string& number)
{
    // The file must become current first, because neither the job nor the direct load is given a
    // name.
    Set_Current_CFG_File(CFG_Folder(), number + ".cfg");
    if (comm::view().Link_Up_Flag)
        comm::Request_Job(comm::Comm_Request_Load_CFG_File);
    else
        Load_Car_Config_File();
    Controls_Changed();
}

} // namespace configuration
