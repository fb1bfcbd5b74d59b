#include "dialogs/inform.h"

#include "forms/FormKit.h"
#include "platform/ControlProperties.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/Texts.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <QLabel>
#include <QPushButton>

#include <optional>

namespace kivora {
namespace {

constexpr int kRowTop[6] = {120, 600, 1080, 1560, 2040, 2520};
constexpr const char* kRowNames[6] = {"Last Back Up",    "Last Restruct", "User.dat Size",
                                      "System.dat Size", "Inifiles",      "Windows version"};

// A file's size in whole kilobytes, as "2345KByte"; nothing for a missing file.
std::optional<QString> kilobytes(const std::string& path)
{
    const auto length = winapi::FileLength(path);
    if (!length)
        return std::nullopt;
    return QString::number(*length / 1024) + QStringLiteral("KByte");
}

// The INI files of the folder that a file list with system files shown
// holds: hidden ones are not counted.
int iniFileCount(const std::string& folder)
{
    return static_cast<int>(winapi::FindFiles(folder + "\\*.ini", winapi::FILE_ATTRIBUTE_SYSTEM).size());
}

// "NT4.0 Build 1381 Service Pack 6" on Windows NT, "Windows 98 ver 4.10.2222"
// on 95/98 (a failed registry read shows "err" in its place).
QString versionLine()
{
    if (IsWindowsNT()) {
        // A failed query leaves the outputs as they are: start from nothing.
        int major = 0;
        int minor = 0;
        int build = 0;
        std::string servicePack;
        GetOsVersion(major, minor, build, servicePack);
        return QStringLiteral("NT%1.%2 Build %3 ").arg(major).arg(minor).arg(build) + ToQt(servicePack);
    }
    const std::string key = "Software\\Microsoft\\Windows\\CurrentVersion";
    return ToQt(RegGetString(winapi::HKEY_LOCAL_MACHINE, key, "Version") + " ver " +
                RegGetString(winapi::HKEY_LOCAL_MACHINE, key, "VersionNumber"));
}

} // namespace

inform::inform(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("inform"));
    setWindowTitle(QStringLiteral("KIVORA"));
    setProperty(kTagProperty, QString());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    if (owner)
        setFont(owner->font()); // the main window's font, which carries Japanese too
    forms::SetClientSize(*this, 4275, 3300);
    setFixedSize(size());

    for (int row = 0; row < 6; ++row) {
        // Two lines' room: some Japanese row names wrap.
        Label1[row] = forms::AddLabel(this, forms::ArrayName(u"Label1", row), QString::fromLatin1(kRowNames[row]),
                                      {120, kRowTop[row] - 60, 1275, 435});
        Label1[row]->setWordWrap(true);
        forms::SetNumbers(Label1[row], std::to_string(470 + row).c_str());
        Label2[row] = forms::AddLabel(this, forms::ArrayName(u"Label2", row), QStringLiteral("***"),
                                      {1440, kRowTop[row], 2775, 255}, Qt::AlignCenter);
        Label2[row]->setFrameStyle(QFrame::Box | QFrame::Plain);
    }
    Command1 = forms::Add<QPushButton>(this, u"Command1", {3000, 2880, 1095, 375}, QStringLiteral("9999"));
    forms::SetNumbers(Command1, "9999", "9999");
    Command1->setToolTip(QStringLiteral("9999"));
    connect(Command1, &QPushButton::clicked, this, &QDialog::accept);

    Ldinform();
    ApplyLanguage(*this, LanguageSetting() * 1000);
}

// Each row's step stands alone: a row whose fact cannot be had keeps "***".
void inform::Ldinform()
{
    const std::string windowsDir = GetWindowsDir();
    Label2[0]->setText(ToQt(ReadIni("backup", "last")));
    Label2[1]->setText(ToQt(ReadIni("RegFix", "do")));
    if (const auto size = kilobytes(windowsDir + "\\user.dat"))
        Label2[2]->setText(*size);
    if (const auto size = kilobytes(windowsDir + "\\system.dat"))
        Label2[3]->setText(*size);
    if (!windowsDir.empty())
        Label2[4]->setText(QString::number(iniFileCount(windowsDir)));
    Label2[5]->setText(versionLine());
}

} // namespace kivora
