// SPDX-License-Identifier: MIT
// Veltrane: the calculation sheet.
#include "ui/printsheet.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "ui/toolkit/units.h"

namespace veltrane {

namespace {

using toolkit::FromUtf8;

constexpr double kMillimetresPerInch = 25.4;

// Lengths in millimetres.
constexpr double kMarginMm = 15;            // round the printable area
constexpr double kHeadingLineGapMm = 2;     // below the name and below the date
constexpr double kRuleWidthMm = 0.3;        // the heading's rule, and the boxes' frames
constexpr double kBelowHeadingMm = 6;       // from the rule to the first title
constexpr double kAbovePageNumberMm = 4;    // from the last box to the page number
constexpr double kDateColumnMm = 55;        // from the left margin to "时间："
constexpr double kBelowSectionTitleMm = 2;  // from a title to its first box
constexpr double kLineIndentMm = 6;         // labels stand in from their section's title
constexpr double kLabelGapMm = 4;           // between the widest label and the boxes
constexpr double kBoxWidthMm = 50;          // a field's box, wide enough for "-1234567.891"
constexpr double kBoxPaddingMm = 1.5;       // from the box's left and right edges to its text
constexpr double kBetweenBoxesMm = 1.5;
constexpr double kBetweenSectionsMm = 6;

// A box of one line is this many times the text font's height.
constexpr double kOneLineBoxInFontHeights = 1.6;

// A box breaks over pages only with at least this many of its lines on each
// side of the break: a figure of a few lines is never torn apart.
constexpr std::size_t kLinesKeptTogether = 3;

// ---- Measures --------------------------------------------------------------

// Everything that the sheet's places and sizes rest on, measured for one
// device, in its dots from the top left of its printable area.
struct SheetMeasures {
  SheetMeasures(const CalculationSheet& sheet, const QPaintDevice& device);

  double AcrossDots(double mm) const { return mm * dotsPerMmAcross; }
  double DownDots(double mm) const { return mm * dotsPerMmDown; }
  // A box holding `lineCount` lines of text.
  double BoxHeight(std::size_t lineCount) const {
    return oneLineBoxHeight + static_cast<double>(lineCount - 1) * textLineSpacing;
  }
  // How many lines of text a box can hold in `room`; at least one, so that
  // every page takes some of a text even where a page is tiny.
  std::size_t LinesThatFit(double room) const {
    const double further = std::floor((room - oneLineBoxHeight) / textLineSpacing);
    return further > 0 ? static_cast<std::size_t>(further) + 1 : 1;
  }

  QFont titleFont;
  QFont sectionFont;
  QFont textFont;
  QFontMetricsF titleMetrics;
  QFontMetricsF sectionMetrics;
  QFontMetricsF textMetrics;
  double dotsPerMmAcross;
  double dotsPerMmDown;

