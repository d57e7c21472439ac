// What the main run loop costs per task: 100,000 posted tasks run by runPending(),
// against the same std::function calls taken from a plain std::deque.

#include <benchmark/benchmark.h>

#include <deque>
#include <functional>

#include "BenchSupport.h"
#include "base/RunLoop.h"

namespace {

// Both benchmarks use this count for the calls per iteration, the final check and the items
// processed, so their per-task figures stay comparable.
constexpr int kTasks = 100000;

void postedTasksThroughTheRunLoop(benchmark::State& state) {
  auto& loop = base::RunLoop::main();
  long counter = 0;
  for (auto _ : state) {
    // Each task refers to the local counter, so the loop must have run them all before this
    // function returns.
    for (int i = 0; i < kTasks; ++i) loop.post([&counter] { ++counter; });
    loop.runPending();
  }
  benchmark::DoNotOptimize(counter);
  // The counter is never reset between iterations: three iterations must leave exactly 300,000.
  if (counter != static_cast<long>(state.iterations()) * kTasks) state.SkipWithError("tasks were not run");
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(postedTasksThroughTheRunLoop)->Unit(benchmark::kMillisecond);

void sameCallsFromAPlainDeque(benchmark::State& state) {
  long counter = 0;
  for (auto _ : state) {
    std::deque<std::function<void()>> tasks;
    for (int i = 0; i < kTasks; ++i) tasks.push_back([&counter] { ++counter; });
    while (!tasks.empty()) {
      // The task is moved out first because pop_front() destroys the element it was held in.
      auto task = std::move(tasks.front());
      tasks.pop_front();
      task();
    }
  }
  benchmark::DoNotOptimize(counter);
  if (counter != static_cast<long>(state.iterations()) * kTasks) state.SkipWithError("calls were not made");
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(sameCallsFromAPlainDeque)->Unit(benchmark::kMillisecond);

}  // namespace

// An empty result from the run becomes exit status 1.
int main(int argc, char** argv) { return bench::runSelected(&argc, argv) ? 0 : 1; }
