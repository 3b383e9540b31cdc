// The sizes of price look-up file 4 that the large-store benchmarks run on:
// from a small shop to the most that 6-digit record numbers can hold.
#pragma once

#include <benchmark/benchmark.h>

inline void PluSizes(benchmark::internal::Benchmark* b) {
    b->ArgName("records")->Arg(1000)->Arg(10000)->Arg(100000)->Arg(999999)->Unit(benchmark::kMillisecond);
}
