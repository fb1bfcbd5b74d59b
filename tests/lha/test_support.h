// Helpers shared by the LHA tests: scratch folders, sample data, tools.
#pragma once

#include <lha/host_volume.h>
#include <lha/volume.h>

#include <string>

namespace lha::test {

// A fresh host folder, removed again at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

// Deterministic sample contents.
Bytes registryText(std::size_t size, unsigned seed = 1);
Bytes noise(std::size_t size, unsigned seed = 1);
// Like machine code: short byte sequences from a small vocabulary, some
// far more common than others, between odd bytes. It packs to 3 to 5 bits
// a byte, with many short matches.
Bytes programCode(std::size_t size, unsigned seed = 1);

Bytes readHostFile(const std::string& path);
void writeHostFile(const std::string& path, const Bytes& data);
void writeHostFile(const std::string& path, const std::string& text);
bool hostFileExists(const std::string& path);

// True when `tool` is on PATH.
bool haveTool(const std::string& tool);
// Runs a shell command, returning its exit status.
int runShell(const std::string& command);

}  // namespace lha::test
