// Runs the benchmarks, then removes the data root they ran on.
#include <benchmark/benchmark.h>

#include "CBenchDataRoot.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    CBenchDataRoot::Release();
    return 0;
}
