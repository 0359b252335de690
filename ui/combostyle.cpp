// Veltrane: compact combo box metrics over the platform style.
#include "ui/combostyle.h"

#include <QApplication>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionComplex>

#include <algorithm>

namespace veltrane::toolkit {

namespace {

class CompactComboProxy : public QProxyStyle {
 public:
  // No base style given: QProxyStyle makes its own instance of the
  // application's style, so the application's style object is left alone.
  CompactComboProxy() = default;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                       SubControl subControl, const QWidget* widget) const override {
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox || option == nullptr) {
      return base;
    }
    // Worked out left to right, then mirrored for a right-to-left box.
    const QRect box = option->rect;
    const int frame = std::max(1, pixelMetric(PM_ComboBoxFrameWidth, option, widget));
    const QRect baseArrow = logical(option, QProxyStyle::subControlRect(
                                                control, option, SC_ComboBoxArrow, widget));
    QRect arrow(box.right() - frame - kCompactComboArrowPixels + 1, baseArrow.top(),
                kCompactComboArrowPixels, baseArrow.height());
    switch (subControl) {
      case SC_ComboBoxArrow:
        return QStyle::visualRect(option->direction, box, arrow);
      case SC_ComboBoxEditField: {
        // From just inside the frame to the button; the style draws the
        // line between edit part and button on the button's first column
        // less one, so the edit part ends before it.
        const QRect baseEdit = logical(option, base);
        const QRect edit(QPoint(box.left() + frame, baseEdit.top()),
                         QPoint(arrow.left() - 2, baseEdit.bottom()));
        return QStyle::visualRect(option->direction, box, edit);
      }
      default:
        return base;
    }
  }

 private:
  static QRect logical(const QStyleOptionComplex* option, const QRect& rect) {
    return QStyle::visualRect(option->direction, option->rect, rect);
  }
};

}  // namespace

QStyle* CompactComboStyle() {
  static QPointer<QStyle> style;
  if (style == nullptr) {
    style = new CompactComboProxy;
    style->setParent(qApp);
  }
  return style.data();
}

}  // namespace veltrane::toolkit
