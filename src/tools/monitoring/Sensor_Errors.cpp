/*
 * Compares and translates two bytes of sensor error bits: one function decides whether the shown
 * errors need a rewrite, the other builds the lines and their sounds. Both leave out the bits of
 * the sensors an SL controller lacks.
 */
#include "tools/monitoring/Sensor_Errors.h"

namespace monitoring {

bool Sensor_Errors_Changed(const Sensor_Error_Check& c)
{
    // The bits each controller can report; the rest may change without a rewrite.
    uint8_t mask_36 = 0x01;
    uint8_t mask_37 = 0x00;
    if (!c.SL_Model) {
        mask_36 |= 0x10;
        mask_37 |= 0x11;
    }
    if (c.GP_Link)
        mask_37 |= 0x0E;
    // XOR leaves the bits that differ: 0x11 against 0x01 gives 0x10, which counts under mask 0x11
    // but not under the SL mask 0x01.
    const bool changed = ((c.Now[0] ^ c.Shown[0]) & mask_36) != 0 || ((c.Now[1] ^ c.Shown[1]) & mask_37) != 0;
    return c.Refresh || changed;
}

Sensor_Error_View Sensor_Error_Lines(Sensor_Error_Bytes stored, bool sl_model, bool gp_link, bool cap_lambda_corrector)
{
    Sensor_Error_View v;
    if (sl_model) {
        stored[0] &= uint8_t(~0x10);
        stored[1] &= uint8_t(~0x11);
    }
    v.Stored = stored;
    auto line = [&v](bool on, const char* key, int sound) {
        if (on)
            v.Lines.push_back({key, sound});
    };
    line(stored[0] & 0x01, "Memo_ERR_TempVap_Current_1", 18);
    line(stored[0] & 0x10, "Memo_ERR_TempGas_Current_1", 19);
    line(stored[1] & 0x01, "Memo_ERR_PressVap_Current_1", 20);
    line(stored[1] & 0x10, "Memo_ERR_PressCol_Current_1", 21);
    if (gp_link) {
        line(stored[1] & 0x02, "Memo_ERR_Link_Inject_1", 17);
        line(stored[1] & 0x02, "Memo_ERR_Link_Inject_2", 0);
        line(stored[1] & 0x04, "Memo_ERR_Press_Leakage_Gas", 16);
        line(stored[1] & 0x08, "Memo_ERR_Short_Circuit", 0);
    }
    // The whole bytes are tested, so a set bit without a line also holds back the all-clear; 0x80
    // in the first byte passes with the lambda corrector.
    const bool first_clear = stored[0] == 0 || (cap_lambda_corrector && stored[0] == 0x80);
    v.All_Clear = stored[1] == 0 && first_clear;
    if (v.All_Clear)
        v.Lines.push_back({"Memo_ERR_OK", 0});
    return v;
}

} // namespace monitoring
