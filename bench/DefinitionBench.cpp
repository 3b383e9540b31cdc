// The definition readers on the sample models: loading a definition file,
// and the queries the system makes of a loaded reader for every file.
#include <benchmark/benchmark.h>

#include <string>

#include "CBenchDataRoot.h"
#include "KW53ini/CKW53iniDefinition.h"
#include "KW53ini/CKW53iniFILEINF.h"
#include "KW53ini/CKW53iniOesFILEINF.h"
#include "KW53ini/CKW53iniOesPGMFILES.h"
#include "KW53ini/CKW53iniPGMFILES.h"
#include "KW53ini/Record_Information.h"
#include "platform/cfile.h"

namespace {

struct SampleModel {
    const char* pszName;
    bool bOes;
};

const SampleModel kModels[] = {{"DEMO-REG", false}, {"DEMO-REG-AR", false}, {"DEMO-OES", true}};

void SampleModels(benchmark::internal::Benchmark* b) {
    b->ArgName("model")->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
}

// The model of state.range(0) and its definition file; false (skipped) when
// the data root cannot be used.
bool PrepareModel(benchmark::State& state, const SampleModel** ppModel, std::string* pPath) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    if (!root.IsReady()) {
        state.SkipWithError(root.GetErrorText().c_str());
        return false;
    }
    *ppModel = &kModels[state.range(0)];
    *pPath = root.GetDefinitionPath((*ppModel)->pszName, (*ppModel)->bOes);
    state.SetLabel((*ppModel)->pszName);
    return true;
}

void BM_DefinitionLoad(benchmark::State& state) {
    const SampleModel* pModel = nullptr;
    std::string path;
    if (!PrepareModel(state, &pModel, &path)) return;
    CFileStatus status;
    CFile::GetStatus(path.c_str(), status);
    for (auto _ : state) {
        CKW53iniDefinition definition;
        if (!definition.Load(path.c_str())) {
            state.SkipWithError(definition.GetErrorText().c_str());
            break;
        }
        benchmark::DoNotOptimize(definition.GetItems().data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * status.m_size));
}
BENCHMARK(BM_DefinitionLoad)->Apply(SampleModels);

// For every program file of the list: its number and title, then its record
// definition. Items are files.
template <class List, class Inf>
int QueryEveryFile(const List& list, const Inf& inf, Record_Information* pRecord) {
    const int nCount = list.GetValueCount();
    int nFound = 0;
    for (int i = 0; i < nCount; ++i) {
        int fileNo = 0;
        char title[257];
        if (list.GetValueFromIndex(i, &fileNo, title) && inf.GetFileDef(fileNo, pRecord)) ++nFound;
    }
    return nFound;
}

template <class List, class Inf>
void RunQueries(benchmark::State& state, const std::string& path, bool bOes, bool bMakeReaders) {
    const List loadedList(path.c_str(), bOes ? 1 : 0);
    const Inf loadedInf(path.c_str(), bOes ? 1 : 0);
    const int nFiles = loadedList.GetValueCount();
    Record_Information record;
    for (auto _ : state) {
        int nFound = 0;
        if (bMakeReaders) {
            // As the system's callers do: readers made for the call.
            const List list(path.c_str(), bOes ? 1 : 0);
            const Inf inf(path.c_str(), bOes ? 1 : 0);
            nFound = QueryEveryFile(list, inf, &record);
        } else {
            nFound = QueryEveryFile(loadedList, loadedInf, &record);
        }
        if (nFound != nFiles || nFiles == 0) {
            state.SkipWithError("a file of the list has no definition");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * nFiles);
}

template <bool bMakeReaders>
void Queries(benchmark::State& state) {
    const SampleModel* pModel = nullptr;
    std::string path;
    if (!PrepareModel(state, &pModel, &path)) return;
    if (pModel->bOes) {
        RunQueries<CKW53iniOesPGMFILES, CKW53iniOesFILEINF>(state, path, true, bMakeReaders);
    } else {
        RunQueries<CKW53iniPGMFILES, CKW53iniFILEINF>(state, path, false, bMakeReaders);
    }
}

// GetValueFromIndex and GetFileDef for every file on readers loaded once.
void BM_ReaderQueries(benchmark::State& state) {
    Queries<false>(state);
}
BENCHMARK(BM_ReaderQueries)->Apply(SampleModels);

// The same with both readers made (and their file read) for the call.
void BM_ReaderQueriesWithLoad(benchmark::State& state) {
    Queries<true>(state);
}
BENCHMARK(BM_ReaderQueriesWithLoad)->Apply(SampleModels);

}  // namespace
