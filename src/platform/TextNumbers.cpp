/*
 * Parses numbers held as text through one shared scanner, numberPrefix, which reads the longest
 * number at the start of a string and reports where it stopped and whether it saw a digit.
 * ReadWholeNumber trims the text, scans it, and accepts the result only when the scan used the
 * whole text and the rounded value fits 16 bits. ValNumber first drops spaces, tabs and line feeds
 * anywhere, then takes whatever prefix value the scan found. TextIndex applies the same
 * round-and-range rule to an index that has already been computed.
 */
#include "platform/TextNumbers.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace kivora {

namespace {

// Held as doubles so that rounded doubles compare against them directly, with no conversion:
// -32768 and 32767.
constexpr double kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr double kInt16Max = std::numeric_limits<std::int16_t>::max();

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Gives the digit value 0–15, or -1 for any other character; the caller rejects values not below
// its radix, so an octal scan stops at '8' or 'A'.
int hexValue(QChar c)
{
    if (isDigit(c))
        return c.unicode() - u'0';
    const char16_t lower = QChar::toLower(c.unicode());
    return lower >= u'a' && lower <= u'f' ? lower - u'a' + 10 : -1;
}

// A number written "&H1F" (hex) or "&O17" (octal), as far as its digits go;
// read as a 16-bit, then 32-bit two's-complement number, as the runtime does.
double radixNumber(const QString& text, qsizetype& pos, int radix)
{
    std::uint64_t value = 0;
    bool any = false;
    while (pos < text.size()) {
        const int digit = hexValue(text[pos]);
        if (digit < 0 || digit >= radix)
            break;
        // The mask keeps only the low 32 bits, so a long run of digits wraps instead of
        // overflowing: "&H1FFFFFFFF" keeps 0xFFFFFFFF.
        value = (value * static_cast<unsigned>(radix) + static_cast<unsigned>(digit)) & 0xFFFFFFFFu;
        any = true;
        ++pos;
    }
    // With no digit after the prefix, pos stays where it was, so the caller sees that no digits
    // were read.
    if (!any)
        return 0;
    // "&HFFFF" is 65535, which fits here and reads as int16 -1; "&H10000" is 65536 and reads as
    // int32 65536; "&HFFFFFFFF" reads as int32 -1.
    if (value <= 0xFFFF)
        return static_cast<std::int16_t>(value);
    return static_cast<std::int32_t>(value);
}

// Reads the number at the start of `text` (already free of blanks where the
// caller wants them skipped): sign, digits, fraction, exponent (E or D), or
// a radix prefix. `pos` ends after the last character used; `digits` tells
// whether any digit was seen.
double numberPrefix(const QString& text, qsizetype& pos, bool& digits)
{
    pos = 0;
    digits = false;
    // A radix prefix counts only at position 0, so "-&H1" takes the sign, finds no digit and
    // yields 0.
    if (text.size() >= 2 && text[0] == u'&') {
        const char16_t prefix = QChar::toUpper(text[1].unicode());
        if (prefix == u'H' || prefix == u'O') {
            pos = 2;
            const qsizetype start = pos;
            const double value = radixNumber(text, pos, prefix == u'H' ? 16 : 8);
            digits = pos > start;
            return value;
        }
    }
    QString plain;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        plain += text[pos++];
    while (pos < text.size() && isDigit(text[pos])) {
        plain += text[pos++];
        digits = true;
    }
    // A dot is consumed only when digits stand before it or after it, so "." alone leaves digits
    // false, while ".5" reads as 0.5.
    if (pos < text.size() && text[pos] == u'.') {
        qsizetype after = pos + 1;
        QString fraction;
        while (after < text.size() && isDigit(text[after]))
            fraction += text[after++];
        if (digits || !fraction.isEmpty()) {
            plain += u'.' + fraction;
            digits = digits || !fraction.isEmpty();
            pos = after;
        }
    }
    if (digits && pos < text.size() && (text[pos].toUpper() == u'E' || text[pos].toUpper() == u'D')) {
        qsizetype after = pos + 1;
        QString exponent = QStringLiteral("e");
        if (after < text.size() && (text[after] == u'+' || text[after] == u'-'))
            exponent += text[after++];
        bool exponentDigits = false;
        while (after < text.size() && isDigit(text[after])) {
            exponent += text[after++];
            exponentDigits = true;
        }
        if (exponentDigits) {
            plain += exponent;
            pos = after;
        }
    }
    if (!digits)
        return 0;
    bool ok = false;
    const double value = plain.toDouble(&ok);
    return ok ? value : 0;
}

} // namespace

// "  12.5 " gives 12 (half to even) and "13.5" gives 14. "12a" fails because pos stops before the
// 'a', and "40000" fails on range. "&HFFFF" gives -1.
std::optional<int> ReadWholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype pos = 0;
    bool digits = false;
    const double value = numberPrefix(trimmed, pos, digits);
    if (!digits || pos != trimmed.size() || !std::isfinite(value))
        return std::nullopt;
    const double rounded = std::nearbyint(value); // half to even
    if (rounded < kInt16Min || rounded > kInt16Max)
        return std::nullopt;
    return static_cast<int>(rounded);
}

// "1 2 3" gives 123 because blanks go first; "12abc" gives 12; "abc" gives 0. A carriage return is
// not dropped, so "1\r2" stops at it and gives 1.
double ValNumber(const QString& text)
{
    QString compact;
    compact.reserve(text.size());
    for (QChar c : text) {
        if (c != u' ' && c != u'\t' && c != u'\n')
            compact += c;
    }
    qsizetype pos = 0;
    bool digits = false;
    const double value = numberPrefix(compact, pos, digits);
    return std::isfinite(value) ? value : 0;
}

// Base 5.5 with offset 1000 gives 1006, since 1006.5 rounds to the even 1006. Base 32000 with
// offset 1000 gives 33000, which is out of range, so the result is nullopt. A NaN base fails the
// isfinite test.
std::optional<int> TextIndex(double base, int offset)
{
    const double rounded = std::nearbyint(base + offset);
    if (!std::isfinite(rounded) || rounded < kInt16Min || rounded > kInt16Max)
        return std::nullopt;
    return static_cast<int>(rounded);
}

} // namespace kivora
