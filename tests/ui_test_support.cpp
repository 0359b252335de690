// Veltrane: the user's actions for the widget tests.
#include "tests/ui_test_support.h"

#include <QFontInfo>

#include <QAbstractItemView>
#include <QTest>

namespace veltrane::testing {

QString DrawnFace(const QFont& font) {
#ifdef Q_OS_WIN
  return font.families().value(0, font.family());
#else
  return QFontInfo(font).family();
#endif
}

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

}  // namespace veltrane::testing
