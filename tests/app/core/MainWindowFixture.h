#pragma once
// A fresh machine with the program installed, and the main window loaded on
// it with a given command line, as the program starts it.
#include "core/CommandLine.h"
#include "core/kivoraMain.h"
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "platform/Texts.h"
#include "winsim/TestMachine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace kivora::testing {

inline const std::string kSettingsFile = "C:\\KIVORA\\Kivora.ini";

class MainWindowFixture : public ::testing::Test {
protected:
    // Machines are made on demand, so a test can choose the system first.
    winsim::testing::TestMachine& machine(const std::string& os = "win98", const std::string& language = "ja")
    {
        if (!machine_)
            machine_ = std::make_unique<winsim::testing::TestMachine>(os, language);
        return *machine_;
    }

    void TearDown() override
    {
        window_.reset();
        SetProgramCommandLine("");
        SetLanguageSetting(0);
    }

    // A value in the settings file before the program starts.
    void setSetting(const std::string& section, const std::string& key, const std::string& value)
    {
        machine();
        SetCurrentIniFile(kSettingsFile);
        WriteIni(section, key, value);
    }
    std::string setting(const std::string& section, const std::string& key)
    {
        SetCurrentIniFile(kSettingsFile);
        return ReadIni(section, key);
    }
    // The settings file as text (or "" when there is none).
    std::string settingsText() { return hostText("KIVORA/Kivora.ini"); }
    std::string hostText(const std::string& pathOnC)
    {
        std::ifstream in(machine().drive('C') / pathOnC, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::string stateRecord(const std::string& file)
    {
        std::ifstream in(machine()->stateFolder() / file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    kivoraMain& load(const std::string& commandLine = "")
    {
        machine();
        SetProgramCommandLine(commandLine);
        window_ = std::make_unique<kivoraMain>();
        QObject::connect(window_.get(), &kivoraMain::programEnd, [this] { ended_ = true; });
        outcome_ = window_->load();
        if (outcome_ == kivoraMain::LoadOutcome::Show)
            window_->show();
        return *window_;
    }
    // Closes the window as the user does (the unload saves the settings).
    void closeWindow()
    {
        window_->close();
        window_.reset();
    }

    // Lets events run until the condition holds or the time is up.
    static bool waitFor(const std::function<bool()>& condition, int milliseconds = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition()) {
            if (clock.elapsed() > milliseconds)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QTest::qSleep(2);
        }
        return true;
    }

    std::unique_ptr<winsim::testing::TestMachine> machine_;
    std::unique_ptr<kivoraMain> window_;
    kivoraMain::LoadOutcome outcome_ = kivoraMain::LoadOutcome::Show;
    bool ended_ = false;
};

} // namespace kivora::testing
