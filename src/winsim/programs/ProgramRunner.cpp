#include "winsim/programs/ProgramRunner.h"

namespace winsim {

bool isSelfExtractingProgram(const std::string& bytes)
{
    // The archive program starts with the stub the archiver writes.
    return bytes.rfind("MZ", 0) == 0 && bytes.find("KIVORA-SFX", 0) != std::string::npos &&
           bytes.find("KIVORA-SFX") < 64;
}

bool runProgramToEnd(Machine&, const Task&) { return false; }

} // namespace winsim
