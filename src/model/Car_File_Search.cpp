/*
 * Lists the car files of a folder and picks a few keys out of one of them without building a
 * parameter file in memory. A caller takes bare names from List_Car_Files, puts the folder in
 * front again and hands the path to Read_Car_Keys; the values that come back can go on to
 * Match_Car_Search. Errors of the directory walk end in a shorter or empty list, and an unreadable
 * file in false. Between calls only a byte buffer per thread is kept.
 */
#include "model/Car_File_Search.h"

#include "core/Param_File.h"
#include "platform/File_System.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace configuration {

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Compares unsigned bytes, so bytes above 127 sort behind ASCII whatever the sign of char. When
// one name is the start of the other, the shorter goes first.
bool Less_No_Case(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(Upper(a[i]));
        const auto y = static_cast<unsigned char>(Upper(b[i]));
        if (x != y)
            return x < y;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    // Names that differ only in case keep one order too.
    return a < b;
}

bool Has_Cfg_Extension(const std::string& name)
{
    // Keeps the substr below from starting before the name, and refuses a bare ".cfg".
    if (name.size() <= 4)
        return false;
    return shell::Equal_No_Case(std::string_view(name).substr(name.size() - 4), ".cfg");
}

bool Starts_No_Case(const char* p, size_t length, std::string_view key)
{
    return length >= key.size() && shell::Equal_No_Case(std::string_view(p, key.size()), key);
}

} // namespace

std::vector<std::string> List_Car_Files(const std::string& folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!Has_Cfg_Extension(name))
            continue;
        // A folder named "x.cfg" is no car file; a link to a file is.
        std::error_code type_ec;
        // The type test has its own error code: an entry that fails it is skipped, while an error
        // in ec would end the walk.
        if (!it->is_regular_file(type_ec))
            continue;
        names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), Less_No_Case);
    return names;
}

bool Read_Car_Keys(const std::string& path, const std::string_view* keys, size_t count, std::string* values,
                   bool* found)
{
    // Cleared before the file is opened, so a failed read leaves no values of an earlier call. All
    // three arrays need count elements.
    for (size_t k = 0; k < count; ++k) {
        values[k].clear();
        found[k] = false;
    }
    thread_local std::string bytes;
    if (!platform::Read_File(path, bytes))
        return false;

    size_t left = count;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // Only the lines that start with one of the keys are taken apart; the rest are stepped over.
    auto take_line = [&](const char* b, const char* e) {
        const char* s = b;
        while (s < e && static_cast<unsigned char>(*s) <= 32)
            ++s;
        if (s == e)
            return;
        for (size_t k = 0; k < count; ++k) {
            // A cheap test on the start of the line: "Car_Model_2" passes it for the key
            // "Car_Model" and is turned away by the whole-key comparison below. Passing over found
            // keys makes the first line of a key count.
            if (found[k] || !Starts_No_Case(s, static_cast<size_t>(e - s), keys[k]))
                continue;
            std::string key, value, remark;
            if (!shell::Parse_Param_Line(std::string(b, e), key, value, remark) || !shell::Equal_No_Case(key, keys[k]))
                continue;
            values[k] = std::move(value);
            found[k] = true;
            // At zero both scanning loops stop, so the rest of the file is not looked at.
            --left;
            return;
        }
    };
    while (p < end && left > 0) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* chunk_end = nl ? nl : end;
        // A lone CR ends a line as well.
        const char* b = p;
        // With CR LF endings the CR ends the line and b lands on chunk_end, so no empty line is
        // added.
        while (b < chunk_end && left > 0) {
            const char* cr = static_cast<const char*>(std::memchr(b, '\r', static_cast<size_t>(chunk_end - b)));
            const char* e = cr ? cr : chunk_end;
            take_line(b, e);
            b = cr ? cr + 1 : chunk_end;
        }
        p = nl ? nl + 1 : end;
    }
    return true;
}

bool Car_Value_Matches(std::string_view value, std::string_view s)
{
    // The text "1,6" matches the value "1,6 16V" but not "V 1,6".
    return !s.empty() && value.size() >= s.size() && shell::Equal_No_Case(value.substr(0, s.size()), s);
}

bool Match_Car_Search(const std::array<std::string, 8>& values, std::string_view s)
{
    for (const std::string& v : values)
        if (Car_Value_Matches(v, s))
            return true;
    return false;
}

} // namespace configuration
