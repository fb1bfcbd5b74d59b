/*
 * Keeps the run's command line as one stored string and answers whether a text occurs in it,
 * either exactly or ignoring case. Both searches share containsAtCharacter, which steps through
 * the line one code-page character at a time.
 */
#include "core/CommandLine.h"

#include "platform/AppInfo.h"
#include "platform/CodePageText.h"

namespace kivora {
namespace {

std::string commandLineText;

template <typename Equal>
bool containsAtCharacter(std::string_view haystack, std::string_view needle, Equal equal)
{
    // An empty text counts as found in any line, even an empty one.
    if (needle.empty())
        return true;
    const int codePage = AppCodePage();
    // Advancing by the character's byte length keeps each candidate start on a lead byte, and the
    // bound leaves enough bytes for a whole match. Example: searching "/auto" for "auto" fails at
    // 0 and matches at 1.
    for (std::size_t pos = 0; pos + needle.size() <= haystack.size(); pos += CharLength(haystack, pos, codePage)) {
        if (equal(haystack.substr(pos, needle.size()), needle))
            return true;
    }
    return false;
}

} // namespace

void SetProgramCommandLine(const std::string& commandLine) { commandLineText = commandLine; }
const std::string& ProgramCommandLine() { return commandLineText; }

bool CommandLineContains(std::string_view commandLine, std::string_view text)
{
    return containsAtCharacter(commandLine, text, [](std::string_view a, std::string_view b) { return a == b; });
}

bool CommandLineContainsNoCase(std::string_view commandLine, std::string_view text)
{
    const int codePage = AppCodePage();
    return containsAtCharacter(commandLine, text, [codePage](std::string_view a, std::string_view b) {
        return EqualsIgnoringCase(a, b, codePage);
    });
}

bool WantsRegfix(std::string_view commandLine) { return CommandLineContains(commandLine, "regfix"); }
// Any occurrence counts, also one inside a longer word.
bool WantsAuto(std::string_view commandLine) { return CommandLineContainsNoCase(commandLine, "auto"); }
bool WantsClose(std::string_view commandLine) { return CommandLineContainsNoCase(commandLine, "close"); }

} // namespace kivora
