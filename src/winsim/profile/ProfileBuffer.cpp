/*
 * Copies profile results into a caller's char buffer under GetPrivateProfileString's size rules.
 * Both functions write nothing for a null buffer or a size of 0.
 */
#include "winsim/profile/ProfileBuffer.h"

#include <algorithm>
#include <cstring>

namespace winsim::profile {

std::uint32_t copyText(std::string_view text, char* buffer, std::uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    // size - 1 leaves room for the NUL: "abcdef" in size 4 gives "abc" and returns 3.
    const auto copied = static_cast<std::uint32_t>(std::min<std::size_t>(text.size(), size - 1));
    std::memcpy(buffer, text.data(), copied);
    buffer[copied] = '\0';
    return copied;
}

std::uint32_t copyList(const std::vector<std::string>& names, char* buffer, std::uint32_t size)
{
    if (!buffer || size == 0)
        return 0;
    std::string list;
    for (const auto& name : names) {
        list += name;
        list += '\0';
    }
    if (list.empty() || size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    // Names "a" and "b" make a 4-byte list; size 6 takes it whole, while size 5 gets "a\0b" plus
    // two NULs and returns 3.
    if (list.size() + 2 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        return static_cast<std::uint32_t>(list.size());
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

} // namespace winsim::profile
