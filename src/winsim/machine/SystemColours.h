#pragma once
// The screen's live colours: the system colour elements (COLOR_SCROLLBAR to
// COLOR_GRADIENTINACTIVECAPTION) as the running Windows paints with them.
// Windows reads them from the user's "Control Panel\Colors" at start and
// keeps them in memory; SetSysColors changes them for the session only, not
// in the registry. Here the session's colours are machine state
// (state/colours.txt, one "NAME R G B" line per element), so that every
// process of the machine and `winsim status` see the same ones. Until a
// program changes one, the colours are those of the registry (or Windows'
// standard colour for an entry the registry lacks or cannot be read as
// three numbers).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace winsim {

class Machine;

// One system colour element.
struct ColourElement {
    int index;                // the COLOR_* number
    const char* registryName; // its value under "Control Panel\Colors"
    std::uint32_t standard;   // Windows' standard colour, 0x00BBGGRR
    bool sinceWindows98;      // Windows 95 and NT 4.0 do not have it
};

// The elements, by index; index 25 has none.
const std::vector<ColourElement>& colourElements();

// "R G B" as in the registry, 0x00BBGGRR; nullopt unless it holds three
// numbers from 0 to 255 separated by blanks.
std::optional<std::uint32_t> parseColourText(const std::string& text);
std::string colourText(std::uint32_t colour);

class SystemColours {
public:
    explicit SystemColours(Machine& machine);

    // Whether the machine's Windows has this element.
    bool has(int index) const;
    // The live colour of an element the machine has.
    std::optional<std::uint32_t> get(int index) const;
    // Sets the elements the machine has (others are passed over), all under
    // one lock so that two processes do not lose each other's changes.
    // False when the state cannot be written; nothing is changed then.
    bool set(const std::vector<std::pair<int, std::uint32_t>>& changes);
    // Every element the machine has with its live colour, by index.
    std::vector<std::pair<const ColourElement*, std::uint32_t>> all() const;

    // Windows starts again: the session's colours are dropped, and the next
    // question reads them from the registry.
    static void forget(Machine& machine);

private:
    std::vector<std::uint32_t> load() const; // every index, 0 for a missing one
    Machine& machine_;
};

} // namespace winsim
