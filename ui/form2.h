// SPDX-License-Identifier: MIT
// Veltrane: the About window: the program's name, what it does, its version
// and the maker's contact lines. Fixed texts; its one button closes it.
#pragma once

#include <QPointer>

#include <string_view>

#include "ui/toolkit/window.h"

class QLabel;
class QPushButton;

namespace veltrane {

// What the About window shows after its contact prefixes, in UTF-8: each
// value follows its prefix directly, and an empty one leaves the prefix
// alone on its line.
//   {qq "", telephone "", email "", company "The Veltrane developers"} ->
//     "QQ：", "电话：", "E-mail：", "公司：The Veltrane developers"
//   {qq "12345678", ...} -> "QQ：12345678", ...
struct MakerContacts {
  std::string_view qq;         // after "QQ："
  std::string_view telephone;  // after "电话："
  std::string_view email;      // after "E-mail："
  std::string_view company;    // after "公司："; wraps onto a second line
};

// The contacts this build was configured with: VELTRANE_SUPPORT_QQ,
// VELTRANE_SUPPORT_PHONE, VELTRANE_SUPPORT_EMAIL and VELTRANE_VENDOR.
MakerContacts BuiltMakerContacts();

class Form2 : public toolkit::Window {
 public:
  // The window's controls, named as its table names them (bound in
  // form2.cpp); null while the window is not loaded.
  struct Controls {
    QPointer<QLabel> Label4;  // "QQ：" and the maker's number
    QPointer<QLabel> Label8;  // "电话：" and the maker's telephone
    QPointer<QLabel> Label5;  // "E-mail：" and the maker's address
    QPointer<QLabel> Label6;  // "公司：" and the maker's name
    QPointer<QPushButton> Command1;
  };

  // The program's About window shows BuiltMakerContacts(). The texts the
  // contacts view must outlive the window object.
  Form2();
  explicit Form2(const MakerContacts& contacts);

  const Controls& controls() const { return controls_; }

 private:
  void Build(QMainWindow& form, QWidget& client) override;

  void Command1Click();

  const MakerContacts contacts_;
  Controls controls_;
};

}  // namespace veltrane
