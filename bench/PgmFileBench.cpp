// The program file reader and writer on file 4 of a large store.
#include <benchmark/benchmark.h>

#include <string>
#include <memory>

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
    if (*pnSize == 0) state.SkipWithError(root.GetError().c_str());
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

}  // namespace
