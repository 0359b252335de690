// SPDX-License-Identifier: MIT
// Veltrane: weight and price of copper busbar and rod.
#include "core/stock.h"

#include <cmath>
#include <optional>

#include "core/numtext.h"

namespace veltrane {
namespace {

// Weight text of a volume in mm^3, or nothing when the volume left the Double
// range. The volume is cut to 15 significant digits by writing it and reading
// it back, so that the weight comes from the figure a person would write down
// (100 x 10 mm rod: 7853.981500000001 becomes 7853.9815). The cut itself can
// leave the range: DBL_MAX written to 15 digits reads back as too large.
std::optional<std::string> WeightTextOfVolume(double volumeMm3) {
  if (!std::isfinite(volumeMm3)) return std::nullopt;
  const std::optional<double> cutVolumeMm3 = ReadDouble(FormatSignedBlank(volumeMm3));
  if (!cutVolumeMm3) return std::nullopt;
  const double weightKg = *cutVolumeMm3 * kCopperDensityKgPerMm3;
  return FormatGeneral(RoundHalfEven(weightKg, kWeightDecimals));
}

}  // namespace

std::string BusbarWeightText(std::string_view length, std::string_view width, std::string_view thickness) {
  // Read in the order the window gets its fields: width, thickness, length.
  const double widthMm = ReadLeadingNumber(width);
  const double thicknessMm = ReadLeadingNumber(thickness);
  const double lengthMm = ReadLeadingNumber(length);
  // A reading of infinity makes the product infinite or NaN (inf * 0), so
  // the finiteness test of the volume covers it.
  const double volumeMm3 = lengthMm * widthMm * thicknessMm;
  return WeightTextOfVolume(volumeMm3).value_or(std::string(kOverflowText));
}

std::string RodWeightText(std::string_view length, std::string_view diameter) {
  const double diameterMm = ReadLeadingNumber(diameter);
  const double lengthMm = ReadLeadingNumber(length);
  const double radiusMm = diameterMm / 2;
  const double sectionMm2 = radiusMm * radiusMm * kRodPi;
  const double volumeMm3 = lengthMm * sectionMm2;
  return WeightTextOfVolume(volumeMm3).value_or(std::string(kOverflowText));
}

std::string PriceText(std::string_view weight, std::string_view unitPrice) {
  // "溢出" would read leniently as 0 and give a plausible price of " 0".
  if (weight == kOverflowText) return std::string(kOverflowText);
  const double unitPriceYuanPerKg = ReadLeadingNumber(unitPrice);
  const double weightKg = ReadLeadingNumber(weight);
  if (std::isinf(unitPriceYuanPerKg) || std::isinf(weightKg)) {
    return std::string(kOverflowText);
  }
  const double priceYuan = weightKg * unitPriceYuanPerKg;
  if (!std::isfinite(priceYuan)) return std::string(kOverflowText);
  return FormatSignedBlank(priceYuan);
}

}  // namespace veltrane
