// winsim's help, version and options: every command and option the tool
// knows has its help, and an unknown option is a wrong argument.
#include "ToolRun.h"
#include "winsim/cli/Commands.h"
#include "winsim/cli/Help.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace winsim {
namespace {

using Result = testing::ToolOutcome;

// Runs the tool in-process with exactly the arguments given.
Result run(const std::vector<std::string>& args) { return testing::runToolInProcess(args); }

std::string manualPage()
{
    // Reads the manual page from a docs directory fixed at compile time. A missing file yields an
    // empty string, which the test below asserts against.
    std::ifstream file(KIVORA_DOCS_DIR "/winsim.1");
    std::ostringstream text;
    text << file.rdbuf();
    // Replaces roff's escaped hyphen "\-" with a plain "-", so that "\-\-os" in the page matches
    // "--os".
    return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

// The "--word" options a text names.
std::set<std::string> optionsNamedIn(const std::string& text)
{
    std::set<std::string> names;
    // A match needs the start of the text, or a character that is neither a word character nor
    // '-', just before its "--". This keeps "a--b" and "---x" out. Group 2 is the option itself:
    // "[--os NAME]" yields "--os".
    const std::regex option(R"((^|[^\w-])(--[a-z][a-z-]*))");
    for (std::sregex_iterator it(text.begin(), text.end(), option), end; it != end; ++it)
        names.insert((*it)[2]);
    return names;
}

TEST(ToolHelpTest, EveryCommandHasItsHelpAndItsManualEntry)
{
    std::set<std::string> helped;
    for (const auto& entry : cli::commandHelpTable())
        helped.insert(entry.name);
    const std::vector<std::string> names = cli::commandNames();
    // Comparing sets means order and duplicates do not matter. Every command must have a help
    // entry, and the help table must name no command that does not exist.
    EXPECT_EQ(helped, std::set<std::string>(names.begin(), names.end()));

    const std::string page = manualPage();
    ASSERT_FALSE(page.empty());
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const Result help = run({name, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.rfind("usage: winsim", 0), 0u) << help.out;
        EXPECT_NE(page.find(".B " + name), std::string::npos);
        // The options a command's usage line names are explained in its help
        // and in the manual page.
        for (const auto& option : optionsNamedIn(help.out.substr(0, help.out.find("\n\n")))) {
            // --machine appears in a command's usage but is an option given before the command, so
            // it is not checked here.
            if (option == "--machine")
                continue;
            EXPECT_NE(help.out.find(option, help.out.find("\n\n")), std::string::npos) << option;
            EXPECT_TRUE(optionsNamedIn(page).count(option)) << option;
        }
    }
}

TEST(ToolHelpTest, OptionsBeforeTheCommand)
{
    std::set<std::string> known;
    for (const auto& option : cli::toolOptions())
        known.insert(option.name);
    const Result help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const auto& name : known)
        EXPECT_NE(help.out.find(name), std::string::npos) << name;
    for (const char* text : {"WINSIM_MACHINE", "WINSIM_NOW", "winsim/default", "Exit status"})
        EXPECT_NE(help.out.find(text), std::string::npos) << text;

    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out.rfind("winsim ", 0), 0u);

    struct Case {
        std::vector<std::string> args;
        int status;
    };
    // Cases: an unknown tool option, --machine with no value, help for an unknown command, and no
    // arguments at all. Each must exit with status 2, print nothing on stdout, and print a message
    // on stderr.
    const Case wrong[] = {
        {{"--verbose", "status"}, 2},
        {{"--machine"}, 2},
        {{"nosuch", "--help"}, 2},
        {{}, 2},
    };
    for (const auto& c : wrong) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        const Result result = run(c.args);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result.out.empty());
        EXPECT_FALSE(result.err.empty());
    }
}

} // namespace
} // namespace winsim
