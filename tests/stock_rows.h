// SPDX-License-Identifier: MIT
// Veltrane: busbar and rod rows, one press of a main window button each: the
// texts typed into the fields and the weight and price texts the button
// writes. The core test runs every row through the calculations; the main
// window's test types the rows marked kThroughWindow into the fields.
#pragma once

#include <array>
#include <ostream>

namespace veltrane::testkit {

// Rows whose texts exercise the window itself (what the keys leave in the
// field reaches the calculation as it is, the price is computed from the
// weight field's text), not only the calculation.
constexpr bool kThroughWindow = true;
// Marks a row that only the core test runs through the calculations; the main window's test leaves
// it out.
constexpr bool kCoreOnly = false;

// One busbar press: the three dimension texts and the unit price as typed, and the weight and
// price texts expected back. An input may hold full-width digits, blanks or junk, and an expected
// text may be the overflow text instead of a figure.
struct BusbarRow {
  const char* rule;
  const char* length;
  const char* width;
  const char* thickness;
  const char* unitPrice;
  // In these rows a volume of 1e6 weighs 8.9. So 1000 x 40 x 10 = 400000 gives 3.56, and 1000 x 50
  // x 5 = 250000 gives 2.225, written 2.22 because the tie goes to the even cent.
  const char* weight;
  // Starts with a blank when not negative and with a minus sign when negative. It has no zero
  // before the point, as in " .7" for 0.01 x 70.
  const char* price;
  // Either kThroughWindow or kCoreOnly; it decides whether the main window's test also types this
  // row in.
  bool throughWindow;
};

// googletest finds PrintTo by argument-dependent lookup, so a failing row is printed as its rule
// rather than as raw bytes.
inline void PrintTo(const BusbarRow& row, std::ostream* os) { *os << row.rule; }

// Each rule must stay unique and keep an ASCII letter or digit, since RuleName makes the case name
// from it and googletest rejects duplicate or empty names.
inline constexpr std::array kBusbarRows = {
    BusbarRow{"whole millimetres give a whole volume", "1000", "40", "10", "70", "3.56", " 249.2",
              kThroughWindow},
    BusbarRow{"weight rounds to the nearer cent", "2000", "60", "6", "70", "6.41", " 448.7", kCoreOnly},
    BusbarRow{"trailing zeros of weight and price are dropped", "1000", "100", "10", "70", "8.9", " 623",
              kCoreOnly},
    BusbarRow{"weight exactly halfway goes to the even cent", "1000", "50", "5", "70", "2.22", " 155.4",
              kThroughWindow},
    BusbarRow{"weight below 1 kg keeps its zero before the point", "500", "30", "5", "70", "0.67", " 46.9",
              kCoreOnly},
    BusbarRow{"price below 1 yuan has no zero before the point", "10", "10", "10", "70", "0.01", " .7",
              kThroughWindow},
    BusbarRow{"price carries the decimals its product needs", "1000", "40", "10", "68.5", "3.56", " 243.86",
              kThroughWindow},
    BusbarRow{"price is not rounded to the fen", "3000", "120", "10", "72.3", "32.04", " 2316.492",
              kCoreOnly},
    BusbarRow{"empty fields give zero weight and price", "", "", "", "70", "0", " 0", kThroughWindow},
    BusbarRow{"empty unit price gives a zero price", "1000", "40", "10", "", "3.56", " 0", kThroughWindow},
    BusbarRow{"negative length gives negative weight and price", "-1000", "40", "10", "70", "-3.56", "-249.2",
              kThroughWindow},
    BusbarRow{"unit after the number and blanks around it are ignored", "1000mm", " 40 ", "10", "70", "3.56",
              " 249.2", kThroughWindow},
    BusbarRow{"blank inside is ignored and a comma ends the number", "1 000", "40,5", "10", "70", "3.56",
              " 249.2", kThroughWindow},
    BusbarRow{"full-width digits read as ASCII digits", "１０００", "４０", "１０", "７０", "3.56", " 249.2",
              kThroughWindow},
    BusbarRow{"volume a rounding error above a tie is cut back to the tie", "0.4", "0.4", "1562500", "70",
              "2.22", " 155.4", kCoreOnly},
    BusbarRow{"negative zero volume gives weight 0", "-1000", "", "10", "70", "0", " 0", kCoreOnly},
    BusbarRow{"negative weight times empty unit price is a plain zero", "-1000", "40", "10", "", "-3.56",
              " 0", kCoreOnly},
    BusbarRow{"negative weight times zero unit price is a plain zero", "-1000", "40", "10", "0", "-3.56",
              " 0", kCoreOnly},
    BusbarRow{"overflowing volume overflows weight and price", "1e200", "1e200", "1", "70", "溢出", "溢出",
              kThroughWindow},
    BusbarRow{"overflowing price beside a weight", "1000", "40", "10", "1e308", "3.56", "溢出",
              kThroughWindow},
};

// One rod press: like BusbarRow, but the section is a circle of the given diameter.
struct RodRow {
  const char* rule;
  const char* length;
  // In the first row the radius is 10, so the section is 3.1415926 x 100 = 314.15926 and the
  // volume 314159.26. That weighs 2.796, written 2.8. The square drops the sign, so -20 weighs as
  // 20.
  const char* diameter;
  const char* unitPrice;
  const char* weight;
  const char* price;
  bool throughWindow;
};

inline void PrintTo(const RodRow& row, std::ostream* os) { *os << row.rule; }

// With length 100000 and diameter 1000, pi as 3.1415926 gives 699004.35; full precision would give
// 699004.37.
inline constexpr std::array kRodRows = {
    RodRow{"section uses pi as 3.1415926", "1000", "20", "70", "2.8", " 196", kThroughWindow},
    RodRow{"volume is cut to 15 digits before the weight", "100", "10", "70", "0.07", " 4.9", kThroughWindow},
    // clang-format off
    RodRow{"price keeps three decimals", "500", "30", "68.5", "3.15", " 215.775", kCoreOnly},
    RodRow{"weight above 10 kg", "1000", "50", "70", "17.48", " 1223.6", kCoreOnly},
    RodRow{"long thin rod", "2000", "16", "70", "3.58", " 250.6", kCoreOnly},
    // clang-format on
    RodRow{"pi has eight digits, not full precision", "100000", "1000", "70", "699004.35", " 48930304.5",
           kCoreOnly},
    RodRow{"empty diameter gives zero weight and price", "1000", "", "70", "0", " 0", kThroughWindow},
    RodRow{"negative diameter weighs as the positive one", "1000", "-20", "70", "2.8", " 196",
           kThroughWindow},
    RodRow{"negative length gives negative weight and price", "-1000", "20", "70", "-2.8", "-196",
           kThroughWindow},
    RodRow{"negative zero volume gives weight 0", "-1000", "", "70", "0", " 0", kCoreOnly},
    RodRow{"junk reads as zero", "abc", "20", "元", "0", " 0", kThroughWindow},
    RodRow{"overflowing volume overflows weight and price", "1e300", "1e300", "70", "溢出", "溢出",
           kThroughWindow},
};

}  // namespace veltrane::testkit
