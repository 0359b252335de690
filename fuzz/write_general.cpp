// SPDX-License-Identifier: MIT
// FormatGeneral's texts read back, by both readers, to the value cut to 15
// (Double) or 7 (Single) significant digits.
#include <cmath>
#include <cstring>
#include <string>

#include "core/numtext.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  // The first eight bytes become a Double; an input of four to seven bytes skips this block but
  // still reaches the Single check below.
  if (size >= sizeof(double)) {
    double x;
    std::memcpy(&x, data, sizeof x);
    // Only finite values are checked; infinities and NaN are left out.
    if (std::isfinite(x)) {
      const std::string text = veltrane::FormatGeneral(x);
      const double expected = veltrane::oracle::CutToSignificantDigits(x, 15);
      FUZZ_CHECK(veltrane::fuzz::StrictReadingIs(veltrane::ReadDouble(text), expected), "%a -> \"%s\"", x,
                 text.c_str());
      FUZZ_CHECK(veltrane::ReadLeadingNumber(text) == expected, "%a -> \"%s\"", x, text.c_str());
      // The text may hold only a sign, digits, a point and an upper-case exponent, so a lower-case
      // "e" would fail here.
      FUZZ_CHECK(text.find_first_not_of("-.0123456789E+") == std::string::npos, "\"%s\"", text.c_str());
    }
  }
  if (size >= sizeof(float)) {
    float f;
    // The Single reuses the first four bytes of the same input.
    std::memcpy(&f, data, sizeof f);
    if (std::isfinite(f)) {
      const std::string text = veltrane::FormatGeneral(f);
      const float expected = veltrane::oracle::CutToSignificantDigits(f, 7);
      FUZZ_CHECK(veltrane::fuzz::StrictReadingIs(veltrane::ReadSingle(text), expected), "%a -> \"%s\"",
                 double(f), text.c_str());
    }
  }
  return 0;
}
