#include "app/RunProgress.h"

#include "platform/QtText.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>

namespace kivora {

std::string ProgressLine(std::uint64_t files, std::uint64_t bytes, winapi::HostProgress::Kind kind,
                         const std::string& path)
{
    char size[32];
    if (bytes < 1024 * 1024)
        std::snprintf(size, sizeof size, "%.1f KB", bytes / 1024.0);
    else
        std::snprintf(size, sizeof size, "%.1f MB", bytes / (1024.0 * 1024.0));
    const bool packing = kind == winapi::HostProgress::Kind::FilePacked;
    return std::string("kivora: ") + (packing ? "packing: " : "") + std::to_string(files) +
           (files == 1 ? " file, " : " files, ") + size + (packing ? " read; " : " copied; ") +
           ToQt(path).toStdString();
}

RunProgress::~RunProgress()
{
    winapi::SetHostProgressObserver(nullptr);
    if (waitCursor_ && qApp)
        QApplication::restoreOverrideCursor();
}

void RunProgress::watch()
{
    winapi::SetHostProgressObserver([this](const winapi::HostProgress& progress) { report(progress); });
}

void RunProgress::report(const winapi::HostProgress& progress)
{
    if (progress.kind != lastKind_) {
        // Packing reads again what was copied: its counts are its own.
        files_ = bytes_ = 0;
        lastKind_ = progress.kind;
    }
    ++files_;
    bytes_ += progress.bytes;
    if (terminal_) {
        // Rewrites the line in place: carriage return, then clear to its end.
        *terminal_ << "\r\033[K" << ProgressLine(files_, bytes_, progress.kind, progress.path) << std::flush;
        lineOpen_ = true;
    }
    // The run holds the event loop; the cursor goes back as soon as the loop
    // runs freely again (the run has ended, or a message box waits).
    if (!waitCursor_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
        QTimer::singleShot(0, &timerContext_, [this] {
            if (waitCursor_) {
                QApplication::restoreOverrideCursor();
                waitCursor_ = false;
            }
        });
    }
}

void RunProgress::finish()
{
    if (lineOpen_ && terminal_)
        *terminal_ << "\n" << std::flush;
    lineOpen_ = false;
    files_ = bytes_ = 0;
}

} // namespace kivora
