#pragma once
// How the tuning window's text boxes read as numbers.
#include <QString>

#include <cstdint>
#include <optional>

namespace kivora::tuning {

// The digits a cache-size field keeps as it is typed: leading blanks
// skipped, then the leading digits; "" when the text begins with none (an
// empty field stays empty rather than turning into a harmful 0).
QString LeadingDigits(const QString& text);

// The whole number that a field's leading characters spell (blanks skipped,
// a fraction rounded half to even), when it is one from 0 to 2147483647;
// nullopt when the text spells no number or one outside that range.
std::optional<std::int32_t> FieldNumber(const QString& text);

} // namespace kivora::tuning
