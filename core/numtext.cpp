// SPDX-License-Identifier: MIT
#include "core/numtext.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace veltrane {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Folds the full-width forms a Chinese input method produces onto ASCII:
// U+FF10..U+FF19 digits, U+FF0E "．", U+FF0B "＋", U+FF0D "－" and the
// ideographic space U+3000. Every other byte, valid UTF-8 or not, is kept;
// it simply cannot be part of a number.
std::string FoldFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (i + 2 < text.size() && byte(i) == 0xEF && byte(i + 1) == 0xBC) {
      const unsigned char third = byte(i + 2);
      char ascii = 0;
      if (third >= 0x90 && third <= 0x99) ascii = static_cast<char>('0' + (third - 0x90));
      if (third == 0x8E) ascii = '.';
      if (third == 0x8B) ascii = '+';
      if (third == 0x8D) ascii = '-';
      if (ascii != 0) {
        out += ascii;
        i += 2;
        continue;
      }
    }
    if (i + 2 < text.size() && byte(i) == 0xE3 && byte(i + 1) == 0x80 && byte(i + 2) == 0x80) {
      out += ' ';
      i += 2;
      continue;
    }
    out += text[i];
  }
  return out;
}

// The parts of a decimal number text of the form
//   [+|-] digits-with-at-most-one-"." [ (E|e) [+|-] digits ]
struct DecimalForm {
  bool negative = false;
  std::string_view body;   // the text after the sign, exponent included
  bool hasDigits = false;  // at least one digit before the exponent mark
  std::size_t length = 0;  // characters of the text the form covers, sign included
};

// The longest beginning of `text` that has the decimal form. An exponent mark
// not followed by digits is not part of it.
DecimalForm ScanDecimal(std::string_view text) {
  DecimalForm form;
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    form.negative = text[i] == '-';
    ++i;
  }
  const std::size_t bodyStart = i;
  bool seenPoint = false;
  for (; i < text.size(); ++i) {
    if (IsDigit(text[i])) {
      form.hasDigits = true;
    } else if (text[i] == '.' && !seenPoint) {
      seenPoint = true;
    } else {
      break;
    }
  }
  if (form.hasDigits && i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    if (j < text.size() && IsDigit(text[j])) {
      while (j < text.size() && IsDigit(text[j])) ++j;
      i = j;
    }
  }
  form.body = text.substr(bodyStart, i - bodyStart);
  form.length = i;
  return form;
}

