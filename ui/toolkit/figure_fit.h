// SPDX-License-Identifier: MIT
// Veltrane: how a figure too wide for its field is shown, as a spreadsheet
// shows a number too wide for its column: the decimals rounded to what fits,
// the exponent form when the integer part does not fit, never a cut integer.
// Plain text in, plain text out; what "fits" means (the field's room in its
// font) is the caller's.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace veltrane::toolkit {

// Whether a text fits the room it is to be shown in.
using FitsRoom = std::function<bool(std::string_view)>;

// The text to show for `text` where it is wider than its room, or nullopt
// where `text` is not a figure (so that the caller shows it otherwise).
// A figure is, whole, [blanks] [+|-] digits-with-at-most-one-"." (at least
// one digit) [ (E|e) [+|-] digits ]: what the program writes, and what a
// user types as a number.
//
// What is shown reads as the figure itself or the figure correctly rounded
// (an exact half away from zero, as a spreadsheet shows it) at its last shown
// digit, always of the figure's magnitude and sign:
// - the text itself, where it fits;
// - a figure written without an exponent: rounded to the most decimals that
//   fit, down to none (then without the point), as long as that does not
//   round a figure that is not zero to zero;
// - else, and for a figure written with an exponent: the exponent form,
//   "d.dddE+XX" with as many mantissa digits as fit (at least two exponent
//   digits, as the program writes them), down to "dE+XX";
// - the leading blanks (a positive figure's sign place) are kept where they
//   cost no digit, and left out where the figure shows more digits without
//   them;
// - where not even "dE+XX" fits, as many "#" as fit (at least one is
//   returned): a spreadsheet's mark for a column too narrow, which no reader
//   takes for a figure.
// Each candidate is judged by `fits`; fewer digits are assumed to fit at
// least as well as more.
// With room for 8 characters of one width:
//   " 21175.04231"            -> "21175.04"   (room for 6: " 21175")
//   "1778932.933"             -> "1778933"
//   "-19135000.318"           -> "-1.9E+07"   ("-19135000" is too wide)
//   "1.31851850665185E+297"   -> "1.3E+297"
//   "-9.930232E+08"           -> "-9.9E+08"
//   "0.0000004"               -> "4E-07"      (rounding to "0.000000" would read as zero)
//   "abc"                     -> nullopt
std::optional<std::string> FitFigure(std::string_view text, const FitsRoom& fits);

}  // namespace veltrane::toolkit
