#include "core/Param_File.h"
#include "core/Core_Layer_State.h"
#include "core/Word_Hash.h"

#include "platform/File_System.h"

#include <bit>
#include <cerrno>
#include <climits>
#include <cstring>
#include <algorithm>
#include <utility>

namespace shell {

namespace {

// The parts of a line are views into the file's bytes until they are kept: a car file has a few
// hundred lines, and a folder of them is read file after file.
[[gnu::noinline]] std::string_view Trim_Ends(std::string_view s)
{
    size_t b = 0, e = s.size();
    // A key is padded with blanks to its column: those are passed eight at a time.
    constexpr uint64_t blanks = 0x2020202020202020ull;
    for (uint64_t w; b + 8 <= e; b += 8) {
        std::memcpy(&w, s.data() + b, 8);
        if (const uint64_t other = w ^ blanks) {
            // The first byte that is no blank (bytes are read lowest first).
            b += static_cast<size_t>(std::countr_zero(other)) / 8;
            break;
        }
    }
    while (b < e && static_cast<unsigned char>(s[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32)
        --e;
    return s.substr(b, e - b);
}

// Most parts have nothing to trim at either end: those are told by their two end bytes, in line.
inline std::string_view Trim(std::string_view s)
{
    const size_t e = s.size();
    if (e == 0 || (static_cast<unsigned char>(s[0]) > 32 && static_cast<unsigned char>(s[e - 1]) > 32))
        return s;
    return Trim_Ends(s);
}

// Eight bytes with their ASCII lower-case letters made upper-case, all at once.
uint64_t Upper_Word(uint64_t w)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    const uint64_t low7 = w & ~high;
    // High bit of a byte: its low seven bits are at least 'a', above 'z'; only plain ASCII bytes count.
    const uint64_t from_a = low7 + ones * (0x80 - 'a');
    const uint64_t past_z = low7 + ones * (0x80 - 'z' - 1);
    const uint64_t letter = from_a & ~past_z & ~w & high;
    return w ^ (letter >> 2);
}

uint64_t Load_Word(const char* p)
{
    uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
}

void Store_Word(char* p, uint64_t w) { std::memcpy(p, &w, 8); }

// The last r (1..7) bytes of a text of at least eight, as one word padded with zeros: the text's
// last eight read again and shifted down.
uint64_t Tail_Word(const char* p, size_t n, size_t r) { return Load_Word(p + n - 8) >> (8 * (8 - r)); }

// A key's hash without regard to ASCII case, taken eight bytes at a time: the upper-cased words,
// the last few bytes as one word padded with zeros, and the length at the end, so that a load
// hashes a key in the same walk that finds where the key ends.
uint32_t Key_Hash(std::string_view key)
{
    const char* p = key.data();
    const size_t n = key.size();
    uint64_t h = Hash_Start(0);
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        h = Hash_Word(h, Upper_Word(Load_Word(p + i)));
    if (i < n) {
        uint64_t w = 0;
        if (n >= 8)
            w = Tail_Word(p, n, n - i);
        else
            for (size_t k = 0; i + k < n; ++k)
                w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i + k])) << (8 * k);
        h = Hash_Word(h, Upper_Word(w));
    }
    return Hash_Finish(h ^ n);
}

// A key upper-cased in place, with its Key_Hash taken from the same words.
uint32_t Upper_And_Hash(char* d, size_t n)
{
    uint64_t h = Hash_Start(0);
    // The last eight bytes are read before any word is written back: read after, they would
    // overlap a store just made and wait for it to land.
    const uint64_t last = n >= 8 ? Load_Word(d + n - 8) : 0;
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t w = Upper_Word(Load_Word(d + i));
        Store_Word(d + i, w);
        h = Hash_Word(h, w);
    }
    if (i < n) {
        uint64_t w = 0;
        if (n >= 8) {
            // The last eight again: upper-casing twice changes nothing.
            const uint64_t up = Upper_Word(last);
            Store_Word(d + n - 8, up);
            w = up >> (8 * (8 - (n - i)));
        } else {
            for (size_t k = 0; i + k < n; ++k) {
                char& c = d[i + k];
                if (c >= 'a' && c <= 'z')
                    c = static_cast<char>(c - 32);
                w |= static_cast<uint64_t>(static_cast<unsigned char>(c)) << (8 * k);
            }
        }
        h = Hash_Word(h, w);
    }
    return Hash_Finish(h ^ n);
}

