/*
 * Translates between configuration fields and the two-byte values that List_Protocol letters
 * carry. A table with one row per letter, built once from the parameter table, says which codec
 * and which fields a letter uses; Encode_List_Letter and Decode_List_Letter switch on that codec
 * and reach the fields through List_Env. Pack_Triplets and Decode_Config_Pairs apply them to a
 * whole request set. Codes read from the controller are remembered, so an unchanged value can go
 * back exactly as it came. The service-time frame has its own layout and functions at the end.
 */
#include "link/List_Letters.h"
#include "link/List_Link.h"
#include "model/Code_Words.h"

#include <algorithm>
#include <deque>
#include <string>

namespace comm {

namespace {

using K = Letter_Kind;

constexpr List_Letter Row(uint8_t l, K k, const char* f = nullptr, const char* f2 = nullptr, int32_t scale = 0,
                          const char* f3 = nullptr)
{
    return List_Letter{l, k, f, f2, scale, f3, {}, {}};
}

constexpr List_Letter Map_Row(uint8_t l)
{
    // Letters 97 to 114 count as 0 to 17 and 118 to 126 as 18 to 26. The remainder by 3 picks
    // slope, gas or petrol and the quotient is the map point: letter 100 gives 3, the slope of
    // point 1, and letter 126 gives 26, the petrol value of point 8.
    const int base = l <= 114 ? l - 97 : l - 118 + 18;
    const K kinds[] = {K::Map_Slope, K::Map_Gas, K::Map_Petrol};
    // For map rows the scale field holds the point's index and multiplies nothing.
    return List_Letter{l, kinds[base % 3], nullptr, nullptr, base / 3, nullptr, {}, {}};
}

// A key of the letter table: the car-file key of a row (the power key where the letter carries the
// power input's value), "!" + key for a bit stored inverted.
struct Letter_Table {
    // One row for each letter from 65 to 173, found at letter - 65.
    std::array<List_Letter, 109> Rows{};
    // The rows keep raw pointers to these strings. A deque leaves its elements where they are when
    // it grows at the end; a vector could move them and leave the earlier rows pointing at freed
    // text.
    std::deque<std::string> Inverted_Keys;
};

const char* Key_Of(const configuration::Param_Desc& row)
{
    return row.cfg_key ? row.cfg_key : row.name;
}

// Works in three passes: blank rows, then the parameter table, then the letters with a fixed
// meaning. The last pass replaces whatever the parameter table put on those letters.
Letter_Table Build_Table()
{
    using configuration::List_Role;
    Letter_Table t;
    auto at = [&t](uint8_t l) -> List_Letter& { return t.Rows[size_t(l - 65)]; };
    // Blank rows carry their letter as well, since List_Letter_Fields looks a row up again by it.
    for (int l = 65; l <= 173; ++l)
        at(uint8_t(l)) = Row(uint8_t(l), K::None);

    for (const configuration::Param_Desc& row : configuration::Parameter_Table()) {
        const configuration::List_Place& p = row.list;
        // Any other letter would index outside the rows.
        if (p.letter < 65 || p.letter > 173)
            continue;
        List_Letter& r = at(p.letter);
        switch (p.role) {
        case List_Role::None: break;
        case List_Role::Main:
            r.Kind = p.codec;
            r.Scale = p.scale;
            if (p.codec == K::Supp_Power_Lambda || p.codec == K::Infl_Power_Lambda) {
                // The power input's value under its own key; the lambda's as the alternative.
                r.Field = row.power_cfg_key;
                r.Field3 = row.name;
            } else {
                r.Field = Key_Of(row);
                // A Second entry may already have filled Field2, so it is replaced only when this
                // entry names a support of its own. The two can therefore come in either order.
                r.Field2 = p.support ? p.support : r.Field2;
            }
            break;
        case List_Role::Second: r.Field2 = Key_Of(row); break;
        case List_Role::Alternative: r.Field3 = Key_Of(row); break;
        case List_Role::P1_Bit:
        case List_Role::P2_Bit: {
            const char* key = Key_Of(row);
            if (p.inverted)
                key = t.Inverted_Keys.emplace_back(std::string("!") + key).c_str();
            (p.role == List_Role::P1_Bit ? r.P1_Bits : r.P2_Bits)[p.bit] = key;
            // Flags is only the fallback. A Main entry met earlier keeps its codec and one met
            // later overwrites Flags, so a letter that mixes a value with bits ends with the
            // value's codec in either order.
            if (r.Kind == K::None)
                r.Kind = K::Flags;
            break;
        }
        }
    }

    at('P') = Row('P', K::Same_As_O);
    for (int l = 97; l <= 114; ++l)
        at(uint8_t(l)) = Map_Row(uint8_t(l));
    for (int l = 118; l <= 126; ++l)
        at(uint8_t(l)) = Map_Row(uint8_t(l));
    // The last argument is the first of two neighbouring injector factors: 115 carries factors 0
    // and 1, 127 carries 6 and 7.
    at(115) = Row(115, K::Injector_Pair, nullptr, nullptr, 0);
    at(116) = Row(116, K::Injector_Pair, nullptr, nullptr, 2);
    at(117) = Row(117, K::Injector_Pair, nullptr, nullptr, 4);
    at(127) = Row(127, K::Injector_Pair, nullptr, nullptr, 6);
    return t;
}

// Built on first use from the parameter table, which is initialised in another file.
const std::array<List_Letter, 109>& Table()
{
    // The whole Letter_Table stays alive, not just its rows, because inverted keys point into its
    // strings.
    static const Letter_Table table = Build_Table();
    return table.Rows;
}

// Stands for letters outside the table, so a lookup can always return a reference that stays
// valid.
const List_Letter No_Letter = Row(0, K::None);

// Words above 16 bits or below 0 would wrap into other values; the nearest one is sent.
Byte_Pair Word_Pair(int64_t v)
{
    // 70000 goes out as 65535 and -5 as 0. The parameter has 64 bits so that a scaled product
    // reaches the limits whole.
    return Split_Word(int32_t(std::clamp<int64_t>(v, 0, 0xFFFF)));
}

uint8_t Hi(uint16_t w) { return uint8_t(w >> 8); }
uint8_t Lo(uint16_t w) { return uint8_t(w & 0xFF); }

int32_t RPM_From_Word(uint16_t w)
{
    return RPM_From_Period(Hi(w), Lo(w));
}

// Stores the raw code beside the value it was decoded to. Decoding rounds, so computing the code
// again from the stored value could give a different one.
void Keep_Code(uint8_t letter, const char* key, int32_t value, uint16_t code, int32_t support = 0)
{
    Read_Codes().Keep(letter, key, value, code, support);
}

void Forget_Code(uint8_t letter) { Read_Codes().Forget(letter); }

// Callers pass the field's present value, so the memory can tell a value still as read from one
// that was edited.
std::optional<Byte_Pair> Code_Read(uint8_t letter, const char* key, int32_t value)
{
    return Read_Codes().Kept(letter, key, value);
}

// The "!" prefix marks a bit that is 1 when its field is 0. Set_Flag must mirror this, or a flag
// would flip on its way to the controller and back.
bool Get_Flag(const List_Env& env, const char* key)
{
    if (key[0] == '!')
        return env.Field(key + 1) == 0;
    return env.Field(key) != 0;
}

void Set_Flag(List_Env& env, const char* key, bool bit)
{
    if (key[0] == '!')
        env.Set_Field(key + 1, bit ? 0 : 1);
    else
        env.Set_Field(key, bit ? 1 : 0);
}

// The index in the array is the bit number; a position without a key stays 0.
uint8_t Bits_Of(const List_Env& env, const std::array<const char*, 8>& bits)
{
    uint8_t v = 0;
    for (int i = 0; i < 8; ++i)
        if (bits[size_t(i)] && Get_Flag(env, bits[size_t(i)]))
            v |= uint8_t(1u << i);
    return v;
}

void Set_Bits(List_Env& env, const std::array<const char*, 8>& bits, uint8_t v)
{
    // Bits without a key are skipped, so whatever the controller sends there leaves the
    // configuration alone.
    for (int i = 0; i < 8; ++i)
        if (bits[size_t(i)])
            Set_Flag(env, bits[size_t(i)], (v >> i) & 1);
}

} // namespace

Read_Code_Memory& Read_Codes() { return list_state().Read_Codes; }

std::span<const List_Letter> List_Letter_Table()
{
    return Table();
}

const List_Letter& Find_List_Letter(uint8_t letter)
{
    if (letter < 65 || letter > 173)
        return No_Letter;
    return Table()[size_t(letter - 65)];
}

uint8_t Wire_Letter(uint8_t letter)
{
    // The row of "P" has no fields of its own: Encode_List_Letter takes the data of "O", and here
    // it takes that letter's name on the wire too.
    return letter == 'P' ? uint8_t('O') : letter;
}

bool Has_List_Builder(uint8_t letter)
{
    return Find_List_Letter(letter).Kind != K::None;
}

bool Has_List_Decoder(uint8_t letter)
{
    // These kinds can be sent but not read back. A kind added later counts as readable until it is
    // listed here, and Decode_List_Letter needs a case for it as well.
    switch (Find_List_Letter(letter).Kind) {
    case K::None:
    case K::Same_As_O:
    case K::Map_Slope:
    case K::Map_Gas:
    case K::Map_Petrol:
    case K::Injector_Pair: return false;
    default: return true;
    }
}

std::vector<const char*> List_Letter_Fields(const List_Letter& row)
{
    std::vector<const char*> out;
    if (!Has_List_Decoder(row.Letter))
        return out;
    // For these kinds Field2 is the support value that encoding needs; a reply never writes it, so
    // it is not reported as a field of the letter.
    const bool support_only = row.Kind == K::Influence_Pressure || row.Kind == K::Influence_Temp;
    for (const char* k : {row.Field, support_only ? nullptr : row.Field2, row.Field3})
        if (k)
            out.push_back(k);
    for (const auto* bits : {&row.P1_Bits, &row.P2_Bits})
        for (const char* k : *bits)
            if (k)
                out.push_back(k[0] == '!' ? k + 1 : k);
    if (row.Kind == K::Car_ID)
        out.clear(); // read into Controller_Car_ID, not the configuration
    return out;
}

// Returns the two data bytes in the order they go into the frame. Besides reading fields it can
// change them: an influence is limited in the configuration before it is sent, and one case below
// sets a flag.
std::optional<Byte_Pair> Encode_List_Letter(uint8_t letter, List_Env& env)
{
    const List_Letter& r = Find_List_Letter(letter);
    const int32_t fw = env.Firmware_Version();
    auto f = [&env](const char* key) { return env.Field(key); };

    switch (r.Kind) {
    case K::None: return std::nullopt;
    case K::Word: return Word_Pair(f(r.Field));
    // Widened before multiplying, so a large field is limited by Word_Pair and does not overflow
    // 32 bits.
    case K::Word_Scaled: return Word_Pair(int64_t(f(r.Field)) * r.Scale);
    case K::Temperature: {
        // The field holds whole degrees, which several codes can share, so the code as read is
        // preferred to a newly computed one.
        if (auto kept = Code_Read(letter, r.Field, f(r.Field)))
            return kept;
        if (auto code = env.Code_From_Temperature(f(r.Field)))
            return Word_Pair(*code);
        // Without the table resend what the controller last reported; its editor is off meanwhile.
        const int32_t raw = Read_Codes().Codes[letter];
        // A negative entry counts as no code; the letter is then not encoded at all.
        if (raw >= 0)
            return Word_Pair(raw);
        return std::nullopt;
    }
    case K::Pressure_10: return Word_Pair(env.Code_From_Pressure(10, f(r.Field)));
    case K::Pressure_1: return Word_Pair(env.Code_From_Pressure(1, f(r.Field)));
    case K::RPM:
        if (auto kept = Code_Read(letter, r.Field, f(r.Field)))
            return kept;
        return Split_RPM_Period(f(r.Field));
    case K::Byte_Name: return Byte_Pair{uint8_t(f(r.Field)), uint8_t(env.Name_Index(r.Field2))};
    case K::Name_Inject_Num: return Byte_Pair{uint8_t(env.Name_Index(r.Field)), uint8_t(f(r.Field2))};
    case K::Period_Percent: return Split_Period_Percent(f(r.Field), f("Inject_Period"));
    case K::Same_As_O: return Encode_List_Letter('O', env);
    case K::Time_Flags: {
        int32_t t = f(r.Field);
        // From firmware 205 a time of 0 travels as 128, and the decoder turns 128 back into 0.
        // Older firmware gets the plain 0.
        if (t == 0 && fw >= 205)
            t = 128;
        // Comes before the return below, where Bits_Of reads the flags, so the byte is built from
        // the updated configuration.
        if (letter == 'R' && env.SL_Model_Flag() && fw == 155)
            env.Set_Field("PG_Preheating", 1);
        return Byte_Pair{uint8_t(t), Bits_Of(env, r.P2_Bits)};
    }
    case K::Level_Type_Byte: return Byte_Pair{uint8_t(env.Name_Index(r.Field)), uint8_t(f(r.Field2))};
    case K::Level1_Flags: {
        // The value takes 10 bits, which leaves the upper six bits of the first byte for the flags
        // added next.
        Byte_Pair p = Word_Pair(f(r.Field) & 0x3FF);
        p.p1 |= Bits_Of(env, r.P1_Bits);
        return p;
    }
    case K::Car_ID: return Word_Pair(f(r.Field));
    case K::Sensitivity: {
        Byte_Pair p = Split_Sensitivity_Code(f(r.Field));
        if (env.RPM_Button_Down())
            p.p1 |= 0x80;
        return p;
    }
    case K::RPM_Filter: return Split_RPM_Filter(f(r.Field));
    case K::Yellow_Or_RPM:
        // The letter has two meanings. Controllers with a service time take plain bytes from Field
        // and Field2; the others take an engine speed from Field3, for which a code read earlier
        // is tried first.
        if (env.Has_Service_Time())
            return Byte_Pair{uint8_t(f(r.Field)), 0};
        if (auto kept = Code_Read(letter, r.Field3, f(r.Field3)))
            return kept;
        return Split_RPM_Period(f(r.Field3));
    case K::YW_Or_RPM:
        if (env.Has_Service_Time())
            return Byte_Pair{uint8_t(f(r.Field)), uint8_t(f(r.Field2))};
        if (auto kept = Code_Read(letter, r.Field3, f(r.Field3)))
            return kept;
        return Split_RPM_Period(f(r.Field3));
    case K::Influence_Pressure:
        env.Limit_Influence(letter);
        // The support pressure is turned into its code first, so the influence is worked out
        // against the controller's own units.
        return env.Encode_Influence(f(r.Field), env.Code_From_Pressure(1, f(r.Field2)), 32768);
    case K::Influence_Temp:
        env.Limit_Influence(letter);
        return env.Encode_Influence(f(r.Field), f(r.Field2), 4096);
    case K::Supp_Power_Lambda:
        if (env.Power_Input_Flag())
            return Split_Half_Word(f(r.Field));
        return Split_Lambda_Code(f(r.Field3));
    case K::Infl_Power_Lambda: {
        const bool power = env.Power_Input_Flag();
        const char* key = power ? r.Field : r.Field3;
        const int32_t support = f(power ? "Supp_Power" : "Supp_Lambda");
        // The influence as read goes back as its byte; the second byte too while its support stands.
        const std::optional<Byte_Pair> kept = Code_Read(letter, key, f(key));
        // The second byte was made for the support in force when it was read, so both bytes go
        // back only while that support is unchanged.
        if (kept && Read_Codes().Supports[letter] == support)
            return kept;
        if (power) {
            const int32_t s = support / 2;
            // Only the second byte is worked out anew. With a first byte of 0x90 and Supp_Power
            // 200, the low seven bits give 16 * 256 = 4096, divided by 100 that is 40. A first
            // byte of 5 or a halved support of 0 gives 0, which also avoids a division by zero.
            if (kept)
                return Byte_Pair{kept->p1, uint8_t(kept->p1 == 5 || s == 0 ? 0 : ((kept->p1 & 0x7F) * (32768 / 128) / s) & 0xFF)};
            env.Limit_Influence(letter);
            return env.Encode_Influence(f(r.Field), s, 32768);
        }
        // As the "Q" frame, but 0 goes out as 5 on every firmware.
        Byte_Pair p = Encode_Lambda_Influence(f(r.Field3), support, f("Lambda_Divisor"),
                                              env.Name_Index("Liambda_Type") == 3, std::max<int32_t>(fw, 205));
        // The second byte stays as just computed, since it follows the present support; only the
        // influence byte is put back as read.
        if (kept)
            p.p1 = kept->p1;
        return p;
    }
    case K::Flags: return Byte_Pair{Bits_Of(env, r.P1_Bits), Bits_Of(env, r.P2_Bits)};
    case K::Lambda_Word:
        // The preparation has to run before the field is read on the next line.
        if (letter == 160)
            env.Prepare_Lambda_Words();
        return Word_Pair(f(r.Field));
    case K::Byte_Percent: return Byte_Pair{uint8_t(f(r.Field)), uint8_t(Min_Code_For_Percent(f(r.Field2)))};
    case K::Blow_Off_High: {
        Byte_Pair p = Word_Pair(env.Code_From_Pressure(10, f(r.Field)));
        p.p1 |= Bits_Of(env, r.P1_Bits);
        return p;
    }
    case K::Blow_Off_Pulse: {
        int32_t period = f(r.Field2);
        const int32_t n = f("Inject_Num");
        // Unless the full group is on, the period is shared among the injectors: 40 with
        // Inject_Num 4 goes out as 10. The test for at least 1 prevents a division by zero.
        if (!f("Blow_Off_Full_Group_ON") && n >= 1)
            period /= n;
        // The pulse is sent in steps of 2, so 7 goes out as 3 and would be read back as 6.
        return Byte_Pair{uint8_t(f(r.Field) / 2), uint8_t(period)};
    }
    case K::Map_Slope: return Word_Pair(env.Map_Slope_128(r.Scale));
    case K::Map_Gas: return Word_Pair(env.Map_Gas(r.Scale));
    case K::Map_Petrol: {
        Byte_Pair p = Word_Pair(env.Map_Petrol(r.Scale));
        // The top bit marks the idle point. Point 0 never carries it, and controllers without
        // Cap_Point_Select get the bare value.
        if (r.Scale >= 1 && env.Cap_Point_Select() && env.CLB_Idle_Point() == r.Scale)
            p.p1 |= 0x80;
        return p;
    }
    case K::Injector_Pair:
        return Byte_Pair{uint8_t(env.Injector_Factor(r.Scale)), uint8_t(env.Injector_Factor(r.Scale + 1))};
    }
    return std::nullopt;
}

// Writes one pair of a reply into the configuration. False means that the letter has no decoder
// and nothing was written. Some cases read other fields to interpret the pair, so those should be
// up to date by then.
bool Decode_List_Letter(uint8_t letter, uint8_t a, uint8_t b, List_Env& env)
{
    const List_Letter& r = Find_List_Letter(letter);
    if (!Has_List_Decoder(letter))
        return false;
    const int32_t fw = env.Firmware_Version();
    // Before firmware 400 the high byte comes first, from 400 the low one: 0x12, 0x34 is 0x1234 on
    // the former and 0x3412 on the latter. Cases that treat the bytes as separate values use a and
    // b and are not affected.
    const uint16_t word = fw < 400 ? uint16_t(a << 8 | b) : uint16_t(b << 8 | a);
    auto set = [&env](const char* key, int32_t v) { env.Set_Field(key, v); };

    switch (r.Kind) {
    case K::Word: set(r.Field, word); break;
    case K::Word_Scaled: set(r.Field, word / r.Scale); break;
    case K::Temperature: {
        // The codec gives tenths and the division cuts the rest: 257 becomes 25. The whole word is
        // kept on the next line, so the lost part survives for sending.
        const int32_t degrees = env.Temperature_From_Code(word) / 10;
        Keep_Code(letter, r.Field, degrees, word);
        set(r.Field, degrees);
        if (letter == 'A')
            set("PG_Preheating_Temp", env.SL_Model_Flag() ? env.Field("PG_Temper") : 5);
        break;
    }
    case K::Pressure_10: set(r.Field, env.Pressure_From_Code(word) / 10); break;
    case K::Pressure_1: set(r.Field, env.Pressure_From_Code(word)); break;
    case K::RPM:
        set(r.Field, RPM_From_Word(word));
        Keep_Code(letter, r.Field, RPM_From_Word(word), word);
        break;
    case K::Byte_Name:
        set(r.Field, a);
        env.Set_Name_Index(r.Field2, b);
        break;
    case K::Name_Inject_Num:
        env.Set_Name_Index(r.Field, a);
        env.Set_Inject_Num(b);
        break;
    case K::Period_Percent: {
        // A percent of no period carries no factor: an injector type without timing holds a
        // period of 0, and the model's factor stays rather than reading as 0, outside its limits.
        const int32_t period = env.Field("Inject_Period");
        if (period > 0)
            set(r.Field, Period_Percent_From_Code(Hi(word), Lo(word), period));
        break;
    }
    case K::Time_Flags:
        set(r.Field, a == 128 ? 0 : a);
        Set_Bits(env, r.P2_Bits, b);
        break;
    case K::Level_Type_Byte:
        env.Set_Name_Index(r.Field, a);
        set(r.Field2, b);
        break;
    case K::Level1_Flags:
        // The high byte is shared: its two low bits belong to the number, and bits that have a key
        // are flags. A word of 0x8605 hands 0x86 to the flags and stores 2 * 256 + 5 = 517.
        Set_Bits(env, r.P1_Bits, uint8_t(word >> 8));
        set(r.Field, ((word >> 8) & 3) * 256 + (word & 0xFF));
        break;
    case K::Car_ID: env.Set_Controller_Car_ID(word); break;
    case K::Sensitivity: set(r.Field, Sensitivity_From_Code(Hi(word), Lo(word))); break;
    case K::RPM_Filter: set(r.Field, RPM_Filter_From_Code(Hi(word), Lo(word))); break;
    case K::Yellow_Or_RPM:
    case K::YW_Or_RPM:
        if (env.Has_Service_Time()) {
            // The pair holds plain bytes here, so an engine speed code kept for this letter no
            // longer applies.
            Forget_Code(letter);
            set(r.Field, a);
            if (r.Kind == K::YW_Or_RPM)
                set(r.Field2, b);
        } else {
            set(r.Field3, RPM_From_Word(word));
            Keep_Code(letter, r.Field3, RPM_From_Word(word), word);
        }
        break;
    case K::Influence_Pressure:
    // Only the first byte holds the influence. The second depends on the support value and is
    // computed again when the letter is sent.
    case K::Influence_Temp: set(r.Field, Signed_Influence_From_Byte(a)); break;
    case K::Supp_Power_Lambda:
        if (env.Power_Input_Flag())
            set(r.Field, Voltage_From_Code(Hi(word), Lo(word)));
        else
            set(r.Field3, Lambda_From_Code(Hi(word), Lo(word)));
        break;
    case K::Infl_Power_Lambda: {
        const bool power = env.Power_Input_Flag();
        const char* key = power ? r.Field : r.Field3;
        set(key, Lambda_Influence_From_Byte(a));
        // The bytes are kept in the order received, not as the word above, which swaps them from
        // firmware 400 on; encoding returns them in the same places. The support goes along so
        // that a later change of it can be noticed.
        Keep_Code(letter, key, Lambda_Influence_From_Byte(a), uint16_t(a << 8 | b),
                  env.Field(power ? "Supp_Power" : "Supp_Lambda"));
        break;
    }
    case K::Flags:
        Set_Bits(env, r.P1_Bits, a);
        Set_Bits(env, r.P2_Bits, b);
        if (a & 0x20)
            set("PG_Yellow_Wire", 2);
        break;
    // Low byte first on every firmware, unlike the word computed at the top.
    case K::Lambda_Word: set(r.Field, b << 8 | a); break;
    case K::Byte_Percent:
        set(r.Field, a);
        set(r.Field2, b * 100 / 128);
        break;
    case K::Blow_Off_High:
        // The flags take the whole high byte; the pressure below uses only the low 10 bits, so
        // flag bits cannot inflate it.
        Set_Bits(env, r.P1_Bits, uint8_t(word >> 8));
        set(r.Field, env.Pressure_From_Code(uint16_t(word & 0x3FF)) / 10);
        break;
    case K::Blow_Off_Pulse: {
        set(r.Field, a * 2);
        // Undoes the division made when encoding: 10 with Inject_Num 4 becomes 40, and the full
        // group counts as 1. It relies on the two fields as they are now, so the letters that
        // carry them have to be decoded earlier.
        const int32_t n = env.Field("Blow_Off_Full_Group_ON") ? 1 : env.Field("Inject_Num");
        set(r.Field2, b * n);
        break;
    }
    default: return false;
    }
    return true;
}

std::vector<uint8_t> Pack_Triplets(const Request_Set& set, List_Env& env, std::array<uint8_t, 3> before)
{
    std::vector<uint8_t> out;
    out.reserve(size_t(set.Request_Set_Count) * 3);
    // Every place in the set yields exactly three bytes. A letter that cannot be encoded repeats
    // the triplet before it, or the bytes passed in when it comes first, so the frame keeps the
    // length that follows from the count.
    std::array<uint8_t, 3> last = before;
    for (int i = 1; i <= set.Request_Set_Count; ++i) {
        const uint8_t letter = set.At(i);
        if (auto pair = Encode_List_Letter(letter, env))
            last = {Wire_Letter(letter), pair->p1, pair->p2};
        out.insert(out.end(), last.begin(), last.end());
    }
    return out;
}

int Decode_Config_Pairs(const uint8_t* reply, size_t length, const Request_Set& set, List_Env& env)
{
    // Steps to the second byte of each pair; the first pair is at positions 2 and 3, behind the
    // header and the command. A reply of 9 bytes allows positions 3, 5 and 7, so three pairs, with
    // the sum at 8.
    size_t index = 1;
    int decoded = 0;
    for (int i = 1; i <= set.Request_Set_Count; ++i) {
        index += 2;
        // The pair must end before the sum byte.
        if (length < 2 || index > length - 2)
            break;
        // The result is not used: a letter without a decoder still takes up its pair, and skipping
        // it would shift all the following ones. The count returned includes such pairs.
        Decode_List_Letter(set.At(i), reply[index - 1], reply[index], env);
        ++decoded;
    }
    return decoded;
}

// Header, command, six data bytes and the sum make 9. The block option adds the speed byte, and
// firmware above 400 one more in front of it. Service_Time_Data must produce data that matches.
uint8_t Service_Time_Length(bool block_option, int32_t firmware_version)
{
    if (!block_option)
        return 9;
    return firmware_version > 400 ? 11 : 10;
}

std::vector<uint8_t> Service_Time_Data(List_Env& env)
{
    const bool option = env.Service_Time_Block_Option();
    const int32_t fw = env.Firmware_Version();
    const int32_t hours = env.Field("Service_Time");
    // The same time is sent twice, as a word of hours and as minutes in four bytes: 100 hours are
    // 6000 minutes, 00 00 17 70. Negative hours count as 0, which keeps the unsigned product from
    // becoming huge.
    const uint32_t minutes = uint32_t(std::max<int32_t>(hours, 0)) * 60u;
    uint8_t m[4] = {uint8_t(minutes >> 24), uint8_t(minutes >> 16), uint8_t(minutes >> 8), uint8_t(minutes)};
    std::vector<uint8_t> out;
    if (option) {
        // The top bit of the minutes carries the block flag, which is why the decoder takes it off
        // again.
        if (env.Field("Service_Time_Block"))
            m[0] |= 0x80;
        if (fw > 400)
            out.push_back(0x31);
        out.push_back(uint8_t(env.Field("Service_Time_Speed")));
    }
    const auto [t1, t2] = Word_Pair(hours);
    out.insert(out.end(), {t1, t2, m[0], m[1], m[2], m[3]});
    return out;
}

bool Decode_Service_Time_Reply(const uint8_t* reply, size_t length, List_Env& env)
{
    const bool option = env.Service_Time_Block_Option();
    const int32_t fw = env.Firmware_Version();
    const size_t expected = Service_Time_Length(option, fw);
    // Tested before any field is written, so a short reply leaves the configuration as it was. A
    // longer one is accepted and its surplus ignored.
    if (length < expected)
        return false;
    size_t pos = 2;
    // Passes over the byte that precedes the speed. Firmware 400 itself has no such byte, although
    // it already uses the swapped order below.
    if (option && fw > 400)
        ++pos;
    if (option)
        env.Set_Field("Service_Time_Speed", reply[pos++]);
    int32_t time;
    uint8_t c[4]; // counter, highest byte first
    // Older firmware sends everything high byte first. From 400 on each 16-bit half arrives low
    // byte first with the high half still leading, so a counter of 0x00001770 comes as 00 00 70 17
    // and is put back in order here.
    if (fw < 400) {
        time = reply[pos] << 8 | reply[pos + 1];
        for (int i = 0; i < 4; ++i)
            c[i] = reply[pos + 2 + size_t(i)];
    } else {
        time = reply[pos + 1] << 8 | reply[pos];
        c[0] = reply[pos + 3];
        c[1] = reply[pos + 2];
        c[2] = reply[pos + 5];
        c[3] = reply[pos + 4];
    }
    // With the option the counter's top bit is the block flag; it is stored and then cleared, or
    // the counter would read as negative. Without the option the flag is written as 0, so no older
    // setting remains.
    if (option) {
        env.Set_Field("Service_Time_Block", (c[0] & 0x80) ? 1 : 0);
        c[0] &= 0x7F;
    } else {
        env.Set_Field("Service_Time_Block", 0);
    }
    env.Set_Field("Service_Time", time);
    env.Set_Field("Service_Time_Cnt", int32_t(uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3]));
    return true;
}

} // namespace comm
