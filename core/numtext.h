// SPDX-License-Identifier: MIT
// Veltrane: the rules by which field texts become numbers and numbers become texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane {

// Texts are UTF-8. In all three readers the full-width characters a Chinese
// input method types ("０"-"９", "．", "＋", "－") count as their ASCII
// counterparts, and the ideographic space "　" counts as a blank. "." is the
// decimal point whatever the regional settings; no reader accepts a comma.

// Lenient reading, as the busbar and rod fields are read: every text gives a
// number. All blanks, tabs, carriage returns and line feeds are removed first,
// wherever they stand. Then the longest leading run of the form
//   [+|-] digits-with-at-most-one-"." [ (E|e) [+|-] digits ]
// is taken and the rest ignored; a run with no digit before the exponent mark
// gives 0. "&H" / "&O" (either case) start a hexadecimal / octal integer,
// read as a non-negative number (the nearest Double; no digits gives 0).
// "D" is not an exponent mark. Beyond the Double range the result is +/-inf
// with the sign of the number; a magnitude too small gives 0 or a subnormal.
//   ""        -> 0         "1 000 " -> 1000     "70元"  -> 70
//   "1,5"     -> 1         "1.2.3"  -> 1.2      "1.5e3" -> 1500
//   "&HFF"    -> 255       "1e999"  -> inf      "-"     -> 0
double ReadLeadingNumber(std::string_view text);

// Strict reading: blanks (and ideographic spaces) before and after the text
// are set aside; the rest, as a whole, must be
//   [+|-] digits-with-at-most-one-"."-and-at-least-one-digit [ (E|e) [+|-] digits ]
// Gives the nearest Double / Single. Anything else, including "&H" prefixes,
// group separators, currency signs, parentheses and numbers whose magnitude
// rounds beyond the largest finite value of the type, gives std::nullopt.
// A magnitude too small for the type gives 0 or a subnormal of its sign.
//   " 400000" -> 400000    " .5" -> 0.5    "-"  -> nullopt
//   "1.2.3"   -> nullopt   "1e39" (Single) -> nullopt
//   "0.1" (Single) -> 0.100000001490116...
std::optional<double> ReadDouble(std::string_view text);
std::optional<float> ReadSingle(std::string_view text);

// value * 10^decimals in double precision, to the nearest integer (an exact
// half goes to the even one), divided by 10^decimals in double precision; a
// Single argument is widened first and the quotient narrowed to a Single.
// decimals >= 0. A value whose scaled product is not finite is returned as is.
//   (3.5599999999999996, 2) -> 3.56   (0.125, 2) -> 0.12   (0.375, 2) -> 0.38
//   (2.225, 2) -> 2.22 (the product is exactly 222.5)      (4.895, 2) -> 4.89
double RoundHalfEven(double value, int decimals);
float RoundHalfEven(float value, int decimals);

// The value cut to 15 (Double) or 7 (Single) significant digits, the nearer
// candidate winning and an exact tie going to the even one; an integer keeps
// all its digits. "-" before a negative value, nothing before zero or a
// positive value, "0" before the point of a magnitude below 1, trailing zeros
// dropped, no group separators, zero of either sign written "0".
// Outside 0.00001 <= |x| < 10^15 (10^7 for a Single), judged after the cut,
// the exponent form: mantissa written like a plain number, "E", sign, at
// least two exponent digits. Infinity and NaN are written "inf" / "nan" (the
// callers never pass them).
//   3.56 -> "3.56"   -3.56 -> "-3.56"   0.01 -> "0.01"   -0.0 -> "0"
//   1e15 -> "1E+15"  1.5e-6 -> "1.5E-06"   567.66815f -> "567.6682"
//   (int16_t)70 -> "70"
std::string FormatGeneral(double value);
std::string FormatGeneral(float value);
std::string FormatGeneral(std::int16_t value);

// As FormatGeneral for a Double, but a blank instead of nothing before zero
// and positive values, and no "0" before the point of a magnitude below 1.
// A negative zero is written " 0".
//   400000 -> " 400000"   249.20000000000002 -> " 249.2"   0.7 -> " .7"
//   -0.5 -> "-.5"   0 -> " 0"   1e15 -> " 1E+15"
std::string FormatSignedBlank(double value);

}  // namespace veltrane
