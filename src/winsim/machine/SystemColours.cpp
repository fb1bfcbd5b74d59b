/*
 * Keeps the session's system colours in a text state file that all of the machine's processes
 * share. For each element, a value comes from that file first, then from the registry's "Control
 * Panel\Colors" value, and then from the standard colour. load builds a 29-slot table from those
 * sources in that order. get, set and all read it through has, which hides elements the machine's
 * Windows lacks. set rereads the table under a file lock, applies the changes and rewrites every
 * element the machine has. forget deletes the file, so the next load goes back to the registry.
 */
#include "winsim/machine/SystemColours.h"

#include "winsim/io/HostFile.h"
#include "winsim/machine/Machine.h"
#include "winsim/registry/Registry.h"

#include <algorithm>
#include <sstream>

namespace winsim {
namespace {

// Packs as 0x00BBGGRR with red in the low byte: rgb(0, 128, 128) is 0x00808000.
constexpr std::uint32_t rgb(int r, int g, int b)
{
    return static_cast<std::uint32_t>(r) | static_cast<std::uint32_t>(g) << 8 | static_cast<std::uint32_t>(b) << 16;
}

// Slots are indexed directly by COLOR_* number; index 25 has no element, so its slot stays 0 in
// load's table.
constexpr int kElementSlots = 29; // COLOR_SCROLLBAR (0) to COLOR_GRADIENTINACTIVECAPTION (28)
constexpr const char* kStateFile = "colours.txt";
constexpr const char* kColoursKey = "HKEY_CURRENT_USER\\Control Panel\\Colors";

// The registry entries as value names, numbers as text: the form Windows
// reads and the form the state file keeps.
std::string colourFromRegistry(Machine& machine, const char* name)
{
    RegValue value;
    if (machine.registry().queryValue(kColoursKey, name, &value) != 0)
        return {};
    // Keeps the bytes up to the first NUL, so a string stored with its terminator yields plain "R
    // G B". A failed query gives an empty string, which parseColourText rejects and load replaces
    // with the standard colour.
    return value.data.substr(0, value.data.find('\0'));
}

} // namespace

const std::vector<ColourElement>& colourElements()
{
    // Windows' standard scheme, as a new Windows 98 user has it.
    static const std::vector<ColourElement> elements = {
        {0, "Scrollbar", rgb(192, 192, 192), false},
        {1, "Background", rgb(0, 128, 128), false},
        {2, "ActiveTitle", rgb(0, 0, 128), false},
        {3, "InactiveTitle", rgb(128, 128, 128), false},
        {4, "Menu", rgb(192, 192, 192), false},
        {5, "Window", rgb(255, 255, 255), false},
        {6, "WindowFrame", rgb(0, 0, 0), false},
        {7, "MenuText", rgb(0, 0, 0), false},
        {8, "WindowText", rgb(0, 0, 0), false},
        {9, "TitleText", rgb(255, 255, 255), false},
        {10, "ActiveBorder", rgb(192, 192, 192), false},
        {11, "InactiveBorder", rgb(192, 192, 192), false},
        {12, "AppWorkSpace", rgb(128, 128, 128), false},
        {13, "Hilight", rgb(0, 0, 128), false},
        {14, "HilightText", rgb(255, 255, 255), false},
        {15, "ButtonFace", rgb(192, 192, 192), false},
        {16, "ButtonShadow", rgb(128, 128, 128), false},
        {17, "GrayText", rgb(128, 128, 128), false},
        {18, "ButtonText", rgb(0, 0, 0), false},
        {19, "InactiveTitleText", rgb(192, 192, 192), false},
        {20, "ButtonHilight", rgb(255, 255, 255), false},
        {21, "ButtonDkShadow", rgb(0, 0, 0), false},
        {22, "ButtonLight", rgb(192, 192, 192), false},
        {23, "InfoText", rgb(0, 0, 0), false},
        {24, "InfoWindow", rgb(255, 255, 225), false},
        {26, "HotTrackingColor", rgb(0, 0, 255), true},
        {27, "GradientActiveTitle", rgb(16, 132, 208), true},
        {28, "GradientInactiveTitle", rgb(181, 181, 181), true},
    };
    return elements;
}

std::optional<std::uint32_t> parseColourText(const std::string& text)
{
    std::istringstream in(text);
    int parts[3];
    for (int& part : parts) {
        std::string word;
        // Each word must be one to three digits: "255" passes, while "0255", "+5" and "-1" fail.
        // The length limit also keeps stoi in range.
        if (!(in >> word) || word.size() > 3 ||
            !std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        part = std::stoi(word);
        // Three digits can still exceed a byte, so "300" is rejected here.
        if (part > 255)
            return std::nullopt;
    }
    return rgb(parts[0], parts[1], parts[2]);
}

std::string colourText(std::uint32_t colour)
{
    // The inverse of rgb: 0x00808000 gives "0 128 128", the form parseColourText reads back.
    return std::to_string(colour & 0xFF) + " " + std::to_string(colour >> 8 & 0xFF) + " " +
           std::to_string(colour >> 16 & 0xFF);
}

SystemColours::SystemColours(Machine& machine) : machine_(machine) {}

bool SystemColours::has(int index) const
{
    const auto& elements = colourElements();
    auto it = std::find_if(elements.begin(), elements.end(), [&](const ColourElement& e) { return e.index == index; });
    // Elements marked sinceWindows98 exist only when facts().os is "win98". An index missing from
    // the table (25, negative, or 29 and above) is never had, which keeps later table accesses in
    // range.
    return it != elements.end() && (!it->sinceWindows98 || machine_.facts().os == "win98");
}

std::vector<std::uint32_t> SystemColours::load() const
{
    // known marks the slots the state file filled, so only the others are looked up in the
    // registry.
    std::vector<std::uint32_t> colours(kElementSlots, 0);
    std::vector<bool> known(kElementSlots, false);
    if (auto saved = io::readFile(machine_.stateFolder() / kStateFile)) {
        std::istringstream in(*saved);
        std::string name, rest;
        // Each line is a name followed by the rest of the line. A line whose name matches no
        // element, or whose rest does not parse, is passed over, and that element falls back. If a
        // name appears twice, the later line wins.
        while (in >> name && std::getline(in, rest)) {
            for (const auto& e : colourElements())
                if (name == e.registryName)
                    if (auto colour = parseColourText(rest)) {
                        colours[e.index] = *colour;
                        known[e.index] = true;
                    }
        }
    }
    for (const auto& e : colourElements()) {
        // A colour from the state file takes precedence over the registry value, because only
        // unknown slots reach this lookup.
        if (!known[e.index])
            colours[e.index] = parseColourText(colourFromRegistry(machine_, e.registryName)).value_or(e.standard);
    }
    return colours;
}

std::optional<std::uint32_t> SystemColours::get(int index) const
{
    if (!has(index))
        return std::nullopt;
    // has has already matched the index to an element, so the cast stays within the 29 slots.
    return load()[static_cast<std::size_t>(index)];
}

bool SystemColours::set(const std::vector<std::pair<int, std::uint32_t>>& changes)
{
    // The lock spans the whole read, change and write. Two processes calling set at once therefore
    // each start from the other's result.
    io::FileLock lock(machine_.stateFolder() / (std::string(kStateFile) + ".lock"));
    std::vector<std::uint32_t> colours = load();
    for (const auto& [index, colour] : changes)
        if (has(index))
            colours[static_cast<std::size_t>(index)] = colour & 0xFFFFFF;
    std::string text;
    for (const auto& e : colourElements())
        if (has(e.index))
            text += std::string(e.registryName) + " " + colourText(colours[static_cast<std::size_t>(e.index)]) + "\n";
    // Written atomically, so a concurrent load sees either the old file or the new one, never a
    // partial one.
    return io::writeFileAtomically(machine_.stateFolder() / kStateFile, text);
}

std::vector<std::pair<const ColourElement*, std::uint32_t>> SystemColours::all() const
{
    const std::vector<std::uint32_t> colours = load();
    std::vector<std::pair<const ColourElement*, std::uint32_t>> result;
    for (const auto& e : colourElements())
        if (has(e.index))
            result.emplace_back(&e, colours[static_cast<std::size_t>(e.index)]);
    return result;
}

void SystemColours::forget(Machine& machine)
{
    std::error_code ec;
    // The error code absorbs a missing file, so forgetting before any set, or twice, does nothing.
    std::filesystem::remove(machine.stateFolder() / kStateFile, ec);
}

} // namespace winsim
