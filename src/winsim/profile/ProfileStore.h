#pragma once
// Profile files on a machine: reading through the cache of parsed files and
// writing as Windows does, made safe for a machine kept in a host folder.
//
// A write reads the file, changes the lines it is about and replaces the
// whole file atomically (new file, flush, rename), so a crash leaves the old
// file or the new one. Writers of all processes take one lock in the
// machine's state folder for the whole read-change-write cycle, so two
// programs that write different keys of one file both keep their key. The
// file's DOS attributes live in a side table by name and so survive the
// rename; a read-only file is not written.
#include "winsim/profile/ProfileDocument.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace winsim {
class Machine;
}

namespace winsim::profile {

enum class WriteOutcome {
    written,
    unchanged, // the file already said so (or there was nothing to delete)
    readOnly,  // the file has the read-only attribute (or is a folder)
    badPath,   // the name leads nowhere: unknown drive, missing folder, bad name
    failed,    // the write itself failed; the file is as it was
};

class ProfileStore {
public:
    explicit ProfileStore(Machine& machine);

    // The full Windows path a profile call's file name means on this machine
    // (nullptr: WIN.INI); nullopt for an empty name.
    std::optional<std::string> pathFor(const char* fileName) const;

    // The parsed file, or nullptr when it does not exist or cannot be read.
    std::shared_ptr<const ProfileDocument> read(std::string_view winPath) const;

    WriteOutcome setValue(std::string_view winPath, std::string_view section, std::string_view key,
                          std::string_view value);
    WriteOutcome deleteKey(std::string_view winPath, std::string_view section, std::string_view key);
    WriteOutcome deleteSection(std::string_view winPath, std::string_view section);

private:
    template <typename Edit>
    WriteOutcome change(std::string_view winPath, Edit edit);

    Machine& machine_;
};

} // namespace winsim::profile
