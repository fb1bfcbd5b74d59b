#pragma once
// Progress of long runs, shown where it changes none of the program's
// windows: the wait cursor while files are copied or packed, and, for an
// automatic run on a terminal, one line on standard error that keeps being
// rewritten (files and bytes so far, the file at hand).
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
    void report(const winapi::HostProgress& progress);
    // A run has ended: the line is closed, the counts start again.
    void finish();

private:
    std::ostream* terminal_;
    std::uint64_t files_ = 0, bytes_ = 0;
    bool lineOpen_ = false;
    winapi::HostProgress::Kind lastKind_ = winapi::HostProgress::Kind::FileCopied;
    bool waitCursor_ = false;
    QObject timerContext_; // the cursor's timer ends with this object
};

} // namespace kivora
