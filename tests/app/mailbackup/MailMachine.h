/*
 * Builds a test machine of the given system and language and installs the named mail and browser
 * programs into its folder. An install error becomes a non-fatal test failure, so the test still
 * runs. Static helpers read, write and check files, and read current-user registry strings on that
 * machine. lhasaListing runs the host's lha on the host file behind an archive and returns its
 * output.
 */
#pragma once
// A fresh machine with mail and browser programs installed as `winsim
// create --with` installs them, and helpers to look into it.
#include "platform/Module_ini.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/machine/MailPrograms.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace kivora::testing {

// Registry keys the Netscape tests read back. The user key is that of a profile named taro.
inline constexpr const char* kNetscapeMain = "Software\\Netscape\\Netscape Navigator\\Main";
inline constexpr const char* kNetscapeUser = "Software\\Netscape\\Netscape Navigator\\Users\\taro";

class MailMachine {
public:
    MailMachine(const std::vector<std::string>& programs, const std::string& os = "win98",
                const std::string& language = "ja")
        : machine_(os, language)
    {
        std::string error;
        if (!winsim::MailPrograms::add(machine_.folder(), programs, &error))
            ADD_FAILURE() << error;
    }

    winsim::testing::TestMachine& machine() { return machine_; }

    // A missing file reads as "(missing)", so comparisons against it fail with a readable value.
    static std::string read(const std::string& path) { return winapi::ReadTextFile(path).value_or("(missing)"); }
    static bool exists(const std::string& path) { return winapi::FileExists(path); }
    static void write(const std::string& path, const std::string& text)
    {
        // An ASSERT inside a void helper ends only this helper, not the calling test.
        ASSERT_TRUE(winapi::WriteTextFile(path, text)) << path;
    }
    static std::string user(const std::string& key, const char* value)
    {
        return RegGetString(winapi::HKEY_CURRENT_USER, key, value);
    }

    // The names in an archive on the machine as lhasa lists them; nullopt
    // when lhasa is not there.
    std::optional<std::string> lhasaListing(const std::string& archive)
    {
        // command -v exits nonzero when lha is not on the host's PATH; a missing lha then means a
        // skip, not a failure.
        if (std::system("command -v lha >/dev/null 2>&1") != 0)
            return std::nullopt;
        const auto host = machine_->files().hostPath(archive);
        // An archive with no host file answers a string rather than nullopt, so the caller checks
        // it and fails instead of skipping.
        if (!host)
            return std::string("(no host path)");
        const std::string command = "lha l '" + host->string() + "' 2>&1";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe))
                out += buffer;
            // A nonzero exit status of lha is marked in the output, so the name checks fail with
            // it shown.
            if (::pclose(pipe) != 0)
                out += "(lha failed)";
        }
        return out;
    }

private:
    winsim::testing::TestMachine machine_;
};

} // namespace kivora::testing
