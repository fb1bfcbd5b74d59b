#pragma once
// A fresh machine with the settings file current, the standard dialogs
// answered by the test, and the tuning window opened on it.
#include "app/dialogs/DialogAnswers.h"
#include "platform/Module_ini.h"
#include "tuning/tunix.h"
#include "winsim/TestMachine.h"

#include <QTabWidget>

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <string>

namespace kivora::testing {

class TuningFixture : public ::testing::Test {
protected:
    winsim::testing::TestMachine& machine(const std::string& os = "win98", const std::string& language = "en")
    {
        if (!machine_) {
            machine_ = std::make_unique<winsim::testing::TestMachine>(os, language);
            SetCurrentIniFile("C:\\KIVORA\\Kivora.ini");
        }
        return *machine_;
    }

    tunix& open(TunixLinks links = {}, const std::string& backupRoot = "C:\\KIVORA")
    {
        machine();
        window_ = std::make_unique<tunix>(&owner_, backupRoot, std::move(links));
        return *window_;
    }
    tunix& openOnTab(int tab)
    {
        tunix& window = open();
        window.TabStrip1->setCurrentIndex(tab);
        return window;
    }
    void close()
    {
        window_->Command2->click();
        window_.reset();
    }

    // A file of drive C: as its bytes on the host ("" when there is none).
    std::string hostText(const std::string& pathOnC)
    {
        std::ifstream in(machine().drive('C') / pathOnC, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void setHostText(const std::string& pathOnC, const std::string& text)
    {
        std::ofstream out(machine().drive('C') / pathOnC, std::ios::binary);
        out << text;
    }

    QWidget owner_;
    ScriptedDialogs dialogs_;
    std::unique_ptr<winsim::testing::TestMachine> machine_;
    std::unique_ptr<tunix> window_;
};

} // namespace kivora::testing
