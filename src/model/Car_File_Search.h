#pragma once
// The car files of the configuration folder as the client search and the clients window see them:
// a sorted snapshot of the "*.cfg" names, and a reader that takes only the few keys they compare
// or list from a file, without loading the file into the model.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace configuration {

// The "*.cfg" files of a folder (the extension without regard to case), regular files only, sorted
// by name without regard to case so that every machine walks them in the same order. Names only,
// without the folder. An unreadable or missing folder gives none.
std::vector<std::string> List_Car_Files(const std::string& folder);

// Reads the values of the given keys from one car file with the parameter file's rules: the first
// line of a key counts, keys compare without regard to case, and a key without a value reads " ".
// A missing key leaves its value empty and its found flag clear. False when the file cannot be
// read (missing, unreadable, a folder).
template <size_t N>
struct Car_Key_Values {
    std::array<std::string, N> Values{};
    std::array<bool, N> Found{};
};
bool Read_Car_Keys(const std::string& path, const std::string_view* keys, size_t count, std::string* values,
                   bool* found);
template <size_t N>
bool Read_Car_Keys(const std::string& path, const std::array<std::string_view, N>& keys, Car_Key_Values<N>& out)
{
    out = {};
    return Read_Car_Keys(path, keys.data(), N, out.Values.data(), out.Found.data());
}

// The eight record keys a client search compares, in the order of its labels.
inline constexpr std::array<std::string_view, 8> Car_Search_Keys = {
    "Car_Model", "Car_Engine", "Car_Jet", "Date_Save", "Date_Mounting", "User_Name", "User_Phone", "User_Address",
};

// The search text s against one value: its first s.size() characters equal s without regard to
// ASCII case.
bool Car_Value_Matches(std::string_view value, std::string_view s);
// Match_Car_Search over the eight values: one of them starts with s (length and case as above).
// An empty s matches nothing.
bool Match_Car_Search(const std::array<std::string, 8>& values, std::string_view s);

} // namespace configuration
