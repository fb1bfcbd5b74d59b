#pragma once
#include "winsim/machine/Machine.h"

#include <ostream>
#include <string>
#include <vector>

namespace winsim::cli {

// path WINPATH: the host path of a Windows path, existing or not.
int runPathCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// dir WINPATTERN: long name, short name, attributes and size of each match.
int runDirCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
// attrib WINPATH [+r|-r|+h|-h|+s|-s|+a|-a ...]: changes, then shows "RHSAD WINPATH".
int runAttribCommand(Machine&, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// "RHSAD" with '-' for each clear flag.
std::string attributeText(std::uint32_t attributes);

} // namespace winsim::cli
