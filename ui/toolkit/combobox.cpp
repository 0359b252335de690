// SPDX-License-Identifier: MIT
// Veltrane: compact combo box metrics; the list with no entry until a pick.
#include "ui/toolkit/combobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionComplex>

#include <algorithm>

namespace veltrane::toolkit {

namespace {

// A combo box with no pick yet opens its list with no entry highlighted, so
// that Enter or Escape picks nothing. QAbstractItemView makes its first
// entry current when it takes the focus without a current entry, unless one
// was set, even an empty one; the list gets an empty one each time it shows
// (before QComboBox gives it the focus), which also forgets an entry the
// mouse went over the last time. Enter on it closes the list. After a pick
// QComboBox makes that entry current before the list shows.
class NoEntryUntilPicked : public QObject {
 public:
  // A child of the list, which the box made and deletes: the list shows and
  // takes keys only while its box lives, and nothing else is looked at.
  explicit NoEntryUntilPicked(QComboBox& comboBox)
      : QObject(comboBox.view()), comboBox_(comboBox), list_(*comboBox.view()) {
    // view() has made the list's popup, whose own filter on the list takes
    // every Enter; a filter installed later sees the key first.
    list_.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::Show:
        if (comboBox_.currentIndex() < 0) {
          list_.setCurrentIndex(QModelIndex());
        }
        return false;
      case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && comboBox_.currentIndex() < 0 &&
            !list_.currentIndex().isValid()) {
          comboBox_.hidePopup();
          return true;
        }
        return false;
      }
      default: return false;
    }
  }

 private:
  QComboBox& comboBox_;
  QAbstractItemView& list_;
};

}  // namespace

void OpenListWithNoEntryUntilPicked(QComboBox& comboBox) { new NoEntryUntilPicked(comboBox); }

// ---- Compact combo boxes -------------------------------------------------

namespace {

class CompactComboProxy : public QProxyStyle {
 public:
  // No base style given: QProxyStyle makes its own instance of the
  // application's style, so the application's style object is left alone.
  CompactComboProxy() = default;

  QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                       const QWidget* widget) const override {
    const QRect base = QProxyStyle::subControlRect(control, option, subControl, widget);
    if (control != CC_ComboBox || option == nullptr) {
      return base;
    }
    // Worked out left to right, then mirrored for a right-to-left box.
    const QRect box = option->rect;
    const int frame = std::max(1, pixelMetric(PM_ComboBoxFrameWidth, option, widget));
    const QRect baseArrow =
        logical(option, QProxyStyle::subControlRect(control, option, SC_ComboBoxArrow, widget));
    QRect arrow(box.right() - frame - kCompactComboArrowPixels + 1, baseArrow.top(), kCompactComboArrowPixels,
                baseArrow.height());
    switch (subControl) {
      case SC_ComboBoxArrow: return QStyle::visualRect(option->direction, box, arrow);
      case SC_ComboBoxEditField: {
        // From just inside the frame to the button; the style draws the
        // line between edit part and button on the button's first column
        // less one, so the edit part ends before it.
        const QRect baseEdit = logical(option, base);
        const QRect edit(QPoint(box.left() + frame, baseEdit.top()),
                         QPoint(arrow.left() - 2, baseEdit.bottom()));
        return QStyle::visualRect(option->direction, box, edit);
      }
      default: return base;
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
