// The command-line entry point of the archiver, in the style of the usual
// LHA tools. See src/lha/README.md for the commands and switches.
#pragma once

#include <lha/volume.h>

#include <string>
#include <string_view>

namespace lha {

namespace exitcode {
constexpr int Ok = 0;
constexpr int SomeEntriesFailed = 1;  // refused, damaged or unreadable entries; the rest was done
constexpr int ArchiveDamaged = 2;     // the archive is not an archive, truncated or corrupt
constexpr int IoFailure = 3;          // archive or destination could not be read or written
constexpr int BadCommandLine = 4;
}  // namespace exitcode

// Runs one command line against `volume`. Messages for the user are
// appended to `output`. Returns one of the exitcode values.
int Unlha(Volume& volume, std::string_view commandLine, std::string& output);

}  // namespace lha
