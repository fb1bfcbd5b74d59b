// Decides whether an archive entry may be extracted below a destination.
#pragma once

#include <lha/archive.h>

#include <string>

namespace lha::detail {

// Empty when the entry's path stays inside the destination; otherwise why
// it is refused (".." piece, absolute path, drive letter, link, ...).
std::string unsafeReason(const ArchiveEntry& entry);

}  // namespace lha::detail
