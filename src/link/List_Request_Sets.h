#pragma once
// The lists of Param_Letter values that one List_Protocol frame carries.
#include <array>
#include <cstddef>
#include <cstdint>

namespace comm {

struct Request_Set {
    // A "2".."4" frame is 3n + 3 bytes long and its length travels in one byte.
    static constexpr int Max_Count = 84;
    std::array<uint8_t, 100> Letters{};
    uint8_t Request_Set_Count = 0;

    void Clear() { Request_Set_Count = 0; }
    void Push_Request_Set(uint8_t letter);
    uint8_t At(int index_1_based) const { return Letters[std::size_t(index_1_based - 1)]; }
    bool Contains(uint8_t letter) const;
    // 3 × count + 3, the length of the frame that carries the set.
    uint8_t Frame_Length() const { return uint8_t(3 * Request_Set_Count + 3); }
};

// The configuration set of a firmware version, in the order the "$" reply carries it.
Request_Set Build_Request_Set(int firmware_version);

// What the write set of one edit depends on besides the letter.
struct Write_Set_Inputs {
    bool GP_TempVap_Enabled = false;          // Label_CFG_GP_TempVap enabled
    bool Inject_Auto_Enabled = false;         // Label_CFG_Inject_Auto enabled
    bool GP_RPM_Petrol_Idle_Enabled = false;  // CheckBox_CFG_GP_RPM_Petrol_Idle enabled
    bool Has_Blow_Off = false;
    bool Has_Service_Time = false;
};
// The set written after an edit of one letter: the letter, its companions, then "_".
Request_Set Build_Write_Request_Set(uint8_t letter, const Write_Set_Inputs& in);

Request_Set Build_Map_Request_Set(int clb_point_count);
Request_Set Build_Factor_Request_Set(int inject_num);

} // namespace comm