std::string Upper_Text(std::string_view s)
{
    std::string text(s);
    Upper_And_Hash(text.data(), text.size());
    return text;
}

// Car files hold keys "Total error N": the blank inside would end the key, so a later save would
// add a second line instead of replacing the first. Such a key is kept whole.
size_t Total_Error_Key_End(std::string_view s)
{
    constexpr std::string_view prefix = "TOTAL ERROR ";
    // Every line comes here: most are told apart by their first letter.
    if (s.size() <= prefix.size() || (s[0] | 0x20) != 't' || !Equal_No_Case(s.substr(0, prefix.size()), prefix))
        return std::string::npos;
    size_t i = prefix.size();
    size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9')
        ++i;
    if (i == digits)
        return std::string::npos;
    if (i < s.size() && s[i] != ' ' && s[i] != '=')
        return std::string::npos;
    return i;
}

// Calls line(view) for each line: CR, LF and CR LF end one.
template <typename F> void For_Each_Line(std::string_view bytes, F line)
{
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // The next LF, looked for again only once passed: a file of CR line ends is read once too.
    const char* lf = static_cast<const char*>(std::memchr(p, '\n', bytes.size()));
    while (p < end) {
        if (lf && lf < p)
            lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        if (const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)))) {
            line(std::string_view(p, static_cast<size_t>(cr - p)));
            p = cr + 1;
            if (p < end && *p == '\n')
                ++p;
        } else {
            line(std::string_view(p, static_cast<size_t>(stop - p)));
            p = stop + (lf ? 1 : 0);
        }
    }
}

// A value or remark copied out of the lines into a reader's text: into its room when it fits, without
// the general replace that must allow for overlapping texts.
void Copy_Text(std::string& to, std::string_view from)
{
    if (from.size() > to.capacity()) {
        to.assign(from.data(), from.size());
        return;
    }
    to.resize(from.size());
    if (!from.empty())
        std::memcpy(to.data(), from.data(), from.size());
}

// Where the key ends: the first blank or "=", or the end. Keys are long, so eight bytes are looked
// at a time.
size_t Key_End(std::string_view s)
{
    constexpr uint64_t ones = 0x0101010101010101ull;
    constexpr uint64_t high = 0x8080808080808080ull;
    size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        const uint64_t blank = w ^ (ones * ' ');
        const uint64_t equal = w ^ (ones * '=');
        // The high bit of a byte of zero in either marks a stop; a false mark may follow a real
        // one, never precede it, so the lowest mark is the stop.
        if (const uint64_t stop = (((blank - ones) & ~blank) | ((equal - ones) & ~equal)) & high)
            return i + static_cast<size_t>(std::countr_zero(stop)) / 8;
    }
    while (i < s.size() && s[i] != ' ' && s[i] != '=')
        ++i;
    return i;
}

// Splits off the key, as the file spells it; returns the rest of the line as the rules give it.
// False for a skipped line.
bool Split_Key(std::string_view line, std::string_view& key, std::string_view& rest)
{
    size_t b = 0;
    while (b < line.size() && static_cast<unsigned char>(line[b]) <= 32)
        ++b;
    std::string_view s = line.substr(b);
    if (s.empty() || s[0] == '{' || s[0] == '[')
        return false;
    size_t end = Total_Error_Key_End(s);
    if (end == std::string::npos)
        end = Key_End(s);
    if (end == s.size()) {
        key = Trim(s);
        rest = {};
    } else {
        // end < s.size(): the parts are cut without bounds checks.
        const size_t from = s[end] == '=' ? end + 1 : end;
        key = Trim(std::string_view(s.data(), end));
        rest = Trim(std::string_view(s.data() + from, s.size() - from));
    }
    // A line starting with "=" has no key. Kept, it would be written with a blank key column and
    // its value would read back as a key.
    return !key.empty();
}

