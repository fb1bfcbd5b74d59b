/*
 * Reads the user's date and time formats from the International registry key, using code-page
 * defaults where a value is missing. It then expands Windows-style pictures over the machine time.
 * FormatPicture walks the picture byte by byte and copies double-byte characters and quoted text
 * as they are. It turns each run of one picture letter into a field through field().
 * PictureWithoutSeconds splits a picture into pieces and drops the seconds together with their
 * separator or unit. The text helpers combine these two.
 */
#include "platform/MachineDateFormat.h"

#include "platform/AppInfo.h"
#include "platform/CodePageText.h"
#include "platform/Module_ini.h"

#include <array>
#include <cstdio>
#include <vector>

namespace kivora {
namespace {

constexpr const char* kInternationalKey = "Control Panel\\International";

std::string registryText(const char* valueName, const std::string& fallback)
{
    std::string value = RegGetString(winapi::HKEY_CURRENT_USER, kInternationalKey, valueName);
    // A registry read that fails ("err") or gives an empty value falls back to the language
    // default.
    return value == kRegError || value.empty() ? fallback : value;
}

std::string number(int value, int width)
{
    char text[16];
    // The `*` takes the width from the argument, padded with zeros: 5 at width 2 gives "05", and
    // at width 1 gives "5".
    std::snprintf(text, sizeof text, "%0*d", width, value);
    return text;
}

constexpr std::array<const char*, 7> kDayShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kDayLong = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};
constexpr std::array<const char*, 12> kMonthShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kMonthLong = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};

// One run of a picture letter, e.g. "MM" or "yyyy".
std::string field(char letter, std::size_t run, const std::tm& tm, const DateFormats& formats)
{
    // A 12-hour clock with no hour 0: hour 0 gives 12, 12 gives 12, and 13 gives 1.
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    const std::string& marker = tm.tm_hour < 12 ? formats.am : formats.pm;
    switch (letter) {
    case 'd':
        if (run == 1 || run == 2)
            return number(tm.tm_mday, static_cast<int>(run));
        // A run of 3 gives the short name and a run of 4 or more the long one, e.g. "dddd" gives
        // "Monday".
        return run == 3 ? kDayShort[tm.tm_wday] : kDayLong[tm.tm_wday];
    case 'M':
        if (run == 1 || run == 2)
            return number(tm.tm_mon + 1, static_cast<int>(run));
        return run == 3 ? kMonthShort[tm.tm_mon] : kMonthLong[tm.tm_mon];
    case 'y':
        // "y" and "yy" take the year modulo 100, so 2005 gives "5" and "05". Three or more y's
        // give all four digits.
        if (run == 1)
            return number((tm.tm_year + 1900) % 100, 1);
        if (run == 2)
            return number((tm.tm_year + 1900) % 100, 2);
        return number(tm.tm_year + 1900, 4);
    case 'g': return ""; // era: none in the Gregorian calendar
    // Runs longer than two still give two digits, e.g. "hhh" for hour 9 gives "09".
    case 'h': return number(hour12, run >= 2 ? 2 : 1);
    case 'H': return number(tm.tm_hour, run >= 2 ? 2 : 1);
    case 'm': return number(tm.tm_min, run >= 2 ? 2 : 1);
    case 's': return number(tm.tm_sec, run >= 2 ? 2 : 1);
    case 't':
        if (run >= 2 || marker.empty())
            return marker;
        // A single t gives the marker's first character, whose length comes from the code page, so
        // a double-byte first character keeps both bytes.
        return marker.substr(0, CharLength(marker, 0, formats.codePage));
    default: return std::string(run, letter);
    }
}

bool isPictureLetter(char c)
{
    return c == 'd' || c == 'M' || c == 'y' || c == 'g' || c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't';
}

} // namespace

DateFormats MachineDateFormats()
{
    DateFormats formats;
    formats.codePage = AppCodePage();
    // Code page 932 picks the Japanese defaults; every other code page gets the US ones.
    const bool japanese = formats.codePage == 932;
    formats.shortDate = registryText("sShortDate", japanese ? "yyyy/MM/dd" : "M/d/yyyy");
    formats.time = registryText("sTimeFormat", japanese ? "H:mm:ss" : "h:mm:ss tt");
    formats.am = registryText("s1159", "AM");
    formats.pm = registryText("s2359", "PM");
    return formats;
}

