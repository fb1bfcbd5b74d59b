#include "match_finder.h"

namespace lha::detail {

MatchFinder::MatchFinder(std::span<const std::uint8_t> data, int dictBits, WorkMemory& memory)
    : data_(data.data()),
      size_(data.size()),
      maxDistance_((std::int32_t{1} << dictBits) - 1),
      short_(dictBits, memory),
      long_(dictBits, memory),
      latest3_(std::size_t{1} << kHash3Bits, memory),
      second3_(std::size_t{1} << kHash3Bits, memory) {}

void MatchFinder::slide(std::size_t shift) {
    const auto by = static_cast<std::int32_t>(shift);
    short_.slide(by);
    long_.slide(by);
    // The three-byte tables keep the low 16 bits of positions, which a
    // slide by whole multiples of 64 KiB leaves as they are.
}

void MatchFinder::restart() {
    short_.clear();
    long_.clear();
    latest3_.clear();
    second3_.clear();
    latestBefore3_ = secondBefore3_ = 0;
}

}  // namespace lha::detail
