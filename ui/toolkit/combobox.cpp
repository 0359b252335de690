// SPDX-License-Identifier: MIT
// Veltrane: compact combo box metrics; the list with no entry until a pick.
#include "ui/toolkit/combobox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionComplex>
#include <QTimer>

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

namespace {

// Watches the window a box shows its list in, which is hidden once the list
// has closed.
class ListPopupWatch : public QObject {
 public:
  // A child of the list's window, which the box made and deletes.
  explicit ListPopupWatch(QComboBox& comboBox, QWidget& popup) : QObject(&popup), comboBox_(comboBox) {
    popup.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    if (event->type() == QEvent::Hide) {
      // After Qt has finished closing the list (the pick's signals and the
      // focus going back to the box).
      QPointer<QComboBox> box(&comboBox_);
      QTimer::singleShot(0, &comboBox_, [box] {
        if (box != nullptr) {
          ForgetPointerLeftWhileOpen(*box);
        }
      });
    }
    return false;
  }

 private:
  // While the list is open it has the pointer; a box learns that the pointer
  // left it only from the move that takes the pointer out of the list
  // window, which a pick by mouse does not make: the list closes under a
  // still pointer. On Windows the box then kept its hover look (frame and
  // arrow drawn as under the pointer) until the pointer next passed over a
  // box, beside the field that has the focus. The box is told here that the
  // pointer is no longer over it, as a move away would tell it.
  static void ForgetPointerLeftWhileOpen(QComboBox& box) {
    if (!box.testAttribute(Qt::WA_UnderMouse) || box.rect().contains(box.mapFromGlobal(QCursor::pos()))) {
      return;
    }
    box.setAttribute(Qt::WA_UnderMouse, false);
    const QPointF outside(-1, -1);
    QHoverEvent leave(QEvent::HoverLeave, outside, QPointF(QCursor::pos()), outside);
    QCoreApplication::sendEvent(&box, &leave);
    box.update();
  }

  QComboBox& comboBox_;
};

}  // namespace

void PrepareListHighlights() {
#if defined(Q_OS_WIN)
  // Qt 6.8's Windows Vista style draws a highlighted list entry with the
  // theme of a hidden helper window, which it makes the first time it draws
  // one on a screen and then moves out of its message-only parent onto the
  // desktop. Under wine that activates the helper window: the
  // program's active window loses the focus, Qt reads that as the program
  // losing the focus and closes every open popup. Made while a list is open
  // (its first highlighted entry), it closed the list: the first pick of a
  // process was lost, and the click went to whatever lay under the list.
  // Drawing a tree branch, which asks for the same theme, makes the helper of
  // each screen now, before any window is shown; the style finds it made. On
  // Windows this only makes it earlier. Other windowing systems (the
  // offscreen one of the tests included) have no such window.
  if (QGuiApplication::platformName() != QLatin1String("windows")) {
    return;
  }
  QPixmap canvas(16, 16);
  for (QScreen* screen : QGuiApplication::screens()) {
    QWidget onScreen;
    onScreen.setScreen(screen);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    QStyleOption branch;
    branch.initFrom(&onScreen);
    branch.rect = canvas.rect();
    branch.state |= QStyle::State_Children;
    onScreen.style()->drawPrimitive(QStyle::PE_IndicatorBranch, &branch, &painter, &onScreen);
  }
#endif
}

void KeepListPopupsInStep(QComboBox& comboBox) {
  // view() makes the list and the window it shows in.
  if (QWidget* popup = comboBox.view()->window(); popup != nullptr && popup != comboBox.window()) {
    new ListPopupWatch(comboBox, *popup);
  }
}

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
