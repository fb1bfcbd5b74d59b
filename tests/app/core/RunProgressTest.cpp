// The progress line of a long run on a terminal: counts and sizes that
// read right, the Windows path in the terminal's text, a new count when
// packing starts, and one line end when the run ends; and the wait cursor
// over the main window's runs.
#include "app/RunProgress.h"
#include "app/core/MainWindowFixture.h"
#include "winsim/FaultyHost.h"
#include "winsim/api/Files.h"

#include <QApplication>
#include <QCursor>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace kivora {
namespace {

using Kind = winapi::HostProgress::Kind;

TEST(RunProgressTest, LineTellsFilesBytesAndTheFileAtHand)
{
    struct Case {
        std::uint64_t files, bytes;
        Kind kind;
        const char* expected;
    };
    const Case cases[] = {
        {1, 512, Kind::FileCopied, "kivora: 1 file, 0.5 KB copied; C:\\WINDOWS\\USER.DAT"},
        {12, 3 * 1024 * 1024 + 100 * 1024, Kind::FileCopied, "kivora: 12 files, 3.1 MB copied; C:\\WINDOWS\\USER.DAT"},
        {2, 2048, Kind::FilePacked, "kivora: packing: 2 files, 2.0 KB read; C:\\WINDOWS\\USER.DAT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgressLine(c.files, c.bytes, c.kind, "C:\\WINDOWS\\USER.DAT"), c.expected);
}

TEST(RunProgressTest, ATerminalGetsOneRewrittenLine)
{
    std::ostringstream terminal;
    {
        RunProgress progress(&terminal);
        progress.report({Kind::FileCopied, "C:\\A", 1024});
        progress.report({Kind::FileCopied, "C:\\B", 1024});
        progress.report({Kind::FilePacked, "C:\\A", 1024});
        // A file being packed is told as it opens and as it is read.
        progress.report({Kind::FilePacked, "C:\\B", 3072, 0});
        progress.report({Kind::FilePacked, "C:\\B", 3072, 2048});
        progress.report({Kind::FilePacked, "C:\\B", 3072, 3072});
        progress.finish();
        progress.finish(); // a second end adds no empty line
    }
    EXPECT_EQ(terminal.str(), "\r\033[Kkivora: 1 file, 1.0 KB copied; C:\\A"
                              "\r\033[Kkivora: 2 files, 2.0 KB copied; C:\\B"
                              "\r\033[Kkivora: packing: 1 file, 1.0 KB read; C:\\A"
                              "\r\033[Kkivora: packing: 2 files, 1.0 KB read; C:\\B"
                              "\r\033[Kkivora: packing: 2 files, 3.0 KB read; C:\\B"
                              "\r\033[Kkivora: packing: 2 files, 4.0 KB read; C:\\B\n");
}

} // namespace
} // namespace kivora

namespace kivora {
namespace {

bool waitCursorOn()
{
    const QCursor* cursor = QApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
}

// The wait cursor over whole runs of the main window, followed as the
// program follows them.
class RunCursorTest : public testing::MainWindowFixture {
protected:
    struct Seen {
        int reports = 0;
        int reportsWithoutCursor = 0; // after the first: the cursor had gone during the run
        int modalChecks = 0;          // while a window of the run waited for the user
        int modalChecksWithCursor = 0;
        bool cursorAfterRun = true;
        bool failed = false;
    };

    // Clicks the backup button; the cursor is looked at before each file the
    // run reports is taken (so that what the last one left is seen) and
    // whenever a modal window of the run is up.
    Seen runBackup()
    {
        Seen seen;
        RunProgress progress(nullptr);
        progress.watch();
        progress.followRunsOf(*window_);
        QObject::connect(window_.get(), &kivoraMain::backupFailed, [&seen] { seen.failed = true; });
        winapi::SetHostProgressObserver([&](const winapi::HostProgress& report) {
            if (seen.reports++ > 0 && !waitCursorOn())
                ++seen.reportsWithoutCursor;
            progress.report(report);
        });
        QTimer modalWatch;
        QObject::connect(&modalWatch, &QTimer::timeout, [&seen] {
            if (QApplication::activeModalWidget()) {
                ++seen.modalChecks;
                seen.modalChecksWithCursor += waitCursorOn() ? 1 : 0;
            }
        });
        modalWatch.start(1);
        window_->cmndBK->click();
        seen.cursorAfterRun = QApplication::overrideCursor() != nullptr;
        return seen;
    }
};

TEST_F(RunCursorTest, WaitCursorWhileTheRunWorksNormalOneForItsWindowsAndAfterIt)
{
    const std::string big = "C:\\My Documents\\big.bin";
    struct Case {
        const char* name;
        bool compress, completionMessage, copyFails;
    };
    const Case cases[] = {
        {"copies", false, false, false},
        // Packing follows the run's short waits between its steps.
        {"compressed", true, false, false},
        {"completion message", false, true, false},
        // A private file whose copy dies half way: the run tells it in a message box and fails.
        {"a copy that fails", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        machine_.reset();
        machine();
        winapi::WriteTextFile(big, std::string(1 << 20, 'x'));
        setSetting("option", "3", "1"); // "Private files"
        setSetting("prvfiles", "count", "1");
        setSetting("prvfiles", "0", big);
        setSetting("lha", "enable", c.compress ? "1" : "0");
        setSetting("auto", "showmessege", c.completionMessage ? "1" : "0");
        load();
        winsim::testing::FaultyHost disk;
        std::optional<winsim::testing::HostCallsInPlace> inPlace;
        if (c.copyFails) {
            disk.cutWriteAfter(1 << 19, "big.bin");
            inPlace.emplace(disk);
        }

        const Seen seen = runBackup();
        inPlace.reset();
        EXPECT_GE(seen.reports, 2);
        EXPECT_EQ(seen.reportsWithoutCursor, 0);
        EXPECT_EQ(seen.modalChecks > 0, c.completionMessage || c.copyFails);
        EXPECT_EQ(seen.modalChecksWithCursor, 0);
        EXPECT_FALSE(seen.cursorAfterRun);
        EXPECT_EQ(seen.failed, c.copyFails);
        window_.reset();
    }
}

} // namespace
} // namespace kivora
