#pragma once
// What the List_Protocol letter codecs need from the rest of the program: the configuration fields
// by their .cfg keys, the stateful value codecs (temperature table, pressure scale, influence
// encoding), the calibration map, the injector factors and a few version and window states.
// The program binds it to Configuration_Class; tests bind it to a plain map.
#include "link/Value_Codecs.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace comm {

class List_Env {
public:
    virtual ~List_Env() = default;

    // Integer and flag fields by .cfg key (flags 0/1).
    virtual int32_t Field(std::string_view key) const = 0;
    virtual void Set_Field(std::string_view key, int32_t value) = 0;
    // Type-name fields (Inject_Type, RPM_Source, Liambda_Type, Level_Type) as the 1-based index of the
    // name in its list, 0 when absent; an index outside the list stores "Error".
    virtual int32_t Name_Index(std::string_view key) const = 0;
    virtual void Set_Name_Index(std::string_view key, int32_t index) = 0;
    // Inject_Num through Set_Inject_Num (it may force 4 on some firmware).
    virtual void Set_Inject_Num(int32_t n) = 0;
    // The car identifier the controller reports ("_").
    virtual void Set_Controller_Car_ID(int32_t id) = 0;

    virtual int32_t Firmware_Version() const = 0;
    virtual bool Has_Service_Time() const = 0;
    virtual bool Power_Input_Flag() const = 0;
    virtual bool SL_Model_Flag() const = 0;
    virtual bool RPM_Button_Down() const = 0;          // letter 128 bit 7
    virtual bool Service_Time_Block_Option() const = 0; // CheckBox_CFG_ST_Block_Gas enabled

    // Temperature code of degrees Celsius; nullopt when the temperature table is missing.
    virtual std::optional<uint16_t> Code_From_Temperature(int32_t degrees) = 0;
    // Tenths of a degree for a 16-bit code.
    virtual int32_t Temperature_From_Code(uint16_t word) = 0;
    virtual uint16_t Code_From_Pressure(int32_t scale, int32_t value) = 0;
    // Hundredths of a bar for a 16-bit code.
    virtual int32_t Pressure_From_Code(uint16_t word) = 0;
    virtual Byte_Pair Encode_Influence(int32_t influence, int32_t support, int32_t scale) = 0;
    // Limits a stored influence coefficient to its encoding before it is sent (letter given).
    virtual void Limit_Influence(uint8_t letter) = 0;
    // Encode_Lambda_Words while the lambda corrector window is shown (letter 160).
    virtual void Prepare_Lambda_Words() = 0;

    // Calibration map (points 0..8) and injector factors (0..7).
    virtual void Compute_Map_Slopes() = 0;
    virtual int32_t Map_Slope_128(int point) const = 0; // Trunc(slope × 128)
    virtual int32_t Map_Gas(int point) const = 0;
    virtual int32_t Map_Petrol(int point) const = 0;
    virtual int32_t CLB_Idle_Point() const = 0;
    virtual bool Cap_Point_Select() const = 0;
    virtual int32_t Injector_Factor(int index) const = 0;
};

} // namespace comm