  double marginLeft;  // inner edges of the margins
  double marginRight;
  double marginTop;
  double marginBottom;
  double rowsTop;     // below every page's heading
  double rowsBottom;  // above every page's number
  double labelLeft;
  double boxLeft;
  double boxWidth;
  double textLeftInBox;    // from a box's left edge to its text
  double textWidthInBox;   // the room for text across a box
  double textLineSpacing;  // from one line of a box's text to the next
  double oneLineBoxHeight;
  double baselineInBox;       // from a box's top to its first line's baseline, which its label shares
  double sectionTitleHeight;  // a title with the gap below it
};

SheetMeasures::SheetMeasures(const CalculationSheet& sheet, const QPaintDevice& device)
    : titleFont(toolkit::MakeFont(kSheetHeadingFont)),
      sectionFont(toolkit::MakeFont(kSheetSectionFont)),
      textFont(toolkit::MakeFont(kSheetLineFont)),
      titleMetrics(titleFont, &device),
      sectionMetrics(sectionFont, &device),
      textMetrics(textFont, &device),
      dotsPerMmAcross(device.logicalDpiX() / kMillimetresPerInch),
      dotsPerMmDown(device.logicalDpiY() / kMillimetresPerInch) {
  marginLeft = AcrossDots(kMarginMm);
  marginRight = device.width() - AcrossDots(kMarginMm);
  marginTop = DownDots(kMarginMm);
  marginBottom = device.height() - DownDots(kMarginMm);
  const double headingHeight = titleMetrics.height() + DownDots(kHeadingLineGapMm) + textMetrics.height() +
                               DownDots(kHeadingLineGapMm) + DownDots(kBelowHeadingMm);
  rowsTop = marginTop + headingHeight;
  rowsBottom = marginBottom - textMetrics.height() - DownDots(kAbovePageNumberMm);

  // One column of boxes for all sections, right of the widest label.
  double widestLabel = 0;
  for (const SheetSection& section : sheet.sections) {
    for (const SheetLine& line : section.lines) {
      widestLabel = std::max(widestLabel, textMetrics.horizontalAdvance(FromUtf8(line.label)));
    }
  }
  labelLeft = marginLeft + AcrossDots(kLineIndentMm);
  boxLeft = labelLeft + widestLabel + AcrossDots(kLabelGapMm);
  boxWidth = AcrossDots(kBoxWidthMm);
  textLeftInBox = AcrossDots(kBoxPaddingMm);
  textWidthInBox = boxWidth - 2 * textLeftInBox;
  textLineSpacing = textMetrics.lineSpacing();
  oneLineBoxHeight = textMetrics.height() * kOneLineBoxInFontHeights;
  // Label and first line share a baseline, centred in a one-line box.
  baselineInBox = (oneLineBoxHeight + textMetrics.ascent() - textMetrics.descent()) / 2;
  sectionTitleHeight = sectionMetrics.height() + DownDots(kBelowSectionTitleMm);
}

// ---- Breaking a text into lines ----------------------------------------------

// The text in lines no wider than `width`, broken between characters, never
// inside one (a surrogate pair or a combining mark stays with its base)
// unless that character alone is wider than a line: then it breaks between
// its code points. An empty text is one empty line. A single code point
// wider than `width` gets a line of its own, and only such a line is wider.
std::vector<QString> BreakIntoLines(const QString& text, const QFontMetricsF& metrics, double width) {
  std::vector<QString> lines;
  QString line;
  const auto fits = [&](const QString& piece) { return metrics.horizontalAdvance(line + piece) <= width; };
  const auto add = [&](const QString& piece) {
    if (!line.isEmpty() && !fits(piece)) {
      lines.push_back(line);
      line.clear();
    }
    line += piece;
  };
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = characters.toNextBoundary(); end != -1; end = characters.toNextBoundary()) {
    const QString character = text.mid(start, end - start);
    start = end;
    if (fits(character) || metrics.horizontalAdvance(character) <= width) {
      add(character);
      continue;
    }
    // A cluster wider than a whole line: its code points one by one.
    for (qsizetype at = 0; at < character.size();) {
      const qsizetype length =
          character[at].isHighSurrogate() && at + 1 < character.size() && character[at + 1].isLowSurrogate()
              ? 2
              : 1;
      add(character.mid(at, length));
      at += length;
    }
  }
  lines.push_back(line);
  return lines;
}

// ---- Laying the sheet out ------------------------------------------------------

// A section's title where it stands on a page, "（续）" added where the
// section goes on from the page before.
struct PlacedTitle {
  QString text;
  double top;
};

// A field's label with its box, or the part of the box that a page holds.
struct PlacedBox {
  QString label;
  std::vector<QString> textLines;
  double top;
};

struct SheetPage {
  std::vector<PlacedTitle> titles;
  std::vector<PlacedBox> boxes;
};

struct SheetLayout {
  SheetMeasures measures;
  QString programName;
  QString date;  // "日期：2007-11-15"
  QString time;  // "时间：11:28"
  std::vector<SheetPage> pages;
};

QString ContinuedTitle(const QString& title) { return title + QStringLiteral("（续）"); }

// Fills pages from the top down, one box after the other.
class SheetPaginator {
 public:
  explicit SheetPaginator(const SheetMeasures& measures) : measures_(measures) { StartPage(); }

