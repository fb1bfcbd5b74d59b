#pragma once
// The program's own version record.
namespace kivora {

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 3;
inline constexpr int kVersionRevision = 9;

} // namespace kivora
