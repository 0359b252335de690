// SPDX-License-Identifier: MIT
// Shared by the fuzz targets: a failed property aborts with the input's story.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "oracle/number_oracle.h"

#define FUZZ_CHECK(condition, ...)                                 \
  do {                                                             \
    if (!(condition)) {                                            \
      std::fprintf(stderr, "property failed: %s\n  ", #condition); \
      std::fprintf(stderr, __VA_ARGS__);                           \
      std::fprintf(stderr, "\n");                                  \
      std::abort();                                                \
    }                                                              \
  } while (0)

namespace veltrane::fuzz {

// What the strict readers promise for a text whose value is `expected`:
// the value itself, or nothing once it is beyond the range.
template <typename T>
bool StrictReadingIs(const std::optional<T>& read, T expected) {
  if (std::isinf(expected)) return !read.has_value();
  return read.has_value() && *read == expected;
}

}  // namespace veltrane::fuzz
