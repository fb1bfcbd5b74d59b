#include "backup/SetList.h"

#include "backup/SetCode.h"
#include "backup/SetContents.h"
#include "backup/SetRotation.h"
#include "backup/SetPath.h"
#include "platform/CodePageText.h"
#include "platform/QtText.h"
#include "platform/Texts.h"
#include "winsim/api/Files.h"
#include "winsim/api/System.h"

#include <QColor>
#include <QListWidget>

#include <algorithm>

namespace kivora::backup {
namespace {

constexpr int kIncompleteText = 3032; // "(incomplete)"

std::string incompleteMarker() { return " " + LoadTextBytes(kIncompleteText + LanguageOffset()); }

bool endsWith(const std::string& text, const std::string& tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

std::string SetDateText(const std::string& name, std::time_t now, const DateFormats& formats)
{
    const auto code = ParseSetCode(name);
    if (!code)
        return "";
    const std::time_t made = MinutesToTime(SetMinutes(*code, MinutesSinceEpoch(now)));
    return ShortDateText(made, formats) + " " + TimeTextWithoutSeconds(made, formats);
}

std::vector<std::string> SetListEntries(const std::string& backupRoot, std::time_t now, const DateFormats& formats)
{
    std::vector<std::string> entries;
    const int codePage = formats.codePage;
    const auto mask = winapi::FILE_ATTRIBUTE_DIRECTORY | winapi::FILE_ATTRIBUTE_HIDDEN | winapi::FILE_ATTRIBUTE_SYSTEM;
    for (const auto& found : winapi::FindFiles(RootWithBackslash(backupRoot) + "bk??????", mask)) {
        // The search also matches short names ("Bk0000001" is BK0000~1);
        // the list shows what the pattern names by the entry's own name.
        if (found.name.size() > 8 || UpperAscii(found.name.substr(0, 2), codePage) != "BK")
            continue;
        std::string entry = found.name + "  " + SetDateText(found.name, now, formats);
        // A set that a failed or killed run left is no backup to offer as one.
        if (IsCandidateSet(found.name, found.attributes) && !IsCompleteSet(PathInRoot(backupRoot, found.name)))
            entry += incompleteMarker();
        entries.push_back(std::move(entry));
    }
    std::stable_sort(entries.begin(), entries.end(), [codePage](const std::string& a, const std::string& b) {
        return UpperAscii(a, codePage) < UpperAscii(b, codePage);
    });
    return entries;
}

std::string SelectedSetPath(const std::string& backupRoot, const std::string& entry)
{
    return RootWithBackslash(backupRoot) + entry.substr(0, std::min<std::size_t>(entry.size(), 8));
}

} // namespace kivora::backup

namespace kivora {

std::string GetBKdate(const std::string& name)
{
    return backup::SetDateText(name, winapi::Now(), MachineDateFormats());
}

std::vector<std::string> lstbackuped(const std::string& backupRoot)
{
    return backup::SetListEntries(backupRoot, winapi::Now(), MachineDateFormats());
}

void FillBackupSetList(QListWidget& backuped, const std::string& backupRoot)
{
    backuped.clear();
    const std::string marker = backup::incompleteMarker();
    for (const auto& entry : lstbackuped(backupRoot)) {
        auto* item = new QListWidgetItem(ToQt(entry), &backuped);
        // The marker may sit beyond the list's width: the entry is greyed
        // too, so that it does not read as a good set at a glance.
        if (backup::endsWith(entry, marker))
            item->setForeground(QColor(Qt::gray));
    }
    if (backuped.count() > 0)
        backuped.setCurrentRow(0);
}

} // namespace kivora
