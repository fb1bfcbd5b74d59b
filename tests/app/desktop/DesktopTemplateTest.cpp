// The Active Desktop's page: the wallpaper line gets the new percentages,
// every other line stays, and the file is replaced only when the new page
// is complete.
#include "desktop/DesktopTemplate.h"
#include "app/desktop/DesktopMachine.h"
#include "winsim/FaultyHost.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

namespace kivora::desktop {
namespace {

constexpr const char* kLine =
    R"(<DIV STYLE="width:100%; background:URL(file:///C:/WINDOWS/Clouds.bmp) 50% 50% no-repeat"></DIV>)";

// Each row runs a page through PlaceWallpaperInTemplate. A line is rewritten only when it holds
// the case-sensitive mark background:URL( followed by a ) and then the no-repeat ending, and only
// its two percentages change, as 50% 50% becomes 34% 75%. Whether or not a line is rewritten,
// every line comes back ending in CR LF, a last line without an ending gets one, and an empty page
// stays empty.
TEST(DesktopTemplate, RewritesOnlyTheWallpaperLineItCanReadAndEndsEveryLineWithCrLf)
{
    struct Row {
        const char* name;
        std::string page;
        int x, y;
        std::string placed;
    } rows[] = {
        {"the line the desktop writes", std::string("<HTML>\n") + kLine + "\n</HTML>\n", 34, 75,
         std::string("<HTML>\r\n") +
             R"( <DIV STYLE="width:100%; background:URL(file:///C:/WINDOWS/Clouds.bmp) 34% 75% no-repeat"></DIV>)" +
             "\r\n</HTML>\r\n"},
        {"negative places, CR LF kept, last line without an end",
         R"(a background:URL(x.bmp)  0%  0% no-repeat"></DIV> tail)"
         "\r\nlast",
         -12, -3,
         R"( a background:URL(x.bmp) -12% -3% no-repeat"></DIV> tail)"
         "\r\nlast\r\n"},
        {"no wallpaper line", "<HTML>\n\n<BODY>\r\n", 1, 2, "<HTML>\r\n\r\n<BODY>\r\n"},
        {"no ) after the URL", "background:URL(x.bmp 1% 2% no-repeat\"></DIV>\n", 5, 5,
         "background:URL(x.bmp 1% 2% no-repeat\"></DIV>\r\n"},
        {"no no-repeat ending", "background:URL(x.bmp) 1% 2% repeat\"></DIV>\n", 5, 5,
         "background:URL(x.bmp) 1% 2% repeat\"></DIV>\r\n"},
        {"the ending only before the URL's )", " no-repeat\"></DIV> background:URL(x.bmp)\n", 5, 5,
         " no-repeat\"></DIV> background:URL(x.bmp)\r\n"},
        {"the mark is case-sensitive", "BACKGROUND:url(x.bmp) 1% 2% no-repeat\"></DIV>\n", 5, 5,
         "BACKGROUND:url(x.bmp) 1% 2% no-repeat\"></DIV>\r\n"},
        {"empty page", "", 5, 5, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(PlaceWallpaperInTemplate(row.page, row.x, row.y), row.placed);
    }
}

// TemplatePathFor swaps a final Quick Launch folder for Desktop.htt in the same parent. A path
// whose last part is not exactly that name, such as the lower-case row or the err text, comes back
// unchanged.
TEST(DesktopTemplate, ThePathFollowsTheQuickLaunchFolderCharacterByCharacter)
{
    // The rows are read on a Japanese machine. There, under code page 932, 0x83 starts a two-byte
    // character, and the third row depends on that.
    winsim::testing::TestMachine machine("win98", "ja");
    // sjis turns UTF-8 literals into code page 932 bytes, so these rows hold those bytes rather
    // than UTF-8.
    auto sjis = [](const char* utf8) { return winsim::text::fromUtf8(utf8, 932); };
    struct Row {
        std::string quickLaunch;
        std::string path;
    } rows[] = {
        {"C:\\WINDOWS\\Application Data\\Microsoft\\Internet Explorer\\Quick Launch",
         "C:\\WINDOWS\\Application Data\\Microsoft\\Internet Explorer\\Desktop.htt"},
        {sjis("C:\\ユーザー\\Quick Launch"), sjis("C:\\ユーザー\\Desktop.htt")},
        // 0x83 0x51 is one character; the "Q" is its second byte, not a letter.
        {"C:\\\x83Quick Launch\\Quick Launch", "C:\\\x83Quick Launch\\Desktop.htt"},
        {"C:\\quick launch", "C:\\quick launch"},
        {"err", "err"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.quickLaunch);
        EXPECT_EQ(TemplatePathFor(row.quickLaunch), row.path);
    }
}

class TemplateFileTest : public ::testing::Test {
protected:
    testing::DesktopMachine desk{"win98", "en"};
    // When the template cannot be read, page() gives (none), so a missing page shows up as a plain
    // mismatch.
    std::string page() const { return winapi::ReadTextFile(desk.templatePath()).value_or("(none)"); }
    // Every entry of the template's folder, hidden and system ones too.
    std::vector<std::string> folderEntries() const
    {
        std::vector<std::string> names;
        // Hidden, system and folder entries are listed too, so a left-over temporary page,
        // whatever its attributes, would change the list.
        for (const auto& found : winapi::FindFiles("C:\\WINDOWS\\Application Data\\Microsoft\\Internet Explorer\\*.*",
                                                   winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM |
                                                       winapi::FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.name);
        return names;
    }
};

TEST_F(TemplateFileTest, TheRewrittenPageKeepsItsAttributesAndLeavesNoOtherFile)
{
    desk.addActiveDesktop();
    const std::vector<std::string> before = folderEntries();
    for (winapi::DWORD attributes : {winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM,
                                     winapi::FILE_ATTRIBUTE_READONLY | winapi::FILE_ATTRIBUTE_ARCHIVE}) {
        SCOPED_TRACE(attributes);
        // The attributes are set before each rewrite, so the second pass starts from a read-only
        // page.
        ASSERT_TRUE(winapi::SetFileAttributesA(desk.templatePath().c_str(), attributes));
        EXPECT_EQ(RewriteTemplateFile(desk.templatePath(), 7, 9), TemplateRewrite::Rewritten);
        // The percentages 7 and 9 must appear in the wallpaper line, ended by CR LF.
        EXPECT_NE(page().find(") 7% 9% no-repeat\"></DIV>\r\n"), std::string::npos) << page();
        EXPECT_EQ(winapi::GetFileAttributesA(desk.templatePath().c_str()), attributes);
    }
    EXPECT_EQ(folderEntries(), before);
    EXPECT_FALSE(winapi::FileExists("C:\\KIVORA\\ddesktop.htt"));
    EXPECT_FALSE(winapi::FileExists("C:\\ddesktop.htt"));
}

// Each row breaks one step of the rewrite: a cut-off write, a full disk or the final rename. In
// each case the result is Failed, and the page, its hidden and system attributes and the folder
// listing stay exactly as before.
TEST_F(TemplateFileTest, APageThatCannotBeWrittenStaysAsItWas)
{
    using Fault = winsim::testing::FaultyHost::Fault;
    desk.addActiveDesktop();
    const std::string old = page();
    const std::vector<std::string> before = folderEntries();
    struct Row {
        const char* name;
        std::function<void(winsim::testing::FaultyHost&)> arm;
    } rows[] = {
        {"the write dies after 100 bytes", [](auto& disk) { disk.cutWriteAfter(100); }},
        {"the disk is full", [](auto& disk) { disk.arm(Fault::DiskFull, 1, true); }},
        {"the new page cannot take the old one's place", [](auto& disk) { disk.arm(Fault::FailedRename, 1, false); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets a new FaultyHost, so a fault armed for one row cannot fire in the next.
        winsim::testing::FaultyHost disk;
        {
            // The inner block ends inPlace's life right after the rewrite, so the checks below run
            // once it is gone.
            winsim::testing::HostCallsInPlace inPlace(disk);
            row.arm(disk);
            EXPECT_EQ(RewriteTemplateFile(desk.templatePath(), 7, 9), TemplateRewrite::Failed);
        }
        // fired() proves the armed fault was reached; without it, a row could pass with a fault
        // that never happened.
        EXPECT_TRUE(disk.fired());
        EXPECT_EQ(page(), old);
        // The page made by addActiveDesktop is hidden and system, and a failed rewrite must leave
        // those attributes as they are.
        EXPECT_EQ(winapi::GetFileAttributesA(desk.templatePath().c_str()),
                  winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM);
        EXPECT_EQ(folderEntries(), before);
    }
}

// Missing is the answer both for a path with no file and for a path naming a folder, and asking
// must not create the page.
TEST_F(TemplateFileTest, NoPageNothingToDo)
{
    EXPECT_EQ(RewriteTemplateFile(desk.templatePath(), 7, 9), TemplateRewrite::Missing);
    EXPECT_EQ(RewriteTemplateFile("C:\\WINDOWS", 7, 9), TemplateRewrite::Missing);
    EXPECT_FALSE(winapi::FileExists(desk.templatePath()));
}

} // namespace
} // namespace kivora::desktop
