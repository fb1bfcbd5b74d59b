#include "winsim/registry/NameIndex.h"

#include "winsim/text/CodePage.h"

#include <cstring>

namespace winsim::reg {
namespace {

constexpr std::uint32_t kSmallestTable = 16;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Folds `name` a piece at a time into a small buffer and hands each piece on;
// in code page 932 a double-byte character is never cut between two pieces' folding.
template <class Take>
void foldInPieces(std::string_view name, int codePage, Take&& take)
{
    constexpr std::size_t kPiece = 64;
    char piece[kPiece];
    if (codePage != 932) {
        for (std::size_t at = 0; at < name.size(); at += kPiece) {
            const std::size_t n = std::min(kPiece, name.size() - at);
            for (std::size_t k = 0; k < n; ++k)
                piece[k] = upper(name[at + k]);
            take(piece, n);
        }
        return;
    }
    std::size_t n = 0;
    bool trail = false; // the next byte is the second of a double-byte character
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = name[i];
        if (trail) {
            piece[n++] = c;
            trail = false;
        } else if (text::isLeadByte(static_cast<unsigned char>(c), codePage) && i + 1 < name.size()) {
            piece[n++] = c;
            trail = true;
        } else {
            piece[n++] = upper(c);
        }
        if (n == kPiece) {
            take(piece, n);
            n = 0;
        }
    }
    if (n > 0)
        take(piece, n);
}

std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

} // namespace

std::uint32_t foldedNameHash(std::string_view name, int codePage)
{
    std::uint64_t h = 0xC6A4A7935BD1E995ull ^ name.size();
    foldInPieces(name, codePage, [&](const char* bytes, std::size_t n) {
        std::size_t k = 0;
        for (; k + 8 <= n; k += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + k, 8);
            h = mix(h, word);
        }
        if (k < n) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + k, n - k);
            h = mix(h, word);
        }
    });
    h *= 0xFF51AFD7ED558CCDull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

int compareFoldedNames(std::string_view a, std::string_view b, int codePage)
{
    bool trailA = false, trailB = false;
    auto fold = [&](std::string_view s, std::size_t i, bool& trail) {
        const char c = s[i];
        if (trail) {
            trail = false;
            return c;
        }
        if (text::isLeadByte(static_cast<unsigned char>(c), codePage) && i + 1 < s.size()) {
            trail = true;
            return c;
        }
        return upper(c);
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto x = static_cast<unsigned char>(fold(a, i, trailA));
        const auto y = static_cast<unsigned char>(fold(b, i, trailB));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

void NameIndex::clear(TreeArena& arena, std::uint32_t count)
{
    std::uint32_t capacity = kSmallestTable;
    while (capacity / 4 * 3 < count + 1)
        capacity *= 2;
    if (slots_ && capacity <= mask_ + 1) {
        std::memset(slots_, 0, sizeof(Slot) * (mask_ + 1));
        return;
    }
    if (slots_)
        arena.abandon(sizeof(Slot) * (mask_ + 1));
    slots_ = arena.array<Slot>(capacity);
    std::memset(slots_, 0, sizeof(Slot) * capacity);
    mask_ = capacity - 1;
}

void NameIndex::place(std::uint32_t hash, std::uint32_t position)
{
    std::uint32_t i = hash & mask_;
    while (slots_[i].position != 0)
        i = (i + 1) & mask_;
    slots_[i] = {hash, position + 1};
}

void NameIndex::insert(TreeArena& arena, std::uint32_t hash, std::uint32_t position)
{
    if ((size_ + 1) * 4 > (mask_ + 1) * 3) {
        const Slot* old = slots_;
        const std::uint32_t oldCapacity = old ? mask_ + 1 : 0;
        slots_ = nullptr;
        clear(arena, size_ + 1);
        for (std::uint32_t i = 0; i < oldCapacity; ++i)
            if (old[i].position != 0)
                place(old[i].hash, old[i].position - 1);
        if (old)
            arena.abandon(sizeof(Slot) * oldCapacity);
    }
    place(hash, position);
    ++size_;
}

} // namespace winsim::reg
