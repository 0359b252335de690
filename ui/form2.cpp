// SPDX-License-Identifier: MIT
// Veltrane: the About window.
#include "ui/form2.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>

#include <array>

#include "ui/maker_settings.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/texts.h"

namespace veltrane {

namespace {

using toolkit::ControlKind;

constexpr toolkit::WindowLayout kForm2{
    "Form2", "关于", ":/veltrane/form2.png", ":/veltrane/form2-64.png",
    {7440, 1665, 4290, 3090}};

using C = Form2::Controls;
using Row = toolkit::ControlRow<C>;

// Every control in the window's default font. Labels wrap at their width:
// Label6 is two lines high for a long company name. The contact labels
// carry their prefixes; the maker's values are put after them as the window
// is built.
constexpr std::array kControls = {
    //  name        member        kind                     caption                     left  top   width height tab
    Row{"Label2",   {},           ControlKind::Label,      "程序名称：Veltrane软件",   {120,  120,  4095, 255},  1},
    Row{"Label7",   {},           ControlKind::Label,      "说明：本软件作查询和计算", {120,  480,  4095, 255},  2},
    Row{"Label1",   {},           ControlKind::Label,      "版本：1.0",                {120,  840,  4095, 255},  3},
    Row{"Label4",   &C::Label4,   ControlKind::Label,      "QQ：",                     {120,  1560, 1335, 255},  4},
    Row{"Label8",   &C::Label8,   ControlKind::Label,      "电话：",                   {1560, 1560, 1815, 255},  5},
    Row{"Label5",   &C::Label5,   ControlKind::Label,      "E-mail：",                 {120,  1920, 2655, 255},  6},
    Row{"Label6",   &C::Label6,   ControlKind::Label,      "公司：",                   {120,  2280, 4095, 375},  7},
    Row{"Command1", &C::Command1, ControlKind::PushButton, "确  定",                   {1560, 2640, 975,  375},  0},
};

// Which value follows which label's prefix.
struct ContactLineRow {
  QPointer<QLabel> C::*label;
  std::string_view MakerContacts::*value;
};
constexpr std::array kContactLines = {
    ContactLineRow{&C::Label4, &MakerContacts::qq},
    ContactLineRow{&C::Label8, &MakerContacts::telephone},
    ContactLineRow{&C::Label5, &MakerContacts::email},
    ContactLineRow{&C::Label6, &MakerContacts::company},
};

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
  for (const ContactLineRow& line : kContactLines) {
    QLabel* label = controls_.*line.label;
    const std::string_view value = contacts_.*line.value;
    // Shown as given: a "<" in a maker's name starts no markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(label->text() + QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())));
  }

  toolkit::OnClick(controls_.Command1, [this] { Command1Click(); });
}

void Form2::Command1Click() {
  Close();
}

}  // namespace veltrane
