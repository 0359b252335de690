// SPDX-License-Identifier: MIT
#include "bench/figures.h"

#include <algorithm>
#include <cstdio>

namespace veltrane::bench {

int Figures::Run(int argc, char** argv) {
  const std::string summaryPath = TakeSummaryPath(argc, argv);

  // Defaults first: a flag given on the command line comes later and wins.
  std::vector<char*> arguments{argv[0]};
  char minTime[] = "--benchmark_min_time=1";
  arguments.push_back(minTime);
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  int count = static_cast<int>(arguments.size());
  arguments.push_back(nullptr);
  benchmark::Initialize(&count, arguments.data());
  if (benchmark::ReportUnrecognizedArguments(count, arguments.data())) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::string rows;
  for (const auto& entry : entries_) {
    if (!entry->result.done) continue;  // not selected, or skipped with an error
    const Measurement& result = entry->result;
    rows += SummaryRow(entry->figure.title, result.nanoseconds, entry->figure.floorTitle,
                       result.floorNanoseconds, result.ratio, Unit::Nanoseconds, entry->figure.goal);
  }
  std::printf("\n%s%s", SummaryHeader().c_str(), rows.c_str());
  if (!summaryPath.empty()) AppendRows(summaryPath, rows);
  return 0;
}

}  // namespace veltrane::bench
