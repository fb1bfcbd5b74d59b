// A change of a hive with every host call it makes failing in turn: an I/O
// error, a full disk and a failed rename, once at call k or at every call
// from k on, for k = 1, 2, ... until no call is left to fail. After each
// round: the hive file holds the old hive or the new one whole, nothing else
// with a real name appeared or changed beside it, the attributes are as they
// were, and the change was reported as made exactly when it was made.
#include "winsim/FaultyHost.h"
#include "winsim/MachineRounds.h"
#include "winsim/api/Win32Types.h"
#include "winsim/fs/MetaStore.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"
#include "winsim/registry/RegistryFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace winsim {
namespace {

using namespace winapi;
using testing::FaultyHost;
using testing::HostCallsInPlace;
using testing::sz;

const std::string kKey = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

// The real-named files of a host folder and their bytes.
std::map<std::string, std::string> filesIn(const std::filesystem::path& folder)
{
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && !isInternalHostName(name))
            files[name] = io::readFile(entry.path()).value_or("<unreadable>");
    }
    return files;
}

struct Snapshot {
    std::map<std::string, std::string> files;
    std::uint32_t attributes = 0;
};

Snapshot snapshot(Machine& machine, const std::filesystem::path& windows)
{
    return {filesIn(windows), machine.files().attributes("C:\\WINDOWS\\SYSTEM.DAT").value_or(0)};
}

// How the change is made: by a process that reads the hive whole, or by one
// that finds the hive as the registry last wrote it and changes the value in
// the file itself, or by one that finds the hive in the writer's form but
// not as the last write left it, and so checks it whole while the changed
// file is flushed.
enum class Way { throughTree, inFile, writtenElsewhere };

// The next round's machine, as the process that makes the change sees it.
Machine& nextRound(testing::MachineRounds& rounds, Way way, std::unique_ptr<Machine>& other)
{
    other.reset();
    Machine& machine = rounds.next();
    if (way == Way::throughTree)
        return machine;
    // Written by this machine's registry; the change comes from another process.
    EXPECT_EQ(machine.registry().rewriteHive("C:\\WINDOWS\\SYSTEM.DAT"), ERROR_SUCCESS);
    if (way == Way::writtenElsewhere)
        testing::forgetWrittenHives(rounds.drive().parent_path().parent_path());
    other = rounds.observer();
    return *other;
}

void faultLoop(Way way)
{
    testing::MachineRounds rounds("win98", "en");
    const auto windows = [&] { return rounds.drive() / "WINDOWS"; };

    // What the change makes when nothing fails.
    std::unique_ptr<Machine> other;
    Machine& clean = nextRound(rounds, way, other);
    const Snapshot before = snapshot(clean, windows());
    ASSERT_EQ(clean.registry().setValue(kKey, "Version", REG_SZ, sz("Changed")), ERROR_SUCCESS);
    const std::string after = filesIn(windows()).at("SYSTEM.DAT");
    ASSERT_NE(after, before.files.at("SYSTEM.DAT"));

    struct Plan {
        FaultyHost::Fault fault;
        bool fromThenOn;
        const char* name;
    } plans[] = {
        {FaultyHost::Fault::IoError, false, "I/O error once"},
        {FaultyHost::Fault::IoError, true, "I/O error from then on"},
        {FaultyHost::Fault::DiskFull, false, "disk full once"},
        {FaultyHost::Fault::DiskFull, true, "disk full from then on"},
        {FaultyHost::Fault::FailedRename, false, "failed rename once"},
        {FaultyHost::Fault::FailedRename, true, "failed rename from then on"},
    };
    for (const Plan& plan : plans) {
        std::size_t step = 1;
        for (;; ++step) {
            SCOPED_TRACE(std::string(plan.name) + " at call " + std::to_string(step));
            Machine& machine = nextRound(rounds, way, other);
            FaultyHost disk;
            disk.arm(plan.fault, step, plan.fromThenOn);
            long status = ERROR_SUCCESS;
            {
                HostCallsInPlace inPlace(disk);
                status = machine.registry().setValue(kKey, "Version", REG_SZ, sz("Changed"));
            }
            if (!disk.fired())
                break; // every call has been failed once
            const Snapshot now = snapshot(machine, windows());
            EXPECT_EQ(now.attributes, before.attributes);
            auto expected = before.files;
            if (status == ERROR_SUCCESS)
                expected["SYSTEM.DAT"] = after;
            EXPECT_TRUE(now.files == expected)
                << "status " << status << "; SYSTEM.DAT is "
                << (now.files.count("SYSTEM.DAT") && now.files.at("SYSTEM.DAT") == after ? "the new hive"
                                                                                         : "not the new hive");
            // Another process sees what the file holds.
            RegValue value;
            ASSERT_EQ(machine.registry().queryValue(kKey, "Version", &value), ERROR_SUCCESS);
            EXPECT_EQ(value.data, sz(status == ERROR_SUCCESS ? "Changed" : "Windows 98"));
            if (::testing::Test::HasFailure())
                return; // one round's failure tells enough
        }
        EXPECT_GT(step, 1u) << plan.name << ": the change made no call of this kind";
        std::printf("%s: %zu calls\n", plan.name, step - 1);
    }
}

TEST(HiveSaveFaultLoop, EveryFailingCallLeavesTheOldHiveOrTheNewOne) { faultLoop(Way::throughTree); }

TEST(HiveSaveFaultLoop, AChangeMadeInTheFileLeavesTheOldHiveOrTheNewOne) { faultLoop(Way::inFile); }

TEST(HiveSaveFaultLoop, AFileCheckedWhileTheChangeIsFlushedLeavesTheOldHiveOrTheNewOne)
{
    faultLoop(Way::writtenElsewhere);
}

} // namespace
} // namespace winsim
