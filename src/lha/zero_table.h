// Tables that start as zeros and cost nothing until they are written.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace lha::detail {

// An array of zeros from calloc: large blocks come from fresh pages that
// the system zeroes when they are first touched, so a short input pays only
// for the few parts of a table it uses. A page fault is dear on some
// machines; a table filled up front costs every process the whole table.
template <typename T>
class ZeroTable {
    static_assert(std::is_trivial_v<T>);

public:
    explicit ZeroTable(std::size_t size) : data_(static_cast<T*>(std::calloc(size, sizeof(T)))), size_(size) {
        if (!data_) throw std::bad_alloc();
    }
    ZeroTable(const ZeroTable&) = delete;
    ZeroTable& operator=(const ZeroTable&) = delete;

    // Zeroes the whole table again (its pages are in use by then anyway).
    void clear() { std::memset(static_cast<void*>(data_.get()), 0, size_ * sizeof(T)); }

    T& operator[](std::size_t i) { return data_.get()[i]; }
    const T& operator[](std::size_t i) const { return data_.get()[i]; }
    T* begin() { return data_.get(); }
    T* end() { return data_.get() + size_; }
    std::size_t size() const { return size_; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> data_;
    std::size_t size_;
};

}  // namespace lha::detail
