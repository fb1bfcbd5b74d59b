#pragma once
// Memory for one registry tree. Every key, value and name of a hive lives in
// a few large blocks that go away together with the tree: a hive of a
// hundred thousand values is then a handful of allocations rather than a few
// hundred thousand, and its blocks are backed by huge pages where the host
// offers them, so that a new process that reads the hive pays a few page
// faults instead of one for every 4 KiB it fills.
//
// Arrays that grow (the lists of a key) are cut from blocks of their own, so
// that the list being filled is mostly the last thing cut and grows where it
// stands. Nothing is given back on its own: bytes that a change leaves unused
// (a replaced value, an array that moved, a deleted key) stay until the tree
// goes. wastedBytes() tells how much of that there is, so that the owner can
// build the tree afresh once it has grown too much.
#include <cstddef>
#include <cstdint>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace winsim::reg {

class TreeArena {
public:
    // `expectedBytes` sizes the first block, so that a tree read from a text
    // of known size mostly fits in one.
    explicit TreeArena(std::size_t expectedBytes = 0);
    ~TreeArena();
    TreeArena(const TreeArena&) = delete;
    TreeArena& operator=(const TreeArena&) = delete;

    void* allocate(std::size_t bytes, std::size_t alignment)
    {
        // Most pieces fit in the block at hand.
        char* at = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(objects_.next) + alignment - 1) &
                                           ~(std::uintptr_t(alignment) - 1));
        if (objects_.next && at + bytes <= objects_.end) {
            objects_.next = at + bytes;
            used_ += bytes;
            return at;
        }
        return cut(objects_, bytes, alignment);
    }

    // Objects kept here are never destroyed one by one, so they must not own
    // anything outside the arena.
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    std::string_view copy(std::string_view bytes);

    // An array of `count` items, uninitialised.
    template <class T>
    T* array(std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return static_cast<T*>(cut(arrays_, sizeof(T) * count, alignof(T)));
    }
    // The array `items` of `count` items with room for `capacity`: where it
    // stands when it was the last array cut and its block has the room, else
    // moved.
    template <class T>
    T* grow(T* items, std::size_t count, std::size_t oldCapacity, std::size_t capacity)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return static_cast<T*>(
            growArray(items, sizeof(T) * count, sizeof(T) * oldCapacity, sizeof(T) * capacity, alignof(T)));
    }

    // Gives the array `items` room for `capacity` items where it stands, when
    // it was the last array cut and its block has the room.
    template <class T>
    bool growInPlace(T* items, std::size_t oldCapacity, std::size_t capacity)
    {
        return items && extendLastArray(items, sizeof(T) * oldCapacity, sizeof(T) * capacity);
    }

    // Counts bytes that are no longer used.
    void abandon(std::size_t bytes) { wasted_ += bytes; }
    std::size_t usedBytes() const { return used_; }
    std::size_t wastedBytes() const { return wasted_; }

private:
    struct Block {
        void* base;
        std::size_t size;
        bool mapped; // from mmap, else from operator new
    };
    // Where the next bytes of one kind are cut.
    struct Region {
        char* next = nullptr;
        char* end = nullptr;
        std::size_t nextBlockSize;
    };
    void* cut(Region& region, std::size_t bytes, std::size_t alignment);
    void* growArray(void* items, std::size_t usedBytes, std::size_t oldBytes, std::size_t newBytes,
                    std::size_t alignment);
    bool extendLastArray(void* items, std::size_t oldBytes, std::size_t newBytes);
    void* addBlock(std::size_t size);

    std::vector<Block> blocks_;
    Region objects_;
    Region arrays_;
    std::size_t used_ = 0;
    std::size_t wasted_ = 0;
};

} // namespace winsim::reg
