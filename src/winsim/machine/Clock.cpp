/*
 * Gives local wall time as a count of seconds that gmtime turns back into local fields. The count
 * comes either from the host clock or from a pinned start that advances with a steady clock.
 */
#include "winsim/machine/Clock.h"

#include <cstdio>
#include <cstdlib>

namespace winsim {

Clock::Clock() : Clock(std::getenv("WINSIM_NOW") ? parse(std::getenv("WINSIM_NOW")) : std::nullopt) {}

Clock::Clock(std::optional<std::time_t> pinnedStart)
    : pinnedStart_(pinnedStart), started_(std::chrono::steady_clock::now())
{
}

std::time_t Clock::now() const
{
    if (pinnedStart_) {
        auto elapsed = std::chrono::steady_clock::now() - started_;
        // Only whole elapsed seconds are added, so the pinned clock moves in steps of one second.
        return *pinnedStart_ + std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    }
    std::time_t host = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&host, &local);
    // Adding tm_gmtoff moves the count by the zone's offset, so gmtime reads local time.
    return host + local.tm_gmtoff;
}

std::optional<std::time_t> Clock::parse(const std::string& text)
{
    std::tm tm{};
    int seconds = 0;
    int n = std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                        &tm.tm_min, &seconds);
    // Seconds are optional: "2001-03-04 05:06" makes n 5 and leaves seconds at 0, and timegm then
    // reads the fields as UTC.
    if (n < 5 || tm.tm_mon < 1 || tm.tm_mon > 12 || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_hour > 23 ||
        tm.tm_min > 59 || seconds < 0 || seconds > 59)
        return std::nullopt;
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    tm.tm_sec = seconds;
    return ::timegm(&tm);
}

} // namespace winsim
