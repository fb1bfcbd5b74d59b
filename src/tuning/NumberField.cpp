/*
 * Turns cache-size field text into digits as it is typed, and into a checked 32-bit number when it
 * is saved.
 */
#include "tuning/NumberField.h"

#include "platform/SettingNumber.h"
#include "platform/QtText.h"

#include <cmath>

namespace kivora::tuning {
namespace {

qsizetype firstNonBlank(const QString& text)
{
    qsizetype at = 0;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    return at;
}

} // namespace

QString LeadingDigits(const QString& text)
{
    const qsizetype start = firstNonBlank(text);
    qsizetype end = start;
    while (end < text.size() && text[end] >= u'0' && text[end] <= u'9')
        ++end;
    return text.mid(start, end - start);
}

std::optional<std::int32_t> FieldNumber(const QString& text)
{
    // SettingNumber reads 0 for a text that spells no number: tell the two apart.
    qsizetype at = firstNonBlank(text);
    // Only an optional "+" and then an optional "." may come before the first digit, so "-3",
    // "abc" and "" give nullopt before SettingNumber is asked.
    if (at < text.size() && text[at] == u'+')
        ++at;
    if (at < text.size() && text[at] == u'.')
        ++at;
    if (at >= text.size() || text[at] < u'0' || text[at] > u'9')
        return std::nullopt;
    const double value = std::nearbyint(SettingNumber(FromQt(text))); // halves to even
    // The test is written as a negation so that a NaN fails too; "3000000000" is also refused
    // here.
    if (!(value >= 0 && value <= 2147483647.0))
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace kivora::tuning
