// Veltrane: the About window: the program's name, what it does, its version
// and the maker's contact lines. Fixed texts; its one button closes it.
#pragma once

#include "ui/toolkit/window.h"

class QPushButton;

namespace veltrane {

class Form2 : public toolkit::Window {
 public:
  Form2();

  QPointer<QPushButton> Command1;

 private:
  void Build(QMainWindow& form, QWidget& client) override;

  void Command1Click();
};

}  // namespace veltrane
