#pragma once
// Progress of long runs, shown where it changes none of the program's
// windows: the wait cursor while files are copied or packed, and, for an
// automatic run on a terminal, one line on standard error that keeps being
// rewritten (files and bytes so far, the file at hand).
//
// The cursor goes on at a run's first file and stays through the run's own
// short waits, which let events run without waiting for them; it goes off
// when the run ends, and as soon as an event loop waits for the user (a
// message box of the run, or the program idle again after a run that
// nobody followed). The next file of the run puts it on again.
#include "core/kivoraMain.h"
#include "winsim/api/Host.h"

#include <QObject>

#include <cstdint>
#include <ostream>
#include <string>

namespace kivora {

// The text of one progress line (no line end).
std::string ProgressLine(std::uint64_t files, std::uint64_t bytes, winapi::HostProgress::Kind kind,
                         const std::string& path);

class RunProgress {
public:
    // `terminal`: where the lines go, or nullptr for none (not a terminal).
    explicit RunProgress(std::ostream* terminal) : terminal_(terminal) {}
    RunProgress(const RunProgress&) = delete;
    RunProgress& operator=(const RunProgress&) = delete;
    ~RunProgress();

    // Takes the reports of this process's runs until it is destroyed.
    void watch();
    // A backup run of `window` ends with one of its two signals (a set made
    // whole or not): each calls finish() before anybody else hears of it.
    void followRunsOf(kivoraMain& window);
    void report(const winapi::HostProgress& progress);
    // A run has ended: the line is closed, the counts start again, the
    // cursor is the normal one again.
    void finish();

private:
    void dropWaitCursor();

    std::ostream* terminal_;
    std::uint64_t files_ = 0, bytes_ = 0;
    std::string filePath_;       // the file at hand
    std::uint64_t fileDone_ = 0; // how much of it is counted in bytes_
    bool lineOpen_ = false;
    winapi::HostProgress::Kind lastKind_ = winapi::HostProgress::Kind::FileCopied;
    bool waitCursor_ = false;
    QMetaObject::Connection loopWaits_; // takes the cursor off when an event loop waits
};

} // namespace kivora
