// SPDX-License-Identifier: MIT
// Veltrane: the calculation sheet that the main window prints: the program's
// name, the date and time, and every busbar and rod field under its label.
// The sheet is made of texts only; drawing it computes nothing.
#pragma once

#include <string>
#include <vector>

class QPagedPaintDevice;
class QPainter;

namespace veltrane {

// A field as its window shows it: the caption of its label and its text.
struct SheetLine {
  std::string label;
  std::string text;
};

// One calculator: a title and its fields in the window's order.
struct SheetSection {
  std::string title;
  std::vector<SheetLine> lines;
};

struct CalculationSheet {
  std::string programName;  // "Veltrane1.0"
  std::string date;         // "2007-11-15"
  std::string time;         // "11:28"
  std::vector<SheetSection> sections;
};

// Draws the sheet on the pages of `device` with `painter`, begun on it, from
// the top down: the program's name; "日期：" with the date beside "时间：" with
// the time; then each section's title and its lines, a label with its text in
// a framed box to the right of it. Texts are drawn whole and exactly as
// given, leading blanks included; a text wider than its box wraps within it,
// between any two characters (figures have no blanks to break at), and the
// box grows down to hold it. An empty text leaves its box empty. A line that
// no longer fits on the page goes on a new page, its title with it when it
// is a section's first; a box taller than a page goes on over pages.
// Lengths are in millimetres and fonts in points, so a 1200 dpi printer and a
// 96 dpi image show the same sheet, in the windows' GB2312 faces; the main
// window's sheet, with texts that fit their boxes, fills less than half of
// an A4 page.
// Read back as text, line by line:
//   {"Veltrane1.0", "2007-11-15", "11:28", {{"铜排", {{"价格 (元)", " 249.2"}}}}}
//     -> "Veltrane1.0" / "日期：2007-11-15  时间：11:28" / "铜排" / "价格 (元)  249.2"
//   a line {"重量(kg)", ""} -> "重量(kg)" alone
//   a line {"重量(kg)", 60 digits} -> "重量(kg)" with the first digits that
//     fit the box, then the rest of them on the lines below
void DrawCalculationSheet(const CalculationSheet& sheet, QPainter& painter, QPagedPaintDevice& device);

// The same with a painter of its own; false when painting could not begin
// or end on the device.
bool DrawCalculationSheet(const CalculationSheet& sheet, QPagedPaintDevice& device);

}  // namespace veltrane
