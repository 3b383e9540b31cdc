// The update stamp end to end: the store looked up, both sides' handles
// made, the stamp written into file 36 of each side.
#include <benchmark/benchmark.h>

#include "CBenchDataRoot.h"
#include "KW53txt/CCmnUpdateInfo.h"

namespace {

void BM_UpdateMenuDateTime(benchmark::State& state) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    if (!root.IsReady()) {
        state.SkipWithError(root.GetErrorText().c_str());
        return;
    }
    for (auto _ : state) {
        CCmnUpdateInfo update(1);
        if (!update.UpdateMenuDateTime(1, 1)) {
            state.SkipWithError("UpdateMenuDateTime failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_UpdateMenuDateTime)->Unit(benchmark::kMicrosecond);

// The same on a store object made once: what the stamp itself costs.
void BM_UpdateMenuDateTime_Prepared(benchmark::State& state) {
    CBenchDataRoot& root = CBenchDataRoot::Get();
    if (!root.IsReady()) {
        state.SkipWithError(root.GetErrorText().c_str());
        return;
    }
    CCmnUpdateInfo update(1);
    for (auto _ : state) {
        if (!update.UpdateMenuDateTime(1, 1)) {
            state.SkipWithError("UpdateMenuDateTime failed");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}
BENCHMARK(BM_UpdateMenuDateTime_Prepared)->Unit(benchmark::kMicrosecond);

}  // namespace
