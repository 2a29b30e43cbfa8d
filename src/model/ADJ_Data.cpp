#include "model/ADJ_Data.h"
#include "model/Model_Layer_State.h"

#include "core/Param_File.h"
#include "core/Translate.h"
#include "model/Calibration_Map.h"
#include "model/Car_Calibration_Keys.h"
#include "model/Configuration_State.h"

#include <algorithm>
#include <string>

namespace calibration {

ADJ_Data& adj_data() { return configuration::model_layer().ADJ; }

void reset_adj_data() { adj_data() = ADJ_Data{}; }

int ADJ_Rows_For(int inject_num) { return std::clamp(inject_num, 1, ADJ_Max_Rows); }

namespace {

std::string Factor_Key(int k) { return "ACB_Inject_Factor" + std::to_string(k); }

} // namespace

// Only the built rows' keys: a key for a cylinder the controller does not have stays unread. A
// factor the adjustment editor cannot show (80..120 %) is refused and named, the row keeps its
// factor: 0 would leave the cylinder without gas.
void ADJ_Read_Factors()
{
    shell::Param_File_Class& f = shell::Param_File();
    auto& factors = map_state().ADJ_Factors;
    for (int k = 1; k <= adj_data().ADJ_Row_Count; ++k) {
        if (!f.Read_Int(Factor_Key(k)))
            continue;
        if (f.Param_Int < ADJ_Factor_Min || f.Param_Int > ADJ_Factor_Max) {
            configuration::Refuse_File_Value(Factor_Key(k), f.Param_Int);
            continue;
        }
        factors[size_t(k - 1)] = uint8_t(f.Param_Int);
    }
}

void ADJ_Write_Factors()
{
    const auto& factors = map_state().ADJ_Factors;
    for (int k = 1; k <= adj_data().ADJ_Row_Count; ++k)
        shell::Param_File().Set(Factor_Key(k), std::to_string(factors[size_t(k - 1)]),
                                shell::Translate(Factor_Key(k) + "_Rem"));
}

} // namespace calibration
