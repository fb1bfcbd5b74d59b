#pragma once
// The archiver and the date files as both mail windows use them.
#include <string>
#include <vector>

namespace kivora::mailbackup {

// Packs everything in `folder` (no trailing backslash) into `archive`, with
// the backup's command line; true when the archiver answered success.
bool PackFolder(const std::string& folder, const std::string& archive);
// Unpacks everything of `archive` into `folder`; true on success.
bool UnpackArchive(const std::string& archive, const std::string& folder);

// A date file's text: its lines with CR LF ends, the third "date=" and the
// machine's short date of today.
std::string DateFileText(const std::string& title, const std::vector<std::string>& after);

// Reads key `key` of section "main" of a date file; "no ent" when missing.
std::string ReadDateFile(const std::string& dateFile, const std::string& key);

} // namespace kivora::mailbackup
