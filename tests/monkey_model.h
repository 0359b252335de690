// SPDX-License-Identifier: MIT
// Veltrane: the monkey test's model of the program, the oracle its driver
// (monkey_test.cpp) checks every open window against after each action. It
// is built from the documented rules and the core's number text functions
// only, never from the windows' code: which windows are open, what each
// field and combo box shows, and the flat wire window's recompute chain.
#pragma once

#include <QString>

#include <array>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/flatwire.h"
#include "core/numtext.h"
#include "core/stock.h"
#include "ui/toolkit/units.h"

namespace veltrane::monkey {

using toolkit::FromUtf8;

// The texts of a size list: the width list is Combo1, the thickness list Combo2.
inline std::vector<QString> ListEntries(int combo) {
  std::vector<QString> entries;
  if (combo == 3) {
    return {QStringLiteral("铜线"), QStringLiteral("铝线")};
  }
  for (const SizeRow& row : combo == 1 ? WidthTable : ThicknessTable) {
    entries.push_back(FromUtf8(std::string(row.text)));
  }
  return entries;
}

// The number a list text denotes, rounded to a Single; read without the
// program's own readers.
inline float SizeValue(const QString& text) {
  const std::string digits = text.toStdString();
  float value = 0;
  std::from_chars(digits.data(), digits.data() + digits.size(), value);
  return value;
}

// Resistivities at 75 °C (ohm*mm^2/m) as Singles, densities (g/cm^3) as Doubles.
inline constexpr float kCopperResistivity = 0.02135f;
inline constexpr float kAluminiumResistivity = 0.0357f;
inline constexpr double kCopperDensity = 8.9;
inline constexpr double kAluminiumDensity = 2.7;

// The flat wire window, recomputed from its documented rules: the Single state,
// what the fields and combo boxes show, and the wiring by which a new
// cross-section or weight text runs the recompute again inside the write.
// Fields and combo boxes are indexed by their number: text[2] is Text2.
class FlatWireModel {
 public:
  float a = 0, b = 0, rho = 0, wireLength = 0, area = 0;
  std::array<QString, 5> text;
  std::array<QString, 4> comboText;
  std::array<int, 4> comboIndex = {-1, -1, -1, -1};

  // Every load: fields empty, the combo boxes' opening texts, copper.
  void Load() {
    text = {};
    comboText = {QString(), QStringLiteral("请选择b"), QStringLiteral("请选择a"), QStringLiteral("铜线")};
    comboIndex = {-1, -1, -1, -1};
    rho = kCopperResistivity;
  }

  // A key changed field `field` to `newText` (a Change, even when a typed
  // character replaced the same one).
  void Typed(int field, const QString& newText) {
    text[field] = newText;
    Change(field);
  }

  // The user picked entry `row` of combo box `combo` (a Click).
  void Picked(int combo, int row) {
    comboIndex[combo] = row;
    comboText[combo] = ListEntries(combo)[static_cast<std::size_t>(row)];
    Click(combo);
  }

 private:
  void Click(int combo) {
    const QString& picked = comboText[combo];
    if (combo == 3) {
      if (picked == QStringLiteral("铜线")) rho = kCopperResistivity;
      if (picked == QStringLiteral("铝线")) rho = kAluminiumResistivity;
    } else {
      (combo == 1 ? b : a) = SizeValue(picked);
    }
    Main();
  }

  void Change(int field) {
    const std::string now = text[field].toStdString();
    if (now.empty()) {
      return;
    }
    if (field == 1 || field == 2) {
      if (const std::optional<float> value = ReadSingle(now)) {
        (field == 1 ? area : wireLength) = *value;
        Main();
      }
    } else if (field == 3) {
      Main();
    }
  }

  // Set text: a new text raises the field's Change before it returns.
  void Write(int field, const std::string& newText) {
    const QString shown = FromUtf8(newText);
    if (shown != text[field]) {
      text[field] = shown;
      Change(field);
    }
  }

  // Every step reads the state afresh: a nested run may have changed area.
  void Main() {
    struct Band {
      float below, above;
      double deduction;
    };
    constexpr float kNoBound = -std::numeric_limits<float>::infinity();
    constexpr std::array kBands = {Band{1.61f, kNoBound, 0.215}, Band{2.241f, 1.61f, 0.363},
                                   Band{3.551f, 2.24f, 0.55}, Band{5.61f, 3.55f, 0.86}};
    for (const Band& band : kBands) {
      if (a < band.below && a > band.above) {
        Write(1, FormatGeneral(RoundHalfEven(double{b} * double{a} - band.deduction, 3)));
      }
    }
    for (const auto& [resistivity, density] : {std::pair{kCopperResistivity, kCopperDensity},
                                               std::pair{kAluminiumResistivity, kAluminiumDensity}}) {
      if (rho == resistivity) {
        Write(3, FormatGeneral(RoundHalfEven(double{wireLength} * double{area} * density / 1000, 3)));
      }
    }
    if (area != 0) {
      const auto resistance = static_cast<float>(double{wireLength} / double{area} * double{rho});
      Write(4, FormatGeneral(RoundHalfEven(resistance, 5)));
    }
  }
};

// The main window: texts only. text[4] is Text4.
struct MainWindowModel {
  std::array<QString, 12> text;

  void Load() {
    text = {};
    text[5] = text[10] = QStringLiteral("70");
  }
  void BusbarButton() {
    text[4] = FromUtf8(BusbarWeightText(S(1), S(2), S(3)));
    text[6] = FromUtf8(PriceText(S(4), S(5)));
  }
  void RodButton() {
    text[9] = FromUtf8(RodWeightText(S(7), S(8)));
    text[11] = FromUtf8(PriceText(S(9), S(10)));
  }

 private:
  std::string S(int field) const { return text[static_cast<std::size_t>(field)].toStdString(); }
};

enum class WindowId { Main, FlatWire, About };
inline constexpr std::array kWindowNames = {"Form1", "Form4", "Form2"};

enum class Ending { None, AtOnce, LastWindowClosed };

// The whole program: which windows are open, their models, the beeps.
struct ProgramModel {
  std::array<bool, 3> open = {};
  bool flatWireCreated = false;  // Form4's object exists once it was first opened
  MainWindowModel form1;
  FlatWireModel form4;
  int beeps = 0;
  Ending ending = Ending::None;

  bool IsOpen(WindowId id) const { return open[static_cast<std::size_t>(id)]; }
  int OpenWindows() const { return int{open[0]} + int{open[1]} + int{open[2]}; }

  void Start() {
    *this = {};
    open[0] = true;
    form1.Load();
  }
  // A menu command: beep, then open the window unless it is open already.
  void Show(WindowId id) {
    ++beeps;
    if (IsOpen(id)) {
      return;
    }
    open[static_cast<std::size_t>(id)] = true;
    if (id == WindowId::FlatWire) {
      flatWireCreated = true;
      form4.Load();
    }
  }
  void Close(WindowId id) {
    open[static_cast<std::size_t>(id)] = false;
    if (OpenWindows() == 0) {
      ending = Ending::LastWindowClosed;
    }
  }
  void End() {
    open = {};
    ending = Ending::AtOnce;
  }
};

}  // namespace veltrane::monkey