// A line's parts as views into it (the key not yet upper-cased): a load makes its texts from them
// once. False for a skipped line.
bool Parse_Parts(std::string_view line, std::string_view& key, std::string_view& value, std::string_view& remark)
{
    std::string_view rest;
    if (!Split_Key(line, key, rest))
        return false;
    if (rest.empty()) {
        value = " ";
        remark = " ";
        return true;
    }
    size_t brace = rest.find('{');
    if (brace == std::string::npos) {
        value = rest;
        remark = " ";
        return true;
    }
    // The character before "{" (the writer's blank) is dropped, and so is the rest's last one ("}").
    value = brace == 0 ? std::string_view() : Trim(std::string_view(rest.data(), brace - 1));
    std::string_view after(rest.data() + brace + 1, rest.size() - brace - 1);
    if (!after.empty())
        after.remove_suffix(1);
    remark = Trim(after);
    return true;
}

// Per byte of a word, lowest first: the high bit set where the byte is zero. Exact: no borrow
// runs from one byte into the next.
constexpr uint64_t Word_Ones = 0x0101010101010101ull;
constexpr uint64_t Word_Low7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t Zero_Bytes(uint64_t w) { return ~(((w & Word_Low7) + Word_Low7) | w) & ~Word_Low7; }
constexpr uint64_t Bytes_Of(uint64_t w, unsigned char c) { return Zero_Bytes(w ^ (Word_Ones * c)); }
// The bytes the rules trim: a blank or a control byte (0..32).
constexpr uint64_t Blank_Bytes(uint64_t w) { return ~(((w & Word_Low7) + Word_Ones * 0x5F) | w) & ~Word_Low7; }
// Bytes below 14: LF and CR among them, with the few control bytes a text rarely holds.
constexpr uint64_t Low_Bytes(uint64_t w) { return ~(((w & Word_Low7) + Word_Ones * (0x80 - 14)) | w) & ~Word_Low7; }

bool Is_Blank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool Is_Line_End(char c) { return c == '\r' || c == '\n'; }

// Where the line at p ends: its CR or LF, or the end of the bytes. Eight bytes are passed at a
// time while none is below 14.
const char* Line_End(const char* p, const char* end)
{
    while (p + 8 <= end) {
        if (const uint64_t low = Low_Bytes(Load_Word(p))) {
            p += std::countr_zero(low) / 8;
            if (Is_Line_End(*p))
                return p;
            ++p;
        } else {
            p += 8;
        }
    }
    while (p < end && !Is_Line_End(*p))
        ++p;
    return p;
}

// Where the next line starts after a line's end: CR, LF and CR LF end one.
const char* After_Line_End(const char* p, const char* end)
{
    if (p < end && *p == '\r')
        ++p;
    else if (p < end && *p == '\n')
        return p + 1;
    if (p < end && *p == '\n')
        ++p;
    return p;
}

// A trimmed part's end: trailing blanks dropped down to from.
const char* Trim_Back(const char* from, const char* end)
{
    while (end > from && Is_Blank(end[-1]))
        --end;
    return end;
}

// An entry line's parts as Parse_Parts gives them, with the key upper-cased in place and hashed.
struct Entry_Parts {
    std::string_view Key, Value, Remark;
    uint32_t Hash = 0;
};

