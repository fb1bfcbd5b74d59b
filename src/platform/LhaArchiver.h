#pragma once
// The program's one door to the LHA archiver: its command lines, run on the
// machine's drives. Callers examine no answer; what the archiver made (or
// did not make) is what they find afterwards.
#include <string>

namespace kivora {

// Runs one archiver command line (bytes in the code page). Returns the
// archiver's answer cut to 16 bits; 0 is success.
int RunUnlha(const std::string& command);

// Packs a folder's contents: a -r2 -x1 -a2 -jss "archive" "folder\".
void LhaArchive(const std::string& folder, const std::string& archive);

// Unpacks everything: e -x1m1 "archive" "folder"\ *.
void LhaExtract(const std::string& archive, const std::string& folder);

} // namespace kivora
