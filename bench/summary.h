// SPDX-License-Identifier: MIT
// Veltrane benchmarks: rows of the summary table. Each figure is measured
// beside its floor in the same run, because the machines are shared and
// noisy; the ratio of the two is the figure that means something.
#pragma once

#include <string>
#include <vector>

namespace veltrane::bench {

// What a figure must meet: only reported, a largest ratio to its floor, or a
// largest time of its own.
struct Goal {
  enum class Kind { ReportOnly, MaxRatio, MaxTime };
  Kind kind = Kind::ReportOnly;
  double limit = 0;  // the ratio, or nanoseconds
  std::string text;  // as the table shows it; empty for Kind::ReportOnly

  static Goal ReportOnly() { return {}; }
  static Goal MaxRatio(double ratio);
  static Goal MaxTime(double nanoseconds, std::string text);
};

enum class Unit { Nanoseconds, KibiBytes };

// "52.1 ns", "3.41 µs", "1.667 ms"; "41.2 MiB" for memory.
std::string FormatAmount(double amount, Unit unit);

// One markdown row: | figure | time | floor | ratio | goal | met? |
std::string SummaryRow(const std::string& figure, double amount, const std::string& floor, double floorAmount,
                       double ratio, Unit unit, const Goal& goal);

// The table's first two lines.
std::string SummaryHeader();

// The middle value, or the mean of the middle two; 0 for no values.
double Median(std::vector<double> values);

// Appends rows to the file scripts/bench collects them in.
void AppendRows(const std::string& path, const std::string& rows);

// Takes "--summary_out=<file>" out of argv (argc shrinks). Empty when absent.
std::string TakeSummaryPath(int& argc, char** argv);

}  // namespace veltrane::bench
