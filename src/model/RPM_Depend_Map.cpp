/*
 * Keeps a map of factors over engine speed and injection time as editable texts, and converts it
 * to and from a byte block and the keys of a car file. The functions share the one Depend_Map of
 * the model layer: Depend_Size is the requested size, Shown_Cols and Shown_Rows bound the loops
 * over the texts. A size is set first, then shown, which clears the headings, and only then are
 * texts filled in. Decoding also remembers the raw values it read, so that encoding can return
 * them unchanged for texts nobody edited. Model events report size and text changes.
 */
#include "model/RPM_Depend_Map.h"

#include "core/Param_File.h"
#include "model/Model_Layer_State.h"
#include "core/Text_Helpers.h"
#include "model/Calibration_Run_State.h"
#include "model/Configuration_State.h"
#include "model/Model_Events.h"

#include <QLocale>

#include <algorithm>
#include <cstring>

namespace calibration {

namespace {

// Factory engine speeds by column count, 2..13.
const std::vector<int32_t>& Default_Cols(int count)
{
    // The result is a reference, so both the table and the empty fallback are static and outlive
    // the call. The count is the index itself, which is why entries 0 and 1 exist as empty lists.
    static const std::vector<int32_t> none;
    static const std::array<std::vector<int32_t>, 14> table = {{
        {},
        {},
        {500, 1500},
        {0, 1500, 3000},
        {0, 1000, 2500, 4000},
        {0, 1000, 2000, 3000, 4000},
        {0, 500, 1000, 1500, 3000, 4000},
        {0, 500, 1000, 1500, 2000, 2500, 4000},
        {0, 500, 1000, 1500, 2000, 2500, 3000, 4000},
        {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 5000},
        {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 5500},
        {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5500},
        {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 6000},
        {0, 500, 1000, 1500, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000},
    }};
    return count >= 0 && count < int(table.size()) ? table[size_t(count)] : none;
}

// Factory injection times in tenths of a millisecond by row count; odd counts have none.
std::vector<int32_t> Default_Rows(int count)
{
    // Takes whole milliseconds with both ends included and stores tenths. For 16 rows, 0 to 10
    // gives eleven values and 12 to 20 in steps of 2 gives five more; each case has to add up to
    // its own count.
    auto run = [](std::vector<int32_t>& v, int from, int to, int step) {
        for (int t = from; t <= to; t += step)
            v.push_back(t * 10);
    };
    std::vector<int32_t> v;
    switch (count) {
    case 2: v = {30, 50}; break;
    case 4: v = {30, 50, 70, 100}; break;
    case 6: v = {20, 30, 50, 70, 100, 150}; break;
    case 8: v = {10, 20, 30, 50, 70, 90, 120, 150}; break;
    case 10: v = {0, 10, 20, 30, 40, 50, 70, 100, 150, 200}; break;
    case 12: run(v, 0, 5, 1); v.insert(v.end(), {70, 90, 120, 150, 180, 220}); break;
    case 14: run(v, 0, 10, 1); v.insert(v.end(), {140, 180, 220}); break;
    case 16: run(v, 0, 10, 1); run(v, 12, 20, 2); break;
    case 18: run(v, 0, 14, 1); v.insert(v.end(), {160, 180, 200}); break;
    case 20: run(v, 0, 14, 1); run(v, 16, 24, 2); break;
    case 22: run(v, 0, 21, 1); break;
    case 24: run(v, 0, 23, 1); break;
    default: break;
    }
    return v;
}

// Reads a decimal text as an integer scaled by the number of decimals, so "1.25" with two decimals
// is 125. The limits are inclusive and in scaled units. On an empty, unreadable or out of range
// text the caller's value stays untouched.
bool Parse_Scaled(const std::string& text, int decimals, int32_t low, int32_t high, int32_t& value)
{
    if (text.empty())
        return false;
    int error = 0;
    const int32_t v = shell::Str_To_Scaled_Int(text, decimals, error);
    if (error != 0 || v < low || v > high)
        return false;
    value = v;
    return true;
}

// Writes a scaled integer without going through floating point. The value 5 with two decimals is
// padded to "005" and becomes "0.05".
std::string Fixed_Text(int32_t value, int decimals, char separator)
{
    const bool negative = value < 0;
    // Widened before the sign is turned, because the lowest int32_t has no positive counterpart in
    // 32 bits.
    std::string digits = std::to_string(negative ? -int64_t(value) : int64_t(value));
    // Padding runs until there is one digit more than the decimals, so a digit always stands
    // before the separator.
    while (int(digits.size()) <= decimals)
        digits.insert(digits.begin(), '0');
    if (decimals > 0)
        digits.insert(digits.end() - decimals, separator);
    return negative ? "-" + digits : digits;
}

std::string Fixed_Text(int32_t value, int decimals)
{
    return Fixed_Text(value, decimals, decimals > 0 ? Depend_Decimal_Separator() : '.');
}

bool Popup_Shows_Map()
{
    const configuration::State& s = configuration::state();
    return s.MiniCFG_Open_Flag && s.MiniCFG_Type == 28;
}

} // namespace

Depend_Map& depend_map() { return configuration::model_layer().Depend_Map; }
void reset_depend_map() { depend_map() = Depend_Map{}; }

// ---- texts ----

char Depend_Decimal_Separator()
{
    // A separator set explicitly wins; zero means none is set and the system locale decides.
    if (const char separator = configuration::model_layer().Depend_Separator)
        return separator;
    const QString point = QLocale::system().decimalPoint();
    // The texts hold the separator as a single char, so a decimal point that is longer or outside
    // ASCII falls back to a dot.
    return point.size() == 1 && point[0].unicode() < 0x80 ? char(point[0].unicode()) : '.';
}

void Set_Depend_Decimal_Separator(char separator) { configuration::model_layer().Depend_Separator = separator; }

std::string Depend_Factor_Text(int32_t hundredths) { return Fixed_Text(hundredths, 2); }
std::string Depend_Ms_Text(int32_t tenths) { return Fixed_Text(tenths, 1); }

bool Depend_Is_Neutral(const std::string& text) { return text == "1.00" || text == "1,00"; }

bool Depend_Parse_Factor(const std::string& text, int32_t& hundredths) { return Parse_Scaled(text, 2, 0, 199, hundredths); }
// Tenths of a millisecond go into one byte, hence 25.5 ms at most.
bool Depend_Parse_Ms(const std::string& text, int32_t& tenths) { return Parse_Scaled(text, 1, 0, 255, tenths); }
bool Depend_Parse_RPM(const std::string& text, int32_t& rpm)
{
    int32_t v = 0;
    // Zero is accepted as a column without a speed, while speeds above zero but below the lowest
    // readable one are refused.
    if (!Parse_Scaled(text, 0, 0, Depend_Highest_RPM, v) || (v > 0 && v < Depend_Lowest_Read_RPM))
        return false;
    rpm = v;
    return true;
}

// ---- size and defaults ----

bool Depend_Size_Valid(int cols, int rows)
{
    return cols >= Depend_Min_Cols && cols <= Depend_Max_Cols && rows >= Depend_Min_Rows && rows <= Depend_Max_Rows;
}

void Depend_Set_Default_Size()
{
    Depend_Map& m = depend_map();
    const bool small = state().Depend_Small_Map_Flag != 0;
    m.Depend_Size[0] = small ? 8 : 13;
    m.Depend_Size[1] = small ? 12 : 24;
}

// Counts columns from 1 and goes by Depend_Size, not by the shown size. A number outside the
// factory list gives an empty text.
std::string Depend_Default_RPM(int n)
{
    const std::vector<int32_t>& cols = Default_Cols(depend_map().Depend_Size[0]);
    return n >= 1 && n <= int(cols.size()) ? std::to_string(cols[size_t(n - 1)]) : std::string();
}

std::string Depend_Default_Ms(int n)
{
    const std::vector<int32_t> rows = Default_Rows(depend_map().Depend_Size[1]);
    return n >= 1 && n <= int(rows.size()) ? Depend_Ms_Text(rows[size_t(n - 1)]) : std::string();
}

// Clears all headings but leaves the cell texts alone, so a caller has to fill in columns and rows
// afterwards and reset or overwrite the cells. Listeners are told of the size while the headings
// are still empty.
void Depend_Set_Shown_Size(int cols, int rows)
{
    Depend_Map& m = depend_map();
    m.Shown_Cols = uint8_t(std::clamp(cols, 0, Depend_Max_Cols));
    m.Shown_Rows = uint8_t(std::clamp(rows, 0, Depend_Max_Rows));
    m.Cols.fill({});
    m.Rows.fill({});
    Q_EMIT configuration::model_events().Depend_Size_Shown();
}

void Depend_Reset_Texts()
{
    Depend_Map& m = depend_map();
    // Every car file read resets the map: most cells are neutral already and are left as they are.
    // The neutral text is four bytes: a cell is told by one word, not by a comparison call.
    uint32_t neutral_word = 0;
    const bool four = Depend_Neutral_Text.size() == 4;
    if (four)
        std::memcpy(&neutral_word, Depend_Neutral_Text.data(), 4);
    const auto is_neutral = [&](const std::string& cell) {
        if (!four)
            return cell == Depend_Neutral_Text;
        // Copied with memcpy because the characters of a string may not be read through a uint32_t
        // pointer: alignment and aliasing forbid it. The size test comes first, so four bytes are
        // there to copy.
        uint32_t word;
        return cell.size() == 4 && (std::memcpy(&word, cell.data(), 4), word == neutral_word);
    };
    for (int c = 0; c < m.Shown_Cols; ++c)
        for (int r = 0; r < m.Shown_Rows; ++r)
            if (std::string& cell = m.Cells[size_t(c)][size_t(r)]; !is_neutral(cell))
                cell = Depend_Neutral_Text;
    if (Popup_Shows_Map())
        Q_EMIT configuration::model_events().Depend_Map_Write_Asked();
    Q_EMIT configuration::model_events().Depend_Texts_Changed();
}

void Depend_Rebuild_Texts()
{
    Depend_Map& m = depend_map();
    // Has to come first: it sets the shown size the loops below run to, and it would wipe headings
    // filled in earlier.
    Depend_Set_Shown_Size(m.Depend_Size[0], m.Depend_Size[1]);
    for (int c = 1; c <= m.Shown_Cols; ++c)
        m.Cols[size_t(c - 1)] = Depend_Default_RPM(c);
    // The factory rows made once for all of them: every car file read comes here.
    const std::vector<int32_t> rows = Default_Rows(m.Depend_Size[1]);
    // The separator asked of the locale once for all the rows.
    const char separator = Depend_Decimal_Separator();
    for (int r = 1; r <= m.Shown_Rows; ++r)
        m.Rows[size_t(r - 1)] = r <= int(rows.size()) ? Fixed_Text(rows[size_t(r - 1)], 1, separator) : std::string();
    Depend_Reset_Texts();
}

int32_t Depend_Compute_Block_Length()
{
    Depend_Map& m = depend_map();
    const int32_t c = m.Depend_Size[0], r = m.Depend_Size[1];
    // One byte per cell, two per column speed and one per row time: 13 by 24 gives 312 + 26 + 24 =
    // 362. The two size bytes that Depend_Encode_Block puts in front are not counted.
    m.Block_Length = c * r + 2 * c + r;
    return m.Block_Length;
}

// ---- block codec ----

namespace {

// A period is sent low byte first from firmware version 400 on and high byte first before it.
// Depend_Decode_Column and Depend_Decode_Block repeat the same test and must change together with
// this one.
std::array<uint8_t, 2> Period_Bytes(int32_t period, int32_t firmware_version)
{
    const uint8_t high = uint8_t((period >> 8) & 0xFF), low = uint8_t(period & 0xFF);
    if (firmware_version >= 400)
        return {low, high};
    return {high, low};
}

int32_t RPM_Of_Period(int32_t period)
{
    // Both values read as a column without speed. Testing for zero here also keeps it out of the
    // reach of the division if the limit below is ever changed.
    if (period == 0 || period == 0xFFFF)
        return 0;
    // Speed and period are reciprocal through 30000000, so a period of 3750 is exactly 8000 rpm;
    // anything shorter is shown as 8000 too.
    return period >= 3750 ? 30000000 / period : 8000;
}

// byte / 1.28 = byte x 25 / 32, an exact half going to the even neighbour.
int32_t Hundredths_Of_Cell(uint8_t byte)
{
    // Byte 128 gives 100, the neutral factor. For ties, byte 16 gives 400 / 32 = 12.5 and stays at
    // 12, while byte 48 gives 37.5 and goes up to 38.
    const int32_t n = byte * 25;
    int32_t q = n / 32;
    const int32_t rest = n % 32;
    if (rest > 16 || (rest == 16 && (q & 1)))
        ++q;
    return q;
}

// The column's speed as its text reads; false for a text that is no whole number.
bool Column_RPM(const std::string& text, int32_t& rpm)
{
    int error = 0;
    // An empty text counts as speed 0 and not as an error.
    rpm = text.empty() ? 0 : shell::Str_To_Scaled_Int(text, 0, error);
    return error == 0;
}

} // namespace

std::array<uint8_t, 2> Depend_Encode_Column(const std::string& text, int32_t firmware_version)
{
    int32_t rpm = 0;
    if (!Column_RPM(text, rpm) || rpm <= 0)
        return {0xFF, 0xFF};
    // The division drops the remainder: 7000 rpm becomes period 4285, which reads back as 7001.
    // The upper limit stops one short of 0xFFFF, so that a very low speed isn't taken for an
    // unused column; the lower one corresponds to 8000 rpm.
    return Period_Bytes(std::clamp<int32_t>(30000000 / rpm, 3750, 0xFFFE), firmware_version);
}

std::string Depend_Decode_Column(uint8_t first, uint8_t second, int32_t firmware_version)
{
    const int32_t period = firmware_version >= 400 ? (second << 8 | first) : (first << 8 | second);
    return std::to_string(RPM_Of_Period(period));
}

uint8_t Depend_Encode_Row(const std::string& text)
{
    int error = 0;
    const int32_t tenths = shell::Str_To_Scaled_Int(text, 1, error);
    // An unreadable time becomes 0, and a readable one is limited to the byte before the cast,
    // which would otherwise wrap around.
    return error != 0 ? 0 : uint8_t(std::clamp<int32_t>(tenths, 0, 255));
}

std::string Depend_Decode_Row(uint8_t byte) { return Depend_Ms_Text(byte); }

uint8_t Depend_Encode_Cell(const std::string& text)
{
    int error = 0;
    const double f = shell::Str_To_Real(text, error);
    if (error != 0)
        return 0;
    // 1.00 is stored as 128. The fraction is cut off, not rounded: 0.99 gives 126.72 and is stored
    // as 126, which shows as 0.98. Depend_Encode_Block therefore prefers the byte that was read.
    const double scaled = f * 128.0;
    if (scaled > 255.0)
        return 0xFF;
    if (scaled < 0.0)
        return 0;
    return uint8_t(shell::Trunc_To_Int(scaled) & 0xFF);
}

std::string Depend_Decode_Cell(uint8_t byte) { return Depend_Factor_Text(Hundredths_Of_Cell(byte)); }

// Writes the shown map into Depend_Block and returns whether at least one byte differs from what
// the block held before. The order is column count, row count, column periods, row times, then the
// cells column by column.
bool Depend_Encode_Block(int32_t firmware_version)
{
    Depend_Map& m = depend_map();
    const int cols = m.Shown_Cols, rows = m.Shown_Rows;
    bool changed = false;
    // Positions outside the block are dropped silently and don't count as a change.
    auto put = [&](int at, uint8_t byte) {
        if (at < 0 || at >= Depend_Block_Capacity)
            return;
        uint8_t& b = m.Depend_Block[size_t(at)];
        changed = changed || b != byte;
        b = byte;
    };
    put(0, uint8_t(cols));
    put(1, uint8_t(rows));
    for (int c = 0; c < cols; ++c) {
        const std::string& text = m.Cols[size_t(c)];
        const int32_t read = m.Read_Periods[size_t(c)];
        int32_t rpm = 0;
        // Keeps the period that was read as long as the text still shows its speed. Period 60001
        // shows as 499, and encoding 499 afresh would give 60120, so an untouched column would
        // change. A negative entry means nothing was read.
        const auto pair = read >= 0 && Column_RPM(text, rpm) && rpm == RPM_Of_Period(read)
                              ? Period_Bytes(read, firmware_version)
                              : Depend_Encode_Column(text, firmware_version);
        put(2 + 2 * c, pair[0]);
        put(3 + 2 * c, pair[1]);
    }
    for (int r = 0; r < rows; ++r)
        put(2 + 2 * cols + r, Depend_Encode_Row(m.Rows[size_t(r)]));
    const int cells = 2 + 2 * cols + rows;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const std::string& text = m.Cells[size_t(c)][size_t(r)];
            const int32_t read = m.Read_Cells[size_t(c)][size_t(r)];
            int error = 0;
            // An empty text gets -1, which no byte decodes to, so it never passes for an unchanged
            // cell.
            const int32_t hundredths = text.empty() ? -1 : shell::Str_To_Scaled_Int(text, 2, error);
            // Compared as numbers, not as texts, so a different way of writing the same factor
            // still keeps the read byte. Byte 127 shows as 0.99, for example, and would otherwise
            // be written as 126.
            const bool as_read = read >= 0 && error == 0 && hundredths == Hundredths_Of_Cell(uint8_t(read));
            put(cells + c * rows + r, as_read ? uint8_t(read) : Depend_Encode_Cell(text));
        }
    return changed;
}

