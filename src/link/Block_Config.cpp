/*
 * Translates between a configuration object and the two data bytes kept under each letter, in both
 * directions by walking the same list of table places. Decoding fills the fields and then
 * remembers the raw codes of values that several codes can stand for; encoding computes fresh
 * bytes and puts a remembered code back where the value was not edited. That memory is shared
 * state, so what Encode_Config_Letter returns depends on the block decoded last as well as on its
 * arguments.
 */
#include "link/Block_Config.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/Configuration_State.h"
#include "model/Parameter_Table.h"
#include "link/Block_Requests.h"
#include "link/Link_State.h"

namespace comm {

using configuration::Block_Codec;
using configuration::Block_Place;
using configuration::Block_Slot;
using configuration::Configuration_Class;
using configuration::Param_Desc;

namespace {

// Null for a row whose type has no counted list; encoding then sends 0 and decoding leaves the
// field as it was.
const configuration::Counted_Name_List* List_Of(const Param_Desc& row)
{
    auto& st = configuration::state();
    switch (row.type_list) {
    case configuration::Type_List::RPM_Source: return &st.RPM_Source_List;
    case configuration::Type_List::Inject_Type: return &st.Inject_Type_List;
    case configuration::Type_List::Lambda_Type: return &st.Lambda_Type_List;
    default: return nullptr;
    }
}

uint8_t Byte_Of(int32_t v) { return uint8_t(std::clamp(v, 0, 255)); }
// Takes 64 bits so that a product such as v * 1000 is clamped before it is narrowed: 70000 becomes
// 65535.
int32_t Word_Of(int64_t v) { return int32_t(std::clamp<int64_t>(v, 0, 0xFFFF)); }

// Places of every row, with the row they belong to.
struct Placed {
    const Param_Desc* row;
    const Block_Place* place;
};

// Built once, on first use, and skipping places with letter 0. The entries point into the
// parameter table, so its rows must stay where they are afterwards.
const std::vector<Placed>& Placements()
{
    static const std::vector<Placed> all = [] {
        std::vector<Placed> v;
        for (const Param_Desc& row : configuration::Parameter_Table())
            for (const Block_Place& p : row.block)
                if (p.letter != 0) v.push_back({&row, &p});
        return v;
    }();
    return all;
}

bool Letter_Has_Word(uint8_t letter)
{
    for (const Placed& pl : Placements())
        if (pl.place->letter == letter && pl.place->slot == Block_Slot::Word) return true;
    return false;
}

} // namespace

Read_Code_Memory& block_read_codes() { return state().Block_Read_Codes; }

bool Is_Config_Letter(uint8_t letter) { return letter >= 'A' && letter <= '_'; }

namespace {

// The bytes one place contributes to its letter's write frame, coded afresh from c.
Byte_Pair Encode_Place(uint8_t letter, const Placed& pl, const Configuration_Class& c, const Block_Codec_Context& ctx)
{
    Byte_Pair out;
    const int32_t fw = ctx.Firmware_Version;
    const Pressure_Scale scale{c.Pressure_1_Bar, ctx.Pressure_Factor};
    const Block_Place& p = *pl.place;
    const Param_Desc& row = *pl.row;
    const int32_t v = row.field.Get_Int(c);
    auto put_byte = [&](uint8_t b) {
        if (p.slot == Block_Slot::P2) out.p2 |= b;
        else out.p1 |= b;
    };
    auto put_pair = [&](Byte_Pair b) {
        out.p1 |= b.p1;
        out.p2 |= b.p2;
    };
    switch (p.codec) {
    case Block_Codec::None: break;
    case Block_Codec::Byte:
    case Block_Codec::Inject_Num: put_byte(Byte_Of(v)); break;
    case Block_Codec::Word: put_pair(Split_Word(Word_Of(v))); break;
    case Block_Codec::Word_Milli: put_pair(Split_Word(Word_Of(int64_t(v) * 1000))); break;
    case Block_Codec::Level_Word: put_pair(Split_Word(std::clamp(v, 0, Sensor_Code_Max))); break;
    case Block_Codec::Temperature: {
        std::optional<Byte_Pair> code = Code_From_Temperature(v);
        // Without the table the controller's own code goes back unchanged.
        if (!code) {
            // A negative entry counts as no code, and both bytes are then zero.
            const int32_t raw = block_read_codes().Codes[letter];
            code = raw >= 0 ? Split_Word(raw) : Byte_Pair{};
        }
        put_pair(*code);
        break;
    }
    case Block_Codec::Pressure: put_pair(Split_Pressure_Code(10, v, scale)); break;
    case Block_Codec::RPM_Period: put_pair(Split_RPM_Period(v)); break;
    case Block_Codec::List_Index: {
        const auto* list = List_Of(row);
        put_byte(list ? configuration::List_Index_Of(row.field.Get_Text(c), *list) : 0);
        break;
    }
    case Block_Codec::Level_Index: put_byte(configuration::Level_Type_Index(row.field.Get_Text(c))); break;
    // Odd values lose their last unit: 7 is sent as 3 and reads back as 6.
    case Block_Codec::Half: put_byte(Byte_Of(v / 2)); break;
    // From firmware 205 a zero travels as 128, and decoding turns 128 back into 0. Codes 0 and 128
    // thus read alike, which is why this codec is in Many_To_One.
    case Block_Codec::Time_128: put_byte(v == 0 && fw >= 205 ? 128 : Byte_Of(v)); break;
    case Block_Codec::Flag:
        if (v) put_byte(p.mask);
        break;
    case Block_Codec::Flag_Inverted:
        if (!v) put_byte(p.mask);
        break;
    case Block_Codec::Influence_Press:
    case Block_Codec::Influence_Press_Signed:
        // The support is a pressure too, so it is turned into a code with the same scale before
        // the influence is computed from it.
        put_pair(Encode_Influence(v, Code_From_Pressure(10, p.support.Get_Int(c), scale), 32768, fw));
        break;
    case Block_Codec::Influence_Temp: put_pair(Encode_Influence(v, p.support.Get_Int(c), 4096, fw)); break;
    case Block_Codec::Lambda_Influence: {
        const auto& types = configuration::state().Lambda_Type_List;
        const bool offset_type = c.Liambda_Type == configuration::List_Name_At(3, types);
        put_pair(Encode_Lambda_Influence(v, p.support.Get_Int(c), c.Lambda_Divisor, offset_type, fw));
        break;
    }
    }
    return out;
}

// Codecs under which several codes read as one value; the code read is kept for them.
bool Many_To_One(Block_Codec codec)
{
    switch (codec) {
    case Block_Codec::Word_Milli:
    case Block_Codec::Temperature:
    case Block_Codec::Pressure:
    case Block_Codec::RPM_Period:
    case Block_Codec::Time_128:
    case Block_Codec::Influence_Press:
    case Block_Codec::Influence_Press_Signed:
    case Block_Codec::Influence_Temp:
    case Block_Codec::Lambda_Influence: return true;
    default: return false;
    }
}

// Where a place's code is kept: a letter's second byte has a place of its own.
uint8_t Memory_Place(const Block_Place& p) { return uint8_t(p.slot == Block_Slot::P2 ? p.letter | 0x80 : p.letter); }

// An influence's second byte is scaled by its support; the word codecs scale by the sensor or table.
bool Influence(Block_Codec codec)
{
    return codec == Block_Codec::Influence_Press || codec == Block_Codec::Influence_Press_Signed ||
           codec == Block_Codec::Influence_Temp || codec == Block_Codec::Lambda_Influence;
}

// The fresh code stands in for the scale the kept one was read under: when it differs the scale
// (sensor, support, divisor) was edited though the value was not.
int32_t Fresh_Word(Byte_Pair b) { return b.p1 << 8 | b.p2; }

} // namespace

// Combines all places of one letter by OR. For a many-to-one codec the kept code is looked up by
// place, row name and present value, and replaces the fresh one as far as the scale allows.
Byte_Pair Encode_Config_Letter(uint8_t letter, const Configuration_Class& c, const Block_Codec_Context& ctx)
{
    Byte_Pair out;
    const Read_Code_Memory& kept_codes = block_read_codes();
    for (const Placed& pl : Placements()) {
        const Block_Place& p = *pl.place;
        if (p.letter != letter) continue;
        Byte_Pair b = Encode_Place(letter, pl, c, ctx);
        if (Many_To_One(p.codec)) {
            const uint8_t m = Memory_Place(p);
            if (auto kept = kept_codes.Kept(m, pl.row->name, pl.row->field.Get_Int(c))) {
                // Supports holds the fresh code computed at decoding. If the same value still
                // gives it, nothing that goes into the code has changed and the bytes read can go
                // back whole.
                if (kept_codes.Supports[m] == Fresh_Word(b)) b = *kept;
                // A value left alone under an edited support keeps its influence byte.
                else if (Influence(p.codec)) b.p1 = kept->p1;
                else if (p.codec == Block_Codec::Temperature || p.codec == Block_Codec::RPM_Period) b = *kept;
            }
        }
        out.p1 |= b.p1;
        out.p2 |= b.p2;
    }
    return out;
}

// Works in three passes whose order matters: plain fields first, then the pressures, then the code
// memory, which encodes the finished c again and so needs its supports and scale in place. The
// memory is replaced whichever object c is.
bool Decode_Config_Fields(const uint8_t* frame, size_t data_length, const Block_Codec_Context& ctx,
                          Configuration_Class& c, int32_t* controller_car_id)
{
    if (data_length < Config_Block_Min_Length) return false;
    const int32_t fw = ctx.Firmware_Version;
    std::vector<Placed> pressures;
    for (const Placed& pl : Placements()) {
        const Block_Place& p = *pl.place;
        // A negative read_from marks a place that is written but not decoded. "_" is left out
        // because its position, bytes 62 and 63, holds the car ID read at the end.
        if (p.letter < 'A' || p.letter > '^' || p.read_from < 0) continue;
        // The firmware range includes read_from and excludes read_below; a read_below of 0 means
        // no upper limit.
        if (fw < p.read_from || (p.read_below != 0 && fw >= p.read_below)) continue;
        const Param_Desc& row = *pl.row;
        // Two bytes precede the data and each letter takes two: "A" is at 2, "C" at 6 and "^" at
        // 60.
        const size_t k = 2 + 2 * size_t(p.letter - 'A');
        const int32_t word = Block_Word(frame, k, fw);
        // Splitting the assembled word gives the high byte in p1 for either byte order.
        const Byte_Pair w = Split_Word(word);
        // A flag byte beside a 16-bit field is that field's high byte, wherever the order puts it.
        const uint8_t first = Letter_Has_Word(p.letter) ? w.p1 : frame[k];
        const uint8_t b = p.slot == Block_Slot::P2 ? frame[k + 1] : first;
        switch (p.codec) {
        case Block_Codec::None:
        // Not read from the block, so the field keeps the value it had.
        case Block_Codec::Flag_Inverted: break;
        case Block_Codec::Byte: row.field.Set_Int(c, b); break;
        case Block_Codec::Inject_Num:
            // The shared configuration gets the count through Set_Inject_Num; any other object has
            // just its field set.
            if (&c == &configuration::state().Configuration) configuration::Set_Inject_Num(b);
            else row.field.Set_Int(c, b);
            break;
        case Block_Codec::Word: row.field.Set_Int(c, word); break;
        case Block_Codec::Word_Milli: row.field.Set_Int(c, word / 1000); break;
        // Only the low two bits of the high byte belong to the level, so 07h FFh gives 3FFh, or
        // 1023.
        case Block_Codec::Level_Word: row.field.Set_Int(c, ((w.p1 & 3) << 8) | w.p2); break;
        case Block_Codec::Temperature:
            row.field.Set_Int(c, Temperature_From_Code(w.p1, w.p2) / 10);
            break;
        case Block_Codec::Pressure: pressures.push_back(pl); break;
        case Block_Codec::RPM_Period: row.field.Set_Int(c, RPM_From_Period(w.p1, w.p2)); break;
        case Block_Codec::List_Index: {
            const auto* list = List_Of(row);
            if (list) row.field.Set_Text(c, configuration::List_Name_At(b, *list));
            break;
        }
        case Block_Codec::Level_Index: row.field.Set_Text(c, configuration::Level_Type_Name(b)); break;
        case Block_Codec::Half: row.field.Set_Int(c, b * 2); break;
        case Block_Codec::Time_128: row.field.Set_Int(c, b == 128 && fw >= 205 ? 0 : b); break;
        case Block_Codec::Flag: row.field.Set_Int(c, (b & p.mask) != 0); break;
        case Block_Codec::Influence_Press:
        case Block_Codec::Influence_Temp: row.field.Set_Int(c, Influence_From_Byte(b)); break;
        case Block_Codec::Influence_Press_Signed: row.field.Set_Int(c, Signed_Influence_From_Byte(b)); break;
        case Block_Codec::Lambda_Influence: row.field.Set_Int(c, Lambda_Influence_From_Byte(b)); break;
        }
    }
    // The pressures need the sensor scale of this same block.
    const Pressure_Scale scale{c.Pressure_1_Bar, ctx.Pressure_Factor};
    for (const Placed& pl : pressures) {
        const size_t k = 2 + 2 * size_t(pl.place->letter - 'A');
        const Byte_Pair w = Split_Word(Block_Word(frame, k, fw));
        pl.row->field.Set_Int(c, Pressure_From_Code(w.p1, w.p2, scale) / 10);
    }
    // Each many-to-one value is kept with the bytes it came as, and with its fresh code to tell an
    // edited scale later.
    Read_Code_Memory& kept = block_read_codes();
    // Emptied first, so that a place this firmware does not have keeps no code from an earlier
    // block.
    kept = Read_Code_Memory();
    for (const Placed& pl : Placements()) {
        const Block_Place& p = *pl.place;
        if (!Many_To_One(p.codec) || p.letter < 'A' || p.letter > '^' || p.read_from < 0) continue;
        if (fw < p.read_from || (p.read_below != 0 && fw >= p.read_below)) continue;
        const size_t k = 2 + 2 * size_t(p.letter - 'A');
        // Without a word on the letter the bytes are independent and stay in frame order, whatever
        // the firmware.
        const Byte_Pair w = Letter_Has_Word(p.letter) ? Split_Word(Block_Word(frame, k, fw)) : Byte_Pair{frame[k], frame[k + 1]};
        // This codec owns one byte. The other is zeroed because encoding ORs both into the frame,
        // and a neighbour's old bits would come back with it.
        const Byte_Pair code = p.codec == Block_Codec::Time_128 ? Byte_Pair{w.p1, 0} : w;
        const uint8_t m = Memory_Place(p);
        const int32_t v = pl.row->field.Get_Int(c);
        // Must precede the next line: without a temperature table, Encode_Place takes its code
        // from this same memory.
        kept.Keep(m, pl.row->name, v, uint16_t(Fresh_Word(code)));
        kept.Supports[m] = Fresh_Word(Encode_Place(p.letter, pl, c, ctx));
    }
    // Bytes 62 and 63 are the last two of the 62 data bytes required above, so no further length
    // check is needed. Otherwise the caller's variable is left untouched.
    if (controller_car_id && fw >= 220) *controller_car_id = Block_Word(frame, 62, fw);
    return true;
}

} // namespace comm
