// Veltrane: the user's actions for the widget tests.
#include "tests/ui_test_support.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QTest>

namespace veltrane::testing {

std::string Text(const QLineEdit* field) {
  return field->text().toStdString();
}

std::string Text(const QComboBox* comboBox) {
  return comboBox->currentText().toStdString();
}

// QTest types ASCII only; other characters come as key events that carry
// their text, as an input method's commit of a single character does.
void TypeKeys(QWidget* widget, const QString& text) {
  for (const QChar character : text) {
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

void Click(QPushButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

void Pick(QComboBox* comboBox, const QString& entry) {
  const int row = comboBox->findText(entry, Qt::MatchExactly);
  ASSERT_GE(row, 0) << entry.toStdString();
  comboBox->showPopup();
  QAbstractItemView* list = comboBox->view();
  ASSERT_TRUE(list->isVisible());
  list->setCurrentIndex(comboBox->model()->index(row, 0));
  QTest::keyClick(list, Qt::Key_Return);
  ASSERT_FALSE(list->isVisible());
}

namespace {
constexpr int kInkGreyLevel = 128;
}  // namespace

int Ink(const QImage& image, const QRect& area) {
  const QRect inside = area & image.rect();
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      count += qGray(image.pixel(x, y)) < kInkGreyLevel ? 1 : 0;
    }
  }
  return count;
}

int Ink(const QImage& image) {
  return Ink(image, image.rect());
}

std::pair<int, int> InkedColumns(const QImage& image) {
  int first = -1;
  int last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (Ink(image, QRect(x, 0, 1, image.height())) > 0) {
      first = first < 0 ? x : first;
      last = x;
    }
  }
  return {first, last};
}

QImage DrawnAlone(const QString& text, const QFont& font) {
  const QFontMetrics metrics(font);
  QImage image(metrics.horizontalAdvance(text) + 4, metrics.height(), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(0, metrics.ascent(), text);
  return image;
}

}  // namespace veltrane::testing
