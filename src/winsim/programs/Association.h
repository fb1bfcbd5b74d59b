#pragma once
// Which program opens a document, as the shell finds it in the registry:
// HKEY_CLASSES_ROOT\.EXT names the document's class, and the class's
// shell\open\command holds the command line, with "%1" where the document's
// path goes ("regedit.exe "%1"" for .reg files).
#include <optional>
#include <string>

namespace winsim {

class Machine;

// The command line that opens the document, its path put in for "%1" (or
// "%L"; added in quotes at the end when the command names neither). nullopt
// when the document's type has no open command.
std::optional<std::string> openCommandFor(Machine& machine, const std::string& document);

} // namespace winsim
