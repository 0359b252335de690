// SPDX-License-Identifier: MIT
// Veltrane: the About window: the program's name, what it does, its version
// and the maker's contact lines. Fixed texts; its one button closes it.
#pragma once

#include <QPointer>

#include "ui/toolkit/window.h"

class QPushButton;

namespace veltrane {

class Form2 : public toolkit::Window {
 public:
  // The window's controls, named as its table names them (bound in
  // form2.cpp); null while the window is not loaded.
  struct Controls {
    QPointer<QPushButton> Command1;
  };

  Form2();

  const Controls& controls() const { return controls_; }

 private:
  void Build(QMainWindow& form, QWidget& client) override;

  void Command1Click();

  Controls controls_;
};

}  // namespace veltrane
