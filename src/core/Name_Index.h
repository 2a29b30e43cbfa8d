#pragma once
// Names to small values in one flat table, for look-ups made thousands of times per shown page: a
// look-up hashes the name once and compares only names of the same hash, without walking nodes.
// The table keeps views: the owner keeps the names alive and unmoved while they are indexed.
#include <cstddef>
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
        if (2 * (count_ + 1) > slots_.size())
            Grow();
        const size_t hash = std::hash<std::string_view>{}(name);
        Slot& slot = slots_[Place(name, hash)];
        if (slot.Used)
            return;
        slot = {name, hash, std::move(value), true};
        ++count_;
    }

    // The value of the name, or nullptr.
    const T* find(std::string_view name) const
    {
        if (count_ == 0)
            return nullptr;
        const Slot& slot = slots_[Place(name, std::hash<std::string_view>{}(name))];
        return slot.Used ? &slot.Value : nullptr;
    }

    size_t size() const { return count_; }

    void clear()
    {
        slots_.clear();
        count_ = 0;
    }

private:
    struct Slot {
        std::string_view Name;
        size_t Hash = 0;
        T Value{};
        bool Used = false;
    };

    // The slot holding the name, or the free slot where it would go.
    size_t Place(std::string_view name, size_t hash) const
    {
        const size_t mask = slots_.size() - 1;
        size_t at = hash & mask;
        while (slots_[at].Used && (slots_[at].Hash != hash || slots_[at].Name != name))
            at = (at + 1) & mask;
        return at;
    }

    // Doubles the table (at least 64 slots) and places every name again; at most half is used.
    void Grow()
    {
        std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(slots_.empty() ? 64 : 2 * slots_.size()));
        for (Slot& slot : old)
            if (slot.Used)
                slots_[Place(slot.Name, slot.Hash)] = std::move(slot);
    }

    std::vector<Slot> slots_;
    size_t count_ = 0;
};

} // namespace shell
