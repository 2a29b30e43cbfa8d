#pragma once
// Names to entries in one flat table, for look-ups made thousands of times per shown page or per
// loaded file: a look-up hashes the name once and compares only names of the same hash, without
// walking nodes. The places keep no names: the owner reads an entry's name when asked, so the
// names may stay in the owner's own lists.
#include "core/Word_Hash.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace shell {

// Names compared exactly.
struct Exact_Names {
    // Eight bytes at a time: a shown page looks its controls up by the hundred. A name known while
    // compiling is hashed then (the bytes taken lowest first, as the machine loads them).
    static constexpr uint32_t Hash(std::string_view name)
    {
        const char* p = name.data();
        const size_t n = name.size();
        uint64_t h = Hash_Start(n);
        size_t i = 0;
        for (; i + 8 <= n; i += 8)
            h = Hash_Word(h, Word(p + i));
        if (i < n) {
            // The last few bytes: the name's last eight again when it has that many.
            uint64_t w = 0;
            if (n >= 8)
                w = Word(p + n - 8);
            else
                for (size_t k = 0; i + k < n; ++k)
                    w |= static_cast<uint64_t>(static_cast<unsigned char>(p[i + k])) << (8 * k);
            h = Hash_Word(h, w);
        }
        return Hash_Finish(h);
    }
    static bool Same(std::string_view a, std::string_view b) { return a == b; }

private:
    static constexpr uint64_t Word(const char* p)
    {
        if (std::is_constant_evaluated()) {
            uint64_t w = 0;
            for (int k = 0; k < 8; ++k)
                w |= static_cast<uint64_t>(static_cast<unsigned char>(p[k])) << (8 * k);
            return w;
        }
        uint64_t w;
        std::memcpy(&w, p, 8);
        return w;
    }
};

// Rule gives a name's 32-bit hash and tells whether two names are the same. The owner's Name_Of
// gives an entry's name, or nothing for an entry it no longer has.
template <class Rule> class Name_Places {
public:
    static constexpr size_t None = static_cast<size_t>(-1);

    // The entry of the name, or None. Other is set when a place of the name's hash names an entry
    // gone or one of another name: the owner changed its names behind the table.
    template <class Name_Of> size_t Find(std::string_view name, const Name_Of& name_of, bool* other = nullptr) const
    {
        if (places_.empty())
            return None;
        return Find(name, Rule::Hash(name), name_of, other);
    }

    // The same with the name's hash already known.
    template <class Name_Of>
    size_t Find(std::string_view name, uint32_t hash, const Name_Of& name_of, bool* other = nullptr) const
    {
        if (places_.empty())
            return None;
        const uint64_t place = places_[Place(name, hash, name_of, other)];
        return place != 0 ? Entry_Of(place) : None;
    }

    // Adds the entry under its name unless the name is there already (the first one stays).
    template <class Name_Of> bool Add(std::string_view name, size_t entry, const Name_Of& name_of)
    {
        return Add(name, Rule::Hash(name), entry, name_of);
    }

    // The same with the name's hash already known.
    template <class Name_Of> bool Add(std::string_view name, uint32_t hash, size_t entry, const Name_Of& name_of)
    {
        Reserve(used_ + 1);
        uint64_t& place = places_[Place(name, hash, name_of, nullptr)];
        if (place != 0)
            return false;
        place = (static_cast<uint64_t>(hash) << 32) | (entry + 1);
        ++used_;
        return true;
    }

    // Room for n names; at most half the places are taken, so that a look-up meets a free place soon.
    void Reserve(size_t n)
    {
        if (2 * n <= places_.size())
            return;
        size_t size = places_.empty() ? 16 : places_.size();
        while (size < 2 * n)
            size *= 2;
        if (used_ == 0) {
            // A cleared table keeps its room.
            places_.assign(size, 0);
            return;
        }
        std::vector<uint64_t> old = std::exchange(places_, std::vector<uint64_t>(size, 0));
        for (uint64_t place : old)
            if (place != 0)
                places_[Free_Place(static_cast<uint32_t>(place >> 32))] = place;
    }

    void clear()
    {
        places_.clear();
        used_ = 0;
    }

private:
    // A place holds the name's hash in its high half and its entry + 1 in the low one (0: a free
    // place); the hash also picks where the name goes, so the places move on growth by themselves.
    static size_t Entry_Of(uint64_t place) { return static_cast<size_t>(place & 0xFFFFFFFFu) - 1; }

    size_t Free_Place(uint32_t hash) const
    {
        const size_t mask = places_.size() - 1;
        size_t at = hash & mask;
        while (places_[at] != 0)
            at = (at + 1) & mask;
        return at;
    }

    // The place holding the name, or the free place where it would go.
    template <class Name_Of>
    size_t Place(std::string_view name, uint32_t hash, const Name_Of& name_of, bool* other) const
    {
        const size_t mask = places_.size() - 1;
        for (size_t at = hash & mask;; at = (at + 1) & mask) {
            const uint64_t place = places_[at];
            if (place == 0)
                return at;
            if (static_cast<uint32_t>(place >> 32) != hash)
                continue;
            const std::optional<std::string_view> held = name_of(Entry_Of(place));
            if (held && Rule::Same(*held, name))
                return at;
            if (other)
                *other = true;
        }
    }

    std::vector<uint64_t> places_;
    size_t used_ = 0;
};

// Names to small values. The table keeps views: the owner keeps the names alive and unmoved while
// they are indexed.
template <class T> class Name_Index {
public:
    // Adds the name with the value unless the name is there already (the first one stays).
    void emplace(std::string_view name, T value)
    {
        if (places_.Add(name, entries_.size(), Name_Of()))
            entries_.push_back({name, std::move(value)});
    }

    // The value of the name, or nullptr.
    const T* find(std::string_view name) const
    {
        const size_t at = places_.Find(name, Name_Of());
        return at != places_.None ? &entries_[at].Value : nullptr;
    }
    // The same with the name's hash (Exact_Names::Hash) already known.
    const T* find(std::string_view name, uint32_t hash) const
    {
        const size_t at = places_.Find(name, hash, Name_Of());
        return at != places_.None ? &entries_[at].Value : nullptr;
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

    auto Name_Of() const
    {
        return [this](size_t at) { return std::optional<std::string_view>(entries_[at].Name); };
    }

    Name_Places<Exact_Names> places_;
    std::vector<Entry> entries_;
};

} // namespace shell
