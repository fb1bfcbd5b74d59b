#pragma once
// Memory for one registry tree. Every key, value and name of a hive lives in
// a few large blocks that go away together with the tree: a hive of a
// hundred thousand values is then a handful of allocations rather than a few
// hundred thousand, and its blocks are backed by huge pages where the host
// offers them, so that a new process that reads the hive pays a few page
// faults instead of one for every 4 KiB it fills.
//
// Nothing is given back on its own: bytes that a change leaves unused (a
// replaced value, an array that grew, a deleted key) stay until the tree
// goes. wastedBytes() tells how much of that there is, so that the owner can
// build the tree afresh once it has grown too much.
#include <cstddef>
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

    void* allocate(std::size_t bytes, std::size_t alignment);

    // Objects kept here are never destroyed one by one, so they must not own
    // anything outside the arena.
    template <class T, class... Args>
    T* make(Args&&... args)
    {
        static_assert(std::is_trivially_destructible_v<T>);
        return new (allocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
    }
    template <class T>
    T* array(std::size_t count)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return static_cast<T*>(allocate(sizeof(T) * count, alignof(T)));
    }
    std::string_view copy(std::string_view bytes);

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
    // A new block of at least `atLeast` bytes; the current one for the next
    // allocations when `makeCurrent`.
    void* addBlock(std::size_t atLeast, bool makeCurrent);

    std::vector<Block> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t nextBlockSize_;
    std::size_t used_ = 0;
    std::size_t wasted_ = 0;
};

} // namespace winsim::reg
