// Shared by the fuzz targets: a failed property aborts with the input's story.
#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <string>

#define FUZZ_CHECK(condition, ...)                                              \
  do {                                                                          \
    if (!(condition)) {                                                         \
      std::fprintf(stderr, "property failed: %s\n  ", #condition);             \
      std::fprintf(stderr, __VA_ARGS__);                                        \
      std::fprintf(stderr, "\n");                                               \
      std::abort();                                                             \
    }                                                                           \
  } while (0)

namespace veltrane::fuzz {

// |x| cut to `digits` significant digits by the standard library's correctly
// rounded conversions: the oracle the writers are held to. Near the top of the
// range the cut itself can leave it (DBL_MAX to 15 digits): then infinity.
template <typename T>
T CutBySignificantDigits(T x, int digits) {
  char buffer[64];
  auto written = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific,
                               digits - 1);
  T back = 0;
  if (std::from_chars(buffer, written.ptr, back).ec == std::errc::result_out_of_range) {
    return std::numeric_limits<T>::infinity();
  }
  return back;
}

// What the strict readers promise for a text whose value is `expected`:
// the value itself, or nothing once it is beyond the range.
template <typename T>
bool StrictReadingIs(const std::optional<T>& read, T expected) {
  if (std::isinf(expected)) return !read.has_value();
  return read.has_value() && *read == expected;
}

}  // namespace veltrane::fuzz
