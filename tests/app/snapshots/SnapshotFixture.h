#pragma once
// A fresh machine with a function file of the test's own made current, and
// ways to set, read and import registry values as the program sees them.
#include "platform/Interaction.h"
#include "platform/Module_ini.h"
#include "winsim/TestMachine.h"
#include "winsim/api/Files.h"
#include "winsim/api/Registry.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kivora::testing {

// Where the tests keep their own values: a key of the machine's user.
inline constexpr const char* kTestKey = "Software\\Snapshot Test";

class SnapshotFixture : public ::testing::Test {
protected:
    void SetUp() override { machine = std::make_unique<winsim::testing::TestMachine>("win98", "ja"); }
    void TearDown() override
    {
        SetCurrentIniFile("");
        machine.reset();
    }

    // Writes `text` (LF line ends) as the function file and makes it current.
    void functionFile(const std::string& text, const std::string& path = "C:\\KIVORA\\test.ssd")
    {
        std::string crlf;
        for (char c : text) {
            if (c == '\n')
                crlf += '\r';
            crlf += c;
        }
        ASSERT_TRUE(winapi::WriteTextFile(path, crlf));
        SetCurrentIniFile(path);
    }

    static void setValue(const std::string& subKey, const std::string& name, winapi::DWORD type,
                         const std::string& bytes)
    {
        winapi::HKEY key = 0;
        ASSERT_EQ(winapi::RegCreateKeyA(winapi::HKEY_CURRENT_USER, subKey.c_str(), &key), winapi::ERROR_SUCCESS);
        ASSERT_EQ(winapi::RegSetValueExA(key, name.c_str(), 0, type,
                                         reinterpret_cast<const winapi::BYTE*>(bytes.data()),
                                         static_cast<winapi::DWORD>(bytes.size())),
                  winapi::ERROR_SUCCESS);
        winapi::RegCloseKey(key);
    }
    // Type and bytes of a value of HKEY_CURRENT_USER; nullopt when missing.
    static std::optional<std::pair<winapi::DWORD, std::string>> value(const std::string& subKey,
                                                                      const std::string& name)
    {
        winapi::HKEY key = 0;
        if (winapi::RegOpenKeyA(winapi::HKEY_CURRENT_USER, subKey.c_str(), &key) != winapi::ERROR_SUCCESS)
            return std::nullopt;
        winapi::DWORD type = 0;
        winapi::DWORD size = 0;
        std::optional<std::pair<winapi::DWORD, std::string>> result;
        if (winapi::RegQueryValueExA(key, name.c_str(), nullptr, &type, nullptr, &size) == winapi::ERROR_SUCCESS) {
            std::string bytes(size, '\0');
            winapi::RegQueryValueExA(key, name.c_str(), nullptr, &type, reinterpret_cast<winapi::BYTE*>(bytes.data()),
                                     &size);
            result = std::make_pair(type, bytes);
        }
        winapi::RegCloseKey(key);
        return result;
    }

    // Imports a .reg file as a user would, with the registry editor's /s.
    static bool importQuietly(const std::string& file)
    {
        const long task = Shell("regedit.exe /s \"" + file + "\"", vbMinimizedFocus);
        return task != 0 && WaitForTask(task, 30000) && TaskExitCode(task).value_or(1) == 0;
    }

    static std::string fileText(const std::string& path) { return winapi::ReadTextFile(path).value_or("<missing>"); }

    std::unique_ptr<winsim::testing::TestMachine> machine;
};

} // namespace kivora::testing
