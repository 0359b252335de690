// SPDX-License-Identifier: MIT
// Veltrane: the oracle the number writers are held to in the tests and the
// fuzz targets, built on the standard library's correctly rounded conversions
// only.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace veltrane::oracle {

// x cut to `digits` significant digits (nearest, an exact tie to even) and
// read back as the nearest T; zero stays an unsigned zero. Near the top of
// the range the cut itself can leave it (the largest Double to 15 digits):
// then infinity of x's sign.
template <typename T>
T CutToSignificantDigits(T x, int digits) {
  if (x == 0) return 0;
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(x), std::chars_format::scientific, digits - 1);
  T magnitude = 0;
  if (std::from_chars(buffer, written.ptr, magnitude).ec == std::errc::result_out_of_range) {
    magnitude = std::numeric_limits<T>::infinity();
  }
  return std::copysign(magnitude, x);
}

}  // namespace veltrane::oracle
