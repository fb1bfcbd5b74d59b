// A whole backup run with every host call it makes failing in turn: an I/O
// error, a full disk and a failed rename, once at call k or at every call
// from k on, for k = 1, 2, ... until no call is left to fail. After each
// round: the live files are as they were, attributes included; nothing
// half-written carries a real name in the set (every copy is whole, the
// catalogue and RESTOR.BAT hold whole lines naming whole copies); "last" is
// recorded only for a complete set; and a run that says it succeeded left
// the whole set.
#include "BackupMachine.h"
#include "backup/BackupList.h"
#include "winsim/FaultyHost.h"
#include "winsim/MachineRounds.h"
#include "winsim/fs/MetaStore.h"
#include "winsim/io/HostFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>

namespace kivora {
namespace {

using testing::crlfLines;
using testing::RecordingView;
using winsim::testing::FaultyHost;
using winsim::testing::HostCallsInPlace;

constexpr const char* kNow = "1999-01-01 10:00";
constexpr const char* kCatalogue = "990101.txt";
constexpr const char* kPrivateFile = "C:\\My Documents\\notes.txt";

struct LiveFile {
    std::string bytes;
    winapi::DWORD attributes = 0;
    bool operator==(const LiveFile&) const = default;
};
using LiveFiles = std::map<std::string, LiveFile>; // by full Windows path

BackupSettings runSettings()
{
    BackupSettings settings = testing::BackupMachine::settingsFor("C:\\BK");
    settings.reserveCount = 2; // with two older sets, the run deletes the oldest
    settings.privateFiles = true;
    settings.privateFileList = std::vector<std::string>{kPrivateFile};
    return settings;
}

// The live files as another process sees them, so that reading them warms
// no cache of the machine the run works on.
LiveFiles liveFiles(const std::vector<std::string>& paths, winsim::Machine& observer)
{
    LiveFiles files;
    for (const std::string& path : paths)
        files[path] = {observer.files().readFile(path).value_or("<missing>"),
                       observer.files().attributes(path).value_or(0)};
    return files;
}

// A setting of the settings file as another process reads it.
std::optional<std::string> readSetting(winsim::Machine& observer, const char* section, const char* key)
{
    const auto text = observer.files().readFile("C:\\KIVORA\\Kivora.ini");
    const std::string line = std::string(key) + "=";
    if (!text || text->find("[" + std::string(section) + "]") == std::string::npos)
        return std::nullopt;
    const auto at = text->find("\r\n" + line);
    return at == std::string::npos ? std::nullopt : std::optional<std::string>(text->substr(at + 2 + line.size()));
}

std::string nameOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

// What is wrong with the set folder; "" when everything with a real name in
// it is whole. `complete`: every live file must have its whole copy there.
// RESTOR.BAT names the files by their 8.3 paths: `longPathOf` gives each
// one's full path as listed.
std::string setProblems(const std::filesystem::path& set, const LiveFiles& live, bool complete,
                        const std::map<std::string, std::string>& longPathOf)
{
    std::map<std::string, std::string> copies; // by name
    for (const auto& [path, file] : live)
        copies[nameOf(path)] = file.bytes;
    std::map<std::string, std::string> found;
    if (std::filesystem::exists(set)) {
        for (const auto& entry : std::filesystem::directory_iterator(set)) {
            const std::string name = entry.path().filename().string();
            if (!winsim::isInternalHostName(name))
                found[name] = winsim::io::readFile(entry.path()).value_or("<unreadable>");
        }
    }
    std::string problems;
    auto wholeCopy = [&](const std::string& name) { return found.count(name) && found[name] == copies[name]; };
    for (const auto& [name, bytes] : found) {
        if (name == kCatalogue || name == "RESTOR.BAT") {
            if (!bytes.empty() && !bytes.ends_with("\r\n"))
                problems += name + " ends in half a line\n";
            const auto lines = crlfLines(bytes);
            // The catalogue: seven lines of header, then one path a line;
            // RESTOR.BAT: two lines a file, "ATTRIB -r -s -h PATH" and "COPY NAME PATH".
            const std::string attrib = "ATTRIB -r -s -h ";
            const std::size_t step = name == kCatalogue ? 1 : 2;
            for (std::size_t i = name == kCatalogue ? 7 : 0; i < lines.size(); i += step) {
                const std::string& line = lines[i];
                std::string path = line;
                if (name != kCatalogue) {
                    const std::string shortPath = line.starts_with(attrib) ? line.substr(attrib.size()) : line;
                    if (i + 1 >= lines.size() || lines[i + 1] != "COPY " + nameOf(shortPath) + " " + shortPath)
                        problems += "RESTOR.BAT has no whole pair of lines for " + shortPath + "\n";
                    path = longPathOf.count(shortPath) ? longPathOf.at(shortPath) : shortPath;
                }
                if (!live.count(path) || !wholeCopy(nameOf(path)))
                    problems += name + " names " + path + ", which has no whole copy\n";
            }
            if (complete && lines.size() != (name == kCatalogue ? 7 : 0) + live.size() * (name == kCatalogue ? 1 : 2))
                problems += name + " does not list every file\n";
        } else if (!copies.count(name)) {
            problems += "a stray file " + name + "\n";
        } else if (bytes != copies[name]) {
            problems += "half a copy under the real name " + name + "\n";
        }
    }
    if (complete) {
        for (const auto& [name, bytes] : copies)
            if (!wholeCopy(name))
                problems += "no whole copy of " + name + "\n";
        for (const char* list : {kCatalogue, "RESTOR.BAT"})
            if (!found.count(list))
                problems += std::string("no ") + list + "\n";
    }
    return problems;
}

TEST(BackupFaultLoop, EveryFailingCallLeavesTheLiveFilesAndNoHalfWrittenFile)
{
    winsim::testing::MachineRounds rounds("win98", "en", kNow);
    {
        winsim::setCurrentMachine(&rounds.original());
        testing::BackupMachine::makeFolder("C:\\BK");
        for (const char* old : {"C:\\BK\\Bk000001", "C:\\BK\\Bk000002"}) {
            testing::BackupMachine::makeFolder(old);
            testing::BackupMachine::write(std::string(old) + "\\USER.DAT", "an older set");
        }
        testing::BackupMachine::write(kPrivateFile, "my notes");
        winapi::FsoSetAttributes(kPrivateFile, winapi::FILE_ATTRIBUTE_READONLY | winapi::FILE_ATTRIBUTE_HIDDEN);
        winsim::setCurrentMachine(nullptr);
    }
    const BackupSettings settings = runSettings();
    rounds.next();
    const std::vector<std::string> backupList = SetBklist(settings);
    ASSERT_EQ(backupList.size(), 7u);
    const auto setFolder = [&] { return rounds.drive() / "BK" / "Bk000258"; };
    SetLanguageSetting(0);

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
            rounds.next();
            SetCurrentIniFile(AppPath() + "\\" + AppExeName() + ".ini");
            const auto observer = rounds.observer();
            const LiveFiles live = liveFiles(backupList, *observer);
            std::map<std::string, std::string> longPathOf;
            for (const auto& path : backupList)
                longPathOf[observer->files().shortPath(path)] = path;
            RecordingView view;
            FaultyHost disk;
            disk.arm(plan.fault, step, plan.fromThenOn);
            BackupResult result;
            {
                HostCallsInPlace inPlace(disk);
                result = RunBackup(settings, view);
            }
            if (!disk.fired())
                break; // every call has been failed once

            EXPECT_TRUE(liveFiles(backupList, *observer) == live) << "a live file or its attributes changed";
            EXPECT_EQ(setProblems(setFolder(), live, false, longPathOf), "");
            if (readSetting(*observer, "backup", "last")) {
                EXPECT_TRUE(result.allSaved) << "\"last\" recorded for an incomplete set";
            }
            const bool saidSuccess = result.setMade && result.allSaved && view.problems.empty();
            if (saidSuccess) {
                EXPECT_EQ(setProblems(setFolder(), live, true, longPathOf), "") << "the run said it succeeded";
            }
            if (HasFailure())
                return; // one round's failure tells enough
        }
        EXPECT_GT(step, 1u) << plan.name << ": the run made no call of this kind";
        std::printf("%s: %zu calls\n", plan.name, step - 1);
    }
}

} // namespace
} // namespace kivora
