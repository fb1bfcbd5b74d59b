/*
 * Parses a profile value into an unsigned number: spaces and tabs are skipped, one '-' is taken,
 * then decimal digits with wrapping arithmetic, and negation subtracts from zero, so "-1" gives
 * 0xFFFFFFFF.
 */
#include "winsim/profile/ProfileNumber.h"

namespace winsim::profile {

std::uint32_t parseProfileInt(std::string_view value)
{
    std::size_t pos = 0;
    while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t'))
        ++pos;
    const bool negative = pos < value.size() && value[pos] == '-';
    if (negative)
        ++pos;
    std::uint32_t number = 0;
    for (; pos < value.size() && value[pos] >= '0' && value[pos] <= '9'; ++pos)
        number = number * 10u + static_cast<std::uint32_t>(value[pos] - '0');
    return negative ? 0u - number : number;
}

} // namespace winsim::profile
