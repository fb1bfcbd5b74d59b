// `winsim create --with`: Netscape Communicator and Outlook Express of both
// layouts, as a machine has them once they are installed and used.
#include "winsim/cli/Commands.h"
#include "winsim/machine/Machine.h"
#include "winsim/machine/MailPrograms.h"
#include "winsim/registry/Registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <sstream>

namespace winsim {
namespace {

class MailProgramsTest : public ::testing::Test {
protected:
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("winsim-mail-" + std::to_string(std::random_device{}()));
    ~MailProgramsTest() override { std::filesystem::remove_all(folder); }

    // Builds "create <folder> options..." and calls cli::run directly, collecting stdout and
    // stderr in string streams. It returns the exit status, and copies stderr out only when the
    // caller passes somewhere to put it.
    int create(std::vector<std::string> options, std::string* errors = nullptr)
    {
        options.insert(options.begin(), {"create", folder.string()});
        std::ostringstream out, err;
        const int status = cli::run(options, out, err);
        if (errors)
            *errors = err.str();
        return status;
    }
    // Returns "(missing)" whenever queryValue reports a nonzero status, so a failed comparison
    // prints a readable reason. Otherwise the data is cut at its first NUL: stored data "abc\0"
    // reads as "abc".
    static std::string text(Machine& m, const std::string& key, const char* name)
    {
        RegValue v;
        if (m.registry().queryValue(key, name, &v) != 0)
            return "(missing)";
        return v.data.substr(0, v.data.find('\0'));
    }
};

TEST_F(MailProgramsTest, EachProgramLeavesItsFoldersKeysAndFiles)
{
    // The same expectations are run against both layouts. The folder is removed at the start of
    // each pass because `create` refuses to make a machine where one already exists.
    for (const char* os : {"win98", "nt4"}) {
        SCOPED_TRACE(os);
        std::filesystem::remove_all(folder);
        ASSERT_EQ(create({"--os", os, "--lang", "en", "--with", "netscape,oe4,oe5"}), 0);
        std::string error;
        auto m = Machine::open(folder, &error);
        ASSERT_TRUE(m) << error;
        // The profile path is built from the machine's own user name, so the test does not depend
        // on which name `create` picks.
        const std::string user = m->facts().userName;
        const std::string profile = "C:\\Program Files\\Netscape\\Users\\" + user;
        EXPECT_EQ(text(*m, "HKEY_CURRENT_USER\\Software\\Netscape\\Netscape Navigator\\Users\\" + user, "DirRoot"),
                  profile);
        EXPECT_TRUE(m->files().exists(profile + "\\Mail\\Inbox"));
        EXPECT_EQ(text(*m, "HKEY_LOCAL_MACHINE\\SOFTWARE\\Clients\\Mail\\Netscape Messenger", ""),
                  "Netscape Messenger");
        auto nsreg = m->files().readFile(m->facts().windowsDir + "\\nsreg.dat");
        ASSERT_TRUE(nsreg);
        // nsreg.dat must hold the profile path followed by a NUL, so a longer path that merely
        // begins the same way does not count.
        EXPECT_NE(nsreg->find(profile + '\0'), std::string::npos);

        const std::string store4 = text(*m, "HKEY_USERS\\.DEFAULT\\Software\\Microsoft\\Outlook Express", "Store Root");
        // The file is looked up under whatever folder the registry value names, so the test
        // follows the key rather than a fixed path. The path is printed if the file is missing.
        EXPECT_TRUE(m->files().exists(store4 + "\\Mail\\Inbox.mbx")) << store4;

        // The identity ID comes from MailPrograms::defaultIdentity. The default-identity value,
        // the store key path and the store folder must all use that same ID.
        const std::string id = MailPrograms::defaultIdentity();
        EXPECT_EQ(text(*m, "HKEY_CURRENT_USER\\Identities", "Default User ID"), id);
        RegValue root;
        ASSERT_EQ(m->registry().queryValue("HKEY_CURRENT_USER\\Identities\\" + id +
                                               "\\Software\\Microsoft\\Outlook Express\\5.0",
                                           "Store Root", &root),
                  0);
        EXPECT_EQ(root.type, 2u); // REG_EXPAND_SZ, relative to the profile
        // rfind with position 0 checks that the data begins with the prefix. The store root
        // therefore stays relative to %UserProfile% and is not expanded when stored.
        EXPECT_EQ(root.data.rfind("%UserProfile%\\Application Data\\Identities\\" + id, 0), 0u);
        // The AppData shell folder gives the real path behind the profile-relative store root. The
        // .dbx store must exist under that path.
        const std::string appData = text(
            *m, "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "AppData");
        EXPECT_TRUE(m->files().exists(appData + "\\Identities\\" + id + "\\Microsoft\\Outlook Express\\Inbox.dbx"));
    }
}

TEST_F(MailProgramsTest, AnUnknownProgramIsAWrongArgumentAndMakesNoMachine)
{
    std::string errors;
    // One unknown name anywhere in the --with list fails the whole command with status 2, and the
    // message names the unknown program.
    EXPECT_EQ(create({"--with", "netscape,eudora"}, &errors), 2);
    EXPECT_NE(errors.find("eudora"), std::string::npos);
    // Nothing may be left behind: the folder must hold no machine.txt after the refusal.
    EXPECT_FALSE(std::filesystem::exists(folder / "machine.txt"));
}

} // namespace
} // namespace winsim
