// SPDX-License-Identifier: MIT
#include "ui/toolkit/figure_fit.h"

#include <algorithm>
#include <cstddef>

namespace veltrane::toolkit {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A figure taken apart: its blanks, its sign, the digits before and after the
// point and the exponent it was written with (0 without one).
struct Figure {
  std::string blanks;
  std::string sign;  // "", "-" or "+"
  std::string whole;
  std::string fraction;
  bool writtenWithExponent = false;
  long exponent = 0;
};

std::optional<Figure> ReadFigure(std::string_view text) {
  Figure figure;
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') figure.blanks += text[at++];
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) figure.sign = text[at++];
  while (at < text.size() && IsDigit(text[at])) figure.whole += text[at++];
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) figure.fraction += text[at++];
  }
  if (figure.whole.empty() && figure.fraction.empty()) return std::nullopt;
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    const std::size_t digitsFrom = at;
    long exponent = 0;
    while (at < text.size() && IsDigit(text[at])) {
      // Exponents past any a field can hold are not figures of this program;
      // the cap keeps the arithmetic below in range.
      if (exponent > 100'000) return std::nullopt;
      exponent = exponent * 10 + (text[at++] - '0');
    }
    if (at == digitsFrom) return std::nullopt;
    figure.writtenWithExponent = true;
    figure.exponent = negative ? -exponent : exponent;
  }
  if (at != text.size()) return std::nullopt;
  return figure;
}

bool AllZero(std::string_view digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

// `digits` with the first `kept` kept and the rest rounded away, an exact half
// and more going up; `kept` may exceed the digits (zeros are added). The
// result may be one digit longer ("999" kept 2 -> "100"), which the caller
// tells by its length.
std::string RoundDigits(std::string_view digits, std::size_t kept) {
  std::string result(digits.substr(0, std::min(kept, digits.size())));
  result.resize(kept, '0');
  if (kept < digits.size() && digits[kept] >= '5') {
    std::size_t at = result.size();
    while (at > 0 && result[at - 1] == '9') result[--at] = '0';
    if (at == 0) {
      result.insert(result.begin(), '1');
    } else {
      ++result[at - 1];
    }
  }
  return result;
}

// The figure without an exponent, rounded to `decimals` decimals; `zero`
// says whether that reads as zero.
std::string Decimal(const Figure& figure, std::size_t decimals, bool& zero) {
  const std::string whole = figure.whole.empty() ? std::string("0") : figure.whole;
  std::string rounded = RoundDigits(whole + figure.fraction, whole.size() + decimals);
  zero = AllZero(rounded);
  std::string shown = figure.sign + rounded.substr(0, rounded.size() - decimals);
  if (decimals > 0) shown += "." + rounded.substr(rounded.size() - decimals);
  return shown;
}

std::string ExponentText(long exponent) {
  std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  return std::string("E") + (exponent < 0 ? "-" : "+") + digits;
}

// The figure in the exponent form with `mantissaDigits` significant digits.
// `significant` holds the figure's digits from its first that is not zero,
// and `exponent` is that digit's power of ten.
std::string Scientific(const Figure& figure, std::string_view significant, long exponent,
                       std::size_t mantissaDigits) {
  std::string rounded = RoundDigits(significant, mantissaDigits);
  if (rounded.size() > mantissaDigits) {  // 9.99 -> 10.0: one power up
    rounded.pop_back();
    ++exponent;
  }
  std::string shown = figure.sign + rounded.substr(0, 1);
  if (rounded.size() > 1) shown += "." + rounded.substr(1);
  return shown + ExponentText(exponent);
}

// The largest n in [1, most] for which shown(n) fits, or 0 where none does;
// fewer digits fit at least as well as more, so a binary search finds it
// with a few measurements even for a text of thousands of digits.
template <typename Shown>
std::size_t MostThatFit(std::size_t most, const Shown& shown, const FitsRoom& fits) {
  std::size_t low = 0, high = most;  // shown(low) fits or low == 0; shown(> high) does not
  while (low < high) {
    const std::size_t middle = low + (high - low + 1) / 2;
    if (fits(shown(middle))) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

std::optional<std::string> FitWith(const Figure& figure, const FitsRoom& fits) {
  const std::string digits = figure.whole + figure.fraction;
  const bool figureIsZero = AllZero(digits);

  if (!figure.writtenWithExponent) {
    // Decimals: the most that fit, from all but one down to none.
    bool zero = false;
    const auto decimal = [&](std::size_t decimalsPlusOne) {
      bool ignored = false;
      return figure.blanks + Decimal(figure, decimalsPlusOne - 1, ignored);
    };
    const std::size_t fitting = MostThatFit(figure.fraction.size() + 1, decimal, fits);
    if (fitting > 0) {
      std::string shown = figure.blanks + Decimal(figure, fitting - 1, zero);
      if (!zero || figureIsZero) return shown;
    }
  }
  if (figureIsZero) {
    const std::string shown = figure.blanks + figure.sign + "0";
    return fits(shown) ? std::optional<std::string>(shown) : std::nullopt;
  }

  const std::size_t first = digits.find_first_not_of('0');
  const std::string significant = digits.substr(first);
  const long exponent =
      static_cast<long>(figure.whole.size()) - static_cast<long>(first) - 1 + figure.exponent;
  const auto scientific = [&](std::size_t mantissaDigits) {
    return figure.blanks + Scientific(figure, significant, exponent, mantissaDigits);
  };
  const std::size_t fitting = MostThatFit(significant.size(), scientific, fits);
  if (fitting == 0) return std::nullopt;
  return scientific(fitting);
}

// The digits of a shown figure's mantissa: how closely it reads.
std::size_t MantissaDigits(std::string_view shown) {
  const std::string_view mantissa = shown.substr(0, shown.find('E'));
  return static_cast<std::size_t>(std::count_if(mantissa.begin(), mantissa.end(), IsDigit));
}

}  // namespace

std::optional<std::string> FitFigure(std::string_view text, const FitsRoom& fits) {
  std::optional<Figure> figure = ReadFigure(text);
  if (!figure) return std::nullopt;
  if (fits(text)) return std::string(text);
  std::optional<std::string> withBlanks = FitWith(*figure, fits);
  if (!figure->blanks.empty()) {
    // A blank only keeps a positive figure's sign place: a digit more, a
    // price to the fen rather than the jiao, is worth more to the reader.
    figure->blanks.clear();
    std::optional<std::string> withoutBlanks = FitWith(*figure, fits);
    if (withoutBlanks && (!withBlanks || MantissaDigits(*withoutBlanks) > MantissaDigits(*withBlanks))) {
      return withoutBlanks;
    }
  }
  if (withBlanks) return withBlanks;
  std::string marks = "#";
  while (marks.size() < text.size() && fits(marks + "#")) marks += "#";
  return marks;
}

}  // namespace veltrane::toolkit
