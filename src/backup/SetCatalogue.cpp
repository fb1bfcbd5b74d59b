/*
 * Builds the text of a set's catalogue and RESTOR.BAT: the date-based catalogue name, the
 * seven-line header, the eight-line NT header that adds one line before the signature, two restore
 * lines per saved file, and the join with CR LF after every line.
 */
#include "backup/SetCatalogue.h"

#include <cstdio>

namespace kivora::backup {
namespace {

// Catalogue line 6: who made the set and where to ask about it.
constexpr const char* kSignature = "Kivora";
constexpr const char* kContact = "https://kivora.example.org/";

} // namespace

std::string CatalogueName(std::time_t machineTime)
{
    std::tm tm{};
    ::gmtime_r(&machineTime, &tm);
    char name[32];
    // The date is read with gmtime_r, so it is the UTC calendar day; a time in 2005-03-07 gives
    // year 105 + 1900 = 2005, 2005 % 100 = 5, so "050307.txt".
    std::snprintf(name, sizeof name, "%02d%02d%02d.txt", (tm.tm_year + 1900) % 100, tm.tm_mon + 1, tm.tm_mday);
    return name;
}

std::vector<std::string> CatalogueHeader(const std::string& madeAt, const std::vector<std::string>& texts)
{
    const std::string rule(64, '*');
    // Texts missing from a short table become empty strings, so the header always has seven lines.
    auto text = [&](std::size_t i) { return i < texts.size() ? texts[i] : std::string(); };
    return {
        rule,
        "**  " + madeAt + text(0),
        "**  " + text(1),
        "**  " + text(2),
        "**  " + text(3),
        "**" + std::string(12, ' ') + kSignature + "   " + kContact,
        rule,
    };
}

std::vector<std::string> CatalogueHeaderNT(const std::string& madeAt, const std::vector<std::string>& texts)
{
    auto lines = CatalogueHeader(madeAt, texts);
    lines.insert(lines.begin() + 5, "**  " + (texts.size() > 4 ? texts[4] : std::string()));
    return lines;
}

std::vector<std::string> RestoreLines(const std::string& fullPath, const std::string& copyName)
{
    return {"ATTRIB -r -s -h " + fullPath, "COPY " + copyName + " " + fullPath};
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const auto& line : lines)
        text += line + kLineEnd;
    return text;
}

} // namespace kivora::backup
