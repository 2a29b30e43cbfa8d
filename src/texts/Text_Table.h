#pragma once
// Built-in key-to-text tables. Texts are Windows-1252 bytes, exactly as shown and written into files.
#include <cstddef>
#include <span>
#include <string_view>

namespace texts {

struct Text_Pair {
    std::string_view Key;
    std::string_view Text;
};

using Text_Table = std::span<const Text_Pair>;

// The general table: main window, pages, messages and file remarks (1,004 pairs).
extern const Text_Table English_Text;
// The second general table: tool-tips (181 pairs).
extern const Text_Table English_Text_2;

// First pair of the table whose key equals the key exactly, byte for byte; nullptr when none does.
const Text_Pair* Find_Text(Text_Table table, std::string_view key);

} // namespace texts
