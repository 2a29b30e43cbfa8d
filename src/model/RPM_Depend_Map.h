#pragma once
// The RPM-dependence correction map: engine-speed columns by petrol-injection-time rows of
// correction factors, 1.00 neutral. The axis and cell texts here are the map's one copy; the editor
// shows them. Also the factory axes, the block in which the map travels to and from the controller,
// and the map's keys in the car file.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace calibration {

inline constexpr int Depend_Min_Cols = 2;
inline constexpr int Depend_Max_Cols = 13;
inline constexpr int Depend_Min_Rows = 2;
inline constexpr int Depend_Max_Rows = 24;
// 2 count bytes + 2 x 13 periods + 24 rows + 13 x 24 cells.
inline constexpr int Depend_Block_Capacity = 364;

template <size_t N>
constexpr std::array<int32_t, N> Depend_Unread()
{
    std::array<int32_t, N> a{};
    a.fill(-1);
    return a;
}

struct Depend_Map {
    // The stored counts: columns, rows.
    uint8_t Depend_Size[2] = {0, 0};
    // The counts whose axis entries exist in the editor; every loop over texts runs over these.
    uint8_t Shown_Cols = 0;
    uint8_t Shown_Rows = 0;
    std::array<std::string, Depend_Max_Cols> Cols{};  // rpm, whole numbers
    std::array<std::string, Depend_Max_Rows> Rows{};  // ms, one decimal
    std::array<std::array<std::string, Depend_Max_Rows>, Depend_Max_Cols> Cells{};  // [c][r], two decimals
    // The codes last received (-1: none). Several codes read as one text, so a column or cell whose
    // text still reads as its code goes back as that code; an edited one is coded afresh.
    std::array<int32_t, Depend_Max_Cols> Read_Periods = Depend_Unread<Depend_Max_Cols>();
    std::array<std::array<int32_t, Depend_Max_Rows>, Depend_Max_Cols> Read_Cells = [] {
        std::array<std::array<int32_t, Depend_Max_Rows>, Depend_Max_Cols> a{};
        a.fill(Depend_Unread<Depend_Max_Rows>());
        return a;
    }();
    // The last block encoded or received; the next write's change test compares against it.
    std::array<uint8_t, Depend_Block_Capacity> Depend_Block{};
    int32_t Block_Length = 0;
    int32_t Position = 0;
};

Depend_Map& depend_map();
void reset_depend_map();

// What the map sets off in the editor and the link goes through Model_Events (Depend_*).

// ---- texts ----
// The decimal separator of the texts the program writes: the system's, unless a test sets one
// (0 goes back to the system's).
char Depend_Decimal_Separator();
void Set_Depend_Decimal_Separator(char separator);
// Hundredths and tenths as texts with the separator; rpm as a whole number.
std::string Depend_Factor_Text(int32_t hundredths);
std::string Depend_Ms_Text(int32_t tenths);
// The neutral factor as a reset writes it, whatever the separator.
inline const std::string Depend_Neutral_Text = "1,00";
bool Depend_Is_Neutral(const std::string& text);

// Parsed texts within what the controller's bytes read as, so a map read and saved loads again:
// factors 0.00..1.99 (hundredths), rows 0.0..25.5 ms (tenths), columns 0 or 457..8000 rpm (457 is
// what the longest periods, FFDF..FFFE, read as; it goes back as FFFE).
bool Depend_Parse_Factor(const std::string& text, int32_t& hundredths);
bool Depend_Parse_Ms(const std::string& text, int32_t& tenths);
bool Depend_Parse_RPM(const std::string& text, int32_t& rpm);
// The editor offers speeds from 458 rpm, the slowest whose period goes out and reads back unchanged.
inline constexpr int32_t Depend_Lowest_RPM = 458;
inline constexpr int32_t Depend_Lowest_Read_RPM = 457;
inline constexpr int32_t Depend_Highest_RPM = 8000;

// ---- size and defaults ----
bool Depend_Size_Valid(int cols, int rows);
// 8 x 12 for the small map, else 13 x 24.
void Depend_Set_Default_Size();
// The factory text of column n / row n (1-based) for the stored counts; empty where none exists.
std::string Depend_Default_RPM(int n);
std::string Depend_Default_Ms(int n);
// The shown size := (cols, rows), within the limits; axis texts of the new size start empty, cells
// keep their texts. The editor follows (Size_Shown).
void Depend_Set_Shown_Size(int cols, int rows);
// Every cell of the shown size := "1,00"; while the help pop-up shows the map it is written at once.
void Depend_Reset_Texts();
// Shown size := stored size, factory axes, neutral cells.
void Depend_Rebuild_Texts();
// Block length := columns x rows + 2 x columns + rows of the stored size.
int32_t Depend_Compute_Block_Length();

// ---- block codec ----
// One column's two period bytes in the order of the firmware; 0 (or an empty text) as FF FF. A
// speed whose period two bytes cannot carry saturates: at most FFFE (457 rpm and below), at least
// 3750 (8000 rpm and above), so a period never wraps.
std::array<uint8_t, 2> Depend_Encode_Column(const std::string& text, int32_t firmware_version);
std::string Depend_Decode_Column(uint8_t first, uint8_t second, int32_t firmware_version);
// Tenths of a millisecond in one byte, saturated at 0 and FF.
uint8_t Depend_Encode_Row(const std::string& text);
std::string Depend_Decode_Row(uint8_t byte);
// Factor x 128 truncated; above 255 FF, below 0 00.
uint8_t Depend_Encode_Cell(const std::string& text);
std::string Depend_Decode_Cell(uint8_t byte);
// The block to send (counts first) into Depend_Block; true when any byte differs from before. A
// column or cell that still reads as the code received for it goes as that code.
bool Depend_Encode_Block(int32_t firmware_version);
// The received block (no counts) into the texts, at the stored size; the codes are kept beside them.
void Depend_Decode_Block(int32_t firmware_version);

// ---- car file ----
// The keys into the open parameter file (only with a shown size).
void Depend_Write_Map_Keys();
// The keys from the loaded parameter file. Keys that do not parse within the limits are not taken;
// each is returned as "key value".
std::vector<std::string> Depend_Read_Map_Keys();

} // namespace calibration
