/*
 * Reads and writes the side file that holds one folder's attributes and short names, as
 * tab-separated lines keyed by host name. load builds the in-memory map, and find, set and erase
 * change only that map. Nothing reaches the disk until save writes the whole table back, so
 * callers load, change and then save.
 */
#include "winsim/fs/MetaStore.h"

#include "winsim/io/HostFile.h"

#include <cerrno>
#include <sstream>

namespace winsim {

// One line per entry: attributes (decimal) TAB short name TAB host name.
FolderMeta FolderMeta::load(const std::filesystem::path& hostFolder)
{
    FolderMeta meta;
    meta.folder_ = hostFolder;
    auto content = io::readFile(hostFolder / kMetaFileName);
    if (!content) {
        // Absent: an empty table. There but unreadable: a table that must
        // not be written over, or every other entry's attributes would go.
        std::error_code ec;
        // A side file that exists but could not be read marks the table unreadable, and save then
        // refuses to run.
        meta.unreadable_ = std::filesystem::exists(std::filesystem::symlink_status(hostFolder / kMetaFileName, ec));
        return meta;
    }
    std::istringstream in(*content);
    std::string line;
    // A line without two tabs, or with an attribute field stoul rejects, is skipped. A later line
    // for the same host name replaces an earlier one. For example "33\tREADME~1.TXT\treadme.text"
    // gives attributes 33 and short name README~1.TXT under the key readme.text.
    while (std::getline(in, line)) {
        auto t1 = line.find('\t');
        auto t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos)
            continue;
        EntryMeta entry;
        try {
            entry.attributes = static_cast<std::uint32_t>(std::stoul(line.substr(0, t1)));
        } catch (...) {
            continue;
        }
        entry.shortName = line.substr(t1 + 1, t2 - t1 - 1);
        meta.entries_[line.substr(t2 + 1)] = entry;
    }
    return meta;
}

bool FolderMeta::save() const
{
    if (unreadable_)
        return false;
    std::string out;
    for (const auto& [name, entry] : entries_)
        out += std::to_string(entry.attributes) + "\t" + entry.shortName + "\t" + name + "\n";
    // An empty table removes the side file instead of writing an empty one. The removal also
    // counts as done when errno shows the file was already absent.
    if (entries_.empty())
        return io::removeFile(folder_ / kMetaFileName) || errno == ENOENT;
    return io::writeFileAtomically(folder_ / kMetaFileName, out);
}

std::optional<EntryMeta> FolderMeta::find(const std::string& hostName) const
{
    auto it = entries_.find(hostName);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

void FolderMeta::set(const std::string& hostName, const EntryMeta& meta) { entries_[hostName] = meta; }
void FolderMeta::erase(const std::string& hostName) { entries_.erase(hostName); }

} // namespace winsim
