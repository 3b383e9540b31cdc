// Single program items: locating, reading and writing the update stamp (file
// 36 item 1) and an item in the last record of a large file 4.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "CBenchDataRoot.h"
#include "KW53CmnCls/CPgmHandle.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "PluSizes.h"

namespace {

// A handle on store 1's register side, with the given definition file.
bool MakeHandle(benchmark::State& state, const std::string& definition, CPgmHandle* pHandle) {
    CKW53txtPgmFile location(1);
    char mainte[261] = {};
    char def[261] = {};
    // An empty definition path ends the test before the register path is looked up, and both cases
    // give the same message. GetMaintePath has to answer exactly 1 before mainte is used.
    if (definition.empty() || location.GetMaintePath(mainte, 0) != 1) {
        state.SkipWithError("store 1 has no register side");
        return false;
    }
    location.GetDefaultPath(def);
    if (!pHandle->SetIniFilePath(definition.c_str())) {
        state.SkipWithError(pHandle->GetErrorText());
        return false;
    }
    pHandle->SetPgmFilePath(mainte);
    pHandle->SetDefaultPgmFilePath(def);
    return true;
}

bool Locate(benchmark::State& state, CPgmHandle& handle, int fileNo, tagPGMITEMFINDDATA* pLocator) {
    // A true return alone is not enough: nFound must also equal the file number asked for, or the
    // benchmark is skipped.
    if (!handle.GetPGMItemFindData(*pLocator, fileNo, 1, 1) || pLocator->nFound != fileNo) {
        state.SkipWithError("the item is not defined");
        return false;
    }
    return true;
}

// Every false return has already called SkipWithError, so the callers simply return. The order
// matters: the root is asked for a path only once it is ready, and && lets Locate run only on a
// handle that took its definition file.
bool PrepareStamp(benchmark::State& state, CPgmHandle* pHandle, tagPGMITEMFINDDATA* pLocator) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    if (!root.IsReady()) {
        state.SkipWithError(root.GetErrorText().c_str());
        return false;
    }
    return MakeHandle(state, root.GetDefinitionPath("DEMO-REG", false), pHandle) &&
           Locate(state, *pHandle, 36, pLocator);
}

void BM_GetPGMItemFindData_36_1(benchmark::State& state) {
    CPgmHandle handle;
    tagPGMITEMFINDDATA locator{};
    if (!PrepareStamp(state, &handle, &locator)) return;
    for (auto _ : state) {
        // The locator is filled anew on each pass, and DoNotOptimize keeps the unused result from
        // being optimized away.
        benchmark::DoNotOptimize(handle.GetPGMItemFindData(locator, 36, 1, 1));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetPGMItemFindData_36_1);

void BM_GetPGMItem_36_1(benchmark::State& state) {
    CPgmHandle handle;
    tagPGMITEMFINDDATA locator{};
    if (!PrepareStamp(state, &handle, &locator)) return;
    for (auto _ : state) {
        unsigned char value[16];
        // The call gets the address of size, so it is set back to the full 16 bytes on each pass
        // and nothing carries over from the last read.
        unsigned long size = sizeof value;
        if (!handle.GetPGMItem(locator, locator.nItemArg, value, &size)) {
            state.SkipWithError(handle.GetErrorText());
            // SkipWithError does not leave a range-for loop by itself, so the break is needed.
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_GetPGMItem_36_1)->Unit(benchmark::kMicrosecond);

void BM_SetPGMItem_36_1(benchmark::State& state) {
    CPgmHandle handle;
    tagPGMITEMFINDDATA locator{};
    if (!PrepareStamp(state, &handle, &locator)) return;
    unsigned char stamp[6] = {0x09, 0x45, 0x13, 0x05, 0x07, 0x16};
    for (auto _ : state) {
        // Two writes in a row never carry the same value: the first pass writes 0x0A, pass 246
        // writes 0xFF, and the byte then wraps to 0x00.
        ++stamp[0];
        if (!handle.SetPGMItem(locator, locator.nSetItemArg, stamp, sizeof stamp)) {
            state.SkipWithError(handle.GetErrorText());
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_SetPGMItem_36_1)->Unit(benchmark::kMicrosecond);

// Item 4.1: the name of the last record of file 4 with state.range(0) records.
bool PreparePluItem(benchmark::State& state, CPgmHandle* pHandle, tagPGMITEMFINDDATA* pLocator,
                    std::uint64_t* pnSize) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    const int nRecords = static_cast<int>(state.range(0));
    *pnSize = root.SetPluRecords(nRecords);
    if (*pnSize == 0) {
        state.SkipWithError(root.GetErrorText().c_str());
        return false;
    }
    // The same nRecords goes into the file and into its definition; they must agree for the item
    // to lie in the last record. An empty path is caught by MakeHandle.
    return MakeHandle(state, root.WritePluItemDefinition(nRecords), pHandle) && Locate(state, *pHandle, 4, pLocator);
}

void SetFileCounters(benchmark::State& state, std::uint64_t nSize) {
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
    // Counts the whole file for each pass although one item is moved, so the rate shows how the
    // cost grows with the file: 10 passes on a file of 3,000,000 bytes report 30,000,000 bytes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * nSize));
}

void BM_GetPGMItem_PluLastRecord(benchmark::State& state) {
    CPgmHandle handle;
    tagPGMITEMFINDDATA locator{};
    std::uint64_t nSize = 0;
    if (!PreparePluItem(state, &handle, &locator, &nSize)) return;
    for (auto _ : state) {
        unsigned char value[32];
        unsigned long size = sizeof value;
        if (!handle.GetPGMItem(locator, locator.nItemArg, value, &size)) {
            state.SkipWithError(handle.GetErrorText());
            break;
        }
    }
    SetFileCounters(state, nSize);
}
BENCHMARK(BM_GetPGMItem_PluLastRecord)->Apply(PluSizes);

void BM_SetPGMItem_PluLastRecord(benchmark::State& state) {
    CPgmHandle handle;
    tagPGMITEMFINDDATA locator{};
    std::uint64_t nSize = 0;
    if (!PreparePluItem(state, &handle, &locator, &nSize)) return;
    unsigned char name[] = "BENCH ITEM A";
    for (auto _ : state) {
        // Index 11 is the last letter, so the passes alternate between two names, starting with
        // BENCH ITEM B.
        name[11] = name[11] == 'A' ? 'B' : 'A';
        // sizeof name is 13 with the closing null; only the 12 characters are written.
        if (!handle.SetPGMItem(locator, locator.nSetItemArg, name, sizeof name - 1)) {
            state.SkipWithError(handle.GetErrorText());
            break;
        }
    }
    SetFileCounters(state, nSize);
}
BENCHMARK(BM_SetPGMItem_PluLastRecord)->Apply(PluSizes);

}  // namespace
