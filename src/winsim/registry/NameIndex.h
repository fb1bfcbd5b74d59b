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

// True when no byte of `s` is from 0x80 up: in any code page then a byte is a
// character, and folding and splitting need not look for double-byte ones.
bool isAscii(std::string_view s);

// The order of two names folded as above, byte by byte (unsigned), a name
// before any longer name that begins with it: <0, 0 or >0.
int compareFoldedNames(std::string_view a, std::string_view b, int codePage);

// The table of a NamedList: slots of (hash, position + 1), 0 for a free slot,
// at most three quarters full.
class NameIndex {
public:
    static constexpr std::uint32_t npos = 0xFFFFFFFFu;

    // The position whose hash is `hash` and for which `same(position)` holds,
    // or npos. `looked` counts the entries looked at.
    template <class Same>
    std::uint32_t find(std::uint32_t hash, Same&& same, std::uint64_t& looked) const
    {
        for (std::uint32_t i = home(hash);; i = i + 1 == capacity_ ? 0 : i + 1) {
            const Slot& slot = slots_[i];
            if (slot.position == 0)
                return npos;
            ++looked;
            if (slot.hash == hash && same(slot.position - 1))
                return slot.position - 1;
        }
    }

    // Adds an entry, making the table larger when it is full.
    template <class HashAt>
    void insert(TreeArena& arena, std::uint32_t hash, std::uint32_t position, HashAt&& hashAt)
    {
        if (!holds(size_ + 1))
            fill(arena, size_, std::max(size_ * 2, std::uint32_t(16)), hashAt);
        place(hash, position);
        ++size_;
    }

    // Empties the table and puts in the `count` entries `hashAt(0..count-1)`,
    // with room for at least `room` of them.
    template <class HashAt>
    void fill(TreeArena& arena, std::uint32_t count, std::uint32_t room, HashAt&& hashAt)
    {
        clear(arena, std::max(count, room));
        for (std::uint32_t i = 0; i < count; ++i)
            place(hashAt(i), i);
        size_ = count;
    }

    // Whether `room` entries fit without making the table larger.
    bool holds(std::uint32_t room) const { return room <= capacity_ / 4 * 3; }

private:
    struct Slot {
        std::uint32_t hash;
        std::uint32_t position;
    };
    // Tables of any size: the hash scaled to the capacity picks the first slot.
    std::uint32_t home(std::uint32_t hash) const
    {
        return static_cast<std::uint32_t>((std::uint64_t(hash) * capacity_) >> 32);
    }
    void clear(TreeArena& arena, std::uint32_t room);
    void place(std::uint32_t hash, std::uint32_t position);

    Slot* slots_ = nullptr;
    std::uint32_t capacity_ = 0;
    std::uint32_t size_ = 0;
};

// A list of named items kept in the arena, in an order its owner chooses,
// with a NameIndex once it is long enough. `T` has name() and nameHash().
//
// Items may also be added in a batch: appendPending() puts them behind the
// list without looking them up, and settle() then takes them in one by one,
// sizing the index once for all of them.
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
        if (index_)
            return index_->find(hash, matches, looked);
        for (std::uint32_t i = 0; i < size_; ++i) {
            ++looked;
            if (items_[i]->nameHash() == hash && matches(i))
                return i;
        }
        return NameIndex::npos;
    }

    void append(TreeArena& arena, T* item)
    {
        reserve(arena, size_, size_ + 1);
        items_[size_++] = item;
        indexLast(arena);
    }

    // Puts `item` behind the `pending` items already waiting there.
    void appendPending(TreeArena& arena, std::uint32_t pending, T* item)
    {
        reserve(arena, size_ + pending, size_ + pending + 1);
        items_[size_ + pending] = item;
    }

    // Takes in the `pending` items in their order, as append() would, except
    // that an item whose name the list already has goes to `merge(position,
    // item)` instead.
    template <class Same, class Merge>
    void settle(TreeArena& arena, std::uint32_t pending, Same&& same, Merge&& merge, std::uint64_t& looked)
    {
        const std::uint32_t total = size_ + pending;
        if (total > kLinearUpTo && !(index_ && index_->holds(total)))
            reindex(arena, total);
        for (std::uint32_t i = size_; i < total; ++i) {
            T* item = items_[i];
            if (const std::uint32_t at = find(item->name(), item->nameHash(), same, looked); at != NameIndex::npos) {
                merge(at, item);
                continue;
            }
            items_[size_++] = item;
            indexLast(arena);
        }
    }

    // Puts `item`, of the same name, in place of the one at `i`.
    void replace(std::uint32_t i, T* item) { items_[i] = item; }

    void removeAt(TreeArena& arena, std::uint32_t i)
    {
        std::copy(items_ + i + 1, items_ + size_, items_ + i);
        --size_;
        if (index_)
            reindex(arena, size_);
    }

    // Reorders the items; the index follows.
    template <class Less>
    void sort(TreeArena& arena, Less&& less)
    {
        std::sort(items_, items_ + size_, less);
        if (index_)
            reindex(arena, size_);
    }

private:
    static constexpr std::uint32_t kLinearUpTo = 8;

    // Room for `count` items, of which `used` are in the array now. The
    // array takes just the room asked for where it can grow in place (a key
    // being read from a text, whose list was the last cut), else twice its size.
    void reserve(TreeArena& arena, std::uint32_t used, std::uint32_t count)
    {
        if (count <= capacity_)
            return;
        if (arena.growInPlace(items_, capacity_, count)) {
            capacity_ = count;
            return;
        }
        const std::uint32_t capacity = std::max(count, capacity_ * 2);
        items_ = arena.grow(items_, used, capacity_, capacity);
        capacity_ = capacity;
    }

    auto hashAt()
    {
        return [this](std::uint32_t i) { return items_[i]->nameHash(); };
    }

    // Takes the last item into the index, making one once the list is long enough.
    void indexLast(TreeArena& arena)
    {
        if (index_)
            index_->insert(arena, items_[size_ - 1]->nameHash(), size_ - 1, hashAt());
        else if (size_ > kLinearUpTo)
            reindex(arena, size_);
    }

    // The index of the list as it stands, with room for `room` items.
    void reindex(TreeArena& arena, std::uint32_t room)
    {
        if (!index_)
            index_ = arena.make<NameIndex>();
        index_->fill(arena, size_, room, hashAt());
    }

    T** items_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
    NameIndex* index_ = nullptr;
};

} // namespace winsim::reg
