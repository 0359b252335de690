// Veltrane: the calculation sheet.
#include "ui/printsheet.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "ui/toolkit.h"

namespace veltrane {

namespace {

QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}

constexpr double kMillimetresPerInch = 25.4;

// Fonts in points; the painter sizes them for the device.
constexpr toolkit::FontSpec kTitleFont{"宋体", 18, true};
constexpr toolkit::FontSpec kSectionFont{"宋体", 12, true};
constexpr toolkit::FontSpec kTextFont{"宋体", 10.5};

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

}  // namespace

void DrawCalculationSheet(const CalculationSheet& sheet, QPaintDevice& device) {
  const double dotsPerMmX = device.logicalDpiX() / kMillimetresPerInch;
  const double dotsPerMmY = device.logicalDpiY() / kMillimetresPerInch;
  const auto across = [dotsPerMmX](double mm) { return mm * dotsPerMmX; };
  const auto down = [dotsPerMmY](double mm) { return mm * dotsPerMmY; };

  QPainter painter(&device);
  const QFont titleFont = toolkit::MakeFont(kTitleFont);
  const QFont sectionFont = toolkit::MakeFont(kSectionFont);
  const QFont textFont = toolkit::MakeFont(kTextFont);
  const QFontMetricsF title(titleFont, &device);
  const QFontMetricsF section(sectionFont, &device);
  const QFontMetricsF text(textFont, &device);

  const double left = across(kMarginMm);
  const double right = device.width() - across(kMarginMm);
  double y = down(kMarginMm);  // the top of the next line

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
  const double boxHeight = text.height() * 1.6;
  // Label and text share a baseline, centred in the box.
  const double baseline = (boxHeight + text.ascent() - text.descent()) / 2;

  for (const SheetSection& part : sheet.sections) {
    painter.setFont(sectionFont);
    painter.drawText(QPointF(left, y + section.ascent()), FromUtf8(part.title));
    y += section.height() + down(2);
    painter.setFont(textFont);
    for (const SheetLine& line : part.lines) {
      painter.drawText(QPointF(labelLeft, y + baseline), FromUtf8(line.label));
      painter.drawRect(QRectF(boxLeft, y, across(kBoxWidthMm), boxHeight));
      painter.drawText(QPointF(boxLeft + across(kBoxPaddingMm), y + baseline), FromUtf8(line.text));
      y += boxHeight + down(kRowGapMm);
    }
    y += down(kSectionGapMm);
  }
}

}  // namespace veltrane
