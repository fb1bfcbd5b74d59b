#pragma once
// Scanning registry text for line ends, and for the bytes that matter when
// reading or writing a quoted text: double quotes, backslashes and, in code
// page 932, bytes from 0x80 up, which may start a double-byte character
// whose second byte looks like a backslash. Sixteen bytes at a time where
// the processor can.
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace winsim::reg {

// The position of the first byte from `pos` on that is a double quote or a
// backslash, or, when `dbcs`, from 0x80 up, or, when `controls`, below
// 0x20; the size of `t` when none is.
inline std::size_t nextQuoteOrBackslash(std::string_view t, std::size_t pos, bool dbcs, bool controls = false)
{
#if defined(__SSE2__)
    const __m128i quote = _mm_set1_epi8('"');
    const __m128i backslash = _mm_set1_epi8('\\');
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; pos + 16 <= t.size(); pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + pos));
        int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        if (dbcs)
            hits |= _mm_movemask_epi8(bytes);
        if (controls)
            hits |= _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_max_epu8(bytes, lastControl), lastControl));
        if (hits != 0)
            return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
#endif
    for (; pos < t.size(); ++pos) {
        const auto c = static_cast<unsigned char>(t[pos]);
        if (c == '"' || c == '\\' || (dbcs && c >= 0x80) || (controls && c < 0x20))
            return pos;
    }
    return pos;
}

// The position of the first line feed from `pos` on, or npos. Lines are
// short: a call to memchr for each costs more than this loop.
inline std::size_t nextLineFeed(std::string_view t, std::size_t pos)
{
#if defined(__SSE2__)
    const __m128i lineFeed = _mm_set1_epi8('\n');
    for (; pos + 16 <= t.size(); pos += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t.data() + pos));
        const int hits = _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeed));
        if (hits != 0)
            return pos + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hits)));
    }
#endif
    for (; pos < t.size(); ++pos)
        if (t[pos] == '\n')
            return pos;
    return std::string_view::npos;
}

} // namespace winsim::reg
