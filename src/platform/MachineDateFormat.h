#pragma once
// Dates and times as the machine's user has chosen to see them: the short
// date and time formats of HKEY_CURRENT_USER\Control Panel\International
// (sShortDate, sTimeFormat, s1159, s2359), applied as Windows applies its
// format pictures. Results are byte strings in the machine's code page.
#include <ctime>
#include <string>
#include <string_view>

namespace kivora {

struct DateFormats {
    std::string shortDate; // e.g. "yyyy/MM/dd"
    std::string time;      // e.g. "H:mm:ss"
    std::string am = "AM";
    std::string pm = "PM";
    int codePage = 1252;
};

// The machine's formats; a value that cannot be read takes the default of
// the machine's language.
DateFormats MachineDateFormats();

// A date/time picture (d dd ddd dddd M MM MMM MMMM y yy yyyy h hh H HH m mm
// s ss t tt, text in single quotes, '' for a quote) applied to a machine time.
std::string FormatPicture(std::time_t machineTime, std::string_view picture, const DateFormats& formats);

std::string ShortDateText(std::time_t machineTime, const DateFormats& formats);
std::string TimeText(std::time_t machineTime, const DateFormats& formats);
// The time without its seconds: the picture loses its seconds field and the
// separator before it ("h:mm:ss tt" becomes "h:mm tt", "H:mm:ss" "H:mm"),
// or the quoted unit after it ("H'時'mm'分'ss'秒'" becomes "H'時'mm'分'").
std::string TimeTextWithoutSeconds(std::time_t machineTime, const DateFormats& formats);
std::string PictureWithoutSeconds(std::string_view picture, int codePage);
// The general date form: short date, a blank, the time; a time of exactly
// midnight is left out, as the system's general form does.
std::string GeneralDateText(std::time_t machineTime, const DateFormats& formats);

} // namespace kivora
