// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window, the view of its fields (form4_fields.h):
// picks of thickness, width and material go to the fields' FlatWire, the
// user's edits go in as the texts they leave, and every text the fields
// write is put into its widget.
#pragma once

#include <QPointer>

#include <string>

#include "core/flatwire.h"
#include "ui/form4_fields.h"
#include "ui/toolkit/window.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace veltrane {

// No widget reacts to its own text changes: the recompute chain runs in
// Form4Fields, and the widgets only show what it holds.
//
// The window object and its fields outlive closing the window: a reopened
// window shows empty fields, but a, b, wireLength and area are kept.
class Form4 : public toolkit::Window {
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

  const FlatWireState& state() const { return fields_.flatWire().state(); }

 private:
  using Field = Form4Fields::Field;

  void Build(QMainWindow& form, QWidget& client) override;
  void Load() override;

  void Combo2Click();
  void Combo1Click();
  void Combo3Click();
  void Command1Click();

  // The user's edit of a field, handed to the fields as the text it left.
  void FieldEdited(Field field, std::string text);
  // A text the fields wrote, put into its widget.
  void ShowWritten(Field field, const std::string& text);
  // Marks the length and cross-section while the figures do not rest on the
  // text they show.
  void ShowUnreadableMarks();

  QLineEdit* Widget(Field field) const;

  Controls controls_;
  Form4Fields fields_;
};

}  // namespace veltrane
