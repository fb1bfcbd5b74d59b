#pragma once
// The generation rotation: after a run the backup root keeps at most the
// reserve count of sets, the oldest going first.
#include <ctime>
#include <string>
#include <vector>

namespace kivora::backup {

struct RotationResult {
    std::vector<std::string> deleted;    // full paths, in the order of deletion
    std::vector<std::string> notDeleted; // folders whose forced deletion failed
};

// A candidate is a folder directly in the root whose name is exactly "Bk"
// (compared exactly) and six hexadecimal digits; nothing else is touched.
bool IsCandidateSet(const std::string& name, unsigned attributes);

// The candidates of a root, oldest first: ordered by the age of their codes
// at `now`, so that sets made after the codes wrap count as the newest. The
// set named `keepNewest` (the run's own) counts as the newest of all.
std::vector<std::string> CandidateSets(const std::string& backupRoot, std::time_t now,
                                       const std::string& keepNewest = {});

// Deletes (number of complete candidates − reserve count) of the oldest
// complete sets with everything in them, and every incomplete candidate
// (SetContents.h), letting events run and waiting 200 ms after each. The
// set named `keepNewest` (the run's own, complete) always counts and stays;
// a reserve count below 1 counts as 1.
// The run calls it only after it wrote a complete set.
// Deletes one set: its catalogue first, then the folder with everything in it.
bool DeleteSet(const std::string& setPath);

RotationResult DelBkFile(const std::string& backupRoot, int reserveCount, std::time_t now,
                         const std::string& keepNewest = {});

} // namespace kivora::backup
