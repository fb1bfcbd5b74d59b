#pragma once
// A fresh machine for backup tests: its clock pinned to a given minute, the
// settings file current, the language chosen; plus small file helpers and a
// view that records what a run would show.
#include "../../winsim/TestMachine.h"
#include "backup/BackupRun.h"
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "platform/Texts.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kivora::testing {

class BackupMachine {
public:
    BackupMachine(const std::string& os, const std::string& language, const char* now)
    {
        // The machine's clock reads WINSIM_NOW when the machine opens.
        ::setenv("WINSIM_NOW", now, 1);
        machine_ = std::make_unique<winsim::testing::TestMachine>(os, language);
        ::unsetenv("WINSIM_NOW");
        SetCurrentIniFile(AppPath() + "\\" + AppExeName() + ".ini");
        SetLanguageSetting(language == "ja" ? 1 : 0);
    }

    winsim::testing::TestMachine& machine() { return *machine_; }

    static std::string read(const std::string& winPath) { return winapi::ReadTextFile(winPath).value_or("<missing>"); }
    static void write(const std::string& winPath, const std::string& data) { winapi::WriteTextFile(winPath, data); }
    static void makeFolder(const std::string& winPath) { winapi::CreateDirectoryA(winPath.c_str(), nullptr); }
    static std::optional<unsigned> attributes(const std::string& winPath)
    {
        auto a = winapi::FsoGetAttributes(winPath);
        return a ? std::optional<unsigned>(*a) : std::nullopt;
    }
    static bool exists(const std::string& winPath) { return winapi::FileExists(winPath); }

    // A complete set as a run leaves it: one copy and the catalogue that
    // lists it (its file may be named other than the catalogue's day).
    static void makeSet(const std::string& setPath, const std::string& catalogueName = "990101.txt")
    {
        makeFolder(setPath);
        write(setPath + "\\WIN.INI", "[windows]\r\n");
        const std::string rule(64, '*');
        write(setPath + "\\" + catalogueName, rule + "\r\n**  made\r\n" + rule + "\r\nC:\\WINDOWS\\WIN.INI\r\n");
    }

    // A backup root made on drive C.
    static BackupSettings settingsFor(const std::string& root)
    {
        BackupSettings settings;
        settings.backupRoot = root;
        settings.showMessage = false;
        return settings;
    }

private:
    std::unique_ptr<winsim::testing::TestMachine> machine_;
};

// Splits CR LF text into lines; a last line without CR LF is kept as it is.
inline std::vector<std::string> crlfLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

class RecordingView : public BackupRunView {
public:
    void showCompletion() override { ++completions; }
    void showProblem(const QString& text) override { problems.push_back(text); }
    int completions = 0;
    std::vector<QString> problems;
};

// Clicks button `index` ("Command1(0)" first, "Command1(1)" second) of the
// next program message box that opens; returns the timer that waits for it.
inline void answerNextAskBox(int index)
{
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, index] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() != "HMSGform" || !w->isVisible())
                continue;
            if (auto* button = w->findChild<QAbstractButton*>(QStringLiteral("Command1(%1)").arg(index))) {
                poll->stop();
                poll->deleteLater();
                button->click();
                return;
            }
        }
    });
    poll->start(5);
}

} // namespace kivora::testing
