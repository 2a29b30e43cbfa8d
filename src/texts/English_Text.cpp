#include "texts/Text_Table.h"

#include <unordered_map>

namespace texts {

namespace {

constexpr Text_Pair English_Text_Pairs[] = {
#include "texts/English_Text.inc"
};

constexpr Text_Pair English_Text_2_Pairs[] = {
#include "texts/English_Text_2.inc"
};

// Caption refreshes ask for hundreds of keys at once; an index keeps that cheap. Only the first
// pair of a key is indexed, so the result is the same as a search in table order.
using Index = std::unordered_map<std::string_view, const Text_Pair*>;

Index Build_Index(Text_Table table)
{
    Index index;
    index.reserve(table.size());
    for (const Text_Pair& pair : table)
        index.try_emplace(pair.Key, &pair);
    return index;
}

const Index* Index_Of(Text_Table table)
{
    static const Index first = Build_Index(Text_Table{English_Text_Pairs});
    static const Index second = Build_Index(Text_Table{English_Text_2_Pairs});
    if (table.data() == English_Text_Pairs && table.size() == std::size(English_Text_Pairs))
        return &first;
    if (table.data() == English_Text_2_Pairs && table.size() == std::size(English_Text_2_Pairs))
        return &second;
    return nullptr;
}

} // namespace

constinit const Text_Table English_Text{English_Text_Pairs};
constinit const Text_Table English_Text_2{English_Text_2_Pairs};

const Text_Pair* Find_Text(Text_Table table, std::string_view key)
{
    if (const Index* index = Index_Of(table)) {
        auto it = index->find(key);
        return it == index->end() ? nullptr : it->second;
    }
    for (const Text_Pair& pair : table)
        if (pair.Key == key)
            return &pair;
    return nullptr;
}

} // namespace texts
