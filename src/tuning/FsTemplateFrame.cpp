/*
 * Lists the file-system templates from the registry and edits the two cache sizes of the chosen
 * one. load fills the combo box with the current template's name followed by every subkey, then
 * shows the first entry's numbers through tpname_Click, which the combo box also calls when the
 * user picks a name. save first checks that the template exists and that every filled field is a
 * number. Only then does it make the template current and write its numbers as DWORDs.
 */
#include "tuning/FsTemplateFrame.h"

#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "tuning/NumberField.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <tuple>

namespace kivora::tuning {
namespace {

constexpr HKEY kRoot = winapi::HKEY_LOCAL_MACHINE;

std::string templatePath(const std::string& name) { return std::string(kFsTemplatesKey) + "\\" + name; }

// A value of the template as the field shows it: "" when it is missing.
QString cacheValue(const std::string& name, const char* value)
{
    // RegGetDword answers with text, or kRegError when the key or value cannot be read; that case
    // becomes an empty field.
    const std::string number = RegGetDword(kRoot, templatePath(name), value);
    return number == kRegError ? QString() : ToQt(number);
}

} // namespace

FsTemplateFrame::FsTemplateFrame(QWidget* window) : TuningFrame(window, 1, QStringLiteral("file system"))
{
    fslabel[0] = forms::AddLabel(this, u"fslabel(0)", QStringLiteral("Temlate name"), {120, 330, 1560, 255});
    tpname = forms::Add<QComboBox>(this, u"tpname", {1740, 300, 2655, 315});
    fslabel[1] = forms::AddLabel(this, u"fslabel(1)", QStringLiteral("NameCache(byte)"), {120, 750, 1560, 255});
    Namecache = forms::Add<QLineEdit>(this, u"Namecache", {1740, 720, 1455, 315});
    fslabel[2] = forms::AddLabel(this, u"fslabel(2)", QStringLiteral("PathCache(entery)"), {120, 1170, 1560, 255});
    Pathcache = forms::Add<QLineEdit>(this, u"Pathcache", {1740, 1140, 1455, 315});
    forms::AddRows<QPushButton>(this, {
                                          {Command3, "Command3", {1740, 1560, 1215, 375}, "New Entry"},
                                          {fsok, "fsok", {3360, 1560, 1035, 375}, "OK"},
                                      });
    connect(tpname, &QComboBox::activated, this, [this] { tpname_Click(); });
    connect(fsok, &QPushButton::clicked, this, [this] { Filesys(true); });
}

void FsTemplateFrame::Filesys(bool save)
{
    if (save)
        this->save();
    else
        load();
}

// The current template comes first and again among the others, in the
// order the registry gives them. Without a current template (no default
// value) the list holds only the templates themselves.
void FsTemplateFrame::load()
{
    const std::string current = RegGetString(kRoot, kFsTemplatesKey, "");
    Namecache->clear();
    Pathcache->clear();
    tpname->clear();
    if (current != kRegError)
        tpname->addItem(ToQt(current));
    // Subkeys are read by index from 0 until the first index that answers kRegError.
    for (int index = 0;; ++index) {
        const std::string name = RegEnumSubKeys(kRoot, kFsTemplatesKey, index);
        if (name == kRegError)
            break;
        tpname->addItem(ToQt(name));
    }
    // activated fires only on a user's choice, not on setCurrentIndex, so the first entry's
    // numbers are shown by calling tpname_Click here.
    if (tpname->count() > 0) {
        tpname->setCurrentIndex(0);
        tpname_Click();
    }
}

void FsTemplateFrame::tpname_Click()
{
    const std::string name = FromQt(tpname->currentText().trimmed());
    Pathcache->setText(cacheValue(name, "PathCache"));
    Namecache->setText(cacheValue(name, "NameCache"));
}

void FsTemplateFrame::save()
{
    const std::string name = FromQt(tpname->currentText());
    if (name.empty())
        return;
    auto refuse = [this](const QString& message) {
        Dialogs().MessageBox(this, message + QStringLiteral("\nNothing was written."), window()->windowTitle(), MB_OK);
    };
    // RegGetType answers "err" only when the key itself cannot be opened.
    if (RegGetType(kRoot, templatePath(name), "NameCache") == kRegError) {
        refuse(QStringLiteral("There is no template \"%1\".").arg(tpname->currentText()));
        return;
    }
    // A field is written only when it holds a number; an empty one is left alone.
    std::optional<std::int32_t> nameCache;
    std::optional<std::int32_t> pathCache;
    // The tuples are copies, but each holds a pointer to a local optional, so the numbers land in
    // nameCache and pathCache. Both fields are checked before any write, so a bad PathCache keeps
    // a good NameCache from being written too.
    for (auto [field, number, label] :
         {std::tuple{Namecache, &nameCache, fslabel[1]}, std::tuple{Pathcache, &pathCache, fslabel[2]}}) {
        if (field->text().trimmed().isEmpty())
            continue;
        *number = FieldNumber(field->text());
        if (!*number) {
            refuse(label->text() + QStringLiteral(" must be a number from 0 to 2147483647."));
            return;
        }
    }
    // The chosen name becomes the key's default value, which marks the current template, before
    // the numbers are written.
    RegSetString(kRoot, kFsTemplatesKey, "", name);
    if (nameCache)
        RegSetDword5(kRoot, templatePath(name), "NameCache", *nameCache);
    if (pathCache)
        RegSetDword5(kRoot, templatePath(name), "PathCache", *pathCache);
}

} // namespace kivora::tuning
