#pragma once
// The shell's file-operation record for a silent deletion, with the storage
// its source list points into. Kept apart from OPshell so that the record
// can be checked field by field.
#include "winsim/api/Shell.h"

#include <string>

namespace kivora {

class ShellDeleteRequest {
public:
    ShellDeleteRequest(winapi::HWND owner, const std::string& path);
    ShellDeleteRequest(const ShellDeleteRequest&) = delete;
    ShellDeleteRequest& operator=(const ShellDeleteRequest&) = delete;

    winapi::SHFILEOPSTRUCTA& record() { return record_; }
    // The source list as the shell reads it: the path, a NUL, a second NUL.
    const std::string& source() const { return source_; }

private:
    std::string source_;
    winapi::SHFILEOPSTRUCTA record_{};
};

} // namespace kivora
