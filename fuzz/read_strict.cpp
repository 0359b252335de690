// SPDX-License-Identifier: MIT
// ReadDouble and ReadSingle accept exactly the texts of the strict form, and
// give the nearest value of their type.
#include <charconv>
#include <cmath>
#include <regex>
#include <string>
#include <string_view>

#include "core/numtext.h"
#include "fuzz/fuzz_check.h"

namespace {

// The strict form, written independently of the reader: full-width forms
// replaced by their ASCII counterparts, blanks trimmed, then a regular
// expression over the whole rest.
std::string Fold(std::string text) {
  const std::pair<std::string, std::string> forms[] = {
      {"\uFF10", "0"}, {"\uFF11", "1"}, {"\uFF12", "2"}, {"\uFF13", "3"}, {"\uFF14", "4"},
      {"\uFF15", "5"}, {"\uFF16", "6"}, {"\uFF17", "7"}, {"\uFF18", "8"}, {"\uFF19", "9"},
      {"\uFF0E", "."}, {"\uFF0B", "+"}, {"\uFF0D", "-"}, {"\u3000", " "}};
  for (const auto& [wide, ascii] : forms) {
    for (std::size_t at = text.find(wide); at != std::string::npos; at = text.find(wide, at)) {
      text.replace(at, wide.size(), ascii);
    }
  }
  return text;
}

template <typename T>
void Check(std::string_view text, const std::optional<T>& read) {
  std::string folded = Fold(std::string(text));
  const std::size_t first = folded.find_first_not_of(' ');
  folded = first == std::string::npos ? "" : folded.substr(first, folded.find_last_not_of(' ') - first + 1);
  static const std::regex strictForm(R"([+-]?([0-9]+\.?[0-9]*|\.[0-9]+)([eE][+-]?[0-9]+)?)");
  if (!std::regex_match(folded, strictForm)) {
    FUZZ_CHECK(!read.has_value(), "accepted a text outside the form: \"%s\"", folded.c_str());
    return;
  }
  const bool negative = folded[0] == '-';
  const std::size_t body = (folded[0] == '-' || folded[0] == '+') ? 1 : 0;
  T expected = 0;
  const auto result = std::from_chars(folded.data() + body, folded.data() + folded.size(), expected);
  if (result.ec == std::errc::result_out_of_range) {
    // Out of range means too large (refused) or too small (a zero of the sign).
    if (read.has_value()) FUZZ_CHECK(*read == 0, "\"%s\" read as %a", folded.c_str(), double(*read));
    return;
  }
  FUZZ_CHECK(read.has_value(), "refused a strict number: \"%s\"", folded.c_str());
  if (negative) expected = -expected;
  FUZZ_CHECK(*read == expected && std::signbit(*read) == std::signbit(expected),
             "\"%s\" read as %a, nearest is %a", folded.c_str(), double(*read), double(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
  if (size > 4096) return 0;  // std::regex recurses per character
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Check(text, veltrane::ReadDouble(text));
  Check(text, veltrane::ReadSingle(text));
  return 0;
}
