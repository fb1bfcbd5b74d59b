#pragma once
// The machine's environment variables (SET NAME=VALUE). The restart builds
// them afresh: CONFIG.SYS and AUTOEXEC.BAT set them in the MS-DOS phase, and
// every program Windows starts afterwards gets a copy. They are kept in
// state/environment (one NAME=VALUE line each, bytes in the code page), so
// that every process of the machine sees what the last restart set.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace winsim {

class Machine;

class DosEnvironment {
public:
    // Names are upper-cased as DOS does; values are kept as given.
    std::optional<std::string> get(const std::string& name) const;
    // An empty value removes the variable.
    void set(const std::string& name, const std::string& value);
    const std::vector<std::pair<std::string, std::string>>& variables() const { return variables_; }

    // The environment the machine's last restart left (empty when none).
    static DosEnvironment load(const Machine& machine);
    bool save(const Machine& machine) const;

private:
    std::vector<std::pair<std::string, std::string>> variables_;
};

} // namespace winsim
