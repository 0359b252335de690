// SPDX-License-Identifier: MIT
// Veltrane: cross-section, weight and 75 °C resistance of a flat winding wire.
#include "core/flatwire.h"

#include <optional>

#include "core/numtext.h"

namespace veltrane {

// Each value is the float literal of its text, which the compiler rounds
// straight to the nearest Single: "1.40" holds 1.39999998f, "5.00" exactly 5.
const std::array<SizeRow, 29> ThicknessTable = {{
    // clang-format off
    {"1.12", 1.12f}, {"1.18", 1.18f}, {"1.25", 1.25f}, {"1.32", 1.32f},
    {"1.40", 1.40f}, {"1.50", 1.50f}, {"1.60", 1.60f}, {"1.70", 1.70f},
    {"1.80", 1.80f}, {"1.90", 1.90f}, {"2.00", 2.00f}, {"2.12", 2.12f},
    {"2.24", 2.24f}, {"2.36", 2.36f}, {"2.50", 2.50f}, {"2.65", 2.65f},
    {"2.80", 2.80f}, {"3.00", 3.00f}, {"3.15", 3.15f}, {"3.35", 3.35f},
    {"3.55", 3.55f}, {"3.75", 3.75f}, {"4.00", 4.00f}, {"4.25", 4.25f},
    {"4.50", 4.50f}, {"4.75", 4.75f}, {"5.00", 5.00f}, {"5.30", 5.30f},
    {"5.60", 5.60f},
    // clang-format on
}};

const std::array<SizeRow, 29> WidthTable = {{
    // clang-format off
    {"3.55", 3.55f},   {"3.75", 3.75f},   {"4.00", 4.00f},   {"4.25", 4.25f},
    {"4.50", 4.50f},   {"4.75", 4.75f},   {"5.00", 5.00f},   {"5.30", 5.30f},
    {"5.60", 5.60f},   {"6.00", 6.00f},   {"6.30", 6.30f},   {"6.70", 6.70f},
    {"7.10", 7.10f},   {"7.50", 7.50f},   {"8.00", 8.00f},   {"8.50", 8.50f},
    {"9.00", 9.00f},   {"9.50", 9.50f},   {"10.00", 10.00f}, {"10.60", 10.60f},
    {"11.20", 11.20f}, {"11.80", 11.80f}, {"12.50", 12.50f}, {"13.20", 13.20f},
    {"14.00", 14.00f}, {"15.00", 15.00f}, {"16.00", 16.00f}, {"17.00", 17.00f},
    {"18.00", 18.00f},
    // clang-format on
}};

const std::array<MaterialRow, 2> MaterialTable = {{
    {"铜线", 0.02135f, 8.9},
    {"铝线", 0.0357f, 2.7},
}};

namespace {

// A corner band: the thicknesses from < a < to (no lower bound for the
// first), and the area in mm^2 that four rounded corners of the band's
// radius r take off the rectangle, (4 - pi) r^2 rounded.
struct CornerBandRow {
  std::optional<float> from;
  float to;
  double deductionMm2;
};

// The bounds are float literals, so each is the Single nearest its decimal
// text, and main() compares them with the Single a. A table thickness equal
// to a bound (2.24f, 3.55f) therefore belongs to the band below. The bands
// overlap and leave gaps: a between 2.24f and 2.241f, or between 3.55f and
// 3.551f, lies in two bands and gets two different area texts, and a of
// 1.61f, or of 5.61f and up, lies in none. No table thickness lies there,
// which matters: with an output that re-runs main() on every new area text,
// two bands' texts would replace each other without end.
constexpr std::array<CornerBandRow, 4> kCornerBands = {{
    // clang-format off
    {std::nullopt, 1.61f, 0.215},  // r = 0.5 mm
    {1.61f, 2.241f, 0.363},        // r = 0.65 mm
    {2.24f, 3.551f, 0.55},         // r = 0.8 mm
    {3.55f, 5.61f, 0.86},          // r = 1.0 mm
    // clang-format on
}};

constexpr int kAreaDecimals = 3;
constexpr int kWireWeightDecimals = 3;
constexpr int kResistanceDecimals = 5;
constexpr double kGramsPerKilogram = 1000;

// The first row of `table` whose text equals `text`, or nullptr.
template <class Row, std::size_t N>
const Row* FindRow(const std::array<Row, N>& table, std::string_view text) {
  for (const Row& row : table) {
    if (row.text == text) return &row;
  }
  return nullptr;
}

}  // namespace

FlatWire::FlatWire(FlatWireOutput& output, const FlatWireState& state) : output_(output), state_(state) {}

const FlatWireState& FlatWire::state() const { return state_; }

void FlatWire::ResetResistivity() { state_.rho = MaterialTable[0].resistivity; }

void FlatWire::SetWireLength(float lengthM) { state_.wireLength = lengthM; }

void FlatWire::SetArea(float areaMm2) { state_.area = areaMm2; }

void FlatWire::SelectThickness(std::string_view text) {
  if (const SizeRow* row = FindRow(ThicknessTable, text)) {
    state_.a = row->value;
    main();
  }
}

void FlatWire::SelectWidth(std::string_view text) {
  if (const SizeRow* row = FindRow(WidthTable, text)) {
    state_.b = row->value;
    main();
  }
}

void FlatWire::SelectMaterial(std::string_view text) {
  if (const MaterialRow* row = FindRow(MaterialTable, text)) {
    state_.rho = row->resistivity;
    main();
  }
}

// Every write below may run main() again before it returns and change area
// on the way (the window reads the area text back into it). So each step
// reads state_ afresh and nothing survives a write; the weight and the
// resistance are computed from the area as shown, rounded to 3 decimals and
// then to a Single, not from b * a - d.
void FlatWire::main() {
  // Every band the thickness lies in writes its area, in table order.
  for (const CornerBandRow& band : kCornerBands) {
    if (state_.a < band.to && (!band.from || state_.a > *band.from)) {
      const double areaMm2 = double(state_.b) * double(state_.a) - band.deductionMm2;
      output_.SetAreaText(FormatGeneral(RoundHalfEven(areaMm2, kAreaDecimals)));
    }
  }

  // The material is recognised by its resistivity; a rho of neither material
  // (before the load step) writes no weight.
  for (const MaterialRow& material : MaterialTable) {
    if (state_.rho == material.resistivity) {
      // m * mm^2 = cm^3; times g/cm^3 gives grams.
      const double weightKg =
          double(state_.wireLength) * double(state_.area) * material.density / kGramsPerKilogram;
      output_.SetWeightText(FormatGeneral(RoundHalfEven(weightKg, kWireWeightDecimals)));
    }
  }

  if (state_.area != 0) {
    // The resistance is held as a Single, so its text shows at most 7
    // significant digits (567.6682, not 567.66815).
    const float resistanceOhm = float(double(state_.wireLength) / double(state_.area) * double(state_.rho));
    output_.SetResistanceText(FormatGeneral(RoundHalfEven(resistanceOhm, kResistanceDecimals)));
  }
}

}  // namespace veltrane
