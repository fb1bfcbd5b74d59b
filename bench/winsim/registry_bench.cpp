// The registry's costs beside the plain file operations a user or script
// would otherwise do with a hive file: a value looked up through the Win32
// functions against reading the file and searching it (as grep would), a
// change written as a whole new hive against writing the same bytes, and an
// export against copying the file. Hives of 250, 2 500 and 25 000 keys with
// four values each: 1 000, 10 000 and 100 000 values (the largest about 4 MB,
// above the size of a Windows 98 SYSTEM.DAT).
#include "winsim/TestMachine.h"
#include "winsim/api/Registry.h"
#include "winsim/io/HostFile.h"
#include "winsim/registry/Registry.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

using namespace winapi;
using winsim::testing::TestMachine;

std::string keyName(int i) { return "HKEY_LOCAL_MACHINE\\SOFTWARE\\Bench\\Key" + std::to_string(i); }

std::string benchRegText(int keys)
{
    std::string text = "REGEDIT4\r\n\r\n";
    for (int i = 0; i < keys; ++i) {
        text += "[" + keyName(i) + "]\r\n";
        text += "\"Name\"=\"Component number " + std::to_string(i) + "\"\r\n";
        text += "\"Path\"=\"C:\\\\Program Files\\\\Vendor\\\\Product " + std::to_string(i) + "\\\\bin\"\r\n";
        text += "\"Count\"=dword:0000002a\r\n";
        text += "\"Flags\"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10\r\n\r\n";
    }
    return text;
}

// One machine per hive size, filled once and kept for all benchmarks.
struct BenchMachine {
    explicit BenchMachine(int keys) : machine("win98", "en"), keys(keys)
    {
        std::string problem;
        if (machine->registry().importText(benchRegText(keys), &problem) != ERROR_SUCCESS)
            throw std::runtime_error("cannot fill the bench hive: " + problem);
        hive = machine.drive() / "WINDOWS" / "SYSTEM.DAT";
    }
    TestMachine machine;
    int keys;
    std::filesystem::path hive;
};

BenchMachine& benchMachine(int keys)
{
    static std::map<int, std::unique_ptr<BenchMachine>> machines;
    auto& slot = machines[keys];
    if (!slot)
        slot = std::make_unique<BenchMachine>(keys);
    winsim::setCurrentMachine(&*slot->machine);
    return *slot;
}

std::int64_t hiveSize(const BenchMachine& m) { return static_cast<std::int64_t>(std::filesystem::file_size(m.hive)); }

// What the program's RegGetString does: open, query into a 1024-byte buffer, close.
void BM_QueryValue_Cached(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    const std::string sub = "SOFTWARE\\Bench\\Key";
    for (auto _ : state) {
        const std::string key = sub + std::to_string(rng() % static_cast<unsigned>(m.keys));
        HKEY h = 0;
        BYTE buffer[1024];
        DWORD size = sizeof buffer;
        if (RegOpenKeyA(HKEY_LOCAL_MACHINE, key.c_str(), &h) != ERROR_SUCCESS ||
            RegQueryValueExA(h, "Path", nullptr, nullptr, buffer, &size) != ERROR_SUCCESS)
            state.SkipWithError("query failed");
        RegCloseKey(h);
        benchmark::DoNotOptimize(buffer);
    }
}

// The same lookup when the hive file has changed since it was read, so the
// whole hive is read and parsed again (the first lookup after another
// process's change, or after a hive was put back).
void BM_QueryValue_AfterHiveChanged(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ::utimensat(AT_FDCWD, m.hive.c_str(), nullptr, 0); // a new stamp: the file counts as changed
        winsim::RegValue value;
        if (m.machine->registry().queryValue(keyName(m.keys / 2), "Path", &value) != ERROR_SUCCESS)
            state.SkipWithError("query failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(state.iterations() * hiveSize(m));
}

// Beside it: read the hive file and search it for the value's line.
void BM_GrepHiveFile(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    const std::string keyLine = "[" + keyName(m.keys / 2) + "]\r\n";
    for (auto _ : state) {
        auto text = winsim::io::readFile(m.hive);
        const auto at = text ? text->find(keyLine) : std::string::npos;
        if (at == std::string::npos || text->find("\"Path\"=", at) == std::string::npos)
            state.SkipWithError("not found");
        benchmark::DoNotOptimize(at);
    }
    state.SetBytesProcessed(state.iterations() * hiveSize(m));
}

// One RegSetValueExA: the hive is written whole, flushed and renamed into place.
void BM_SetValue(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    HKEY h = 0;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Bench\\Key0", &h) != ERROR_SUCCESS)
        state.SkipWithError("open failed");
    DWORD n = 0;
    for (auto _ : state) {
        ++n;
        if (RegSetValueExA(h, "Count", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&n), 4) != ERROR_SUCCESS)
            state.SkipWithError("set failed");
    }
    RegCloseKey(h);
    state.SetBytesProcessed(state.iterations() * hiveSize(m));
}

// Beside it: write the same bytes the same crash-safe way.
void BM_WriteHiveBytes(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    const std::string bytes = winsim::io::readFile(m.hive).value_or("");
    const auto copy = m.hive.parent_path() / "COPY.DAT";
    for (auto _ : state)
        if (!winsim::io::writeFileAtomically(copy, bytes))
            state.SkipWithError("write failed");
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// `winsim reg export` of the whole bench key, as text in memory.
void BM_ExportKey(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    std::string text;
    for (auto _ : state) {
        if (m.machine->registry().exportKey("HKLM\\SOFTWARE\\Bench", &text) != ERROR_SUCCESS)
            state.SkipWithError("export failed");
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

// Beside it: copying the hive file (cp), the other way to take that part of the registry.
void BM_CopyHiveFile(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    const auto copy = m.hive.parent_path() / "COPY2.DAT";
    for (auto _ : state) {
        std::filesystem::copy_file(m.hive, copy, std::filesystem::copy_options::overwrite_existing);
    }
    state.SetBytesProcessed(state.iterations() * hiveSize(m));
}

// `winsim reg import` of a text that sets every bench value again.
void BM_ImportText(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    const std::string text = benchRegText(m.keys);
    for (auto _ : state) {
        std::string problem;
        if (m.machine->registry().importText(text, &problem) != ERROR_SUCCESS)
            state.SkipWithError("import failed");
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

BENCHMARK(BM_QueryValue_Cached)->Arg(250)->Arg(2500)->Arg(25000);
BENCHMARK(BM_QueryValue_AfterHiveChanged)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrepHiveFile)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetValue)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteHiveBytes)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportKey)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyHiveFile)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportText)->Arg(250)->Arg(2500)->Arg(25000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
