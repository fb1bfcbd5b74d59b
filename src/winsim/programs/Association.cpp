/*
 * Finds a document's open command in the registry: the extension of the name's last part gives a
 * class under HKEY_CLASSES_ROOT, the class's shell\open\command gives the command, and the
 * document's path is put into it. Both registry reads go through one helper that accepts only
 * value types 1 and 2 and treats empty text as absent.
 */
#include "winsim/programs/Association.h"

#include "winsim/machine/Machine.h"
#include "winsim/registry/Registry.h"
#include "winsim/text/CodePage.h"

namespace winsim {
namespace {

// A REG_SZ value's text without its terminating NUL.
std::optional<std::string> defaultText(Machine& machine, const std::string& key)
{
    RegValue value;
    if (machine.registry().queryValue(key, "", &value) != ERROR_SUCCESS || (value.type != 1 && value.type != 2))
        return std::nullopt;
    std::string text = value.data;
    // The text ends at the first NUL, so data "abc\0" gives "abc".
    if (auto nul = text.find('\0'); nul != std::string::npos)
        text.resize(nul);
    if (text.empty())
        return std::nullopt;
    return text;
}

// The extension of the file name's last part ("" when it has none).
std::string extensionOf(const std::string& path, int codePage)
{
    std::size_t nameStart = 0, dot = std::string::npos;
    // Stepping by whole characters keeps a trail byte from being read as '\\' or '.'; a backslash
    // forgets any earlier dot, so "C:\a.b\file" has no extension.
    for (std::size_t i = 0; i < path.size(); i += text::charLength(path, i, codePage)) {
        if (path[i] == '\\')
            nameStart = i + 1, dot = std::string::npos;
        else if (path[i] == '.')
            dot = i;
    }
    return dot == std::string::npos || dot < nameStart ? std::string() : path.substr(dot);
}

} // namespace

std::optional<std::string> openCommandFor(Machine& machine, const std::string& document)
{
    const std::string extension = extensionOf(document, machine.codePage());
    if (extension.empty())
        return std::nullopt;
    auto type = defaultText(machine, "HKEY_CLASSES_ROOT\\" + extension);
    if (!type)
        return std::nullopt;
    auto command = defaultText(machine, "HKEY_CLASSES_ROOT\\" + *type + "\\shell\\open\\command");
    if (!command)
        return std::nullopt;
    std::string line;
    bool placed = false;
    // Only a single-byte '%' can start a placeholder; every %1, %L or %l is replaced, so "notepad
    // %1" with C:\a.txt gives "notepad C:\a.txt".
    for (std::size_t i = 0; i < command->size();) {
        const std::size_t length = text::charLength(*command, i, machine.codePage());
        if (length == 1 && (*command)[i] == '%' && i + 1 < command->size() &&
            ((*command)[i + 1] == '1' || (*command)[i + 1] == 'L' || (*command)[i + 1] == 'l')) {
            line += document;
            placed = true;
            i += 2;
            continue;
        }
        line.append(*command, i, length);
        i += length;
    }
    if (!placed)
        line += " \"" + document + "\"";
    return line;
}

} // namespace winsim
