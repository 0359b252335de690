// SPDX-License-Identifier: MIT
// Veltrane: the About window.
#include "ui/form2.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <array>
#include <string_view>
#include <vector>

#include "ui/maker_settings.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/texts.h"
#include "ui/toolkit/units.h"

namespace veltrane {

namespace {

using toolkit::ControlKind;

constexpr toolkit::WindowLayout kForm2{
    "Form2", "关于", ":/veltrane/form2.png", ":/veltrane/form2-64.png", {7440, 1665, 4290, 3090}};

using C = Form2::Controls;
using Row = toolkit::ControlRow<C>;

// Every control in the window's default font. Labels wrap at their width:
// Label6 is two lines high for a long company name. The contact labels
// carry their prefixes; the maker's values are put after them as the window
// is built.
constexpr std::array kControls = {
    // clang-format off
    //  name        member        kind                     caption                     left  top   width height tab
    Row{"Label2",   {},           ControlKind::Label,      "程序名称：Veltrane软件",   {120,  120,  4095, 255},  1},
    Row{"Label7",   {},           ControlKind::Label,      "说明：本软件作查询和计算", {120,  480,  4095, 255},  2},
    Row{"Label1",   {},           ControlKind::Label,      "版本：1.0",                {120,  840,  4095, 255},  3},
    Row{"Label4",   &C::Label4,   ControlKind::Label,      "QQ：",                     {120,  1560, 1335, 255},  4},
    Row{"Label8",   &C::Label8,   ControlKind::Label,      "电话：",                   {1560, 1560, 1815, 255},  5},
    Row{"Label5",   &C::Label5,   ControlKind::Label,      "E-mail：",                 {120,  1920, 2655, 255},  6},
    Row{"Label6",   &C::Label6,   ControlKind::Label,      "公司：",                   {120,  2280, 4095, 375},  7},
    Row{"Command1", &C::Command1, ControlKind::PushButton, "确  定",                   {1560, 2640, 975,  375},  0},
    // clang-format on
};

// The contact lines in reading order: which value follows which label's
// prefix, and the label's row of kControls, where it stands when every
// contact is given. Lines whose rows share a top share a line of the window.
struct ContactLineRow {
  QPointer<QLabel> C::*label;
  std::string_view MakerContacts::*value;
  const Row* place;
};
constexpr std::array kContactLines = {
    // clang-format off
    ContactLineRow{&C::Label4, &MakerContacts::qq, &kControls[3]},
    ContactLineRow{&C::Label8, &MakerContacts::telephone, &kControls[4]},
    ContactLineRow{&C::Label5, &MakerContacts::email, &kControls[5]},
    ContactLineRow{&C::Label6, &MakerContacts::company, &kControls[6]},
    // clang-format on
};
static_assert(std::string_view(kContactLines[0].place->name) == "Label4" &&
              std::string_view(kContactLines[1].place->name) == "Label8" &&
              std::string_view(kContactLines[2].place->name) == "Label5" &&
              std::string_view(kContactLines[3].place->name) == "Label6");

}  // namespace

MakerContacts BuiltMakerContacts() {
  return {.qq = maker_settings::kSupportQq,
          .telephone = maker_settings::kSupportPhone,
          .email = maker_settings::kSupportEmail,
          .company = maker_settings::kVendor};
}

Form2::Form2() : Form2(BuiltMakerContacts()) {}

Form2::Form2(const MakerContacts& contacts) : Window(kForm2), contacts_(contacts) {}

void Form2::Build(QMainWindow& /*form*/, QWidget& client) {
  toolkit::CreateControlsOrDie(kForm2.name, client, controls_, kControls);
  ShowContactLines();
  toolkit::OnClick(controls_.Command1, [this] { Command1Click(); });
}

// A prefix with nothing after it reads as a form left unfinished, so a
// contact that is not given is left out, prefix and all, and the lines after
// it close up: the shown lines of a window line take, left to right, the
// lefts of that line's places, and the window lines that still show anything
// take, top to bottom, the tops of the contact lines of the table. Widths and
// heights stay each label's own. With every contact given, each label stands
// at its place in kControls.
void Form2::ShowContactLines() {
  std::vector<int> tops;  // of the table's contact lines, in twips
  for (const ContactLineRow& line : kContactLines) {
    if (tops.empty() || tops.back() != line.place->rect.top) {
      tops.push_back(line.place->rect.top);
    }
  }
  std::size_t shownLines = 0;
  for (const int top : tops) {
    std::vector<int> lefts;  // this line's places, left to right
    std::vector<const ContactLineRow*> shown;
    for (const ContactLineRow& line : kContactLines) {
      if (line.place->rect.top != top) {
        continue;
      }
      lefts.push_back(line.place->rect.left);
      if ((contacts_.*line.value).empty()) {
        (controls_.*line.label)->hide();
      } else {
        shown.push_back(&line);
      }
    }
    if (shown.empty()) {
      continue;
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
      QLabel* label = controls_.*shown[i]->label;
      const std::string_view value = contacts_.*shown[i]->value;
      // Shown as given: a "<" in a maker's name starts no markup.
      label->setTextFormat(Qt::PlainText);
      label->setText(label->text() + toolkit::FromUtf8(value));
      toolkit::TwipsRect rect = shown[i]->place->rect;
      rect.left = lefts[i];
      rect.top = tops[shownLines];
      label->setGeometry(toolkit::ToPixels(rect));
    }
    ++shownLines;
  }
}

void Form2::Command1Click() { Close(); }

}  // namespace veltrane
