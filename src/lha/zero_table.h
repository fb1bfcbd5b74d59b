// Tables that start as zeros and cost nothing until they are written.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "work_memory.h"

namespace lha::detail {

// An array of zeros cut from fresh memory (WorkMemory), whose pages the
// system zeroes when they are first touched: a short input pays only for
// the parts of a table it uses. A table filled up front would cost every
// process the whole table. The memory outlives the table and goes back
// with it.
template <typename T>
class ZeroTable {
    static_assert(std::is_trivial_v<T>);

public:
    ZeroTable(std::size_t size, WorkMemory& memory)
        : data_(static_cast<T*>(memory.take(size * sizeof(T)))), size_(size) {}
    ZeroTable(const ZeroTable&) = delete;
    ZeroTable& operator=(const ZeroTable&) = delete;

    // Zeroes the whole table again (its pages are in use by then anyway).
    void clear() { std::memset(static_cast<void*>(data_), 0, size_ * sizeof(T)); }

    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    std::size_t size() const { return size_; }

private:
    T* data_;
    std::size_t size_;
};

}  // namespace lha::detail
