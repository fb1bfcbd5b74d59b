#pragma once
// The program's numbered texts: one row per base number n, its English text
// (number n) and its Japanese twin (number n + 1000), as Unicode (UTF-8).
#include <span>

namespace kivora {

struct StringTableRow {
    int number;
    const char* english;
    const char* japanese; // nullptr: the text has no Japanese twin
};

inline constexpr int kJapaneseOffset = 1000;

std::span<const StringTableRow> StringTableRows();

} // namespace kivora