  void PlaceSection(const SheetSection& section) {
    const QString title = FromUtf8(section.title);
    std::vector<std::vector<QString>> boxes;
    for (const SheetLine& line : section.lines) {
      boxes.push_back(BreakIntoLines(FromUtf8(line.text), measures_.textMetrics, measures_.textWidthInBox));
    }
    const double firstBoxStarts = boxes.empty() ? 0 : RoomToStart(boxes.front().size());
    if (!pageEmpty_ && measures_.sectionTitleHeight + firstBoxStarts > RoomLeft()) {
      StartPage();
    }
    PlaceTitle(title);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      PlaceBox(title, FromUtf8(section.lines[i].label), std::move(boxes[i]));
    }
    top_ += measures_.DownDots(kBetweenSectionsMm);
  }

  std::vector<SheetPage> TakePages() { return std::move(pages_); }

 private:
  double RoomLeft() const { return measures_.rowsBottom - top_; }

  // The least room in which a box of `lineCount` lines can begin: its whole
  // height when it is too short to break, else the lines kept together.
  static std::size_t LinesToStart(std::size_t lineCount) {
    return lineCount < 2 * kLinesKeptTogether ? lineCount : kLinesKeptTogether;
  }
  double RoomToStart(std::size_t lineCount) const { return measures_.BoxHeight(LinesToStart(lineCount)); }

  void StartPage() {
    pages_.emplace_back();
    top_ = measures_.rowsTop;
    pageEmpty_ = true;
    boxesOnPage_ = 0;
  }

  void PlaceTitle(const QString& text) {
    pages_.back().titles.push_back({text, top_});
    top_ += measures_.sectionTitleHeight;
    pageEmpty_ = false;
  }

  void PlaceBox(const QString& title, const QString& label, std::vector<QString> textLines) {
    if (boxesOnPage_ > 0 && RoomToStart(textLines.size()) > RoomLeft()) {
      StartPage();
      PlaceTitle(ContinuedTitle(title));
    }
    std::size_t next = 0;
    for (;;) {
      // All that is left where it fits; else what fits, but not so much
      // that fewer lines than are kept together go on to the next page.
      const std::size_t left = textLines.size() - next;
      const std::size_t fit = measures_.LinesThatFit(RoomLeft());
      const std::size_t count =
          left <= fit ? left : std::max<std::size_t>(1, std::min(fit, left - kLinesKeptTogether));
      std::vector<QString> piece(
          std::make_move_iterator(textLines.begin() + static_cast<std::ptrdiff_t>(next)),
          std::make_move_iterator(textLines.begin() + static_cast<std::ptrdiff_t>(next + count)));
      pages_.back().boxes.push_back({label, std::move(piece), top_});
      ++boxesOnPage_;
      top_ += measures_.BoxHeight(count);
      next += count;
      if (next == textLines.size()) {
        break;
      }
      StartPage();
      PlaceTitle(ContinuedTitle(title));
    }
    top_ += measures_.DownDots(kBetweenBoxesMm);
  }

  const SheetMeasures& measures_;
  std::vector<SheetPage> pages_;
  double top_ = 0;  // where the next title or box begins
  bool pageEmpty_ = true;
  int boxesOnPage_ = 0;
};

// ---- Drawing a page ----------------------------------------------------------------

void DrawPageHeading(const SheetLayout& layout, QPainter& painter) {
  const SheetMeasures& m = layout.measures;
  double top = m.marginTop;
  painter.setFont(m.titleFont);
  painter.drawText(QPointF(m.marginLeft, top + m.titleMetrics.ascent()), layout.programName);
  top += m.titleMetrics.height() + m.DownDots(kHeadingLineGapMm);

  painter.setFont(m.textFont);
  const double dateBaseline = top + m.textMetrics.ascent();
  painter.drawText(QPointF(m.marginLeft, dateBaseline), layout.date);
  painter.drawText(QPointF(m.marginLeft + m.AcrossDots(kDateColumnMm), dateBaseline), layout.time);
  top += m.textMetrics.height() + m.DownDots(kHeadingLineGapMm);

  painter.drawLine(QPointF(m.marginLeft, top), QPointF(m.marginRight, top));
}

