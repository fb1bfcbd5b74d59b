/*
 * Parses an absolute drive-letter path into a WinPath by walking the text one code-page character
 * at a time, so a double-byte character's trail byte is never mistaken for a separator or a
 * forbidden character. ".." removes the last component but stops at the root. parent, child and
 * toString work only on the component list; child appends its name as given.
 */
#include "winsim/fs/WinPath.h"

#include "winsim/text/CodePage.h"

namespace winsim {

bool isValidWindowsName(std::string_view name, int codePage)
{
    if (name.empty() || name == "." || name == "..")
        return false;
    for (std::size_t i = 0; i < name.size();) {
        std::size_t len = text::charLength(name, i, codePage);
        // Only single-byte characters are checked for control or forbidden bytes.
        if (len == 1) {
            unsigned char c = static_cast<unsigned char>(name[i]);
            if (c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
                return false;
        }
        i += len;
    }
    return true;
}

std::optional<WinPath> WinPath::parse(std::string_view text, int codePage)
{
    if (text.size() < 2 || text[1] != ':')
        return std::nullopt;
    char letter = text[0];
    if (letter >= 'a' && letter <= 'z')
        letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z')
        return std::nullopt;
    WinPath path;
    path.drive = letter;
    std::string current;
    // Called at each separator and once at the end. Empty components (from "\\" or a trailing "\")
    // and "." are dropped. Example: "C:\A\..\..\B" pushes A, pops it, ignores the second "..",
    // then pushes B, giving "C:\B".
    auto flush = [&]() -> bool {
        // Windows drops trailing blanks and dots of a component ("a. " is "a").
        while (!current.empty() && (current.back() == ' ' || current.back() == '.') && current != "." &&
               current != "..")
            current.pop_back();
        if (current.empty() || current == ".") {
        } else if (current == "..") {
            if (!path.components.empty())
                path.components.pop_back();
        } else if (!isValidWindowsName(current, codePage)) {
            return false;
        } else {
            path.components.push_back(current);
        }
        current.clear();
        return true;
    };
    for (std::size_t i = 2; i < text.size();) {
        std::size_t len = text::charLength(text, i, codePage);
        if (len == 1 && (text[i] == '\\' || text[i] == '/')) {
            if (!flush())
                return std::nullopt;
        } else {
            current.append(text.substr(i, len));
        }
        i += len;
    }
    if (!flush())
        return std::nullopt;
    return path;
}

WinPath WinPath::parent() const
{
    WinPath p = *this;
    if (!p.components.empty())
        p.components.pop_back();
    return p;
}

WinPath WinPath::child(const std::string& name) const
{
    WinPath p = *this;
    p.components.push_back(name);
    return p;
}

std::string WinPath::toString() const
{
    // The root prints with a trailing backslash, so "C:" parses and prints back as "C:\".
    std::string out{drive, ':'};
    if (components.empty())
        return out + "\\";
    for (const auto& c : components)
        out += "\\" + c;
    return out;
}

} // namespace winsim
