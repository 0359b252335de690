// SPDX-License-Identifier: MIT
// A rounded result with at most 15 digits is written in full by FormatGeneral
// and read back to itself; the rounding never moves a value by more than half
// a unit of its last decimal.
#include <cmath>
#include <cstring>
#include <string>

#include "core/numtext.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < sizeof(double) + 1) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  const int decimals = data[sizeof x] % 7;
  if (!std::isfinite(x)) return 0;
  const double r = veltrane::RoundHalfEven(x, decimals);
  const double scale = std::pow(10.0, decimals);
  // Only results whose scaled integer has at most 15 digits are promised to
  // survive the 15-digit writer.
  if (std::fabs(r * scale) >= 1e15) return 0;
  FUZZ_CHECK(std::fabs(r * scale - x * scale) <= 0.5 + 1e-9 * std::fabs(x * scale), "%a, %d -> %a", x,
             decimals, r);
  const std::string text = veltrane::FormatGeneral(r);
  FUZZ_CHECK(veltrane::ReadLeadingNumber(text) == r, "%a, %d -> %a -> \"%s\"", x, decimals, r, text.c_str());
  return 0;
}
