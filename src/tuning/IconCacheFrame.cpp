/*
 * Edits the shell's icon cache limit through one text field. OK calls Iconcache(true), which
 * checks the field and writes it as text. Cancel calls Iconcache(false), which replaces whatever
 * was typed with the value now stored.
 */
#include "tuning/IconCacheFrame.h"

#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "tuning/NumberField.h"
#include "tuning/RegistryKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kivora::tuning {
namespace {

constexpr HKEY kRoot = winapi::HKEY_LOCAL_MACHINE;

// The shell keeps the number as text; a number stored as a DWORD (as some
// tools write it) is shown as the number it is.
QString storedValue()
{
    const std::string type = RegGetType(kRoot, kExplorerKey, kMaxCachedIcons);
    // RegGetType answers the type as decimal text, so it is compared with REG_DWORD spelled the
    // same way; any other type is read as a string.
    if (type == std::to_string(winapi::REG_DWORD))
        return ToQt(RegGetDword(kRoot, kExplorerKey, kMaxCachedIcons));
    const std::string text = RegGetString(kRoot, kExplorerKey, kMaxCachedIcons);
    return text == kRegError ? QString() : ToQt(text);
}

} // namespace

IconCacheFrame::IconCacheFrame(QWidget* window) : TuningFrame(window, 3, QStringLiteral("Icon cache"))
{
    Label2 = forms::AddLabel(this, u"Label2", QStringLiteral("Max cached Icon"), {120, 330, 1935, 255});
    newent[0] =
        forms::Add<QLineEdit>(this, forms::ArrayName(u"newent", 0), {2160, 300, 1455, 315}, QStringLiteral("Default"));
    forms::AddRows<QPushButton>(this, {
                                          {Command4, "Command4", {2160, 1560, 1035, 375}, "OK"},
                                          {Command5, "Command5", {3360, 1560, 1035, 375}, "Cancel"},
                                      });
    connect(Command4, &QPushButton::clicked, this, [this] { Iconcache(true); });
    connect(Command5, &QPushButton::clicked, this, [this] { Iconcache(false); });
}

void IconCacheFrame::Iconcache(bool save)
{
    if (!save) {
        newent[0]->setText(storedValue());
        return;
    }
    const QString text = newent[0]->text();
    if (text.trimmed().isEmpty())
        return;
    const auto number = FieldNumber(text);
    if (!number) {
        Dialogs().MessageBox(
            this, QStringLiteral("Max cached Icon must be a number from 0 to 2147483647.\nNothing was written."),
            window()->windowTitle(), MB_OK);
        return;
    }
    // The key is made first because RegSetString only opens keys.
    CreateRegistryKey(kRoot, kExplorerKey);
    // The parsed number is written, not the typed text: " 12.5" is stored as "12" and "007" as
    // "7".
    RegSetString(kRoot, kExplorerKey, kMaxCachedIcons, std::to_string(*number));
}

} // namespace kivora::tuning
