#include "app/RunProgress.h"

#include "platform/QtText.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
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
    dropWaitCursor();
}

void RunProgress::watch()
{
    winapi::SetHostProgressObserver([this](const winapi::HostProgress& progress) { report(progress); });
}

void RunProgress::followRunsOf(kivoraMain& window)
{
    QObject::connect(&window, &kivoraMain::backupSetWritten, [this] { finish(); });
    QObject::connect(&window, &kivoraMain::backupFailed, [this] { finish(); });
}

void RunProgress::report(const winapi::HostProgress& progress)
{
    if (progress.kind != lastKind_) {
        // Packing reads again what was copied: its counts are its own.
        files_ = bytes_ = 0;
        lastKind_ = progress.kind;
        filePath_.clear();
    }
    // A file being packed is told again as it is read: more of the same file.
    const bool moreOfTheFile = progress.kind == winapi::HostProgress::Kind::FilePacked && progress.path == filePath_ &&
                               progress.done >= fileDone_;
    if (!moreOfTheFile) {
        ++files_;
        filePath_ = progress.path;
        fileDone_ = 0;
    }
    bytes_ += progress.done - fileDone_;
    fileDone_ = progress.done;
    if (terminal_) {
        // Rewrites the line in place: carriage return, then clear to its end.
        *terminal_ << "\r\033[K" << ProgressLine(files_, bytes_, progress.kind, progress.path) << std::flush;
        lineOpen_ = true;
    }
    if (!waitCursor_ && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor_ = true;
        // The run's waits (processEvents without waiting) do not block; the
        // loop of a message box, or the program's own loop, does.
        if (auto* dispatcher = QAbstractEventDispatcher::instance())
            loopWaits_ =
                QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, [this] { dropWaitCursor(); });
    }
}

void RunProgress::finish()
{
    if (lineOpen_ && terminal_)
        *terminal_ << "\n" << std::flush;
    lineOpen_ = false;
    files_ = bytes_ = 0;
    filePath_.clear();
    fileDone_ = 0;
    dropWaitCursor();
}

void RunProgress::dropWaitCursor()
{
    QObject::disconnect(loopWaits_);
    if (waitCursor_ && qApp)
        QApplication::restoreOverrideCursor();
    waitCursor_ = false;
}

} // namespace kivora
