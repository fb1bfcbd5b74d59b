#include "winsim/registry/NameIndex.h"

#include "winsim/text/CodePage.h"

#include <cstring>

namespace winsim::reg {
namespace {

constexpr std::uint32_t kSmallestTable = 16;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

// Eight bytes with the ASCII letters a-z made upper-case, all at once: a
// byte's low seven bits plus 0x1F reach 0x80 from 'a' on, plus 0x05 from
// '{' on; bytes from 0x80 up are left alone.
std::uint64_t upperWord(std::uint64_t word)
{
    const std::uint64_t low7 = word & ~kHighBits;
    const std::uint64_t fromA = low7 + 0x1F1F1F1F1F1F1F1Full;
    const std::uint64_t pastZ = low7 + 0x0505050505050505ull;
    const std::uint64_t letters = fromA & ~pastZ & ~word & kHighBits;
    return word - (letters >> 2);
}

std::uint64_t mix(std::uint64_t h, std::uint64_t word)
{
    h = (h ^ word) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

template <class Word>
std::uint64_t load(const char* bytes)
{
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// Up to eight bytes as a word, the missing ones zero. Shorter pieces are put
// together from two loads that overlap where the piece is not a power of two.
std::uint64_t loadWord(const char* bytes, std::size_t n)
{
    if (n >= 8)
        return load<std::uint64_t>(bytes);
    if (n >= 4)
        return load<std::uint32_t>(bytes) | load<std::uint32_t>(bytes + n - 4) << (8 * (n - 4));
    if (n == 0)
        return 0;
    const auto byte = [&](std::size_t i) { return std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * i); };
    return byte(0) | byte(n / 2) | byte(n - 1);
}

// The hash of a name's folded words, eight bytes at a time, the last one
// padded with zeros; in code page 932 only while no byte from 0x80 up turns
// up, since whether a byte is the second of a double-byte character depends
// on all bytes before it: false then, and the name is hashed a byte at a time.
bool hashWordwise(std::string_view name, bool stopAtHighBytes, std::uint64_t& h)
{
    const std::uint64_t high = stopAtHighBytes ? kHighBits : 0;
    std::size_t at = 0;
    for (; at + 8 <= name.size(); at += 8) {
        const std::uint64_t word = load<std::uint64_t>(name.data() + at);
        if (word & high)
            return false;
        h = mix(h, upperWord(word));
    }
    if (at < name.size()) {
        const std::uint64_t word = loadWord(name.data() + at, name.size() - at);
        if (word & high)
            return false;
        h = mix(h, upperWord(word));
    }
    return true;
}

void hashBytewise(std::string_view name, int codePage, std::uint64_t& h)
{
    char piece[8];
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
        if (n == 8 || i + 1 == name.size()) {
            h = mix(h, loadWord(piece, n));
            n = 0;
        }
    }
}

} // namespace

bool isAscii(std::string_view s)
{
    std::uint64_t any = 0;
    std::size_t at = 0;
    for (; at + 8 <= s.size(); at += 8)
        any |= load<std::uint64_t>(s.data() + at);
    any |= loadWord(s.data() + at, s.size() - at);
    return (any & kHighBits) == 0;
}

std::uint32_t foldedNameHash(std::string_view name, int codePage)
{
    const std::uint64_t seed = 0xC6A4A7935BD1E995ull ^ name.size();
    std::uint64_t h = seed;
    if (!hashWordwise(name, codePage == 932, h)) {
        h = seed;
        hashBytewise(name, codePage, h);
    }
    h *= 0xFF51AFD7ED558CCDull;
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

int compareFoldedNames(std::string_view a, std::string_view b, int codePage)
{
    if (codePage != 932 || (isAscii(a) && isAscii(b))) {
        const std::size_t n = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < n; ++i) {
            const auto x = static_cast<unsigned char>(upper(a[i]));
            const auto y = static_cast<unsigned char>(upper(b[i]));
            if (x != y)
                return x < y ? -1 : 1;
        }
        return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
    }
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

void NameIndex::clear(TreeArena& arena, std::uint32_t room)
{
    const std::uint32_t capacity = std::max(kSmallestTable, room / 3 * 4 + 4);
    if (slots_ && capacity <= capacity_ && capacity_ <= 2 * capacity) {
        std::memset(slots_, 0, sizeof(Slot) * capacity_);
        return;
    }
    if (slots_)
        arena.abandon(sizeof(Slot) * capacity_);
    slots_ = arena.array<Slot>(capacity);
    std::memset(slots_, 0, sizeof(Slot) * capacity);
    capacity_ = capacity;
}

void NameIndex::place(std::uint32_t hash, std::uint32_t position)
{
    std::uint32_t i = home(hash);
    while (slots_[i].position != 0)
        i = i + 1 == capacity_ ? 0 : i + 1;
    slots_[i] = {hash, position + 1};
}

} // namespace winsim::reg
