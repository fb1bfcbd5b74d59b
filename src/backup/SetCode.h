#pragma once
// The set code: the minute of a run counted from 1 January 1999, 00:00 on
// the machine's clock, as six upper-case hexadecimal digits. The count
// outgrows six digits on 24 November 2030, 20:16, and the codes start again
// from 000000. Until the present minute is past that wrap a code is read as
// the minute it counts; after it, relative to the present minute (the most
// recent minute that carries it), which gives sets made after the wrap their
// true dates and lets the rotation order sets by age.
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace kivora::backup {

// 1999-01-01 00:00 as machine time (seconds, read with gmtime).
inline constexpr std::time_t kCodeEpoch = 915148800;
// Codes repeat after 16^6 minutes (about 31.9 years).
inline constexpr std::int64_t kCodePeriod = std::int64_t{1} << 24;
// A code up to a day ahead of the present minute is taken as a set from a
// clock that ran ahead (a time-zone slip), not as one from 31.9 years ago.
inline constexpr std::int64_t kFutureTolerance = 1440;

// Whole minutes from the epoch to the minute of `machineTime`.
std::int64_t MinutesSinceEpoch(std::time_t machineTime);

// The six characters of the code of a minute count: the count as a 32-bit
// signed number, in hexadecimal, "0000" put in front, the last six kept
// (five for the first sixteen minutes, which have one hex digit).
std::string SetCodeText(std::int64_t minutes);

// The code in the last six characters of a name; nullopt when they are not
// six hexadecimal digits.
std::optional<std::uint32_t> ParseSetCode(std::string_view name);

// The minute count of the set that carries `code`, as seen at `presentMinutes`:
// the code itself before the wrap, the most recent minute with it after.
std::int64_t SetMinutes(std::uint32_t code, std::int64_t presentMinutes);

// Machine time of a minute count.
inline std::time_t MinutesToTime(std::int64_t minutes) { return kCodeEpoch + static_cast<std::time_t>(minutes) * 60; }

} // namespace kivora::backup
