// Finishing the rebuild when Windows starts the program with "regfix": the
// saved start-up files go back, the date is recorded and the registry sizes
// before and after are shown.
#include "restore/RegfixFiles.h"
#include "restore/regfix.h"

#include "platform/MachineDateFormat.h"
#include "dialogs/HmsgModule.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QStringList>

#include <vector>

namespace kivora {
namespace {

struct PutBack {
    int restored = 0;                // saved copies that went back
    std::vector<std::string> failed; // saved copies kept because they could not
};

// Puts the saved copies back, each with the attributes it carried from its
// live file (a protected MSDOS.SYS is protected again). A copy that cannot
// be put back is kept where it is (deleting it would lose the user's own
// file) and named.
PutBack putSavedFilesBack(const std::string& bootDir)
{
    PutBack result;
    for (const auto& pair : regfix::kStartupFiles) {
        const std::string live = bootDir + pair.live;
        const std::string saved = bootDir + pair.saved;
        if (!winapi::FileExists(saved))
            continue;
        const winapi::DWORD attributes = winapi::GetFileAttributesA(saved.c_str());
        winapi::SetFileAttributesA(live.c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
        winapi::DeleteFileA(live.c_str());
        if (!winapi::CopyFileA(saved.c_str(), live.c_str(), 0)) {
            result.failed.push_back(saved);
            continue;
        }
        ++result.restored;
        winapi::SetFileAttributesA(live.c_str(), attributes);
        winapi::SetFileAttributesA(saved.c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
        if (!winapi::DeleteFileA(saved.c_str()))
            result.failed.push_back(saved);
    }
    return result;
}

QString sizeLine(const char* name, const std::string& before, const std::optional<long long>& after)
{
    return QString::fromLatin1(name) + QStringLiteral("=") + ToQt(before) + QStringLiteral("kbyte > ") +
           (after ? QString::number(*after) : QStringLiteral("?")) + QStringLiteral("kbyte");
}

} // namespace

void EndRegfix(QWidget* owner)
{
    const auto bootDir = RegfixBootDirectory();
    PutBack putBack;
    if (bootDir) {
        putBack = putSavedFilesBack(*bootDir);
        if (!putBack.failed.empty()) {
            QStringList names;
            for (const auto& saved : putBack.failed)
                names << ToQt(saved);
            ShowAskBox(owner, QStringLiteral("Not put back:\r\n") + names.join(QStringLiteral("\r\n")), QString(),
                       QStringLiteral("OK"), QString());
        }
    } else {
        ShowAskBox(
            owner,
            QStringLiteral("The boot drive is unknown (no \"bootdir\"): the saved start-up files were not put back."),
            QString(), QStringLiteral("OK"), QString());
    }

    // A rebuild is recorded only when one was finished here: "regfix" on a
    // command line with nothing pending is no rebuild.
    if (putBack.restored > 0)
        WriteIni("RegFix", "do", GeneralDateText(winapi::Now(), MachineDateFormats()));

    const QString text =
        QStringList{
            sizeLine("user.dat", ReadIni("size", "user"), regfix::RegistryFileKilobytes("user.dat")),
            sizeLine("system.dat", ReadIni("size", "system"), regfix::RegistryFileKilobytes("system.dat")),
            QStringLiteral("If you need  japanese mode DOSprompt"),
            QStringLiteral("Reboot WINDOWS"),
        }
            .join(QStringLiteral("\r\n"));
    ShowAskBox(owner, text, QString(), QStringLiteral("OK"), QString());
}

} // namespace kivora
