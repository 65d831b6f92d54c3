// Fixed iteration counts for runs under callgrind. bench/instructions sets
// LINEGLOW_BENCH_ITERATIONS and takes the difference of two runs, so that the instructions of
// one operation are counted without the set-up around them; without the variable the benchmark
// library chooses the counts by time, as usual.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace lg::bench {

inline void FixedIterations(benchmark::internal::Benchmark* benchmark) {
    if (const char* text = std::getenv("LINEGLOW_BENCH_ITERATIONS")) {
        const long count = std::strtol(text, nullptr, 10);
        if (count > 0) benchmark->Iterations(count);
    }
}

}  // namespace lg::bench
