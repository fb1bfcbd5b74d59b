/*
 * Keeps environment variables as an ordered list of name/value pairs and persists them as one
 * NAME=VALUE line each in the machine's state folder. get and set look names up upper-cased. load
 * rebuilds the list from the file, and save writes the whole list back atomically, so changes made
 * through set last only once save is called.
 */
#include "winsim/programs/DosEnvironment.h"

#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

constexpr const char* kFile = "environment";

// Names are plain ASCII in practice; the code page only keeps double-byte
// characters whole.
std::string nameKey(const std::string& name) { return text::toUpper(name, 932); }

} // namespace

// A linear search on the upper-cased name, so "path" finds PATH.
std::optional<std::string> DosEnvironment::get(const std::string& name) const
{
    const std::string key = nameKey(name);
    for (const auto& [n, v] : variables_)
        if (n == key)
            return v;
    return std::nullopt;
}

// An existing name is updated in place, keeping its position; a new one goes at the end. Removing
// an unknown name does nothing.
void DosEnvironment::set(const std::string& name, const std::string& value)
{
    const std::string key = nameKey(name);
    for (auto it = variables_.begin(); it != variables_.end(); ++it) {
        if (it->first != key)
            continue;
        if (value.empty())
            variables_.erase(it);
        else
            it->second = value;
        return;
    }
    if (!value.empty())
        variables_.emplace_back(key, value);
}

DosEnvironment DosEnvironment::load(const Machine& machine)
{
    DosEnvironment environment;
    // A missing or unreadable file leaves the environment empty.
    const auto content = io::readFile(machine.stateFolder() / kFile);
    if (!content)
        return environment;
    std::size_t start = 0;
    while (start < content->size()) {
        auto end = content->find('\n', start);
        const std::string line = content->substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Lines without "=" or with an empty name are skipped. The value keeps everything after
        // the first "=", and names are stored as written, not upper-cased.
        if (const auto eq = line.find('='); eq != std::string::npos && eq > 0)
            environment.variables_.emplace_back(line.substr(0, eq), line.substr(eq + 1));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return environment;
}

bool DosEnvironment::save(const Machine& machine) const
{
    std::string content;
    for (const auto& [n, v] : variables_)
        content += n + "=" + v + "\n";
    return io::writeFileAtomically(machine.stateFolder() / kFile, content);
}

} // namespace winsim
