#include "support/Block_Golden.h"

namespace test_support {

void Set_Distinct_Block_Configuration(configuration::Configuration_Class& c)
{
    c.PG_Temper = 37;
    c.PG_Pressure = 7;
    c.PG_RPM = 1450;
    c.GP_Pressure = 9;
    c.GP_Time = 14;
    c.RPM_Source = "1:3";
    c.Inject_Type = "KEIHIN";
    c.Inject_Num = 5;
    c.Inject_Range = 27;
    c.Inject_Start = 2345;
    c.Inject_Duty = 3456;
    c.Inject_Period = 1111;
    c.Sup_Diff_Press = 12;
    c.Sup_Coll_Press = 6;
    c.Inf_Diff_Press = 30;
    c.Inf_Coll_Press = -45;
    c.Inf_Temp_Gas = 15;
    c.Sup_Temp_Gas = 35;
    c.Period_Save_Map = 77;
    c.Liambda_Type = "0 - 5 V +";
    c.Lambda_Divisor = 1;
    c.Sup_Lambda = 222;
    c.Inf_Lambda = 25;
    c.PG_Time = 23;
    c.Liambda_Sensor = 1;
    c.Save_Map = 0;
    c.MonoInject = 1;
    c.Check_Sensors = 1;
    c.Sensor_OFF = 0;
    c.NoSequentInject = 1;
    c.Polarity_Pulse = 0;
    c.PG_Preheating = 1;
    c.Level_Type = "HANA";
    c.Level_Sensitiv = 71;
    c.Level1 = 455;
    c.LANOS_ON_Inject = 1;
    c.Level_Invert = 1;
    c.Level_90 = 0;
    c.Level_Low = 1;
    c.GP_Buzzer = 0;
    c.Level2 = 412;
    c.Level3 = 333;
    c.Level4 = 254;
    c.Level5 = 175;
    c.Petrol_Filter = 1357;
    c.Pressure_1_Bar = 1315;
    c.SaveMap_TempVap = 62;
    c.PG_Delay = 9;
    c.GP_RPM_Temp = 0;
    c.RPM_AutoFilter = 1;
    c.LPG_on = 1;
    c.CNG_Variator = 0;
    c.Petrol_Filter_ON = 1;
    c.Petrol_Pass_ON = 0;
    c.Inject_Auto = 1;
    c.Auto_Corr_MAP = 0;
    c.Inf_Coll_Press_Big = 18;
    c.Car_ID = 0x3A5C;
}

// Pressure codes: trunc(tenths * 10 * 0.2046 * 1315 / 100), checked to read back to the same
// tenth: 0.6 bar 161, 0.7 bar 188, 0.9 bar 242, 1.2 bar 322.
// Influences: p1 = the smallest d / 100 with d a multiple of 100 and d div 128 the hundredths
// (0x80 for a negative one); p2 = p1 * (scale div 128) div the support code.
const std::array<std::array<uint8_t, 2>, 31> Distinct_Block_Letters = {{
    {0x03, 0x02},  // A  PG_Temper 37.0: code 770
    {0x00, 0xBC},  // B  PG_Pressure 0.7 bar: code 188
    {0x50, 0xD1},  // C  PG_RPM 1450: period 30000000 / 1450 = 20689
    {0x00, 0xF2},  // D  GP_Pressure 0.9 bar: code 242
    {14, 3},       // E  GP_Time 14, RPM_Source "1:3" (third)
    {9, 5},        // F  Inject_Type "KEIHIN" (ninth), Inject_Num 5
    {0x69, 0x78},  // G  Inject_Range 27: 27000
    {0x09, 0x29},  // H  Inject_Start 2345
    {0x0D, 0x80},  // I  Inject_Duty 3456
    {0x04, 0x57},  // J  Inject_Period 1111
    {12, 6},       // K  Sup_Diff_Press 12, Sup_Coll_Press 6
    {39, 31},      // L  Inf_Diff_Press 0.30: 3900 / 100; 39 * 256 / 322 (1.2 bar)
    {0xBA, 92},    // M  Inf_Coll_Press -0.45: 0x80 + 58; 58 * 256 / 161 (0.6 bar)
    {20, 18},      // N  Inf_Temp_Gas 0.15: 2000 / 100; 20 * 32 / 35
    {35, 77},      // O  Sup_Temp_Gas 35, Period_Save_Map 77
    {2, 111},      // P  "0 - 5 V +" (second), Sup_Lambda 222 / 2
    {32, 18},      // Q  Inf_Lambda 0.25: 0.25 * 128; 25 * 32768 / (222 div 1 * 204.6)
    {23, 0xAD},    // R  PG_Time 23; lambda sensor, mono, sensor check, not sequential, preheating
    {3, 71},       // S  "HANA" (third), Level_Sensitiv 71
    {0x59, 0xC7},  // T  Level1 455 = 0x1C7; LANOS 0x08, invert 0x10, low 0x40
    {0x01, 0x9C},  // U  Level2 412
    {0x01, 0x4D},  // V  Level3 333
    {0x00, 0xFE},  // W  Level4 254
    {0x00, 0xAF},  // X  Level5 175
    {0x05, 0x4D},  // Y  Petrol_Filter 1357
    {0x05, 0x23},  // Z  Pressure_1_Bar 1315
    {0x03, 0xFC},  // [  SaveMap_TempVap 62.0: code 1020
    {9, 0x52},     // \  PG_Delay 9; auto filter 0x02, petrol filter 0x10, auto injection 0x40
    {0x00, 0xA1},  // ]  Sup_Coll_Press 0.6 bar: code 161
    {24, 38},      // ^  Inf_Coll_Press_Big 0.18: 2400 / 100; 24 * 256 / 161
    {0x3A, 0x5C},  // _  Car_ID
}};

const std::array<uint8_t, 62> Distinct_Block_From_400 = {
    0x02, 0x03,  // 2   PG_Temper
    0xBC, 0x00,  // 4   PG_Pressure
    0xD1, 0x50,  // 6   PG_RPM
    0xF2, 0x00,  // 8   GP_Pressure
    14,   3,     // 10  GP_Time, RPM_Source
    9,    5,     // 12  Inject_Type, Inject_Num
    0x78, 0x69,  // 14  Inject_Range
    0x29, 0x09,  // 16  Inject_Start
    0x80, 0x0D,  // 18  Inject_Duty
    0x57, 0x04,  // 20  Inject_Period
    12,   6,     // 22  Sup_Diff_Press, Sup_Coll_Press
    39,   31,    // 24  Inf_Diff_Press
    0xBA, 92,    // 26  Inf_Coll_Press
    20,   18,    // 28  Inf_Temp_Gas
    35,   77,    // 30  Sup_Temp_Gas, Period_Save_Map
    2,    111,   // 32  Liambda_Type, Sup_Lambda
    32,   18,    // 34  Inf_Lambda
    23,   0xAD,  // 36  PG_Time, flags
    3,    71,    // 38  Level_Type, Level_Sensitiv
    0xC7, 0x59,  // 40  Level1 and its flags in the high byte
    0x9C, 0x01,  // 42  Level2
    0x4D, 0x01,  // 44  Level3
    0xFE, 0x00,  // 46  Level4
    0xAF, 0x00,  // 48  Level5
    0x4D, 0x05,  // 50  Petrol_Filter
    0x23, 0x05,  // 52  Pressure_1_Bar
    0xFC, 0x03,  // 54  SaveMap_TempVap
    9,    0x52,  // 56  PG_Delay, flags
    0xA1, 0x00,  // 58  Sup_Coll_Press
    24,   38,    // 60  Inf_Coll_Press_Big
    0x5C, 0x3A,  // 62  Car_ID
};

} // namespace test_support
