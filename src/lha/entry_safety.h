// Decides whether an archive entry may be extracted below a destination.
#pragma once

#include <lha/archive.h>

#include <string>

namespace lha::detail {

// Empty when the entry's path stays inside the destination; otherwise why
// it is refused (".." piece, absolute path, drive letter, link, ...).
// Names are judged as Windows resolves them, without their trailing dots
// and blanks: "...", ".. " and "...." are parent folders there.
// Pieces are read character by character in `codePage`, the code page the
// destination Volume splits paths with, so the check sees the same
// separators the Volume will.
std::string unsafeReason(const ArchiveEntry& entry, int codePage);

}  // namespace lha::detail
