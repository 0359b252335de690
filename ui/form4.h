// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window. Picks of thickness, width and material and
// the typed length feed one FlatWire; its main() writes the cross-section,
// weight and resistance back into the fields.
#pragma once

#include <QPointer>

#include <string>

#include "core/flatwire.h"
#include "ui/toolkit/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace veltrane {

// The fields are wired so that a new cross-section text or a new weight text
// runs main() again inside the write that set it: Text1's Change first reads
// its text back into the state, so weight and resistance always rest on the
// cross-section as shown. The chain ends because an unchanged text raises no
// Change.
//
// The window object and its FlatWire outlive closing the window: a reopened
// window shows empty fields, but a, b, wireLength and area are kept.
class Form4 : public toolkit::Window, public FlatWireOutput {
 public:
  // The window's controls, named as its table names them (bound in
  // form4.cpp); null while the window is not loaded.
  struct Controls {
    QPointer<QComboBox> Combo2;  // thickness a, mm
    QPointer<QComboBox> Combo1;  // width b, mm
    QPointer<QComboBox> Combo3;  // material
    QPointer<QLineEdit> Text1;   // cross-section, mm²
    QPointer<QLineEdit> Text2;   // length, m
    QPointer<QLineEdit> Text3;   // weight, kg
    QPointer<QLineEdit> Text4;   // resistance at 75 ℃, Ω
    QPointer<QPushButton> Command1;
  };

  Form4();

  const Controls& controls() const { return controls_; }

  const FlatWireState& state() const { return flatWire.state(); }

  void SetAreaText(const std::string& text) override;
  void SetWeightText(const std::string& text) override;
  void SetResistanceText(const std::string& text) override;

 private:
  void Build(QMainWindow& form, QWidget& client) override;
  void Load() override;

  void Combo2Click();
  void Combo1Click();
  void Combo3Click();
  void Text2Change();
  void Text1Change();
  void Text3Change();
  void Command1Click();

  // Marks `field` while its text cannot be read: the figures still rest on
  // `value`, the last value read from it.
  void MarkUnreadable(QLineEdit* field, float value);

  Controls controls_;
  FlatWire flatWire{*this};
};

}  // namespace veltrane
