#pragma once
// The text edge: byte strings of the machine's code page become QStrings
// (and back) here and nowhere else, through the system's conversions.
// Characters the code page has no form for become '?'.
#include <QString>
#include <string>

namespace kivora {

QString ToQt(const std::string& bytes);
std::string FromQt(const QString& text);

} // namespace kivora
