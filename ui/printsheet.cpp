// SPDX-License-Identifier: MIT
// Veltrane: the calculation sheet.
#include "ui/printsheet.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QTextBoundaryFinder>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <vector>

#include "ui/toolkit/units.h"

namespace veltrane {

namespace {

using toolkit::FromUtf8;

constexpr double kMillimetresPerInch = 25.4;

// Fonts in points; the painter sizes them for the device.
constexpr toolkit::FontLayout kTitleFont{"宋体", 18, true};
constexpr toolkit::FontLayout kSectionFont{"宋体", 12, true};
constexpr toolkit::FontLayout kTextFont = toolkit::kSong105;

// Places and sizes in millimetres from the top left of the printable area.
constexpr double kMarginMm = 15;
constexpr double kLineIndentMm = 6;    // lines stand in from their section title
constexpr double kLabelGapMm = 4;      // between the widest label and the boxes
constexpr double kBoxWidthMm = 50;     // a field's box, wide enough for "-1234567.891"
constexpr double kBoxPaddingMm = 1.5;  // from the box's left edge to its text
constexpr double kRowGapMm = 1.5;      // between two boxes
constexpr double kSectionGapMm = 6;
constexpr double kDateColumnMm = 55;   // where "时间：" starts
constexpr double kRuleWidthMm = 0.3;

// The text in lines no wider than `width`, broken between characters
// (never inside one: a surrogate pair or a combining mark stays whole). An
// empty text is one empty line; a character wider than `width` gets a line
// of its own.
std::vector<QString> WrapAnywhere(const QString& text, const QFontMetricsF& metrics, double width) {
  std::vector<QString> lines;
  QString line;
  QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
  qsizetype start = 0;
  for (qsizetype end = characters.toNextBoundary(); end != -1; end = characters.toNextBoundary()) {
    const QString character = text.mid(start, end - start);
    start = end;
    if (!line.isEmpty() && metrics.horizontalAdvance(line + character) > width) {
      lines.push_back(line);
      line.clear();
    }
    line += character;
  }
  lines.push_back(line);
  return lines;
}

}  // namespace

void DrawCalculationSheet(const CalculationSheet& sheet, QPainter& painter, QPagedPaintDevice& device) {
  const double dotsPerMmX = device.logicalDpiX() / kMillimetresPerInch;
  const double dotsPerMmY = device.logicalDpiY() / kMillimetresPerInch;
  const auto across = [dotsPerMmX](double mm) { return mm * dotsPerMmX; };
  const auto down = [dotsPerMmY](double mm) { return mm * dotsPerMmY; };

  const QFont titleFont = toolkit::MakeFont(kTitleFont);
  const QFont sectionFont = toolkit::MakeFont(kSectionFont);
  const QFont textFont = toolkit::MakeFont(kTextFont);
  const QFontMetricsF title(titleFont, &device);
  const QFontMetricsF section(sectionFont, &device);
  const QFontMetricsF text(textFont, &device);

  const double left = across(kMarginMm);
  const double right = device.width() - across(kMarginMm);
  const double top = down(kMarginMm);
  const double bottom = device.height() - down(kMarginMm);
  double y = top;  // the top of the next line

  painter.setFont(titleFont);
  painter.drawText(QPointF(left, y + title.ascent()), FromUtf8(sheet.programName));
  y += title.height() + down(2);

  painter.setFont(textFont);
  painter.drawText(QPointF(left, y + text.ascent()), QStringLiteral("日期：") + FromUtf8(sheet.date));
  painter.drawText(QPointF(left + across(kDateColumnMm), y + text.ascent()),
                   QStringLiteral("时间：") + FromUtf8(sheet.time));
  y += text.height() + down(2);

  painter.setPen(QPen(Qt::black, down(kRuleWidthMm)));
  painter.drawLine(QPointF(left, y), QPointF(right, y));
  y += down(kSectionGapMm);

  // One column of boxes for all sections, right of the widest label.
  double labelWidth = 0;
  for (const SheetSection& part : sheet.sections) {
    for (const SheetLine& line : part.lines) {
      labelWidth = std::max(labelWidth, text.horizontalAdvance(FromUtf8(line.label)));
    }
  }
  const double labelLeft = left + across(kLineIndentMm);
  const double boxLeft = labelLeft + labelWidth + across(kLabelGapMm);
  const double textWidth = across(kBoxWidthMm) - 2 * across(kBoxPaddingMm);
  const double lineHeight = text.lineSpacing();
  // A box of one line; each further line of its text adds a line's height.
  const double boxHeight = text.height() * 1.6;
  // Label and first line share a baseline, centred in a one-line box.
  const double baseline = (boxHeight + text.ascent() - text.descent()) / 2;
  const auto rowHeight = [&](std::size_t lines) {
    return boxHeight + static_cast<double>(lines - 1) * lineHeight;
  };
  const auto newPage = [&] {
    device.newPage();
    y = top;
  };

  for (const SheetSection& part : sheet.sections) {
    const double titleHeight = section.height() + down(2);
    const double firstRow =
        part.lines.empty() ? 0
                           : rowHeight(WrapAnywhere(FromUtf8(part.lines.front().text), text, textWidth).size());
    if (y > top && y + titleHeight + std::min(firstRow, bottom - top - titleHeight) > bottom) {
      newPage();
    }
    painter.setFont(sectionFont);
    painter.drawText(QPointF(left, y + section.ascent()), FromUtf8(part.title));
    y += titleHeight;
    painter.setFont(textFont);
    for (const SheetLine& line : part.lines) {
      const std::vector<QString> lines = WrapAnywhere(FromUtf8(line.text), text, textWidth);
      if (y > top && y + std::min(rowHeight(lines.size()), bottom - top) > bottom) {
        newPage();
      }
      painter.drawText(QPointF(labelLeft, y + baseline), FromUtf8(line.label));
      // The box in pieces, one per page it needs; at least one line a page.
      std::size_t next = 0;
      while (next < lines.size()) {
        std::size_t count = 1;
        while (next + count < lines.size() && y + rowHeight(count + 1) <= bottom) {
          ++count;
        }
        painter.drawRect(QRectF(boxLeft, y, across(kBoxWidthMm), rowHeight(count)));
        for (std::size_t i = 0; i < count; ++i) {
          painter.drawText(QPointF(boxLeft + across(kBoxPaddingMm),
                                   y + baseline + static_cast<double>(i) * lineHeight),
                           lines[next + i]);
        }
        next += count;
        y += rowHeight(count);
        if (next < lines.size()) {
          newPage();
        }
      }
      y += down(kRowGapMm);
    }
    y += down(kSectionGapMm);
  }
}

bool DrawCalculationSheet(const CalculationSheet& sheet, QPagedPaintDevice& device) {
  QPainter painter;
  if (!painter.begin(&device)) {
    return false;
  }
  DrawCalculationSheet(sheet, painter, device);
  return painter.end();
}

}  // namespace veltrane