// The line at s taken apart in one walk over its bytes, as the line of a file the program wrote
// is: a key of printable bytes ended by a blank or "=", and a value and remark without control
// bytes inside. Every such line comes here, so the key is upper-cased and hashed eight bytes at a
// time on the way to its end. False for any other line (leading blanks, a skipped line, a "Total
// error" key, a key near the end of the bytes): the general rules take it, from its first byte;
// what was upper-cased here lies within the key they find. next is where the following line starts.
bool Take_Written_Entry(char* const s, const char* const end, Entry_Parts& e, const char*& next)
{
    const char c0 = *s;
    if (Is_Blank(c0) || c0 == '{' || c0 == '[' || c0 == '=')
        return false;
    if ((c0 | 0x20) == 't' && end - s > 12 && Equal_No_Case(std::string_view(s, 12), "TOTAL ERROR "))
        return false;
    uint64_t h = Hash_Start(0);
    size_t n = 0;
    // The word the key ends in, written back upper-cased only once the line has been read: read
    // back at once, its bytes after the key would wait for the store to land.
    char* tail_at = s;
    uint64_t tail = 0;
    for (;;) {
        if (s + n + 8 > end)
            return false;
        const uint64_t w = Load_Word(s + n);
        const uint64_t up = Upper_Word(w);
        const uint64_t stop = Blank_Bytes(w) | Bytes_Of(w, '=');
        if (!stop) {
            Store_Word(s + n, up);
            h = Hash_Word(h, up);
            n += 8;
            continue;
        }
        const unsigned k = static_cast<unsigned>(std::countr_zero(stop)) / 8;
        // A key ending in a control byte or at the line's end is trimmed by the general rules.
        if (s[n + k] != ' ' && s[n + k] != '=')
            return false;
        const uint64_t key_bytes = (uint64_t(1) << (8 * k)) - 1;
        tail_at = s + n;
        tail = (up & key_bytes) | (w & ~key_bytes);
        if (k != 0)
            h = Hash_Word(h, up & key_bytes);
        n += k;
        break;
    }
    e.Key = std::string_view(s, n);
    e.Hash = Hash_Finish(h ^ n);

    const char* q = s + n;
    if (*q == '=')
        ++q;
    // The key column's blanks eight at a time, then any other byte the rules trim.
    constexpr uint64_t blanks = Word_Ones * ' ';
    for (; q + 8 <= end; q += 8)
        if (const uint64_t other = Load_Word(q) ^ blanks) {
            q += std::countr_zero(other) / 8;
            break;
        }
    while (q < end && Is_Blank(*q) && !Is_Line_End(*q))
        ++q;
    if (q == end || Is_Line_End(*q)) {
        e.Value = " ";
        e.Remark = " ";
        next = After_Line_End(q, end);
        Store_Word(tail_at, tail);
        return true;
    }

    // The value runs to "{" or the line's end.
    const char* const v = q;
    for (;;) {
        if (q + 8 > end) {
            while (q < end && *q != '{' && !Is_Line_End(*q))
                ++q;
            break;
        }
        const uint64_t w = Load_Word(q);
        if (const uint64_t stop = Low_Bytes(w) | Bytes_Of(w, '{')) {
            q += std::countr_zero(stop) / 8;
            if (*q == '{' || Is_Line_End(*q))
                break;
            ++q;
        } else {
            q += 8;
        }
    }
    if (q == end || *q != '{') {
        e.Value = std::string_view(v, static_cast<size_t>(Trim_Back(v, q) - v));
        e.Remark = " ";
        next = After_Line_End(q, end);
        Store_Word(tail_at, tail);
        return true;
    }
    // The character before "{" (the writer's blank) is dropped; v itself is no blank.
    e.Value = q == v ? std::string_view() : std::string_view(v, static_cast<size_t>(Trim_Back(v, q - 1) - v));
    // The remark: the rest of the line without its trailing blanks and last character ("}"), trimmed.
    const char* const line_end = Line_End(q + 1, end);
    const char* a = q + 1;
    const char* b = Trim_Back(a, line_end);
    if (b > a)
        --b;
    b = Trim_Back(a, b);
    while (a < b && Is_Blank(*a))
        ++a;
    e.Remark = std::string_view(a, static_cast<size_t>(b - a));
    next = After_Line_End(line_end, end);
    Store_Word(tail_at, tail);
    return true;
}

} // namespace

uint32_t Param_File_Class::Key_Rule::Hash(std::string_view key) { return Key_Hash(key); }

Known_Key::Known_Key(std::string_view key) : Text(key), Upper(Upper_Text(key)), Hash(Key_Hash(Upper)) {}

bool Equal_No_Case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    // Eight bytes at a time: keys are compared on every look-up of a loaded file.
    size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y && Upper_Word(x) != Upper_Word(y))
            return false;
    }
    // The rest within the last eight bytes, read again.
    if (i < a.size() && a.size() >= 8) {
        uint64_t x, y;
        std::memcpy(&x, a.data() + a.size() - 8, 8);
        std::memcpy(&y, b.data() + b.size() - 8, 8);
        return x == y || Upper_Word(x) == Upper_Word(y);
    }
    for (; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = static_cast<char>(x - 32);
        if (y >= 'a' && y <= 'z')
            y = static_cast<char>(y - 32);
        if (x != y)
            return false;
    }
    return true;
}

