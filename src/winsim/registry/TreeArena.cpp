#include "winsim/registry/TreeArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace winsim::reg {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kFirstSmallBlock = 4096;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

// Anonymous memory of `size` bytes (a multiple of kHugePage) aligned to a
// huge page, and asked to be backed by huge pages; null when the host has none to give.
void* mapHugeAligned(std::size_t size)
{
    const std::size_t span = size + kHugePage;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    if (const std::size_t tail = start + span - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    // Where the host does not do huge pages this is refused and the memory
    // stays in ordinary pages, which is only slower.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

} // namespace

TreeArena::TreeArena(std::size_t expectedBytes) : nextBlockSize_(std::max(expectedBytes, kFirstSmallBlock)) {}

TreeArena::~TreeArena()
{
    for (const Block& block : blocks_) {
        if (block.mapped)
            ::munmap(block.base, block.size);
        else
            ::operator delete(block.base);
    }
}

void* TreeArena::addBlock(std::size_t atLeast, bool makeCurrent)
{
    std::size_t size = makeCurrent ? std::max(atLeast, nextBlockSize_) : atLeast;
    void* base = nullptr;
    bool mapped = false;
    if (size >= kHugePage / 2) {
        size = roundUp(size, kHugePage);
        base = mapHugeAligned(size);
        mapped = base != nullptr;
    }
    if (!base)
        base = ::operator new(size);
    blocks_.push_back({base, size, mapped});
    if (makeCurrent) {
        next_ = static_cast<char*>(base);
        end_ = next_ + size;
        nextBlockSize_ = std::min(std::max(nextBlockSize_, size / 2) * 2, kHugePage);
    }
    return base;
}

void* TreeArena::allocate(std::size_t bytes, std::size_t alignment)
{
    auto fits = [&] {
        const std::uintptr_t at = roundUp(reinterpret_cast<std::uintptr_t>(next_), alignment);
        return next_ && at + bytes <= reinterpret_cast<std::uintptr_t>(end_);
    };
    if (!fits()) {
        // A large request gets a block of its own, so that the room left in
        // the current block still serves the small ones.
        if (next_ && bytes + alignment > nextBlockSize_ / 2) {
            used_ += bytes;
            return reinterpret_cast<void*>(
                roundUp(reinterpret_cast<std::uintptr_t>(addBlock(bytes + alignment, false)), alignment));
        }
        addBlock(bytes + alignment, true);
    }
    char* at = reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(next_), alignment));
    next_ = at + bytes;
    used_ += bytes;
    return at;
}

std::string_view TreeArena::copy(std::string_view bytes)
{
    if (bytes.empty())
        return {};
    char* at = static_cast<char*>(allocate(bytes.size(), 1));
    std::memcpy(at, bytes.data(), bytes.size());
    return {at, bytes.size()};
}

} // namespace winsim::reg
