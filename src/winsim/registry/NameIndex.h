#pragma once
// Finding a value or a sub-key by name without looking at all the others.
//
// Registry names are matched without regard to case: the letters a-z are
// taken as A-Z, and in code page 932 the second byte of a double-byte
// character is left as it is, although it may look like a letter or a
// backslash. A name's hash is taken over it folded so, and a list keeps,
// beside its order, an open-addressing table from those hashes to positions
// in it once it holds more than a few names.
#include "winsim/registry/TreeArena.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace winsim::reg {

std::uint32_t foldedNameHash(std::string_view name, int codePage);

// The order of two names folded as above, byte by byte (unsigned), a name
// before any longer name that begins with it: <0, 0 or >0.
int compareFoldedNames(std::string_view a, std::string_view b, int codePage);

// The table of a NamedList: slots of (hash, position + 1), 0 for a free slot.
class NameIndex {
public:
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    bool active() const { return slots_ != nullptr; }

    // The position whose hash is `hash` and for which `same(position)` holds,
    // or npos. `looked` counts the entries looked at.
    template <class Same>
    std::uint32_t find(std::uint32_t hash, Same&& same, std::uint64_t& looked) const
    {
        for (std::uint32_t i = hash & mask_;; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.position == 0)
                return npos;
            ++looked;
            if (slot.hash == hash && same(slot.position - 1))
                return slot.position - 1;
        }
    }

    void insert(TreeArena& arena, std::uint32_t hash, std::uint32_t position);

    // Fills the table afresh from `count` entries whose hashes `hashAt(i)` gives.
    template <class HashAt>
    void rebuild(TreeArena& arena, std::uint32_t count, HashAt&& hashAt)
    {
        clear(arena, count);
        for (std::uint32_t i = 0; i < count; ++i)
            place(hashAt(i), i);
        size_ = count;
    }

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position;
    };
    // Empties the table, with room for `count` entries.
    void clear(TreeArena& arena, std::uint32_t count);
    void place(std::uint32_t hash, std::uint32_t position);

    Slot* slots_ = nullptr;
    std::uint32_t mask_ = 0; // capacity - 1; the capacity is a power of two
    std::uint32_t size_ = 0;
};

// A list of named items kept in the arena, in an order its owner chooses,
// with a NameIndex once it is long enough. `T` has name() and nameHash().
template <class T>
class NamedList {
public:
    std::uint32_t size() const { return size_; }
    T* operator[](std::uint32_t i) const { return items_[i]; }
    T* const* begin() const { return items_; }
    T* const* end() const { return items_ + size_; }

    // The position of the item named `name` (whose folded hash is `hash`), or NameIndex::npos.
    template <class Same>
    std::uint32_t find(std::string_view name, std::uint32_t hash, Same&& same, std::uint64_t& looked) const
    {
        auto matches = [&](std::uint32_t i) { return same(items_[i]->name(), name); };
        if (index_.active())
            return index_.find(hash, matches, looked);
        for (std::uint32_t i = 0; i < size_; ++i) {
            ++looked;
            if (items_[i]->nameHash() == hash && matches(i))
                return i;
        }
        return NameIndex::npos;
    }

    void append(TreeArena& arena, T* item)
    {
        if (size_ == capacity_) {
            const std::uint32_t capacity = capacity_ ? capacity_ * 2 : kFirstCapacity;
            T** items = arena.array<T*>(capacity);
            std::copy(items_, items_ + size_, items);
            arena.abandon(sizeof(T*) * capacity_);
            items_ = items;
            capacity_ = capacity;
        }
        items_[size_] = item;
        ++size_;
        if (index_.active())
            index_.insert(arena, item->nameHash(), size_ - 1);
        else if (size_ > kLinearUpTo)
            reindex(arena);
    }

    // Puts `item`, of the same name, in place of the one at `i`.
    void replace(std::uint32_t i, T* item) { items_[i] = item; }

    void removeAt(TreeArena& arena, std::uint32_t i)
    {
        std::copy(items_ + i + 1, items_ + size_, items_ + i);
        --size_;
        if (index_.active())
            reindex(arena);
    }

    // Reorders the items; the index follows.
    template <class Less>
    void sort(TreeArena& arena, Less&& less)
    {
        std::sort(items_, items_ + size_, less);
        if (index_.active())
            reindex(arena);
    }

private:
    static constexpr std::uint32_t kFirstCapacity = 4;
    static constexpr std::uint32_t kLinearUpTo = 8;

    void reindex(TreeArena& arena)
    {
        index_.rebuild(arena, size_, [&](std::uint32_t i) { return items_[i]->nameHash(); });
    }

    T** items_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    NameIndex index_;
};

} // namespace winsim::reg