// Expects Depend_Size to be set and the block to begin directly with the column periods, followed
// by row times and cells. With an invalid size it returns before changing anything.
void Depend_Decode_Block(int32_t firmware_version)
{
    Depend_Map& m = depend_map();
    if (!Depend_Size_Valid(m.Depend_Size[0], m.Depend_Size[1]))
        return;
    Depend_Set_Shown_Size(m.Depend_Size[0], m.Depend_Size[1]);
    const int cols = m.Shown_Cols, rows = m.Shown_Rows;
    const auto& b = m.Depend_Block;
    // Every remembered value is cleared first, so that columns and cells outside the present size
    // keep nothing from an earlier, larger read.
    m.Read_Periods = Depend_Unread<Depend_Max_Cols>();
    for (auto& col : m.Read_Cells)
        col.fill(-1);
    for (int c = 0; c < cols; ++c) {
        const uint8_t first = b[size_t(2 * c)], second = b[size_t(2 * c + 1)];
        m.Cols[size_t(c)] = Depend_Decode_Column(first, second, firmware_version);
        m.Read_Periods[size_t(c)] = firmware_version >= 400 ? (second << 8 | first) : (first << 8 | second);
    }
    for (int r = 0; r < rows; ++r)
        m.Rows[size_t(r)] = Depend_Decode_Row(b[size_t(2 * cols + r)]);
    const int cells = 2 * cols + rows;
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r) {
            const uint8_t byte = b[size_t(cells + c * rows + r)];
            m.Cells[size_t(c)][size_t(r)] = Depend_Decode_Cell(byte);
            m.Read_Cells[size_t(c)][size_t(r)] = byte;
        }
    Q_EMIT configuration::model_events().Depend_Texts_Changed();
}

