// SPDX-License-Identifier: MIT
// Veltrane: cross-section, weight and 75 °C resistance of a standard flat
// winding wire (rectangular conductor with rounded corners).
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace veltrane {

// The calculation's state. All quantities are Singles; all arithmetic on them
// is done in Doubles.
struct FlatWireState {
  float a = 0;           // thickness, mm (0 or a ThicknessTable value)
  float b = 0;           // width, mm (0 or a WidthTable value)
  float rho = 0;         // resistivity at 75 °C, ohm*mm^2/m
  float wireLength = 0;  // length, m; stored by the window from its length text
  float area = 0;        // cross-section as shown, mm^2; stored by the window
                         // from its area text each time that text changes
};

// Where FlatWire::main writes its three results. An implementation may call
// FlatWire::main again from inside SetAreaText or SetWeightText (after storing
// the new area), but must raise nothing when it is given the text it already
// shows; otherwise the nesting never ends.
class FlatWireOutput {
 public:
  virtual ~FlatWireOutput() = default;
  virtual void SetAreaText(const std::string& text) = 0;        // mm^2
  virtual void SetWeightText(const std::string& text) = 0;      // kg
  virtual void SetResistanceText(const std::string& text) = 0;  // ohm
};

// A standard size: the list text and the value it denotes, rounded to a Single.
struct SizeRow {
  std::string_view text;
  float value;
};

// A conductor material: the list text, its resistivity at 75 °C as a Single
// (ohm*mm^2/m) and its density as a Double (g/cm^3).
struct MaterialRow {
  std::string_view text;
  float resistivity;
  double density;
};

// Thicknesses a and widths b in mm: the R40 preferred numbers over their
// range, ascending, in the order of the window's lists.
extern const std::array<SizeRow, 29> ThicknessTable;
extern const std::array<SizeRow, 29> WidthTable;
// Copper first: it is the material selected when the window opens.
extern const std::array<MaterialRow, 2> MaterialTable;

class FlatWire {
 public:
  // Starts from `state`: all zero, as the window creates it, unless a caller
  // needs a state that no pick reaches (a thickness between two bands).
  explicit FlatWire(FlatWireOutput& output, const FlatWireState& state = {});

  const FlatWireState& state() const;

  // The window's load step: rho becomes copper's. Writes nothing.
  void ResetResistivity();

  // What the window stores from its length and cross-section texts, read as
  // Singles. Each stores its value only; the caller runs main().
  void SetWireLength(float lengthM);
  void SetArea(float areaMm2);

  // Picks the first row whose text equals `text` character for character
  // (no trimming, no case or width folding, no numeric comparison), stores its
  // value and runs main(). A text that matches no row changes nothing.
  //   SelectThickness("1.40") -> a = 1.39999998f, main() runs
  //   SelectThickness("1.4") / ("1.40 ") / ("请选择a") -> nothing
  void SelectThickness(std::string_view text);
  void SelectWidth(std::string_view text);
  void SelectMaterial(std::string_view text);

  // Named main, lower case, as the flat wire window has always called it.
  // Recomputes and writes, in this order: the cross-section for the corner
  // band of a, the weight for the material, and (when area != 0) the
  // resistance. Re-entrant from inside its own writes: every step reads the
  // state afresh, nothing computed before a write is used after it.
  //   a = 1.40, b = 5.00, copper, wireLength = 100 -> "6.785", "6.039", "0.31466"
  void main();

 private:
  FlatWireOutput& output_;
  FlatWireState state_;
};

}  // namespace veltrane
