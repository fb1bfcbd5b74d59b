// What a new machine's desktop holds: the wallpaper named by the registry,
// and with `create --active-desktop` the Active Desktop's registry entries
// and its page Desktop.htt.
#include "winsim/cli/Commands.h"
#include "winsim/fs/Attributes.h"
#include "winsim/machine/Machine.h"
#include "winsim/registry/Registry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <sstream>

namespace winsim {
namespace {

// Each test builds its machines through the command line in its own temporary folder, which the
// destructor removes.
class DesktopPiecesTest : public ::testing::Test {
protected:
    // The random suffix keeps tests that run at the same time from sharing a folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("winsim-desktop-" + std::to_string(std::random_device{}()));
    ~DesktopPiecesTest() override { std::filesystem::remove_all(folder); }

    // The options are prefixed with "create" and the folder, and the command must exit with 0;
    // otherwise the test shows its error output. The machine is then opened, and the error text is
    // dropped, so callers check the result for null.
    std::unique_ptr<Machine> create(std::vector<std::string> options)
    {
        options.insert(options.begin(), {"create", folder.string()});
        std::ostringstream out, err;
        EXPECT_EQ(cli::run(options, out, err), 0) << err.str();
        std::string error;
        return Machine::open(folder, &error);
    }
    // A missing value gives "(missing)". A type 1 (REG_SZ) value is cut at its first NUL, so "0\0"
    // becomes "0". Any other type gives "type N", such as "type 4" for a REG_DWORD.
    static std::string value(Machine& m, const char* key, const char* name)
    {
        RegValue v;
        if (m.registry().queryValue(key, name, &v) != 0)
            return "(missing)";
        return v.type == 1 ? v.data.substr(0, v.data.find('\0')) : "type " + std::to_string(v.type);
    }
};

constexpr const char* kDesktop = "HKEY_CURRENT_USER\\Control Panel\\desktop";
constexpr const char* kComponents = "HKEY_CURRENT_USER\\Software\\Microsoft\\Internet Explorer\\Desktop\\Components";
constexpr const char* kMapGroups =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\GrpConv\\MapGroups";

TEST_F(DesktopPiecesTest, TheWallpaperIsABitmapInTheWindowsFolderThatTheRegistryNames)
{
    for (const char* os : {"win98", "nt4"}) {
        SCOPED_TRACE(os);
        // The folder is removed first so that each OS gets a new machine.
        std::filesystem::remove_all(folder);
        auto m = create({"--os", os});
        ASSERT_TRUE(m);
        const std::string wallpaper = value(*m, kDesktop, "Wallpaper");
        EXPECT_EQ(wallpaper, m->facts().windowsDir + "\\Clouds.bmp");
        EXPECT_EQ(value(*m, kDesktop, "WallpaperStyle"), "0");
        EXPECT_EQ(value(*m, kDesktop, "WallpaperOriginX"), "(missing)"); // centred until moved
        auto bitmap = m->files().readFile(wallpaper);
        ASSERT_TRUE(bitmap);
        // A BMP header stores the width at offset 18 and the height at offset 22, as 32-bit
        // values. The size check keeps both reads inside the data.
        ASSERT_GT(bitmap->size(), 26u);
        std::int32_t width = 0, height = 0;
        std::memcpy(&width, bitmap->data() + 18, 4);
        std::memcpy(&height, bitmap->data() + 22, 4);
        EXPECT_EQ(bitmap->substr(0, 2), "BM");
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 240);
    }
}

TEST_F(DesktopPiecesTest, TheActiveDesktopOptionAddsItsKeysAndAHiddenSystemPage)
{
    struct Row {
        const char* os;
        const char* quickLaunch;
    } rows[] = {
        {"win98", "C:\\WINDOWS\\Application Data\\Microsoft\\Internet Explorer\\Quick Launch"},
        {"nt4", "C:\\WINNT\\Profiles\\user\\Application Data\\Microsoft\\Internet Explorer\\Quick Launch"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.os);
        std::filesystem::remove_all(folder);
        auto m = create({"--os", row.os, "--lang", "en", "--active-desktop"});
        ASSERT_TRUE(m);
        // GeneralFlags must exist as a REG_DWORD. Only its type is checked, not its value.
        EXPECT_EQ(value(*m, kComponents, "GeneralFlags"), "type 4");
        EXPECT_EQ(value(*m, kMapGroups, "Quick Launch"), row.quickLaunch);
        EXPECT_TRUE(m->files().isDirectory(row.quickLaunch));

        std::string page = row.quickLaunch;
        // Desktop.htt sits beside Quick Launch. The 12 is the length of "Quick Launch".
        page.replace(page.find("Quick Launch"), 12, "Desktop.htt");
        EXPECT_EQ(m->files().attributes(page), kHidden | kSystem);
        auto text = m->files().readFile(page);
        ASSERT_TRUE(text);
        const std::string url = "file:///" + m->facts().windowsDir + "/Clouds.bmp";
        std::string expected = "background:URL(" + url + ") 50% 50% no-repeat\"></DIV>\r\n";
        std::replace(expected.begin(), expected.end(), '\\', '/');
        EXPECT_NE(text->find(expected), std::string::npos) << *text;
        // The first line break is a CR LF pair: its LF comes right after a CR.
        EXPECT_EQ(text->find('\n'), text->find("\r\n") + 1); // CR LF lines
    }
    // Without the option none of it is there.
    std::filesystem::remove_all(folder);
    // With no options at all, the Active Desktop's registry value is absent.
    auto plain = create({});
    EXPECT_EQ(value(*plain, kComponents, "GeneralFlags"), "(missing)");
}

} // namespace
} // namespace winsim
