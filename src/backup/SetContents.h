#pragma once
// What a backup set holds, read back from its catalogue: the one place that
// knows how a saved file's copy is named in the set. The backup run writes
// RESTOR.BAT by it; the restore window and the list of backup sets read a
// set by it.
//
// Copy names. A file's copy is named as the last part of its path in the
// catalogue ("C:\WINDOWS\USER.DAT" is "USER.DAT"), which is the usual case.
// When that name (letter case ignored) is already taken in the set, by an
// earlier catalogue line with another path or by one of the set's own files
// (the catalogue, RESTOR.BAT, autorest.bat, Kivorasfx.exe/.lzh, BKLZH,
// repair), the copy is named with " (n)" before its extension, n from 2 up,
// the first free one: "C:\A\notes.txt" and "C:\B\notes.txt" give
// "notes.txt" and "notes (2).txt"; a private file "RESTOR.BAT" gives
// "RESTOR (2).BAT". A path listed twice names one copy. On Windows NT a
// repair file (its path holds "\repair\") is copied into the set's
// sub-folder "repair" ("repair\system._"), where names are taken among the
// repair files alone. The names follow from the catalogue alone, in its
// order, so a reader needs nothing else.
//
// Completeness. A set is complete when its catalogue (yymmdd.txt) is
// whole (a closed header), lists at least one file, and the set holds every
// copy it lists (a compressed set: Kivorasfx.exe). The run writes the
// catalogue last, after every copy and RESTOR.BAT, and rotation deletes it
// first, so a set that a kill cut short never claims files it lacks.
#include <optional>
#include <string>
#include <vector>

namespace kivora::backup {

struct SetEntry {
    std::string fullPath; // where the file lived, as the catalogue lists it
    std::string copyName; // the copy's name in the set folder ("repair\NAME" for a repair file)
};

// Hands out copy names in catalogue order, by the rule above.
class CopyNamer {
public:
    explicit CopyNamer(const std::string& catalogueName);
    std::string nameFor(const std::string& fullPath);

private:
    std::vector<std::string> takenUpper_;                         // names in the set, upper-cased
    std::vector<std::string> takenInRepairUpper_;                 // names in its "repair" folder
    std::vector<std::pair<std::string, std::string>> pathsUpper_; // path upper-cased -> its copy name
};

struct SetContents {
    std::string catalogueName; // "yymmdd.txt"; empty when the set has no whole catalogue
    std::vector<SetEntry> entries;
    bool compressed = false; // the copies are inside Kivorasfx.exe
    bool complete = false;
};

// The copies named for the paths of one catalogue, in order.
std::vector<SetEntry> NameCopies(const std::vector<std::string>& fullPaths, const std::string& catalogueName);

// The catalogue's file lines, or nullopt when the text is not a whole
// catalogue (no closing line of asterisks after its header).
std::optional<std::vector<std::string>> CataloguePaths(const std::string& catalogueText);

// Reads the set folder at `setPath`.
SetContents ReadSet(const std::string& setPath);
inline bool IsCompleteSet(const std::string& setPath) { return ReadSet(setPath).complete; }

} // namespace kivora::backup
