/*
 * Reads the leading decimal number of a setting by copying the sign, the digits and one fraction
 * into a string for std::stod. Exponents are not read, so "1e3" gives 1.
 */
#include "platform/SettingNumber.h"

#include <cctype>
#include <cfenv>
#include <cmath>
#include <string>

namespace kivora {

double SettingNumber(std::string_view text)
{
    std::size_t pos = 0;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    std::string number;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-'))
        number += text[pos++];
    bool digits = false;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        number += text[pos++];
        digits = true;
    }
    if (pos < text.size() && text[pos] == '.') {
        number += text[pos++];
        while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
            number += text[pos++];
            digits = true;
        }
    }
    // A sign or point without any digit, as in "-" or ".", reads as 0, while ".5" still reads 0.5.
    if (!digits)
        return 0.0;
    try {
        return std::stod(number);
    } catch (...) {
        return 0.0; // out of range: as good as no number
    }
}

long long SettingWholeNumber(std::string_view text)
{
    const double value = SettingNumber(text);
    // Values beyond about ±9e18, outside what long long holds, read as 0.
    if (!(std::fabs(value) < 9.0e18))
        return 0;
    // The default rounding mode rounds halves to the even neighbour.
    return std::llrint(value);
}

} // namespace kivora