void DrawPageNumber(const SheetLayout& layout, int index, QPainter& painter) {
  const SheetMeasures& m = layout.measures;
  const QString number =
      QStringLiteral("第 %1 页，共 %2 页").arg(index + 1).arg(static_cast<qsizetype>(layout.pages.size()));
  painter.setFont(m.textFont);
  const double left = (m.marginLeft + m.marginRight - m.textMetrics.horizontalAdvance(number)) / 2;
  painter.drawText(QPointF(left, m.marginBottom - m.textMetrics.descent()), number);
}

void DrawSectionTitle(const SheetMeasures& m, const PlacedTitle& title, QPainter& painter) {
  painter.setFont(m.sectionFont);
  painter.drawText(QPointF(m.marginLeft, title.top + m.sectionMetrics.ascent()), title.text);
}

// A line of a box's text from its baseline's left end. Only a single code
// point wider than the box can be wider than the room; it is narrowed to fit.
void DrawTextLine(const SheetMeasures& m, const QString& text, QPointF baselineLeft, QPainter& painter) {
  const double width = m.textMetrics.horizontalAdvance(text);
  if (width <= m.textWidthInBox) {
    painter.drawText(baselineLeft, text);
    return;
  }
  painter.save();
  painter.translate(baselineLeft);
  painter.scale(m.textWidthInBox / width, 1);
  painter.drawText(QPointF(0, 0), text);
  painter.restore();
}

void DrawFieldBox(const SheetMeasures& m, const PlacedBox& box, QPainter& painter) {
  painter.setFont(m.textFont);
  painter.drawText(QPointF(m.labelLeft, box.top + m.baselineInBox), box.label);
  painter.drawRect(QRectF(m.boxLeft, box.top, m.boxWidth, m.BoxHeight(box.textLines.size())));
  for (std::size_t i = 0; i < box.textLines.size(); ++i) {
    const double baseline = box.top + m.baselineInBox + static_cast<double>(i) * m.textLineSpacing;
    DrawTextLine(m, box.textLines[i], QPointF(m.boxLeft + m.textLeftInBox, baseline), painter);
  }
}

void DrawSheetPage(const SheetLayout& layout, int index, QPainter& painter) {
  const SheetMeasures& m = layout.measures;
  painter.save();
  painter.setPen(QPen(Qt::black, m.DownDots(kRuleWidthMm)));
  DrawPageHeading(layout, painter);
  const SheetPage& page = layout.pages[static_cast<std::size_t>(index)];
  for (const PlacedTitle& title : page.titles) {
    DrawSectionTitle(m, title, painter);
  }
  for (const PlacedBox& box : page.boxes) {
    DrawFieldBox(m, box, painter);
  }
  DrawPageNumber(layout, index, painter);
  painter.restore();
}

}  // namespace

toolkit::LaidOutPages LayOutCalculationSheet(const CalculationSheet& sheet, const QPaintDevice& device) {
  auto layout = std::make_shared<SheetLayout>(SheetLayout{
      SheetMeasures(sheet, device),
      FromUtf8(sheet.programName),
      QStringLiteral("日期：") + FromUtf8(sheet.date),
      QStringLiteral("时间：") + FromUtf8(sheet.time),
      {},
  });
  SheetPaginator paginator(layout->measures);
  for (const SheetSection& section : sheet.sections) {
    paginator.PlaceSection(section);
  }
  layout->pages = paginator.TakePages();
  const int count = static_cast<int>(layout->pages.size());
  return {count, [layout = std::shared_ptr<const SheetLayout>(std::move(layout))](
                     QPainter& painter, int index) { DrawSheetPage(*layout, index, painter); }};
}

bool DrawCalculationSheet(const CalculationSheet& sheet, QPagedPaintDevice& device) {
  const toolkit::LaidOutPages pages = LayOutCalculationSheet(sheet, device);
  QPainter painter;
  if (!painter.begin(&device)) {
    return false;
  }
  bool pagesStarted = true;
  for (int index = 0; index < pages.count && pagesStarted; ++index) {
    pagesStarted = index == 0 || device.newPage();
    if (pagesStarted) {
      pages.draw(painter, index);
    }
  }
  return painter.end() && pagesStarted;
}

}  // namespace veltrane
