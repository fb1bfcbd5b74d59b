#include "dialogs/frmFileselect.h"

#include "dialogs/StandardDialogs.h"
#include "forms/FormKit.h"
#include "platform/CodePageText.h"
#include "platform/SettingNumber.h"
#include "platform/Module_ini.h"
#include "platform/QtText.h"
#include "platform/syspara.h"
#include "winsim/api/Files.h"

#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace kivora {
namespace {

constexpr int kEntryRole = Qt::UserRole; // the entry as code-page bytes

// Normal, hidden, system and read-only files all count; a folder does not.
bool fileExists(const std::string& path)
{
    const auto attributes = winapi::GetFileAttributesA(path.c_str());
    return attributes != winapi::INVALID_FILE_ATTRIBUTES && !(attributes & winapi::FILE_ATTRIBUTE_DIRECTORY);
}

std::string entryOf(const QListWidgetItem* item)
{
    const QByteArray bytes = item->data(kEntryRole).toByteArray();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

frmFileselect::frmFileselect(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmFileselect"));
    setWindowTitle(QStringLiteral("Add Custom Select"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    forms::SetClientSize(*this, 4680, 2760);
    setFixedSize(size());

    prvlist = forms::Add<QListWidget>(this, u"prvlist", {120, 120, 4455, 2040});
    forms::AddRows<QPushButton>(this, {
                                          {Command1, "Command1", {120, 2280, 1095, 375}, "Add"},
                                          {Command2, "Command2", {1320, 2280, 1095, 375}, "Delete"},
                                          {Command3, "Command3", {3480, 2280, 1095, 375}, "OK"},
                                      });
    Command3->setDefault(true);
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmFileselect::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmFileselect::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &QDialog::accept);
    Form_Load();
}

std::vector<std::string> frmFileselect::entries() const
{
    std::vector<std::string> list;
    for (int i = 0; i < prvlist->count(); ++i)
        list.push_back(entryOf(prvlist->item(i)));
    return list;
}

// Entries whose file is missing stay in the list, marked: a drive that is
// away for a while must not cost the user the list.
void frmFileselect::Form_Load()
{
    // A count read from a damaged file must not run the loop for ever; the
    // backup run reads no further than this either.
    constexpr long long kMostFiles = 100000;
    const long long count = std::min(SettingWholeNumber(ReadIni("prvfiles", "count")), kMostFiles);
    for (long long i = 0; i < count; ++i) {
        const std::string entry = ReadIni("prvfiles", std::to_string(i));
        // A key that is missing or empty names no file.
        if (entry != kNoEntry && !entry.empty())
            addEntry(entry);
    }
}

void frmFileselect::Command1_Click()
{
    FileDialogRequest request;
    request.filter = QStringLiteral("*.dat |*.dat| *.ini |*.ini| *.* |*.*");
    request.initialFolder = GetWindowsDir();
    request.multiSelect = true;
    const auto chosen = Dialogs().GetOpenFileName(this, request);
    if (!chosen)
        return;
    for (const std::string& path : *chosen) {
        // The short form is "" for a file that is not there: nothing to add.
        const std::string shortPath = GetShortPath(path);
        if (!shortPath.empty() && !listed(shortPath))
            addEntry(shortPath);
    }
}

void frmFileselect::Command2_Click()
{
    const int row = prvlist->currentRow();
    if (row < 0 || !prvlist->item(row)->isSelected())
        return;
    delete prvlist->takeItem(row);
    if (row == 0) {
        prvlist->setCurrentRow(-1);
        prvlist->clearSelection();
    } else {
        prvlist->setCurrentRow(row - 1);
    }
}

void frmFileselect::done(int result)
{
    Form_Unload();
    QDialog::done(result);
}

// Old numbered keys past the new count stay in the file; they are never read.
void frmFileselect::Form_Unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    const std::vector<std::string> list = entries();
    WriteIni("prvfiles", "count", std::to_string(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        WriteIni("prvfiles", std::to_string(i), list[i]);
}

// Sorted as the list box sorts: alphabetically without regard to case.
void frmFileselect::addEntry(const std::string& entry)
{
    int row = 0;
    while (row < prvlist->count() && !LessIgnoringCase(entry, entryOf(prvlist->item(row))))
        ++row;
    const bool present = fileExists(entry);
    auto* item = new QListWidgetItem(present ? ToQt(entry) : ToQt(entry) + QStringLiteral("  (missing)"));
    item->setData(kEntryRole, QByteArray(entry.data(), static_cast<qsizetype>(entry.size())));
    if (!present) {
        item->setForeground(prvlist->palette().color(QPalette::Disabled, QPalette::Text));
        item->setToolTip(QStringLiteral("The file is not there now; the entry is kept."));
    }
    prvlist->insertItem(row, item);
}

// Letter case counts, as in the list's own comparison.
bool frmFileselect::listed(const std::string& entry) const
{
    for (int i = 0; i < prvlist->count(); ++i) {
        if (entryOf(prvlist->item(i)) == entry)
            return true;
    }
    return false;
}

} // namespace kivora
