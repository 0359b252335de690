// SPDX-License-Identifier: MIT
// How a figure too wide for its field is shown: rounded to what fits, the
// exponent form where the integer part does not fit, never a cut integer.
#include "ui/toolkit/figure_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace veltrane::toolkit {
namespace {

// Every character one width: a room of n characters.
FitsRoom Characters(std::size_t room) {
  return [room](std::string_view text) { return text.size() <= room; };
}

struct FitRow {
  const char* text;
  std::size_t room;
  const char* shown;
};

TEST(FitFigureTest, ShowsTheFigureRoundedToWhatFits) {
  const FitRow rows[] = {
      // Fits: as it is.
      // clang-format off
      {" 21175.04231", 12, " 21175.04231"},
      // Decimals rounded, an exact half away from zero.
      {"21175.04231", 9, "21175.042"},
      {"2.345", 4, "2.35"},
      {"-2.345", 5, "-2.35"},
      {"0.125", 4, "0.13"},
      // The carry runs into the integer part.
      {"99999.97", 8, "99999.97"},
      {"99999.97", 7, "100000"},
      {"1778932.933", 8, "1778933"},
      // A blank (a positive figure's sign place) stays where it costs no
      // digit, and goes where a digit more fits without it.
      {" 21175.04231", 6, " 21175"},
      {" 21175.04231", 11, "21175.04231"},
      {" 21175.04231", 8, "21175.04"},
      {" 21175.04231", 9, "21175.042"},
      {" 21175.04231", 5, "21175"},
      {" 9.22962954656295E+298", 9, "9.23E+298"},
      {" 9.22962954656295E+298", 10, "9.230E+298"},
      // The integer part does not fit: the exponent form, never a cut integer.
      {"1778932.933", 7, "1778933"},
      {"1778932.933", 6, "2E+06"},
      {"-19135000.318", 8, "-1.9E+07"},
      {"-19135000.318", 9, "-19135000"},
      {"2000001", 6, "2E+06"},
      {"2000001", 10, "2000001"},
      {"999999.9", 5, "1E+06"},
      // A figure written with an exponent keeps it, however the mantissa is cut.
      {"1.31851850665185E+297", 8, "1.3E+297"},
      {"1.31851850665185E+297", 12, "1.31852E+297"},
      {"-9.930232E+08", 8, "-9.9E+08"},
      {"9.96E+08", 6, "1E+09"},
      {"9.96E+99", 7, "1E+100"},
      {"1.5E-06", 5, "2E-06"},
      // A figure that is not zero never reads as zero.
      {"0.0000004", 8, "4E-07"},
      {"-0.0004", 6, "-4E-04"},
      {"0.00050", 6, "0.0005"},
      {"0.000000", 4, "0.00"},
      // Nothing fits: the marks of a column too narrow.
      {"1.31851850665185E+297", 5, "#####"},
      {"-19135000.318", 1, "#"},
      // clang-format on
  };
  for (const FitRow& row : rows) {
    EXPECT_EQ(FitFigure(row.text, Characters(row.room)).value_or("(none)"), row.shown)
        << row.text << " in " << row.room;
  }
}

TEST(FitFigureTest, LeavesWhatIsNotAFigureToTheCaller) {
  for (const char* text :
       {"", " ", "abc", "1,5", "1.2.3", "1E", "1E+", "-", ".", "12 3", "1e5x", "１２", "&HFF"}) {
    EXPECT_FALSE(FitFigure(text, Characters(2)).has_value()) << '"' << text << '"';
  }
}

// Every figure shown, read back as a number, is the figure rounded at the
// shown text's last digit: within half a unit of that digit, of the same sign,
// and of the same magnitude.
TEST(FitFigureTest, WhatIsShownReadsAsTheFigureRounded) {
  const char* figures[] = {
      " 21175.04231",  "1778932.933", "-19135000.318",  "2000001",   "1.31851850665185E+297",
      "-9.930232E+08", "0.000123456", "-0.00098765",    "99999.999", "5",
      " .7",           "-.5",         "123456789012345"};
  for (const char* figure : figures) {
    const double value = std::strtod(figure, nullptr);
    for (std::size_t room = 4; room <= 16; ++room) {
      const std::string shown = *FitFigure(figure, Characters(room));
      ASSERT_LE(shown.size(), room) << figure;
      if (shown.find('#') != std::string::npos) continue;
      const double read = std::strtod(shown.c_str(), nullptr);
      // The unit of the last shown digit.
      const std::size_t e = shown.find('E');
      const std::string mantissa = shown.substr(0, e);
      const std::size_t point = mantissa.find('.');
      const int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
      const int power = e == std::string::npos ? 0 : std::atoi(shown.c_str() + e + 1);
      const double unit = std::pow(10.0, power - decimals);
      EXPECT_LE(std::fabs(read - value), unit / 2 * (1 + 1e-9)) << figure << " shown as " << shown;
      EXPECT_EQ(std::signbit(read), std::signbit(value)) << figure << " shown as " << shown;
      EXPECT_NE(read, 0.0) << figure << " shown as " << shown;
    }
  }
}

TEST(FitFigureTest, MeasuresALongFigureAFewTimes) {
  const std::string figure = std::string(20'000, '7') + "." + std::string(3, '1');
  int measured = 0;
  const FitsRoom fits = [&](std::string_view text) {
    ++measured;
    return text.size() <= 10;
  };
  EXPECT_EQ(FitFigure(figure, fits).value_or(""), "7.8E+19999");
  EXPECT_LT(measured, 64);
}

}  // namespace
}  // namespace veltrane::toolkit
