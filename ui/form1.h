// SPDX-License-Identifier: MIT
// Veltrane: the main window, copper busbar calculator on the left, copper rod
// calculator on the right, and the menu that opens the other two windows.
#pragma once

#include <QPointer>

#include "ui/toolkit/window.h"

class QAction;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QWidget;

namespace veltrane {

// Keeps no variables of its own: the calculators read and write the texts of
// the fields and nothing else. No field reacts to a change of its text.
class Form1 : public toolkit::Window {
 public:
  // The window's controls, named as its tables name them (bound in
  // form1.cpp); null while the window is not loaded.
  struct Controls {
    // Busbar column.
    QPointer<QLineEdit> Text1;  // length, mm
    QPointer<QLineEdit> Text2;  // width, mm
    QPointer<QLineEdit> Text3;  // thickness, mm
    QPointer<QLineEdit> Text4;  // weight, kg
    QPointer<QLineEdit> Text5;  // unit price, 元/kg
    QPointer<QLineEdit> Text6;  // price, 元
    QPointer<QPushButton> Command1;
    // Rod column.
    QPointer<QLineEdit> Text7;   // length, mm
    QPointer<QLineEdit> Text8;   // diameter, mm
    QPointer<QLineEdit> Text9;   // weight, kg
    QPointer<QLineEdit> Text10;  // unit price, 元/kg
    QPointer<QLineEdit> Text11;  // price, 元
    QPointer<QPushButton> Command3;

    QPointer<QPushButton> Command2;  // "退  出": ends the program
    QPointer<QWidget> Picture1;
    QPointer<QStatusBar> StatusBar1;

    QPointer<QAction> 文件1;
    QPointer<QAction> 打印1;
    QPointer<QAction> 退出1;
    QPointer<QAction> Bx;  // 扁线规表: the name this menu item has always had
    QPointer<QAction> 关于;
  };

  Form1();

  const Controls& controls() const { return controls_; }

 private:
  void Build(QMainWindow& form, QWidget& client) override;
  void Load() override;

  void Command1Click();
  void Command3Click();
  void Command2Click();
  void 打印1Click();
  void 退出1Click();
  void BxClick();
  void 关于Click();

  Controls controls_;
};

}  // namespace veltrane
