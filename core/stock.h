// SPDX-License-Identifier: MIT
// Veltrane: bar stock, that is copper busbar (rectangular section) and rod
// (round section): their weight and price, as the main window's buttons
// compute them.
#pragma once

#include <string>
#include <string_view>

namespace veltrane {

// Copper density in kilograms per cubic millimetre (8.9 g/cm^3).
inline constexpr double kCopperDensityKgPerMm3 = 8.9e-6;
// The rod's cross-section uses this eight-digit value of pi, not M_PI: the
// weights people already quote were computed with it.
inline constexpr double kRodPi = 3.1415926;
// Weights are shown with this many decimals.
inline constexpr int kWeightDecimals = 2;

// Written instead of a figure when a reading or a product leaves the Double
// range ("overflow").
inline constexpr std::string_view kOverflowText = "溢出";

// Weight in kg of a busbar from its length, width and thickness texts in mm,
// each read leniently (junk reads as 0, a unit behind the number is ignored).
// The volume is cut to 15 significant digits (written and read back), times
// the density, rounded half-even to 2 decimals, written by FormatGeneral.
//   ("1000", "40", "10") -> "3.56"     ("1000", "50", "5") -> "2.22"
//   ("", "", "")         -> "0"        ("-1000", "40", "10") -> "-3.56"
//   ("1e200", "1e200", "1") -> "溢出"
std::string BusbarWeightText(std::string_view length, std::string_view width, std::string_view thickness);

// Weight in kg of a rod from its length and diameter texts in mm; the section
// is (diameter / 2)^2 * 3.1415926, otherwise as BusbarWeightText.
//   ("1000", "20") -> "2.8"   ("100", "10") -> "0.07"   ("1000", "-20") -> "2.8"
std::string RodWeightText(std::string_view length, std::string_view diameter);

// Price in 元 from a weight text (as the weight field shows it) and a unit
// price text in 元/kg, both read leniently; not rounded, written by
// FormatSignedBlank. A weight text of "溢出", or a product beyond the Double
// range, gives "溢出".
//   ("3.56", "70") -> " 249.2"   ("0.01", "70") -> " .7"   ("3.56", "") -> " 0"
std::string PriceText(std::string_view weight, std::string_view unitPrice);

}  // namespace veltrane