std::string FormatPicture(std::time_t machineTime, std::string_view picture, const DateFormats& formats)
{
    // gmtime_r breaks the time_t down as UTC, so no time-zone shift is applied to the machine
    // time.
    std::tm tm{};
    ::gmtime_r(&machineTime, &tm);
    std::string out;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char c = picture[i];
        // A lead byte counts only when a byte follows it; a lead byte at the very end is treated
        // like any other byte.
        if (IsLeadByte(static_cast<unsigned char>(c), formats.codePage) && i + 1 < picture.size()) {
            // A double-byte character: its trail byte may look like a picture letter.
            out.append(picture.substr(i, 2));
            i += 2;
        } else if (c == '\'') {
            ++i;
            while (i < picture.size()) {
                if (picture[i] == '\'') {
                    if (i + 1 < picture.size() && picture[i + 1] == '\'') {
                        out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                std::size_t length = CharLength(picture, i, formats.codePage);
                out.append(picture.substr(i, length));
                i += length;
            }
        } else if (isPictureLetter(c)) {
            std::size_t run = 1;
            // The run counts repeated letters, e.g. "yyyy" gives run 4 and the four-digit year.
            while (i + run < picture.size() && picture[i + run] == c)
                ++run;
            out += field(c, run, tm, formats);
            i += run;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string ShortDateText(std::time_t machineTime, const DateFormats& formats)
{
    return FormatPicture(machineTime, formats.shortDate, formats);
}

std::string TimeText(std::time_t machineTime, const DateFormats& formats)
{
    return FormatPicture(machineTime, formats.time, formats);
}

std::string PictureWithoutSeconds(std::string_view picture, int codePage)
{
    // The picture in pieces: runs of one picture letter, and literal text
    // (quoted text stays quoted).
    struct Piece {
        std::string_view text;
        char letter; // 0 for literal text
    };
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < picture.size()) {
        const std::size_t start = i;
        const char c = picture[i];
        if (IsLeadByte(static_cast<unsigned char>(c), codePage) && i + 1 < picture.size()) {
            i += 2;
        } else if (c == '\'') {
            // The loop steps a whole character at a time, so a trail byte that equals a quote
            // cannot end the quoted text.
            for (++i; i < picture.size(); i += CharLength(picture, i, codePage)) {
                if (picture[i] == '\'' && !(i + 1 < picture.size() && picture[i + 1] == '\'')) {
                    ++i;
                    break;
                }
                if (picture[i] == '\'')
                    ++i; // '' inside quotes
            }
        } else if (isPictureLetter(c)) {
            while (i < picture.size() && picture[i] == c)
                ++i;
            pieces.push_back({picture.substr(start, i - start), c});
            continue;
        } else {
            ++i;
        }
        // Each literal byte, double-byte character or whole quoted section becomes its own piece.
        // The raw slice is kept, so quotes survive.
        pieces.push_back({picture.substr(start, i - start), 0});
    }
    // The seconds go with the separator before them ("H:mm:ss"), or, when a
    // quoted unit follows them ("mm'分'ss'秒'"), with that unit.
    std::vector<Piece> kept;
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        if (pieces[p].letter != 's') {
            kept.push_back(pieces[p]);
            continue;
        }
        // Seconds followed by a quoted unit drop every literal piece up to the next letter. E.g.
        // "H'時'mm'分'ss'秒'" loses ss and '秒'.
        if (p + 1 < pieces.size() && pieces[p + 1].letter == 0 && pieces[p + 1].text.front() == '\'') {
            while (p + 1 < pieces.size() && pieces[p + 1].letter == 0)
                ++p;
            continue;
        }
        // Otherwise the literal pieces already kept before the seconds go. "h:mm:ss tt" loses ":"
        // and ss, leaving "h:mm tt". The seconds piece itself is never kept.
        while (!kept.empty() && kept.back().letter == 0)
            kept.pop_back();
    }
    std::string out;
    for (const Piece& piece : kept)
        out += piece.text;
    return out;
}

std::string TimeTextWithoutSeconds(std::time_t machineTime, const DateFormats& formats)
{
    return FormatPicture(machineTime, PictureWithoutSeconds(formats.time, formats.codePage), formats);
}

std::string GeneralDateText(std::time_t machineTime, const DateFormats& formats)
{
    std::tm tm{};
    ::gmtime_r(&machineTime, &tm);
    std::string text = ShortDateText(machineTime, formats);
    // Only a time of exactly 00:00:00 leaves out the time part.
    if (tm.tm_hour != 0 || tm.tm_min != 0 || tm.tm_sec != 0)
        text += " " + TimeText(machineTime, formats);
    return text;
}

} // namespace kivora
