// SPDX-License-Identifier: MIT
// Veltrane benchmarks: each figure is timed beside its floor, in alternating
// blocks of about a tenth of a millisecond, so that both meet the same
// moments of a shared, noisy machine; the median of the per-block ratios is
// the figure that counts. Google Benchmark drives the runs.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/summary.h"

namespace veltrane::bench {

struct Figure {
  std::string title;       // the table's figure column
  std::string floorTitle;  // the table's floor column
  // The work and the floor are each called once per unit; the table shows
  // the time of one call (a unit that reads 16 texts says 16).
  double callsPerUnit = 1;
  Goal goal;
};

// What a paired run found: medians over its blocks.
struct Measurement {
  double nanoseconds = 0;       // per call of the work
  double floorNanoseconds = 0;  // per call of the floor
  double ratio = 0;             // median of the per-block ratios
  bool done = false;
};

namespace detail {

inline constexpr double kBlockNs = 100'000;

template <class Work>
double TimeBlock(Work& work, long units) {
  const auto start = std::chrono::steady_clock::now();
  for (long i = 0; i < units; ++i) work();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times one block of the work and one of the floor, taking
// turns at going first.
template <class Work, class Floor>
void TimePaired(benchmark::State& state, Work& work, Floor& floor, double callsPerUnit, Measurement& result) {
  long units = 1;
  while (TimeBlock(floor, units) < kBlockNs && units < (1L << 24)) units *= 2;
  std::vector<double> workNs, floorNs, ratios;
  bool workFirst = true;
  for (auto _ : state) {
    double workBlock, floorBlock;
    if (workFirst) {
      workBlock = TimeBlock(work, units);
      floorBlock = TimeBlock(floor, units);
    } else {
      floorBlock = TimeBlock(floor, units);
      workBlock = TimeBlock(work, units);
    }
    workFirst = !workFirst;
    workNs.push_back(workBlock / units / callsPerUnit);
    floorNs.push_back(floorBlock / units / callsPerUnit);
    ratios.push_back(workBlock / floorBlock);
  }
  result = {Median(workNs), Median(floorNs), Median(ratios), true};
  state.counters["ns"] = result.nanoseconds;
  state.counters["floor_ns"] = result.floorNanoseconds;
  state.counters["ratio"] = result.ratio;
}

}  // namespace detail

class Figures {
 public:
  // Registers a benchmark named `name` that times work() and floor() in
  // alternating blocks. Both must do one unit per call; the caller keeps
  // whatever they refer to alive until Run returns.
  template <class Work, class Floor>
  void Add(const std::string& name, Figure figure, Work work, Floor floor) {
    entries_.push_back(std::make_unique<Entry>(Entry{std::move(figure), {}}));
    Entry& entry = *entries_.back();
    benchmark::RegisterBenchmark(name.c_str(), [&entry, work, floor](benchmark::State& state) mutable {
      detail::TimePaired(state, work, floor, entry.figure.callsPerUnit, entry.result);
    })->Unit(benchmark::kMicrosecond);
  }

  // Runs the benchmarks the command line selects (by default each for at
  // least a second), prints a summary row per figure and appends the rows
  // to the file named by --summary_out=<file>. Returns main's exit status.
  int Run(int argc, char** argv);

 private:
  struct Entry {
    Figure figure;
    Measurement result;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
};

}  // namespace veltrane::bench
