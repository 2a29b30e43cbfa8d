#pragma once
// Names to small values in one flat table, for look-ups made thousands of times per shown page: a
// look-up hashes the name once and compares only names of the same hash, without walking nodes.
// The table keeps views: the owner keeps the names alive and unmoved while they are indexed.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace shell {

template <class T> class Name_Index {
public:
    // Adds the name with the value unless the name is there already (the first one stays).
    void emplace(std::string_view name, T value)
    {
        if (2 * (entries_.size() + 1) > places_.size())
            Grow();
        const size_t hash = std::hash<std::string_view>{}(name);
        uint64_t& place = places_[Place(name, hash)];
        if (place != 0)
            return;
        entries_.push_back({name, std::move(value)});
        place = Tag(hash) | entries_.size();
    }

    // The value of the name, or nullptr.
    const T* find(std::string_view name) const
    {
        if (entries_.empty())
            return nullptr;
        const uint64_t place = places_[Place(name, std::hash<std::string_view>{}(name))];
        return place != 0 ? &entries_[Entry_Of(place)].Value : nullptr;
    }

    size_t size() const { return entries_.size(); }

    void clear()
    {
        places_.clear();
        entries_.clear();
    }

private:
    struct Entry {
        std::string_view Name;
        T Value;
    };

    // A place holds the high half of the name's hash and its entry + 1 (0: a free place), so that
    // the table is small and only names of the same hash are compared.
    static uint64_t Tag(size_t hash) { return static_cast<uint64_t>(hash) & 0xFFFFFFFF00000000u; }
    static size_t Entry_Of(uint64_t place) { return static_cast<size_t>(place & 0xFFFFFFFFu) - 1; }

    // The place holding the name, or the free place where it would go.
    size_t Place(std::string_view name, size_t hash) const
    {
        const size_t mask = places_.size() - 1;
        const uint64_t tag = Tag(hash);
        size_t at = hash & mask;
        while (places_[at] != 0 && ((places_[at] & 0xFFFFFFFF00000000u) != tag || entries_[Entry_Of(places_[at])].Name != name))
            at = (at + 1) & mask;
        return at;
    }

    // Doubles the table (at least 64 places) and places every name again; at most half is used.
    void Grow()
    {
        places_.assign(places_.empty() ? 64 : 2 * places_.size(), 0);
        for (size_t i = 0; i < entries_.size(); ++i) {
            const size_t hash = std::hash<std::string_view>{}(entries_[i].Name);
            places_[Place(entries_[i].Name, hash)] = Tag(hash) | (i + 1);
        }
    }

    std::vector<uint64_t> places_;
    std::vector<Entry> entries_;
};

} // namespace shell