// ---- car file ----

void Depend_Write_Map_Keys()
{
    // Without a shown size no key is set at all. Column and row keys count from 1 but cell keys
    // from 0; Depend_Read_Map_Keys relies on the same numbering.
    const Depend_Map& m = depend_map();
    if (m.Shown_Cols == 0 || m.Shown_Rows == 0)
        return;
    shell::Param_Set("Cols_Number", std::to_string(m.Shown_Cols), "");
    shell::Param_Set("Rows_Number", std::to_string(m.Shown_Rows), "");
    for (int c = 1; c <= m.Shown_Cols; ++c)
        shell::Param_Set("Cols_" + std::to_string(c), m.Cols[size_t(c - 1)], "");
    for (int r = 1; r <= m.Shown_Rows; ++r)
        shell::Param_Set("Rows_" + std::to_string(r), m.Rows[size_t(r - 1)], "");
    for (int c = 0; c < m.Shown_Cols; ++c)
        for (int r = 0; r < m.Shown_Rows; ++r)
            shell::Param_Set("Cell_" + std::to_string(c) + "_" + std::to_string(r), m.Cells[size_t(c)][size_t(r)], "");
}

// Loads the map from the open parameter file over factory defaults and returns the entries it
// refused, each as key and text. A refused entry does not stop the load: the default stays in its
// place.
std::vector<std::string> Depend_Read_Map_Keys()
{
    std::vector<std::string> refused;
    shell::Param_File_Class& f = shell::Param_File();
    Depend_Map& m = depend_map();
    // Sets the size that holds if the file gives no usable count. With the small map flag set, the
    // file's counts are not consulted.
    Depend_Set_Default_Size();
    if (!state().Depend_Small_Map_Flag) {
        const std::pair<const char*, std::pair<int, int>> counts[] = {{"Cols_Number", {Depend_Min_Cols, Depend_Max_Cols}},
                                                                     {"Rows_Number", {Depend_Min_Rows, Depend_Max_Rows}}};
        for (size_t i = 0; i < 2; ++i) {
            const auto& [key, limits] = counts[i];
            if (!f.Find(key))
                continue;
            const std::string text = f.Param_Value;
            // The index ties the two lists together: 0 is columns and 1 is rows, in counts as in
            // Depend_Size. Each count is judged alone, so one can come from the file while the
            // other stays at its default.
            if (f.Read_Int(key) && f.Param_Int >= limits.first && f.Param_Int <= limits.second)
                m.Depend_Size[i] = uint8_t(f.Param_Int);
            else
                refused.push_back(std::string(key) + " " + text);
        }
    }
    state().RPM_Map_Enabled = 1;
    // Must follow the sizes and precede the reading of single keys: it fixes the shown size and
    // overwrites every shown text with defaults.
    Depend_Rebuild_Texts();
    auto take = [&](const std::string& key, std::string& text, bool (*parse)(const std::string&, int32_t&)) {
        if (!f.Find(key))
            return;
        // A key alone on its line reads as one blank, which a number reading takes for 0; kept,
        // it would be saved as an empty value that the next load refuses.
        if (f.Param_Value == " ") {
            refused.push_back(key + " \"\"");
            return;
        }
        // The parser serves only as a check; the text is stored as the file spells it, including
        // its separator.
        int32_t unused = 0;
        if (parse(f.Param_Value, unused))
            text = f.Param_Value;
        else
            refused.push_back(key + " " + f.Param_Value);
    };
    // Most car files hold no map: a family the file has no key of is not asked for key by key.
    bool has_cols = false, has_rows = false, has_cells = false;
    for (size_t i = 0; i < f.Line_Count(); ++i) {
        if (has_cols && has_rows && has_cells)
            break;
        const std::string_view key = f.Key(i);
        // The prefixes start with a letter: most keys are told apart by their first one.
        const auto starts = [&](std::string_view prefix) {
            // Setting bit 0x20 turns an ASCII capital into its small letter, so the quick test
            // ignores case like the full one. A key that is just the prefix doesn't count.
            // Cols_Number does match COLS_, which merely causes lookups that find nothing.
            return key.size() > prefix.size() && (key[0] | 0x20) == (prefix[0] | 0x20) &&
                   shell::Equal_No_Case(key.substr(0, prefix.size()), prefix);
        };
        // Every key of the file passes here: its first letter is looked at once.
        switch (key.empty() ? 0 : key[0] | 0x20) {
        case 'c':
            has_cols = has_cols || starts("COLS_");
            has_cells = has_cells || starts("CELL_");
            break;
        case 'r': has_rows = has_rows || starts("ROWS_"); break;
        default: break;
        }
    }
    for (int c = 1; has_cols && c <= m.Shown_Cols; ++c)
        take("Cols_" + std::to_string(c), m.Cols[size_t(c - 1)], Depend_Parse_RPM);
    for (int r = 1; has_rows && r <= m.Shown_Rows; ++r)
        take("Rows_" + std::to_string(r), m.Rows[size_t(r - 1)], Depend_Parse_Ms);
    for (int c = 0; has_cells && c < m.Shown_Cols; ++c)
        for (int r = 0; r < m.Shown_Rows; ++r)
            take("Cell_" + std::to_string(c) + "_" + std::to_string(r), m.Cells[size_t(c)][size_t(r)], Depend_Parse_Factor);
    // A row count without factory rows (an odd one) needs every row from the file.
    for (int r = 1; r <= m.Shown_Rows; ++r)
        if (m.Rows[size_t(r - 1)].empty())
            refused.push_back("Rows_" + std::to_string(r) + " \"\"");
    // Depend_Rebuild_Texts already sent this event, but at that point the texts were still the
    // defaults; this one covers the values taken from the file.
    Q_EMIT configuration::model_events().Depend_Texts_Changed();
    return refused;
}

} // namespace calibration
