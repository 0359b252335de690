// SPDX-License-Identifier: MIT
// ReadLeadingNumber never fails, and agrees with ReadDouble wherever the whole
// text is a strict number.
#include <cmath>
#include <string_view>

#include "core/numtext.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const double lenient = veltrane::ReadLeadingNumber(text);
  FUZZ_CHECK(!std::isnan(lenient), "text of %zu bytes", size);
  if (const auto strict = veltrane::ReadDouble(text)) {
    FUZZ_CHECK(lenient == *strict, "lenient %a, strict %a", lenient, *strict);
  }
  return 0;
}
