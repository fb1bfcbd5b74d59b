// A change to one value made in the hive file without reading the rest of
// it (Hive::editValueInFile). A process that changes one value of a large
// hive would otherwise read and check every key of it first.
#include "winsim/api/Win32Types.h"
#include "winsim/io/FileReader.h"
#include "winsim/io/ReplacementFile.h"
#include "winsim/registry/Hive.h"
#include "winsim/registry/KeyPath.h"
#include "winsim/registry/RegText.h"
#include "winsim/registry/ValueLines.h"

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
    if (!seen || (tree_ && stamp_ && *stamp_ == *seen) || !written_->matches(*host, *seen))
        return std::nullopt;
    io::FileReader file(*host);
    if (!file.isOpen() || !(FileStamp::of(file.status()) == *seen))
        return std::nullopt;
    const FileStamp& stamp = *seen;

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
    if (status != winapi::ERROR_SUCCESS || !changed)
        return status;

    // Any tree at hand was read from an older file.
    forget();
    lines.clear();
    for (const StoredValue* value : key->storedValues()) {
        appendValueLine(value->name(), value->type(), value->data(), codePage, lines);
        lines += "\r\n";
    }
    io::ReplacementFile out(*host);
    bool written = out.copyFrom(file.descriptor(), 0, place.begin) && out.write(lines) &&
                   out.copyFrom(file.descriptor(), static_cast<off_t>(place.end), stamp.size - place.end);
    // Changed while being copied (by something that does not take the
    // registry's lock): what was copied may be a mix.
    struct stat now {};
    written = written && ::fstat(file.descriptor(), &now) == 0 && FileStamp::of(now) == stamp;
    if (!written || !out.commit()) {
        problem_ = "cannot write " + host->string();
        return winapi::ERROR_REGISTRY_IO_FAILED;
    }
    if (auto newStamp = stampOf(*host, &error))
        noteWritten(*host, *newStamp);
    return winapi::ERROR_SUCCESS;
}

} // namespace winsim::reg
