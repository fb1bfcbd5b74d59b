/*
 * Backs WorkMemory with one anonymous private mapping aligned to a 2 MiB page, handing out pieces
 * by moving an offset forward. When the mapping fails or is used up, it falls back to zeroed heap
 * blocks. The constructor sets base_ and size_; take advances used_ and records heap blocks in
 * heap_, and the destructor releases both.
 */
#include "work_memory.h"

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/mman.h>

namespace lha::detail {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

}  // namespace

WorkMemory::WorkMemory(std::size_t bytes) {
    // Mapped with a huge page's room to spare, and trimmed to start on one.
    const std::size_t size = roundUp(bytes, kHugePage);
    // The extra huge page of room guarantees that a page-aligned run of size bytes lies inside the
    // mapping.
    void* raw = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // base_ stays null here, so take serves every piece from the heap.
    if (raw == MAP_FAILED) return;  // every piece from the heap
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = roundUp(start, kHugePage);
    if (aligned > start) ::munmap(raw, aligned - start);
    // Head and tail together are one huge page: a start 1 MiB past a boundary trims 1 MiB in front
    // and 1 MiB behind.
    if (const std::uintptr_t tail = start + size + kHugePage - (aligned + size); tail > 0)
        ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    base_ = reinterpret_cast<char*>(aligned);
    size_ = size;
}

WorkMemory::~WorkMemory() {
    for (void* block : heap_) std::free(block);
    if (base_) ::munmap(base_, size_);
}

void* WorkMemory::take(std::size_t bytes, std::size_t alignment) {
    const std::size_t at = roundUp(used_, alignment);
    if (base_ && at + bytes <= size_) {
        used_ = at + bytes;
        return base_ + at;
    }
    // aligned_alloc wants a size that is a multiple of the alignment, which roundUp gives; max
    // keeps a zero-byte request from asking for zero bytes.
    void* block = std::aligned_alloc(alignment, roundUp(std::max<std::size_t>(bytes, 1), alignment));
    if (!block) throw std::bad_alloc();
    // Heap memory is not zero on its own, so it is cleared here to keep take's promise of zeros.
    std::memset(block, 0, bytes);
    heap_.push_back(block);
    return block;
}

}  // namespace lha::detail
