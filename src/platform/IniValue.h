#pragma once
// How a stored setting reads as a number: the decimal number at the start of
// the text (leading blanks skipped, a sign and a fraction allowed); a text
// that does not start with a number, "no ent" included, reads as 0.
#include <string_view>

namespace kivora {

double LeadingNumber(std::string_view text);
// The leading number rounded to a whole number, halves to the even
// neighbour, as a control's whole-number property takes it.
long long LeadingWholeNumber(std::string_view text);

} // namespace kivora