// Whether a decimal body that the standard conversion found out of range is
// too large (true) or too small (false): a number at or above 1 can only
// overflow, one below 1 can only underflow.
bool IsAtLeastOne(std::string_view body) {
  const std::size_t exponentMark = body.find_first_of("eE");
  const std::string_view mantissa = body.substr(0, exponentMark);
  const std::size_t point = mantissa.find('.');
  const std::string_view integer = mantissa.substr(0, point);
  // Decimal magnitude of the mantissa: the count of integer digits from the
  // first non-zero one, or minus the count of zeros that follow the point.
  long long magnitude = 0;
  const std::size_t firstNonZero = integer.find_first_not_of('0');
  if (firstNonZero != std::string_view::npos) {
    magnitude = static_cast<long long>(integer.size() - firstNonZero);
  } else if (point != std::string_view::npos) {
    const std::string_view fraction = mantissa.substr(point + 1);
    const std::size_t leadingZeros = fraction.find_first_not_of('0');
    if (leadingZeros == std::string_view::npos) return false;  // all zeros
    magnitude = -static_cast<long long>(leadingZeros);
  } else {
    return false;
  }
  long long exponent = 0;
  if (exponentMark != std::string_view::npos) {
    std::size_t j = exponentMark + 1;
    bool negativeExponent = false;
    if (body[j] == '+' || body[j] == '-') negativeExponent = body[j++] == '-';
    for (; j < body.size(); ++j) {
      // Saturate: only the sign of the total matters, and a mantissa long
      // enough to offset a billion does not fit in memory.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (body[j] - '0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  return magnitude + exponent > 0;
}

// The nearest T to a decimal body (no sign), or +inf / 0 beyond T's range.
template <typename T>
T ConvertBody(std::string_view body) {
  T value = 0;
  const auto result =
      std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    return IsAtLeastOne(body) ? std::numeric_limits<T>::infinity() : T{0};
  }
  return value;
}

bool IsLenientBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// "&H" / "&O" digits as a non-negative Double: the hexadecimal digits go to the
// standard hexadecimal conversion (correctly rounded); octal digits are first
// regrouped into hexadecimal ones, three bits each.
double ReadRadixInteger(std::string_view digits, bool hexadecimal) {
  std::string hex;
  if (hexadecimal) {
    std::size_t n = 0;
    while (n < digits.size() && std::isxdigit(static_cast<unsigned char>(digits[n]))) ++n;
    hex = digits.substr(0, n);
  } else {
    std::string bits;
    for (char c : digits) {
      if (c < '0' || c > '7') break;
      const int d = c - '0';
      bits += static_cast<char>('0' + ((d >> 2) & 1));
      bits += static_cast<char>('0' + ((d >> 1) & 1));
      bits += static_cast<char>('0' + (d & 1));
    }
    bits.insert(0, (4 - bits.size() % 4) % 4, '0');
    for (std::size_t k = 0; k < bits.size(); k += 4) {
      const int nibble =
          (bits[k] - '0') * 8 + (bits[k + 1] - '0') * 4 + (bits[k + 2] - '0') * 2 + (bits[k + 3] - '0');
      hex += "0123456789abcdef"[nibble];
    }
  }
  if (hex.empty()) return 0;
  double value = 0;
  const auto result = std::from_chars(hex.data(), hex.data() + hex.size(), value, std::chars_format::hex);
  if (result.ec == std::errc::result_out_of_range) return std::numeric_limits<double>::infinity();
  return value;
}

bool HasNonAscii(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

// The start of the digits after an optional sign, when std::from_chars can
// read on from there: it takes no "+", and unless a digit or a point follows
// the sign it would take "inf", "nan" or a second "-". Null otherwise.
const char* DigitsAfterSign(std::string_view text, bool& negative) {
  const char* p = text.data();
  const char* const end = p + text.size();
  negative = p != end && *p == '-';
  if (p != end && (*p == '+' || *p == '-')) ++p;
  return p != end && (IsDigit(*p) || *p == '.') ? p : nullptr;
}

// Whether a byte is printable ASCII, neither a blank nor part of a UTF-8
// sequence (which may be a full-width form).
bool IsPlainAscii(char c) { return static_cast<unsigned char>(c - 0x21) < 0x5F; }

// Kept out of line, so that the plain path of its caller needs no frame.
template <typename T>
[[gnu::noinline]] std::optional<T> ReadStrictAnyText(std::string_view text) {
  // Only texts with non-ASCII bytes can hold full-width forms; the others are
  // read in place.
  std::string folded;
  std::string_view rest = text;
  if (HasNonAscii(text)) {
    folded = FoldFullWidth(text);
    rest = folded;
  }
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  const DecimalForm form = ScanDecimal(rest);
  if (!form.hasDigits || form.length != rest.size()) return std::nullopt;
  const T magnitude = ConvertBody<T>(form.body);
  if (std::isinf(magnitude)) return std::nullopt;
  return form.negative ? -magnitude : magnitude;
}

// The readers run on every keystroke, and nearly every text they get is a
// plain ASCII number. std::from_chars reads exactly the decimal form, and the
// longest leading run of it, so for such a text one pass of it gives the
// value ScanDecimal and ConvertBody would; every other text (blanks inside,
// full-width forms, "&H", junk, a number beyond the range) goes the long way.
template <typename T>
std::optional<T> ReadStrict(std::string_view text) {
  std::string_view trimmed = text;
  while (!trimmed.empty() && trimmed.front() == ' ') trimmed.remove_prefix(1);
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.remove_suffix(1);
  bool negative = false;
  if (const char* digits = DigitsAfterSign(trimmed, negative)) {
    T magnitude = 0;
    const char* const end = trimmed.data() + trimmed.size();
    const auto result = std::from_chars(digits, end, magnitude, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == end) return negative ? -magnitude : magnitude;
  }
  return ReadStrictAnyText<T>(text);
}

// Writes a finite, non-zero magnitude cut to `precision` significant digits
// (nearest, an exact tie to even, as the standard conversion does), trailing
// zeros dropped: plain decimals while 1E-05 <= cut < 10^precision, else the
// exponent form. Works in fixed buffers: the texts are short and written on
// every keystroke.
template <typename T>
std::string WriteMagnitude(T magnitude, int precision, char sign, bool zeroBeforePoint) {
  char scientific[48];  // d.ddddddddddddddde+ddd
  const auto converted = std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                                       std::chars_format::scientific, precision - 1);
  const char* const exponentMark = std::find(scientific, converted.ptr, 'e');

  char digits[24];
  int digitCount = 0;
  for (const char* c = scientific; c != exponentMark; ++c) {
    if (*c != '.') digits[digitCount++] = *c;
  }
  while (digitCount > 1 && digits[digitCount - 1] == '0') --digitCount;
  int exponent = 0;
  const char* exponentDigits = exponentMark + 1;
  if (*exponentDigits == '+') ++exponentDigits;
  std::from_chars(exponentDigits, converted.ptr, exponent);

  char out[64];
  int n = 0;
  if (sign != 0) out[n++] = sign;
  if (exponent >= -5 && exponent < precision) {
    if (exponent >= 0) {
      const int integerDigits = exponent + 1;
      for (int i = 0; i < integerDigits; ++i) out[n++] = i < digitCount ? digits[i] : '0';
      if (digitCount > integerDigits) {
        out[n++] = '.';
        for (int i = integerDigits; i < digitCount; ++i) out[n++] = digits[i];
      }
    } else {
      if (zeroBeforePoint) out[n++] = '0';
      out[n++] = '.';
      for (int i = -1; i > exponent; --i) out[n++] = '0';
      for (int i = 0; i < digitCount; ++i) out[n++] = digits[i];
    }
  } else {
    out[n++] = digits[0];
    if (digitCount > 1) {
      out[n++] = '.';
      for (int i = 1; i < digitCount; ++i) out[n++] = digits[i];
    }
    out[n++] = 'E';
    out[n++] = exponent < 0 ? '-' : '+';
    const int exponentMagnitude = exponent < 0 ? -exponent : exponent;
    if (exponentMagnitude < 10) out[n++] = '0';
    n = static_cast<int>(std::to_chars(out + n, out + sizeof out, exponentMagnitude).ptr - out);
  }
  return std::string(out, static_cast<std::size_t>(n));
}

// `positiveMark` is written before zero and positive values (0 for none).
template <typename T>
std::string Format(T value, int precision, char positiveMark, bool zeroBeforePoint) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  if (value == 0) return positiveMark != 0 ? std::string{positiveMark, '0'} : std::string("0");
  const char sign = std::signbit(value) ? '-' : positiveMark;
  return WriteMagnitude(std::fabs(value), precision, sign, zeroBeforePoint);
}

