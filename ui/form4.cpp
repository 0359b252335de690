// SPDX-License-Identifier: MIT
// Veltrane: the flat wire window.
#include "ui/form4.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

#include <array>
#include <optional>
#include <utility>

#include "core/numtext.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/field.h"
#include "ui/toolkit/texts.h"
#include "ui/toolkit/units.h"

namespace veltrane {

namespace {

using toolkit::ControlKind;
using toolkit::FontLayout;
using toolkit::kSong105;

constexpr toolkit::WindowLayout kForm4{
    "Form4", "扁线规表", ":/veltrane/form4.png", ":/veltrane/form4-64.png", {4980, 4095, 4650, 2685}};

constexpr FontLayout kFangSong12{"仿宋_GB2312", 12};
constexpr FontLayout kSong75{"宋体", 7.5};
constexpr FontLayout kSong12{"宋体", 12};
constexpr toolkit::BgrColor kBlue = 0x00FF0000;

using C = Form4::Controls;
using Row = toolkit::ControlRow<C>;

// Focus order Combo3, Text4, Text3, Text2, Text1, Combo2, Combo1, Command1.
// "mm" in Label4 and the smaller "2" in Label5 share a top: mm². Each field
// and list names the label beside it, whose caption a screen reader
// announces. The thickness and width lists have no label beside them (only
// the "×" between them): their names say what the prompts "请选择a" and
// "请选择b" ask for.
constexpr std::array kControls = {
    // clang-format off
    //  name        member        kind                     caption              left   top   width height tab label / font
    Row{"Command1", &C::Command1, ControlKind::PushButton, "确  定",             {1680, 2280, 975,  255},  19},
    Row{"Combo1",   &C::Combo1,   ControlKind::ComboBox,   "请选择b",            {1560, 600,  975,  300},  6,  {nullptr, "导线宽度b"}},
    Row{"Combo2",   &C::Combo2,   ControlKind::ComboBox,   "请选择a",            {240,  600,  975,  300},  5,  {nullptr, "导线厚度a"}},
    Row{"Text1",    &C::Text1,    ControlKind::TextField,  "",                   {3480, 600,  675,  270},  4,  {"Label3"}},
    Row{"Text2",    &C::Text2,    ControlKind::TextField,  "",                   {960,  1320, 700,  270},  3,  {"Label7"}},
    Row{"Text3",    &C::Text3,    ControlKind::TextField,  "",                   {3120, 1320, 735,  270},  2,  {"Label6"}},
    Row{"Text4",    &C::Text4,    ControlKind::TextField,  "",                   {3120, 1800, 735,  270},  1,  {"Label8"}},
    Row{"Combo3",   &C::Combo3,   ControlKind::ComboBox,   "铜线",               {960,  1800, 700,  300},  0,  {"Label12"}},
    Row{"Label1",   {},           ControlKind::Label,      "扁铜（铝）线规表",   {120,  120,  1815, 255},  18, {}, kSong105, toolkit::kSystemColor, kBlue},
    Row{"Label2",   {},           ControlKind::Label,      "×",                  {1320, 720,  135,  135},  17},
    Row{"Label3",   {},           ControlKind::Label,      "导线截面",           {2640, 600,  750,  255},  16},
    Row{"Label4",   {},           ControlKind::Label,      "mm",                 {4200, 600,  255,  255},  15, {}, kFangSong12},
    Row{"Label5",   {},           ControlKind::Label,      "2",                  {4440, 600,  135,  255},  14, {}, kSong75},
    Row{"Label6",   {},           ControlKind::Label,      "导线重量",           {2280, 1320, 735,  255},  13},
    Row{"Label7",   {},           ControlKind::Label,      "导线长度",           {120,  1320, 735,  255},  12},
    Row{"Label8",   {},           ControlKind::Label,      "75℃电阻",            {2280, 1800, 735,  255},  11},
    Row{"Label9",   {},           ControlKind::Label,      "kg",                 {3960, 1440, 255,  255},  10},
    Row{"Label10",  {},           ControlKind::Label,      "m",                  {1800, 1320, 255,  255},  9,  {}, kSong12},
    Row{"Label11",  {},           ControlKind::Label,      "Ω",                  {3960, 1920, 255,  255},  8},
    Row{"Label12",  {},           ControlKind::Label,      "线材选择",           {120,  1800, 735,  255},  7},
    // clang-format on
};

}  // namespace

Form4::Form4()
    : Window(kForm4), fields_([this](Field field, const std::string& text) { ShowWritten(field, text); }) {}

void Form4::Build(QMainWindow& /*form*/, QWidget& client) {
  toolkit::CreateControlsOrDie(kForm4.name, client, controls_, kControls);
  for (const SizeRow& row : ThicknessTable) {
    toolkit::AddItem(controls_.Combo2, row.text);
  }
  for (const SizeRow& row : WidthTable) {
    toolkit::AddItem(controls_.Combo1, row.text);
  }
  for (const MaterialRow& row : MaterialTable) {
    toolkit::AddItem(controls_.Combo3, row.text);
  }

  toolkit::OnClick(controls_.Combo2, [this] { Combo2Click(); });
  toolkit::OnClick(controls_.Combo1, [this] { Combo1Click(); });
  toolkit::OnClick(controls_.Combo3, [this] { Combo3Click(); });
  for (const Field field : {Field::Text1, Field::Text2, Field::Text3, Field::Text4}) {
    toolkit::OnEdit(Widget(field), [this, field](std::string text) { FieldEdited(field, std::move(text)); });
  }
  toolkit::OnClick(controls_.Command1, [this] { Command1Click(); });
}

// The combo boxes show "铜线" again; rho follows. No field is written.
void Form4::Load() { fields_.Load(); }

void Form4::Combo2Click() {
  fields_.flatWire().SelectThickness(toolkit::GetText(controls_.Combo2));
  ShowUnreadableMarks();
}

void Form4::Combo1Click() {
  fields_.flatWire().SelectWidth(toolkit::GetText(controls_.Combo1));
  ShowUnreadableMarks();
}

void Form4::Combo3Click() {
  fields_.flatWire().SelectMaterial(toolkit::GetText(controls_.Combo3));
  ShowUnreadableMarks();
}

void Form4::Command1Click() { Close(); }

void Form4::FieldEdited(Field field, std::string text) {
  fields_.Edited(field, std::move(text));
  ShowUnreadableMarks();
}

void Form4::ShowWritten(Field field, const std::string& text) { toolkit::SetText(Widget(field), text); }

// A field keeps a text that cannot be read, such as "-" or "." while a number
// is being typed; until a readable text follows it is marked, as the figures
// beside it are not those of the text it shows. The mark names the value
// they rest on only where a figure is shown.
void Form4::ShowUnreadableMarks() {
  for (const Field field : {Field::Text1, Field::Text2}) {
    std::string message;
    if (fields_.Unreadable(field)) {
      message = "无法识别为数字";
      if (const std::optional<float> kept = fields_.KeptValue(field)) {
        message += "；结果仍按 " + FormatGeneral(*kept) + " 计算";
      }
    }
    toolkit::SetFieldWarning(Widget(field), message);
  }
}

QLineEdit* Form4::Widget(Field field) const {
  switch (field) {
    case Field::Text1: return controls_.Text1;
    case Field::Text2: return controls_.Text2;
    case Field::Text3: return controls_.Text3;
    case Field::Text4: return controls_.Text4;
  }
  return nullptr;
}

}  // namespace veltrane
