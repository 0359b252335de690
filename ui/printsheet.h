// SPDX-License-Identifier: MIT
// Veltrane: the calculation sheet that the main window prints: the program's
// name, the date and time, and every busbar and rod field under its label.
// The sheet is made of texts only; laying it out and drawing it compute
// nothing.
#pragma once

#include <string>
#include <vector>

#include "ui/toolkit/printing.h"
#include "ui/toolkit/units.h"

class QPagedPaintDevice;
class QPaintDevice;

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

// The sheet is set in the face the window shows its labels and figures in,
// "宋体" as the toolkit maps it (MakeFont), and in its weight: nothing is
// bold. The installed Song faces have no bold cut, and a bold Song is
// thickened by the renderer, smudging its hairlines, which no control of the
// window shows. Titles stand out by size and place alone. The heading, the
// program's name, takes no face of its own: the window's caption is drawn
// by the system in its own title face, which is not one of the windows'
// faces and differs on every desktop.
//   labels, texts, date and time, page number -> "宋体" 10.5 pt, as the
//     main window's labels and fields
//   section titles ("铜排")                   -> "宋体" 12 pt
//   the heading ("Veltrane1.0")               -> "宋体" 18 pt
inline constexpr toolkit::FontLayout kSheetLineFont = toolkit::kSong105;
inline constexpr toolkit::FontLayout kSheetSectionFont{"宋体", 12};
inline constexpr toolkit::FontLayout kSheetHeadingFont{"宋体", 18};

// Lays the sheet out on the pages of `device`, from the top down.
// Every page begins with the same heading: the program's name, then
// "日期：" with the date beside "时间：" with the time, above a rule; and
// ends with "第 N 页，共 M 页" centred at its foot.
// Below the heading come each section's title and its lines, a label with
// its text in a framed box to the right of it. Texts are drawn whole and
// exactly as given, leading blanks included; a text wider than its box
// wraps within it, between any two characters (figures have no blanks to
// break at), and the box grows down to hold it. A character cluster wider
// than the box on its own (a run of conjoining jamo, a consonant with many
// vowel signs) breaks between its code points, and a single code point
// wider than the box is drawn narrowed to fit it: nothing reaches past its
// box. An empty text leaves its box empty.
// Pages fill from the top down. A box that does not fit below the rows
// before it starts there all the same and goes on over the next page, or
// pages, where at least three of its lines stay on each side of every
// break; one that cannot break so (a box of up to five lines) goes whole
// onto the next page. A section's title never stands alone at the foot of a
// page; a section that goes on over a page break repeats its title at the
// top of the new page, marked as continued ("铜排（续）"), and a box that goes
// on repeats its label there.
// Lengths are in millimetres and fonts in points, so a 1200 dpi printer and
// a 96 dpi image show the same sheet; the main window's sheet, with texts
// that fit their boxes, fills less than half of an A4 page.
// Read back as text, line by line:
//   {"Veltrane1.0", "2007-11-15", "11:28", {{"铜排", {{"价格 (元)", " 249.2"}}}}}
//     -> "Veltrane1.0" / "日期：2007-11-15  时间：11:28" / "铜排" /
//        "价格 (元)  249.2" / "第 1 页，共 1 页"
//   a line {"重量(kg)", ""} -> "重量(kg)" alone
//   a line {"重量(kg)", 60 digits} -> "重量(kg)" with the first digits that
//     fit the box, then the rest of them on the lines below
//   a section {"铜棒", 3 lines of 3000 digits} -> 3 pages; pages 2 and 3
//     begin, below the heading, with "铜棒（续）" and the label of the box
//     that goes on
toolkit::LaidOutPages LayOutCalculationSheet(const CalculationSheet& sheet, const QPaintDevice& device);

// Every page of the sheet, in order, with a painter of its own; false when
// painting could not begin or end on the device or a page could not start.
bool DrawCalculationSheet(const CalculationSheet& sheet, QPagedPaintDevice& device);

}  // namespace veltrane
