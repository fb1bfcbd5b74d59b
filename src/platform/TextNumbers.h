#pragma once
// How the language walk reads the numbers that windows and controls carry as
// text. Two readings, as the runtime of the program's original language has
// them:
//  - a whole number: the entire text (blanks around it allowed) is a number
//    that converts to a 16-bit integer, a fraction rounded half to even;
//    anything else does not read;
//  - the runtime's Val reading: the number the text begins with, blanks,
//    tabs and line feeds skipped anywhere, "&H" and "&O" numbers and
//    exponents understood; 0 when it begins with no number. Never fails.
// (Settings read from a file follow another rule: SettingNumber.h.)
#include <optional>

#include <QString>

namespace kivora {

std::optional<int> ReadWholeNumber(const QString& text);
double ValNumber(const QString& text);

// The table number base + offset as the 16-bit index a text lookup takes:
// rounded half to even, nullopt when it does not fit in 16 bits.
std::optional<int> TextIndex(double base, int offset);

} // namespace kivora
