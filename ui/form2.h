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
// value follows its prefix directly. A line whose value is empty is left out
// and the lines after it close up, so that no prefix stands alone:
//   {qq "", telephone "", email "", company "Veltrane 开发者"} ->
//     "公司：Veltrane 开发者" alone, on the first contact line
//   {qq "", telephone "0571-88886666", email "", company "某某公司"} ->
//     "电话：0571-88886666" at the left of the first contact line,
//     "公司：某某公司" on the second
//   {qq "12345678", ...all given} -> "QQ：12345678", ... each at its place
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

  // Puts each contact after its prefix; leaves out the lines of the
  // contacts not given and closes the others up.
  void ShowContactLines();

  void Command1Click();

  const MakerContacts contacts_;
  Controls controls_;
};

}  // namespace veltrane
