// SPDX-License-Identifier: MIT
// Veltrane: what the tests of the fields share.
#include "tests/field_test_support.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

namespace veltrane::testkit {

bool WiderThanTheField(const QLineEdit* field) {
  return QFontMetrics(field->font()).horizontalAdvance(field->text()) > field->width();
}

QImage Pixels(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

void HideTooltips() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->objectName() == "qtooltip_label") {
      widget->hide();
    }
  }
}

QString ShownTip() {
  if (!QToolTip::isVisible()) {
    return {};
  }
  // The tooltip text may be rich text, so it is parsed as HTML and read back as plain text; a tip
  // that escapes markup, such as &lt;b&gt;, comes back as the <b> the user sees.
  QTextDocument tip;
  tip.setHtml(QToolTip::text());
  return tip.toPlainText();
}

QString HoverTip(QLineEdit* field) {
  HideTooltips();
  const QPoint inside(4, field->height() / 2);
  // The hover point sits 4 px in from the left edge, halfway down the field, and the event is
  // delivered synchronously, so no tooltip timer runs.
  QHelpEvent hover(QEvent::ToolTip, inside, field->mapToGlobal(inside));
  QApplication::sendEvent(field, &hover);
  return ShownTip();
}

void PasteOver(QLineEdit* field, const QString& text) {
  const ClipboardText clipboard(text);
  field->setFocus();
  // Ctrl+A first, so Ctrl+V replaces the whole text; the clipboard goes back to its earlier text
  // when the function returns.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

}  // namespace veltrane::testkit
