// Runs the benchmarks, then removes the data root they ran on. Started by a
// benchmark as its own child, runs the one task asked for instead.
#include <benchmark/benchmark.h>

#include "CBenchChild.h"
#include "CBenchDataRoot.h"

int main(int argc, char** argv) {
    const int nChild = CBenchChild::RunIfChild(argc, argv);
    if (nChild >= 0) return nChild;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CBenchDataRoot::Release();
    return 0;
}
