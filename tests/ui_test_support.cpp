// SPDX-License-Identifier: MIT
// Veltrane: the user's actions, the fake clock and the modal dialog watchdog
// of the widget tests.
#include "tests/ui_test_support.h"

#include <QFontInfo>

#include <QAbstractItemView>
#include <QDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

#include <utility>

namespace veltrane::testkit {

// On Windows `value(0, font.family())` falls back to `family()` when the font's family list is
// empty; elsewhere `QFontInfo` reports the family the font actually resolved to.
QString DrawnFace(const QFont& font) {
#ifdef Q_OS_WIN
  return font.families().value(0, font.family());
#else
  return QFontInfo(font).family();
#endif
}

std::string Text(const QLineEdit* field) { return field->text().toStdString(); }

std::string Text(const QComboBox* comboBox) { return comboBox->currentText().toStdString(); }

std::map<std::string, std::string> Fields(const toolkit::Window& window) {
  std::map<std::string, std::string> texts;
  // A window whose form is not loaded yields an empty map rather than failing.
  if (window.form() == nullptr) return texts;
  for (const QLineEdit* field : window.form()->findChildren<QLineEdit*>()) {
    // A combo box's edit part has no name of its own.
    if (!field->objectName().isEmpty()) texts[field->objectName().toStdString()] = Text(field);
  }
  return texts;
}

FakeClock::FakeClock(QDateTime now) : now_(std::move(now)) {
  // `SetClock` hands back the clock it replaced, which the destructor reinstalls. Nested fakes
  // therefore have to end in reverse order of creation. The lambda reads `now_` through `this`, so
  // later `Set` calls take effect at once.
  previous_ = toolkit::SetClock([this] { return now_; });
}

FakeClock::~FakeClock() { toolkit::SetClock(previous_); }

void FakeClock::Set(QDateTime now) { now_ = std::move(now); }

ModalDialogWatchdog::ModalDialogWatchdog(std::chrono::milliseconds interval) {
  // `Check` runs only while an event loop is turning, for example inside a dialog's `exec()`.
  QObject::connect(&timer_, &QTimer::timeout, [this] { Check(); });
  timer_.start(interval);
}

void ModalDialogWatchdog::Check() {
  QWidget* modal = QApplication::activeModalWidget();
  // A modal widget is only remembered on the check that first sees it. It fails the test only if
  // it is still the active modal widget on the next check. With a 3 s interval, a dialog left open
  // is caught between 3 and 6 s after it appeared.
  if (modal == nullptr || modal != seen_) {
    seen_ = modal;
    return;
  }
  // Forgetting the widget means a dialog that reappears must again survive two checks.
  seen_ = nullptr;
  ADD_FAILURE() << "a modal " << modal->metaObject()->className() << " \""
                << modal->windowTitle().toStdString()
                << "\" was left open waiting for a user; the watchdog closed it";
  // `reject()` makes a running `exec()` return `QDialog::Rejected`; any other modal widget is just
  // closed.
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

// QTest types ASCII only; other characters come as key events that carry
// their text, as an input method's commit of a single character does.
void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
    // For example, "1.40" becomes four key clicks, while each Chinese character becomes one
    // press/release pair with `Key_unknown` carrying the character as its text.
    if (character.unicode() < 0x80) {
      QTest::keyClick(widget, character.toLatin1());
    } else {
      QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
      QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(character), Qt::NoModifier);
    }
  }
}

void TypeOver(QLineEdit* field, const QString& text) {
  field->setFocus();
  // Ctrl+A selects everything so the typed text replaces it. With empty text, Delete removes the
  // selection and leaves the field empty.
  QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
  if (text.isEmpty()) {
    QTest::keyClick(field, Qt::Key_Delete);
  } else {
    TypeKeys(field, text);
  }
}

void TypeAtEnd(QLineEdit* field, const QString& text) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_End);
  TypeKeys(field, text);
}

void BackspaceAtEnd(QLineEdit* field, int count) {
  field->setFocus();
  QTest::keyClick(field, Qt::Key_End);
  for (int i = 0; i < count; ++i) {
    QTest::keyClick(field, Qt::Key_Backspace);
  }
}

void ActivateWindow(QWidget* window) {
  // Activation goes through the platform, which answers with an event of
  // its own; QApplication::setActiveWindow, which skipped it, is gone in
  // Qt 6.5 and later.
  window->activateWindow();
  // An `EXPECT` rather than an `ASSERT`, so a timed-out activation is reported with the window's
  // name and the test goes on.
  EXPECT_TRUE(QTest::qWaitForWindowActive(window)) << window->objectName().toStdString();
}

void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

void Pick(QComboBox* comboBox, const QString& entry) {
  const int row = comboBox->findText(entry, Qt::MatchExactly);
  // A failed `ASSERT` here returns from `Pick` only; the calling test continues.
  ASSERT_GE(row, 0) << entry.toStdString();
  comboBox->showPopup();
  QAbstractItemView* list = comboBox->view();
  ASSERT_TRUE(list->isVisible());
  list->setCurrentIndex(comboBox->model()->index(row, 0));
  // Return on the current row commits it as a user's Enter does and closes the popup, which the
  // last assertion checks.
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_FALSE(list->isVisible());
}

namespace {
// `qGray` gives 0 for black and 255 for white, so only pixels darker than mid-grey count.
constexpr int kInkGreyLevel = 128;
}  // namespace

int Ink(const QImage& image, const QRect& area) {
  // The area is clipped to the image. An area wholly outside it leaves an empty rectangle, so the
  // loops do not run and the count is 0. `bottom()` and `right()` are inclusive.
  const QRect inside = area & image.rect();
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      count += qGray(image.pixel(x, y)) < kInkGreyLevel ? 1 : 0;
    }
  }
  return count;
}

int Ink(const QImage& image) { return Ink(image, image.rect()); }

std::pair<int, int> InkedColumns(const QImage& image) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    // Each column is tested as a one-pixel-wide strip; ink in columns 3 through 9 gives {3, 9}.
    if (Ink(image, QRect(x, 0, 1, image.height())) > 0) {
      first = first < 0 ? x : first;
      last = x;
    }
  }
  return {first, last};
}

QImage DrawnAlone(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  // Four extra pixels leave room for glyphs that overhang their advance. Drawing at the ascent
  // puts the baseline so that the glyphs fit within the font height.
  QImage image(metrics.horizontalAdvance(text) + 4, metrics.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(0, metrics.ascent(), text);
  return image;
}

}  // namespace veltrane::testkit
