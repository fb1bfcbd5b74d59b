// A change to one value made in the hive file, from that value's lines
// (Hive::editValueInFile). A process that changes one value of a large hive
// would otherwise read and check every key of it first, and only then write.
// When the file is the one this hive wrote last, nothing else of it is read;
// any other file is read and checked whole on a thread of its own while the
// changed file is made and flushed, and the changed file takes the old one's
// place only when the old one is exactly what the writer makes.
#include "winsim/api/Win32Types.h"
#include "winsim/io/FileReader.h"
#include "winsim/io/ReplacementFile.h"
#include "winsim/registry/Hive.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegText.h"
#include "winsim/registry/ValueLines.h"

#include <future>
#include <system_error>
#include <sys/stat.h>

namespace winsim::reg {

std::optional<long> Hive::editValueInFile(const std::vector<std::string>& below, std::string_view name,
                                          const KeyEdit& edit)
{
    if (!written_)
        return std::nullopt;
    auto host = hostPath();
    int error = 0;
    const auto seen = host ? stampOf(*host, &error) : std::nullopt;
    // A tree read from this very file makes the whole change as cheap.
    if (!seen || (tree_ && stamp_ && *stamp_ == *seen))
        return std::nullopt;
    io::FileReader file(*host);
    if (!file.isOpen() || !(FileStamp::of(file.status()) == *seen))
        return std::nullopt;
    if (written_->matches(*host, *seen))
        return changeInFile(file, *host, *seen, below, name, edit, nullptr);

    // Written by something else: read whole meanwhile, through the system's
    // calls (a failure there only means the caller reads it again, through
    // the host calls, and finds what is wrong). When the change is not
    // made here, the tree read is kept, so that the caller need not read
    // the file again.
    std::future<TreeRead> reading;
    try {
        reading = std::async(std::launch::async,
                             [this, path = *host] { return readTree(path, io::systemHostCalls(), true); });
    } catch (const std::system_error&) {
        return std::nullopt; // no thread to be had
    }
    bool adopted = false;
    // Whether the file read is exactly what writing its tree makes.
    const auto adoptRead = [&] {
        adopted = true;
        TreeRead read = reading.get();
        if (read.status != winapi::ERROR_SUCCESS)
            return false;
        const bool asWritten = read.asWritten;
        adopt(std::move(read));
        return asWritten;
    };
    // The file changed must be the one read, and the key's lines where the
    // change found them.
    const CheckWhole check = [&](const FileStamp& stamp, std::uint64_t keyBegin) {
        if (!adoptRead() || !(*stamp_ == stamp))
            return false;
        const KeyNode* key = findKey(tree_->root(), below);
        return key && key->writtenText().offset == keyBegin;
    };
    const auto done = changeInFile(file, *host, *seen, below, name, edit, &check);
    if (!adopted)
        adoptRead();
    return done;
}

std::optional<long> Hive::changeInFile(io::FileReader& file, const std::filesystem::path& host, const FileStamp& stamp,
                                       const std::vector<std::string>& below, std::string_view name,
                                       const KeyEdit& edit, const CheckWhole* checkWhole)
{
    const int codePage = layout_.codePage();
    std::vector<std::string> names = mount_.key;
    names.insert(names.end(), below.begin(), below.end());
    const ValueLines place = findValueLines(file, joinKeyPath(names), valueLineStart(name, codePage), codePage);
    if (place.status != ValueLines::Status::found && place.status != ValueLines::Status::absent)
        return std::nullopt;
    // The key as it would be read with no value but this one.
    std::string lines(place.end - place.begin, '\0');
    if (!file.readAt(place.begin, lines))
        return std::nullopt;
    std::string problem;
    auto tree = parse(regTextHeader() + place.keyLine + lines, layout_, mount_, &problem);
    KeyNode* key = tree ? findKey(tree->root(), below) : nullptr;
    if (!key || key->storedValues().size() != (place.status == ValueLines::Status::found ? 1u : 0u))
        return std::nullopt;
    bool changed = false;
    const long status = edit(*key, changed);
    // What an unchecked file's lines say is no answer yet.
    if (status != winapi::ERROR_SUCCESS || !changed)
        return checkWhole ? std::nullopt : std::optional<long>(status);

    lines.clear();
    for (const StoredValue* value : key->storedValues()) {
        appendValueLine(value->name(), value->type(), value->data(), codePage, lines);
        lines += "\r\n";
    }
    io::ReplacementFile out(host);
    bool written = out.copyFrom(file.descriptor(), 0, place.begin) && out.write(lines) &&
                   out.copyFrom(file.descriptor(), static_cast<off_t>(place.end), stamp.size - place.end);
    // Changed while being copied (by something that does not take the
    // registry's lock): what was copied may be a mix.
    struct stat now {};
    written = written && ::fstat(file.descriptor(), &now) == 0 && FileStamp::of(now) == stamp;
    if (checkWhole && written && out.flush() && !(*checkWhole)(stamp, place.keyBegin))
        return std::nullopt;
    // Any tree at hand was read from the old file.
    forget();
    if (!written || !out.commit()) {
        problem_ = "cannot write " + host.string();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    int error = 0;
    if (auto newStamp = stampOf(host, &error))
        noteWritten(host, *newStamp);
    return winapi::ERROR_SUCCESS;
}

} // namespace winsim::reg
