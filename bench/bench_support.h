#pragma once
// Shared by the benchmark programs.
#include <cstdlib>

namespace dm::bench {
// True when the test command runs the benchmarks briefly as a smoke test: use small sizes then.
inline bool Smoke() { return std::getenv("DROSSMOOR_BENCH_SMOKE") != nullptr; }
}  // namespace dm::bench