std::string Upper_Ascii(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return text;
}

bool Parse_Param_Line(const std::string& line, std::string& key, std::string& value, std::string& remark)
{
    std::string_view k, v, r;
    if (!Parse_Parts(line, k, v, r))
        return false;
    key = Upper_Text(k);
    value = v;
    remark = r;
    return true;
}

std::string Pad_Key(const std::string& key)
{
    if (key.size() < 29)
        return key + std::string(29 - key.size(), ' ');
    // Whole: cut, a longer key would read back as another one, and trailing tabs or control bytes
    // left at the cut would be trimmed off too.
    return key + " ";
}

namespace {

bool Str_To_Int(std::string_view text, int32_t& result)
{
    // Most values are a few decimal digits: those are taken in one pass (nine cannot overflow).
    if (!text.empty() && text.size() <= 9) {
        uint32_t v = 0;
        size_t i = 0;
        for (; i < text.size(); ++i) {
            const unsigned d = static_cast<unsigned char>(text[i]) - unsigned('0');
            if (d > 9)
                break;
            v = v * 10 + d;
        }
        if (i == text.size()) {
            result = static_cast<int32_t>(v);
            return true;
        }
    }
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return false;
    long long v = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        v = v * base + d;
        if (v > 2147483648LL)
            return false;
    }
    if (negative)
        v = -v;
    if (v > INT32_MAX || v < INT32_MIN)
        return false;
    result = static_cast<int32_t>(v);
    return true;
}

// "TRUE" or "FALSE", in any case, as 1 or 0; false for any other text.
bool Flag_Of(std::string_view value, uint8_t& flag)
{
    if (Equal_No_Case(value, "TRUE")) {
        flag = 1;
        return true;
    }
    if (Equal_No_Case(value, "FALSE")) {
        flag = 0;
        return true;
    }
    return false;
}

} // namespace

bool Param_Str_To_Int(const std::string& text, int32_t& result) { return Str_To_Int(text, result); }

std::vector<std::string> Param_File_Class::Column(Span Line::*part) const
{
    std::vector<std::string> out;
    out.reserve(Lines.size());
    for (const Line& l : Lines)
        out.emplace_back(View(l.*part));
    return out;
}

std::vector<std::string> Param_File_Class::Keys() const { return Column(&Line::Key); }
std::vector<std::string> Param_File_Class::Values() const { return Column(&Line::Value); }
std::vector<std::string> Param_File_Class::Remarks() const { return Column(&Line::Remark); }

bool Param_File_Class::Load_Lines(const std::string& path, int prefix)
{
    Last_Error.clear();
    Open_Failed = false;
    // A file that cannot be read leaves the lines as they are.
    if (!platform::Read_File(path, Spare, &Last_Error)) {
        // A file that is not there (or a folder) is no error: only one that exists and cannot be
        // read is.
        if (!platform::File_Exists(path)) {
            Last_Error.clear();
            return false;
        }
        Open_Failed = true;
        return false;
    }
    Take_Lines(prefix);
    return true;
}

void Param_File_Class::Load_Text(const std::string& bytes)
{
    Last_Error.clear();
    Open_Failed = false;
    Spare.assign(bytes);
    Take_Lines(-1);
}

