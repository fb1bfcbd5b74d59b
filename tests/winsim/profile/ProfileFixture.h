#pragma once
// A fresh machine with one profile file under test, C:\TEST.INI, whose bytes
// a test sets and reads back directly on the host.
#include "TestMachine.h"

#include "winsim/api/Win32Types.h"
#include "winsim/text/CodePage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace winsim::testing {

using winapi::BOOL;
using winapi::DWORD;
using winapi::INT;
using winapi::UINT;

class ProfileFixture : public ::testing::Test {
protected:
    explicit ProfileFixture(const std::string& language = "ja") : machine_("win98", language) {}

    static constexpr const char* kFile = "C:\\TEST.INI";

    std::filesystem::path hostFile() const { return machine_.drive('C') / "TEST.INI"; }

    // Puts `content` in the file byte for byte; nullopt removes the file.
    void put(const std::optional<std::string>& content)
    {
        std::error_code ec;
        std::filesystem::remove(hostFile(), ec);
        if (!content)
            return;
        std::ofstream out(hostFile(), std::ios::binary);
        out << *content;
    }

    // The file's bytes, or nullopt when it does not exist.
    std::optional<std::string> contents() const
    {
        std::ifstream in(hostFile(), std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Text in the machine's code page from UTF-8 source text.
    std::string local(const char* utf8) const { return text::fromUtf8(utf8, machine_->codePage()); }

    TestMachine machine_;
};

// Shows NUL and line-break bytes, so that a failing comparison is readable.
inline std::string visible(const std::optional<std::string>& bytes)
{
    if (!bytes)
        return "(no file)";
    std::string out;
    for (char c : *bytes) {
        switch (c) {
        case '\0': out += "\\0"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

} // namespace winsim::testing
