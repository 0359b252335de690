// SPDX-License-Identifier: MIT
// FormatSignedBlank's texts read back to the value cut to 15 significant
// digits, always begin with a blank or "-", and never with "0." or "-0.".
#include <cmath>
#include <cstring>
#include <string>

#include "core/numtext.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double x;
  std::memcpy(&x, data, sizeof x);
  if (!std::isfinite(x)) return 0;
  const std::string text = veltrane::FormatSignedBlank(x);
  const double expected = veltrane::oracle::CutToSignificantDigits(x, 15);
  FUZZ_CHECK(veltrane::fuzz::StrictReadingIs(veltrane::ReadDouble(text), expected), "%a -> \"%s\"", x,
             text.c_str());
  FUZZ_CHECK(veltrane::ReadLeadingNumber(text) == expected, "%a -> \"%s\"", x, text.c_str());
  FUZZ_CHECK(text[0] == (std::signbit(x) && x != 0 ? '-' : ' '), "%a -> \"%s\"", x, text.c_str());
  FUZZ_CHECK(text.compare(1, 2, "0.") != 0, "%a -> \"%s\"", x, text.c_str());
  return 0;
}
