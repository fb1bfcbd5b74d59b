#pragma once
// How a stored setting reads as a number, wherever the program reads one:
// the decimal number at the start of the text (leading blanks and tabs
// skipped, a sign and a fraction allowed); a text that does not start with
// a number, "no ent" included, reads as 0.
#include <string_view>

namespace kivora {

double SettingNumber(std::string_view text);
// The setting's number rounded to a whole number, halves to the even
// neighbour, as a control's whole-number property or a count takes it:
// "2.7" and "\t3" read as 3, "2.5" as 2.
long long SettingWholeNumber(std::string_view text);

} // namespace kivora
