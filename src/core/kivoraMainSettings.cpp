// LdCheck and SvCheck: the main window's choices in the settings file.
// A stored value that a control does not take leaves the control as it was.
#include "platform/SettingNumber.h"
#include "platform/QtText.h"
#include "core/kivoraMain.h"
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "platform/Texts.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTabWidget>

#include <climits>
#include <cmath>

namespace kivora {
namespace {

// 0 unchecked, 1 checked, 2 greyed; any other number is refused.
void setCheckFromIni(QCheckBox* box, const std::string& stored)
{
    switch (SettingWholeNumber(stored)) {
    case 0: box->setCheckState(Qt::Unchecked); break;
    case 1: box->setCheckState(Qt::Checked); break;
    case 2: box->setCheckState(Qt::PartiallyChecked); break;
    default: break;
    }
}

std::string checkText(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return "0";
    case Qt::PartiallyChecked: return "2";
    case Qt::Checked: return "1";
    }
    return "0";
}

// The slider's value from a stored "value minus one"; outside 1 to 30 refused.
void setSliderFromIni(QSlider* slider, const std::string& stored)
{
    if (stored == kNoEntry) {
        slider->setValue(5);
        return;
    }
    const double value = std::nearbyint(SettingNumber(stored) + 1); // halves to even
    if (value >= slider->minimum() && value <= slider->maximum())
        slider->setValue(static_cast<int>(value));
}

bool isFolder(const std::string& path)
{
    if (path.empty())
        return false;
    const auto attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && (attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

void kivoraMain::LdCheck()
{
    // Disabled while set, so that ticking "Private files" here does not open its window.
    for (int i = 0; i < 4; ++i) {
        Fselect[i]->setEnabled(false);
        setCheckFromIni(Fselect[i], ReadIni("option", std::to_string(i)));
        Fselect[i]->setEnabled(true);
    }
    setCheckFromIni(LHAoption, ReadIni("lha", "enable"));

    const std::string root = ReadIni("path", "path");
    setBackupRoot(root != kNoEntry && isFolder(root) ? root : AppPath());

    setSliderFromIni(Slider1, ReadIni("auto", "slider1"));
    setSliderFromIni(Slider2, ReadIni("auto", "slider2"));
    autotimerInterval_ = Slider2->value() * 1000;

    setCheckFromIni(AutoClose, ReadIni("auto", "autoclose"));
    setCheckFromIni(showmessege, ReadIni("auto", "showmessege"));

    const std::string language = ReadIni("auto", "languege");
    if (language == kNoEntry) {
        SetLanguageSetting(DefaultLanguageSetting());
    } else {
        const long long setting = SettingWholeNumber(language);
        if (setting >= INT_MIN && setting <= INT_MAX)
            SetLanguageSetting(static_cast<int>(setting));
    }

    setCheckFromIni(Autorun, ReadIni("auto", "autorun"));
    F3enable(Autorun->checkState());

    const long long tab = SettingWholeNumber(ReadIni("auto", "tab"));
    if (tab >= 1 && tab <= 4)
        TabStrip1->setCurrentIndex(static_cast<int>(tab) - 1);

    LoadFormPlace(*this);

    if (!IsWindowsNT())
        return; // Check2 stays disabled and checked
    Check2->setEnabled(true);
    setCheckFromIni(Check2, ReadIni("auto", "check2"));
}

void kivoraMain::SvCheck()
{
    // The end timer may close the program while a window has its own file current.
    CurrentIniScope settings(settingsFile());
    for (int i = 0; i < 4; ++i)
        WriteIni("option", std::to_string(i), checkText(Fselect[i]));
    WriteIni("lha", "enable", checkText(LHAoption));
    WriteIni("path", "path", backupRoot());
    WriteIni("auto", "slider1", std::to_string(Slider1->value() - 1));
    WriteIni("auto", "slider2", std::to_string(Slider2->value() - 1));
    WriteIni("auto", "autoclose", checkText(AutoClose));
    WriteIni("auto", "showmessege", checkText(showmessege));
    WriteIni("auto", "autorun", checkText(Autorun));
    WriteIni("auto", "tab", std::to_string(TabStrip1->currentIndex() + 1));
    WriteIni("auto", "languege", std::to_string(LanguageSetting()));
    WriteIni("auto", "check2", checkText(Check2));
    SaveFormPlace(*this);
}

} // namespace kivora
