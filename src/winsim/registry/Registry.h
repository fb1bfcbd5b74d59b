#pragma once
// The registry of a simulated machine, kept in its hive files (HiveLayout.h
// says which). Keys are named by full paths that begin with a root name, long
// or short ("HKEY_CURRENT_USER\Control Panel", "HKLM\SOFTWARE"); names and
// data are bytes in the machine's code page, and names are matched without
// regard to case. Every operation gives a Win32 error code:
//
//   ERROR_FILE_NOT_FOUND      the key or value does not exist
//   ERROR_ACCESS_DENIED       a change where no hive holds the key (such as a
//                             new key right under HKEY_USERS), or deleting a
//                             hive's top key or a key with sub-keys when asked
//                             not to
//   ERROR_REGISTRY_CORRUPT    the hive file is not a hive
//   ERROR_REGISTRY_IO_FAILED  the hive file cannot be read or written; a
//                             change that fails so is not made at all
//
// Each change reads the hive afresh and writes it whole under a lock that all
// processes of the machine share, so changes made by two processes at once
// are both kept.
#include "winsim/registry/HiveLayout.h"
#include "winsim/registry/KeyNode.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace winsim {

class Machine;

namespace reg {
class Hive;
}

class Registry {
public:
    explicit Registry(Machine& machine);
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    long openKey(std::string_view key);
    // Creates the key and any missing key above it; an existing key is fine.
    long createKey(std::string_view key);
    // Deletes a key; one with sub-keys only when `withSubKeys`, and then with all below it.
    long deleteKey(std::string_view key, bool withSubKeys);

    long queryValue(std::string_view key, std::string_view name, RegValue* value);
    // The key must exist; a value of that name is replaced.
    long setValue(std::string_view key, std::string_view name, std::uint32_t type, std::string_view data);
    long deleteValue(std::string_view key, std::string_view name);

    // The key's sub-key names in enumeration order, and its values in the order they were made.
    long subKeys(std::string_view key, std::vector<std::string>* names);
    long values(std::string_view key, std::vector<RegValue>* values);
    // One of them by its place in that order, without copying the others:
    // ERROR_NO_MORE_ITEMS past the last.
    long subKeyAt(std::string_view key, std::size_t index, std::string* name);
    long valueAt(std::string_view key, std::size_t index, RegValue* value);

    // The key with everything below it in the registry editor's text format,
    // header included. Key lines name the root as `key` does, in its long form.
    long exportKey(std::string_view key, std::string* text);
    // Applies a text in that format: keys are created, values set, "[-KEY]"
    // and "NAME"=- delete. The text is checked whole before anything is
    // changed; `problem` says what is wrong with it.
    long importText(std::string_view text, std::string* problem);

    // Reads the hive kept in `hiveFile` (a Windows path) and writes it again
    // whole, as the registry checker's rebuild does: same keys and values,
    // replaced in one step, the file's attributes kept. ERROR_FILE_NOT_FOUND
    // when no hive of the machine lives there or its file is missing; a file
    // that is no hive is left as it is (ERROR_REGISTRY_CORRUPT).
    long rewriteHive(std::string_view hiveFile);

    // Why the last failing operation failed, when a hive was the reason.
    const std::string& problem() const { return problem_; }
    const reg::HiveLayout& layout() const { return layout_; }

private:
    struct Location;
    bool locate(std::string_view key, Location& where) const;
    long loadKey(std::string_view key, KeyNode*& node, Location& where);
    long refresh(reg::Hive& hive);
    // One change: under the lock of all the machine's processes the hives
    // are read afresh, `edit` changes their trees and says how it went, and
    // the hives are written whole when it changed something.
    struct Edit {
        long status = 0; // ERROR_SUCCESS, or why nothing was changed
        bool changed = true;
    };
    // A change to one value that may be made in its hive's file directly
    // (Hive::editValueInFile), tried first under the lock.
    struct ValueInFile {
        reg::Hive* hive;
        const std::vector<std::string>& below;
        std::string_view name;
        const KeyEdit& edit;
    };
    template <typename EditTrees>
    long change(const std::vector<reg::Hive*>& hives, EditTrees edit, const ValueInFile* inFile = nullptr);
    // A change to the value `name` of the key at `where`, and to no other.
    long changeValue(const Location& where, std::string_view name, const KeyEdit& edit);
    // Where the stamp of the hive file last written is kept.
    std::filesystem::path writtenRecord(const reg::HiveMount& mount) const;
    std::vector<std::string> virtualSubKeys(const std::vector<std::string>& names) const;
    long exportVirtual(const std::vector<std::string>& names, const std::string& shown, std::string& out);
    long storedNames(const Location& where, std::vector<std::string>& names);
    std::filesystem::path lockFile() const;

    Machine& machine_;
    reg::HiveLayout layout_;
    std::vector<std::unique_ptr<reg::Hive>> hives_;
    std::string problem_;
};

} // namespace winsim