constexpr int kDoubleDigits = 15;
constexpr int kSingleDigits = 7;

// Kept out of line, so that the plain path of its caller needs no frame.
[[gnu::noinline]] double ReadLeadingNumberAnyText(std::string_view text) {
  std::string compactText;
  std::string_view compact = text;
  if (HasNonAscii(text) || std::any_of(text.begin(), text.end(), IsLenientBlank)) {
    for (char c : FoldFullWidth(text)) {
      if (!IsLenientBlank(c)) compactText += c;
    }
    compact = compactText;
  }
  if (compact.size() >= 2 && compact[0] == '&') {
    const char radix = compact[1];
    if (radix == 'H' || radix == 'h') return ReadRadixInteger(compact.substr(2), true);
    if (radix == 'O' || radix == 'o') return ReadRadixInteger(compact.substr(2), false);
  }
  const DecimalForm form = ScanDecimal(compact);
  if (!form.hasDigits) return 0;
  const double magnitude = ConvertBody<double>(form.body);
  return form.negative ? -magnitude : magnitude;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
  // See ReadStrict. The number and its sign hold no blank and no non-ASCII
  // byte, so the text needs no compacting or folding when the rest behind the
  // number holds none either.
  bool negative = false;
  if (const char* digits = DigitsAfterSign(text, negative)) {
    double magnitude = 0;
    const char* const end = text.data() + text.size();
    const auto result = std::from_chars(digits, end, magnitude, std::chars_format::general);
    if (result.ec == std::errc() && std::all_of(result.ptr, end, IsPlainAscii)) {
      return negative ? -magnitude : magnitude;
    }
  }
  return ReadLeadingNumberAnyText(text);
}

std::optional<double> ReadDouble(std::string_view text) { return ReadStrict<double>(text); }

std::optional<float> ReadSingle(std::string_view text) { return ReadStrict<float>(text); }

double RoundHalfEven(double value, int decimals) {
  // 10^n is exact in a Double up to n = 22, all this program asks for.
  double scale = 1;
  for (int i = 0; i < decimals && std::isfinite(scale); ++i) scale *= 10;
  const double product = value * scale;
  if (!std::isfinite(product)) return value;
  // nearbyint rounds in the default mode: to nearest, an exact half to even.
  return std::nearbyint(product) / scale;
}

float RoundHalfEven(float value, int decimals) {
  return static_cast<float>(RoundHalfEven(static_cast<double>(value), decimals));
}

std::string FormatGeneral(double value) { return Format(value, kDoubleDigits, 0, true); }

std::string FormatGeneral(float value) { return Format(value, kSingleDigits, 0, true); }

std::string FormatGeneral(std::int16_t value) { return std::to_string(value); }

std::string FormatSignedBlank(double value) { return Format(value, kDoubleDigits, ' ', false); }

}  // namespace veltrane
