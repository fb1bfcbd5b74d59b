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

// Puts the saved copies back. A copy that cannot be put back is kept where
// it is (deleting it would lose the user's own file) and its name returned.
std::vector<std::string> putSavedFilesBack(const std::string& bootDir)
{
    std::vector<std::string> notPutBack;
    for (const auto& pair : regfix::kStartupFiles) {
        const std::string live = bootDir + pair.live;
        const std::string saved = bootDir + pair.saved;
        if (!winapi::FileExists(saved))
            continue;
        winapi::DeleteFileA(live.c_str());
        if (!winapi::CopyFileA(saved.c_str(), live.c_str(), 0)) {
            notPutBack.push_back(saved);
            continue;
        }
        winapi::SetFileAttributesA(live.c_str(), winapi::FILE_ATTRIBUTE_NORMAL);
        if (!winapi::DeleteFileA(saved.c_str()))
            notPutBack.push_back(saved);
    }
    return notPutBack;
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
    if (bootDir) {
        regfix::MakeStartupFilesNormal(*bootDir);
        const auto notPutBack = putSavedFilesBack(*bootDir);
        if (!notPutBack.empty()) {
            QStringList names;
            for (const auto& saved : notPutBack)
                names << ToQt(saved);
            ShowAskBox(owner, QStringLiteral("Not put back:\r\n") + names.join(QStringLiteral("\r\n")), QString(),
                       QStringLiteral("OK"), QString());
        }
    } else {
        ShowAskBox(owner,
                   QStringLiteral("The boot drive is unknown (no \"bootdir\"): the saved start-up files were not put back."),
                   QString(), QStringLiteral("OK"), QString());
    }

    WriteIni("RegFix", "do", GeneralDateText(winapi::Now(), MachineDateFormats()));

    const QString text = QStringList{
        sizeLine("user.dat", ReadIni("size", "user"), regfix::RegistryFileKilobytes("user.dat")),
        sizeLine("system.dat", ReadIni("size", "system"), regfix::RegistryFileKilobytes("system.dat")),
        QStringLiteral("If you need  japanese mode DOSprompt"),
        QStringLiteral("Reboot WINDOWS"),
    }.join(QStringLiteral("\r\n"));
    ShowAskBox(owner, text, QString(), QStringLiteral("OK"), QString());
}

} // namespace kivora
