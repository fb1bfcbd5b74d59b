/*
 * Sample data comes from an mt19937 seeded by the caller, so the same size and seed always give
 * the same bytes on any platform. Scratch folders are made under the system temp folder and are
 * deleted with everything in them when the ScratchDir goes away. The remaining helpers are thin
 * wrappers over host files and the shell.
 */
#include "test_support.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace lha::test {

ScratchDir::ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kivora-lha-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in place and creates the folder, so the string must
    // stay writable; a null result throws.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

ScratchDir::~ScratchDir() {
    // Every call below takes an error_code, so the destructor never throws, even if the folder is
    // already gone.
    std::error_code ignored;
    // Read-only files inside would block removal of their folder on some hosts.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

Bytes registryText(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    static const char* keys[] = {"Software",  "Microsoft", "Windows", "CurrentVersion", "Explorer",      "Run",
                                 "Uninstall", "Policies",  "Classes", "CLSID",          "Control Panel", "Fonts"};
    std::string text = "REGEDIT4\r\n\r\n";
    // Whole records are added until size is reached, then the text is cut to exactly size, so the
    // last record usually ends midway. A size below the 12-byte header gives only part of the
    // header.
    while (text.size() < size) {
        text += "[HKEY_LOCAL_MACHINE";
        // Each record gets two to five key names, each one of the twelve.
        for (int i = 0, n = 2 + static_cast<int>(rng() % 4); i < n; ++i) text += std::string("\\") + keys[rng() % 12];
        text += "]\r\n\"Version\"=dword:" + std::to_string(rng()) + "\r\n";
        text += "\"Path\"=\"C:\\\\Program Files\\\\" + std::string(keys[rng() % 12]) + "\\\\" +
                std::to_string(rng() % 1000) + ".exe\"\r\n\r\n";
    }
    text.resize(size);
    return Bytes(text.begin(), text.end());
}

Bytes noise(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    Bytes data(size);
    // Each byte is the low eight bits of one 32-bit draw.
    for (auto& b : data) b = static_cast<std::uint8_t>(rng());
    return data;
}

Bytes programCode(std::size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    // The vocabulary is 400 words of 1 to 7 random bytes each.
    std::vector<Bytes> words(400);
    for (auto& word : words) {
        word.resize(1 + rng() % 7);
        for (auto& b : word) b = static_cast<std::uint8_t>(rng());
    }
    Bytes data;
    while (data.size() < size) {
        // On average, a quarter of the steps add one random byte instead of a word.
        if (rng() % 4 == 0) {
            data.push_back(static_cast<std::uint8_t>(rng()));
            continue;
        }
        // Squaring skews the choice towards the first words.
        const double r = static_cast<double>(rng()) / static_cast<double>(std::mt19937::max());
        // r is in [0, 1]. For example, r = 0.5 gives 0.25 × 399 = 99.75, which picks word 99, so
        // half of all picks fall in the first quarter of the words.
        const Bytes& word = words[static_cast<std::size_t>(r * r * static_cast<double>(words.size() - 1))];
        data.insert(data.end(), word.begin(), word.end());
    }
    // The last word may overshoot size; the cut trims it.
    data.resize(size);
    return data;
}

Bytes readHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being read as a function declaration. A file that
    // cannot be opened yields no bytes.
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeHostFile(const std::string& path, const Bytes& data) {
    // Parent folders are made first, and an existing file is overwritten.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

void writeHostFile(const std::string& path, const std::string& text) {
    writeHostFile(path, Bytes(text.begin(), text.end()));
}

bool hostFileExists(const std::string& path) { return std::filesystem::exists(path); }

bool haveTool(const std::string& tool) { return runShell("command -v " + tool + " >/dev/null 2>&1") == 0; }

int runShell(const std::string& command) {
    const int status = std::system(command.c_str());
    // std::system returns a wait status here; an exit by signal or any other abnormal end is
    // reported as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace lha::test