void Param_File_Class::Take_Lines(int prefix)
{
    Lines.clear();
    Key_Index.clear();
    Text.swap(Spare);
    Loaded = true;
    Ends_Inside_Line = !Text.empty() && Text.back() != '\n' && Text.back() != '\r';
    // Places fit in 32 bits; a larger file is taken as far as they reach.
    const std::string_view bytes(Text.data(), std::min<size_t>(Text.size(), Blank_At - 1));
    char* const base = Text.data();
    const auto span = [base, &bytes](std::string_view part) {
        if (part.empty())
            return Span{};
        // A part not within the bytes is the one blank the rules give a missing part.
        if (part.data() < bytes.data() || part.data() >= bytes.data() + bytes.size())
            return Span{Blank_At, 1};
        return Span{static_cast<uint32_t>(part.data() - base), static_cast<uint32_t>(part.size())};
    };
    if (prefix < 0) {
        const char* const end = bytes.data() + bytes.size();
        for (char* p = base; p < end;) {
            Entry_Parts e;
            const char* next;
            if (!Take_Written_Entry(p, end, e, next)) {
                const char* const line_end = Line_End(p, end);
                next = After_Line_End(line_end, end);
                if (!Parse_Parts(std::string_view(p, static_cast<size_t>(line_end - p)), e.Key, e.Value, e.Remark)) {
                    p = base + (next - base);
                    continue;
                }
                e.Hash = Upper_And_Hash(base + (e.Key.data() - base), e.Key.size());
            }
            Lines.push_back({span(e.Key), span(e.Value), span(e.Remark), e.Hash});
            p = base + (next - base);
        }
    } else {
        For_Each_Line(bytes, [&](std::string_view line) {
            std::string_view key, rest;
            if (!Split_Key(line, key, rest))
                return;
            const std::string_view value =
                rest.empty() ? std::string_view(" ") : Trim(rest.substr(0, static_cast<size_t>(prefix)));
            const Span k = span(key);
            // The key is upper-cased where it lies: the lines are views into these bytes.
            const uint32_t hash = Upper_And_Hash(base + k.At, k.Size);
            Lines.push_back({k, span(value), span(" "), hash});
        });
    }
    // The index from the hashes the keys were upper-cased with.
    Key_Index.Reserve(Lines.size());
    for (size_t i = 0; i < Lines.size(); ++i)
        Key_Index.Add(View(Lines[i].Key), Lines[i].Hash, i, Key_Of());
}

Param_File_Class::Span Param_File_Class::Keep(std::string_view text)
{
    const Span s{static_cast<uint32_t>(Text.size()), static_cast<uint32_t>(text.size())};
    Text.append(text);
    return s;
}

void Param_File_Class::Add_Line(const std::string& key, const std::string& value, const std::string& remark)
{
    Loaded = true;
    const uint32_t hash = Key_Hash(key);
    Lines.push_back({Keep(key), Keep(value), Keep(remark), hash});
    Key_Index.Add(key, hash, Lines.size() - 1, Key_Of());
}

void Param_File_Class::Set_Line(size_t line, const std::string& key, const std::string& value,
                                const std::string& remark)
{
    Line& l = Lines[line];
    const bool same_key = Equal_No_Case(View(l.Key), key);
    l.Key = Keep(key);
    l.Value = Keep(value);
    l.Remark = Keep(remark);
    if (same_key)
        return;
    // Another key: the line may now be the first of it, and a later line the first of the old one.
    l.Hash = Key_Hash(key);
    Rebuild_Index();
}

void Param_File_Class::Drop_Last_Line()
{
    if (!Lines.empty())
        Lines.pop_back();
}

void Param_File_Class::Rebuild_Index()
{
    Key_Index.clear();
    Key_Index.Reserve(Lines.size());
    for (size_t i = 0; i < Lines.size(); ++i)
        Key_Index.Add(View(Lines[i].Key), Lines[i].Hash, i, Key_Of());
}

Param_File_Class::Held_Lines Param_File_Class::Hold_Lines()
{
    Held_Lines held;
    held.Text = std::move(Text);
    held.Lines = std::move(Lines);
    held.Index = std::move(Key_Index);
    held.Ends_Inside_Line = Ends_Inside_Line;
    Text.clear();
    Lines.clear();
    Key_Index.clear();
    Release();
    return held;
}

void Param_File_Class::Restore_Lines(Held_Lines held)
{
    Clear_Lists();
    Text = std::move(held.Text);
    Lines = std::move(held.Lines);
    Key_Index = std::move(held.Index);
    Ends_Inside_Line = held.Ends_Inside_Line;
    // As a load that succeeded leaves the object.
    Loaded = true;
    Open_Failed = false;
    Last_Error.clear();
}

