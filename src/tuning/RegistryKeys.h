#pragma once
// Registry keys the tuning window writes into, made when they are missing
// (the profile and registry operations only open keys).
#include "winsim/api/Win32Types.h"

#include <string>

namespace kivora::tuning {

void CreateRegistryKey(winapi::HKEY root, const std::string& subKey);

} // namespace kivora::tuning
