// Memory for an encoder's buffer, tables and tokens, in one mapping that
// the system may back by huge pages.
#pragma once

#include <cstddef>
#include <memory_resource>
#include <vector>

namespace lha::detail {

// One block of fresh memory, zeroed by the system where it is first
// touched, that pieces are cut from and that goes back whole. It is
// aligned to a huge page and advised as one: on machines where a page
// fault costs 20 µs a packer that touched two MiB of tables a page at a
// time paid ten milliseconds before its first byte, more than packing a
// small file takes. Where the system does not do huge pages the memory is
// in ordinary pages, which is only slower. Pieces asked for beyond the
// block come from the heap.
class WorkMemory final : public std::pmr::memory_resource {
public:
    explicit WorkMemory(std::size_t bytes);
    ~WorkMemory() override;
    WorkMemory(const WorkMemory&) = delete;
    WorkMemory& operator=(const WorkMemory&) = delete;

    // `bytes` of zeros (from the block; from the heap, zeroed, when it is used up).
    void* take(std::size_t bytes, std::size_t alignment = 64);

private:
    void* do_allocate(std::size_t bytes, std::size_t alignment) override { return take(bytes, alignment); }
    // Pieces go back with the whole block.
    void do_deallocate(void*, std::size_t, std::size_t) override {}
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

    char* base_ = nullptr;
    std::size_t size_ = 0;
    std::size_t used_ = 0;
    std::vector<void*> heap_;
};

}  // namespace lha::detail