void Param_File_Class::Clear_Lists()
{
    Lines.clear();
    Key_Index.clear();
    // The longer text is kept whole as the next read's room: a read into bytes already there need
    // not clear them first.
    if (Text.size() > Spare.size())
        Text.swap(Spare);
    Text.clear();
}

bool Param_File_Class::Load(const std::string& path) { return Load_Lines(path, -1); }

bool Param_File_Class::Load_Prefix(const std::string& path, int n) { return Load_Lines(path, n < 0 ? 0 : n); }

bool Param_File_Class::Open(const std::string& path)
{
    if (Load(path))
        return true;
    Clear_Lists();
    Loaded = true;
    return false;
}

bool Param_File_Class::Find(std::string_view key) { return Find(key, Key_Hash(key)); }

const Param_File_Class::Line* Param_File_Class::Line_Of(std::string_view key, uint32_t hash)
{
    Param_Index = -1;
    const size_t i = Key_Index.Find(key, hash, Key_Of());
    if (i == Key_Places::None)
        return nullptr;
    Param_Index = static_cast<int32_t>(i);
    return &Lines[i];
}

bool Param_File_Class::Find_Line(std::string_view key, uint32_t hash)
{
    const Line* l = Line_Of(key, hash);
    if (!l)
        return false;
    Copy_Text(Param_Value, View(l->Value));
    return true;
}

bool Param_File_Class::Find(std::string_view key, uint32_t hash)
{
    if (!Find_Line(key, hash))
        return false;
    Copy_Text(Param_Remark, View(Lines[static_cast<size_t>(Param_Index)].Remark));
    return true;
}

bool Param_File_Class::Find_Value(const std::string& text)
{
    Param_Index = -1;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Equal_No_Case(View(Lines[i].Value), text)) {
            Param_Index = static_cast<int32_t>(i);
            return true;
        }
    }
    return false;
}

bool Param_File_Class::Read_Int(std::string_view key) { return Read_Int(key, Key_Hash(key)); }

bool Param_File_Class::Read_Int(std::string_view key, uint32_t hash)
{
    if (!Find_Line(key, hash))
        return false;
    int32_t v;
    if (!Param_Str_To_Int(Param_Value, v))
        return false;
    Param_Int = v;
    return true;
}

bool Param_File_Class::Read_Int(const Known_Key& key)
{
    const Line* l = Line_Of(key.Upper, key.Hash);
    int32_t v;
    if (!l || !Str_To_Int(View(l->Value), v))
        return false;
    Param_Int = v;
    return true;
}

bool Param_File_Class::Read_Bool(const Known_Key& key)
{
    const Line* l = Line_Of(key.Upper, key.Hash);
    return l && Flag_Of(View(l->Value), Param_Bool);
}

bool Param_File_Class::Read_Bool(std::string_view key) { return Read_Bool(key, Key_Hash(key)); }

bool Param_File_Class::Read_Bool(std::string_view key, uint32_t hash)
{
    if (!Find_Line(key, hash))
        return false;
    // The value is left upper-cased, as readers of Param_Value have always found a flag.
    for (char& c : Param_Value)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
    return Flag_Of(Param_Value, Param_Bool);
}

void Param_File_Class::Set(const std::string& key, const std::string& value, const std::string& remark)
{
    Loaded = true;
    if (Find(key)) {
        Set_Line(static_cast<size_t>(Param_Index), key, value, remark);
        return;
    }
    Add_Line(key, value, remark);
}

bool Param_File_Class::Delete(const std::string& key)
{
    // Every copy goes: a second line of the key, written twice by hand, would otherwise be found
    // at the next load as if nothing had been deleted.
    Param_Index = -1;
    size_t kept = 0;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (Equal_No_Case(View(Lines[i].Key), key)) {
            if (Param_Index < 0)
                Param_Index = static_cast<int32_t>(i);
            continue;
        }
        Lines[kept++] = Lines[i];
    }
    Lines.resize(kept);
    if (Param_Index >= 0)
        Rebuild_Index();
    return Param_Index >= 0;
}

