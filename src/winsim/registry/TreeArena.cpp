#include "winsim/registry/TreeArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>

namespace winsim::reg {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
constexpr std::size_t kSmallestBlock = 4096;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

char* alignUp(char* at, std::size_t alignment)
{
    return reinterpret_cast<char*>(roundUp(reinterpret_cast<std::uintptr_t>(at), alignment));
}

// Anonymous memory of `size` bytes (a multiple of kHugePage) aligned to a
// huge page and asked to be backed by huge pages; null when there is none.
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

TreeArena::TreeArena(std::size_t expectedBytes)
{
    // A tree read from a text takes about as many bytes as the text, of
    // which the lists of its keys are a small part.
    objects_.nextBlockSize = std::max(expectedBytes, kSmallestBlock);
    arrays_.nextBlockSize = std::max(expectedBytes / 4, kSmallestBlock);
}

TreeArena::~TreeArena()
{
    for (const Block& block : blocks_) {
        if (block.mapped)
            ::munmap(block.base, block.size);
        else
            ::operator delete(block.base);
    }
}

void* TreeArena::addBlock(std::size_t size)
{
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
    return base;
}

void* TreeArena::cut(Region& region, std::size_t bytes, std::size_t alignment)
{
    char* at = region.next ? alignUp(region.next, alignment) : nullptr;
    if (!at || at + bytes > region.end) {
        const std::size_t need = bytes + alignment;
        if (region.next && need > region.nextBlockSize / 2) {
            // A large piece gets a block of its own, so that the room left in
            // the region's block still serves the small ones.
            used_ += bytes;
            return alignUp(static_cast<char*>(addBlock(need)), alignment);
        }
        const std::size_t size = std::max(need, region.nextBlockSize);
        region.next = static_cast<char*>(addBlock(size));
        region.end = region.next + blocks_.back().size;
        region.nextBlockSize = std::min(std::max(region.nextBlockSize, size / 2) * 2, kHugePage);
        at = alignUp(region.next, alignment);
    }
    region.next = at + bytes;
    used_ += bytes;
    return at;
}

bool TreeArena::extendLastArray(void* items, std::size_t oldBytes, std::size_t newBytes)
{
    char* start = static_cast<char*>(items);
    if (start + oldBytes != arrays_.next || start + newBytes > arrays_.end)
        return false;
    arrays_.next = start + newBytes;
    used_ += newBytes - oldBytes;
    return true;
}

void* TreeArena::growArray(void* items, std::size_t usedBytes, std::size_t oldBytes, std::size_t newBytes,
                           std::size_t alignment)
{
    if (items && extendLastArray(items, oldBytes, newBytes))
        return items;
    void* moved = cut(arrays_, newBytes, alignment);
    if (usedBytes > 0)
        std::memcpy(moved, items, usedBytes);
    abandon(oldBytes);
    return moved;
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
