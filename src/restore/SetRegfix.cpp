// Scheduling the rebuild: the computer stops at DOS at the next start, where
// a dummy AUTOEXEC.BAT runs the registry checker and then Windows, which
// starts the program once more with "/regfix". The start-up files are
// saved and checked first; when a save fails nothing is changed. After
// that, a step that fails is passed over and the next one runs.
#include "restore/RegfixFiles.h"
#include "restore/regfix.h"

#include "platform/Timing.h"
#include "dialogs/HmsgModule.h"
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "platform/Texts.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

namespace kivora {
namespace {

constexpr const char* kDummyAutoexec = "REM  This file is Dumy AUTOEXEC.BAT\r\n"
                                       "REM  IF ther is AUTOEXEC.RB_ file\r\n"
                                       "REM  May be error in Rebuilding Registry\r\n"
                                       "REM  Rename AUTOEXEC.RB_ to AUTOEXEC.BAT\r\n"
                                       "SCANREG.EXE /FIX\r\n"
                                       "\r\n"
                                       "WIN\r\n";

constexpr const char* kDummyConfig = "REM  This file is Dumy CONFIG.SYS\r\n"
                                     "REM  IF ther is CONFIG.RB_ file\r\n"
                                     "REM  May be error in Rebuilding Registry\r\n"
                                     "REM  Rename CONFIG.RB_ to CONFIG.SYS\r\n";

// MSDOS.SYS [Options]: stop at DOS, no start-up picture.
void stopAtDos(const std::string& msdosSys)
{
    const std::string settingsFile = CurrentIniFile();
    SetCurrentIniFile(msdosSys);
    WriteIni("Options", "BootGUI", "0");
    WriteIni("Options", "Logo", "0");
    SetCurrentIniFile(settingsFile);
}

void recordRegistrySizes()
{
    if (const auto user = regfix::RegistryFileKilobytes("user.dat"))
        WriteIni("size", "user", std::to_string(*user));
    if (const auto system = regfix::RegistryFileKilobytes("system.dat"))
        WriteIni("size", "system", std::to_string(*system));
}

// A problem is never told without words: English when the language has no text.
QString noBootDirectoryText()
{
    constexpr int kNoBootDirectory = 3015;
    const QString text = LanguageText(kNoBootDirectory);
    return text.isEmpty() ? LoadText(kNoBootDirectory).value_or(QString()) : text;
}

} // namespace

bool SetRegfix(QWidget* owner)
{
    if (IsWindowsNT()) {
        ShowAskBox(owner, QStringLiteral("Not Support WindowsNT"), QStringLiteral("Kivora"), QStringLiteral("OK"),
                   QString());
        return false;
    }
    // Without a boot directory no file name can be formed: schedule nothing.
    const auto bootDir = RegfixBootDirectory();
    if (!bootDir) {
        ShowAskBox(owner, noBootDirectoryText(), QStringLiteral("Kivora"), QStringLiteral("OK"), QString());
        return false;
    }
    // The attributes the files have now travel with their saved copies and
    // come back with them at the end of the rebuild.
    regfix::StartupAttributes attributes{};
    for (std::size_t i = 0; i < attributes.size(); ++i)
        attributes[i] = winapi::GetFileAttributesA((*bootDir + regfix::kStartupFiles[i].live).c_str());
    regfix::MakeStartupFilesNormal(*bootDir);
    if (winapi::FileExists(*bootDir + "msdos.rb_"))
        return true; // already pending: nothing else changes

    // No live file is changed before every saved copy is there and whole.
    if (const auto failed = regfix::SaveStartupFiles(*bootDir, attributes)) {
        regfix::RestoreAttributes(*bootDir, attributes);
        ShowAskBox(owner,
                   QStringLiteral("The rebuild was not scheduled: ") + ToQt(*failed) +
                       QStringLiteral(" could not be saved.\r\nNothing was changed."),
                   QStringLiteral("Kivora"), QStringLiteral("OK"), QString());
        return false;
    }
    LetEventsRun();
    winapi::DeleteFileA((*bootDir + "autoexec.bat").c_str());
    winapi::DeleteFileA((*bootDir + "config.sys").c_str());
    stopAtDos(*bootDir + "msdos.sys");
    winapi::WriteTextFile(*bootDir + "autoexec.bat", kDummyAutoexec);
    winapi::WriteTextFile(*bootDir + "config.sys", kDummyConfig);
    recordRegistrySizes();
    // Quoted: a program folder with a blank would otherwise make Windows run
    // the path's first word, and the rebuild would never be finished.
    RegSetString(winapi::HKEY_LOCAL_MACHINE, kRunOnceKey, AppExeName(),
                 "\"" + AppPath() + "\\" + AppExeName() + "\" /regfix");
    return true;
}

} // namespace kivora
