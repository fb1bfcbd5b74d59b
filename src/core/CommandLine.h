#pragma once
// The Windows command line of this run: the text after the program's name,
// in the machine's code page. The program never splits it into words; it
// only asks whether a text occurs in it.
#include <string>
#include <string_view>

namespace kivora {

void SetProgramCommandLine(const std::string& commandLine);
const std::string& ProgramCommandLine();

// Case-sensitive and case-insensitive searches, character by character
// (a match never starts on the trail byte of a double-byte character).
bool CommandLineContains(std::string_view commandLine, std::string_view text);
bool CommandLineContainsNoCase(std::string_view commandLine, std::string_view text);

// "regfix", exact case: finish a scheduled registry rebuild.
bool WantsRegfix(std::string_view commandLine);
// "auto", any case: an automatic backup run.
bool WantsAuto(std::string_view commandLine);
// "close", any case: end the program after the run.
bool WantsClose(std::string_view commandLine);

} // namespace kivora
