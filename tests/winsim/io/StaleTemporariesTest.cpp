// Temporary files that killed writes left behind go at the next write to
// their folder; those of a process that still runs stay.
#include "winsim/TestMachine.h"
#include "winsim/io/StaleTemporaries.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace winsim {
namespace {

// The id of a process that has ended.
pid_t endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(StaleTemporaries, NextWriteToTheFolderRemovesThoseOfEndedProcesses)
{
    testing::TestMachine machine("win98", "en");
    const auto windows = machine.drive() / "WINDOWS";
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getpid());
    struct Row {
        std::string name;
        bool stays;
    } rows[] = {
        {".USER.DAT:tmp" + dead + "-3", false},
        {".copy:" + dead + ".tmp", false},
        {".winsim:meta:tmp" + dead + "-0", false},
        {".SYSTEM.DAT:tmp" + alive + "-1", true}, // a write in progress
        {"USER.DAT:tmp" + dead + "-3", true},     // not a name the writes give
        {".notes:tmpx-1", true},
    };
    for (const auto& row : rows)
        std::ofstream(windows / row.name) << "half a file";
    ASSERT_EQ(io::temporaryFileOwner(".USER.DAT:tmp" + dead + "-3"), std::stoi(dead));

    ASSERT_EQ(machine->files().writeFile("C:\\WINDOWS\\NEW.TXT", "x"), ERROR_SUCCESS);
    for (const auto& row : rows)
        EXPECT_EQ(std::filesystem::exists(windows / row.name), row.stays) << row.name;
}

} // namespace
} // namespace winsim
