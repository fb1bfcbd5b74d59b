#pragma once
// How the language walk reads the numbers that windows and controls carry as
// text. Two readings, as the runtime of the program's original language has
// them:
//  - a whole number: the entire text (blanks around it allowed) is a number
//    that converts to a 16-bit integer, a fraction rounded half to even;
//    anything else does not read;
//  - a leading number: the number the text begins with, blanks, tabs and
//    line feeds skipped anywhere; 0 when it begins with no number. Never fails.
#include <optional>

#include <QString>

namespace kivora {

std::optional<int> ReadWholeNumber(const QString& text);
double LeadingNumber(const QString& text);

// The table number base + offset as the 16-bit index a text lookup takes:
// rounded half to even, nullopt when it does not fit in 16 bits.
std::optional<int> TextIndex(double base, int offset);

} // namespace kivora