std::string Param_File_Class::Serialize() const
{
    std::string out;
    out.reserve(Text.size() + 32 * Lines.size());
    for (const Line& l : Lines) {
        const std::string_view key = View(l.Key);
        // A line without a key would make its value the key of the next load.
        if (key.empty())
            continue;
        // The key column, as Pad_Key gives it.
        out += key;
        out.append(key.size() < 29 ? 29 - key.size() : 1, ' ');
        out += View(l.Value);
        out += " {";
        out += View(l.Remark);
        out += "}\r\n";
    }
    return out;
}

bool Param_File_Class::Save(const std::string& path)
{
    bool ok;
    if (Open_Failed) {
        // The file exists but was never read: writing now would replace it with a fragment.
        ok = false;
        if (Last_Error.empty())
            Last_Error = path + ": cannot be read";
    } else {
        ok = platform::Atomic_Write_File(path, Serialize(), &Last_Error);
    }
    Release();
    return ok;
}

void Param_File_Class::Release()
{
    Clear_Lists();
    Loaded = false;
    Open_Failed = false;
}

bool Param_File_Class::Write_Key(const std::string& path, const std::string& key, const std::string& value,
                                 const std::string& remark)
{
    Open(path);
    Set(key, value, remark);
    return Save(path);
}

bool Param_File_Class::File_Has_Key(const std::string& path, const std::string& key)
{
    if (!Load(path))
        return false;
    bool found = Find(key);
    Release();
    return found;
}

bool Param_File_Class::Split_Path(const std::string& path)
{
    size_t p = path.find_last_of("/\\");
    if (path.empty() || p == std::string::npos)
        return false;
    Split_Folder = path.substr(0, p);
    Split_File_Name = path.substr(p + 1);
    return true;
}

Param_File_Class& Param_File() { return core_layer().Param_File; }

bool Param_Load(const std::string& path) { return Param_File().Load(path); }
bool Param_Load_Prefix(const std::string& path, int n) { return Param_File().Load_Prefix(path, n); }
bool Param_Open(const std::string& path) { return Param_File().Open(path); }
bool Param_Find(const std::string& key) { return Param_File().Find(key); }
bool Param_Find_Value(const std::string& text) { return Param_File().Find_Value(text); }
bool Param_Read_Int(const std::string& key) { return Param_File().Read_Int(key); }
bool Param_Read_Bool(const std::string& key) { return Param_File().Read_Bool(key); }
void Param_Set(const std::string& key, const std::string& value, const std::string& remark)
{
    Param_File().Set(key, value, remark);
}
bool Param_Delete(const std::string& key) { return Param_File().Delete(key); }
bool Param_Save(const std::string& path) { return Param_File().Save(path); }
void Param_Release() { Param_File().Release(); }
bool Param_Write_Key(const std::string& path, const std::string& key, const std::string& value,
                     const std::string& remark)
{
    return Param_File().Write_Key(path, key, value, remark);
}
bool Param_File_Has_Key(const std::string& path, const std::string& key)
{
    return Param_File().File_Has_Key(path, key);
}

std::string Strip_Extension(const std::string& text)
{
    size_t p = text.rfind('.');
    if (p == std::string::npos)
        return text;
    return text.substr(0, p);
}

bool Split_Path(const std::string& path) { return Param_File().Split_Path(path); }

std::string Wrap_Hint(const std::string& text, int hint_length)
{
    // A hand-edited settings file may hold 0 or less; that would divide by zero.
    const size_t h = hint_length < 1 ? 30 : static_cast<size_t>(hint_length);
    const size_t l = text.size();
    if (l == 0)
        return {};
    const size_t n = l / h + 1;
    const size_t w = l / n;
    // Walk the text once: each line runs from pos to the first blank at or after its w-th character.
    std::string r;
    r.reserve(l + l / (w < 1 ? 1 : w) + 1);
    size_t pos = 0;
    while (l - pos > w) {
        const size_t rest = l - pos;
        size_t i = w < 1 ? 1 : w;
        while (text[pos + i - 1] != ' ' && i < rest)
            ++i;
        r.append(text, pos, i);
        pos += i;
        if (pos < l)
            r += '\n';
    }
    r.append(text, pos, std::string::npos);
    return r;
}

} // namespace shell
