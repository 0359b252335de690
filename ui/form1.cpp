// SPDX-License-Identifier: MIT
// Veltrane: the main window.
#include "ui/form1.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>

#include <array>

#include "core/stock.h"
#include "ui/form2.h"
#include "ui/form4.h"
#include "ui/printsheet.h"
#include "ui/toolkit/controls.h"
#include "ui/toolkit/printing.h"
#include "ui/toolkit/statusbar.h"
#include "ui/toolkit/texts.h"
#include "ui/toolkit/units.h"

namespace veltrane {

namespace {

using toolkit::ControlKind;
using toolkit::FontLayout;
using toolkit::kSong105;

constexpr toolkit::WindowLayout kForm1{
    "Form1", "Veltrane1.0", ":/veltrane/form1.png", ":/veltrane/form1-64.png", {4365, 3180, 5985, 4950}};

constexpr FontLayout kKai1575Bold{"楷体_GB2312", 15.75, true};
constexpr FontLayout kSong9{"宋体", 9};
constexpr toolkit::BgrColor kLightYellow = 0x00C0FFFF;

using C = Form1::Controls;
using Row = toolkit::ControlRow<C>;
using Item = toolkit::MenuRow<C>;

// Places in twips; tab indices give the focus order Text1, Text2, Text3,
// Text4, Command1, Command2, Text5, Text6, Picture1, Text7, Text8, Text9,
// Command3, Text10, Text11. Each field names the label beside it, whose
// caption a screen reader announces; the weight, unit price and price
// labels read alike in both columns, so those fields' names lead with the
// column's subject, as the length labels do.
constexpr std::array kControls = {
    // clang-format off
    //  name          member          kind                     caption           left   top   width height tab label                          font
    Row{"Label1",     {},             ControlKind::Label,      "铜排长度(mm)",    {240,  120,  1455, 255},  15, {},                             kSong105},
    Row{"Text1",      &C::Text1,      ControlKind::TextField,  "",                {1560, 120,  1095, 375},  0,  {"Label1"},                     kSong105},
    Row{"Label2",     {},             ControlKind::Label,      "铜排宽度(mm)",    {240,  720,  1335, 255},  16, {},                             kSong105},
    Row{"Text2",      &C::Text2,      ControlKind::TextField,  "",                {1560, 720,  1095, 375},  1,  {"Label2"},                     kSong105},
    Row{"Label3",     {},             ControlKind::Label,      "铜排厚度(mm)",    {240,  1320, 1455, 255},  17, {},                             kSong105},
    Row{"Text3",      &C::Text3,      ControlKind::TextField,  "",                {1560, 1320, 1095, 375},  2,  {"Label3"},                     kSong105},
    Row{"Label4",     {},             ControlKind::Label,      "重量(kg)",        {240,  1920, 975,  255},  18, {},                             kSong105},
    Row{"Text4",      &C::Text4,      ControlKind::TextField,  "",                {1560, 1920, 1095, 375},  3,  {"Label4", "铜排重量(kg)"},     kSong105, kLightYellow},
    Row{"Label5",     {},             ControlKind::Label,      "单价（元)",       {240,  2520, 975,  255},  19, {},                             kSong105},
    Row{"Text5",      &C::Text5,      ControlKind::TextField,  "",                {1560, 2520, 1095, 375},  6,  {"Label5", "铜排单价（元)"},    kSong105},
    Row{"Label6",     {},             ControlKind::Label,      "价格 (元)",       {240,  3120, 975,  255},  20, {},                             kSong105},
    Row{"Text6",      &C::Text6,      ControlKind::TextField,  "",                {1560, 3120, 1095, 375},  7,  {"Label6", "铜排价格 (元)"},    kSong105, kLightYellow},
    Row{"Label8",     {},             ControlKind::Label,      "铜棒长度(mm)",    {3240, 120,  1455, 255},  21, {},                             kSong105},
    Row{"Text7",      &C::Text7,      ControlKind::TextField,  "",                {4680, 120,  975,  375},  9,  {"Label8"},                     kSong105},
    Row{"Label9",     {},             ControlKind::Label,      "铜棒直径(mm)",    {3240, 720,  1335, 255},  22, {},                             kSong105},
    Row{"Text8",      &C::Text8,      ControlKind::TextField,  "",                {4680, 720,  975,  375},  10, {"Label9"},                     kSong105},
    Row{"Label10",    {},             ControlKind::Label,      "重量(kg)",        {3240, 1320, 975,  255},  23, {},                             kSong105},
    Row{"Text9",      &C::Text9,      ControlKind::TextField,  "",                {4680, 1320, 975,  375},  11, {"Label10", "铜棒重量(kg)"},    kSong105},
    Row{"Label11",    {},             ControlKind::Label,      "单价（元)",       {3240, 1920, 975,  255},  24, {},                             kSong105},
    Row{"Text10",     &C::Text10,     ControlKind::TextField,  "",                {4680, 1920, 975,  375},  13, {"Label11", "铜棒单价（元)"},   kSong105},
    Row{"Label12",    {},             ControlKind::Label,      "价格 (元)",       {3240, 2520, 975,  255},  25, {},                             kSong105},
    Row{"Text11",     &C::Text11,     ControlKind::TextField,  "",                {4680, 2520, 975,  375},  14, {"Label12", "铜棒价格 (元)"},   kSong105, kLightYellow},
    // "Corvasel" is the caption this button has always had.
    Row{"Command1",   &C::Command1,   ControlKind::PushButton, "Corvasel",        {3240, 3120, 975,  375},  4},
    Row{"Command3",   &C::Command3,   ControlKind::PushButton, "铜棒计算",        {4680, 3120, 975,  375},  12},
    Row{"Command2",   &C::Command2,   ControlKind::PushButton, "退  出",          {4200, 3840, 1575, 735},  5,  {},                             kKai1575Bold},
    // The banner takes the focus in its turn; it is named by what it shows.
    Row{"Picture1",   &C::Picture1,   ControlKind::PictureBox, ":/veltrane/banner.jpg", {120, 3600, 3800, 975}, 8, {nullptr, "Veltrane 铜排 · 铜棒 · 扁线 计算"}},
    Row{"StatusBar1", &C::StatusBar1, ControlKind::StatusBar,  "",                {0,    4695, 5985, 255},  26, {},                             kSong9},
    // clang-format on
};

constexpr std::array kMenu = {
    // clang-format off
    Item{"文件1", &C::文件1, "文件"},
    Item{"打印1", &C::打印1, "打印", "文件1"},
    Item{"退出1", &C::退出1, "退出", "文件1"},
    Item{"Bx", &C::Bx, "扁线规表"},
    Item{"关于", &C::关于, "关于"},
    // clang-format on
};

constexpr std::array kPanels = {
    // clang-format off
    toolkit::PanelRow{toolkit::PanelKind::Text, 2775, 1440, "Veltrane 导体材料计算"},
    toolkit::PanelRow{toolkit::PanelKind::Date, 1440, 1440},
    toolkit::PanelRow{toolkit::PanelKind::Time, 1440, 1440},
    // clang-format on
};

constexpr std::string_view kDefaultUnitPrice = "70";  // 元/kg

// The printed sheet's name in the printer's queue, and of its file when it is
// printed to one: "Veltrane计算单.pdf".
constexpr std::string_view kPrintJobName = "Veltrane计算单";

}  // namespace

Form1::Form1() : Window(kForm1) {}

void Form1::Build(QMainWindow& /*form*/, QWidget& client) {
  toolkit::CreateControlsOrDie(kForm1.name, client, controls_, kControls, kMenu);
  toolkit::SetPanels(*controls_.StatusBar1, kPanels);

  toolkit::OnClick(controls_.Command1, [this] { Command1Click(); });
  toolkit::OnClick(controls_.Command3, [this] { Command3Click(); });
  toolkit::OnClick(controls_.Command2, [this] { Command2Click(); });
  toolkit::OnClick(controls_.打印1, [this] { 打印1Click(); });
  toolkit::OnClick(controls_.退出1, [this] { 退出1Click(); });
  toolkit::OnClick(controls_.Bx, [this] { BxClick(); });
  toolkit::OnClick(controls_.关于, [this] { 关于Click(); });
}

void Form1::Load() {
  toolkit::SetText(controls_.Text5, kDefaultUnitPrice);
  toolkit::SetText(controls_.Text10, kDefaultUnitPrice);
}

// The price rests on the weight text just written, read back from its field,
// not on the unrounded weight.
void Form1::Command1Click() {
  const std::string width = toolkit::GetText(controls_.Text2);
  const std::string thickness = toolkit::GetText(controls_.Text3);
  const std::string length = toolkit::GetText(controls_.Text1);
  toolkit::SetText(controls_.Text4, BusbarWeightText(length, width, thickness));
  const std::string unitPrice = toolkit::GetText(controls_.Text5);
  const std::string weight = toolkit::GetText(controls_.Text4);
  toolkit::SetText(controls_.Text6, PriceText(weight, unitPrice));
}

void Form1::Command3Click() {
  const std::string diameter = toolkit::GetText(controls_.Text8);
  const std::string length = toolkit::GetText(controls_.Text7);
  toolkit::SetText(controls_.Text9, RodWeightText(length, diameter));
  const std::string unitPrice = toolkit::GetText(controls_.Text10);
  const std::string weight = toolkit::GetText(controls_.Text9);
  toolkit::SetText(controls_.Text11, PriceText(weight, unitPrice));
}

void Form1::Command2Click() { toolkit::EndProgram(); }

// Prints every field's text as it shows now, under its label's caption.
// Nothing is computed and no field is written. The texts are read when the
// item is chosen; the print dialog is modal to this window, so they cannot
// change before the sheet is drawn.
void Form1::打印1Click() {
  const auto line = [](const QLineEdit* field) {
    return SheetLine{toolkit::GetText(toolkit::LabelOf(field)), toolkit::GetText(field)};
  };
  const Controls& c = controls_;
  const CalculationSheet sheet{
      kForm1.caption,
      toolkit::DateText(),
      toolkit::TimeText(),
      {
          {"铜排",
           {line(c.Text1), line(c.Text2), line(c.Text3), line(c.Text4), line(c.Text5), line(c.Text6)}},
          {"铜棒", {line(c.Text7), line(c.Text8), line(c.Text9), line(c.Text10), line(c.Text11)}},
      },
  };
  toolkit::Print(*form(), kPrintJobName,
                 [sheet](const QPaintDevice& device) { return LayOutCalculationSheet(sheet, device); });
}

// Closes this window only; the flat wire and About windows stay open.
void Form1::退出1Click() { Close(); }

void Form1::BxClick() {
  toolkit::Beep();
  toolkit::ShowWindow<Form4>();
}

void Form1::关于Click() {
  toolkit::Beep();
  toolkit::ShowWindow<Form2>();
}

}  // namespace veltrane
