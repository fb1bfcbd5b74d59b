#include "backup/SetCode.h"

#include <cstdio>

namespace kivora::backup {

std::int64_t MinutesSinceEpoch(std::time_t machineTime)
{
    // Both times cut to their whole minute: floor, also before the epoch.
    std::int64_t seconds = static_cast<std::int64_t>(machineTime) - kCodeEpoch;
    std::int64_t minutes = seconds / 60;
    if (seconds % 60 < 0)
        --minutes;
    return minutes;
}

std::string SetCodeText(std::int64_t minutes)
{
    // The low 32 bits are the two's-complement form of the 32-bit number.
    char hex[16];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(static_cast<std::uint32_t>(minutes)));
    // The last six characters, or all when there are fewer: before
    // 1999-01-01 00:16 the code has only five.
    std::string padded = std::string("0000") + hex;
    return padded.size() > 6 ? padded.substr(padded.size() - 6) : padded;
}

std::optional<std::uint32_t> ParseSetCode(std::string_view name)
{
    if (name.size() < 6)
        return std::nullopt;
    std::uint32_t code = 0;
    for (char c : name.substr(name.size() - 6)) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        code = code * 16 + static_cast<std::uint32_t>(digit);
    }
    return code;
}

std::int64_t SetMinutes(std::uint32_t code, std::int64_t presentMinutes)
{
    // Until the codes have wrapped a code is its own minute: a clock that
    // was set back (a reset clock) must not move older sets by 31.9 years.
    if (presentMinutes < kCodePeriod)
        return code;
    std::int64_t presentCode = ((presentMinutes % kCodePeriod) + kCodePeriod) % kCodePeriod;
    std::int64_t age = ((presentCode - static_cast<std::int64_t>(code)) % kCodePeriod + kCodePeriod) % kCodePeriod;
    if (age > kCodePeriod - kFutureTolerance)
        age -= kCodePeriod;
    return presentMinutes - age;
}

} // namespace kivora::backup
