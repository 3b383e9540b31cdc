// Copying a model's default program files into a store, all files, existing
// ones overwritten.
#include <benchmark/benchmark.h>

#include "CBenchDataRoot.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53txt/CKW53txtOesPgmFile.h"
#include "KW53txt/CKW53txtPgmFile.h"
#include "platform/cfile.h"

namespace {

// The model's list and the bytes of its default files, for the counters.
template <class List, class Location>
void CountDefaults(const char* pszModel, bool bOes, int* pnFiles, std::int64_t* pnBytes) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    List list(root.GetDefinitionPath(pszModel, bOes).c_str(), bOes ? 1 : 0);
    Location location(1);
    *pnFiles = list.GetValueCount();
    *pnBytes = 0;
    for (int i = 0; i < *pnFiles; ++i) {
        int fileNo = 0;
        char path[261] = {};
        CFileStatus status;
        if (list.GetValueFromIndex(i, &fileNo, nullptr) && location.CreateDefaultFullPath(fileNo, path) &&
            CFile::GetStatus(path, status)) {
            *pnBytes += static_cast<std::int64_t>(status.m_size);
        }
    }
}

template <class List, class Location>
void CopyAllDefaults(benchmark::State& state, const char* pszModel, bool bOes) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    if (!root.IsReady()) {
        state.SkipWithError(root.GetErrorText().c_str());
        return;
    }
    int nFiles = 0;
    std::int64_t nBytes = 0;
    CountDefaults<List, Location>(pszModel, bOes, &nFiles, &nBytes);
    Location location(1);
    for (auto _ : state) {
        if (!location.CopyPgmFileDefaultToMainte(-1, 1)) {
            state.SkipWithError("CopyPgmFileDefaultToMainte failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * nFiles);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * nBytes);
}

// Store 1's register side (DEMO-REG, 8 files) and order-entry side
// (DEMO-OES, 4 files). This puts store 1's file 4 back to its 200 default
// records; the large-store benchmarks grow it again as they need.
void BM_CopyPgmFileDefaultToMainte_Reg(benchmark::State& state) {
    CopyAllDefaults<CKW53iniPGMFILES, CKW53txtPgmFile>(state, "DEMO-REG", false);
}
BENCHMARK(BM_CopyPgmFileDefaultToMainte_Reg)->Unit(benchmark::kMicrosecond);

void BM_CopyPgmFileDefaultToMainte_Oes(benchmark::State& state) {
    CopyAllDefaults<CKW53iniOesPGMFILES, CKW53txtOesPgmFile>(state, "DEMO-OES", true);
}
BENCHMARK(BM_CopyPgmFileDefaultToMainte_Oes)->Unit(benchmark::kMicrosecond);

}  // namespace
