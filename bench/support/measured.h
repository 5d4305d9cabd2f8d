#pragma once
// Marks a benchmark's timed loop for counting its instructions. scripts/bench.sh
// runs each benchmark alone once more under callgrind, with collection off at
// the start: only the scope of a Measured is counted, so the set-up (building a
// world, recording a drive) stays out of the figure. Google Benchmark calls a
// benchmark again with more iterations until it has run long enough, so the
// count covers every call, and so does the "measured_iterations" counter that
// the count is divided by. Run natively it does nothing.

#include <benchmark/benchmark.h>
#include <valgrind/callgrind.h>

namespace busway {

class Measured {
 public:
  explicit Measured(benchmark::State& state) : state_(state) { CALLGRIND_TOGGLE_COLLECT; }
  ~Measured() {
    CALLGRIND_TOGGLE_COLLECT;
    if (!RUNNING_ON_VALGRIND) return;
    static double iterations = 0;  // of the one benchmark this process runs
    iterations += static_cast<double>(state_.iterations());
    state_.counters["measured_iterations"] = iterations;
  }
  Measured(const Measured&) = delete;
  Measured& operator=(const Measured&) = delete;

 private:
  benchmark::State& state_;
};

}  // namespace busway
