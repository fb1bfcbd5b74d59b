/*
 * Packs and unpacks the MS-DOS date/time word and converts between LocalTime and Unix seconds. The
 * Unix conversions go through the C library's local time zone.
 */
#include "dos_time.h"

#include <algorithm>
#include <ctime>

namespace lha::detail {

std::uint32_t toDosTime(const LocalTime& t) {
    // The DOS year field is 7 bits counted from 1980, so it holds 1980..2107. Years outside that
    // range are clamped; the other fields are not.
    const int year = std::clamp(t.year, 1980, 2107);
    const std::uint32_t date = static_cast<std::uint32_t>(((year - 1980) << 9) | (t.month << 5) | t.day);
    // Seconds are stored halved, so 59 is stored as 29 and reads back as 58.
    const std::uint32_t time = static_cast<std::uint32_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
    return (date << 16) | time;
}

LocalTime fromDosTime(std::uint32_t dos) {
    const std::uint32_t date = dos >> 16, time = dos & 0xFFFF;
    LocalTime t;
    t.year = 1980 + static_cast<int>(date >> 9);
    t.month = static_cast<int>((date >> 5) & 0x0F);
    t.day = static_cast<int>(date & 0x1F);
    t.hour = static_cast<int>(time >> 11);
    t.minute = static_cast<int>((time >> 5) & 0x3F);
    t.second = static_cast<int>((time & 0x1F) * 2);
    return t;
}

std::int64_t toUnixTime(const LocalTime& t) {
    std::tm tm{};
    tm.tm_year = t.year - 1900;
    tm.tm_mon = t.month - 1;
    tm.tm_mday = t.day;
    tm.tm_hour = t.hour;
    tm.tm_min = t.minute;
    tm.tm_sec = t.second;
    // −1 lets mktime decide whether daylight saving time applies.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

LocalTime fromUnixTime(std::int64_t seconds) {
    const std::time_t value = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // If localtime_r fails, a default LocalTime is returned instead.
    if (localtime_r(&value, &tm) == nullptr) return LocalTime{};
    return LocalTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace lha::detail
