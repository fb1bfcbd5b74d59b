// Tool > RESTRUCT: the questions around scheduling a registry rebuild.
#include "restore/regfix.h"

#include "dialogs/HmsgModule.h"
#include "dialogs/StandardDialogs.h"
#include "platform/AppInfo.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/Texts.h"
#include "platform/syspara.h"

namespace kivora {
namespace {

// "has not been Restruct yet." or the date of the last rebuild followed by
// "Restruct is being ". In Japanese the two read as one sentence with
// nothing between them; English words need a blank after the date.
QString lastRebuildStatus()
{
    const std::string done = ReadIni("RegFix", "do");
    if (done == kNoEntry)
        return LanguageText(450);
    const QString between = LanguageSetting() == 0 ? QStringLiteral(" ") : QString();
    return ToQt(done) + between + LanguageText(451);
}

} // namespace

bool RestructCommand(QWidget* mainWindow)
{
    const QString title = ToQt(AppExeName());
    if (IsWindowsNT()) {
        Dialogs().MessageBox(mainWindow, QStringLiteral("Not Support WindowsNT"), title, MB_OK);
        return false;
    }
    if (Dialogs().MessageBox(mainWindow, lastRebuildStatus() + QStringLiteral("\r\n") + LanguageText(452), title,
                             MB_OKCANCEL) != IDOK)
        return false;
    if (!SetRegfix(mainWindow))
        return false; // nothing scheduled, so no restart to ask for
    const QString answer =
        ShowAskBox(mainWindow, QStringLiteral("***     ") + LanguageText(453) + QStringLiteral("      ***"),
                   QStringLiteral("Reboot"), QStringLiteral("OK"), QStringLiteral("Cancel"));
    if (answer != kAskFirstButton)
        return false;
    RebootWindows(2);
    return true;
}

} // namespace kivora
