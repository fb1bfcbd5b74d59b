// The Linux side of the command line: its options never reach the Windows
// command line, which is the remaining words joined by single blanks; the
// help and the manual page list exactly the options the parser knows.
#include "app/ProgramStart.h"
#include "app/StartHelp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace kivora {
namespace {

TEST(StartOptionsTest, WindowsCommandLineIsWhatFollowsTheOptions)
{
    struct Case {
        std::vector<std::string> args;
        const char* machine; // nullptr: none given
        const char* commandLine;
        bool error;
    };
    // Options are read only before the first Windows word, so "--machine" after "/auto" passes
    // through. "--" ends the options. "--machine" without a value is an error, as is any unknown
    // option before the Windows words, though one after "--" passes through.
    const Case cases[] = {
        {{}, nullptr, "", false},
        {{"--machine", "/m", "/auto", "/close"}, "/m", "/auto /close", false},
        {{"/auto", "--machine", "/m"}, nullptr, "/auto --machine /m", false},
        {{"--", "--machine", "/m"}, nullptr, "--machine /m", false},
        {{"--machine", "/m", "C:\\KIVORA\\Kivora", "/regfix"}, "/m", "C:\\KIVORA\\Kivora /regfix", false},
        {{"--machine"}, nullptr, "", true},
        // An unknown option is an error, never a piece of the Windows command line.
        {{"--verbose", "/auto"}, nullptr, "", true},
        {{"--machine", "/m", "--autoo", "/close"}, "/m", "", true},
        {{"--", "--verbose"}, nullptr, "--verbose", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const StartOptions options = parseStartOptions(c.args);
        EXPECT_EQ(options.machine.has_value(), c.machine != nullptr);
        if (c.machine && options.machine) {
            EXPECT_EQ(options.machine->string(), c.machine);
        }
        // On error the command line must be empty, whatever the case's text says.
        EXPECT_EQ(options.commandLine, c.error ? "" : c.commandLine);
        EXPECT_EQ(!options.error.empty(), c.error);
    }
}

TEST(StartOptionsTest, HelpAndVersionAreFlagsThatTakeNoWindowsWords)
{
    const StartOptions help = parseStartOptions({"--help"});
    EXPECT_TRUE(help.help);
    EXPECT_FALSE(help.version);
    const StartOptions version = parseStartOptions({"--machine", "/m", "--version"});
    EXPECT_TRUE(version.version);
    EXPECT_EQ(version.commandLine, "");
    // The version text holds a blank and does not begin with "unknown".
    EXPECT_NE(versionText().find(' '), std::string::npos);
    EXPECT_NE(versionText().find("unknown"), 0u);
}

// The options a text names: every "--word" in it (roff writes "\-\-word").
std::set<std::string> optionsNamedIn(std::string text)
{
    // roff's "\-" becomes "-". The pattern counts "--" only at the start or after a character that
    // is neither a word character nor a dash, so "a--b" and "---x" are not counted. A name is
    // lowercase letters and dashes.
    text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
    std::set<std::string> names;
    const std::regex option(R"((^|[^\w-])(--[a-z][a-z-]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert((*it)[2]);
    return names;
}

std::set<std::string> knownOptions()
{
    std::set<std::string> names;
    // The table's "--" entry marks the end of the options and is no option name, so it is left
    // out.
    for (const auto& option : startOptionTable())
        if (std::string(option.name) != "--")
            names.insert(option.name);
    return names;
}

std::string manualPage()
{
    // If the file cannot be opened the text is empty, and the ".SH OPTIONS" check below fails.
    std::ifstream file(KIVORA_DOCS_DIR "/kivora.1");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(StartOptionsTest, TheParserTheHelpAndTheManualPageKnowTheSameOptions)
{
    for (const auto& name : knownOptions()) {
        // The name comes from the table, so the lookup finds it. An option whose argument text is
        // not empty gets "x" as its value, and each one must parse on its own.
        StartOptionInfo info = *findStartOption(name);
        std::vector<std::string> args = {name};
        if (*info.argument)
            args.push_back("x");
        EXPECT_TRUE(parseStartOptions(args).error.empty()) << name;
    }
    EXPECT_EQ(optionsNamedIn(startHelpText()), knownOptions());
    const std::string page = manualPage();
    const auto options = page.find(".SH OPTIONS");
    ASSERT_NE(options, std::string::npos);
    // Only the OPTIONS section is compared, up to the next ".SH". If none follows, find gives
    // npos, and substr takes the rest of the page.
    EXPECT_EQ(optionsNamedIn(page.substr(options, page.find(".SH", options + 1) - options)), knownOptions());
}

TEST(StartOptionsTest, HelpAndManualPageTellTheSwitchesTheEnvironmentAndTheDefaultMachine)
{
    const std::string help = startHelpText();
    // The page gets the same "\-" to "-" change, so names such as the WINSIM variables are found
    // as written.
    const std::string page = std::regex_replace(manualPage(), std::regex(R"(\\-)"), "-");
    for (const char* text :
         {"/auto", "/close", "/nop", "regfix", "WINSIM_MACHINE", "WINSIM_NOW", "WINSIM_DATA", "winsim/default"}) {
        EXPECT_NE(help.find(text), std::string::npos) << text;
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
}

} // namespace
} // namespace kivora
