// Profile files beside the plain file operations a script would otherwise
// do: ReadIni (GetPrivateProfileStringA with the program's 256-byte buffer)
// against reading the file and searching it for the key's line, and WriteIni
// (WritePrivateProfileStringA) against writing the same bytes atomically.
// Files of 100, 1 000 and 10 000 keys, 50 keys to a section (about 4 KB,
// 40 KB and 400 KB).
#include "winsim/TestMachine.h"
#include "winsim/api/Profile.h"
#include "winsim/io/HostFile.h"
#include "winsim/profile/ProfileCache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <random>
#include <thread>

namespace {

using winsim::testing::TestMachine;

constexpr int kKeysPerSection = 50;
constexpr const char* kFile = "C:\\BENCH.INI";

std::string sectionName(int key) { return "Section" + std::to_string(key / kKeysPerSection); }
std::string keyName(int key) { return "Key" + std::to_string(key); }

std::string benchIniText(int keys)
{
    std::string text = "; profile benchmark\r\n";
    for (int i = 0; i < keys; ++i) {
        if (i % kKeysPerSection == 0)
            text += (i ? "\r\n[" : "[") + sectionName(i) + "]\r\n";
        text += keyName(i) + "=Value number " + std::to_string(i) + " C:\\PROGRA~1\\VENDOR\\BIN\r\n";
    }
    return text;
}

// One machine per file size, made once and kept for all benchmarks.
struct BenchMachine {
    explicit BenchMachine(int keys) : machine("win98", "en"), keys(keys)
    {
        if (machine->files().writeFile(kFile, benchIniText(keys)) != winapi::ERROR_SUCCESS)
            throw std::runtime_error("cannot write the bench file");
        host = machine.drive() / "BENCH.INI";
        // A file changed in the last two seconds is compared byte for byte on
        // every read; let it settle so that the cached case is measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    }
    TestMachine machine;
    int keys;
    std::filesystem::path host;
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

void setFileSize(benchmark::State& state, const BenchMachine& m)
{
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(m.host));
}

// ReadIni on a file read before: the parsed form is reused.
void BM_ReadIni_Cached(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    char buffer[256];
    for (auto _ : state) {
        const int key = static_cast<int>(rng() % static_cast<unsigned>(m.keys));
        winapi::GetPrivateProfileStringA(sectionName(key).c_str(), keyName(key).c_str(), "no ent", buffer,
                                         sizeof buffer, kFile);
        benchmark::DoNotOptimize(buffer);
    }
    setFileSize(state, m);
}

// ReadIni right after another process changed the file: read and parse.
void BM_ReadIni_Uncached(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    char buffer[256];
    for (auto _ : state) {
        winsim::profile::ProfileCache::instance().clear();
        const int key = static_cast<int>(rng() % static_cast<unsigned>(m.keys));
        winapi::GetPrivateProfileStringA(sectionName(key).c_str(), keyName(key).c_str(), "no ent", buffer,
                                         sizeof buffer, kFile);
        benchmark::DoNotOptimize(buffer);
    }
    setFileSize(state, m);
}

// The baseline: read the whole file and search it for the key's line.
void BM_ReadFileAndSearch(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    for (auto _ : state) {
        const int key = static_cast<int>(rng() % static_cast<unsigned>(m.keys));
        auto bytes = winsim::io::readFile(m.host);
        benchmark::DoNotOptimize(bytes->find("\n" + keyName(key) + "="));
    }
    setFileSize(state, m);
}

// WriteIni of an existing key to a new value: lock, edit, atomic replace.
void BM_WriteIni(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    std::mt19937 rng(2);
    long long round = 0;
    for (auto _ : state) {
        const int key = static_cast<int>(rng() % static_cast<unsigned>(m.keys));
        const std::string value = std::to_string(++round);
        if (!winapi::WritePrivateProfileStringA(sectionName(key).c_str(), keyName(key).c_str(), value.c_str(), kFile))
            state.SkipWithError("write failed");
    }
    setFileSize(state, m);
}

// The baseline: write the file's bytes as a new file, flush and rename.
void BM_WriteFileAtomically(benchmark::State& state)
{
    auto& m = benchMachine(static_cast<int>(state.range(0)));
    const std::string bytes = *winsim::io::readFile(m.host);
    for (auto _ : state)
        if (!winsim::io::writeFileAtomically(m.host, bytes))
            state.SkipWithError("write failed");
    setFileSize(state, m);
}

void sizes(benchmark::internal::Benchmark* b) { b->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond); }

BENCHMARK(BM_ReadIni_Cached)->Apply(sizes);
BENCHMARK(BM_ReadIni_Uncached)->Apply(sizes);
BENCHMARK(BM_ReadFileAndSearch)->Apply(sizes);
BENCHMARK(BM_WriteIni)->Apply(sizes);
BENCHMARK(BM_WriteFileAtomically)->Apply(sizes);

} // namespace

BENCHMARK_MAIN();
