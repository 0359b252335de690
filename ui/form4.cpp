// Veltrane: the flat wire window.
#include "ui/form4.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <array>

#include "core/numtext.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/fields.h"
#include "ui/toolkit/texts.h"
#include "ui/toolkit/units.h"

namespace veltrane {

namespace {

using toolkit::ControlSpec;
using toolkit::FontSpec;
using toolkit::Kind;
using toolkit::kSong105;

constexpr toolkit::WindowSpec kForm4{
    "Form4", "扁线规表", ":/veltrane/form4.png", ":/veltrane/form4-64.png",
    {4980, 4095, 4650, 2685}};

constexpr FontSpec kFangSong12{"仿宋_GB2312", 12};
constexpr FontSpec kSong75{"宋体", 7.5};
constexpr FontSpec kSong12{"宋体", 12};
constexpr toolkit::BgrColor kBlue = 0x00FF0000;

// Focus order Combo3, Text4, Text3, Text2, Text1, Combo2, Combo1, Command1.
// "mm" in Label4 and the smaller "2" in Label5 share a top: mm².
constexpr std::array kControls = {
    //            name        kind              caption              left   top   width height tab font
    ControlSpec{"Command1", Kind::PushButton, "确  定",             {1680, 2280, 975,  255},  19},
    ControlSpec{"Combo1",   Kind::ComboBox,   "请选择b",            {1560, 600,  975,  300},  6},
    ControlSpec{"Combo2",   Kind::ComboBox,   "请选择a",            {240,  600,  975,  300},  5},
    ControlSpec{"Text1",    Kind::TextField,  "",                   {3480, 600,  675,  270},  4},
    ControlSpec{"Text2",    Kind::TextField,  "",                   {960,  1320, 700,  270},  3},
    ControlSpec{"Text3",    Kind::TextField,  "",                   {3120, 1320, 735,  270},  2},
    ControlSpec{"Text4",    Kind::TextField,  "",                   {3120, 1800, 735,  270},  1},
    ControlSpec{"Combo3",   Kind::ComboBox,   "铜线",               {960,  1800, 700,  300},  0},
    ControlSpec{"Label1",   Kind::Label,      "扁铜（铝）线规表",   {120,  120,  1815, 255},  18, kSong105, toolkit::kSystemColor, kBlue},
    ControlSpec{"Label2",   Kind::Label,      "×",                  {1320, 720,  135,  135},  17},
    ControlSpec{"Label3",   Kind::Label,      "导线截面",           {2640, 600,  750,  255},  16},
    ControlSpec{"Label4",   Kind::Label,      "mm",                 {4200, 600,  255,  255},  15, kFangSong12},
    ControlSpec{"Label5",   Kind::Label,      "2",                  {4440, 600,  135,  255},  14, kSong75},
    ControlSpec{"Label6",   Kind::Label,      "导线重量",           {2280, 1320, 735,  255},  13},
    ControlSpec{"Label7",   Kind::Label,      "导线长度",           {120,  1320, 735,  255},  12},
    ControlSpec{"Label8",   Kind::Label,      "75℃电阻",            {2280, 1800, 735,  255},  11},
    ControlSpec{"Label9",   Kind::Label,      "kg",                 {3960, 1440, 255,  255},  10},
    ControlSpec{"Label10",  Kind::Label,      "m",                  {1800, 1320, 255,  255},  9,  kSong12},
    ControlSpec{"Label11",  Kind::Label,      "Ω",                  {3960, 1920, 255,  255},  8},
    ControlSpec{"Label12",  Kind::Label,      "线材选择",           {120,  1800, 735,  255},  7},
};

// Every field's and list's label, and the names a screen reader announces.
// The thickness and width lists have no label beside them (only the "×"
// between them): their names say what the prompts "请选择a" and "请选择b"
// ask for.
constexpr std::array kFieldLabels = {
    toolkit::FieldLabelSpec{"Combo2", nullptr, "导线厚度a"},
    toolkit::FieldLabelSpec{"Combo1", nullptr, "导线宽度b"},
    toolkit::FieldLabelSpec{"Text1", "Label3"},
    toolkit::FieldLabelSpec{"Text2", "Label7"},
    toolkit::FieldLabelSpec{"Text3", "Label6"},
    toolkit::FieldLabelSpec{"Text4", "Label8"},
    toolkit::FieldLabelSpec{"Combo3", "Label12"},
};

}  // namespace

Form4::Form4() : Window(kForm4) {}

void Form4::Build(QMainWindow& /*form*/, QWidget& client) {
  const toolkit::Controls controls = toolkit::CreateControls(client, kControls);
  toolkit::LabelFields(controls, kFieldLabels);
  Combo2 = controls.get<QComboBox>("Combo2");
  Combo1 = controls.get<QComboBox>("Combo1");
  Combo3 = controls.get<QComboBox>("Combo3");
  Text1 = controls.get<QLineEdit>("Text1");
  Text2 = controls.get<QLineEdit>("Text2");
  Text3 = controls.get<QLineEdit>("Text3");
  Text4 = controls.get<QLineEdit>("Text4");
  Command1 = controls.get<QPushButton>("Command1");
  for (const SizeRow& row : ThicknessTable) {
    toolkit::AddItem(Combo2, row.text);
  }
  for (const SizeRow& row : WidthTable) {
    toolkit::AddItem(Combo1, row.text);
  }
  for (const MaterialRow& row : MaterialTable) {
    toolkit::AddItem(Combo3, row.text);
  }

  toolkit::OnClick(Combo2, [this] { Combo2Click(); });
  toolkit::OnClick(Combo1, [this] { Combo1Click(); });
  toolkit::OnClick(Combo3, [this] { Combo3Click(); });
  toolkit::OnChange(Text2, [this] { Text2Change(); });
  toolkit::OnChange(Text1, [this] { Text1Change(); });
  toolkit::OnChange(Text3, [this] { Text3Change(); });
  toolkit::OnClick(Command1, [this] { Command1Click(); });
}

// The combo boxes show "铜线" again; rho follows. No field is written.
void Form4::Load() {
  flatWire.ResetResistivity();
}

void Form4::SetAreaText(const std::string& text) {
  toolkit::SetText(Text1, text);
}

void Form4::SetWeightText(const std::string& text) {
  toolkit::SetText(Text3, text);
}

void Form4::SetResistanceText(const std::string& text) {
  toolkit::SetText(Text4, text);
}

void Form4::Combo2Click() {
  flatWire.SelectThickness(toolkit::GetText(Combo2));
}

void Form4::Combo1Click() {
  flatWire.SelectWidth(toolkit::GetText(Combo1));
}

void Form4::Combo3Click() {
  flatWire.SelectMaterial(toolkit::GetText(Combo3));
}

// An empty text, or one that is no number yet ("-", "." while typing) or no
// number at all, stores nothing and recomputes nothing: the field keeps what
// the user typed until a readable text follows. Until then it is marked, as
// the figures beside it are not those of the text it shows.
void Form4::Text2Change() {
  const std::string text = toolkit::GetText(Text2);
  if (!text.empty()) {
    if (const std::optional<float> length = ReadSingle(text)) {
      flatWire.state().wireLength = *length;
      flatWire.main();
    }
  }
  MarkUnreadable(Text2, flatWire.state().wireLength);
}

// Runs nested inside SetAreaText whenever main() writes a new cross-section:
// the state takes the value as shown, rounded to three decimals.
void Form4::Text1Change() {
  const std::string text = toolkit::GetText(Text1);
  if (!text.empty()) {
    if (const std::optional<float> area = ReadSingle(text)) {
      flatWire.state().area = *area;
      flatWire.main();
    }
  }
  MarkUnreadable(Text1, flatWire.state().area);
}

// The field's text is read afresh: main() may have written it meanwhile.
void Form4::MarkUnreadable(QLineEdit* field, float value) {
  const std::string text = toolkit::GetText(field);
  const bool unreadable = !text.empty() && !ReadSingle(text).has_value();
  toolkit::SetFieldWarning(
      field, unreadable ? "无法识别为数字；结果仍按 " + FormatGeneral(value) + " 计算" : "");
}

void Form4::Text3Change() {
  if (toolkit::GetText(Text3).empty()) {
    return;
  }
  flatWire.main();
}

void Form4::Command1Click() {
  Close();
}

}  // namespace veltrane
