// The program file reader and writer on file 4 of a large store.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CBenchChild.h"
#include "CBenchDataRoot.h"
#include "KW53txt/CKW53txtPgmFileRW.h"
#include "PluSizes.h"
#include "platform/winfile.h"

namespace {

// Prepares file 4 with state.range(0) records; false (and the benchmark
// skipped) when it cannot.
bool PreparePlu(benchmark::State& state, std::uint64_t* pnSize) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    *pnSize = root.SetPluRecords(static_cast<int>(state.range(0)));
    if (*pnSize == 0) state.SkipWithError(root.GetErrorText().c_str());
    return *pnSize != 0;
}

void SetCounters(benchmark::State& state, std::uint64_t nSize) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nSize));
}

// The whole of ReadPgmFile: status, read, header scan, record and field count.
void BM_ReadPgmFile(benchmark::State& state) {
    std::uint64_t nSize = 0;
    if (!PreparePlu(state, &nSize)) return;
    const std::string path = CBenchDataRoot::Get().GetPluPath();
    for (auto _ : state) {
        CKW53txtPgmFileRW file(path.c_str());
        if (!file.ReadPgmFile() || file.m_nRecordCount != static_cast<std::uint32_t>(state.range(0))) {
            state.SkipWithError("ReadPgmFile did not find the records");
            break;
        }
        benchmark::DoNotOptimize(file.m_nFieldCount);
    }
    SetCounters(state, nSize);
}
BENCHMARK(BM_ReadPgmFile)->Apply(PluSizes);

// What reading the same bytes costs with nothing else done: the floor that
// ReadPgmFile's own work (header scan, counts) is measured against.
void BM_ReadFileBytesOnly(benchmark::State& state) {
    std::uint64_t nSize = 0;
    if (!PreparePlu(state, &nSize)) return;
    const std::string path = CBenchDataRoot::Get().GetPluPath();
    for (auto _ : state) {
        // Not zero-filled: only the read touches the buffer.
        std::unique_ptr<char[]> buffer(new char[nSize + 1]);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD nRead = 0;
        const BOOL bRead = h != INVALID_HANDLE_VALUE &&
                           ReadFile(h, buffer.get(), static_cast<DWORD>(nSize), &nRead, nullptr);
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        if (!bRead || nRead != nSize) {
            state.SkipWithError("the file cannot be read");
            break;
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    SetCounters(state, nSize);
}
BENCHMARK(BM_ReadFileBytesOnly)->Apply(PluSizes);

// WritePgmFile of a read file: the atomic replace (temporary file, flush to
// disk, rename).
void BM_WritePgmFile(benchmark::State& state) {
    std::uint64_t nSize = 0;
    if (!PreparePlu(state, &nSize)) return;
    CKW53txtPgmFileRW file(CBenchDataRoot::Get().GetPluPath().c_str());
    if (!file.ReadPgmFile()) {
        state.SkipWithError("ReadPgmFile failed");
        return;
    }
    for (auto _ : state) {
        if (!file.WritePgmFile()) {
            state.SkipWithError("WritePgmFile failed");
            break;
        }
    }
    SetCounters(state, nSize);
}
BENCHMARK(BM_WritePgmFile)->Apply(PluSizes);

// The same in a fresh process, as a user's command meets it: the buffer is
// memory the process never had, against what "cat" of the file costs (read
// through one page-aligned 128 KiB buffer). Both timed in the child, the start of the
// process left out; minor page faults counted with getrusage.
double Seconds(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

int ReadPgmFileChild(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const long nFaults = MinorFaults();
    const auto t0 = std::chrono::steady_clock::now();
    CKW53txtPgmFileRW file(args[0].c_str());
    if (!file.ReadPgmFile()) return 1;
    CBenchChild::Print("seconds", Seconds(t0));
    CBenchChild::Print("minor_faults", static_cast<double>(MinorFaults() - nFaults));
    return 0;
}
const CBenchChild g_readPgmFileChild("read-pgm-file", ReadPgmFileChild);

int CatChild(const std::vector<std::string>& args) {
    if (args.size() != 1) return 2;
    const long nFaults = MinorFaults();
    const auto t0 = std::chrono::steady_clock::now();
    ALIGNED_BUFFER buffer(128 * 1024);
    const int fd = open(args[0].c_str(), O_RDONLY);
    if (fd < 0 || !buffer.p) return 1;
    ssize_t n = 0;
    std::size_t nTotal = 0;
    while ((n = read(fd, buffer.p, buffer.nSize)) > 0) nTotal += static_cast<std::size_t>(n);
    close(fd);
    if (n < 0 || nTotal == 0) return 1;
    CBenchChild::Print("seconds", Seconds(t0));
    CBenchChild::Print("minor_faults", static_cast<double>(MinorFaults() - nFaults));
    return 0;
}
const CBenchChild g_catChild("cat", CatChild);

void RunFresh(benchmark::State& state, const char* pszTask) {
    std::uint64_t nSize = 0;
    if (!PreparePlu(state, &nSize)) return;
    CBenchChild::FIGURES figures;
    double dFaults = 0;
    for (auto _ : state) {
        std::string strWhy;
        if (!CBenchChild::Run(pszTask, {CBenchDataRoot::Get().GetPluPath()}, &figures, &strWhy)) {
            state.SkipWithError(strWhy.c_str());
            break;
        }
        state.SetIterationTime(figures["seconds"]);
        dFaults += figures["minor_faults"];
    }
    state.counters["minor_faults"] = benchmark::Counter(dFaults, benchmark::Counter::kAvgIterations);
    SetCounters(state, nSize);
}

void BM_ReadPgmFile_FreshProcess(benchmark::State& state) { RunFresh(state, "read-pgm-file"); }
BENCHMARK(BM_ReadPgmFile_FreshProcess)->Apply(PluSizes)->UseManualTime()->Iterations(20);

void BM_Cat_FreshProcess(benchmark::State& state) { RunFresh(state, "cat"); }
BENCHMARK(BM_Cat_FreshProcess)->Apply(PluSizes)->UseManualTime()->Iterations(20);

}  // namespace
