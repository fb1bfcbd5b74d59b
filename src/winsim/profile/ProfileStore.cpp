/*
 * Reads profile files through the shared cache and sends every write through one template that
 * locks, checks, loads, edits and stores. The three public writers differ only in the edit they
 * pass, which returns new bytes or nullopt for no change. A successful write puts a document
 * parsed from the written bytes into the cache, so later reads see it without rereading the host
 * file.
 */
#include "winsim/profile/ProfileStore.h"

#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/profile/ProfileCache.h"
#include "winsim/profile/ProfileEdit.h"
#include "winsim/profile/ProfileFileName.h"

namespace winsim::profile {

ProfileStore::ProfileStore(Machine& machine) : machine_(machine) {}

std::optional<std::string> ProfileStore::pathFor(const char* fileName) const
{
    return profilePath(fileName, machine_.facts().windowsDir, machine_.codePage());
}

std::shared_ptr<const ProfileDocument> ProfileStore::read(std::string_view winPath) const
{
    auto host = machine_.files().hostPath(winPath);
    if (!host)
        return nullptr;
    return ProfileCache::instance().load(*host, machine_.codePage());
}

template <typename Edit>
WriteOutcome ProfileStore::change(std::string_view winPath, Edit edit)
{
    // The lock stays held until return, across load, edit and write, so no writer edits a copy
    // another writer has already replaced; not getting it reports failed.
    io::FileLock lock(machine_.stateFolder() / "profile.lock");
    if (!lock.held())
        return WriteOutcome::failed;

    FileSystem& files = machine_.files();
    auto host = files.hostPath(winPath);
    if (!host)
        return WriteOutcome::badPath;
    // A missing file has no attributes and goes on; a read-only file or a folder is refused before
    // anything is loaded.
    if (auto attributes = files.attributes(winPath); attributes && (*attributes & (kReadOnly | kDirectory)))
        return WriteOutcome::readOnly;

    const int codePage = machine_.codePage();
    auto current = ProfileCache::instance().load(*host, codePage);
    // When the cache gives no document, the edit starts from empty text, so setting a value on a
    // missing file creates it.
    if (!current)
        current = std::make_shared<const ProfileDocument>(std::string(), codePage);
    std::optional<std::string> updated = edit(*current);
    if (!updated)
        return WriteOutcome::unchanged;

    // Write errors map onto outcomes; any code not listed here counts as failed, and the cache is
    // left untouched.
    switch (files.writeFile(winPath, *updated)) {
    case ERROR_SUCCESS: break;
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_PATHNAME: return WriteOutcome::badPath;
    case ERROR_ACCESS_DENIED: return WriteOutcome::readOnly;
    default: return WriteOutcome::failed;
    }
    ProfileCache::instance().store(*host, std::make_shared<const ProfileDocument>(std::move(*updated), codePage));
    return WriteOutcome::written;
}

WriteOutcome ProfileStore::setValue(std::string_view winPath, std::string_view section, std::string_view key,
                                    std::string_view value)
{
    return change(winPath, [&](const ProfileDocument& document) { return withValue(document, section, key, value); });
}

WriteOutcome ProfileStore::deleteKey(std::string_view winPath, std::string_view section, std::string_view key)
{
    return change(winPath, [&](const ProfileDocument& document) { return withoutKey(document, section, key); });
}

WriteOutcome ProfileStore::deleteSection(std::string_view winPath, std::string_view section)
{
    return change(winPath, [&](const ProfileDocument& document) { return withoutSection(document, section); });
}

} // namespace winsim::profile
