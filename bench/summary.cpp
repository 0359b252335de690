// SPDX-License-Identifier: MIT
#include "bench/summary.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <utility>

namespace veltrane::bench {
namespace {

std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

}  // namespace

// Takes the values by copy, so sorting leaves the caller's vector unchanged: {3, 1, 2} gives 2,
// and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A ratio of 1.15 prints through %g as "≤ 1.15x".
Goal Goal::MaxRatio(double ratio) { return {Kind::MaxRatio, ratio, "≤ " + Printed("%g", ratio) + "x"}; }

Goal Goal::MaxTime(double nanoseconds, std::string text) {
  return {Kind::MaxTime, nanoseconds, std::move(text)};
}

// Memory amounts arrive in KiB and are shown in MiB. Times pick their unit by size: 1500 ns
// becomes "1.50 µs", and 2e6 ns becomes "2.000 ms".
std::string FormatAmount(double amount, Unit unit) {
  if (unit == Unit::KibiBytes) return Printed("%.1f MiB", amount / 1024);
  if (amount < 1e3) return Printed("%.1f ns", amount);
  if (amount < 1e6) return Printed("%.2f µs", amount / 1e3);
  return Printed("%.3f ms", amount / 1e6);
}

std::string SummaryRow(const std::string& figure, double amount, const std::string& floor, double floorAmount,
                       double ratio, Unit unit, const Goal& goal) {
  std::string met = "—";
  // For a ReportOnly goal neither test applies, so met stays "—".
  if (goal.kind == Goal::Kind::MaxRatio) met = ratio <= goal.limit ? "yes" : "**no**";
  if (goal.kind == Goal::Kind::MaxTime) met = amount <= goal.limit ? "yes" : "**no**";
  return "| " + figure + " | " + FormatAmount(amount, unit) + " | " + floor + ": " +
         FormatAmount(floorAmount, unit) + " | " + Printed("%.2fx", ratio) + " | " +
         (goal.kind == Goal::Kind::ReportOnly ? "—" : goal.text) + " | " + met + " |\n";
}

std::string SummaryHeader() {
  return "| figure | time | floor | ratio | goal | met? |\n"
         "|---|---:|---|---:|---|---|\n";
}

void AppendRows(const std::string& path, const std::string& rows) {
  std::ofstream out(path, std::ios::app);
  out << rows;
  // The stream state is checked after the write, so a file that would not open and a failed write
  // both throw.
  if (!out) throw std::runtime_error("cannot append to " + path);
}

// Compacts argv in place and keeps argv[0]; a later flag overrides an earlier one. "prog
// --summary_out=x --runs=3" leaves argc 2 and argv {prog, --runs=3, nullptr}.
std::string TakeSummaryPath(int& argc, char** argv) {
  static constexpr char kFlag[] = "--summary_out=";
  std::string path;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], kFlag, sizeof kFlag - 1) == 0) {
      path = argv[i] + sizeof kFlag - 1;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
  argv[argc] = nullptr;
  return path;
}

}  // namespace veltrane::bench
