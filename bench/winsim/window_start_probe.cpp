// Starts the program's main window on a machine the way kivora does (attach
// the machine, make the application, load the window, show it) and prints,
// when the window is first drawn, the time on the monotonic clock in
// nanoseconds; then it ends at once. The caller takes the time it started
// the process from that, so the figure is the program's start to its window
// on the screen, without the time it takes to end.
//
//   window_start_probe --machine DIR      (QT_QPA_PLATFORM=offscreen on a host without a display)
#include "core/CommandLine.h"
#include "core/kivoraMain.h"
#include "winsim/api/Host.h"

#include <QApplication>
#include <QEvent>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            timespec now{};
            clock_gettime(CLOCK_MONOTONIC, &now);
            std::printf("%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
            std::fflush(stdout);
            std::_Exit(0);
        }
        return false;
    }
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 || std::strcmp(argv[1], "--machine") != 0) {
        std::fprintf(stderr, "usage: window_start_probe --machine DIR\n");
        return 2;
    }
    std::string error;
    if (!winapi::AttachMachine(argv[2], &error)) {
        std::fprintf(stderr, "window_start_probe: %s\n", error.c_str());
        return 2;
    }
    kivora::SetProgramCommandLine("");
    QApplication app(argc, argv);
    kivora::kivoraMain window;
    if (window.load() == kivora::kivoraMain::LoadOutcome::End)
        return 3;
    FirstPaint firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    return app.exec();
}
