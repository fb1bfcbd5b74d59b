// Conversions between the machine's local time and the time fields of LHA
// headers: MS-DOS date/time (levels 0 and 1, local time) and Unix time
// (level 2, UTC, converted with the host's time zone).
#pragma once

#include <lha/volume.h>

#include <cstdint>

namespace lha::detail {

std::uint32_t toDosTime(const LocalTime& t);  // date in the high word
LocalTime fromDosTime(std::uint32_t dos);
std::int64_t toUnixTime(const LocalTime& t);
LocalTime fromUnixTime(std::int64_t seconds);

}  // namespace lha::detail
