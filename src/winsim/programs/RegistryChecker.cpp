/*
 * Checks or rebuilds the two registry files, SYSTEM.DAT and USER.DAT, in the machine's Windows
 * folder. With /FIX each file is rewritten; without it, the file must exist and the subkeys of its
 * hive root must be readable. Each file is logged to scanreg.log as checked, rebuilt or left as it
 * is. Any failure clears ok and adds a "file: reason" problem, but the second file is still
 * processed.
 */
#include "winsim/programs/RegistryChecker.h"

#include "winsim/api/Win32Types.h"
#include "winsim/machine/Machine.h"
#include "winsim/programs/BuiltinPrograms.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

namespace winsim {

RegistryCheck runRegistryChecker(Machine& machine, const std::string& parameters)
{
    RegistryCheck check;
    const int cp = machine.codePage();
    bool fix = false;
    for (const auto& word : splitParameters(parameters))
        fix = fix || text::equalsIgnoreCase(word, "/FIX", cp);
    auto& registry = machine.registry();
    const std::string windowsDir = machine.facts().windowsDir;
    machine.record("scanreg.log", std::string("SCANREG ") + text::toUtf8(parameters, cp));
    for (const char* name : {"SYSTEM.DAT", "USER.DAT"}) {
        const std::string file = windowsDir + "\\" + name;
        const std::string shown = text::toUtf8(file, cp);
        long result = 0;
        if (fix) {
            result = registry.rewriteHive(file);
        } else {
            // Without /FIX the checker only reads each file.
            std::vector<std::string> keys;
            // A missing file gives ERROR_FILE_NOT_FOUND. Otherwise, listing the subkeys of
            // HKEY_USERS for USER.DAT or HKEY_LOCAL_MACHINE for SYSTEM.DAT serves as the check.
            result =
                machine.files().exists(file)
                    ? registry.subKeys(name == std::string("USER.DAT") ? "HKEY_USERS" : "HKEY_LOCAL_MACHINE", &keys)
                    : winapi::ERROR_FILE_NOT_FOUND;
        }
        if (result == winapi::ERROR_SUCCESS) {
            machine.record("scanreg.log", "  " + shown + (fix ? " rebuilt" : " checked"));
            continue;
        }
        check.ok = false;
        // A missing file is reported as "missing"; any other error uses the registry's own
        // description of its last problem.
        const std::string why = result == winapi::ERROR_FILE_NOT_FOUND ? "missing" : registry.problem();
        check.problems.push_back(shown + ": " + why);
        machine.record("scanreg.log", "  " + shown + " left as it is: " + why);
    }
    return check;
}

} // namespace winsim
