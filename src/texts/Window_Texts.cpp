#include "texts/Window_Texts.h"

namespace texts {

Text_Table DTB_Text_En() { return {}; }
Text_Table Drive_Text_En() { return {}; }
Text_Table RPM_Scaler_Text_En() { return {}; }
Text_Table Loader_Text_En() { return {}; }
Text_Table PSW_Text_En() { return {}; }
Text_Table Lambda_Text_En() { return {}; }
Text_Table Sound_Text_En() { return {}; }
Text_Table Font_Text_En() { return {}; }
Text_Table Color_Slot_Caption() { return {}; }

std::span<const Table_Source> Window_Text_Tables()
{
    static constexpr Table_Source tables[] = {
        DTB_Text_En,   Drive_Text_En, RPM_Scaler_Text_En, Loader_Text_En,     PSW_Text_En,
        Lambda_Text_En, Sound_Text_En, Font_Text_En,      Color_Slot_Caption,
    };
    return tables;
}

} // namespace texts
